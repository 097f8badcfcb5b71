// The table server's network side: hosting a table (HOST_SEATING seats the
// programs that join it), joining another program's table, and every game
// message that arrives from the wire. Peers are not trusted: each side takes
// only the kinds it expects from the connection it expects them from, and a
// player's answer only for the seat, run, state and request that are open.

#include "skat/net/SkatServer.h"

#include "skat/engine/LocalTischBeobachter.h"
#include "skat/engine/TableServices.h"
#include "skat/net/GameMessages.h"
#include "skat/net/HostSeating.h"
#include "skat/net/ServerCommands.h"
#include "skat/net/ServerDialogs.h"
#include "vordix/Utf8.h"
#include "vordix/ipc/OfferedService.h"
#include "vordix/ipc/Socket.h"

#include <algorithm>

namespace {

constexpr std::size_t MAX_CHAT_LENGTH = 400;
constexpr std::size_t MAX_SENDER_ID_LENGTH = 64;

bool hostTakes(int kind)
{
    return kind == CHAT_MESSAGE || kind == CLIENT_HELLO || kind == SETUP_REQUEST || kind == CLIENT_LEAVING
           || kind == PLAYER_ACTION_REPLY;
}

bool clientTakes(int kind)
{
    return kind == CHAT_MESSAGE || kind == SETUP_REPLY || kind == TABLE_NOTIFICATION || kind == PLAYER_ACTION_REQUEST;
}

} // namespace

void SKAT_SERVER::setConnectionManager(VORDIX_IPC::CIPCServer_imp* manager) { manager_ = manager; }

void SKAT_SERVER::setMessagePosting(MessagePosting post) { post_ = std::move(post); }

VORDIX_IPC::CIPCServer_imp& SKAT_SERVER::manager() const
{
    return manager_ ? *manager_ : VORDIX_IPC::CIPCServer_imp::instance();
}

std::shared_ptr<SKAT_IPC_SERVER> SKAT_SERVER::ipcServer() const
{
    std::lock_guard lock(networkMutex_);
    return ipcServer_;
}

std::shared_ptr<SKAT_IPC_CLIENT> SKAT_SERVER::ipcClient() const
{
    std::lock_guard lock(networkMutex_);
    return ipcClient_;
}

void SKAT_SERVER::setJoinTimeout(std::chrono::milliseconds timeout)
{
    joinTimeout_ = timeout;
    if (auto server = ipcServer())
        server->setJoinTimeout(timeout);
}

bool SKAT_SERVER::sendToConnection(std::uint32_t connectionId, const std::string& xml)
{
    auto server = ipcServer();
    return server && server->sendTo(connectionId, GameFrame{xml, {}});
}

bool SKAT_SERVER::sendToHost(const std::string& xml)
{
    auto client = ipcClient();
    return client && client->sendToHost(GameFrame{xml, {}});
}

bool SKAT_SERVER::isJoined() const
{
    auto client = ipcClient();
    return client && client->serverConnection() != 0 && clientTable() != nullptr;
}

bool SKAT_SERVER::noSkatHostAnswered() const
{
    auto client = ipcClient();
    return client && client->noSkatHostAnswered();
}

std::wstring SKAT_SERVER::guestAddress(std::uint32_t connectionId) const
{
    return vordix::fromUtf8(manager().getPeerAddress(connectionId));
}

std::uint16_t SKAT_SERVER::hostingPort() const { return hosting_ ? manager().getListeningPort() : 0; }

std::vector<std::wstring> SKAT_SERVER::hostAddresses() const
{
    std::vector<std::wstring> addresses;
    for (const std::string& address : localAddresses_ ? localAddresses_() : VORDIX_IPC::localAddresses())
        addresses.push_back(vordix::fromUtf8(address));
    if (addresses.empty())
        addresses.push_back(L"127.0.0.1");
    return addresses;
}

