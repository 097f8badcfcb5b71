/*
 * Converts player answers and table requests between their in-memory form and network messages,
 * and hands arriving events, requests and answers to the table. It also sends requests, answers
 * and leave notices. A process-wide map, guarded by a mutex, links a table to its network side.
 * The send paths look that link up on each call and fall back to the shared table services when no
 * side is registered.
 */
#include "skat/net/GameMessages.h"

#include "skat/engine/TableServices.h"
#include "skat/net/TableNetworkSide.h"

#include <map>
#include <mutex>

// Only the field that belongs to the request kind is copied. Cut, bid, hand, card and unknown
// kinds all share message.answer, while a discard travels in message.skat.
void answerToMessage(const PLAYER_AKTION& answer, SKAT_NETWORKMESSAGE& message)
{
    message.action = answer.requestKind;
    switch (answer.requestKind) {
    case REQUEST_CUT: message.answer = answer.cutPosition; break;
    case REQUEST_BID: message.answer = answer.bidValue; break;
    case REQUEST_SKAT_OR_HAND: message.answer = answer.handFlag; break;
    case REQUEST_DISCARD: message.skat = answer.discard; break;
    case REQUEST_ANNOUNCE:
        message.answer = answer.announceFlag;
        message.spielart = answer.spielart;
        break;
    case REQUEST_ANNOUNCE_HAND:
        message.answer = answer.handFlag;
        message.spielart = answer.spielart;
        break;
    case REQUEST_PLAY_CARD: message.answer = answer.card; break;
    default: message.answer = answer.confirmation; break;
    }
}

// This is the reverse of answerToMessage, and flags become true for any non-zero answer. For a
// kind not listed here, only requestKind is set on the result.
PLAYER_AKTION answerFromMessage(const SKAT_NETWORKMESSAGE& message)
{
    PLAYER_AKTION answer;
    answer.requestKind = message.action;
    switch (message.action) {
    case REQUEST_BID: answer.bidValue = message.answer; break;
    case REQUEST_CUT: answer.cutPosition = message.answer; break;
    case REQUEST_SKAT_OR_HAND: answer.handFlag = message.answer != 0; break;
    case REQUEST_DISCARD: answer.discard = message.skat; break;
    case REQUEST_ANNOUNCE:
        answer.announceFlag = message.answer != 0;
        answer.spielart = message.spielart;
        break;
    case REQUEST_ANNOUNCE_HAND:
        answer.handFlag = message.answer != 0;
        answer.spielart = message.spielart;
        break;
    case REQUEST_PLAY_CARD: answer.card = message.answer; break;
    case REQUEST_CONFIRM_SETTLEMENT:
    case REQUEST_CONFIRM_PASSED: answer.confirmation = message.answer; break;
    default: break;
    }
    return answer;
}

// Hand counts are sent only with a partial view, so a full view yields no counts.
std::optional<HeldCounts> heldCountsOf(const SKAT_NETWORKMESSAGE& message)
{
    if (!message.partialView)
        return std::nullopt;
    HeldCounts held = message.handSizes;
    // The seat's own hand is always known to it.
    if (isValidSeat(message.viewSeat))
        held[message.viewSeat] = -1;
    return held;
}

// The arrival keeps addresses of the message's cards and record, so the message must outlive any
// use of the arrival.
TableEventArrival tableEventOf(const SKAT_NETWORKMESSAGE& message)
{
    TableEventArrival arrival;
    arrival.local = message.isLocal();
    arrival.runId = message.gameUid;
    arrival.stateIndex = message.stateIndex;
    arrival.cards = &message.cards;
    arrival.record = &message.record;
    arrival.sheet = message.sheetIfAny();
    arrival.held = heldCountsOf(message);
    arrival.event = message.event;
    arrival.value = message.eventValue;
    return arrival;
}

// The slot is taken straight from message.seat, and the cards, record and seat names are kept by
// address as in tableEventOf.
PlayerRequestArrival playerRequestOf(const SKAT_NETWORKMESSAGE& message)
{
    PlayerRequestArrival request;
    request.runId = message.gameUid;
    request.slot = message.seat;
    request.kind = message.action;
    request.stateIndex = message.stateIndex;
    request.cards = &message.cards;
    request.record = &message.record;
    request.seatNames = &message.seatNames;
    request.held = heldCountsOf(message);
    return request;
}

void applyTableEvent(SKATTISCH& table, const SKAT_NETWORKMESSAGE& message)
{
    table.applyTableEvent(tableEventOf(message));
}

