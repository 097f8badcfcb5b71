/*
 * Carries Skat game frames over the vordix IPC manager. A frame is one asynchronous message: the
 * XML text with its terminating zero, then one part per picture. The recipient checks each
 * incoming message against the size and part limits, drops the ones that break them and posts the
 * rest to the message queue. The server keeps a bounded pool of connections that have not joined,
 * and may evict its lowest-ranked member for a newcomer. A watcher thread closes waiting
 * connections past the join timeout and writes the counted drops and admissions to the log in
 * sums. The client's watcher closes a connection that gets no setup reply in time.
 */
#include "skat/net/NetworkAdapters.h"

#include "skat/engine/TableServices.h"
#include "skat/engine/TableTypes.h"
#include "skat/net/FrameLog.h"
#include "skat/net/ServerDialogs.h"
#include "skat/net/SkatNetworkMessage.h"
#include "vordix/Utf8.h"
#include "vordix/ipc/AsyncMessage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The port SKAT_NETWORK_PORT names: its whole text a number from 1 to 65535.
std::optional<std::uint16_t> portSetting(const char* text)
{
    // At most five characters, so the number cannot overflow: "8080" gives 8080, while "0",
    // "99999" and "123456" are all refused, as is any sign or blank.
    if (!text || !*text || std::strlen(text) > 5)
        return std::nullopt;
    long port = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        port = port * 10 + (*c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

} // namespace

// Unset or unusable: the built-in GAME_PORT.
std::uint16_t gamePort() { return portSetting(std::getenv("SKAT_NETWORK_PORT")).value_or(GAME_PORT); }

std::optional<std::string> unusableGamePortSetting()
{
    const char* text = std::getenv("SKAT_NETWORK_PORT");
    // An unset or empty variable is not a bad setting; only a text that portSetting refuses is
    // returned.
    if (!text || !*text || portSetting(text))
        return std::nullopt;
    return std::string(text);
}

bool gamePortSettingUsable()
{
    const std::optional<std::string> unusable = unusableGamePortSetting();
    if (!unusable)
        return true;
    // Told as it stands, within reason.
    const std::wstring value = vordix::fromUtf8(unusable->substr(0, 40));
    tableServices()->log(L"SKAT_NETWORK_PORT names no port: " + value);
    serverDialogs()->networkProblem(SERVER_DIALOGS::NOTICE_PORT_SETTING_UNUSABLE, value);
    return false;
}

bool sendGameFrame(VORDIX_IPC::IIPCServer& manager, std::uint32_t connectionId, std::uint8_t tag,
                   const GameFrame& frame)
{
    VORDIX_IPC::CAsyncMessage message(connectionId, tag);
    message.setServer(&manager);
    // The size counts the terminating zero that c_str guarantees; receive cuts the text at the
    // first zero.
    message.setData(frame.text.c_str(), static_cast<std::uint32_t>(frame.text.size() + 1));
    // Each picture becomes one part after the text, in the frame's order, so the receiver finds it
    // at part 1, 2 and so on.
    for (const std::string& picture : frame.pictures)
        message.addData(picture.data(), static_cast<std::uint32_t>(picture.size()));
    logGameFrame(true, connectionId, tag, frame.text, frame.pictures);
    return message.send();
}

namespace {

// Gives each client object a number of its own; its SERVER_DISCONNECTED notice is posted under
// that number, not under a connection id.
std::atomic<std::uint32_t> clientSerials{0};

// A local notice of an ended connection, posted like a received message.
void postEnded(const MessagePosting& post, int kind, std::uint32_t connectionId)
{
    post(PostedMessage::local(streamToXml(SKAT_NETWORKMESSAGE(kind)), connectionId));
}

} // namespace

// ---------------------------------------------------------------- recipient

SKAT_IPC_RECIPIENT::SKAT_IPC_RECIPIENT(std::uint8_t tag, MessagePosting post, DropLog dropped)
    : tag_(tag)
    , post_(std::move(post))
    , dropped_(std::move(dropped))
{
}

void SKAT_IPC_RECIPIENT::receive(VORDIX_IPC::IMessage& message)
{
    // Only asynchronous messages carry game frames.
    if (message.isSync())
        return;
    const std::uint32_t from = message.getRecipient();
    // Told by the limit it passed, not by its own size: the sums of a
    // peer's drops are told by what happened.
    const auto drop = [&](const std::wstring& why) {
        if (dropped_)
            dropped_(from, L"message dropped, " + why);
    };
    std::uint32_t length = 0;
    const std::uint8_t* text = message.getData(length);
    if (!text || length == 0)
        return drop(L"no text");
    if (length > MAX_GAME_TEXT_BYTES)
        return drop(L"text of more than " + std::to_wstring(MAX_GAME_TEXT_BYTES) + L" bytes");
    const std::uint32_t parts = message.getPartCount();
    // Part 0 is the text, so a message may carry at most MAX_PICTURE_PARTS pictures.
    if (parts - 1 > MAX_PICTURE_PARTS)
        return drop(L"more than " + std::to_wstring(MAX_PICTURE_PARTS + 1) + L" parts");
    std::string xml(reinterpret_cast<const char*>(text), length);
    // The text travels with its terminating zero; nothing after a zero counts.
    xml.resize(std::min(xml.size(), xml.find('\0')));
    std::vector<std::string> pictures;
    for (std::uint32_t i = 1; i < parts; ++i) {
        std::uint32_t size = 0;
        const std::uint8_t* bytes = message.getPart(i, size);
        // A single oversized picture drops the whole message, text included.
        if (size > MAX_PICTURE_BYTES)
            return drop(L"picture of more than " + std::to_wstring(MAX_PICTURE_BYTES) + L" bytes");
        // A part without data becomes an empty picture, so each picture keeps its index.
        pictures.emplace_back(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? size : 0);
    }
    logGameFrame(false, from, tag_, xml, pictures);
    post_(PostedMessage::received(from, std::move(xml), std::move(pictures)));
}

// ---------------------------------------------------------------- server

// The manager refuses unheard beyond its limit: the waiting pool, the two
// guests and a newcomer stay within it.
static_assert(SKAT_IPC_SERVER::MAX_WAITING + 2 + 1 <= VORDIX_IPC::CIPCServer_imp::Timings{}.maxConnections);

SKAT_IPC_SERVER::SKAT_IPC_SERVER(VORDIX_IPC::CIPCServer_imp& manager, MessagePosting post, NetworkLog log)
    : manager_(manager)
    , recipient_(
          VORDIX_IPC::SERVER_CHANNEL_TAG,
          [this, post](PostedMessage message) {
              // Marks the waiting connection as having spoken, or as having asked to join, before
              // the queue sees the message.
              heard(message);
              post(std::move(message));
          },
          [this](std::uint32_t connectionId, const std::wstring& why) {
              // A dropped message counts against a connection that has not joined, which makes it
              // the first to be evicted.
              heardNoSkat(connectionId);
              noteDropped(connectionId, why);
          })
    , post_(std::move(post))
    , log_(std::move(log))
    , watcher_([this] { watch(); })
{
}

SKAT_IPC_SERVER::~SKAT_IPC_SERVER()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the watcher cannot miss it between its check and its wait.
        stopping_ = true;
    }
    wake_.notify_all();
    watcher_.join();
}

