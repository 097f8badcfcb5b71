// The hints panel that the bulb opens belongs to the game in front: left
// open, its boxes follow the table as the game starts, is abandoned or
// ends and the next one starts, as a new opening would show them.

#include "skat/shell/MenuCommands.h"
#include "skat/ui/TableButtons.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Message.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/WinFenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace app_test;

namespace {

constexpr std::array<const char*, 4> BOXES = {"F_wiz_vorschlaege", "F_wiz_punktekonten", "F_wiz_spielverlauf",
                                              "F_wiz_blatt_mitspieler"};

// A box of the panel as the user sees it.
struct Box {
    bool offered = false;
    bool ticked = false;
    bool operator==(const Box&) const = default;
};
using Boxes = std::array<Box, 4>;

std::string describe(const Boxes& boxes)
{
    std::string text;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        text += std::string(BOXES[i]) + (boxes[i].offered ? " offered" : " greyed")
                + (boxes[i].ticked ? " ticked; " : "; ");
    return text;
}

QAbstractButton* boxNamed(const char* name)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* button = dynamic_cast<QAbstractButton*>(widget); button && button->objectName() == name)
            return button;
    return nullptr;
}

bool panelShown()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == "F_hilfestellungen" && widget->isVisible())
            return true;
    return false;
}

Boxes boxesShown()
{
    Boxes shown{};
    for (std::size_t i = 0; i < BOXES.size(); ++i)
        if (QAbstractButton* box = boxNamed(BOXES[i]))
            shown[i] = {box->isEnabled(), box->isChecked()};
    return shown;
}

} // namespace

TEST_F(GameAtTheTable, TheOpenHintsPanelFollowsTheGameInFront)
{
    UserAtTheTable user(app);
    const auto run = [&](int command) {
        VORDIX_MESSAGE message(MESSAGE_COMMAND);
        message.commandId = command;
        app.executeCommand(message);
    };
    // The bulb on the table, clicked.
    auto* frame = dynamic_cast<WIN_FENSTER*>(app.mainWindow().implementor().get());
    ASSERT_NE(frame, nullptr);
    QWidget* client = frame->clientWidget();
    const SKAT_BUTTON& bulb = app.mainWindow().buttons()[BUTTON_ASSISTANCE];
    const QPoint bulbAt(bulb.x() + bulb.drawnWidth() / 2, bulb.y() + 10);
    QTimer::singleShot(0, [client, bulbAt] { QTest::mouseRelease(client, Qt::LeftButton, {}, bulbAt); });
    QTest::mousePress(client, Qt::LeftButton, {}, bulbAt);
    ASSERT_TRUE(within(5000, [] {
        QCoreApplication::processEvents();
        return panelShown();
    })) << "the bulb opens the panel";

    const Boxes none{};
    const Boxes offered = {Box{true, false}, Box{true, false}, Box{true, false}, Box{true, false}};
    Boxes pointsOn = offered;
    pointsOn[1].ticked = true;
    const auto expectBoxes = [&](const char* moment, const Boxes& expected) {
        // The window hears of the table's steps by queued events.
        within(5000, [&] {
            QCoreApplication::processEvents();
            return boxesShown() == expected;
        });
        EXPECT_TRUE(panelShown()) << moment << ": the panel was left open";
        EXPECT_EQ(describe(boxesShown()), describe(expected)) << moment;
    };
    expectBoxes("the start screen", none);

    // A game of the sheet starts: every aid may be turned on.
    sink->answer = vordix::MessageAnswer::Yes;
    run(menu::NEW_SHEET);
    ASSERT_EQ(user.nextStep(), REQUEST_BID);
    expectBoxes("the first bid of a new sheet", offered);

    // "Abbrechen", "Ja": no game is in front.
    run(menu::STOP_GAME);
    expectBoxes("the game abandoned", none);

    // A free game with the points shown, played to its settlement.
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    ASSERT_EQ(user.nextStep(), REQUEST_BID);
    expectBoxes("the first bid of a free game", offered);
    run(menu::POINTS);
    expectBoxes("the points turned on", pointsOn);
    ASSERT_TRUE(user.answer(REQUEST_BID));
    ASSERT_TRUE(user.playUntil(REQUEST_CONFIRM_SETTLEMENT));
    expectBoxes("the free game's settlement", pointsOn);

    // The next game of the sheet starts with every aid off.
    run(menu::CONTINUE_SHEET);
    ASSERT_EQ(user.nextStep(), REQUEST_BID);
    expectBoxes("the next game of the sheet", offered);
}
