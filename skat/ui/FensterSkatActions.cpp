// The one handler of the user's actions on the game table: the views, the
// window's own buttons and the table dialogs report what the user did, and
// here it becomes the awaited human player's answer (HUMAN_PLAYER::answer…)
// with what the table shows meanwhile: the played card on its way to the
// trick, the put-away cards flying to the declarer's pile. Wishes that
// answer nothing go to the shell. GUI thread.

#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/TableServices.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Message.h"

void FENSTER_SKAT_CONTROLLER::report(const UserAction& action)
{
    if (!view())
        return;
    const SPIELART& game = action.game;
    switch (action.kind) {
    case UserAction::PLAY_CARD: playOwnCard(action); return;
    case UserAction::PUT_AWAY: putAwayPair(action.pair); return;
    case UserAction::PUT_CARD_AWAY:
        putAway(action.card);
        view()->redrawNow();
        return;
    case UserAction::BID:
    case UserAction::PASS:
        if (HUMAN_PLAYER::awaited())
            HUMAN_PLAYER::answerBid(action.kind == UserAction::BID);
        return;
    case UserAction::CUT: takeCut(action.value); return;
    case UserAction::KONTRA:
    case UserAction::RE: callKontra(action.kind == UserAction::RE); return;
    case UserAction::TAKE_SKAT:
    case UserAction::PLAY_HAND: HUMAN_PLAYER::answerSkatOrHand(action.kind == UserAction::PLAY_HAND); return;
    case UserAction::ANNOUNCE:
        HUMAN_PLAYER::answerAnnounce(game.SPIEL_TYP, game.GEWINN_STUFE, game.STUFE, action.flag);
        return;
    case UserAction::ANNOUNCE_HAND:
        HUMAN_PLAYER::answerAnnounceHand(game.SPIEL_TYP, game.GEWINN_STUFE, game.STUFE, action.flag);
        return;
    case UserAction::CONFIRM: HUMAN_PLAYER::answerConfirm(action.value); return;
    case UserAction::SHOW_PROPOSAL: setAnalysisShown(true); return;
    case UserAction::SORT_HAND: {
        // Once the game is announced the hand stays sorted for it: the
        // calculator's games, looked at meanwhile, leave it as it is.
        if (table() && TableSnapshot(*table()).currentIndex() >= STATE_KARTE_AUSSPIELEN)
            return;
        PLAYER_EINBLATT_CONTROLLER& own = view()->views().ownHand();
        own.sortHandFor(game.SPIEL_TYP);
        view()->views().ownHandView().rebuildCardViews();
        return;
    }
    case UserAction::OPEN_BID_CALCULATOR: view()->mainShell().showBidCalculator(); return;
    case UserAction::OPEN_HELP: view()->mainShell().showHelp(static_cast<HelpPage>(action.value)); return;
    case UserAction::RUN_COMMAND: {
        VORDIX_MESSAGE command(MESSAGE_COMMAND);
        command.commandId = action.value;
        view()->mainShell().runCommand(command);
        return;
    }
    }
}

// The call goes to the table with the user's next card; the saved running
// game holds it at once, so that a quit before that card does not lose it.
void FENSTER_SKAT_CONTROLLER::callKontra(bool re)
{
    (re ? input_.reCalled : input_.kontraCalled) = true;
    auto* server = dynamic_cast<SKATTISCH_SERVER*>(table());
    HUMAN_PLAYER* human = HUMAN_PLAYER::awaited();
    if (server && human)
        server->saveCalledKontra(server->seatOf(human), re);
}

// The card stands in the trick from the click on and flies there from where
// the user left it; the table gets it, with a Kontra or Re called meanwhile.
// What the table shows is the table as the click saw it.
void FENSTER_SKAT_CONTROLLER::playOwnCard(const UserAction& action)
{
    const std::shared_ptr<const TableSnapshot> shown = action.shown;
    if (!shown)
        return;
    const CardId card = action.card;
    input_.ownCardOnItsWay = true;
    input_.suggestedCard = NO_CARD;
    view()->views().trickCards().layout(true, *shown);
    auto* human = dynamic_cast<HUMAN_PLAYER*>(shown->playerAtSeat(static_cast<Seat>(action.value)));
    if (human && HUMAN_PLAYER::awaited() == human) {
        const bool kontra = input_.kontraCalled;
        const bool re = input_.reCalled;
        input_.kontraCalled = input_.reCalled = false;
        // The game goes on without the user: the names, the piles and the
        // game's title stay, also while a trick the card finished is held.
        input_.mode = INPUT_OTHERS_PLAY;
        HUMAN_PLAYER::answerCard(card, kontra, re);
    }
    view()->invalidate();
}

// The two cards fly to the declarer's pile; the table gets them once they
// arrived.
void FENSTER_SKAT_CONTROLLER::putAwayPair(const SKAT& pair)
{
    view()->views().ownHand().setInputMode(HAND_INPUT_NONE);
    view()->animateDiscard(pair, [this, pair] {
        // Runs while the window lives (the flight's guard).
        input_.mode = INPUT_PUT_AWAY_DONE;
        hideOverlayMessage();
        if (view())
            view()->redrawNow();
        HUMAN_PLAYER::answerDiscard(pair.cardId(1), pair.cardId(2));
    });
}

void FENSTER_SKAT_CONTROLLER::takeCut(int value)
{
    input_.mode = INPUT_CUT_DONE;
    updateView();
    hideOverlayMessage();
    view()->redrawNow();
    if (HUMAN_PLAYER::awaited() && !tableServices()->applicationClosing())
        HUMAN_PLAYER::answerCut(value);
}

void FENSTER_SKAT_CONTROLLER::beginCut()
{
    if (!view())
        return;
    input_.mode = INPUT_CUT;
    updateView();
    hideOverlayMessage();
    view()->views().pileController().beginCut();
}
