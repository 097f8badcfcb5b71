/*
 * Drives the connection manager through a served fixture, with raw peers that write and read wire
 * frames directly. That pins down the frame layout (the length field is 12 plus the body size),
 * the kinds seen for one-way messages, requests, replies and refusals, and how heartbeats are
 * answered. Recording recipients and clients observe what the manager delivers, and a second
 * manager in the same process plays the joining program. Further tests cover state rules, the
 * connection limit, shutdown from inside callbacks, and the socket helpers for connect timeouts
 * and dotted-address parsing.
 */
#include "IpcTestSupport.h"
#include "RawPeer.h"

#include "vordix/ipc/AsyncMessage.h"
#include "vordix/ipc/SyncMessage.h"

#include <atomic>

using namespace ipctest;
using rawpeer::Bytes;
using rawpeer::Peer;

namespace {
// Turns raw body bytes into a string so they can be compared with what the manager hands out.
std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }
} // namespace

using ConnectionManager = ServedManager;

TEST_F(ConnectionManager, OneWayMessagesTravelBothWays)
{
    serve();
    Peer peer(port);
    // acceptedId waits until the manager has taken the peer and yields the connection id that the
    // recipient later sees.
    const uint32_t id = acceptedId();

    // Kind 0 with id 0 is a one-way message on the host's channel tag.
    ASSERT_TRUE(peer.send(rawpeer::frame(0x0D, 0, 0, rawpeer::partsBody({"AB", "C"}))));
    ASSERT_TRUE(eventually([&] { return toHost.count() == 1; }));
    const Received r = toHost.received()[0];
    EXPECT_EQ(r.connection, id);
    EXPECT_EQ(r.tag, 0x0D);
    EXPECT_FALSE(r.sync);
    EXPECT_EQ(r.parts, (std::vector<std::string>{"AB", "C"}));

    CAsyncMessage out(id, CLIENT_CHANNEL_TAG);
    out.setServer(&manager);
    out.addData("AB", 2);
    out.addData("C", 1);
    ASSERT_TRUE(out.send());
    rawpeer::Frame f;
    ASSERT_TRUE(peer.readFrame(f));
    // 27 is the 12 counted for the header plus 15 bytes of parts body, following the same length
    // rule checked in the next test.
    EXPECT_EQ(f.length, 27u);
    EXPECT_EQ(f.version, 1);
    EXPECT_EQ(f.tag, 0x2A);
    EXPECT_EQ(f.kind, 0);
    EXPECT_EQ(f.reserved, 0);
    // Messages sent from the host go out with id 0.
    EXPECT_EQ(f.id, 0u);
    EXPECT_EQ(f.body, rawpeer::partsBody({"AB", "C"}));
}

TEST_F(ConnectionManager, RequestsFromAPeerAreAnsweredRefusedOrHeartbeatAnswered)
{
    // The recipient answers every request from inside receive, before receive returns.
    toHost.onReceive = [](IMessage& m) {
        auto& request = static_cast<ISyncMessage&>(m);
        request.setData("pong", 4);
        request.sendReply();
    };
    serve();
    Peer peer(port);
    acceptedId();

    struct Case {
        uint8_t tag;
        uint32_t id;
        uint8_t expectedKind;
        uint8_t expectedTag;
        Bytes expectedBody;
    };
    // The same request is sent on the recipient's tag, on a tag with no recipient, and on the
    // heartbeat tag. Only the first reaches the recipient; the other two are answered by the
    // manager itself, with tag 0 and an empty body.
    const Case cases[] = {
        {0x0D, 41, 2, 0x0D, rawpeer::partsBody({"pong"})}, // the recipient's reply
        {0x2A, 42, 3, 0x00, {}},                           // no recipient: refusal
        {0xFF, 43, 2, 0x00, {}},                           // heartbeat: answered by the layer
    };
    for (const Case& c : cases) {
        // Each case uses its own id, so every answer can be matched to its request by id.
        ASSERT_TRUE(peer.send(rawpeer::frame(c.tag, 1, c.id, rawpeer::partsBody({"ping"}))));
        rawpeer::Frame f;
        ASSERT_TRUE(peer.readFrame(f)) << int(c.tag);
        EXPECT_EQ(f.kind, c.expectedKind) << int(c.tag);
        EXPECT_EQ(f.tag, c.expectedTag) << int(c.tag);
        EXPECT_EQ(f.id, c.id);
        EXPECT_EQ(f.length, 12 + c.expectedBody.size());
        EXPECT_EQ(f.body, c.expectedBody);
    }
    // The recipient saw the request body as it came, part count and all.
    ASSERT_EQ(toHost.count(), 1u);
    EXPECT_TRUE(toHost.received()[0].sync);
    // A request body arrives as a single part holding the whole encoded body; it is not split into
    // "ping".
    EXPECT_EQ(toHost.received()[0].parts, std::vector<std::string>{textOf(rawpeer::partsBody({"ping"}))});
}

