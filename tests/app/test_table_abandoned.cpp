// A game that is left leaves nothing of itself on the table: whichever way
// the user abandons it (the menu's "Abbrechen", or another game started and
// then not) and at whichever moment (the bidding, the announcement, the
// settlement), the bidding panel, the table's dialog and the user's input
// are gone and the start screen shows alone.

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

// Closes the free-game dialog whenever it is the open modal dialog.
void cancelAnOpenFreeGameDialog()
{
    QWidget* open = QApplication::activeModalWidget();
    if (open && open->objectName() == "F_freies_spiel")
        open->close();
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
        {"a free game not started, at the announcement", REQUEST_ANNOUNCE, menu::FREE_GAME},
        {"a free game not started, at the settlement", REQUEST_CONFIRM_SETTLEMENT, menu::FREE_GAME},
    };
    UserAtTheTable user(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
        ASSERT_TRUE(user.playUntil(c.at));
        // The table asked; the window shows the request once it has handled it.
        const bool panelUp = within(30000, [&] {
            QCoreApplication::processEvents();
            return c.at == REQUEST_BID
                       ? app.mainWindow().views().biddingController().mode() != REIZEN_CONTROLLER::MODE_IDLE
                       : activeTableDialog != nullptr;
        });
        ASSERT_TRUE(panelUp) << (c.at == REQUEST_BID ? "the bidding panel is up" : "the settlement panel is open");

        sink->answer = vordix::MessageAnswer::Yes; // "Ja": the game is left
        // The command opens the free-game dialog modally and returns once it
        // is gone: it is cancelled as soon as it is open, however late.
        QTimer cancelFreeGame;
        QObject::connect(&cancelFreeGame, &QTimer::timeout, cancelAnOpenFreeGameDialog);
        if (c.command == menu::FREE_GAME)
            cancelFreeGame.start(10);
        VORDIX_MESSAGE command(MESSAGE_COMMAND);
        command.commandId = c.command;
        app.executeCommand(command);
        // What the window was told to clear reaches it through its event queue.
        within(10000, [&] {
            QCoreApplication::processEvents();
            return !SKAT_SERVER::instance().isBusy()
                   && app.mainWindow().views().biddingController().mode() == REIZEN_CONTROLLER::MODE_IDLE
                   && activeTableDialog == nullptr && user.controller().input().mode == INPUT_NONE;
        });

        EXPECT_FALSE(SKAT_SERVER::instance().isBusy()) << "no game runs";
        EXPECT_EQ(app.mainWindow().views().biddingController().mode(), REIZEN_CONTROLLER::MODE_IDLE)
            << "no bidding panel over the start buttons";
        EXPECT_EQ(activeTableDialog, nullptr);
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == "F_abr_weiter") {
                EXPECT_FALSE(widget->isVisible()) << "no settlement panel";
            }
        EXPECT_EQ(user.controller().input().mode, INPUT_NONE) << "the table expects nothing of the user";
    }
}
