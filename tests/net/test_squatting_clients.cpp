// A host that strangers try to hold up: connections from other addresses
// (and from the guest's own) that never join and come back the moment they
// are closed do not keep the guests from their seats nor fill the log, and
// one who comes to a full table hears so, and only that; one closed for
// taking no seat hears that; a connection that has not joined is told the
// seating once, without the players' pictures, however often it says hello.

#include "skat/net/ServerDialogs.h"
#include "tests/engine/test_table_support.h"
#include "tests/net/NetworkGuest.h"
#include "vordix/Utf8.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

using namespace table_test;
using namespace nettest;

namespace {

// Connects from the loopback address given (another computer, as the host sees it).
int connectFrom(const char* source, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0
        || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Holds a connection that says nothing and opens the next one as soon as
// the host closes it, until stopped.
class Squatter {
public:
    Squatter(const char* source, std::uint16_t port)
        : thread_([this, source, port] {
            while (!stop_) {
                const int fd = connectFrom(source, port);
                if (fd < 0)
                    continue;
                ++connections_;
                // Whatever the host sends is read and dropped, until it closes.
                char sink[4096];
                while (!stop_) {
                    pollfd p{fd, POLLIN, 0};
                    if (::poll(&p, 1, 20) > 0 && ::recv(fd, sink, sizeof sink, 0) <= 0)
                        break;
                }
                ::close(fd);
            }
        })
    {
    }
    ~Squatter()
    {
        stop_ = true;
        thread_.join();
    }
    int connections() const { return connections_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

class SquattingClients : public testing::Test {
protected:
    void SetUp() override
    {
        installTableServices(services);
        ASSERT_TRUE(host.server->openNetworkTable(0));
        host.server->setJoinTimeout(std::chrono::milliseconds(200));
    }
    void TearDown() override
    {
        host.server.reset();
        installTableServices(nullptr);
    }

    std::shared_ptr<TestServices> services = std::make_shared<TestServices>();
    Host host;
};

TEST_F(SquattingClients, ReconnectingIdleConnectionsKeepNoGuestFromItsSeat)
{
    std::vector<std::unique_ptr<Squatter>> squatters;
    for (int i = 0; i < 8; ++i)
        squatters.push_back(std::make_unique<Squatter>("127.0.0.2", host.port()));
    ASSERT_TRUE(eventually([&] { return host.manager.getConnectionCount() >= 2; }));
    host.pumpFor(std::chrono::milliseconds(300)); // they have been closed and come back

    Guest anna(L"guest-a"), bert(L"guest-b"), carl(L"guest-c");
    ASSERT_TRUE(anna.connect(host.port()) && anna.join(L"Anna"));
    ASSERT_TRUE(host.pumpUntil([&] { return anna.ownSlot() == 1; }));
    ASSERT_TRUE(bert.connect(host.port()) && bert.join(L"Bert"));
    ASSERT_TRUE(host.pumpUntil([&] { return bert.ownSlot() == 2; }));
    EXPECT_TRUE(host.table().allSeatsReady());
    // One more is told that the table is full, not that the host went.
    ASSERT_TRUE(carl.connect(host.port()) && carl.join(L"Carl"));
    ASSERT_TRUE(host.pumpUntil([&] { return carl.lastReply() == 3; }));

    int attempts = 0;
    for (const auto& squatter : squatters)
        attempts += squatter->connections();
    EXPECT_GT(attempts, 8) << "the idle connections were closed and came back";
    squatters.clear();
    EXPECT_FALSE(anna.closed());
    EXPECT_FALSE(bert.closed());
}

// Says hello as a join dialog does and waits until the host showed it the seats.
bool sayHello(Host& host, Guest& peer)
{
    return peer.connect(host.port()) && peer.sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_HELLO, peer.id())))
           && host.pumpUntil([&] { return peer.lastReply() == 1; });
}

class NoticeLog : public SERVER_DIALOGS {
public:
    void networkNotice(NetworkNotice notice) override { notices.push_back(notice); }
    std::vector<NetworkNotice> notices;
};

// A program whose connection the host closes after it answered is told that
// the table is full or busy, not that no Skat table answered there nor that
// the connection broke: whether it was shown the seats and then made room
// for a newcomer, or was turned away at once because every waiting
// connection had asked for a seat.
TEST_F(SquattingClients, AProgramMadeToMakeRoomIsToldTheTableIsBusy)
{
    host.server->setJoinTimeout(SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT);
    auto notices = std::make_shared<NoticeLog>();
    installServerDialogs(notices);
    Host program; // looks at the seats in its join dialog
    ASSERT_TRUE(program.server->connectToTable(L"127.0.0.1", host.port()));
    for (int round = 0; round < 2000 && !program.server->hasHostSeating(); ++round) {
        host.pumpFor(std::chrono::milliseconds(5));
        program.pumpFor(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(program.server->hasHostSeating());
    std::vector<std::unique_ptr<Guest>> newcomers;
    for (std::size_t i = 0; i < SKAT_IPC_SERVER::MAX_WAITING; ++i) {
        newcomers.push_back(std::make_unique<Guest>(L"newcomer-" + std::to_wstring(i)));
        ASSERT_TRUE(sayHello(host, *newcomers.back()));
    }
    ASSERT_TRUE(program.pumpUntil([&] { return !notices->notices.empty() && !program.server->isJoined(); }));
    program.pumpFor(std::chrono::milliseconds(200)); // the connection's end adds nothing
    EXPECT_EQ(notices->notices, std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_TABLE_BUSY});
    EXPECT_FALSE(program.server->noSkatHostAnswered());
    for (const auto& peer : newcomers)
        EXPECT_FALSE(peer->closed());
    installServerDialogs(nullptr);
    program.server.reset();
}

TEST_F(SquattingClients, AProgramTurnedAwayAtOnceIsToldTheTableIsBusy)
{
    host.server->setJoinTimeout(SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT);
    // Every place of the pool holds a join request the host has not yet
    // answered (nothing is handed to it here).
    auto asked = std::make_shared<std::atomic<int>>(0);
    host.onPost = [asked](const PostedMessage& posted) {
        SKAT_NETWORKMESSAGE message;
        if (streamFromXml(posted.text(), message) == STREAM_READ_OK && message.kind == SETUP_REQUEST)
            ++*asked;
    };
    std::vector<std::unique_ptr<Guest>> asking;
    for (std::size_t i = 0; i < SKAT_IPC_SERVER::MAX_WAITING; ++i) {
        asking.push_back(std::make_unique<Guest>(L"asking-" + std::to_wstring(i)));
        ASSERT_TRUE(asking.back()->connect(host.port()) && asking.back()->join(L"Gast"));
    }
    ASSERT_TRUE(eventually([&] { return *asked == int(SKAT_IPC_SERVER::MAX_WAITING); }));

    auto notices = std::make_shared<NoticeLog>();
    installServerDialogs(notices);
    Host program;
    ASSERT_TRUE(program.server->connectToTable(L"127.0.0.1", host.port()));
    ASSERT_TRUE(program.pumpUntil([&] { return !notices->notices.empty() && !program.server->isJoined(); }));
    program.pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(notices->notices, std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_TABLE_BUSY});
    EXPECT_FALSE(program.server->noSkatHostAnswered());
    for (const auto& peer : asking)
        EXPECT_FALSE(peer->closed());
    installServerDialogs(nullptr);
    program.server.reset();
}

int attemptsOf(const std::vector<std::unique_ptr<Squatter>>& squatters)
{
    int attempts = 0;
    for (const auto& squatter : squatters)
        attempts += squatter->connections();
    return attempts;
}

// In a fixed order, each step answered before the next: bytes that are no
// frame, frames that hold no Skat message, 18 peers that say hello and
// never ask for a seat, then a guest who says hello as her join dialog does
// and, while she looks at the seats, 18 more such peers (they come back as
// fast as they are closed); then she asks. She is seated, and the places
// the latecomers needed were made by the strangers and then by the oldest
// idle peers, each told that the table is busy.
TEST_F(SquattingClients, AGuestLookingAtTheSeatsAmidGarbageAndIdleHellosIsSeated)
{
    host.server->setJoinTimeout(SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT);
    auto unreadable = std::make_shared<std::atomic<int>>(0);
    host.onPost = [unreadable](const PostedMessage& posted) {
        SKAT_NETWORKMESSAGE message;
        if (posted.kind() == PostedPayloadKind::Received && streamFromXml(posted.text(), message) != STREAM_READ_OK)
            ++*unreadable;
    };
    for (int i = 0; i < 10; ++i) {
        rawpeer::Peer garbage(host.port());
        ASSERT_TRUE(garbage.send(rawpeer::Bytes{0xFF, 0x13, 0x37, 0x00, 'G', 'E', 'T', ' ', '/', '\r', '\n'}));
        EXPECT_TRUE(garbage.seesClose(20000)) << "bytes that are no frame end the connection";
    }
    constexpr int STRANGERS = 3, IDLE = 18, LATER = 18;
    std::vector<std::unique_ptr<Guest>> strangers;
    for (int i = 0; i < STRANGERS; ++i) {
        strangers.push_back(std::make_unique<Guest>(L"stranger-" + std::to_wstring(i)));
        ASSERT_TRUE(strangers.back()->connect(host.port()));
        ASSERT_TRUE(strangers.back()->sendXml("SSH-2.0-OpenSSH_9.2"));
    }
    ASSERT_TRUE(host.pumpUntil([&] { return *unreadable >= STRANGERS; }));
    std::vector<std::unique_ptr<Guest>> idle;
    for (int i = 0; i < IDLE; ++i) {
        idle.push_back(std::make_unique<Guest>(L"idle-" + std::to_wstring(i)));
        ASSERT_TRUE(sayHello(host, *idle.back())) << "idle peer " << i;
    }
    Guest anna(L"guest-a");
    ASSERT_TRUE(sayHello(host, anna));
    std::vector<std::unique_ptr<Guest>> later;
    for (int i = 0; i < LATER; ++i) {
        later.push_back(std::make_unique<Guest>(L"later-" + std::to_wstring(i)));
        ASSERT_TRUE(sayHello(host, *later.back())) << "later peer " << i;
    }
    ASSERT_TRUE(anna.join(L"Anna"));
    ASSERT_TRUE(host.pumpUntil([&] { return anna.ownSlot() == 1; }));
    EXPECT_FALSE(anna.closed());

    const auto toldBusyAndClosed = [](Guest& peer) {
        return eventually([&] { return peer.closed(); }) && peer.lastReply() == REPLY_TABLE_BUSY;
    };
    for (const auto& stranger : strangers)
        EXPECT_TRUE(toldBusyAndClosed(*stranger)) << vordix::toUtf8(stranger->id());
    // Beyond the waiting places, the oldest idle peers made room.
    const int beyond = STRANGERS + IDLE + 1 + LATER - static_cast<int>(SKAT_IPC_SERVER::MAX_WAITING);
    ASSERT_GE(beyond, STRANGERS);
    for (int i = 0; i < IDLE; ++i) {
        SCOPED_TRACE("idle peer " + std::to_string(i));
        if (i < beyond - STRANGERS)
            EXPECT_TRUE(toldBusyAndClosed(*idle[static_cast<std::size_t>(i)]));
        else
            EXPECT_FALSE(idle[static_cast<std::size_t>(i)]->closed());
    }
    for (const auto& peer : later)
        EXPECT_FALSE(peer->closed()) << vordix::toUtf8(peer->id());
}

// Idle peers from many addresses, two of them from the guest's own, come
// back the moment they are closed: a guest who asks to join is seated all
// the same, within seconds, whether it asks at once or as the join dialog
// does (hello first, the seat after). The host writes no line per peer.
TEST_F(SquattingClients, IdlePeersFromManyAddressesKeepNoGuestWhoAsksToJoin)
{
    host.server->setJoinTimeout(SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT);
    const char* const addresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6",
                                     "127.0.0.7", "127.0.0.8", "127.0.0.9", "127.0.0.1", "127.0.0.1"};
    std::vector<std::unique_ptr<Squatter>> squatters;
    for (std::size_t i = 0; i < SKAT_IPC_SERVER::MAX_WAITING + 6; ++i)
        squatters.push_back(std::make_unique<Squatter>(addresses[i % std::size(addresses)], host.port()));
    // The waiting pool is full and its places change hands all the time.
    ASSERT_TRUE(eventually([&] { return attemptsOf(squatters) > 50; }));
    host.pumpFor(std::chrono::milliseconds(100));

