#include "skat/net/ServerQueue.h"

#include "skat/engine/TableServices.h"
#include "vordix/ThreadHooks.h"

SERVER_QUEUE::SERVER_QUEUE(std::function<void(const LocalTableCall&)> runLocal,
                           std::function<void(const SKAT_NETWORKMESSAGE&)> runMessage)
    : runLocal_(std::move(runLocal))
    , runMessage_(std::move(runMessage))
{
}

SERVER_QUEUE::~SERVER_QUEUE()
{
    std::thread last;
    {
        std::lock_guard lock(serverQueueLock_);
        last = std::move(queueWorker_);
    }
    if (last.joinable())
        last.join();
}

void SERVER_QUEUE::queueMessage(SKAT_NETWORKMESSAGE message)
{
    auto queued = std::make_unique<SKAT_NETWORKMESSAGE>(std::move(message));
    std::lock_guard lock(serverQueueLock_);
    serverMessageQueue_.push_back(std::move(queued));
    // Set under the lock, so that a worker that is just ending and the next
    // one never overlap even when the game loop queues its own messages.
    if (!queueWorkerRunning_)
        startWorker();
}

bool SERVER_QUEUE::queueLocal(const LocalTableCall& call)
{
    std::lock_guard lock(serverQueueLock_);
    serverMessageQueue_.push_back(call);
    if (!queueWorkerRunning_)
        startWorker();
    return true;
}

void SERVER_QUEUE::startWorker()
{
    // Called under serverQueueLock_. The previous worker cleared the flag
    // inside the lock as its last step, so joining it waits only for its exit.
    if (queueWorker_.joinable())
        queueWorker_.join();
    queueWorkerRunning_ = true;
    ++workersStarted_;
    queueWorker_ = std::thread([this] {
        const vordix::ThreadScope scope;
        queueWorker();
    });
}

void SERVER_QUEUE::queueWorker()
{
    for (;;) {
        Queued next;
        std::function<void(const SKAT_NETWORKMESSAGE&)> inspector;
        {
            std::lock_guard lock(serverQueueLock_);
            if (serverMessageQueue_.empty()) {
                queueWorkerRunning_ = false;
                workerIdle_.notify_all();
                return;
            }
            next = std::move(serverMessageQueue_.front());
            serverMessageQueue_.pop_front();
            inspector = inspector_;
        }
        // Never under the queue lock: a handler may queue further messages.
        if (const LocalTableCall* call = std::get_if<LocalTableCall>(&next)) {
            runLocal_(*call);
            continue;
        }
        const SKAT_NETWORKMESSAGE& message = *std::get<std::unique_ptr<SKAT_NETWORKMESSAGE>>(next);
        if (inspector)
            inspector(message);
        runMessage_(message);
    }
}

bool SERVER_QUEUE::isWorkerRunning() const
{
    std::lock_guard lock(serverQueueLock_);
    return queueWorkerRunning_;
}

void SERVER_QUEUE::waitUntilIdle()
{
    std::thread ended;
    {
        std::unique_lock lock(serverQueueLock_);
        while (queueWorkerRunning_) {
            // A handler may wait for the GUI thread (a marshalled window call):
            // let it work between short waits.
            workerIdle_.wait_for(lock, std::chrono::milliseconds(10));
            if (!queueWorkerRunning_)
                break;
            lock.unlock();
            tableServices()->processEvents(1);
            lock.lock();
        }
        // The worker that ended is joined here, not only by the next one:
        // the server lives to the end of the process, and a thread nobody
        // joins would end with it unjoined.
        if (queueWorker_.get_id() != std::this_thread::get_id())
            ended = std::move(queueWorker_);
    }
    // Outside the lock: the ended worker cleared its flag under it as its
    // last step, so the join waits only for its exit.
    if (ended.joinable())
        ended.join();
}

void SERVER_QUEUE::setInspector(std::function<void(const SKAT_NETWORKMESSAGE&)> inspector)
{
    std::lock_guard lock(serverQueueLock_);
    inspector_ = std::move(inspector);
}
