// Pictures for the documentation of what the table says beside the game,
// taken at the started program's table only when SKAT_SCREENSHOT_DIR names
// a folder (SKAT_SCREENSHOT_ENGLISH: the English program): the suggestion
// box in the middle of card play, an exercise's commentary at its third
// trick, the proposal after "Vorschlag" on the announcement panel, and the
// bid-value calculator with Hand ticked. scripts/status-text-screenshots.sh
// takes them in both languages.

#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "skat/shell/MenuCommands.h"
#include "tests/app/platform_language.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Folder.h"
#include "vordix/Message.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/WinApplication.h"
#include "vordix/windows/WinFenster.h"

#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace app_test;

namespace {

class StatusPictures : public PlatformLanguage, public GameAtTheTable {
protected:
    StatusPictures() : PlatformLanguage(std::getenv("SKAT_SCREENSHOT_ENGLISH") != nullptr) { }
    void SetUp() override
    {
        folder = std::getenv("SKAT_SCREENSHOT_DIR");
        if (!folder)
            GTEST_SKIP() << "SKAT_SCREENSHOT_DIR not set";
        GameAtTheTable::SetUp();
        app.mainWindow().resize(1024, 768);
    }
    void TearDown() override
    {
        if (folder)
            GameAtTheTable::TearDown();
    }
    // Saves the window (the table with its panels and the box) as NAME.png
    // or NAME-en.png, once the cards that move (a hand sorted for the
    // proposed game) have landed.
    void save(QWidget* window, const std::string& name)
    {
        QTest::qWait(1500);
        ASSERT_NE(window, nullptr);
        const std::string file = std::string(folder) + "/" + name + (english ? "-en" : "") + ".png";
        EXPECT_TRUE(window->grab().save(QString::fromStdString(file))) << file;
    }
    QWidget* table() { return dynamic_cast<WIN_FENSTER*>(app.mainWindow().implementor().get()); }
    // Plays on as the suggestions say until the user is asked for the card of this trick.
    void playToTrick(UserAtTheTable& user, int trick)
    {
        for (PlayerRequest step = user.nextStep(); step != REQUEST_NONE; step = user.nextStep()) {
            if (step == REQUEST_PLAY_CARD && TableSnapshot(user.table()).cards().pile.trickCount() == trick - 1)
                return;
            ASSERT_TRUE(user.answer(step)) << step;
        }
        FAIL() << "trick " << trick << " was not reached";
    }

    const char* folder = nullptr;
};

} // namespace

TEST_F(StatusPictures, TheBoxBesideTheTable)
{
    UserAtTheTable user(app);
    // The suggestions in the middle of card play.
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    app.executeCommand(suggestions);
    playToTrick(user, 5);
    save(table(), "status-box-card-play");

    // The proposal after "Vorschlag" on the announcement panel of a game without suggestions.
    app.executeCommand(suggestions);
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    ASSERT_TRUE(user.playUntil(REQUEST_ANNOUNCE));
    ASSERT_TRUE(user.click("F_spe_vorschlag"));
    save(table(), "status-box-proposal");

    // An exercise's commentary at its third trick.
    LISTE exercises;
    VORDIX_FOLDER where;
    where.setPath(WIN_FILEPATH::fromFsPath(fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien"));
    ASSERT_EQ(exercises.open(VORDIX_FILE(where, english ? L"uebungsliste.en.skt" : L"uebungsliste.de.skt")), 0);
    SKAT_SERVER::instance().commands().playExerciseGame(exercises.rowAt(0));
    playToTrick(user, 3);
    save(table(), "status-box-exercise-trick3");

    // The bid-value calculator with Hand ticked.
    VORDIX_MESSAGE calculator(MESSAGE_COMMAND);
    calculator.commandId = menu::BID_VALUES;
    app.executeCommand(calculator);
    ASSERT_TRUE(within(5000, [&] {
        QCoreApplication::processEvents();
        // The box lies on the calculator's own tab.
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == "F_rwk_hand")
                for (QWidget* page = widget; page && page->parentWidget(); page = page->parentWidget())
                    if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
                        tabs->setCurrentWidget(page);
        return user.click("F_rwk_hand");
    }));
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == "F_rwk_hand")
            save(widget->window(), "calculator-hand");
}