TEST_F(ConnectionManager, RequestsToAPeerEndWithTheRightResumeCode)
{
    enum Answer { Reply, Refuse, Hangup };
    struct Case {
        Answer answer;
        bool result;
        int code;
    };
    const Case cases[] = {{Reply, true, RESUME_ANSWERED},
                          {Refuse, false, RESUME_REFUSED},
                          {Hangup, false, RESUME_CONNECTION_LOST}};
    // Counts peers accepted across the cases. The server is started only once, so acceptedId(n)
    // waits for the nth accepted connection.
    size_t connections = 0;
    for (const Case& c : cases) {
        if (connections == 0)
            serve();
        Peer peer(port);
        const uint32_t id = acceptedId(++connections);

        CSyncMessage request;
        request.setServer(&manager);
        request.setRecipient(id, CLIENT_CHANNEL_TAG);
        request.setData("question", 8);
        // Starts as the opposite of the expected value, so a send that never stored its result
        // fails the check.
        std::atomic<bool> result{!c.result};
        // send blocks until an answer, a refusal or a lost connection, so it runs on its own
        // thread while the test plays the peer.
        std::thread sender([&] { result = request.send(); });

        rawpeer::Frame f;
        ASSERT_TRUE(peer.readFrame(f));
        EXPECT_EQ(f.kind, 1);
        EXPECT_EQ(f.tag, 0x2A);
        EXPECT_EQ(f.id, request.getMessageId());
        EXPECT_EQ(f.body, rawpeer::partsBody({"question"}));
        if (c.answer == Reply)
            peer.send(rawpeer::frame(0x2A, 2, f.id, rawpeer::partsBody({"answer"})));
        if (c.answer == Refuse)
            peer.send(rawpeer::frame(0, 3, f.id));
        if (c.answer == Hangup)
            peer.close();
        sender.join();
        EXPECT_EQ(result.load(), c.result);
        EXPECT_EQ(request.getResumeCode(), c.code);
        if (c.answer == Reply) {
            uint32_t n = 0;
            const uint8_t* data = request.getData(n);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), n), textOf(rawpeer::partsBody({"answer"})));
        }
    }
    // Each Peer closes when its iteration ends, so all three connections are reported closed.
    EXPECT_TRUE(eventually([&] { return server.closed().size() == 3; })) << "every peer has left";
}

TEST_F(ConnectionManager, FrameInPiecesIsDispatchedOnce)
{
    serve();
    Peer peer(port);
    acceptedId();
    const Bytes frame = rawpeer::frame(0x0D, 0, 0, rawpeer::partsBody({"AB", "C"}));
    // Both cuts fall inside the 12-byte header (1 byte, then 3 more), and the sleeps give the
    // receiving thread time to dispatch too early.
    const size_t cuts[] = {1, 3};
    size_t at = 0;
    for (size_t n : cuts) {
        ASSERT_TRUE(peer.send(Bytes(frame.begin() + at, frame.begin() + at + n)));
        at += n;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(toHost.count(), 0u);
    }
    ASSERT_TRUE(peer.send(Bytes(frame.begin() + at, frame.end())));
    ASSERT_TRUE(eventually([&] { return toHost.count() == 1; }));
    // Waiting after the first delivery shows that the reassembled frame is not dispatched a second
    // time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(toHost.count(), 1u);
    EXPECT_EQ(toHost.received()[0].parts, (std::vector<std::string>{"AB", "C"}));
}

