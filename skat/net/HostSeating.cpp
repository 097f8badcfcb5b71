#include "skat/net/HostSeating.h"

#include "skat/engine/TableServices.h"
#include "skat/net/GameMessages.h"
#include "skat/net/RemoteTischBeobachter.h"
#include "skat/net/ServerDialogs.h"

#include <algorithm>

std::wstring cleanText(const std::wstring& text, std::size_t limit)
{
    std::wstring clean = text.substr(0, limit);
    for (wchar_t& c : clean)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            c = L' ';
    return clean;
}

namespace {

// The name a joining player is seated under: its own, or, when another seat
// shows that name already, the name with the first free number after it.
std::wstring distinctName(const SKATTISCH& table, int slot, const std::wstring& name)
{
    const auto taken = [&](const std::wstring& candidate) {
        for (int other = 0; other < 3; ++other) {
            const PLAYER* player = other == slot ? nullptr : table.playerInSlot(other);
            const REMOTE_PLAYER* remote = player ? player->isRemote() : nullptr;
            if (player && (!remote || remote->connection().isConnected()) && player->name() == candidate)
                return true;
        }
        return false;
    };
    std::wstring candidate = name;
    for (int number = 2; taken(candidate); ++number) {
        const std::wstring suffix = L" (" + std::to_wstring(number) + L")";
        candidate = name.substr(0, MAX_NAME_LENGTH - std::min(MAX_NAME_LENGTH, suffix.size())) + suffix;
    }
    return candidate;
}

} // namespace

int HOST_SEATING::slotOfConnection(std::uint32_t connectionId) const
{
    const SKATTISCH* table = server_.currentTable();
    if (!table || connectionId == 0)
        return -1;
    const Seat seat = seatOfConnection(*table, connectionId);
    return isValidSeat(seat) ? slotOfSeat(seat) : -1;
}

void HOST_SEATING::sendSetupReply(int code, std::uint32_t connectionId)
{
    SKAT_NETWORKMESSAGE reply(SETUP_REPLY, server_.idString());
    reply.reply = code;
    if (auto server = server_.ipcServer())
        server->sendTo(connectionId, GameFrame{streamToXml(reply), {}});
}

void HOST_SEATING::refuseJoin(int code, std::uint32_t connectionId)
{
    sendSetupReply(code, connectionId);
    if (auto server = server_.ipcServer())
        server->markRefused(connectionId);
}

void HOST_SEATING::handleJoinRequest(const SKAT_NETWORKMESSAGE& message, std::uint32_t connectionId,
                                     const std::vector<std::string>& pictures)
{
    SKATTISCH_SERVER* table = server_.serverTable();
    if (!table || !message.clientPlayer)
        return;
    // The joining program is known by the id it sends as, compared only
    // with seats that are connected now.
    const std::wstring& joiner = message.sender();
    int freeSlot = -1;
    for (int slot = 1; slot < 3; ++slot) {
        const PLAYER* player = table->playerInSlot(slot);
        const REMOTE_PLAYER* remote = player ? player->isRemote() : nullptr;
        if (!remote)
            continue;
        if (remote->connection().isConnected()
            && (remote->connection().proxyUid() == joiner || remote->connection().id() == connectionId))
            return refuseJoin(2, connectionId);
        if (!remote->connection().isConnected() && freeSlot < 0)
            freeSlot = slot;
    }
    if (freeSlot < 0 || table->allSeatsReady() || table->isLoopRunning())
        return refuseJoin(3, connectionId);

    auto player = std::make_unique<REMOTE_PLAYER>(freeSlot);
    player->connection().connect(connectionId, joiner);
    // The guest's picture, or none: never the picture this program keeps for the slot.
    player->setPictureData(pictures.empty() ? std::string() : pictures.front());
    table->changeSeating([&] {
        player->setHeldName(distinctName(*table, freeSlot, cleanText(message.clientPlayer->name, MAX_NAME_LENGTH)));
        table->seatPlayer(freeSlot, std::move(player));
        table->sheet().nameColumns();
    });
    if (std::find(observedConnections_.begin(), observedConnections_.end(), connectionId)
        == observedConnections_.end()) {
        observedConnections_.push_back(connectionId);
        table->observers().add(std::make_unique<REMOTE_TISCH_BEOBACHTER>(*table, connectionId));
    }
    if (auto server = server_.ipcServer())
        server->markJoined(connectionId);
    tableServices()->log(L"Connection " + std::to_wstring(connectionId) + L" joined at slot "
                         + std::to_wstring(freeSlot));
    sendSeating();
    serverDialogs()->networkSeatsChanged();
}