void SKAT_SERVER::logDropped(std::uint32_t connectionId, const std::wstring& what)
{
    // A host sums its connections' drops up: a peer must not write the log
    // at its own pace.
    if (auto server = hosting_ ? ipcServer() : nullptr)
        server->noteDropped(connectionId, what);
    else
        tableServices()->log(L"Connection " + std::to_wstring(connectionId) + L": " + what);
}

void SKAT_SERVER::logDropped(std::uint32_t connectionId, const SKAT_NETWORKMESSAGE& message, const std::wstring& why)
{
    logDropped(connectionId, L"message of kind " + std::to_wstring(message.kind) + L" dropped, " + why);
}

// ---------------------------------------------------------------- hosting

bool SKAT_SERVER::openNetworkTable(std::uint16_t port, unsigned remoteSlots)
{
    portNotOpened_ = false;
    if (!stopRunningGame(true))
        return false;
    endNetworkSide();
    setOwnTableAside();
    SKATTISCH_SERVER& table = newLocalTable();
    // The hosted games stay out of the user's own sheet and running game:
    // the sheet keeps them in a file of its own (TableSheet::keepNetworkSheet).
    table.setSavesFiles(false);
    table.changeState([](TableState& state) { state.sheet.makeNetworkSheet(); });
    hostedGameStarted_ = false;
    for (int slot = 1; slot < 3; ++slot)
        table.setPlayer(slot, remoteSlots & (1u << slot) ? PLAYER_KIND_REMOTE : PLAYER_KIND_COMPUTER);
    table.setPlayer(0, PLAYER_KIND_HUMAN);

    VORDIX_IPC::CIPCServer_imp& connections = manager();
    auto log = [](const std::wstring& text) { tableServices()->log(text); };
    auto server = std::make_shared<SKAT_IPC_SERVER>(connections, post_, log);
    server->setJoinTimeout(joinTimeout_);
    SKAT_NETWORKMESSAGE lateNotice(SETUP_REPLY, serverId_);
    lateNotice.reply = REPLY_JOIN_TIMED_OUT;
    server->setTimeoutNotice(GameFrame{streamToXml(lateNotice), {}});
    SKAT_NETWORKMESSAGE busyNotice(SETUP_REPLY, serverId_);
    busyNotice.reply = REPLY_TABLE_BUSY;
    server->setBusyNotice(GameFrame{streamToXml(busyNotice), {}});
    if (!connections.offerService(port, L"", L"skat")) {
        tableServices()->log(L"A network table is already offered");
        prepareLocalTable();
        return false;
    }
    {
        std::lock_guard lock(networkMutex_);
        ipcServer_ = server;
    }
    advertised_ = connections.startServer(server.get(), 1);
    if (connections.getState() != VORDIX_IPC::IPC_SERVER) {
        connections.stop();
        {
            std::lock_guard lock(networkMutex_);
            ipcServer_.reset();
        }
        tableServices()->log(L"Port " + std::to_wstring(port) + L" could not be opened for the network table");
        portNotOpened_ = true;
        prepareLocalTable();
        return false;
    }
    if (!advertised_)
        tableServices()->log(L"Warning: the network table is not advertised (no DNS-SD); joining by address works");
    hosting_ = true;
    seating_.reset();
    return true;
}

bool SKAT_SERVER::startNetworkGame()
{
    SKATTISCH_SERVER* table = serverTable();
    if (!hosting_ || !table || table->isLoopRunning() || !table->allSeatsReady())
        return false;
    hostedGameStarted_ = true;
    startGameOn(*table, true, [](TableState& state) { state.modus.setNextGameOfSheet(state.sheet); });
    return true;
}

// ---------------------------------------------------------------- joining

