#include "skat/net/SkatServer.h"

#include "skat/engine/LocalTischBeobachter.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"
#include "skat/net/GameMessages.h"
#include "skat/net/ServerDialogs.h"
#include "vordix/TextHelpers.h"
#include "vordix/ThreadHooks.h"

#include <cstdlib>
#include <ctime>
#include <random>

namespace {

// The join dialog's start control: a new game from the host ends it with this.
constexpr int JOIN_DIALOG_START = 323;

} // namespace

SKAT_SERVER& SKAT_SERVER::instance()
{
    static SKAT_SERVER* server = new SKAT_SERVER; // never deleted: threads may still use it at exit
    return *server;
}

SKAT_SERVER::SKAT_SERVER()
    // Programs started in the same second on one computer must still differ:
    // a joining program is recognised by this id.
    : serverId_(vordix::localTimeText() + L"." + std::to_wstring(static_cast<unsigned long long>(std::clock())) + L"."
                + std::to_wstring(std::random_device{}()))
{
    installGameMessenger(); // requests and answers travel to joined programs as game messages
}

SKAT_SERVER::~SKAT_SERVER()
{
    shutdown();
    history_.joinDataLoading();
    replaceTable(nullptr);
    std::thread last;
    {
        std::lock_guard lock(serverQueueLock_);
        last = std::move(queueWorker_);
    }
    if (last.joinable())
        last.join();
}

SKATTISCH_SERVER* SKAT_SERVER::serverTable() const { return dynamic_cast<SKATTISCH_SERVER*>(currentTable()); }

SKATTISCH_CLIENT* SKAT_SERVER::clientTable() const { return dynamic_cast<SKATTISCH_CLIENT*>(currentTable()); }

bool SKAT_SERVER::isBusy() const
{
    if (const SKATTISCH_SERVER* server = serverTable())
        return server->isLoopRunning();
    if (const SKATTISCH_CLIENT* client = clientTable())
        return client->currentIndex.load() != STATE_NONE;
    return false;
}

// --- queue and worker -------------------------------------------------------

void SKAT_SERVER::queueMessage(SKAT_NETWORKMESSAGE message)
{
    auto queued = std::make_unique<SKAT_NETWORKMESSAGE>(std::move(message));
    std::lock_guard lock(serverQueueLock_);
    serverMessageQueue_.push_back(std::move(queued));
    // Set under the lock, so that a worker that is just ending and the next
    // one never overlap even when the game loop queues its own messages.
    if (!queueWorkerRunning_)
        startWorker();
}

bool SKAT_SERVER::queueLocal(const LocalTableCall& call)
{
    std::lock_guard lock(serverQueueLock_);
    serverMessageQueue_.push_back(call);
    if (!queueWorkerRunning_)
        startWorker();
    return true;
}

void SKAT_SERVER::startWorker()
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

void SKAT_SERVER::queueWorker()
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
            handleLocal(*call);
            continue;
        }
        const SKAT_NETWORKMESSAGE& message = *std::get<std::unique_ptr<SKAT_NETWORKMESSAGE>>(next);
        if (inspector)
            inspector(message);
        handle(message);
    }
}

void SKAT_SERVER::handleLocal(const LocalTableCall& call)
{
    if (SKATTISCH* table = currentTable())
        table->runLocal(call);
    else if (call.kind == LocalTableCall::EVENT)
        EVENT_HANDOFF::instance().markHandled(); // nobody shows it any more
}

void SKAT_SERVER::handle(const SKAT_NETWORKMESSAGE& message)
{
    SKATTISCH* table = currentTable();
    if (message.kind == TABLE_NOTIFICATION) {
        if (!table) {
            if (message.isLocal())
                EVENT_HANDOFF::instance().markHandled(); // nobody shows it any more
            return;
        }
        // The host's first game ends the join dialog, and that is all it does:
        // the table takes the game's state from the events that follow.
        if (!message.isLocal() && message.event == NEW_GAME && serverDialogs()->endJoinDialog(JOIN_DIALOG_START))
            return;
        applyTableEvent(*table, message);
    } else if (message.kind == PLAYER_ACTION_REQUEST) {
        if (table)
            performPlayerRequest(*table, message);
    }
}

