#pragma once
// The table server's queue and its worker. Any thread may queue (the table's
// own events and requests come from its game loop, as plain values; messages
// come from the network); both are run strictly in arrival order by one
// worker at a time, which is started when something arrives and ends when it
// finds the queue empty. What an item does is the server's: the queue calls
// the runners it was made with, never under its lock.

#include "skat/engine/Skattisch.h"
#include "skat/net/SkatNetworkMessage.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

class SERVER_QUEUE {
public:
    SERVER_QUEUE(std::function<void(const LocalTableCall&)> runLocal,
                 std::function<void(const SKAT_NETWORKMESSAGE&)> runMessage);
    // Joins the last worker (the owner has waited until the queue is idle).
    ~SERVER_QUEUE();
    SERVER_QUEUE(const SERVER_QUEUE&) = delete;
    SERVER_QUEUE& operator=(const SERVER_QUEUE&) = delete;

    void queueMessage(SKAT_NETWORKMESSAGE message);
    // An event or request as the local table posts it.
    bool queueLocal(const LocalTableCall& call);
    bool isWorkerRunning() const;
    // Waits until the queue is empty and no worker runs, letting the GUI
    // work meanwhile (a handler may wait for it), and joins the worker that
    // ended.
    void waitUntilIdle();
    // How many workers were started so far (tests).
    int workersStarted() const { return workersStarted_.load(); }
    // Called on the worker for every network message before the table sees it.
    void setInspector(std::function<void(const SKAT_NETWORKMESSAGE&)> inspector);

private:
    void startWorker();
    void queueWorker();

    const std::function<void(const LocalTableCall&)> runLocal_;
    const std::function<void(const SKAT_NETWORKMESSAGE&)> runMessage_;
    // A local call or a network message.
    using Queued = std::variant<LocalTableCall, std::unique_ptr<SKAT_NETWORKMESSAGE>>;
    std::deque<Queued> serverMessageQueue_;
    std::thread queueWorker_;
    bool queueWorkerRunning_ = false;
    mutable std::recursive_mutex serverQueueLock_;
    std::condition_variable_any workerIdle_;
    std::atomic<int> workersStarted_{0};
    std::function<void(const SKAT_NETWORKMESSAGE&)> inspector_;
};