bool SKAT_SERVER::connectToTable(const std::wstring& host, std::uint16_t port)
{
    if (!stopRunningGame(true))
        return false;
    // A quick reconnect: the old connection has ended before the new one starts.
    endNetworkSide();
    if (!clientTable()) {
        setOwnTableAside();
        auto table = std::make_unique<SKATTISCH_CLIENT>();
        // The host's sheet, kept apart from the user's list as the host keeps it.
        table->changeState([](TableState& state) { state.sheet.makeNetworkSheet(); });
        table->observers().add(std::make_unique<LOCAL_TISCH_BEOBACHTER>(*table));
        table->setLocalPoster([this](const LocalTableCall& call) { return queue_.queueLocal(call); });
        replaceTable(std::move(table));
    }
    ownSlot_ = -1;
    hostClosedTable_ = false;
    hostSeatingArrived_ = false;
    joinedHost_ = host;

    auto log = [](const std::wstring& text) { tableServices()->log(text); };
    auto client = std::make_shared<SKAT_IPC_CLIENT>(manager(), post_, log);
    client->setAnswerTimeout(answerTimeout_);
    {
        std::lock_guard lock(networkMutex_);
        ipcClient_ = client;
    }
    if (!manager().connectToHost(client.get(), host, port)) {
        tableServices()->log(L"No connection to " + host + L":" + std::to_wstring(port));
        return false;
    }
    // The host answers with its seating. A connection that ended already,
    // or before the hello went, is told by its end, as no Skat table
    // answering there.
    sendToHost(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_HELLO, serverId_)));
    return true;
}

bool SKAT_SERVER::requestSeat(const std::string& picture)
{
    auto client = ipcClient();
    if (!client || client->serverConnection() == 0 || !clientTable())
        return false;
    SKAT_NETWORKMESSAGE request(SETUP_REQUEST, serverId_);
    PlayerDescription me;
    me.kind = PLAYER_KIND_HUMAN;
    me.name = cleanText(tableServices()->seatName(0), MAX_NAME_LENGTH);
    me.proxyUid = serverId_;
    request.clientPlayer = me;
    GameFrame frame{streamToXml(request), {}};
    if (!picture.empty() && picture.size() <= MAX_PICTURE_BYTES)
        frame.pictures.push_back(picture);
    return client->sendToHost(frame);
}

bool SKAT_SERVER::joinNetworkTable(const std::wstring& host, std::uint16_t port, const std::string& picture)
{
    return connectToTable(host, port) && requestSeat(picture);
}

void SKAT_SERVER::handleSeating(const SKAT_NETWORKMESSAGE& message, const std::vector<std::string>& pictures)
{
    SKATTISCH_CLIENT* table = clientTable();
    if (!table)
        return;
    const auto refused = [this](SERVER_DIALOGS::NetworkNotice notice, const std::wstring& guest = {}) {
        // The host said why: the end of the connection, which follows, is
        // no further news; it ends before the notice lets other messages in.
        const TableEndTold told(*this);
        hostClosedTable_ = true;
        if (auto client = ipcClient())
            client->disconnectFromServer();
        if (notice == SERVER_DIALOGS::NOTICE_OTHER_GUEST_LEFT || notice == SERVER_DIALOGS::NOTICE_OTHER_GUEST_LOST)
            serverDialogs()->guestGone(notice, guest);
        else
            serverDialogs()->networkNotice(notice);
    };
    // The guest for whom the host closed its table, by the name the host seated it under.
    const auto guestNamed = [&message] {
        for (const std::optional<PlayerDescription>& seat : message.seatPlayers)
            if (seat)
                return cleanText(seat->name, MAX_NAME_LENGTH);
        return std::wstring();
    };
    switch (message.reply) {
    case 1: break;
    case 2: return refused(SERVER_DIALOGS::NOTICE_ALREADY_SEATED);
    case 3: return refused(SERVER_DIALOGS::NOTICE_TABLE_FULL);
    case 4: return refused(SERVER_DIALOGS::NOTICE_TABLE_CLOSED);
    case REPLY_JOIN_TIMED_OUT: return refused(SERVER_DIALOGS::NOTICE_JOIN_TIMED_OUT);
    case REPLY_TABLE_BUSY: return refused(SERVER_DIALOGS::NOTICE_TABLE_BUSY);
    case REPLY_GUEST_LEFT: return refused(SERVER_DIALOGS::NOTICE_OTHER_GUEST_LEFT, guestNamed());
    case REPLY_GUEST_LOST: return refused(SERVER_DIALOGS::NOTICE_OTHER_GUEST_LOST, guestNamed());
    default: return;
    }
    int own = -1;
    seatKindsAtHost_.fill(PLAYER_KIND_NONE);
    table->changeSeating([&] {
        for (int slot = 0; slot < 3; ++slot) {
            const std::optional<PlayerDescription>& seat = message.seatPlayers[static_cast<std::size_t>(slot)];
            if (!seat)
                break;
            seatKindsAtHost_[static_cast<std::size_t>(slot)] = seat->kind;
            if (seat->kind == PLAYER_KIND_REMOTE && seat->proxyUid == serverId_ && own < 0) {
                own = slot;
                table->setPlayer(slot, PLAYER_KIND_NETWORK_CLIENT);
                // The name the host seated the user under, as every program shows it.
                if (PLAYER* user = table->playerInSlot(slot))
                    user->setHeldName(cleanText(seat->name, MAX_NAME_LENGTH));
                continue;
            }
            table->setPlayer(slot, PLAYER_KIND_REMOTE_VIEW);
            if (PLAYER* view = table->playerInSlot(slot)) {
                view->setHeldName(cleanText(seat->name, MAX_NAME_LENGTH));
                const auto part = static_cast<std::size_t>(slot);
                view->setPictureData(part < pictures.size() ? pictures[part] : std::string());
            }
        }
        table->sheet().nameColumns();
    });
    ownSlot_ = own;
    hostSeatingArrived_ = true;
    serverDialogs()->networkSeatsChanged();
}