// Callers hold mutex_. Only connections that have not joined count toward the pool.
bool SKAT_IPC_SERVER::poolIsFull() const
{
    std::size_t waiting = 0;
    for (const auto& [id, client] : clients_)
        waiting += client.joined ? 0 : 1;
    return waiting >= MAX_WAITING;
}

// Callers hold mutex_. With a full pool, the connection that leaves is the waiting one that has
// not asked to join and ranks lowest: first NO_SKAT, then NOTHING, then SPOKE, and within a rank
// the earliest accepted. For example, a silent connection accepted at t1 leaves before a silent
// one accepted at t2; a connection that sent non-Skat text leaves before both. If every waiting
// connection has asked, leaving stays 0 and the newcomer is refused.
SKAT_IPC_SERVER::Admission SKAT_IPC_SERVER::admit(const std::vector<std::uint32_t>& spokeSince) const
{
    if (!poolIsFull())
        return {true, 0};
    // Lowest first: what the connection showed of itself, then how long it
    // has waited.
    enum Shown { NO_SKAT, NOTHING, SPOKE };
    using Rank = std::pair<Shown, std::chrono::steady_clock::time_point>;
    std::uint32_t leaving = 0;
    Rank lowest;
    for (const auto& [id, client] : clients_) {
        if (client.joined || client.asked)
            continue;
        const bool spoke = client.spoke || std::find(spokeSince.begin(), spokeSince.end(), id) != spokeSince.end();
        const Rank rank{client.noSkat ? NO_SKAT : spoke ? SPOKE : NOTHING, client.accepted};
        if (leaving == 0 || rank < lowest) {
            leaving = id;
            lowest = rank;
        }
    }
    return {leaving != 0, leaving};
}

