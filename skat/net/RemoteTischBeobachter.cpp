/*
 * Turns each table event into a notification for one connection, carrying the table as seen from
 * that connection's seat.
 */
#include "skat/net/RemoteTischBeobachter.h"

#include "skat/engine/Skattisch.h"
#include "skat/engine/TableServices.h"
#include "skat/net/GameMessages.h"
#include "skat/net/SkatNetworkMessage.h"

void REMOTE_TISCH_BEOBACHTER::notify(int event) { notifyWithValue(event, 0); }

void REMOTE_TISCH_BEOBACHTER::notifyWithValue(int event, int value)
{
    SKAT_NETWORKMESSAGE message(TABLE_NOTIFICATION, senderIdOf(table_));
    message.event = event;
    message.eventValue = value;
    // The seat comes from the connection, so each joined program gets its own view.
    message.fillViewFromTable(table_, seatOfConnection(table_, connectionId_));
    if (event == SCORE_SHEET_CHANGED)
        table_.readState([&message](const TableState& state) { message.sheet().assign(state.sheet); });
    sendToClient(table_, connectionId_, streamToXml(message));
}
