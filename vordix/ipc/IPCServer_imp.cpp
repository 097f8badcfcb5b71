/*
 * Implements the process-wide IPC manager, which is idle, a listening server, or a client holding
 * the connection it made. Connections are kept in m_connections by id as shared CSocketInfo, so a
 * sender keeps one alive while it sends outside the lock. Each method takes m_mutex only to check
 * state and copy what it needs, then does socket I/O, thread joins and owner callbacks without it.
 * removeConnection tears a connection down in a fixed order and counts itself in
 * m_removalsInProgress, which closeAll, disconnect and the destructor wait on. Threads that cannot
 * join themselves are parked, and reapFinished joins or releases them from another thread.
 */
#include "vordix/ipc/IPCServer_imp.h"

#include "vordix/ThreadSuspender.h"
#include "vordix/Utf8.h"
#include "vordix/ipc/Frame.h"
#include "vordix/ipc/HeartbeatThread.h"
#include "vordix/ipc/ListeningThread.h"
#include "vordix/ipc/OfferedService.h"
#include "vordix/ipc/ReceivingThread.h"
#include "vordix/ipc/SocketInfo.h"

#include <algorithm>
#include <vector>

namespace VORDIX_IPC {

IIPCServer& defaultIPCServer() { return CIPCServer_imp::instance(); }

CIPCServer_imp& CIPCServer_imp::instance()
{
    // The pointer is never deleted here, so destruction of statics at exit does not run the
    // destructor.
    static CIPCServer_imp* manager = new CIPCServer_imp;
    return *manager;
}

namespace {
// The managers whose connection this thread is removing right now: a wait
// for the removals of other threads must not count the thread's own.
thread_local std::vector<const CIPCServer_imp*> t_removing;
} // namespace

CIPCServer_imp::CIPCServer_imp() = default;

CIPCServer_imp::~CIPCServer_imp()
{
    // closeAll tears down a server; removeAllConnections(false) then removes any client connection
    // without notifying; stop drops the service and listener.
    closeAll();
    removeAllConnections(false);
    stop();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits until removals under way on every thread have ended, so none touches the manager
        // after it is freed.
        m_removalDone.wait(lock, [this] { return m_removalsInProgress == 0; });
    }
    reapFinished();
}

bool CIPCServer_imp::startServer(IServer* callback, int heartbeatSeconds)
{
    std::shared_ptr<COfferedService> service;
    uint16_t port;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // offerService must come first; only an idle manager with no listener starts.
        if (m_state != IPC_IDLE || m_listener || !m_service)
            return false;
        SocketHandle listening = openListeningSocket(m_service->getPort());
        if (!listening)
            return false;
        auto listener = std::make_unique<CListeningThread>(
            listening, [this](SocketHandle accepted) { onAccepted(std::move(accepted)); });
        if (!listener->start())
            return false;
        // A heartbeatSeconds value below 1 disables heartbeats (0); otherwise a positive timings
        // override wins, or else seconds times 1000, so 5 gives 5000 ms.
        m_heartbeatPeriodMs = heartbeatSeconds < 1              ? 0
                              : m_timings.heartbeatPeriodMs > 0 ? m_timings.heartbeatPeriodMs
                                                                : heartbeatSeconds * 1000;
        m_server = callback;
        m_state = IPC_SERVER;
        m_listener = std::move(listener);
        // The copied shared_ptr keeps the service alive for registration after the lock is
        // released.
        service = m_service;
        port = m_listener->getPort();
    }
    // Advertising may fail (no DNS-SD on this machine); the server keeps
    // listening. Outside the manager's lock: the DNS-SD library has locks of
    // its own. A stop meanwhile lets go of the service, which is withdrawn
    // when this call lets go of it too.
    return service->registerService(port);
}

bool CIPCServer_imp::startServerWithoutHeartbeat(IServer* callback) { return startServer(callback, 0); }

void CIPCServer_imp::stop()
{
    std::shared_ptr<COfferedService> service;
    std::unique_ptr<CListeningThread> listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        service = std::move(m_service);
        listener = std::move(m_listener);
    }
    // The advertisement is released before the listener stops, outside the lock.
    service.reset();
    if (!listener)
        return;
    listener->stop();
    // A listener that was not parked is destroyed when this function returns, on another thread
    // than its own.
    if (listener->isCurrentThread()) {
        // Stopped from a callback on the listening thread: joined later.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finishedListeners.push_back(std::move(listener));
    }
}