TEST_F(ConnectionManager, OperationsInTheWrongStateOrOnUnknownIdsFail)
{
    RecordingClient client;
    // Starting before a service is offered fails and leaves the manager idle.
    EXPECT_FALSE(manager.startServer(&server, 1)) << "no service offered";
    EXPECT_EQ(manager.getState(), IPC_IDLE);
    serve();
    EXPECT_FALSE(manager.offerService(0, L"", L"skat")) << "one service at a time";
    EXPECT_FALSE(manager.startServer(&server, 1));
    EXPECT_FALSE(manager.connectToHost(&client, L"127.0.0.1", port));
    EXPECT_EQ(manager.getState(), IPC_SERVER);

    Peer peer(port);
    const uint32_t id = acceptedId();
    // id + 1000 matches no connection.
    EXPECT_EQ(manager.getHeartbeatInfo(id + 1000), nullptr);
    EXPECT_NE(manager.getHeartbeatInfo(id), nullptr);
    EXPECT_FALSE(manager.setRecipient(id + 1000, &toHost));

    CAsyncMessage untagged(id, 0);
    untagged.setServer(&manager);
    untagged.setData("x", 1);
    EXPECT_FALSE(untagged.send()) << "channel tag 0 is for replies and refusals only";
    CAsyncMessage nowhere(id + 1000, CLIENT_CHANNEL_TAG);
    nowhere.setServer(&manager);
    EXPECT_FALSE(nowhere.send());
    CSyncMessage untaggedRequest;
    untaggedRequest.setServer(&manager);
    untaggedRequest.setRecipient(id, 0);
    EXPECT_FALSE(untaggedRequest.send());

    // Nothing of the refused sends reached the peer: the next frame is a good one.
    CAsyncMessage good(id, CLIENT_CHANNEL_TAG);
    good.setServer(&manager);
    good.setData("ok", 2);
    ASSERT_TRUE(good.send());
    rawpeer::Frame f;
    ASSERT_TRUE(peer.readFrame(f));
    EXPECT_EQ(f.body, rawpeer::partsBody({"ok"}));
}

TEST_F(ConnectionManager, ARejectedConnectionIsClosedWithoutNotice)
{
    // The server rejects every connection: the peer is closed, and the server is never told of a
    // close because nothing was accepted.
    server.acceptAll = false;
    serve();
    Peer peer(port);
    EXPECT_TRUE(peer.seesClose());
    EXPECT_TRUE(eventually([&] { return manager.getConnectionCount() == 0; }));
    EXPECT_TRUE(server.closed().empty());
}

TEST_F(ConnectionManager, ConnectionsBeyondTheLimitAreRefused)
{
    serve();
    // The limit comes from default-built Timings.
    const size_t limit = CIPCServer_imp::Timings{}.maxConnections;
    std::vector<std::unique_ptr<Peer>> peers;
    // One at a time: the listening backlog is short.
    for (size_t i = 1; i <= limit; ++i) {
        peers.push_back(std::make_unique<Peer>(port));
        acceptedId(i);
    }
    Peer beyond(port);
    // Connection number limit + 1 is closed at once and never reported as accepted.
    EXPECT_TRUE(beyond.seesClose());
    EXPECT_EQ(server.accepted().size(), limit);
    // One leaves; a new one gets its place.
    peers[0]->close();
    ASSERT_TRUE(eventually([&] { return server.closed().size() == 1; }));
    Peer next(port);
    // The accepted count reaching limit + 1 shows that the freed slot was reused.
    acceptedId(limit + 1);
}

TEST_F(ConnectionManager, CloseAllEndsEveryConnectionAndTheServerCanStartAgain)
{
    serve();
    Peer a(port), b(port);
    acceptedId(2);
    manager.closeAll();
    EXPECT_EQ(manager.getState(), IPC_IDLE);
    EXPECT_EQ(manager.getConnectionCount(), 0u);
    EXPECT_EQ(server.closed().size(), 2u);
    // closeAll also tells the recipient that each of the two connections ended.
    EXPECT_EQ(toHost.ended(), 2);
    EXPECT_TRUE(a.seesClose());
    EXPECT_TRUE(b.seesClose());
    Peer late(port);
    // A refused connect (fd < 0) and an immediate close both show that the listener is gone.
    EXPECT_TRUE(late.fd() < 0 || late.seesClose()) << "nobody listens any more";

    // The server can be restarted on the same manager after closeAll.
    serve();
    Peer again(port);
    acceptedId(3);
}

namespace {
// A second manager in the same process, acting as the joining program.
struct Joiner {
    // Receives what the host sends on the client channel tag.
    RecordingRecipient fromHost{CLIENT_CHANNEL_TAG};
    RecordingClient client;
    CIPCServer_imp manager;
    // The joining manager uses the same fast timings as the host side.
    Joiner() { manager.setTimings(fastTimings()); }
};
} // namespace