void performPlayerRequest(SKATTISCH& table, const SKAT_NETWORKMESSAGE& message)
{
    table.performPlayerRequest(playerRequestOf(message));
}

// The seat, run id and connection id are passed on as received, and the table alone decides
// whether the answer is accepted.
bool applyPlayerAnswer(SKATTISCH_SERVER& table, const SKAT_NETWORKMESSAGE& message, std::uint32_t connectionId)
{
    return table.applyPlayerAnswer(message.seat, answerFromMessage(message), message.gameUid, connectionId);
}

// Runs under the table's seating read. It returns the seat of the first of the three slots whose
// remote player is connected with this id, and SEAT_NONE when none is.
Seat seatOfConnection(const SKATTISCH& table, std::uint32_t connectionId)
{
    return table.readSeating([&table, connectionId] {
        for (int slot = 0; slot < 3; ++slot) {
            const PLAYER* player = table.playerInSlot(slot);
            const REMOTE_PLAYER* remote = player ? player->isRemote() : nullptr;
            if (remote && remote->connection().isConnected() && remote->connection().id() == connectionId)
                return seatOfSlot(slot);
        }
        return SEAT_NONE;
    });
}

namespace {

std::mutex sidesMutex;
// The map is keyed by the table's address and built on first use. Every access goes through
// sidesMutex.
std::map<const SKATTISCH*, TABLE_NETWORK_SIDE*>& sides()
{
    static std::map<const SKATTISCH*, TABLE_NETWORK_SIDE*> map;
    return map;
}

} // namespace

// A null side removes the table's entry, and a non-null side replaces any earlier one.
void setTableNetworkSide(const SKATTISCH* table, TABLE_NETWORK_SIDE* side)
{
    std::lock_guard lock(sidesMutex);
    if (side)
        sides()[table] = side;
    else
        sides().erase(table);
}

TABLE_NETWORK_SIDE* tableNetworkSide(const SKATTISCH& table)
{
    std::lock_guard lock(sidesMutex);
    const auto it = sides().find(&table);
    return it == sides().end() ? nullptr : it->second;
}

// The sender id comes from the table's side when one is registered, otherwise from the server id
// of the table services.
std::wstring senderIdOf(const SKATTISCH& table)
{
    if (const TABLE_NETWORK_SIDE* side = tableNetworkSide(table))
        return side->senderId();
    return tableServices()->serverId();
}

bool sendToClient(const SKATTISCH& table, std::uint32_t connectionId, const std::string& xml)
{
    if (TABLE_NETWORK_SIDE* side = tableNetworkSide(table))
        return side->sendToConnection(connectionId, xml);
    return tableServices()->sendToConnection(connectionId, xml);
}

bool GAME_MESSENGER::sendRequest(SKATTISCH& table, int slot, PlayerRequest kind, std::uint32_t connectionId)
{
    SKAT_NETWORKMESSAGE message(PLAYER_ACTION_REQUEST, senderIdOf(table));
    // A slot outside 0..2 fills the view for SEAT_NONE, while message.seat still carries the raw
    // slot.
    message.fillViewFromTable(table, slot >= 0 && slot < 3 ? seatOfSlot(slot) : SEAT_NONE);
    message.action = kind;
    message.seat = slot;
    return sendToClient(table, connectionId, streamToXml(message));
}

bool GAME_MESSENGER::sendAnswer(SKATTISCH& table, int slot, const PLAYER_AKTION& answer)
{
    // The host needs the run and the state the answer is for, not our view of the cards.
    SKAT_NETWORKMESSAGE reply(PLAYER_ACTION_REPLY, senderIdOf(table));
    reply.gameUid = table.runId();
    reply.stateIndex = table.currentIndex();
    reply.seat = slot;
    answerToMessage(answer, reply);
    const std::string xml = streamToXml(reply);
    // Routed like sendToClient, but to the host.
    if (TABLE_NETWORK_SIDE* side = tableNetworkSide(table))
        return side->sendToHost(xml);
    return tableServices()->sendToHost(xml);
}

// Always goes through the table services, never a table's side, and carries only the message kind
// and the server id.
void GAME_MESSENGER::sendLeaving()
{
    auto services = tableServices();
    services->sendToHost(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, services->serverId())));
}

// A single messenger object is created and installed for all tables.
void installGameMessenger() { installTableMessenger(std::make_shared<GAME_MESSENGER>()); }