std::wstring SKAT_IPC_SERVER::takeAdmissionSummary()
{
    if (!hasAdmissionNews())
        return {};
    std::wstring summary = L"Connections that had not joined: " + std::to_wstring(endedSinceSummary_) + L" ended ("
                           + std::to_wstring(evictedSinceSummary_) + L" of them making room for newcomers), "
                           + std::to_wstring(refusedSinceSummary_)
                           + L" newcomers refused (every waiting one had asked to join)";
    // The counts start again from zero after each summary.
    refusedSinceSummary_ = 0;
    evictedSinceSummary_ = 0;
    endedSinceSummary_ = 0;
    return summary;
}

std::vector<std::wstring> SKAT_IPC_SERVER::takeLogSummary()
{
    std::vector<std::wstring> lines;
    if (hasAdmissionNews())
        lines.push_back(takeAdmissionSummary());
    // One line per connection and reason, with the count when the same drop happened more than
    // once.
    for (const auto& [dropped, count] : droppedSinceSummary_)
        lines.push_back(L"Connection " + std::to_wstring(dropped.first) + L": " + dropped.second
                        + (count > 1 ? L" (" + std::to_wstring(count) + L" times)" : L""));
    droppedSinceSummary_.clear();
    return lines;
}

void SKAT_IPC_SERVER::noteDropped(std::uint32_t connectionId, const std::wstring& what)
{
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        // Checked before the count grows, so that only the first news wakes the watcher.
        first = !hasLogNews();
        ++droppedSinceSummary_[{connectionId, what}];
    }
    // The watcher waits for news only when there was none.
    if (first)
        wake_.notify_all();
}

bool SKAT_IPC_SERVER::connectionAccepted(std::uint32_t connectionId)
{
    // A program that joins speaks at once: its first bytes are often there
    // before the connection is taken from the queue.
    const bool spoke = manager_.hasUnreadInput(connectionId);
    // A program that joins says hello just after its connection is made:
    // a waiting one that seemed silent is asked again before it is judged
    // (outside the lock: the manager's is taken).
    std::vector<std::uint32_t> silent;
    {
        std::lock_guard lock(mutex_);
        // Only with a full pool can eviction happen, so only then are silent waiting connections
        // asked again.
        if (poolIsFull())
            for (const auto& [id, client] : clients_)
                if (!client.joined && !client.asked && !client.spoke && !client.noSkat)
                    silent.push_back(id);
    }
    std::vector<std::uint32_t> spokeSince;
    // Polled without mutex_, because the manager takes its own lock.
    for (std::uint32_t id : silent)
        if (manager_.hasUnreadInput(id))
            spokeSince.push_back(id);
    Admission admission;
    {
        std::lock_guard lock(mutex_);
        // The ranking and the counts are taken together, so the summary matches the decisions.
        admission = admit(spokeSince);
        // Counted, and told in the log in sums: a peer that comes back at
        // once must not write a line each time.
        if (!admission.accepted)
            ++refusedSinceSummary_;
        else if (admission.dropped != 0)
            ++evictedSinceSummary_;
    }
    if (!admission.accepted) {
        // Refused at once, before it has threads of its own.
        wake_.notify_all();
        // A refused newcomer gets the busy notice and is never recorded in clients_.
        sendBusyNotice(connectionId);
        return false;
    }
    // Outside the lock: the dropped connection's end is told on the way.
    if (admission.dropped != 0) {
        // The evicted connection hears the busy notice before it is removed.
        sendBusyNotice(admission.dropped);
        manager_.removeConnection(admission.dropped, true);
    }
    {
        std::lock_guard lock(mutex_);
        // The entry exists before the recipient is set, so the first message already finds it in
        // heard.
        Client& client = clients_[connectionId];
        client.accepted = std::chrono::steady_clock::now();
        client.spoke = spoke;
    }
    // The watcher's next deadline may now be this connection's.
    wake_.notify_all();
    manager_.setRecipient(connectionId, &recipient_);
    return true;
}