void CIPCServer_imp::closeAll()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A client or idle manager returns at once; disconnect handles clients.
        if (m_state != IPC_SERVER)
            return;
    }
    stop();
    // Each connection is removed with the server told through connectionClosed.
    removeAllConnections(true);
    // A receiving thread that saw its peer go is still telling the owner;
    // the owner may be freed as soon as this returns.
    waitForOtherRemovals();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The state returns to idle only after all removals have ended, so a new start cannot
        // overlap the teardown.
        m_state = IPC_IDLE;
        m_server = nullptr;
        m_heartbeatPeriodMs = 0;
    }
    reapFinished();
}

bool CIPCServer_imp::offerService(uint16_t port, const std::wstring& instanceName, const std::wstring& serviceType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only one service is offered at a time; a second offer fails until stop lets go of the first.
    if (m_service)
        return false;
    m_service = std::make_shared<COfferedService>(port, instanceName, serviceType);
    return true;
}

bool CIPCServer_imp::connectToAddress(IClient* callback, uint32_t address, uint16_t port)
{
    int timeoutMs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != IPC_IDLE || m_connecting)
            return false;
        // m_connecting reserves the single connect attempt, so a concurrent connect fails while
        // the blocking connect runs unlocked; connectWith clears it whatever the outcome.
        m_connecting = true;
        timeoutMs = m_timings.connectTimeoutMs;
    }
    return connectWith(callback, connectSocket(address, port, timeoutMs));
}

bool CIPCServer_imp::connectToHost(IClient* callback, const std::wstring& host, uint16_t port)
{
    int timeoutMs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != IPC_IDLE || m_connecting)
            return false;
        m_connecting = true;
        timeoutMs = m_timings.connectTimeoutMs;
    }
    // The host name goes to the resolver as UTF-8.
    return connectWith(callback, resolveHostAddress(vordix::toUtf8(host), port, timeoutMs));
}

bool CIPCServer_imp::connectWith(IClient* callback, SocketHandle socket)
{
    reapFinished();
    uint32_t id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connecting = false;
        // State is checked again because startServer does not look at m_connecting, so a server
        // may have started during the connect; a failed or late socket is dropped with its handle.
        if (!socket || m_state != IPC_IDLE)
            return false;
        auto info = std::make_shared<CSocketInfo>(std::move(socket));
        id = info->getId();
        m_connections[id] = std::move(info);
        m_state = IPC_CLIENT;
        m_client = callback;
    }
    // The owner learns of the connection outside the lock, so it may send or set recipients from
    // the callback.
    if (callback)
        callback->connected(id);
    return true;
}

void CIPCServer_imp::disconnect(uint32_t connectionId)
{
    bool client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        client = m_state == IPC_CLIENT;
    }
    // Only a client removes here; on a server the call only waits.
    if (client)
        removeConnection(connectionId, true);
    // The connection may be ending on its receiving thread (the peer went):
    // the caller may free the client as soon as this returns. A receiving
    // thread itself does not wait: the removal may be joining it.
    if (!CReceivingThread::onAnyReceivingThread())
        waitForOtherRemovals();
}

void CIPCServer_imp::waitForOtherRemovals()
{
    // Removals this thread is itself doing for this manager (for example when disconnect is called
    // from a disconnected callback) are excluded: own is 1 there, so the wait ends at 1 rather
    // than 0.
    const int own = int(std::count(t_removing.begin(), t_removing.end(), this));
    std::unique_lock<std::mutex> lock(m_mutex);
    m_removalDone.wait(lock, [this, own] { return m_removalsInProgress == own; });
}

bool CIPCServer_imp::setRecipient(uint32_t connectionId, IRecipient* recipient)
{
    if (!recipient)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto info = findConnection(connectionId);
    if (!info)
        return false;
    // The first recipient creates and starts the receiving thread; later ones join it, and the
    // heartbeat is only started once.
    if (info->receiver()) {
        info->receiver()->addRecipient(recipient);
        return true;
    }
    info->setReceiver(std::make_unique<CReceivingThread>(*this, *info));
    info->receiver()->addRecipient(recipient);
    info->receiver()->start();
    // Only a server with a period of at least 1 ms runs heartbeats.
    if (m_state == IPC_SERVER && m_heartbeatPeriodMs >= 1) {
        info->setHeartbeat(
            std::make_unique<CHeartbeatThread>(*this, *info, m_heartbeatPeriodMs, m_timings.missedHeartbeats));
        info->heartbeat()->start();
    }
    return true;
}