    const auto seatedWithin5s = [&](auto seated) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(5);
        return host.pumpUntil([&] { return seated() || std::chrono::steady_clock::now() >= end; }) && seated();
    };
    Guest anna(L"guest-a");
    ASSERT_TRUE(anna.connect(host.port()) && anna.join(L"Anna"));
    EXPECT_TRUE(seatedWithin5s([&] { return anna.ownSlot() == 1; }));

    Host program; // another program, joining through its dialog's two steps
    ASSERT_TRUE(program.server->connectToTable(L"127.0.0.1", host.port()));
    ASSERT_TRUE(program.server->requestSeat());
    EXPECT_TRUE(seatedWithin5s([&] {
        const REMOTE_PLAYER* remote = host.table().playerInSlot(2)->isRemote();
        return remote && remote->connection().isConnected();
    }));
    const int attempts = attemptsOf(squatters);
    squatters.clear();
    EXPECT_FALSE(anna.closed());
    EXPECT_TRUE(program.server->isJoined());

    // Refusals and evictions are summed up, not written one by one: a sum
    // at once and one as the host closes within the test's seconds.
    host.server.reset(); // the last sum is written as the host closes
    int lines = 0;
    for (const std::wstring& line : services->logLines())
        lines += line.find(L"joined at slot") == std::wstring::npos
                 && (line.find(L"Connection") != std::wstring::npos || line.find(L"onnections") != std::wstring::npos);
    EXPECT_LE(lines, 4) << lines << " lines for " << attempts << " connections, e.g. "
                        << vordix::toUtf8(services->logLines().back());
    program.server.reset();
}