void SKAT_IPC_SERVER::sendBusyNotice(std::uint32_t connectionId)
{
    GameFrame notice;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and sent outside it, since sending goes through the manager.
        notice = busyNotice_;
    }
    // A program that waited hears why its connection ends: not that no
    // Skat table answered there.
    if (!notice.text.empty())
        sendGameFrame(manager_, connectionId, VORDIX_IPC::CLIENT_CHANNEL_TAG, notice);
}

void SKAT_IPC_SERVER::heard(const PostedMessage& message)
{
    const std::uint32_t from = message.senderId();
    {
        std::lock_guard lock(mutex_);
        const auto it = clients_.find(from);
        // Joined connections are no longer tracked for admission.
        if (it == clients_.end() || it->second.joined)
            return;
        it->second.spoke = true;
    }
    // Only a waiting connection's messages are read here, outside the lock.
    SKAT_NETWORKMESSAGE read;
    // Unreadable text marks the connection as no Skat program.
    if (streamFromXml(message.text(), read) != STREAM_READ_OK)
        return heardNoSkat(from);
    // Only a SETUP_REQUEST exempts a connection from timeout and eviction.
    if (read.kind != SETUP_REQUEST)
        return;
    std::lock_guard lock(mutex_);
    if (const auto it = clients_.find(from); it != clients_.end())
        it->second.asked = true;
}

void SKAT_IPC_SERVER::heardNoSkat(std::uint32_t connectionId)
{
    std::lock_guard lock(mutex_);
    if (const auto it = clients_.find(connectionId); it != clients_.end() && !it->second.joined)
        it->second.noSkat = true;
}

void SKAT_IPC_SERVER::connectionClosed(std::uint32_t connectionId)
{
    {
        std::lock_guard lock(mutex_);
        if (const auto it = clients_.find(connectionId); it != clients_.end()) {
            // Only connections that never joined count as ended in the admission summary.
            endedSinceSummary_ += it->second.joined ? 0 : 1;
            clients_.erase(it);
        }
    }
    wake_.notify_all();
    // Posted for every closed connection, even one not in clients_.
    postEnded(post_, CLIENT_DISCONNECTED, connectionId);
}

bool SKAT_IPC_SERVER::firstHello(std::uint32_t connectionId)
{
    std::lock_guard lock(mutex_);
    const auto it = clients_.find(connectionId);
    // True once per known connection; an unknown connection or a second hello gets false.
    if (it == clients_.end() || it->second.greeted)
        return false;
    it->second.greeted = true;
    return true;
}

bool SKAT_IPC_SERVER::wasGreeted(std::uint32_t connectionId) const
{
    std::lock_guard lock(mutex_);
    const auto it = clients_.find(connectionId);
    return it != clients_.end() && it->second.greeted;
}

void SKAT_IPC_SERVER::setJoinTimeout(std::chrono::milliseconds timeout)
{
    {
        std::lock_guard lock(mutex_);
        joinTimeout_ = timeout;
    }
    wake_.notify_all();
}

void SKAT_IPC_SERVER::setTimeoutNotice(const GameFrame& notice)
{
    std::lock_guard lock(mutex_);
    timeoutNotice_ = notice;
}

void SKAT_IPC_SERVER::setBusyNotice(const GameFrame& notice)
{
    std::lock_guard lock(mutex_);
    busyNotice_ = notice;
}

void SKAT_IPC_SERVER::markRefused(std::uint32_t connectionId)
{
    std::lock_guard lock(mutex_);
    // A refused connection is again subject to the join timeout and to eviction.
    if (const auto it = clients_.find(connectionId); it != clients_.end())
        it->second.asked = false;
}

