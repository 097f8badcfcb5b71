#include "skat/net/SkatServer.h"

#include "skat/engine/LocalTischBeobachter.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"
#include "skat/net/GameMessages.h"
#include "skat/net/ServerDialogs.h"
#include "vordix/FileDialog.h"
#include "vordix/TextHelpers.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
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
    , queue_([this](const LocalTableCall& call) { handleLocal(call); },
             [this](const SKAT_NETWORKMESSAGE& message) { handle(message); })
{
    installGameMessenger(); // requests and answers travel to joined programs as game messages
}

SKAT_SERVER::~SKAT_SERVER()
{
    shutdown();
    history_.joinDataLoading();
    replaceTable(nullptr);
}

SKATTISCH_SERVER* SKAT_SERVER::serverTable() const { return dynamic_cast<SKATTISCH_SERVER*>(currentTable()); }

SKATTISCH_SERVER* SKAT_SERVER::ownTable() const
{
    return networkTableInFront_ ? dynamic_cast<SKATTISCH_SERVER*>(ownTable_.get()) : serverTable();
}

SKATTISCH_CLIENT* SKAT_SERVER::clientTable() const { return dynamic_cast<SKATTISCH_CLIENT*>(currentTable()); }

bool SKAT_SERVER::isBusy() const
{
    if (const SKATTISCH_SERVER* server = serverTable())
        return server->isLoopRunning();
    if (const SKATTISCH_CLIENT* client = clientTable())
        return client->currentIndex() != STATE_NONE;
    return false;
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

void SKAT_SERVER::setTableSetup(std::function<void(SKATTISCH_SERVER&)> setup) { tableSetup_ = std::move(setup); }

// --- the table ---------------------------------------------------------------

std::unique_ptr<SKATTISCH> SKAT_SERVER::replaceTable(std::unique_ptr<SKATTISCH> table)
{
    if (SKATTISCH_SERVER* old = serverTable())
        old->stopGameLoop();
    // No handler may run for a table that is gone: the old table posts
    // nothing more, and the worker finishes its messages first (a stopped
    // loop's events are dropped) before the table is swapped and deleted.
    if (table_)
        table_->setLocalPoster({});
    queue_.waitUntilIdle();
    if (table)
        setTableNetworkSide(table.get(), this);
    tablePtr_ = table.get();
    ++tableChanges_;
    std::unique_ptr<SKATTISCH> old = std::move(table_);
    table_ = std::move(table);
    if (old)
        setTableNetworkSide(old.get(), nullptr);
    return old;
}

SKATTISCH_SERVER& SKAT_SERVER::newLocalTable()
{
    auto table = std::make_unique<SKATTISCH_SERVER>();
    table->standardSeating();
    table->observers().add(std::make_unique<LOCAL_TISCH_BEOBACHTER>(*table));
    table->setLocalPoster([this](const LocalTableCall& call) { return queue_.queueLocal(call); });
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
    queue_.waitUntilIdle();
    setTableNetworkSide(own, nullptr);
    tablePtr_ = nullptr;
    ownTable_ = std::move(table_);
}

void SKAT_SERVER::bringBackOwnTable()
{
    // A dialog opened for the network table (its sheet's save) ends with it.
    if (networkTableInFront_)
        vordix::cancelFileDialogs();
    networkTableInFront_ = false;
    hostedGameStarted_ = false;
    std::unique_ptr<SKATTISCH> own = std::move(ownTable_);
    if (own)
        own->setLocalPoster([this](const LocalTableCall& call) { return queue_.queueLocal(call); });
    std::unique_ptr<SKATTISCH> network = replaceTable(std::move(own));
    // Its last game is booked now: the worker has done its work.
    const std::optional<VORDIX_FILE> kept = network ? network->sheet().keptNetworkSheet() : std::nullopt;
    network.reset();
    if (!currentTable())
        newLocalTable();
    // Nothing the network table showed stays: no panel, no dialog, no input.
    tableWindows()->clearTable();
    serverDialogs()->sheetReplaced();
    if (kept) {
        tableServices()->log(L"The network game's sheet is kept in " + kept->fullPath());
        sheetKeptAt_ = kept->fullPath();
    }
}

void SKAT_SERVER::tellWhereSheetIsKept()
{
    if (tableEndsTold_ > 0 || !sheetKeptAt_)
        return;
    const std::wstring path = std::move(*sheetKeptAt_);
    sheetKeptAt_.reset();
    serverDialogs()->networkSheetKept(path);
}

void SKAT_SERVER::shutdown()
{
    endNetworkSide();
    if (SKATTISCH_SERVER* server = serverTable())
        server->stopGameLoop();
    queue_.waitUntilIdle();
}

// --- the table in front ---------------------------------------------------------

namespace {

SERVER_DIALOGS::LeaveQuestion leaveQuestionOf(const SKATTISCH& table)
{
    return table.readState([](const TableState& state) {
        const SPIELMODUS& modus = state.modus;
        if (modus.repeatFlag())
            return SERVER_DIALOGS::LEAVE_REPEATED_GAME;
        if (modus.mode() == MODE_NEXT_OF_LIST || modus.mode() == MODE_FREE_GAME)
            return SERVER_DIALOGS::LEAVE_GAME;
        // The user knows an exercise by that name, not as a free game.
        if (modus.exerciseFlag())
            return SERVER_DIALOGS::LEAVE_EXERCISE;
        return SERVER_DIALOGS::LEAVE_SPECIAL_GAME;
    });
}

} // namespace

bool SKAT_SERVER::stopRunningGame(bool forNetwork)
{
    if (SKATTISCH_CLIENT* client = clientTable()) {
        // Only a table the user sits at (or plays at) is left after asking;
        // one whose connection failed or ended is simply left. A guest who
        // leaves the host's game ends it for everyone: the question says so.
        const bool inNetworkGame = isJoined() && isBusy();
        if (!(isJoined() || isBusy())
            || serverDialogs()->askLeaveGame(inNetworkGame ? SERVER_DIALOGS::LEAVE_NETWORK_GAME
                                                           : leaveQuestionOf(*client))) {
            leaveNetworkTable();
            client->leaveGame();
            client->resetGame();
        }
    } else if (SKATTISCH_SERVER* server = serverTable()) {
        if (server->isLoopRunning()) {
            // A hosted game ends for the guests too; the user's own table comes back.
            const bool hosted = hosting_;
            // The user's own game waits aside, as its sheet does, while a
            // network table is in front.
            const bool aside = forNetwork && !hosted && !networkTableInFront_;
            // A game already entered is not "abandoned": nothing is asked.
            const bool booked = !hosted && !aside && finishedOnTheSheet(*server);
            const SERVER_DIALOGS::LeaveQuestion question = hosted  ? SERVER_DIALOGS::LEAVE_NETWORK_GAME
                                                           : aside ? SERVER_DIALOGS::LEAVE_FOR_NETWORK
                                                                   : leaveQuestionOf(*server);
            if (!booked && !serverDialogs()->askLeaveGame(question))
                return false;
            if (hosted)
                closeNetworkTable();
            if (aside)
                server->setGameAside();
            else
                server->stopGameLoop();
            if (hosted) {
                prepareLocalTable();
            } else {
                // Nothing of the abandoned game stays drawn: no bidding
                // panel, no table dialog, no input. The worker is idle
                // first, so none of the game's last steps draws it again.
                queue_.waitUntilIdle();
                tableWindows()->clearTable();
            }
        }
    }
    return !isBusy();
}

void SKAT_SERVER::resumeGameSetAside()
{
    SKATTISCH_SERVER* own = serverTable();
    if (!own || networkTableInFront_ || own->isServerTableWithRemote() || isBusy() || !own->hasGameToResume())
        return;
    own->startGame();
    serverDialogs()->refreshStartState();
}

void SKAT_SERVER::prepareLocalTable()
{
    SKATTISCH* table = currentTable();
    if (table && (networkTableInFront_ || table->isClientTable() || table->isServerTableWithRemote())) {
        endNetworkSide();
        if (SKATTISCH_CLIENT* client = clientTable())
            client->leaveGame();
        bringBackOwnTable();
    }
    if (!currentTable())
        newLocalTable();
    tellWhereSheetIsKept();
}

void SKAT_SERVER::saveSheetWithDialog()
{
    SKATTISCH_SERVER* table = serverTable();
    if (!table)
        return;
    // Files no sheet is saved over, each with what the user is told: the
    // running game's (as "Öffnen" refuses it), and for a network table's
    // sheet the user's list (the own table's file, and the one the program
    // keeps the current list in).
    using Refused = std::pair<VORDIX_FILE, SERVER_DIALOGS::NetworkNotice>;
    std::vector<Refused> refused;
    if (networkTableInFront_) {
        refused.emplace_back(fileInSheetsFolder(sheetServices()->currentSheetFileName()),
                             SERVER_DIALOGS::NOTICE_NOT_OVER_OWN_SHEET);
        if (ownTable_)
            refused.emplace_back(ownTable_->readState([](const TableState& state) { return state.sheet.file(); }),
                                 SERVER_DIALOGS::NOTICE_NOT_OVER_OWN_SHEET);
        if (auto* own = dynamic_cast<SKATTISCH_SERVER*>(ownTable_.get()))
            refused.emplace_back(own->runningGameFile(), SERVER_DIALOGS::NOTICE_NOT_OVER_RUNNING_GAME);
    }
    const auto mayTake = [&](const VORDIX_FILE& chosen) {
        if (table->isRunningGameFile(chosen)) {
            serverDialogs()->networkNotice(SERVER_DIALOGS::NOTICE_NOT_OVER_RUNNING_GAME);
            return false;
        }
        for (const auto& [file, notice] : refused)
            if (isSameFile(chosen, file)) {
                serverDialogs()->networkNotice(notice);
                return false;
            }
        return true;
    };
    if (!networkTableInFront_) {
        const auto sheetFile = [table] {
            return table->readState([](const TableState& state) { return state.sheet.file(); });
        };
        const VORDIX_FILE before = sheetFile();
        table->sheet().saveWithDialog(mayTake);
        // The running game names the list in play at once, not at its next
        // step: a kill meanwhile must not put the game into the list left.
        if (table->savesFiles() && !isSameFile(sheetFile(), before))
            table->saveRunningGameFile();
        return;
    }
    // The network game may end while the dialog is open: its table goes and
    // the dialog is cancelled with it; nothing is saved then.
    const std::uint64_t shown = tableChanges_;
    std::optional<VORDIX_FILE> chosen;
    {
        const vordix::ScopedSaveNameCheck check(mayTake);
        chosen = chooseSheetFile(table->sheet(), true);
    }
    if (chosen && tableChanges_ == shown && mayTake(*chosen))
        table->sheet().saveAs(*chosen);
}