void SKAT_SERVER::leaveNetworkTable()
{
    if (!clientTable())
        return;
    hostClosedTable_ = true; // our own leaving is no lost connection
    sendToHost(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, serverId_)));
    if (auto client = ipcClient())
        client->disconnectFromServer();
}

// ---------------------------------------------------------------- ending

void SKAT_SERVER::handleConnectionEnded(int kind, std::uint32_t connectionId)
{
    if (kind == SERVER_DISCONNECTED) {
        SKATTISCH_CLIENT* table = clientTable();
        if (!table)
            return;
        // The notice names the client it came from: that of a connection
        // this program has since replaced (a quick reconnect) arrives after
        // the new one began, and ends nothing.
        const auto client = ipcClient();
        if (!client || connectionId != client->serial()) {
            tableServices()->log(L"An earlier connection to a host ended");
            return;
        }
        const bool told = hostClosedTable_;
        hostClosedTable_ = false;
        const bool noSkatHost = client->noSkatHostAnswered();
        hostSeatingArrived_ = false;
        ownSlot_ = -1;
        table->clearGame();
        const TableEndTold telling(*this);
        // The user's own table comes back before anything is shown: a
        // message box lets further messages in.
        prepareLocalTable();
        serverDialogs()->networkSeatsChanged();
        if (noSkatHost)
            serverDialogs()->networkProblem(SERVER_DIALOGS::NOTICE_NO_SKAT_HOST, joinedHost_);
        else if (!told)
            serverDialogs()->networkNotice(SERVER_DIALOGS::NOTICE_HOST_CONNECTION_ENDED);
        return;
    }
    // A client: only a seated one matters; the host's own close has
    // unseated everybody before the connections end.
    const int slot = seating_.slotOfConnection(connectionId);
    SKATTISCH_SERVER* table = serverTable();
    // (The network adapter sums up the ends of connections that had not
    // joined in its log: a peer coming back at once must not fill it.)
    if (!hosting_ || slot < 0 || !table)
        return;
    if (!hostedGameStarted_) {
        // Before the game the seat waits for a guest again, under no name.
        table->changeSeating([&] { table->setPlayer(slot, PLAYER_KIND_REMOTE); });
        manager().removeConnection(connectionId, true);
        tableServices()->log(L"The player at slot " + std::to_wstring(slot) + L" left before the game (connection "
                             + std::to_wstring(connectionId) + L")");
        seating_.sendSeating();
        serverDialogs()->networkSeatsChanged();
        return;
    }
    tableServices()->log(L"The player at slot " + std::to_wstring(slot) + L" left the network table (connection "
                         + std::to_wstring(connectionId) + L")");
    // Every message names the guest gone, as the table showed it: the
    // other guest hears from the host why the table closes.
    const bool left = kind == CLIENT_LEAVING;
    SKAT_NETWORKMESSAGE closing(SETUP_REPLY, serverId_);
    closing.reply = left ? REPLY_GUEST_LEFT : REPLY_GUEST_LOST;
    std::wstring goneName;
    table->readSeating([&] {
        if (const PLAYER* gone = table->playerInSlot(slot)) {
            goneName = gone->name();
            PlayerDescription seat = PlayerDescription::of(*gone);
            seat.proxyUid.clear();
            closing.seatPlayers[static_cast<std::size_t>(slot)] = seat;
        }
    });
    // The table closes before the one message: the other connections' ends,
    // which arrive while it is shown, find nobody seated.
    const TableEndTold told(*this);
    closeNetworkTable(closing);
    table->stopGameLoop();
    prepareLocalTable();
    serverDialogs()->networkSeatsChanged();
    serverDialogs()->guestGone(
        left ? SERVER_DIALOGS::NOTICE_CLIENT_LEFT : SERVER_DIALOGS::NOTICE_CLIENT_CONNECTION_ENDED, goneName);
}