bool CIPCServer_imp::sendSyncMessage(ISyncMessage& request)
{
    std::shared_ptr<CSocketInfo> info;
    int timeoutMs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == IPC_IDLE || request.getChannelTag() == NO_CHANNEL_TAG)
            return false;
        info = findConnection(request.getRecipient());
        // Without a receiving thread no answer could ever arrive.
        if (!info || !info->receiver())
            return false;
        timeoutMs = m_timings.sendTimeoutMs;
    }
    uint32_t length = 0;
    uint8_t* frame = request.getBuffer(length);
    if (!frame || !isAcceptableFrameLength(length))
        return false;
    // The header is written in place into the message's own buffer: total length, version,
    // channel, request kind, 0 and the message id that the reply must carry.
    writeFrameHeader(frame, {length, FRAME_VERSION, request.getChannelTag(), FRAME_REQUEST, 0, request.getMessageId()});

    CReceivingThread& receiver = *info->receiver();
    // The request is registered as waiting before anything is sent, so the receiving thread can
    // match the reply.
    if (!receiver.addWaiting(request))
        return false; // the connection has just ended
    // Sending inside the suspend action: the reply cannot overtake the wait.
    request.setSuspendAction([info, frame, length, timeoutMs] { return info->sendFrame(frame, length, timeoutMs); });
    request.waitForReply();
    request.setSuspendAction({});
    // The request is unregistered whatever the outcome (answered, timed out or connection lost).
    receiver.removeWaiting(request);
    return request.isAnswered();
}

bool CIPCServer_imp::sendAsyncMessage(IMessage& message)
{
    if (message.getChannelTag() == NO_CHANNEL_TAG)
        return false;
    return sendHeaderAndFrame(message, FRAME_ONE_WAY, message.getChannelTag(), 0);
}

bool CIPCServer_imp::sendReplyMessage(ISyncMessage& reply)
{
    return sendHeaderAndFrame(reply, FRAME_REPLY, reply.getChannelTag(), reply.getMessageId());
}

// Shared by one-way messages (message id 0) and replies (the request's id).
bool CIPCServer_imp::sendHeaderAndFrame(IMessage& message, uint8_t kind, uint8_t channelTag, uint32_t messageId)
{
    std::shared_ptr<CSocketInfo> info;
    int timeoutMs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == IPC_IDLE)
            return false;
        info = findConnection(message.getRecipient());
        if (!info)
            return false;
        timeoutMs = m_timings.sendTimeoutMs;
    }
    uint32_t length = 0;
    uint8_t* frame = message.getBuffer(length);
    if (!frame || !isAcceptableFrameLength(length))
        return false;
    writeFrameHeader(frame, {length, FRAME_VERSION, channelTag, kind, 0, messageId});
    return info->sendFrame(frame, length, timeoutMs);
}

bool CIPCServer_imp::sendRefusal(uint32_t connectionId, uint32_t messageId)
{
    std::shared_ptr<CSocketInfo> info;
    int timeoutMs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == IPC_IDLE)
            return false;
        info = findConnection(connectionId);
        if (!info)
            return false;
        timeoutMs = m_timings.sendTimeoutMs;
    }
    uint8_t frame[FRAME_HEADER_SIZE];
    // A refusal is a header-only frame with no channel, naming the refused request by its message
    // id.
    writeFrameHeader(frame, {FRAME_HEADER_SIZE, FRAME_VERSION, NO_CHANNEL_TAG, FRAME_REFUSAL, 0, messageId});
    return info->sendFrame(frame, sizeof frame, timeoutMs);
}

int CIPCServer_imp::getState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

std::shared_ptr<IHeartbeatInfo> CIPCServer_imp::getHeartbeatInfo(uint32_t connectionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The connection object is returned as its heartbeat figures and stays valid after removal;
    // unknown ids give null.
    return findConnection(connectionId);
}

void CIPCServer_imp::setTimings(const Timings& timings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timings = timings;
}

uint16_t CIPCServer_imp::getListeningPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listener ? m_listener->getPort() : 0;
}

size_t CIPCServer_imp::getConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections.size();
}

uint32_t CIPCServer_imp::addConnection(SocketHandle socket)
{
    // The connection object is built before the lock is taken; only the map insert is guarded.
    auto info = std::make_shared<CSocketInfo>(std::move(socket));
    const uint32_t id = info->getId();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections[id] = std::move(info);
    return id;
}

void CIPCServer_imp::onAccepted(SocketHandle socket)
{
    reapFinished();
    IServer* callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Beyond the limit the socket is refused: with maxConnections 4 and four open, a fifth is
        // shut down.
        if (m_state != IPC_SERVER || m_connections.size() >= m_timings.maxConnections) {
            socket->shutdown(); // refused; closed when the handle goes
            return;
        }
        callback = m_server;
    }
    const uint32_t id = addConnection(std::move(socket));
    if (!callback || !callback->connectionAccepted(id))
        removeConnection(id, false);
}

