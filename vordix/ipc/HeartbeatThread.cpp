/*
 * Runs one connection's heartbeat loop on a thread of its own. Each round sends a synchronous
 * heartbeat whose reply timeout never reaches past the cut-off, stores the round trip and load in
 * the connection, then sleeps for the rest of the period. start launches run; stop clears
 * m_running under the mutex, wakes a heartbeat still waiting for its reply and the sleeping
 * thread, and joins unless it is called on the heartbeat thread itself. A peer silent for
 * missedPeriods times the period, with frames still arriving counted as signs of life, has its
 * socket shut down.
 */
#include "vordix/ipc/HeartbeatThread.h"

#include "vordix/ipc/HeartbeatMessage.h"
#include "vordix/ipc/IPCServer.h"
#include "vordix/ipc/SocketInfo.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace VORDIX_IPC {

namespace {
using Clock = std::chrono::steady_clock;

int64_t millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

timespec wallClockNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}
} // namespace

// Both values are clamped to at least 1, so cutOffMs is positive and the load divisions never
// divide by zero.
CHeartbeatThread::CHeartbeatThread(IIPCServer& manager, CSocketInfo& connection, int periodMs, int missedPeriods)
    : m_manager(manager)
    , m_connection(connection)
    , m_periodMs(periodMs < 1 ? 1 : periodMs)
    , m_missedPeriods(missedPeriods < 1 ? 1 : missedPeriods)
{
    m_connection.setPeriodMs(m_periodMs);
}

CHeartbeatThread::~CHeartbeatThread() { stop(); }

void CHeartbeatThread::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void CHeartbeatThread::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
        // run sets and clears m_inFlight under this same lock, so the pointer never names a
        // heartbeat that has already returned from send.
        if (m_inFlight)
            m_inFlight->resume(RESUME_CONNECTION_LOST);
    }
    m_wake.notify_all();
    // A thread cannot join itself (std::thread::join would throw), so a stop on the heartbeat
    // thread leaves it to return from run on its own.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool CHeartbeatThread::sleepUntilNextRound(int64_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A round trip that used up the whole period (zero or negative remainder) skips the wait; the
    // predicate ends the wait early on stop and ignores spurious wakeups.
    if (milliseconds > 0)
        m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !m_running; });
    return m_running;
}

void CHeartbeatThread::run()
{
    Clock::time_point lastAnswer = Clock::now();
    timespec lastAnswerWall = wallClockNow();
    // With a period of 1000 ms and 3 missed periods the peer is cut off after 3000 ms of silence.
    const int64_t cutOffMs = int64_t(m_missedPeriods) * m_periodMs;

    // The peer's last sign of life: an answer, or part of a frame that holds
    // up the answers behind it.
    const auto lastHeard = [&] { return std::max(lastAnswer, m_connection.lastFrameUnderWay()); };

    for (;;) {
        const Clock::time_point start = Clock::now();
        CHeartbeatMessage heartbeat;
        heartbeat.setRecipient(m_connection.getId(), HEARTBEAT_CHANNEL_TAG);
        heartbeat.setServer(&m_manager);
        // Never wait past the moment the peer is due to be cut off.
        const int64_t untilCutOff = cutOffMs - millisecondsBetween(lastHeard(), start);
        heartbeat.setReplyTimeoutMs(untilCutOff > 1 ? untilCutOff : 1);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_running)
                return;
            // Publishing only after the m_running check, under the lock, means stop either
            // prevents this send or finds it and resumes it.
            m_inFlight = &heartbeat;
        }
        heartbeat.send();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_inFlight = nullptr;
        }
        const bool answered = heartbeat.isAnswered();
        const Clock::time_point end = Clock::now();
        if (answered) {
            lastAnswer = end;
            lastAnswerWall = wallClockNow();
        }
        const int64_t roundTripMs = millisecondsBetween(start, end);
        // When answered, load is round trip over period (250 of 1000 gives 0.25); when unanswered,
        // it is time since the last answer over period, which grows past 1.
        const double load =
            answered ? double(roundTripMs) / m_periodMs : double(millisecondsBetween(lastAnswer, end)) / m_periodMs;
        m_connection.storeHeartbeat(load, lastAnswerWall, int(roundTripMs));

        // A cut-off needs both a missed answer this round and no answer or frame progress for
        // cutOffMs.
        if (!answered && millisecondsBetween(lastHeard(), end) >= cutOffMs) {
            // The receiving thread sees the socket end and removes the connection.
            if (m_connection.getSocket())
                m_connection.getSocket()->shutdown();
            return;
        }
        // The round trip counts toward the period: 250 ms of a 1000 ms period leaves a 750 ms
        // sleep.
        if (!sleepUntilNextRound(m_periodMs - roundTripMs))
            return;
    }
}

} // namespace VORDIX_IPC
