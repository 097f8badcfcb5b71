#pragma once
// The started program's game window as a user meets it: what the table
// asks of the user now, the box beside the table, and the user's answers
// given the way the table's views and panels give them; and a fixture
// that starts the program for a game at its table.

#include "skat/engine/GameRules.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/shell/MenuCommands.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextPainter.h"
#include "skat/ui/TableViews.h"
#include "skat/ui/UserActions.h"
#include "tests/app/app_start_up.h"
#include "tests/support/ChangeSettings.h"
#include "vordix/Message.h"
#include "vordix/Utf8.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace app_test {

inline constexpr PlayerRequest USER_STEPS[] = {
    REQUEST_BID,           REQUEST_SKAT_OR_HAND,       REQUEST_DISCARD,
    REQUEST_ANNOUNCE,      REQUEST_ANNOUNCE_HAND,      REQUEST_PLAY_CARD,
    REQUEST_CONFIRM_TRICK, REQUEST_CONFIRM_SETTLEMENT, REQUEST_CONFIRM_PASSED};

// The game window of the started program as the user meets it: what the
// table asks now, the box beside the table, and the user's answers given
// the way the table's views and panels give them.
class UserAtTheTable {
public:
    explicit UserAtTheTable(TestApplication& app) : app_(app) { }

    SKATTISCH_SERVER& table() { return *SKAT_SERVER::instance().serverTable(); }
    FENSTER_SKAT_CONTROLLER& controller() { return *app_.mainWindow().windowController(); }
    Seat seat() const { return static_cast<Seat>(app_.mainWindow().views().ownHand().seat()); }
    PLAYER& player() { return *table().playerAtSeat(seat()); }

    // Waits until the table waits for the user and everything the table
    // and the user did so far is shown; the request, or REQUEST_NONE when
    // none came. Only a request the table still puts counts, as for the
    // window: a game stopped while it waited for the user (in an earlier
    // test too) leaves its request behind with the human player.
    PlayerRequest nextStep()
    {
        PlayerRequest asked = REQUEST_NONE;
        std::uint32_t serial = 0;
        within(30000, [&] {
            QCoreApplication::processEvents();
            if (meanwhile)
                meanwhile();
            asked = REQUEST_NONE;
            if (!HUMAN_PLAYER::awaited() || SKAT_SERVER::instance().queue().isWorkerRunning())
                return false;
            const TableSnapshot::UserRequest open = TableSnapshot(table()).userRequest();
            for (PlayerRequest kind : USER_STEPS)
                if (open.kind == kind && open.serial != lastSerial_) {
                    asked = kind;
                    serial = open.serial;
                }
            return asked != REQUEST_NONE;
        });
        // A request is a step once.
        if (asked != REQUEST_NONE)
            lastSerial_ = serial;
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        return asked;
    }

    // The words in the box beside the table; empty while it is hidden. The
    // box of this program's window: a program quit before in this process
    // leaves its window behind.
    std::wstring shown()
    {
        QTextEdit* box = nullptr;
        if (auto* window = dynamic_cast<QWidget*>(app_.mainWindow().implementor().get()))
            box = window->findChild<QTextEdit*>(QStringLiteral("Skat_Wizzard_TextView"));
        for (QWidget* widget : QApplication::allWidgets())
            if (!box && widget->objectName() == "Skat_Wizzard_TextView")
                box = dynamic_cast<QTextEdit*>(widget);
        return box && box->isVisible() ? box->toPlainText().toStdWString() : std::wstring{};
    }

    // What the table says of this moment, built afresh.
    std::wstring saysNow()
    {
        const std::wstring text = app_.mainWindow().texts().status().composeStatusText(TableSnapshot(table()),
                                                                                       controller().isAnalysisShown());
        return text.empty() ? text : text + L"\n\n";
    }

    void expectTheBoxSaysWhatHappensNow(const std::string& step)
    {
        EXPECT_EQ(vordix::toUtf8(shown()), vordix::toUtf8(saysNow())) << "after " << step;
    }

    // Looks at the table while it plays on between the user's steps.
    std::function<void()> meanwhile;

    void report(const UserAction& action) { controller().report(action); }
    // A press on the bidding panel's value (hold) or on "Passe".
    void bid(bool hold) { app_.mainWindow().views().biddingController().choose(hold); }