TEST_F(ConnectionManager, TwoManagersExchangeMessagesRequestsAndHeartbeats)
{
    // Only requests are answered; the one-way hello is just recorded.
    toHost.onReceive = [](IMessage& m) {
        if (!m.isSync())
            return;
        auto& request = static_cast<ISyncMessage&>(m);
        request.setData("seat 2", 6);
        request.sendReply();
    };
    serve(1, 50);
    Joiner joiner;
    ASSERT_TRUE(joiner.manager.connectToHost(&joiner.client, L"127.0.0.1", port));
    EXPECT_EQ(joiner.manager.getState(), IPC_CLIENT);
    // The id of the joiner's connection to the host, known once connectToHost returns.
    const uint32_t hostId = joiner.client.id();
    ASSERT_NE(hostId, 0u);
    ASSERT_TRUE(joiner.manager.setRecipient(hostId, &joiner.fromHost));
    const uint32_t clientId = acceptedId();

    CAsyncMessage hello(hostId, SERVER_CHANNEL_TAG);
    hello.setServer(&joiner.manager);
    hello.setData("hello", 5);
    ASSERT_TRUE(hello.send());
    ASSERT_TRUE(eventually([&] { return toHost.count() == 1; }));

    CSyncMessage ask;
    ask.setServer(&joiner.manager);
    ask.setRecipient(hostId, SERVER_CHANNEL_TAG);
    ask.setData("seat?", 5);
    // send returns once the host's reply has arrived, so its data can be read directly.
    ASSERT_TRUE(ask.send());
    uint32_t n = 0;
    const uint8_t* data = ask.getData(n);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), n), textOf(rawpeer::partsBody({"seat 2"})));

    CAsyncMessage news(clientId, CLIENT_CHANNEL_TAG);
    news.setServer(&manager);
    news.setData("dealt", 5);
    ASSERT_TRUE(news.send());
    ASSERT_TRUE(eventually([&] { return joiner.fromHost.count() == 1; }));
    EXPECT_EQ(joiner.fromHost.received()[0].parts, std::vector<std::string>{"dealt"});

    // The joiner's receiving thread answers the host's heartbeats.
    auto info = manager.getHeartbeatInfo(clientId);
    ASSERT_NE(info, nullptr);
    // A nonzero time shows that at least one heartbeat to the joiner was answered.
    EXPECT_TRUE(eventually([&] { return info->getLastHeartbeatTime().tv_sec != 0; }));
    EXPECT_TRUE(info->isHealthy());

    // disconnect reports to the client and the recipient before it returns, so these are checked
    // without waiting; the host notices only later.
    joiner.manager.disconnect(hostId);
    EXPECT_EQ(joiner.client.disconnects(), 1);
    EXPECT_EQ(joiner.manager.getState(), IPC_IDLE);
    EXPECT_EQ(joiner.fromHost.ended(), 1);
    EXPECT_TRUE(eventually([&] { return server.closed().size() == 1; }));
}

TEST_F(ConnectionManager, AClientLearnsWhenTheHostGoesAway)
{
    serve();
    Joiner joiner;
    ASSERT_TRUE(joiner.manager.connectToAddress(&joiner.client, 0x7F000001, port));
    ASSERT_TRUE(joiner.manager.setRecipient(joiner.client.id(), &joiner.fromHost));
    acceptedId();
    manager.closeAll();
    // The host's close reaches the joiner on its receiving thread, hence the wait.
    EXPECT_TRUE(eventually([&] { return joiner.client.disconnects() == 1; }));
    EXPECT_TRUE(eventually([&] { return joiner.manager.getState() == IPC_IDLE; }));
}

TEST(ConnectionManagerConnect, ResolvesNamesAndFailsCleanlyWithoutAServer)
{
    // A port that was free a moment ago: nobody listens there.
    uint16_t closedPort;
    {
        // The listener closes when this scope ends, leaving a port with nobody listening.
        auto s = openListeningSocket(0);
        ASSERT_NE(s, nullptr);
        closedPort = localPort(s);
    }
    RecordingClient client;
    CIPCServer_imp manager;
    EXPECT_FALSE(manager.connectToAddress(&client, 0x7F000001, closedPort));
    EXPECT_FALSE(manager.connectToHost(&client, L"127.0.0.1", closedPort));
    EXPECT_FALSE(manager.connectToHost(&client, L"", closedPort));
    EXPECT_EQ(manager.getState(), IPC_IDLE);

    auto listening = openListeningSocket(0);
    ASSERT_NE(listening, nullptr);
    // "localhost" is not a dotted address, so this connect must resolve the name.
    ASSERT_TRUE(manager.connectToHost(&client, L"localhost", localPort(listening)));
    EXPECT_EQ(manager.getState(), IPC_CLIENT);
    EXPECT_FALSE(manager.connectToHost(&client, L"localhost", localPort(listening))) << "one host at a time";
    manager.disconnect(client.id());
    EXPECT_EQ(client.disconnects(), 1) << "a connection without a recipient ends at once too";
    EXPECT_EQ(manager.getState(), IPC_IDLE);
}

