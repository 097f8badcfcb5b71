// "Vorschlag" on the bid-value calculator, pressed as a user presses it in
// the started program: with no game at the table there is nothing to make
// free and nothing to propose, so nobody is asked; in a game of the list the
// user is asked first and, going on, gets the proposal beside the table.

#include "skat/ui/TableAids.h"
#include "tests/app/user_at_the_table.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace app_test;

namespace {

// The free-game question, answered with "Weiter" or "Abbruch" whenever it
// shows; it counts how often it came.
class FreeGameQuestion {
public:
    explicit FreeGameQuestion(bool goOn)
    {
        QObject::connect(&watch_, &QTimer::timeout, [this, goOn] {
            QAbstractButton* weiter = visibleButton("F_wfs_weiter");
            QAbstractButton* abbruch = visibleButton("F_wfs_abbr");
            if (!weiter || !abbruch)
                return;
            ++asked;
            (goOn ? weiter : abbruch)->click();
        });
        watch_.start(20);
    }
    int asked = 0;

private:
    static QAbstractButton* visibleButton(const char* name)
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* button = dynamic_cast<QAbstractButton*>(widget);
                button && button->objectName() == name && button->isVisible())
                return button;
        return nullptr;
    }
    QTimer watch_;
};

// Opens the calculator from the menu on its own tab and presses "Vorschlag".
bool pressTheCalculatorsProposal(TestApplication& app, UserAtTheTable& user)
{
    return user.pressOnTheCalculator(app, "F_rwk_vorschlag");
}

} // namespace

TEST_F(GameAtTheTable, TheCalculatorsProposalAsksOnlyInAGameOfTheList)
{
    UserAtTheTable user(app);
    {
        // No game: the start screen.
        FreeGameQuestion question(true);
        ASSERT_TRUE(pressTheCalculatorsProposal(app, user));
        for (int round = 0; round < 10; ++round)
            QTest::qWait(20);
        EXPECT_EQ(question.asked, 0) << "no game runs that could become free";
        EXPECT_FALSE(TableSnapshot(user.table()).modus().freeGame());
        EXPECT_EQ(user.shown(), L"");
    }
    {
        // A game of a new list, in the bidding: asked first, then the proposal.
        FreeGameQuestion question(true);
        VORDIX_MESSAGE newSheet(MESSAGE_COMMAND);
        newSheet.commandId = menu::NEW_SHEET;
        app.executeCommand(newSheet);
        ASSERT_NE(user.nextStep(), REQUEST_NONE);
        ASSERT_FALSE(TableSnapshot(user.table()).modus().freeGame());
        ASSERT_TRUE(pressTheCalculatorsProposal(app, user));
        ASSERT_TRUE(within(5000, [&] {
            QCoreApplication::processEvents();
            return !user.shown().empty();
        }));
        EXPECT_EQ(question.asked, 1);
        EXPECT_TRUE(TableSnapshot(user.table()).modus().freeGame());
        user.expectTheBoxSaysWhatHappensNow("the proposal");
    }
}

// The aids (the bulb's panel and the menu) on the start screen: no game
// runs, so there is nothing to make free or to help with; nobody is asked
// and no aid goes on. In a game of the list the user is asked first.
TEST_F(GameAtTheTable, TheAidsAskOnlyInAGame)
{
    UserAtTheTable user(app);
    const struct {
        int command;
        bool TableAids::*aid;
    } aids[] = {{menu::ANALYSIS, &TableAids::suggestions},
                {menu::POINTS, &TableAids::points},
                {menu::LAST_TRICKS, &TableAids::history},
                {menu::OPEN_HANDS, &TableAids::otherHands}};
    for (const auto& a : aids) {
        SCOPED_TRACE(a.command);
        FreeGameQuestion question(true);
        VORDIX_MESSAGE toggle(MESSAGE_COMMAND);
        toggle.commandId = a.command;
        app.executeCommand(toggle);
        for (int round = 0; round < 10; ++round)
            QTest::qWait(20);
        EXPECT_EQ(question.asked, 0) << "no game runs that could become free";
        EXPECT_FALSE(TableSnapshot(user.table()).modus().freeGame());
        EXPECT_FALSE(shownAids(app.mainWindow()).*a.aid);
    }
    FreeGameQuestion question(true);
    VORDIX_MESSAGE newSheet(MESSAGE_COMMAND);
    newSheet.commandId = menu::NEW_SHEET;
    app.executeCommand(newSheet);
    ASSERT_TRUE(within(10000, [&] {
        QCoreApplication::processEvents();
        return TableSnapshot(user.table()).currentIndex() >= STATE_REIZEN;
    })) << "the list's first game is bid";
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    app.executeCommand(suggestions);
    ASSERT_TRUE(within(5000, [&] {
        QCoreApplication::processEvents();
        return shownAids(app.mainWindow()).suggestions;
    }));
    EXPECT_EQ(question.asked, 1);
    EXPECT_TRUE(TableSnapshot(user.table()).modus().freeGame());
}
