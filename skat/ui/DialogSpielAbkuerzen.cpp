/*
 * Shortens a game while the cards are played. shortenGame checks that shortening is offered and,
 * for laying down, allowed; then it gives the user's pending Kontra or Re to each human player,
 * places the table's request and answers the request the user is awaited for at once. The panel
 * opens only while shortening is offered, disables laying down in Ramsch, and passes the choice to
 * the main shell as a menu command.
 */
#include "skat/ui/DialogSpielAbkuerzen.h"

#include "skat/engine/AnswerCheck.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/PopupOpener.h"
#include "skat/ui/TableButtons.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Message.h"

bool shorteningOffered(const SKATTISCH& table) { return table.isInCardPlay(); }

bool layingDownAllowed(const SKATTISCH& table) { return table.recordCopy().SPIELART.SPIEL_TYP != GAME_RAMSCH; }

bool shortenGame(SKATTISCH& table, bool layDown, PendingCalls calls)
{
    if (!shorteningOffered(table) || (layDown && !layingDownAllowed(table)))
        return false;
    // Before the flag: the user's next card may be played for the user at once.
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        if (auto* human = dynamic_cast<HUMAN_PLAYER*>(table.playerAtSeat(seat)))
            human->callWithPlayOut(calls.kontra, calls.re);
    if (layDown)
        table.requests().requestEndCardPlay();
    else
        table.requests().requestPlayTheRest();
    // A complete trick is answered so that play goes on without waiting for the user's click.
    if (isAwaited(REQUEST_CONFIRM_TRICK)) {
        HUMAN_PLAYER::answerConfirm(CONFIRM_NEXT_GAME, calls.kontra);
    } else if (isAwaited(REQUEST_PLAY_CARD)) {
        CardId card = NO_CARD; // laying down gives the game up
        if (!layDown) {
            const TableSnapshot shown(table);
            const Seat seat = shown.cards().seatToMove();
            // Playing out answers with the lowest of the legal cards of the seat to move.
            card = lowestCardOf(legalCardsOfSeat(shown.cards(), shown.record().SPIELART.SPIEL_TYP, seat));
        }
        HUMAN_PLAYER::answerCard(card, calls.kontra, calls.re);
    }
    return true;
}

DIALOG_SPIEL_ABKUERZEN::DIALOG_SPIEL_ABKUERZEN(FENSTER_SKAT* window) : VORDIX_DIALOG(window, FORM_ID), window_(window)
{
}

void DIALOG_SPIEL_ABKUERZEN::open()
{
    const SKATTISCH* table = window_ ? window_->gameTable() : nullptr;
    if (!implementor() || !table || !shorteningOffered(*table))
        return;
    // The pointer going onto the icon that opens it leaves it open.
    keepOpenOver(*this, window_->buttons()[BUTTON_SHORTEN]);
    implementor()->showAsPopup();
}

void DIALOG_SPIEL_ABKUERZEN::initDialog()
{
    const SKATTISCH* table = window_ ? window_->gameTable() : nullptr;
    if (implementor())
        implementor()->setControlState(LAY_DOWN, table && layingDownAllowed(*table) ? OB_ENABLED : OB_DISABLED);
}

void DIALOG_SPIEL_ABKUERZEN::onCommand(int controlId)
{
    const auto& imp = implementor();
    if (!imp || (controlId != LAY_DOWN && controlId != PLAY_OUT && controlId != CANCEL))
        return;
    // Every one of the three buttons ends the panel; only Cancel sends no command.
    imp->setDone(true);
    if (controlId == CANCEL || !window_)
        return;
    VORDIX_MESSAGE message(MESSAGE_COMMAND);
    message.commandId = controlId == LAY_DOWN ? COMMAND_LAY_DOWN : COMMAND_PLAY_OUT;
    window_->mainShell().runCommand(message);
}