bool SKAT_SERVER::hasGuestsAtTable() const
{
    const auto server = ipcServer();
    if (!hosting_ || !server)
        return false;
    const std::vector<std::uint32_t> clients = server->clients();
    return std::any_of(clients.begin(), clients.end(), [&](std::uint32_t id) { return server->seesTheTable(id); });
}

void SKAT_SERVER::closeNetworkTable()
{
    SKAT_NETWORKMESSAGE closing(SETUP_REPLY, serverId_);
    closing.reply = 4;
    closeNetworkTable(closing);
}

void SKAT_SERVER::closeNetworkTable(const SKAT_NETWORKMESSAGE& closing)
{
    if (!hosting_)
        return;
    hosting_ = false;
    if (SKATTISCH_SERVER* table = serverTable()) {
        table->changeSeating([table] {
            for (int slot = 0; slot < 3; ++slot)
                if (PLAYER* player = table->playerInSlot(slot))
                    if (REMOTE_PLAYER* remote = player->isRemote())
                        remote->connection().disconnect();
        });
    }
    // Whoever sees the table hears why it closes, also a guest still looking
    // at its seats: the end of the connection alone is told as a lost one.
    if (auto server = ipcServer())
        server->sendToEveryoneAtTheTable(GameFrame{streamToXml(closing), {}});
    manager().stop();
    manager().closeAll();
    std::lock_guard lock(networkMutex_);
    ipcServer_.reset();
    advertised_ = false;
}

void SKAT_SERVER::endNetworkSide()
{
    closeNetworkTable();
    std::shared_ptr<SKAT_IPC_CLIENT> client = ipcClient();
    if (client && client->serverConnection() != 0) {
        hostClosedTable_ = true;
        sendToHost(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, serverId_)));
    }
    // Also when the host ended the connection: its receiving thread may
    // still be telling the client, which a reconnect is about to replace.
    if (client)
        client->disconnectFromServer();
    ownSlot_ = -1;
}

// ---------------------------------------------------------------- chat

void SKAT_SERVER::relayChat(SKAT_NETWORKMESSAGE& message, std::uint32_t connectionId)
{
    message.chatText = cleanText(message.chatText, MAX_CHAT_LENGTH);
    if (!hosting_)
        return;
    // A client speaks for its own seat only.
    if (connectionId != 0)
        message.seat = seating_.slotOfConnection(connectionId);
    SKAT_NETWORKMESSAGE relayed(CHAT_MESSAGE, serverId_);
    relayed.chatText = message.chatText;
    relayed.seat = message.seat;
    if (auto server = ipcServer())
        server->sendToAll(GameFrame{streamToXml(relayed), {}});
}

// ---------------------------------------------------------------- arrivals