    // A button of the panel in front, by its name, when it is shown and enabled.
    QAbstractButton* offered(const char* name)
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* button = dynamic_cast<QAbstractButton*>(widget);
                button && button->objectName() == name && button->isVisible() && button->isEnabled())
                return button;
        return nullptr;
    }
    // Clicks the button of the panel in front when it is enabled.
    bool click(const char* name)
    {
        QAbstractButton* button = offered(name);
        if (button)
            button->click();
        return button != nullptr;
    }

    // Opens the bid-value calculator from the menu on its own tab and
    // presses its button of that name.
    bool pressOnTheCalculator(TestApplication& app, const char* name)
    {
        VORDIX_MESSAGE calculator(MESSAGE_COMMAND);
        calculator.commandId = menu::BID_VALUES;
        app.executeCommand(calculator);
        return within(5000, [&] {
            QCoreApplication::processEvents();
            for (QWidget* widget : QApplication::allWidgets())
                if (widget->objectName() == name)
                    for (QWidget* page = widget; page && page->parentWidget(); page = page->parentWidget())
                        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
                            tabs->setCurrentWidget(page);
            return click(name);
        });
    }

    // Chooses the game on the announcement panel in front: its game button
    // (a grand ouvert as a grand).
    bool choose(GameType type, bool hand)
    {
        static const char* const simple[] = {"",           "F_spe_kreuz", "F_spe_pik",   "F_spe_herz",
                                             "F_spe_karo", "F_spe_grand", "F_spe_grand", "F_spe_null"};
        static const char* const handGame[] = {"",           "F_sph_kreuz", "F_sph_pik",   "F_sph_herz",
                                               "F_sph_karo", "F_sph_grand", "F_sph_grand", "F_sph_null"};
        const int t = type >= GAME_CLUBS && type <= GAME_NULL ? type : GAME_GRAND;
        const bool chosen = within(5000, [&] {
            QCoreApplication::processEvents();
            return click(hand ? handGame[t] : simple[t]);
        });
        QCoreApplication::processEvents();
        return chosen;
    }
    // Announces the game on the panel in front: its game button, then OK.
    bool announce(GameType type, bool hand) { return choose(type, hand) && click(hand ? "F_sph_ok" : "F_spe_ok"); }

    // The user's card: the proposed one, else the lowest it may play.
    CardId cardToPlay()
    {
        const CardId proposed = controller().input().suggestedCard;
        const CardSet legal = player().situation().legalCards();
        if (isRealCard(proposed) && (legal & cardMaskOfId(proposed)))
            return proposed;
        return cardIdOfBit(lowestBit(legal));
    }
    void playCard(CardId card)
    {
        report(UserAction::playCard(card, seat(), std::make_shared<const TableSnapshot>(table())));
    }

    // Puts the two cards away one by one, as clicks on the hand do, the box
    // checked after each; then confirms them.
    void putAway(const SKAT& pair)
    {
        for (int place = 1; place <= 2; ++place) {
            report(UserAction::withCard(UserAction::PUT_CARD_AWAY, pair.cardId(place)));
            QCoreApplication::processEvents();
            expectTheBoxSaysWhatHappensNow("card " + std::to_string(place) + " put away");
        }
        report(UserAction::putAway(pair));
    }

    // Answers the table's request as a user following the suggestions
    // would: holds the bids up to the proposal's limit, takes up the skat
    // (or plays hand where an exercise's stored game did), puts the proposed cards
    // away, announces the proposed game, plays the proposed card, takes
    // each trick.
    bool answer(PlayerRequest step)
    {
        switch (step) {
        case REQUEST_BID: {
            const TableSnapshot now(table());
            bid(player().proposal().bidLimit >= bidValueAsked(now.record().REIZ_INDEX, now.record().REIZEN_MODUS));
            return true;
        }
        case REQUEST_SKAT_OR_HAND: {
            const bool hand =
                TableSnapshot(table()).modus().exerciseOnTrack() && player().proposal().winLevel >= WIN_LEVEL_HAND;
            report(UserAction::of(hand ? UserAction::PLAY_HAND : UserAction::TAKE_SKAT));
            return true;
        }
        case REQUEST_DISCARD:
            if (!within(5000, [&] {
                    QCoreApplication::processEvents();
                    return controller().input().mode == INPUT_PUT_AWAY;
                }))
                return false;
            report(UserAction::putAway(controller().input().discardProposal));
            return true;
        case REQUEST_ANNOUNCE:
        case REQUEST_ANNOUNCE_HAND: return announce(player().proposal().type, step == REQUEST_ANNOUNCE_HAND);
        case REQUEST_PLAY_CARD: playCard(cardToPlay()); return true;
        case REQUEST_CONFIRM_TRICK: report(UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME)); return true;
        default: return false;
        }
    }
    // Holds, or passes, at every bid; the request after the bidding.
    PlayerRequest bidThrough(bool hold)
    {
        PlayerRequest step = nextStep();
        for (; step == REQUEST_BID; step = nextStep())
            bid(hold);
        return step;
    }
    // The window stands at the step: at the put-away once it takes the two
    // cards (the skat lies open a moment first), at any other step at once.
    bool standsAt(PlayerRequest step)
    {
        return step != REQUEST_DISCARD || within(5000, [&] {
                   QCoreApplication::processEvents();
                   return controller().input().mode == INPUT_PUT_AWAY;
               });
    }
    // Answers each request as answer() does (at the skat or hand "Hand
    // spielen" when playsHand) until the table asks for the step and the
    // window stands at it; false when it never does.
    bool playOnTo(PlayerRequest wanted, bool playsHand = false)
    {
        for (PlayerRequest step = nextStep(); step != wanted; step = nextStep()) {
            if (step == REQUEST_NONE)
                return false;
            if (step == REQUEST_SKAT_OR_HAND && playsHand)
                report(UserAction::of(UserAction::PLAY_HAND));
            else if (!answer(step))
                return false;
        }
        return standsAt(wanted);
    }
    // Plays on until the table asks for this; false when it never does.
    bool playUntil(PlayerRequest wanted)
    {
        for (PlayerRequest step = nextStep(); step != REQUEST_NONE; step = nextStep())
            if (step == wanted || !answer(step))
                return step == wanted;
        return false;
    }