TEST(Sockets, ConnectingToAListenerThatNeverAcceptsEndsAfterTheTimeout)
{
    // Nobody accepts: once the accept queue is full the kernel drops further
    // handshakes, so the next connect neither succeeds nor is refused.
    auto listening = openListeningSocket(0);
    ASSERT_NE(listening, nullptr);
    std::vector<SocketHandle> queued;
    bool gaveUp = false;
    // Connects, each with a timeout of 200, until one fails, capped at 64 attempts.
    for (int i = 0; i < 64 && !gaveUp; ++i) {
        SocketHandle s = connectSocket(0x7F000001, localPort(listening), 200);
        if (s)
            queued.push_back(s);
        else
            gaveUp = true;
    }
    EXPECT_TRUE(gaveUp) << queued.size() << " connections were queued and none was left waiting";
    EXPECT_FALSE(queued.empty()) << "the listener took nothing at all";
    // The listener is unharmed: the waiting connections can still be taken.
    EXPECT_NE(acceptConnection(listening), nullptr);
}

TEST(Sockets, DottedAddressesAreParsedAndNamesAreNot)
{
    const std::pair<const char*, bool> cases[] = {{"127.0.0.1", true},     {"192.168.1.20", true}, {"localhost", false},
                                                  {"1abc.example", false}, {"256.1.1.1", false},   {"", false}};
    for (auto [text, numeric] : cases) {
        uint32_t address = 0;
        EXPECT_EQ(parseIPv4(text, address), numeric) << text;
    }
    uint32_t address = 0;
    ASSERT_TRUE(parseIPv4("192.168.1.20", address));
    // 192, 168, 1, 20 are 0xC0, 0xA8, 0x01, 0x14, with the first octet in the top byte.
    EXPECT_EQ(address, 0xC0A80114u);
}

TEST_F(ConnectionManager, CallbacksMayEndConnectionsFromTheNetworkThreads)
{
    // closeAll from inside receive runs on the connection's own receiving
    // thread: that thread must not join itself.
    toHost.onReceive = [this](IMessage&) { manager.closeAll(); };
    serve();
    Peer peer(port);
    acceptedId();
    // This single message makes the recipient close everything from the receiving thread.
    ASSERT_TRUE(peer.send(rawpeer::frame(0x0D, 0, 0, rawpeer::partsBody({"bye"}))));
    EXPECT_TRUE(peer.seesClose());
    EXPECT_TRUE(eventually([&] { return manager.getState() == IPC_IDLE; }));
    EXPECT_EQ(server.closed().size(), 1u);

    // A client that disconnects from inside its own receive.
    toHost.onReceive = nullptr;
    // The server restarts after a closeAll made from inside a callback.
    serve();
    Joiner joiner;
    ASSERT_TRUE(joiner.manager.connectToHost(&joiner.client, L"127.0.0.1", port));
    const uint32_t hostId = joiner.client.id();
    // The joiner disconnects from inside its own receive, on its receiving thread.
    joiner.fromHost.onReceive = [&](IMessage&) { joiner.manager.disconnect(hostId); };
    ASSERT_TRUE(joiner.manager.setRecipient(hostId, &joiner.fromHost));
    // 2 because the earlier connection in this test also counts among the accepted ones.
    const uint32_t clientId = acceptedId(2);
    CAsyncMessage leave(clientId, CLIENT_CHANNEL_TAG);
    leave.setServer(&manager);
    leave.setData("leave", 5);
    ASSERT_TRUE(leave.send());
    EXPECT_TRUE(eventually([&] { return joiner.client.disconnects() == 1; }));
    // The host sees both connections of this test closed.
    EXPECT_TRUE(eventually([&] { return server.closed().size() == 2; }));
}
