// An exercise's course, shown from the exercise list, is the stored game's
// way through: once the user plays the exercise (the list's "Nachspielen"
// or the course window's own) the window goes and stays gone while the
// table plays, instead of turning into a view of the running game.

#include "skat/app/SkatText.h"
#include "skat/shell/MenuCommands.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Message.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace app_test;

namespace {

QWidget* shownTopLevel(const QString& objectName, const std::wstring& title = {})
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (objectName.isEmpty() || widget->objectName() == objectName)
            && (title.empty() || widget->windowTitle().toStdWString() == title))
            return widget;
    return nullptr;
}

} // namespace

TEST_F(GameAtTheTable, AnExercisesCourseGoesWhenTheExerciseIsPlayed)
{
    struct Case {
        const char* what;
        // Plays the exercise whose course `course` shows (from the list `list`).
        std::function<void(QWidget& list, QWidget& course)> play;
    };
    const Case cases[] = {
        {"the list's Nachspielen",
         [](QWidget& list, QWidget&) { list.findChild<QAbstractButton*>("F_ubg_nachspielen")->click(); }},
        {"the course window's Nachspielen",
         [](QWidget& list, QWidget& course) {
             list.close();
             QAction* replay = course.findChild<QAction*>("Verlauf_TB_Nachspielen");
             ASSERT_NE(replay, nullptr);
             ASSERT_TRUE(replay->isEnabled());
             replay->trigger();
         }},
    };
    UserAtTheTable user(app);
    VORDIX_MESSAGE exercises(MESSAGE_COMMAND);
    exercises.commandId = menu::EXERCISES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink->answer = vordix::MessageAnswer::Yes;
        SKAT_SERVER::instance().stopRunningGame();
        app.executeCommand(exercises);
        QCoreApplication::processEvents();
        QWidget* list = shownTopLevel("F_ubungspartien");
        ASSERT_NE(list, nullptr) << "the exercise list is open";
        list->findChild<QAbstractButton*>("F_ubg_verlauf")->click();
        QCoreApplication::processEvents();
        const int row = app.exercises().chosenRow();
        QPointer<QWidget> course = shownTopLevel({}, skat::formatText(TextKey::Verlauf_Titel_Uebungspartie, {row + 1}));
        ASSERT_FALSE(course.isNull()) << "the course of exercise " << row + 1 << " shows";

        c.play(*list, *course);
        ASSERT_TRUE(within(5000, [] {
            QCoreApplication::processEvents();
            return SKAT_SERVER::instance().isBusy();
        })) << "the exercise is played";
        // Through the bidding, the skat and the first tricks the course stays away.
        int steps = 0;
        for (PlayerRequest step = user.nextStep(); step != REQUEST_NONE && steps < 12; step = user.nextStep()) {
            EXPECT_TRUE(course.isNull() || !course->isVisible())
                << "step " << step << ": the window shows " << course->windowTitle().toStdString();
            ASSERT_TRUE(user.answer(step)) << step;
            ++steps;
        }
        EXPECT_EQ(steps, 12) << "the table went on asking the user";
    }
}