// A peer that floods the host with what it drops (messages of a connection
// that has not joined, frames of too many parts, hellos after the first)
// writes no line each: the host sums them up as it sums up the admissions,
// and the sums leave nothing out.
TEST_F(SquattingClients, WhatAPeerHasDroppedIsToldInSums)
{
    host.server->setJoinTimeout(SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT);
    Guest stranger(L"stranger");
    ASSERT_TRUE(stranger.connect(host.port()));
    const std::string chat = streamToXml([] {
        SKAT_NETWORKMESSAGE m(CHAT_MESSAGE, L"stranger");
        m.chatText = L"Grüß Gott";
        return m;
    }());
    const std::string hello = streamToXml(SKAT_NETWORKMESSAGE(CLIENT_HELLO, L"stranger"));
    constexpr int ROUNDS = 300;
    for (int i = 0; i < ROUNDS; ++i) {
        ASSERT_TRUE(stranger.sendXml(chat));
        ASSERT_TRUE(stranger.sendXml(hello));
        ASSERT_TRUE(stranger.sendBytes(gameFrame(chat, {"", "", "", ""})));
    }
    // Its join follows everything it sent before.
    ASSERT_TRUE(stranger.join(L"Jürgen"));
    ASSERT_TRUE(host.pumpUntil([&] { return stranger.ownSlot() == 1; }));
    host.server.reset(); // the last sums are written as the host closes

    int lines = 0, dropped = 0;
    for (const std::wstring& line : services->logLines()) {
        if (line.find(L"Connection") == std::wstring::npos || line.find(L"joined at slot") != std::wstring::npos)
            continue;
        ++lines;
        const std::size_t times = line.rfind(L" (");
        dropped += times == std::wstring::npos ? 1 : std::stoi(line.substr(times + 2));
    }
    // A sum at once, and one per kind of drop as the host closes (one more
    // between them on a slow machine).
    EXPECT_LE(lines, 7) << vordix::toUtf8(services->logLines().back());
    EXPECT_EQ(dropped, 3 * ROUNDS - 1) << "every drop but the answered hello";
}