bool SKAT_SERVER::isWorkerRunning() const
{
    std::lock_guard lock(serverQueueLock_);
    return queueWorkerRunning_;
}

void SKAT_SERVER::waitUntilIdle()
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

void SKAT_SERVER::setInspector(std::function<void(const SKAT_NETWORKMESSAGE&)> inspector)
{
    std::lock_guard lock(serverQueueLock_);
    inspector_ = std::move(inspector);
}

void SKAT_SERVER::setTableSetup(std::function<void(SKATTISCH_SERVER&)> setup) { tableSetup_ = std::move(setup); }

// --- the table ---------------------------------------------------------------

void SKAT_SERVER::replaceTable(std::unique_ptr<SKATTISCH> table)
{
    if (SKATTISCH_SERVER* old = serverTable())
        old->stopGameLoop();
    // No handler may run for a table that is gone: the old table posts
    // nothing more, and the worker finishes its messages first (a stopped
    // loop's events are dropped) before the table is swapped and deleted.
    if (table_)
        table_->setLocalPoster({});
    waitUntilIdle();
    if (table)
        setTableNetworkSide(table.get(), this);
    tablePtr_ = table.get();
    std::unique_ptr<SKATTISCH> old = std::move(table_);
    table_ = std::move(table);
    if (old)
        setTableNetworkSide(old.get(), nullptr);
    old.reset();
}

SKATTISCH_SERVER& SKAT_SERVER::newLocalTable()
{
    auto table = std::make_unique<SKATTISCH_SERVER>();
    table->standardSeating();
    table->observers.add(std::make_unique<LOCAL_TISCH_BEOBACHTER>(*table));
    table->setLocalPoster([this](const LocalTableCall& call) { return queueLocal(call); });
    // Scripted runs deal the same games every time.
    if (const char* seed = std::getenv("SKAT_FIXED_SEED"))
        table->setFixedSeed(static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)));
    SKATTISCH_SERVER& result = *table;
    if (tableSetup_)
        tableSetup_(result);
    replaceTable(std::move(table));
    return result;
}

void SKAT_SERVER::setOwnTableAside()
{
    if (networkTableInFront_)
        return; // the user's own table is aside already
    networkTableInFront_ = true;
    SKATTISCH_SERVER* own = serverTable();
    if (!own)
        return;
    own->stopGameLoop();
    // It shows nothing while it is aside; the worker finishes what it had first.
    own->setLocalPoster({});
    waitUntilIdle();
    setTableNetworkSide(own, nullptr);
    tablePtr_ = nullptr;
    ownTable_ = std::move(table_);
}

void SKAT_SERVER::bringBackOwnTable()
{
    networkTableInFront_ = false;
    hostedGameStarted_ = false;
    std::unique_ptr<SKATTISCH> own = std::move(ownTable_);
    if (own)
        own->setLocalPoster([this](const LocalTableCall& call) { return queueLocal(call); });
    replaceTable(std::move(own));
    SKATTISCH* table = currentTable();
    if (!table)
        table = &newLocalTable();
    // Nothing the network table showed stays: no panel, no dialog, no input.
    tableWindows()->clearTable();
    serverDialogs()->sheetReplaced();
}

void SKAT_SERVER::shutdown()
{
    endNetworkSide();
    if (SKATTISCH_SERVER* server = serverTable())
        server->stopGameLoop();
    waitUntilIdle();
}

// --- start-up -------------------------------------------------------------------

void SKAT_SERVER::loadRunningGame()
{
    noGameResumed = false;
    openList(fileInSheetsFolder(sheetServices()->currentSheetFileName()));
    SKATTISCH_SERVER* server = serverTable();
    if (server) {
        server->runningGame.open(fileInSheetsFolder(sheetServices()->runningGameFileName()));
        if (server->runningGame.stateIndex > STATE_NONE) {
            server->startGame();
            serverDialogs()->refreshStartState();
            return;
        }
    }
    noGameResumed = true;
    serverDialogs()->refreshStartState();
}