private:
    TestApplication& app_;
    std::uint32_t lastSerial_ = 0;
};

// A deal from the hands (forehand's first, written as card codes) and the
// skat's two cards, the user in forehand.
inline KARTENVERTEILUNG dealFrom(const std::array<const char*, 3>& hands, const char* skat, Seat user)
{
    KARTENVERTEILUNG deal;
    for (int i = 0; i < 3; ++i) {
        const char* const codes = hands[static_cast<std::size_t>(i)];
        EINBLATT_SORTIERBAR hand;
        for (std::size_t at = 0; at + 1 < std::strlen(codes); at += 3)
            hand.addCard(cardIdFromCode(codes + at));
        deal.hands[static_cast<std::size_t>(seatAfter(user, i))] = hand;
    }
    deal.skat = SKAT(cardIdFromCode(skat), cardIdFromCode(skat + 3));
    deal.vhPos = user;
    return deal;
}

// A deal for a game the user wins in forehand: the four jacks and long
// clubs; the others hold little.
inline KARTENVERTEILUNG strongHandFor(Seat user)
{
    return dealFrom({"KB PB HB CB KA K1 KK KD K9 HA", "PA P1 PK PD P9 P8 H1 HK HD H9", "CA C1 CK CD C9 C8 C7 H8 P7 K8"},
                    "H7 K7", user);
}

// Spiel → Beenden, and the program started again on the same folders: the
// game stopped in the middle is read back and goes on where it stood.
inline bool quitAndStartAgain(TestApplication& running, TestApplication& again, const fs::path& userFolder)
{
    VORDIX_MESSAGE quit(MESSAGE_COMMAND);
    quit.commandId = menu::QUIT;
    running.executeCommand(quit);
    again.useFolders({}, userFolder);
    if (!again.initialize())
        return false;
    return within(20000, [&] {
        QCoreApplication::processEvents();
        return again.mainWindow().implementor() && again.mainWindow().implementor()->isVisible();
    });
}

// The game of strongHandFor, the user declaring it, or defending with the
// next seat's cards (the two hands swapped).
inline KARTENVERTEILUNG strongGameFor(Seat user, bool userDeclares)
{
    KARTENVERTEILUNG deal = strongHandFor(user);
    if (!userDeclares)
        std::swap(deal.hands[user], deal.hands[seatAfter(user, 1)]);
    return deal;
}

class GameAtTheTable : public StartUp {
protected:
    void SetUp() override
    {
        StartUp::SetUp();
        ASSERT_TRUE(startWithoutGame(app));
        USER_PREFS& prefs = USER_PREFS::instance();
        testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.playDelayMs = 0; });
        testsupport::changeSettings(
            prefs, [&](USER_PREFS::Settings& s) { s.mouseOption = false; }); // no remarks of the other players
        testsupport::changeSettings(
            prefs, [&](USER_PREFS::Settings& s) { s.manualTrickClearing = true; }); // the user takes each trick
        testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.sound = false; });
        // The user says "Ja" to every question of the table's yes-or-no dialog.
        QObject::connect(&sayYes, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* button = dynamic_cast<QAbstractButton*>(widget);
                    button && button->objectName() == "F_jn_ja" && button->isVisible())
                    button->click();
        });
        sayYes.start(20);
    }
    void TearDown() override
    {
        sink->answer = vordix::MessageAnswer::Yes;
        SKAT_SERVER::instance().stopRunningGame();
        app.shutdown();
        sayYes.stop();
        StartUp::TearDown();
    }

    TestApplication app;
    QTimer sayYes;
};

} // namespace app_test
