/*
 * Keeps the state that one connection's threads share. sendFrame writes whole frames one at a time
 * under a send mutex and shuts the socket down on any failed write. The receiving thread stamps
 * frame progress into an atomic tick count that the heartbeat thread reads, and the heartbeat
 * figures sit behind a second mutex. The connection id is taken at construction and returned at
 * destruction.
 */
#include "vordix/ipc/SocketInfo.h"

#include "vordix/IdPool.h"
#include "vordix/ipc/HeartbeatThread.h"
#include "vordix/ipc/ReceivingThread.h"

namespace VORDIX_IPC {

// The progress stamp starts at construction time, so a connection with no input yet is measured
// from its start.
CSocketInfo::CSocketInfo(SocketHandle socket)
    : m_socket(std::move(socket))
    , m_id(allocateConnectionId())
    , m_lastFrameUnderWay(std::chrono::steady_clock::now().time_since_epoch().count())
{
}

CSocketInfo::~CSocketInfo()
{
    // The manager has stopped both threads before the last holder lets go.
    m_heartbeat.reset();
    m_receiver.reset();
    // The id goes back to the pool only after both threads are destroyed.
    releaseConnectionId(m_id);
}

void CSocketInfo::setReceiver(std::unique_ptr<CReceivingThread> thread) { m_receiver = std::move(thread); }

void CSocketInfo::setHeartbeat(std::unique_ptr<CHeartbeatThread> thread) { m_heartbeat = std::move(thread); }

bool CSocketInfo::sendFrame(const uint8_t* frame, size_t length, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (sendAll(m_socket, frame, length, timeoutMs))
        return true;
    // Shutdown, not close, wakes a blocked receiver while the descriptor stays valid for the other
    // holders.
    if (m_socket)
        m_socket->shutdown();
    return false;
}

void CSocketInfo::noteFrameUnderWay()
{
    m_lastFrameUnderWay.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

std::chrono::steady_clock::time_point CSocketInfo::lastFrameUnderWay() const
{
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(m_lastFrameUnderWay.load(std::memory_order_relaxed)));
}

void CSocketInfo::storeHeartbeat(double load, timespec lastAnswer, int roundTripMs)
{
    std::lock_guard<std::mutex> lock(m_figuresMutex);
    m_load = load;
    m_lastHeartbeat = lastAnswer;
    m_roundTripMs = roundTripMs;
}

void CSocketInfo::setPeriodMs(int periodMs)
{
    std::lock_guard<std::mutex> lock(m_figuresMutex);
    m_periodMs = periodMs;
}

// Before the first heartbeat the load is 0.0, so a new connection counts as healthy.
bool CSocketInfo::isHealthy() const { return getLoad() <= 1.0; }

int CSocketInfo::getRoundTripMs() const
{
    std::lock_guard<std::mutex> lock(m_figuresMutex);
    return m_roundTripMs;
}

int CSocketInfo::getPeriod() const
{
    std::lock_guard<std::mutex> lock(m_figuresMutex);
    // Whole seconds, truncated: 2500 ms gives 2.
    return m_periodMs / 1000;
}

timespec CSocketInfo::getLastHeartbeatTime() const
{
    std::lock_guard<std::mutex> lock(m_figuresMutex);
    return m_lastHeartbeat;
}

double CSocketInfo::getLoad() const
{
    std::lock_guard<std::mutex> lock(m_figuresMutex);
    return m_load;
}

} // namespace VORDIX_IPC