void SKAT_IPC_SERVER::markJoined(std::uint32_t connectionId)
{
    std::lock_guard lock(mutex_);
    if (const auto it = clients_.find(connectionId); it != clients_.end())
        it->second.joined = true;
}

bool SKAT_IPC_SERVER::hasClient(std::uint32_t connectionId) const
{
    std::lock_guard lock(mutex_);
    return clients_.count(connectionId) != 0;
}

bool SKAT_IPC_SERVER::hasJoined(std::uint32_t connectionId) const
{
    std::lock_guard lock(mutex_);
    const auto it = clients_.find(connectionId);
    return it != clients_.end() && it->second.joined;
}

std::vector<std::uint32_t> SKAT_IPC_SERVER::clients() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> ids;
    for (const auto& entry : clients_)
        ids.push_back(entry.first);
    return ids;
}

bool SKAT_IPC_SERVER::sendTo(std::uint32_t connectionId, const GameFrame& frame)
{
    // Unknown connections are skipped.
    return hasClient(connectionId) && sendGameFrame(manager_, connectionId, VORDIX_IPC::CLIENT_CHANNEL_TAG, frame);
}

void SKAT_IPC_SERVER::sendToAll(const GameFrame& frame)
{
    // Only joined guests; the waiting connections get nothing.
    for (std::uint32_t id : clients())
        if (hasJoined(id))
            sendGameFrame(manager_, id, VORDIX_IPC::CLIENT_CHANNEL_TAG, frame);
}

void SKAT_IPC_SERVER::sendToEveryoneAtTheTable(const GameFrame& frame)
{
    for (std::uint32_t id : clients())
        if (seesTheTable(id))
            sendGameFrame(manager_, id, VORDIX_IPC::CLIENT_CHANNEL_TAG, frame);
}

void SKAT_IPC_SERVER::watch()
{
    std::unique_lock lock(mutex_);
    // Set one interval back, so the first news is logged at once.
    auto lastSummary = std::chrono::steady_clock::now() - LOG_SUMMARY_INTERVAL;
    const auto tell = [&](const std::vector<std::wstring>& lines) {
        if (lines.empty() || !log_)
            return;
        // The log callback runs without mutex_, so it may call into this server.
        lock.unlock();
        for (const std::wstring& line : lines)
            log_(line);
        lock.lock();
    };
    while (!stopping_) {
        const auto now = std::chrono::steady_clock::now();
        // With no news and no waiting connection, the watcher sleeps at most an hour unless woken.
        auto next = now + std::chrono::hours(1);
        if (hasLogNews()) {
            if (now >= lastSummary + LOG_SUMMARY_INTERVAL) {
                lastSummary = now;
                tell(takeLogSummary());
                // The state may have changed while unlocked, so the loop starts over.
                continue;
            }
            // News that came too soon waits for the interval to pass since the last summary.
            next = lastSummary + LOG_SUMMARY_INTERVAL;
        }
        std::vector<std::uint32_t> late;
        for (const auto& [id, client] : clients_) {
            // A connection that has joined or asked to join has no deadline.
            if (client.joined || client.asked)
                continue;
            // A change of joinTimeout_ applies to every waiting connection, even those accepted
            // earlier.
            const auto deadline = client.accepted + joinTimeout_;
            if (deadline <= now)
                late.push_back(id);
            else
                next = std::min(next, deadline);
        }
        if (!late.empty()) {
            // Copied before unlocking; the sends and removals run without mutex_.
            const GameFrame notice = timeoutNotice_;
            lock.unlock();
            for (std::uint32_t id : late) {
                if (log_)
                    log_(L"Connection " + std::to_wstring(id) + L" did not join in time and is closed");
                // The guest hears why before the connection ends.
                if (!notice.text.empty())
                    sendGameFrame(manager_, id, VORDIX_IPC::CLIENT_CHANNEL_TAG, notice);
                manager_.removeConnection(id, true);
            }
            lock.lock();
            // The removals change clients_, so the loop runs again before it waits.
            continue;
        }
        wake_.wait_until(lock, next);
    }
    // News still counted at shutdown is logged before the thread ends.
    tell(takeLogSummary());
}

// ---------------------------------------------------------------- client

