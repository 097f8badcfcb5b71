#pragma once
// The game's ends of the connection manager. A recipient takes the one-way
// game messages of one channel tag and posts them, with the connection they
// came from, to the program's message queue, so that every received game
// message is handled on the GUI thread like a local one. The server adapter
// keeps the hosting program's client connections and closes those that do
// not join in time; the client adapter keeps the joined program's
// connection to its host.

#include "vordix/PostedMessage.h"
#include "vordix/ipc/Frame.h"
#include "vordix/ipc/IPCServer_imp.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

inline constexpr std::uint16_t GAME_PORT = 32333;
// The port tables are offered and looked for on: GAME_PORT, or the value of
// SKAT_NETWORK_PORT (scripted runs beside a program that hosts already).
// A value that is no port from 1 to 65535 counts as unset here; the network
// commands refuse it first (gamePortSettingUsable).
std::uint16_t gamePort();
// The value of SKAT_NETWORK_PORT when it is set to anything but a port (an
// empty value counts as unset).
std::optional<std::string> unusableGamePortSetting();
// False, after telling the user, when SKAT_NETWORK_PORT is set to anything
// but a port from 1 to 65535: no table is offered or joined on a port the
// user did not mean.
bool gamePortSettingUsable();

// What a peer may send: a longer game text or picture, or more pictures,
// drop the whole message (a score sheet of 36 games stays far below).
inline constexpr std::size_t MAX_GAME_TEXT_BYTES = 2u * 1024 * 1024;
inline constexpr std::size_t MAX_PICTURE_BYTES = 256u * 1024;
inline constexpr std::size_t MAX_PICTURE_PARTS = 3;

// Hands a received or locally made record to the GUI thread; any thread.
using MessagePosting = std::function<void(PostedMessage)>;
// Notes what was dropped (the table services' log in the program).
using NetworkLog = std::function<void(const std::wstring&)>;
// Notes a message of a connection dropped, and why.
using DropLog = std::function<void(std::uint32_t connectionId, const std::wstring& why)>;

// The parts of a game message as they travel: the XML text (sent with its
// terminating zero) and the picture bytes.
struct GameFrame {
    std::string text;
    std::vector<std::string> pictures;
};

// Sends the frame as a one-way message on the tag; false when it did not go out.
bool sendGameFrame(VORDIX_IPC::IIPCServer& manager, std::uint32_t connectionId, std::uint8_t tag,
                   const GameFrame& frame);

class SKAT_IPC_RECIPIENT : public VORDIX_IPC::IRecipient {
public:
    SKAT_IPC_RECIPIENT(std::uint8_t tag, MessagePosting post, DropLog dropped);
    // A request is ignored; a one-way message whose text or pictures are
    // too large, or that has too many parts, is dropped and noted.
    void receive(VORDIX_IPC::IMessage& message) override;
    void connectionEnded(std::uint32_t) override { }
    std::uint8_t getChannelTag() const override { return tag_; }

private:
    std::uint8_t tag_;
    MessagePosting post_;
    DropLog dropped_;
};

class SKAT_IPC_SERVER : public VORDIX_IPC::IServer {
public:
    SKAT_IPC_SERVER(VORDIX_IPC::CIPCServer_imp& manager, MessagePosting post, NetworkLog log);
    ~SKAT_IPC_SERVER() override;
    SKAT_IPC_SERVER(const SKAT_IPC_SERVER&) = delete;
    SKAT_IPC_SERVER& operator=(const SKAT_IPC_SERVER&) = delete;