GameFrame HOST_SEATING::seatingFrame(std::uint32_t connectionId) const
{
    SKAT_NETWORKMESSAGE seating(SETUP_REPLY, server_.idString());
    seating.reply = 1;
    GameFrame frame;
    if (SKATTISCH* table = server_.currentTable()) {
        table->readSeating([&] {
            // Every seat's picture goes as one part, in slot order (an empty
            // part for a seat without one or with one over the size a guest takes).
            for (int slot = 0; slot < 3; ++slot) {
                const PLAYER* player = table->playerInSlot(slot);
                if (player) {
                    PlayerDescription seat = PlayerDescription::of(*player);
                    // A guest learns no network id but its own: another's
                    // would let it pass for that guest.
                    const REMOTE_PLAYER* remote = player->isRemote();
                    if (!remote || !remote->connection().isConnected() || remote->connection().id() != connectionId)
                        seat.proxyUid.clear();
                    seating.seatPlayers[static_cast<std::size_t>(slot)] = seat;
                }
                const std::vector<unsigned char> none;
                const std::vector<unsigned char>& bytes = player ? player->pictureData() : none;
                frame.pictures.emplace_back(bytes.size() <= MAX_PICTURE_BYTES ? std::string(bytes.begin(), bytes.end())
                                                                              : std::string());
            }
        });
    }
    frame.text = streamToXml(seating);
    // The pictures only for the guests: a hello must not buy more than its
    // own size many times over.
    const auto server = server_.ipcServer();
    if (!server || !server->hasJoined(connectionId))
        frame.pictures.clear();
    return frame;
}

void HOST_SEATING::sendSeating()
{
    auto server = server_.ipcServer();
    if (!server || !server_.currentTable())
        return;
    for (std::uint32_t id : server->clients()) {
        // A program that said hello waits in the join dialog and follows the
        // seats there as well.
        if (server->seesTheTable(id))
            server->sendTo(id, seatingFrame(id));
    }
}

void HOST_SEATING::answerHello(std::uint32_t connectionId)
{
    auto server = server_.ipcServer();
    if (!server || !server_.currentTable())
        return;
    // Once per connection, and before it joined only what the join dialog
    // shows.
    if (!server->firstHello(connectionId)) {
        server->noteDropped(connectionId, L"a further hello is not answered");
        return;
    }
    server->sendTo(connectionId, seatingFrame(connectionId));
}

bool HOST_SEATING::setHostSeatKind(int slot, bool remote)
{
    SKATTISCH_SERVER* table = server_.serverTable();
    if (!server_.isHosting() || !table || slot < 1 || slot > 2 || table->isLoopRunning())
        return false;
    const bool reseated = table->changeSeating([&] {
        const PLAYER* player = table->playerInSlot(slot);
        const REMOTE_PLAYER* seated = player ? player->isRemote() : nullptr;
        if (seated && seated->connection().isConnected())
            return false; // a guest sits there
        table->setPlayer(slot, remote ? PLAYER_KIND_REMOTE : PLAYER_KIND_COMPUTER);
        // The sheet names whoever sits there now, also once a guest has joined.
        table->sheet().nameColumns();
        return true;
    });
    if (!reseated)
        return false;
    sendSeating();
    serverDialogs()->networkSeatsChanged();
    return true;
}
