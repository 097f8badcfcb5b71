// A game that is left leaves nothing of itself on the table: whichever way
// the user abandons it (the menu's "Abbrechen", or another game started and
// then not) and at whichever moment (the bidding, the settlement), the
// bidding panel, the table's dialog and the user's input are gone and the
// start screen shows alone.

#include "skat/net/SkatServer.h"
#include "skat/shell/MenuCommands.h"
#include "skat/ui/ReizenView.h"
#include "skat/ui/TableViews.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace app_test;

namespace {

// Cancels the modal dialog that opens next (the free-game dialog).
void cancelTheNextDialog()
{
    QTimer::singleShot(50, [] {
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
}

} // namespace

TEST_F(GameAtTheTable, ALeftGameLeavesNoPanelOnTheTable)
{
    struct Case {
        const char* what;
        PlayerRequest at;
        int command;
    };
    const Case cases[] = {
        {"Abbrechen during the bidding", REQUEST_BID, menu::STOP_GAME},
        {"a free game not started, during the bidding", REQUEST_BID, menu::FREE_GAME},
        {"a free game not started, at the settlement", REQUEST_CONFIRM_SETTLEMENT, menu::FREE_GAME},
    };
    UserAtTheTable user(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
        ASSERT_TRUE(user.playUntil(c.at));
        if (c.at == REQUEST_BID)
            ASSERT_NE(app.mainWindow.views().biddingController().mode, REIZEN_CONTROLLER::MODE_IDLE);
        else
            ASSERT_NE(activeTableDialog, nullptr) << "the settlement panel is open";

        sink->answer = vordix::MessageAnswer::Yes; // "Ja": the game is left
        if (c.command == menu::FREE_GAME)
            cancelTheNextDialog();
        VORDIX_MESSAGE command(MESSAGE_COMMAND);
        command.commandId = c.command;
        app.executeCommand(command);
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();

        EXPECT_FALSE(SKAT_SERVER::instance().isBusy()) << "no game runs";
        EXPECT_EQ(app.mainWindow.views().biddingController().mode, REIZEN_CONTROLLER::MODE_IDLE)
            << "no bidding panel over the start buttons";
        EXPECT_EQ(activeTableDialog, nullptr);
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == "F_abr_weiter") {
                EXPECT_FALSE(widget->isVisible()) << "no settlement panel";
            }
        EXPECT_EQ(user.controller().input().mode, INPUT_NONE) << "the table expects nothing of the user";
    }
}