// A person who connected gets minutes to look at the seats; when the host
// does close a connection that took no seat, the guest is told so, not
// that the connection broke.
TEST_F(SquattingClients, AConnectionClosedForTakingNoSeatIsToldWhy)
{
    EXPECT_GE(SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT, std::chrono::minutes(2));
    auto notices = std::make_shared<NoticeLog>();
    installServerDialogs(notices);
    Host late; // another program that connects and takes no seat
    ASSERT_TRUE(late.server->connectToTable(L"127.0.0.1", host.port()));
    for (int round = 0; round < 300 && late.server->isJoined(); ++round) {
        host.pumpFor(std::chrono::milliseconds(10));
        late.pumpFor(std::chrono::milliseconds(10));
    }
    late.pumpFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(late.server->isJoined());
    EXPECT_EQ(notices->notices, std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_JOIN_TIMED_OUT});
    installServerDialogs(nullptr);
    late.server.reset();
}

TEST_F(SquattingClients, HellosBeforeJoiningAreAnsweredOnceWithoutPictures)
{
    const std::string picture = "\x89PNG" + std::string(20000, 'p');
    Guest anna(L"guest-a");
    ASSERT_TRUE(anna.connect(host.port()) && anna.join(L"Anna", L"", picture));
    ASSERT_TRUE(host.pumpUntil([&] { return anna.ownSlot() == 1; }));

    Guest stranger(L"stranger");
    ASSERT_TRUE(stranger.connect(host.port()));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(stranger.sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_HELLO, L"stranger"))));
    ASSERT_TRUE(host.pumpUntil([&] { return stranger.lastReply() == 1; }));
    host.pumpFor(std::chrono::milliseconds(300));
    int replies = 0;
    // (The host's word that it waited too long may follow the seating.)
    for (const auto& [message, xml] : stranger.received())
        replies += message.kind == SETUP_REPLY && message.reply == 1;
    EXPECT_EQ(replies, 1);
    for (const std::string& part : stranger.seatingPictures())
        EXPECT_TRUE(part.empty());
    // The seating says who sits where, as the join dialog shows it.
    const auto seen = stranger.received().front().first;
    ASSERT_TRUE(seen.seatPlayers[1].has_value());
    EXPECT_EQ(seen.seatPlayers[1]->name, L"Anna");
    // But not the guest's network id, with which one could pass for her;
    // nor does a guest seated beside her learn it.
    EXPECT_EQ(seen.seatPlayers[1]->proxyUid, L"");
    Guest bert(L"guest-b");
    ASSERT_TRUE(bert.connect(host.port()) && bert.join(L"Bert"));
    ASSERT_TRUE(host.pumpUntil([&] { return bert.ownSlot() == 2; }));
    for (const auto& [message, xml] : bert.received())
        EXPECT_EQ(xml.find("guest-a"), std::string::npos) << xml;
    for (const auto& [message, xml] : anna.received())
        EXPECT_EQ(xml.find("guest-b"), std::string::npos) << xml;
}