std::string CIPCServer_imp::getPeerAddress(uint32_t connectionId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto info = findConnection(connectionId);
    return info ? peerAddress(info->getSocket()) : std::string();
}

bool CIPCServer_imp::hasUnreadInput(uint32_t connectionId) const
{
    std::shared_ptr<CSocketInfo> info;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        info = findConnection(connectionId);
    }
    // The input check runs outside the lock on the copied pointer.
    return info && VORDIX_IPC::hasUnreadInput(info->getSocket());
}

// The caller must hold m_mutex.
std::shared_ptr<CSocketInfo> CIPCServer_imp::findConnection(uint32_t connectionId) const
{
    auto it = m_connections.find(connectionId);
    return it == m_connections.end() ? nullptr : it->second;
}

void CIPCServer_imp::removeConnection(uint32_t connectionId, bool notify)
{
    std::shared_ptr<CSocketInfo> info;
    bool wasClient;
    IServer* server;
    IClient* client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_connections.find(connectionId);
        // An unknown or already removed id returns at once, so concurrent removals of one id tear
        // it down once.
        if (it == m_connections.end())
            return;
        info = std::move(it->second);
        m_connections.erase(it);
        wasClient = m_state == IPC_CLIENT;
        server = m_server;
        client = m_client;
        // The count rises under the same lock as the erase, so a waiter never sees the connection
        // gone without its removal counted.
        ++m_removalsInProgress;
    }
    t_removing.push_back(this);
    // Shutting down first ends the receiving thread's blocking read, so the join below can return.
    if (info->getSocket())
        info->getSocket()->shutdown();
    CReceivingThread* receiver = info->receiver();
    const bool onOwnThread = receiver && receiver->isCurrentThread();
    if (receiver) {
        receiver->join(); // returns at once on its own thread
        // Requests still waiting for replies are resumed as connection lost.
        receiver->closeWaiting(RESUME_CONNECTION_LOST);
    }
    if (info->heartbeat())
        info->heartbeat()->stop();
    if (receiver)
        receiver->notifyRecipientsEnded();
    if (wasClient) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A client becomes idle only when no connection is left, and before the owner is told, so
        // a disconnected callback may connect again.
        if (m_state == IPC_CLIENT && m_connections.empty()) {
            m_state = IPC_IDLE;
            m_client = nullptr;
        }
    }
    if (notify) {
        if (wasClient) {
            if (client)
                client->disconnected();
        } else if (server) {
            server->connectionClosed(connectionId);
        }
    }
    t_removing.erase(std::find(t_removing.begin(), t_removing.end(), this));
    std::lock_guard<std::mutex> lock(m_mutex);
    // A receiving thread cannot join itself; its connection is parked so the thread object lives
    // until reapFinished joins it elsewhere.
    if (onOwnThread)
        m_finished.push_back(std::move(info));
    --m_removalsInProgress;
    m_removalDone.notify_all();
}

void CIPCServer_imp::removeAllConnections(bool notify)
{
    std::vector<uint32_t> ids;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids are copied under the lock, because each removal joins threads and calls owners and
        // must run unlocked.
        for (const auto& [id, info] : m_connections)
            ids.push_back(id);
    }
    for (uint32_t id : ids)
        removeConnection(id, notify);
}

void CIPCServer_imp::reapFinished()
{
    std::vector<std::shared_ptr<CSocketInfo>> finished;
    std::vector<std::unique_ptr<CListeningThread>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping empties the shared lists, so each parked item is handled by one caller only.
        finished.swap(m_finished);
        listeners.swap(m_finishedListeners);
    }
    std::vector<std::shared_ptr<CSocketInfo>> keep;
    for (auto& info : finished) {
        // Parked connections always have a receiver, since only a removal on the receiving thread
        // parks one; those on the current thread are put back for a later call.
        if (info->receiver()->isCurrentThread())
            keep.push_back(std::move(info));
        else
            info->receiver()->join();
    }
    std::vector<std::unique_ptr<CListeningThread>> keepListeners;
    for (auto& listener : listeners) {
        if (listener->isCurrentThread())
            keepListeners.push_back(std::move(listener));
    }
    if (keep.empty() && keepListeners.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& info : keep)
        m_finished.push_back(std::move(info));
    for (auto& listener : keepListeners)
        m_finishedListeners.push_back(std::move(listener));
}

} // namespace VORDIX_IPC