    // Connections that have not joined wait in a pool of their own, so that
    // they never crowd out the guests' seats: at most MAX_WAITING, room for
    // every program of an evening looking at the seats at once (the
    // connection manager's limit leaves room for the two guests and a
    // newcomer beside them).
    // A newcomer to a full pool takes the place of a waiting connection that
    // has not asked to join: one that sent what no Skat program sends first,
    // then one that said nothing, then one that spoke (a hello), the oldest
    // first in each (peers that come back at once only take each other's
    // places). A connection whose join request arrived is never the one to
    // go; only when every waiting one has asked is the newcomer refused.
    // Whoever goes hears first that the table is busy (the notice set
    // here), not only that its connection ended.
    static constexpr std::size_t MAX_WAITING = 24;
    bool connectionAccepted(std::uint32_t connectionId) override;
    // Posts a local kind-6 notice naming the connection.
    void connectionClosed(std::uint32_t connectionId) override;

    // A connection that has not joined this long after it was accepted is
    // told so (the frame set here) and closed, so idle connections cannot
    // hold the manager's slots: time enough for a person to look at the
    // seats before taking one.
    static constexpr std::chrono::milliseconds DEFAULT_JOIN_TIMEOUT = std::chrono::minutes(5);
    void setJoinTimeout(std::chrono::milliseconds timeout);
    void setTimeoutNotice(const GameFrame& notice);
    void setBusyNotice(const GameFrame& notice);
    void markJoined(std::uint32_t connectionId);
    // The join request of a connection was answered without a seat: it
    // waits like any other again.
    void markRefused(std::uint32_t connectionId);
    bool hasClient(std::uint32_t connectionId) const;
    bool hasJoined(std::uint32_t connectionId) const;
    // True the first time a connection that has not joined says hello: it
    // is answered once.
    bool firstHello(std::uint32_t connectionId);
    // Whether the connection's hello was answered (it waits to take a seat).
    bool wasGreeted(std::uint32_t connectionId) const;
    // Whether the connection sees the table: it joined, or its hello was
    // answered and its join dialog shows the seats.
    bool seesTheTable(std::uint32_t connectionId) const { return hasJoined(connectionId) || wasGreeted(connectionId); }
    std::vector<std::uint32_t> clients() const; // ascending
    bool sendTo(std::uint32_t connectionId, const GameFrame& frame);
    // To every joined client, in ascending id order.
    void sendToAll(const GameFrame& frame);
    // To every client that sees the table, in ascending id order.
    void sendToEveryoneAtTheTable(const GameFrame& frame);

    // A message of a connection dropped, or a further hello not answered:
    // "Connection N: " and what is told in the log, summed up like the
    // admissions (a peer sends as fast as it likes). Any thread.
    void noteDropped(std::uint32_t connectionId, const std::wstring& what);

    // How often the refusals, the ends of connections that had not joined
    // and the dropped messages are told in the log (summed up, not one
    // line each).
    static constexpr std::chrono::seconds LOG_SUMMARY_INTERVAL{10};

private:
    void watch();
    // A game message arrived from a connection (its receiving thread).
    void heard(const PostedMessage& message);
    // A connection sent what no Skat program sends (its receiving thread).
    void heardNoSkat(std::uint32_t connectionId);
    // Whether a newcomer is let in, and the waiting connection that makes
    // room for it (0: none), given the ones that seemed silent but whose
    // first bytes have arrived since. Called under mutex_.
    struct Admission {
        bool accepted = true;
        std::uint32_t dropped = 0;
    };
    Admission admit(const std::vector<std::uint32_t>& spokeSince) const;
    bool poolIsFull() const;
    // Tells a connection that has not joined that the table is busy, before
    // it is closed.
    void sendBusyNotice(std::uint32_t connectionId);
    // The summary of refusals, evictions and ends of waiting connections
    // since the last one, or empty; called under mutex_, resets the counts.
    bool hasAdmissionNews() const { return refusedSinceSummary_ + evictedSinceSummary_ + endedSinceSummary_ != 0; }
    std::wstring takeAdmissionSummary();
    // Whether anything waits to be told; the lines that tell it (the
    // admissions', then one per connection and kind of drop), resetting the
    // counts. Called under mutex_.
    bool hasLogNews() const { return hasAdmissionNews() || !droppedSinceSummary_.empty(); }
    std::vector<std::wstring> takeLogSummary();