// A program that said hello and waits to take a seat sees each of the
// host's seat changes, still without any guest's network id or picture.
TEST_F(SquattingClients, AWaitingProgramSeesEverySeatChangeWithoutTheGuestsIds)
{
    host.server->setJoinTimeout(SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT);
    Guest anna(L"guest-a");
    ASSERT_TRUE(anna.connect(host.port()) && anna.join(L"Anna", L"", "\x89PNG" + std::string(100, 'p')));
    ASSERT_TRUE(host.pumpUntil([&] { return anna.ownSlot() == 1; }));
    Guest waiting(L"waiting");
    ASSERT_TRUE(waiting.connect(host.port()));
    ASSERT_TRUE(waiting.sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_HELLO, L"waiting"))));
    ASSERT_TRUE(host.pumpUntil([&] { return waiting.lastReply() == 1; }));
    // The latest seating the waiting program was told: the kind at slot 2.
    const auto kindAt2 = [&] {
        int kind = PLAYER_KIND_NONE;
        for (const auto& [message, xml] : waiting.received())
            if (message.kind == SETUP_REPLY && message.reply == 1 && message.seatPlayers[2])
                kind = message.seatPlayers[2]->kind;
        return kind;
    };
    EXPECT_EQ(kindAt2(), PLAYER_KIND_REMOTE);
    ASSERT_TRUE(host.server->seating().setHostSeatKind(2, false));
    EXPECT_TRUE(host.pumpUntil([&] { return kindAt2() == PLAYER_KIND_COMPUTER; }));
    ASSERT_TRUE(host.server->seating().setHostSeatKind(2, true));
    EXPECT_TRUE(host.pumpUntil([&] { return kindAt2() == PLAYER_KIND_REMOTE; }));
    for (const auto& [message, xml] : waiting.received())
        EXPECT_EQ(xml.find("guest-a"), std::string::npos) << xml;
    for (const std::string& part : waiting.seatingPictures())
        EXPECT_TRUE(part.empty());
    // A connection that never said hello is told nothing.
    Guest silent(L"silent");
    ASSERT_TRUE(silent.connect(host.port()));
    host.pumpFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(host.server->seating().setHostSeatKind(2, false));
    host.pumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(silent.received().empty());
}

TEST_F(SquattingClients, AJoiningProgramTurnedAwayFromAFullTableHearsWhyAndNothingElse)
{
    Guest anna(L"guest-a"), bert(L"guest-b");
    ASSERT_TRUE(anna.connect(host.port()) && anna.join(L"Anna"));
    ASSERT_TRUE(host.pumpUntil([&] { return anna.ownSlot() == 1; }));
    ASSERT_TRUE(bert.connect(host.port()) && bert.join(L"Bert"));
    ASSERT_TRUE(host.pumpUntil([&] { return bert.ownSlot() == 2; }));

    auto notices = std::make_shared<NoticeLog>();
    installServerDialogs(notices);
    Host late; // another program, which joins too late
    ASSERT_TRUE(late.server->connectToTable(L"127.0.0.1", host.port()) && late.server->requestSeat());
    for (int round = 0; round < 100 && !(notices->notices.size() == 1 && !late.server->isJoined()); ++round) {
        host.pumpFor(std::chrono::milliseconds(10));
        late.pumpFor(std::chrono::milliseconds(10));
    }
    // The connection's end, which follows, adds nothing.
    host.pumpFor(std::chrono::milliseconds(100));
    late.pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(notices->notices, std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_TABLE_FULL});
    EXPECT_FALSE(late.server->isJoined());
    installServerDialogs(nullptr);
    late.server.reset();
}

} // namespace