bool SKAT_SERVER::acceptFromWire(const PostedMessage& posted, SKAT_NETWORKMESSAGE& message)
{
    const std::uint32_t from = posted.senderId();
    if (message.isLocal() || message.sender().empty() || message.sender().size() > MAX_SENDER_ID_LENGTH) {
        logDropped(from, message, L"sender id not acceptable");
        return false;
    }
    if (hosting_ && serverTable()) {
        auto server = ipcServer();
        // A seated guest's leaving is its last word: the end of its
        // connection, which follows it, may have been seen first.
        const bool lastWord = message.kind == CLIENT_LEAVING && seating_.slotOfConnection(from) >= 0;
        if (!server || !(server->hasClient(from) || lastWord)) {
            logDropped(from, message, L"no client connection");
            return false;
        }
        if (!hostTakes(message.kind)) {
            logDropped(from, message, L"a host does not take this kind");
            return false;
        }
        const int slot = seating_.slotOfConnection(from);
        if (message.kind != SETUP_REQUEST && message.kind != CLIENT_HELLO && slot < 0) {
            logDropped(from, message, L"the connection has not joined");
            return false;
        }
        if (message.kind == PLAYER_ACTION_REPLY) {
            SKATTISCH_SERVER& table = *serverTable();
            if (message.seat != slot) {
                logDropped(from, message, L"an answer for another seat");
                return false;
            }
            if (message.gameUid != table.runId() || message.stateIndex != table.currentIndex()
                || table.openRequestSerial(slot, message.action) == 0) {
                logDropped(from, message, L"no such request is open");
                return false;
            }
        }
        return true;
    }
    if (clientTable()) {
        auto client = ipcClient();
        // The host's closing reply may be taken only after its connection has
        // ended: it is still the host's word, and says why the table went.
        const bool closingReply = message.kind == SETUP_REPLY && client && client->serverConnection() == 0 && from != 0
                                  && from == client->lastConnection();
        if (!closingReply && (!client || client->serverConnection() == 0 || from != client->serverConnection())) {
            logDropped(from, message, L"not from the host");
            return false;
        }
        if (!clientTakes(message.kind)) {
            logDropped(from, message, L"a client does not take this kind");
            return false;
        }
        if (message.kind == PLAYER_ACTION_REQUEST && (ownSlot_ < 0 || message.seat != ownSlot_)) {
            logDropped(from, message, L"a request for a seat that is not ours");
            return false;
        }
        return true;
    }
    logDropped(from, message, L"no network table");
    return false;
}

bool SKAT_SERVER::handlePosted(const PostedMessage& posted, SKAT_NETWORKMESSAGE& message)
{
    if (!posted.hasPayload() || streamFromXml(posted.text(), message) != STREAM_READ_OK) {
        if (posted.kind() == PostedPayloadKind::Received)
            logDropped(posted.senderId(), L"a message that could not be read was dropped");
        return false;
    }
    // What this program made itself is trusted; the wire is not.
    const bool fromWire = posted.kind() == PostedPayloadKind::Received;
    if (fromWire && !acceptFromWire(posted, message))
        return false;
    const std::uint32_t from = posted.senderId();
    switch (message.kind) {
    case CHAT_MESSAGE: relayChat(message, fromWire ? from : 0); return true;
    case CLIENT_HELLO: seating_.answerHello(from); return true;
    case SETUP_REQUEST: seating_.handleJoinRequest(message, from, posted.extraParts()); return true;
    case SETUP_REPLY: handleSeating(message, posted.extraParts()); return true;
    case CLIENT_LEAVING:
    case CLIENT_DISCONNECTED:
    case SERVER_DISCONNECTED: handleConnectionEnded(message.kind, from); return true;
    case TABLE_NOTIFICATION:
    case PLAYER_ACTION_REQUEST: queue_.queueMessage(std::move(message)); return true;
    case PLAYER_ACTION_REPLY:
        if (SKATTISCH_SERVER* table = serverTable())
            return applyPlayerAnswer(*table, message, from);
        return false;
    default: return false;
    }
}