    VORDIX_IPC::CIPCServer_imp& manager_;
    SKAT_IPC_RECIPIENT recipient_;
    MessagePosting post_;
    NetworkLog log_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // An accepted connection: when it was accepted, whether it has joined,
    // whether its hello was answered, whether it sent anything, whether what
    // it sent was no Skat message and whether a join request of its waits
    // for an answer.
    struct Client {
        std::chrono::steady_clock::time_point accepted;
        bool joined = false;
        bool greeted = false;
        bool spoke = false;
        bool noSkat = false;
        bool asked = false;
    };
    std::map<std::uint32_t, Client> clients_;
    std::chrono::milliseconds joinTimeout_{DEFAULT_JOIN_TIMEOUT};
    GameFrame timeoutNotice_;
    GameFrame busyNotice_;
    int refusedSinceSummary_ = 0;
    int evictedSinceSummary_ = 0;
    int endedSinceSummary_ = 0;
    // How often each connection had what dropped since the last summary.
    std::map<std::pair<std::uint32_t, std::wstring>, int> droppedSinceSummary_;
    bool stopping_ = false;
    std::thread watcher_;
};

class SKAT_IPC_CLIENT : public VORDIX_IPC::IClient {
public:
    SKAT_IPC_CLIENT(VORDIX_IPC::CIPCServer_imp& manager, MessagePosting post, NetworkLog log);
    ~SKAT_IPC_CLIENT() override;
    SKAT_IPC_CLIENT(const SKAT_IPC_CLIENT&) = delete;
    SKAT_IPC_CLIENT& operator=(const SKAT_IPC_CLIENT&) = delete;

    // A Skat host answers the hello at once with its seating; a connection
    // that has brought no setup reply this long after it was made leads to
    // something else (another program on that port) and is closed.
    static constexpr std::chrono::milliseconds DEFAULT_ANSWER_TIMEOUT = std::chrono::seconds(5);
    void setAnswerTimeout(std::chrono::milliseconds timeout);
    // The connection ended before a Skat host had answered: whatever took
    // it stayed silent, said something else (a web server's reply, an SSH
    // banner) or closed it. Not when this program left it.
    bool noSkatHostAnswered() const { return noSkatHost_.load(); }

    void connected(std::uint32_t connectionId) override;
    // Posts a local kind-7 notice that names this client by its serial
    // (connection ids are used again, so they cannot tell an old
    // connection's end from that of the next).
    void disconnected() override;

    std::uint32_t serverConnection() const { return serverId_.load(); }
    // The last connection to the host, also once it has ended.
    std::uint32_t lastConnection() const { return lastId_.load(); }
    // Never the same for two clients of a program.
    std::uint32_t serial() const { return serial_; }
    bool sendToHost(const GameFrame& frame);
    // Closes the connection and returns once it has ended on every thread,
    // also when its receiving thread was ending it already: this client is
    // told nothing more afterwards and may be dropped.
    void disconnectFromServer();

private:
    // A message arrived from the host (its receiving thread).
    void heard(const PostedMessage& message);
    // The answer watcher: closes a connection whose host stays silent.
    void watch();

    VORDIX_IPC::CIPCServer_imp& manager_;
    SKAT_IPC_RECIPIENT recipient_;
    MessagePosting post_;
    NetworkLog log_;
    std::atomic<std::uint32_t> serverId_{0};
    std::atomic<std::uint32_t> lastId_{0};
    const std::uint32_t serial_;
    std::atomic<bool> noSkatHost_{false};
    // This program ended the connection itself (disconnectFromServer).
    std::atomic<bool> leaving_{false};
    // Guards the wait for the host's first answer.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::milliseconds answerTimeout_{DEFAULT_ANSWER_TIMEOUT};
    std::chrono::steady_clock::time_point connectedAt_;
    bool awaitingAnswer_ = false;
    bool stopping_ = false;
    std::thread watcher_;
};