SKAT_IPC_CLIENT::SKAT_IPC_CLIENT(VORDIX_IPC::CIPCServer_imp& manager, MessagePosting post, NetworkLog log)
    : manager_(manager)
    , recipient_(
          VORDIX_IPC::CLIENT_CHANNEL_TAG,
          [this, post](PostedMessage message) {
              heard(message);
              post(std::move(message));
          },
          [log](std::uint32_t connectionId, const std::wstring& why) {
              if (log)
                  log(L"Connection " + std::to_wstring(connectionId) + L": " + why);
          })
    , post_(std::move(post))
    , log_(std::move(log))
    , serial_(++clientSerials)
    , watcher_([this] { watch(); })
{
}

SKAT_IPC_CLIENT::~SKAT_IPC_CLIENT()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watcher_.join();
}

void SKAT_IPC_CLIENT::setAnswerTimeout(std::chrono::milliseconds timeout)
{
    {
        std::lock_guard lock(mutex_);
        answerTimeout_ = timeout;
    }
    wake_.notify_all();
}

void SKAT_IPC_CLIENT::connected(std::uint32_t connectionId)
{
    {
        std::lock_guard lock(mutex_);
        connectedAt_ = std::chrono::steady_clock::now();
        // The answer clock starts at the connection; the watcher closes the connection if no
        // SETUP_REPLY comes within answerTimeout_.
        awaitingAnswer_ = true;
    }
    wake_.notify_all();
    serverId_ = connectionId;
    lastId_ = connectionId;
    // The ids are set before the recipient, so what arrives next can be sent back to the host.
    manager_.setRecipient(connectionId, &recipient_);
}

void SKAT_IPC_CLIENT::heard(const PostedMessage& message)
{
    {
        std::lock_guard lock(mutex_);
        if (!awaitingAnswer_)
            return;
    }
    // Only what arrives before the first answer is read here.
    SKAT_NETWORKMESSAGE read;
    // Any SETUP_REPLY ends the wait, whatever its code; other messages leave it running.
    if (streamFromXml(message.text(), read) != STREAM_READ_OK || read.kind != SETUP_REPLY)
        return;
    std::lock_guard lock(mutex_);
    awaitingAnswer_ = false;
}

void SKAT_IPC_CLIENT::watch()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!awaitingAnswer_) {
            // With no answer awaited, the watcher sleeps until connected or stopping wakes it.
            wake_.wait(lock);
            continue;
        }
        const auto deadline = connectedAt_ + answerTimeout_;
        if (std::chrono::steady_clock::now() < deadline) {
            wake_.wait_until(lock, deadline);
            continue;
        }
        awaitingAnswer_ = false;
        const std::uint32_t id = serverId_.load();
        // The connection already ended, and disconnected has handled it.
        if (id == 0)
            continue;
        // The caller can tell a host that never answered from one that ended the game.
        noSkatHost_ = true;
        lock.unlock();
        if (log_)
            log_(L"Connection " + std::to_wstring(id) + L": no Skat host answered, the connection is closed");
        // Called without mutex_, in case the disconnection calls back into disconnected.
        manager_.disconnect(id);
        lock.lock();
    }
}

void SKAT_IPC_CLIENT::disconnected()
{
    {
        std::lock_guard lock(mutex_);
        // What ends before the first setup reply was no Skat host, unless
        // this program ended it.
        if (awaitingAnswer_ && !leaving_)
            noSkatHost_ = true;
        awaitingAnswer_ = false;
    }
    // After this, sendToHost returns false without sending.
    serverId_ = 0;
    postEnded(post_, SERVER_DISCONNECTED, serial_);
}

bool SKAT_IPC_CLIENT::sendToHost(const GameFrame& frame)
{
    const std::uint32_t id = serverId_.load();
    return id != 0 && sendGameFrame(manager_, id, VORDIX_IPC::SERVER_CHANNEL_TAG, frame);
}

void SKAT_IPC_CLIENT::disconnectFromServer()
{
    // Set first, so that an end arriving before the setup reply is not taken for a missing Skat
    // host.
    leaving_ = true;
    // lastId_ still holds the last connection after serverId_ was cleared.
    manager_.disconnect(lastId_.load());
}
