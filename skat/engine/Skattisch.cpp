/*
 * Runs a three-seat Skat table. SKATTISCH holds the seated players and the table state behind
 * tableLock, maps slots to seats and passes events to its observers. SKATTISCH_SERVER drives the
 * game on its own loop thread, one state after another. It asks players through a request
 * handshake (openRequest, then playerFinished for each answer, then closeRequest) and blocks on a
 * thread suspender until the answers arrive; it saves the running game to its file under
 * runningGameMutex_. SKATTISCH_CLIENT copies the host's state from each arrival and sends its
 * local player's answers back through the messenger. Run ids tag each loop run and request serials
 * tag each request, so that arrivals and answers that belong to an earlier run or request are
 * turned away.
 */
#include "skat/engine/Skattisch.h"

#include "skat/engine/AnswerCheck.h"
#include "skat/engine/GameRules.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/TableMessenger.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"
#include "vordix/MessageSink.h"
#include "vordix/ThreadHooks.h"
#include "vordix/Timer.h"

#include <cassert>
#include <chrono>
#include <ctime>

using VORDIX_IPC::CThreadSuspender;

// Starts with record.ALLEIN set to SEAT_NONE and the default seating: a human in slot 0 and
// computers in slots 1 and 2.
SKATTISCH::SKATTISCH()
{
    state_.record.ALLEIN = SEAT_NONE;
    setPlayer(0, PLAYER_KIND_HUMAN);
    setPlayer(1, PLAYER_KIND_COMPUTER);
    setPlayer(2, PLAYER_KIND_COMPUTER);
}

SKATTISCH::~SKATTISCH() = default;

// Clears the cards and the record under the table lock and sets the held counts back to
// HANDS_KNOWN; the sheet, the modus and the seated players are not touched.
void SKATTISCH::resetGame()
{
    std::lock_guard lock(tableLock);
    state_.cards.reset();
    state_.record.reset();
    state_.heldCounts = HANDS_KNOWN;
}

// Returns false and leaves the slot as it was when createPlayer gives null or the slot is outside
// 0..2.
bool SKATTISCH::setPlayer(int slot, int kind)
{
    std::unique_ptr<PLAYER> player = createPlayer(kind, slot);
    if (!player || slot < 0 || slot > 2)
        return false;
    seatPlayer(slot, std::move(player));
    return true;
}

// The player is attached to this table and slot before it is stored; the unique_ptr assignment
// destroys the previous occupant. A null player empties the slot, and slots outside 0..2 are
// ignored.
void SKATTISCH::seatPlayer(int slot, std::unique_ptr<PLAYER> player)
{
    if (slot < 0 || slot > 2)
        return;
    if (player)
        player->attachTable(this, slot);
    players_[static_cast<std::size_t>(slot)] = std::move(player);
}

// Null for slots outside 0..2 and for empty slots.
PLAYER* SKATTISCH::playerInSlot(int slot) const
{
    return slot >= 0 && slot < 3 ? players_[static_cast<std::size_t>(slot)].get() : nullptr;
}

// The sheet's totals per column, read through readState. Column n takes the name of the player in
// slot n; columns without a seated player keep the sheet's own names.
std::vector<LISTE::PlayerTotal> SKATTISCH::listEndStandings() const
{
    return readState([this](const TableState& state) {
        std::vector<LISTE::PlayerTotal> standings = state.sheet.listEndTotals();
        for (std::size_t column = 0; column < standings.size(); ++column)
            if (const PLAYER* seated = playerInSlot(static_cast<int>(column)))
                standings[column].name = seated->name();
        return standings;
    });
}

PLAYER* SKATTISCH::playerAtSeat(Seat seat) const
{
    // The seat is turned into a slot by slotOfSeat; an invalid seat gives null.
    return isValidSeat(seat) ? playerInSlot(slotOfSeat(seat)) : nullptr;
}

PLAYER* SKATTISCH::forehandPlayer() const { return playerAtSeat(state_.cards.pile.vh()); }
// playerAfter and playerTwoAfter count one and two seats on from the pile's vh() seat; both give
// null while that seat is not valid.
PLAYER* SKATTISCH::playerAfter() const
{
    const Seat vh = state_.cards.pile.vh();
    return isValidSeat(vh) ? playerAtSeat(nextSeat(vh)) : nullptr;
}
PLAYER* SKATTISCH::playerTwoAfter() const
{
    const Seat vh = state_.cards.pile.vh();
    return isValidSeat(vh) ? playerAtSeat(seatAfter(vh, 2)) : nullptr;
}

// Linear search over the three slots; gives -1 for null or for a player not seated here. The null
// check keeps an empty slot from matching a null argument.
int SKATTISCH::slotOf(const PLAYER* player) const
{
    for (int slot = 0; slot < 3; ++slot)
        if (player && players_[static_cast<std::size_t>(slot)].get() == player)
            return slot;
    return -1;
}

Seat SKATTISCH::seatOf(const PLAYER* player) const
{
    const int slot = slotOf(player);
    // SEAT_NONE when the player is not seated at this table.
    return slot < 0 ? SEAT_NONE : seatOfSlot(slot);
}

// Begins a fresh sheet: the mode goes back to the sheet's start, the sheet and the saved running
// game are reset, and the default seating replaces every seated player.
void SKATTISCH::standardSeating()
{
    state_.modus.setSheetStart();
    state_.sheet.reset();
    runningGame_.reset();
    setPlayer(0, PLAYER_KIND_HUMAN);
    setPlayer(1, PLAYER_KIND_COMPUTER);
    setPlayer(2, PLAYER_KIND_COMPUTER);
}

// All three slots must be filled, and every PLAYER_KIND_REMOTE player, reached through isRemote(),
// must have a connected connection.
bool SKATTISCH::allSeatsReady() const
{
    for (const auto& player : players_) {
        if (!player)
            return false;
        if (player->kind() == PLAYER_KIND_REMOTE && !player->isRemote()->connection().isConnected())
            return false;
    }
    return true;
}

// currentIndex_ is read once, so both comparisons see the same state; no lock is taken.
bool SKATTISCH::isInCardPlay() const
{
    const int index = currentIndex_;
    return index == STATE_KARTE_AUSSPIELEN || index == STATE_STICH_ABLEGEN;
}

// Laying a trick down always counts. Playing a card counts only when the pile's trickCount() is
// above zero, which is read under the table lock.
bool SKATTISCH::isInCardPlayStrict() const
{
    const int index = currentIndex_;
    if (index == STATE_STICH_ABLEGEN)
        return true;
    std::lock_guard lock(tableLock);
    return index == STATE_KARTE_AUSSPIELEN && state_.cards.pile.trickCount() > 0;
}

// A table that is not a client counts here as soon as any slot holds a PLAYER_KIND_REMOTE player.
bool SKATTISCH::isServerTableWithRemote() const
{
    if (isClientTable())
        return false;
    for (const auto& player : players_)
        if (player && player->kind() == PLAYER_KIND_REMOTE)
            return true;
    return false;
}

bool SKATTISCH::isNetworkGame() const { return isClientTable() || isServerTableWithRemote(); }

bool SKATTISCH::mayStartNextOfList() const
{
    // The GUI asks while the game loop may be adding a row or starting a game.
    std::lock_guard lock(tableLock);
    // Needs at least one row and room for one more, so a sheet with MAX_GAMES - 1 rows qualifies
    // and a full one does not. It also needs either no running game or a running game that is not
    // itself a next-of-list game.
    const int rows = state_.sheet.rowCount();
    return rows >= 1 && rows <= LISTE::MAX_GAMES - 1
           && (currentIndex_ == STATE_NONE || state_.modus.mode() != MODE_NEXT_OF_LIST);
}

// ---------------------------------------------------------------- local calls

void SKATTISCH::setLocalPoster(LocalPoster poster)
{
    // postLocal reads the poster from other threads, hence the mutex.
    std::lock_guard lock(posterMutex_);
    poster_ = std::move(poster);
}

// The poster is copied under the mutex and called outside it, so a poster that blocks or calls
// setLocalPoster holds no lock. Returns false when no poster is set or when the poster refuses the
// call.
bool SKATTISCH::postLocal(const LocalTableCall& call)
{
    LocalPoster poster;
    {
        std::lock_guard lock(posterMutex_);
        poster = poster_;
    }
    return poster && poster(call);
}

// Turns a posted call back into an arrival stamped with the current state index. Events go to
// applyTableEvent; any other call goes to performPlayerRequest as a request for call.slot.
void SKATTISCH::runLocal(const LocalTableCall& call)
{
    if (call.kind == LocalTableCall::EVENT) {
        TableEventArrival arrival;
        arrival.runId = call.runId;
        arrival.stateIndex = currentIndex_;
        arrival.event = call.event;
        arrival.value = call.value;
        applyTableEvent(arrival);
        return;
    }
    PlayerRequestArrival request;
    request.runId = call.runId;
    request.slot = call.slot;
    request.kind = call.request;
    request.stateIndex = currentIndex_;
    performPlayerRequest(request);
}

// The base table tracks no open request, so it gives 0 ("none") for every slot and kind; the
// server and client tables override it.
std::uint32_t SKATTISCH::openRequestSerial(int, int) const { return 0; }

namespace {

// Serials are unique in the process, never 0: the windows outlive a table,
// and a panel prepared at one table must not stand for a request of the next.
std::uint32_t nextRequestSerial()
{
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t serial = ++counter;
    // Skips 0 when the counter wraps around, because 0 stands for "no open request" in
    // openRequestSerial.
    while (serial == 0)
        serial = ++counter;
    return serial;
}

} // namespace

// A local event from an earlier run is dropped but still marked handled. An arrival from elsewhere
// first copies the state it carries (index, cards, held counts, record and, on a client, the
// sheet) under the table lock; the observers are told after the lock is released.
void SKATTISCH::applyTableEvent(const TableEventArrival& arrival)
{
    const bool local = arrival.local;
    if (local && arrival.runId != tableRunId_) {
        EVENT_HANDOFF::instance().markHandled();
        return;
    }
    bool booked = false;
    if (!local) {
        std::lock_guard lock(tableLock);
        if (isClientTable())
            tableRunId_ = arrival.runId; // answers go back with the host's run
        currentIndex_ = arrival.stateIndex;
        if (arrival.cards)
            takeHostCards(*arrival.cards);
        state_.heldCounts = arrival.held.value_or(HANDS_KNOWN);
        if (arrival.record)
            state_.record = *arrival.record;
        if (arrival.event == SCORE_SHEET_CHANGED && isClientTable() && arrival.sheet) {
            // A different row count means the host added or removed a row, and only then is the
            // sheet kept.
            booked = arrival.sheet->rowCount() != state_.sheet.rowCount();
            state_.sheet.assign(*arrival.sheet);
        }
    }
    // A guest keeps the sheet it shows as the host books each game (a
    // failed save's message comes after the table lock).
    if (booked)
        sheet_.keepNetworkSheet();
    // Events numbered below FIRST_EVENT_WITH_VALUE carry no value.
    if (arrival.event < FIRST_EVENT_WITH_VALUE)
        observers_.handleLocal(arrival.event);
    else
        observers_.handleLocalWithValue(arrival.event, arrival.value);
    // Only local arrivals mark the handoff handled.
    if (local)
        EVENT_HANDOFF::instance().markHandled();
}

// Replaces all the cards at once; both callers shown here hold the table lock while calling it.
void SKATTISCH::takeHostCards(const SPIELKARTEN& hostCards)
{
    state_.cards = hostCards;
    // A joined table's roles and turns count from the host's forehand, which
    // its cards carry; its own next-game mode plays no game.
    if (isClientTable() && isValidSeat(state_.cards.pile.vh()))
        state_.modus.followHostForehand(state_.cards.pile.vh());
}

// ---------------------------------------------------------------- the players' view

void SKATTISCH::takeSnapshot(GameSnapshot& snapshot, Seat seat) const
{
    // Takes the snapshot from the given seat's view; hostingTable is false on a client table.
    std::lock_guard lock(tableLock);
    snapshot.take(state_.cards, state_.record, seat);
    snapshot.hostingTable = !isClientTable();
}

// These copies are taken under the lock, so the caller gets a whole record or skat while the loop
// changes the state.
SPIELSTRUCT SKATTISCH::recordCopy() const
{
    std::lock_guard lock(tableLock);
    return state_.record;
}

SKAT SKATTISCH::skatCopy() const
{
    std::lock_guard lock(tableLock);
    return state_.cards.skat;
}

SKAT SKATTISCH::takenSkatCopy() const
{
    std::lock_guard lock(tableLock);
    return state_.progress.takenSkat;
}

int SKATTISCH::bidOfSeat(Seat seat) const
{
    // An invalid seat gives 0 before the lock is taken.
    if (!isValidSeat(seat))
        return 0;
    std::lock_guard lock(tableLock);
    return state_.record.GEREIZTBIS[static_cast<std::size_t>(seat)];
}

bool SKATTISCH::exerciseOnTrack() const { return state_.modus.exerciseOnTrack(); }

bool SKATTISCH::mayCallKontra(Seat seat) const
{
    // Asked at every card: past the Kontra's moments the rules are not read.
    const auto inHand = [this, seat] {
        return isValidSeat(seat) ? state_.cards.hands[static_cast<std::size_t>(seat)].cardCount() : 0;
    };
    {
        std::lock_guard lock(tableLock);
        // The cheap moment check runs under the lock first. currentRules() is read without the
        // lock, and the full test then reads the index and the hand count again under a second
        // lock.
        if (!kontraMoment(currentIndex_, inHand()))
            return false;
    }
    const RuleSettings rules = currentRules();
    std::lock_guard lock(tableLock);
    return kontraAllowed(rules, state_.record, seat, currentIndex_, inHand(), exerciseOnTrack());
}

bool SKATTISCH::mayCallRe(Seat seat) const
{
    // There is no early moment check here, so the rules are read on every call.
    const RuleSettings rules = currentRules();
    std::lock_guard lock(tableLock);
    const int inHand = isValidSeat(seat) ? state_.cards.hands[static_cast<std::size_t>(seat)].cardCount() : 0;
    return reAllowed(rules, state_.record, seat, currentIndex_, inHand);
}

// ---------------------------------------------------------------- server

namespace {
// The table whose game loop runs on this thread, if any.
thread_local const SKATTISCH_SERVER* loopOfThisThread = nullptr;
} // namespace

SKATTISCH_SERVER::SKATTISCH_SERVER() = default;

// Stops the loop, waits up to 60000 ms for it to end, and joins its thread if it has ended.
SKATTISCH_SERVER::~SKATTISCH_SERVER()
{
    stopGameLoop();
    waitForLoopEnd(60000);
    joinLoopThread();
}

// Joins only a loop that has finished, and never from the loop's own thread, because a std::thread
// joining itself throws.
void SKATTISCH_SERVER::joinLoopThread()
{
    std::lock_guard lock(threadMutex_);
    if (!loopRunning_ && loopThread_.joinable() && loopOfThisThread != this)
        loopThread_.join();
}

// The loop is stopped first, so that no state runs on with emptied cards.
void SKATTISCH_SERVER::resetGame()
{
    stopGameLoop();
    SKATTISCH::resetGame();
}

bool SKATTISCH_SERVER::startGame()
{
    const SavedRunningGame& savedGame = runningGame_.game();
    const int saved = savedGame.stateIndex;
    // A game can be resumed when it was saved in a state from STATE_NEUES_SPIEL up to
    // STATE_ABRECHNUNG, other than STATE_ABHEBEN_UND_GEBEN, STATE_REIZ_VORSCHLAG, STATE_EINGEPASST
    // and STATE_ABRECHNUNG, and its cards are consistent.
    const bool resumable = saved >= STATE_NEUES_SPIEL && saved <= STATE_ABRECHNUNG && saved != STATE_ABHEBEN_UND_GEBEN
                           && saved != STATE_REIZ_VORSCHLAG && saved != STATE_EINGEPASST && saved != STATE_ABRECHNUNG
                           && savedGame.cards.isConsistent();
    // A game saved at STATE_EINGEPASST or STATE_ABRECHNUNG had ended. Any other saved state,
    // including one with inconsistent cards, starts fresh at STATE_NEUES_SPIEL.
    const bool ended = saved == STATE_EINGEPASST || saved == STATE_ABRECHNUNG;
    listEndFirst_ = false;
    if (resumable) {
        changeState([&](TableState& state) {
            state.cards = savedGame.cards;
            state.record = savedGame.record;
            // A file that says what kind of game it is resumes as that kind;
            // one that does not resumes as a game of the sheet.
            if (savedGame.keepsKind)
                state.modus = savedGame.modus;
            state.progress = savedGame.progress;
            startIndex_ = saved;
        });
    } else if (ended) {
        // The ended game is on the sheet by now: the next game follows the
        // sheet as it stands (its forehand passes on), and a full sheet
        // gets no game past its end.
        const bool counted = !savedGame.keepsKind || savedGame.modus.countsListEnd();
        const bool full = changeState([](TableState& state) {
            state.modus.setNextGameOfSheet(state.sheet);
            return state.sheet.isFull();
        });
        // No loop starts, and the call returns false, only when the sheet is full and the ended
        // game does not count toward the list end. A counted ended game on a full sheet makes
        // gameLoop run runListEnd first.
        if (full && !counted)
            return false;
        listEndFirst_ = full;
        startIndex_ = STATE_NEUES_SPIEL;
    } else {
        startIndex_ = STATE_NEUES_SPIEL;
    }
    // Also returns true when a loop is already running, because startLoopThread then does nothing.
    startLoopThread();
    return true;
}

void SKATTISCH_SERVER::startNewGame()
{
    // Any saved game is ignored.
    startIndex_ = STATE_NEUES_SPIEL;
    startLoopThread();
}

namespace {
// Writes the running game at once; reset gives a document without a file
// the default one. The caller holds the running game's mutex.
void writeToItsFile(LAUFENDES_SPIEL_DOKUMENT& game)
{
    game.reset();
    game.save();
}

// Run ids are clock values, made distinct so that events of an earlier run
// can never pass for the current one.
std::uint32_t nextRunId()
{
    static std::atomic<std::uint32_t> last{0};
    const auto now = static_cast<std::uint32_t>(VORDIX_TIMER::nowMs());
    std::uint32_t previous = last.load();
    std::uint32_t id;
    do {
        // The id is the clock in milliseconds, or one past the last id when the clock has not
        // moved on. For example, two calls in the same millisecond 5000 give 5000 and 5001. 0 is
        // skipped because gameLoop sets run id 0 when a loop ends.
        id = now > previous ? now : previous + 1;
        if (id == 0)
            id = 1;
    } while (!last.compare_exchange_weak(previous, id));
    return id;
}
} // namespace

void SKATTISCH_SERVER::startLoopThread()
{
    // A running loop is left alone. A finished thread is joined before its std::thread is reused,
    // because assigning to a joinable std::thread calls std::terminate.
    std::lock_guard lock(threadMutex_);
    if (loopRunning_)
        return;
    if (loopThread_.joinable())
        loopThread_.join();
    stopRequested_ = false;
    requestFailed_ = false;
    // A free next game asked for at an earlier loop's settlement is gone.
    requests().takeNextGameFree();
    suspender_.resume(VORDIX_IPC::SUSPEND_PENDING); // forget a resume kept from an earlier run
    loopRunning_ = true;
    // stopGameLoop compares loopsStarted_ with loopsEnded_ to tell the loop it stops from a later
    // one.
    ++loopsStarted_;
    // A fresh run id is set before the thread starts, so arrivals tagged with the previous run no
    // longer match.
    setRunId(nextRunId());
    loopThread_ = std::thread([this] {
        const vordix::ThreadScope scope;
        gameLoop();
    });
}

void SKATTISCH_SERVER::stopGameLoop()
{
    // The loop this stop is about; the GUI may start another one while the
    // stop lets it work, and that one is neither waited for nor muted.
    const std::uint64_t stopped = loopsStarted_;
    // Sets the stop flag, wakes the event handoff's waiters and resumes the suspender with
    // RESUME_TABLE_STOPPED, so a loop blocked in waitForAnswers returns.
    if (loopRunning_) {
        stopRequested_ = true;
        EVENT_HANDOFF::instance().wakeAll();
        suspender_.resume(RESUME_TABLE_STOPPED);
        if (loopOfThisThread == this)
            return; // asked by the loop itself: it ends at its next stop test
        auto services = tableServices();
        // Keeps the caller's event processing going, in up to 500 rounds of 10 ms (about five
        // seconds), until this loop's end is counted.
        for (int round = 0; round < 500 && loopsEnded_ < stopped; ++round)
            services->processEvents(10);
    }
    joinLoopThread();
    // The stop flag is cleared only once no loop runs.
    if (!loopRunning_)
        stopRequested_ = false;
    // Callbacks are muted only when no other loop has started since this stop began.
    if (loopsStarted_ == stopped)
        tableServices()->setSuppressTableCallbacks(true);
}

// keepSavedAtStop_ makes gameLoop keep the saved state for resuming instead of saving STATE_NONE;
// the flag is set only for the length of this call.
void SKATTISCH_SERVER::setGameAside()
{
    keepSavedAtStop_ = true;
    stopGameLoop();
    keepSavedAtStop_ = false;
}

bool SKATTISCH_SERVER::hasGameToResume()
{
    std::lock_guard saving(runningGameMutex_);
    // A saved state above STATE_NONE counts only while no loop runs.
    return !loopRunning_ && runningGame_.game().stateIndex > STATE_NONE;
}

int SKATTISCH_SERVER::openRunningGame(const VORDIX_FILE& file)
{
    // held is declared before the lock, so messages raised while the file is read are shown after
    // the mutex is released.
    const vordix::HeldMessages held;
    std::lock_guard saving(runningGameMutex_);
    return runningGame_.open(file);
}

void SKATTISCH_SERVER::setRunningGameFile(const VORDIX_FILE& file)
{
    std::lock_guard saving(runningGameMutex_);
    runningGame_.setFile(file);
}

VORDIX_FILE SKATTISCH_SERVER::runningGameFile()
{
    std::lock_guard saving(runningGameMutex_);
    return runningGame_.file();
}

bool SKATTISCH_SERVER::isRunningGameFile(const VORDIX_FILE& file)
{
    // Matches either the file set for the running game or the default running-game file in the
    // sheets' folder.
    return isSameFile(file, runningGameFile())
           || isSameFile(file, fileInSheetsFolder(sheetServices()->runningGameFileName()));
}

void SKATTISCH_SERVER::saveRunningGameFile()
{
    const vordix::HeldMessages held;
    std::lock_guard saving(runningGameMutex_);
    // The rows stay those of the game's last save: an ended game entered
    // since is not to be entered again.
    const int rows = runningGame_.sheetRows();
    // The current sheet's path is stored with the row count of the last save.
    runningGame_.setSheet(readState([](const TableState& state) { return state.sheet.file().fullPath(); }), rows);
    runningGame_.save();
}

SKATTISCH_SERVER::FailedSaves SKATTISCH_SERVER::failedSaves()
{
    FailedSaves failed;
    // An empty path means that save succeeded. The sheet is read under the table state and the
    // running game under its own mutex.
    failed.sheet = readState([](const TableState& state) {
        return state.sheet.lastSaveResult() == DOCUMENT_OK ? std::wstring() : state.sheet.file().fullPath();
    });
    std::lock_guard saving(runningGameMutex_);
    if (runningGame_.lastSaveResult() != DOCUMENT_OK)
        failed.runningGame = runningGame_.file().fullPath();
    return failed;
}

// Enters a game that was saved as ended, counts toward the list end and is missing from the sheet.
// It is missing when the sheet in use is the one it was saved with and still has the row count of
// that save; a negative saved row count means none is known. Returns true only when a row was
// added.
bool SKATTISCH_SERVER::enterEndedGameMissingFromSheet()
{
    SavedRunningGame ended;
    {
        std::lock_guard saving(runningGameMutex_);
        const SavedRunningGame& saved = runningGame_.game();
        const bool over = saved.stateIndex == STATE_ABRECHNUNG || saved.stateIndex == STATE_EINGEPASST;
        if (!over || !saved.keepsKind || !saved.modus.countsListEnd() || runningGame_.sheetRows() < 0)
            return false;
        const bool missing = readState([&](const TableState& state) {
            return state.sheet.file().fullPath() == runningGame_.sheetPath()
                   && state.sheet.rowCount() == runningGame_.sheetRows();
        });
        if (!missing)
            return false;
        // The game is copied out, so the sheet is changed after the running game's mutex is
        // released.
        ended = saved;
    }
    const bool freeGame = ended.modus.mode() == MODE_FREE_GAME;
    changeState([&](TableState& state) { state.sheet.addGame(ended.record, ended.cards, freeGame); });
    if (savesFiles_)
        sheet().save();
    return true;
}

// Replaces the saved game and its aids in memory only; nothing is written.
void SKATTISCH_SERVER::takeSavedGame(const SavedRunningGame& game, unsigned learningAids)
{
    std::lock_guard saving(runningGameMutex_);
    runningGame_.setGame(game);
    runningGame_.setLearningAids(learningAids);
}

bool SKATTISCH_SERVER::waitForLoopEnd(int ms)
{
    std::unique_lock lock(loopEndMutex_);
    // True when the loop ended within ms. gameLoop clears loopRunning_ under loopEndMutex_ before
    // it notifies.
    return loopEnded_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !loopRunning_; });
}

bool finishedOnTheSheet(const SKATTISCH& table)
{
    // True when any slot still has a settlement or passed-in confirmation open and the game counts
    // toward the list end.
    bool confirming = false;
    for (int slot = 0; slot < 3 && !confirming; ++slot)
        confirming = table.openRequestSerial(slot, REQUEST_CONFIRM_SETTLEMENT) != 0
                     || table.openRequestSerial(slot, REQUEST_CONFIRM_PASSED) != 0;
    return confirming && table.readState([](const TableState& state) { return state.modus.countsListEnd(); });
}

void SKATTISCH_SERVER::confirmInterruption()
{
    auto windows = tableWindows();
    const auto [freeGame, mode] = readState([](const TableState& state) {
        return std::pair{state.modus.freeGame(), state.modus.mode()};
    });
    // A game waiting at its confirmation offers a free next game, asked only once. Otherwise a
    // game that is not free becomes free: without a question in the sheet's modes, and after
    // confirmation in next-of-list and free-game modes, which also switch to RULESET_PUB. A game
    // that is already free changes nothing.
    if (!freeGame && finishedOnTheSheet(*this)) {
        // The booked game keeps its title and row; the aid is for the next.
        if (!requests().nextGameFreeRequested() && windows->confirmNextGameFree(*this))
            requests().requestNextGameFree();
    } else if (!freeGame) {
        const bool ownRules = mode == MODE_NEXT_OF_LIST || mode == MODE_FREE_GAME;
        if (!ownRules || windows->confirmFreeGame(*this)) {
            changeState([ownRules](TableState& state) {
                if (ownRules)
                    state.record.ruleSet = RULESET_PUB;
                state.modus.setFreeGame(true);
            });
            saveMadeFree(ownRules);
        }
    }
    windows->refreshMainWindow(*this);
}

void SKATTISCH_SERVER::saveMadeFree(bool ownRules)
{
    // The saved game goes free too: after a restart it must not come back as
    // a game of the sheet and be entered, nor lose the aids turned on.
    if (!loopRunning_ || playsHeadless())
        return;
    const vordix::HeldMessages held;
    std::lock_guard saving(runningGameMutex_);
    SavedRunningGame game = runningGame_.game();
    // Nothing has been saved for this loop yet.
    if (game.stateIndex <= STATE_NONE)
        return;
    game.modus.setFreeGame(true);
    if (ownRules)
        game.record.ruleSet = RULESET_PUB;
    runningGame_.setGame(std::move(game));
    if (savesFiles_)
        writeToItsFile(runningGame_);
}

void SKATTISCH_SERVER::saveRunningGame(int index)
{
    // A failed save's message comes after the lock the GUI may wait for.
    const vordix::HeldMessages held;
    std::lock_guard saving(runningGameMutex_);
    readState([&](const TableState& state) {
        // keepsKind is set to true, so a resumed game comes back as the same kind of game.
        runningGame_.setGame({index, state.cards, state.record, true, state.modus, state.progress});
        runningGame_.setSheet(state.sheet.file().fullPath(), state.sheet.rowCount());
    });
    // A new deal: the cards the user ordered are gone.
    if (index < STATE_REIZ_VORSCHLAG)
        runningGame_.setHandOrder(HandOrder());
    // Saved outside the table lock: a failed save shows a message, and the
    // main window paints under that lock.
    if (savesFiles_)
        writeToItsFile(runningGame_);
}

void SKATTISCH_SERVER::saveProgress()
{
    // Skipped in headless play; saveListEnded saves STATE_NONE, so nothing is left to resume.
    if (!playsHeadless())
        saveRunningGame(currentIndex());
}

void SKATTISCH_SERVER::saveListEnded()
{
    if (!playsHeadless())
        saveRunningGame(STATE_NONE);
}

// Records a Kontra with its caller, or a Re, in the saved game so that a resumed game keeps it. A
// Re without a saved Kontra is ignored, as is any call before STATE_KARTE_AUSSPIELEN or when no
// game type is set.
void SKATTISCH_SERVER::saveCalledKontra(Seat seat, bool re)
{
    if (!loopRunning_ || !isValidSeat(seat) || playsHeadless())
        return;
    const vordix::HeldMessages held;
    std::lock_guard saving(runningGameMutex_);
    SavedRunningGame game = runningGame_.game();
    SPIELSTRUCT& saved = game.record;
    if (game.stateIndex < STATE_KARTE_AUSSPIELEN || saved.SPIELART.SPIEL_TYP == GAME_NONE)
        return;
    if (re) {
        if (!saved.KONTRA)
            return;
        saved.RE = true;
    } else {
        saved.KONTRA = true;
        saved.KONTRA_WER = seat;
    }
    runningGame_.setGame(std::move(game));
    if (savesFiles_)
        writeToItsFile(runningGame_);
}

void SKATTISCH_SERVER::saveLearningAids(unsigned aids)
{
    const vordix::HeldMessages held;
    std::lock_guard saving(runningGameMutex_);
    // Masked to ALL_LEARNING_AIDS. An unchanged value writes nothing, and with no saved game the
    // new aids are only kept in memory.
    aids &= LAUFENDES_SPIEL_DOKUMENT::ALL_LEARNING_AIDS;
    if (runningGame_.learningAids() == aids)
        return;
    // Kept for the loop's next save too, which writes them with a free game.
    runningGame_.setLearningAids(aids);
    if (savesFiles_ && !playsHeadless() && runningGame_.game().stateIndex > STATE_NONE)
        writeToItsFile(runningGame_);
}

unsigned SKATTISCH_SERVER::savedLearningAids()
{
    std::lock_guard saving(runningGameMutex_);
    return runningGame_.learningAids();
}

void SKATTISCH_SERVER::saveHandOrder(const HandOrder& order)
{
    const vordix::HeldMessages held;
    std::lock_guard saving(runningGameMutex_);
    // An order with an invalid seat or no cards is stored as an empty HandOrder. Nothing changes
    // when no game is saved or the order is the same as before.
    const HandOrder kept = isValidSeat(order.seat) && !order.cards.empty() ? order : HandOrder();
    if (runningGame_.game().stateIndex <= STATE_NONE || runningGame_.handOrder() == kept)
        return;
    runningGame_.setHandOrder(kept);
    if (savesFiles_ && !playsHeadless())
        writeToItsFile(runningGame_);
}

HandOrder SKATTISCH_SERVER::savedHandOrder()
{
    std::lock_guard saving(runningGameMutex_);
    return runningGame_.handOrder();
}

void SKATTISCH_SERVER::replayResumedGame(int index)
{
    setCurrentIndex(index);
    // Up to the announcement (the state starts again before the skat is
    // seen) the seats judge their dealt hands as before the quit: the same
    // advice, and the skat is judged on it.
    if (index > STATE_REIZ_VORSCHLAG && index <= STATE_SPIEL_ANSAGEN)
        for (Seat seat = SEAT_0; seat < 3; ++seat)
            if (PLAYER* player = playerAtSeat(seat))
                player->initProposal();
    // Each report returns false once a stop is requested, which ends the replay early. The deal is
    // always reported, the bidding after STATE_REIZEN, and the announcement and the declarer (or
    // Ramsch) after STATE_SPIEL_ANSAGEN.
    if (!report(GAME_RESUMED) || !report(CARDS_DEALT))
        return;
    if (index > STATE_REIZEN && !report(BIDDING_RESTORED))
        return;
    if (index > STATE_SPIEL_ANSAGEN) {
        if (!report(ANNOUNCEMENT_RESTORED))
            return;
        const auto [type, declarer] = readState([](const TableState& state) {
            return std::pair{state.record.SPIELART.SPIEL_TYP, state.record.declarer()};
        });
        // A Ramsch has no declarer to report.
        if (type != GAME_RAMSCH)
            reportWithValue(DECLARER_RESTORED, declarer);
        else
            report(RAMSCH_ANNOUNCED);
    }
}

void SKATTISCH_SERVER::gameLoop()
{
    loopOfThisThread = this;
    // The random source is seeded from fixedSeed_ when hasFixedSeed_ is set, otherwise from the
    // current time.
    random().setSeed(hasFixedSeed_ ? fixedSeed_ : static_cast<std::uint32_t>(std::time(nullptr)));
    const int first = startIndex_;
    const bool listEnd = listEndFirst_;
    // A resumed game reports its restored stages before its first state runs.
    if (first > STATE_NEUES_SPIEL)
        replayResumedGame(first);
    report(TABLE_REFRESH);
    if (!stopRequested_) {
        // Each runState returns the next state index, and STATE_STOP or a stop request ends the
        // loop.
        int next = listEnd ? runListEnd() : runState(first);
        while (next != STATE_STOP && !stopRequested_)
            next = runState(next);
    }

    auto services = tableServices();
    const bool closing = services->applicationClosing();
    // A stopped or normally ended game is over; after a failure the user did
    // not cause (or at shutdown) the saved game keeps its state to resume.
    const bool keepSaved = closing || requestFailed_ || keepSavedAtStop_;
    // Cards, record and progress are cleared under the table lock while the index goes through
    // STATE_STOP to STATE_NONE.
    changeState([this](TableState& state) {
        setCurrentIndex(STATE_STOP);
        state.cards.reset();
        state.record.reset();
        state.progress = GameProgress();
        setCurrentIndex(STATE_NONE);
    });
    if (!keepSaved)
        saveRunningGame(STATE_NONE);
    // The end carries run id 0: shown unless another loop has started since.
    setRunId(0);
    if (!closing)
        report(GAME_LOOP_ENDED);
    {
        // loopRunning_ is cleared under loopEndMutex_, so the predicate in waitForLoopEnd cannot
        // miss the notification.
        std::lock_guard lock(loopEndMutex_);
        loopRunning_ = false;
        ++loopsEnded_;
    }
    loopEnded_.notify_all();
}

bool SKATTISCH_SERVER::report(TableEvent event)
{
    // Returns false once a stop is requested, so that callers can return at once.
    observers().broadcast(event);
    return !stopRequested_;
}

bool SKATTISCH_SERVER::reportWithValue(TableEvent event, int value)
{
    observers().broadcastWithValue(event, value);
    return !stopRequested_;
}

// ---------------------------------------------------------------- requests

std::uint32_t SKATTISCH_SERVER::openRequestSerial(int slot, int kind) const
{
    std::lock_guard lock(requestMutex_);
    // Nonzero only while this kind is open and this slot's answer is still awaited. Slot s is bit
    // 1 << s, so slots 0, 1 and 2 are 0b001, 0b010 and 0b100.
    if (slot < 0 || slot > 2 || kind != openKind_ || (awaitedSlots_ & (1u << slot)) == 0)
        return 0;
    return openSerial_;
}

PLAYER_AKTION SKATTISCH_SERVER::answerOf(int slot) const
{
    std::lock_guard lock(requestMutex_);
    return slot >= 0 && slot < 3 ? answers_[static_cast<std::size_t>(slot)] : PLAYER_AKTION();
}

// Accepts only an answer from an awaited slot for the open kind. An answer that carries a serial
// must also carry the open request's serial, while serial 0 matches any. For example, with 0b101
// awaited, slot 0 leaves 0b100 and slot 2 leaves 0, which resumes the loop unless the answers are
// being collected on the loop thread.
bool SKATTISCH_SERVER::playerFinished(int slot, const PLAYER_AKTION& answer)
{
    bool complete = false;
    {
        std::lock_guard lock(requestMutex_);
        const unsigned bit = slot >= 0 && slot < 3 ? 1u << slot : 0u;
        if (bit == 0 || (awaitedSlots_ & bit) == 0 || answer.requestKind != openKind_
            || (answer.serial != 0 && answer.serial != openSerial_))
            return false;
        answers_[static_cast<std::size_t>(slot)] = answer;
        awaitedSlots_ &= ~bit;
        complete = awaitedSlots_ == 0;
    }
    if (complete && !answeringOnLoop_)
        suspender_.resume(VORDIX_IPC::RESUME_ANSWERED);
    return true;
}

void SKATTISCH_SERVER::openRequest(PlayerRequest kind, unsigned slots)
{
    std::lock_guard lock(requestMutex_);
    openKind_ = kind;
    awaitedSlots_ = slots;
    openSerial_ = nextRequestSerial();
    // Only the asked slots' answers are cleared.
    for (int slot = 0; slot < 3; ++slot)
        if (slots & (1u << slot))
            answers_[static_cast<std::size_t>(slot)].reset();
}

// While answers are still missing, the result becomes unansweredCode. The answers are kept only
// after a complete RESUME_ANSWERED, and a stop request overrides any code. Any other code sets
// requestFailed_, and gameLoop then keeps the saved game for resuming.
int SKATTISCH_SERVER::closeRequest(int code, int unansweredCode)
{
    {
        std::lock_guard lock(requestMutex_);
        if (awaitedSlots_ != 0)
            code = unansweredCode;
        if (code != VORDIX_IPC::RESUME_ANSWERED || awaitedSlots_ != 0)
            answers_ = {};
        openKind_ = REQUEST_NONE;
        awaitedSlots_ = 0;
    }
    if (stopRequested_)
        return RESUME_TABLE_STOPPED;
    if (code != VORDIX_IPC::RESUME_ANSWERED && code != RESUME_TABLE_STOPPED)
        requestFailed_ = true;
    return code;
}

int SKATTISCH_SERVER::waitForAnswers(PlayerRequest kind, unsigned slots)
{
    if (stopRequested_)
        return RESUME_TABLE_STOPPED;
    if (playsHeadless())
        return answerOnLoopThread(kind, slots);
    openRequest(kind, slots);
    // The suspend action delivers the request to each asked slot and fails when a slot is empty or
    // a delivery fails.
    suspender_.setSuspendAction([this, kind, slots] {
        for (int slot = 0; slot < 3; ++slot)
            if (slots & (1u << slot)) {
                PLAYER* player = playerInSlot(slot);
                if (!player || !player->deliverRequest(kind))
                    return false;
            }
        return true;
    });
    int code = suspender_.waitFor(60);
    suspender_.clearSuspendAction();
    // Keeps waiting in steps of 60 while the result is pending or timed out, and checks for a stop
    // between steps.
    while (code == VORDIX_IPC::SUSPEND_PENDING || code == VORDIX_IPC::RESUME_TIMED_OUT) {
        if (stopRequested_) {
            code = RESUME_TABLE_STOPPED;
            break;
        }
        code = suspender_.waitFor(60);
    }
    return closeRequest(code, code);
}

// The requests go to the players in slot order, as the queue worker would
// take them; the answers come back on this thread, so nobody is resumed.
int SKATTISCH_SERVER::answerOnLoopThread(PlayerRequest kind, unsigned slots)
{
    openRequest(kind, slots);
    answeringOnLoop_ = true;
    for (int slot = 0; slot < 3; ++slot)
        if (slots & (1u << slot))
            if (auto* local = dynamic_cast<LOCAL_PLAYER*>(playerInSlot(slot)))
                local->dispatchRequest(kind);
    answeringOnLoop_ = false;
    // The dispatches answered in place; any asked slot still unanswered turns the result into
    // RESUME_ACTION_FAILED.
    return closeRequest(VORDIX_IPC::RESUME_ANSWERED, VORDIX_IPC::RESUME_ACTION_FAILED);
}

bool SKATTISCH_SERVER::playsHeadless() const
{
    // Headless play needs the headless_ flag and a computer in all three slots; an empty slot or
    // any other kind of player turns it off.
    if (!headless_)
        return false;
    for (int slot = 0; slot < 3; ++slot) {
        const PLAYER* player = playerInSlot(slot);
        if (!player || player->kind() != PLAYER_KIND_COMPUTER)
            return false;
    }
    return true;
}

// An answer that fails the check is replaced and logged when the player is a
// computer (or `alwaysRepair`); otherwise false: the player is asked again.
bool SKATTISCH_SERVER::acceptOrRepair(PlayerRequest kind, int slot, bool alwaysRepair)
{
    PLAYER* player = playerInSlot(slot);
    const Seat seat = seatOfSlot(slot);
    const bool repair = alwaysRepair || (player && player->kind() == PLAYER_KIND_COMPUTER);
    PLAYER_AKTION answer = answerOf(slot);
    // The check and the repair read the table state; a repaired answer is stored under
    // requestMutex_ after that read has ended.
    const bool valid = readState([&](const TableState& state) {
        if (isValidAnswer(kind, answer, state.cards, state.record, seat))
            return true;
        if (repair)
            repairAnswer(kind, answer, state.cards, state.record, seat);
        return false;
    });
    if (valid)
        return true;
    const std::wstring what = L"Answer to request " + std::to_wstring(kind) + L" of seat " + std::to_wstring(seat);
    if (!repair) {
        tableServices()->log(what + L" is not valid; asking again");
        return false;
    }
    tableServices()->log(what + L" was not valid and was replaced");
    std::lock_guard requestLock(requestMutex_);
    answers_[static_cast<std::size_t>(slot)] = answer;
    return true;
}

int SKATTISCH_SERVER::askPlayer(PlayerRequest kind, int slot)
{
    // A slot outside 0..2 ends the loop with RESUME_ACTION_FAILED; the assert also stops debug
    // builds on it.
    assert(isPlayerRequest(kind) && slot >= 0 && slot <= 2);
    if (slot < 0 || slot > 2) {
        tableServices()->log(L"Request " + std::to_wstring(kind) + L" for slot " + std::to_wstring(slot)
                             + L": no such slot, the loop ends");
        return VORDIX_IPC::RESUME_ACTION_FAILED;
    }
    // Asks again until the answer passes or is repaired; any result other than RESUME_ANSWERED is
    // returned at once.
    for (;;) {
        const int code = waitForAnswers(kind, 1u << slot);
        if (code != VORDIX_IPC::RESUME_ANSWERED || acceptOrRepair(kind, slot))
            return code;
    }
}

int SKATTISCH_SERVER::askAllPlayers(PlayerRequest kind)
{
    // All three slots (0b111) are asked at once, and the call waits until every answer is in.
    const int code = waitForAnswers(kind, 0b111u);
    // A confirmation out of range counts as "go on" rather than asking everyone again.
    if (code == VORDIX_IPC::RESUME_ANSWERED)
        for (int slot = 0; slot < 3; ++slot)
            acceptOrRepair(kind, slot, true);
    return code;
}

void SKATTISCH_SERVER::performPlayerRequest(const PlayerRequestArrival& request)
{
    // Requests from another run are ignored, and only LOCAL_PLAYER slots are handed a request.
    if (request.runId != runId())
        return;
    if (auto* local = dynamic_cast<LOCAL_PLAYER*>(playerInSlot(request.slot)))
        local->dispatchRequest(request.kind);
}

bool SKATTISCH_SERVER::applyPlayerAnswer(int slot, const PLAYER_AKTION& answer, std::uint32_t runId,
                                         std::uint32_t connectionId)
{
    // Takes an answer only for the current run while callbacks are not muted, and only from the
    // connection id of the remote player in that slot.
    if (runId != this->runId() || tableServices()->suppressTableCallbacks())
        return false;
    PLAYER* player = playerInSlot(slot);
    REMOTE_PLAYER* remote = player ? player->isRemote() : nullptr;
    if (!remote || remote->connection().id() != connectionId)
        return false;
    return playerFinished(slot, answer);
}

// ---------------------------------------------------------------- client

void SKATTISCH_CLIENT::performPlayerRequest(const PlayerRequestArrival& request)
{
    // Copies the host's state carried with the request under the table lock, including the remote
    // seats' names when they are given; an empty name keeps the held one. The request is then
    // opened locally with a fresh serial.
    changeState([&](TableState& state) {
        setRunId(request.runId); // the answer goes back with the host's run
        setCurrentIndex(request.stateIndex);
        if (request.cards)
            takeHostCards(*request.cards);
        state.heldCounts = request.held.value_or(HANDS_KNOWN);
        if (request.record)
            state.record = *request.record;
        for (Seat seat = SEAT_0; seat < SEAT_COUNT && request.seatNames; ++seat) {
            PLAYER* player = playerAtSeat(seat);
            const std::wstring& name = (*request.seatNames)[static_cast<std::size_t>(seat)];
            if (player && player->isRemote() && !name.empty())
                player->setHeldName(name);
        }
    });
    {
        std::lock_guard lock(requestMutex_);
        openSlot_ = request.slot;
        openKind_ = request.kind;
        openSerial_ = nextRequestSerial();
    }
    if (auto* local = dynamic_cast<LOCAL_PLAYER*>(playerInSlot(request.slot)))
        local->dispatchRequest(request.kind);
}

std::uint32_t SKATTISCH_CLIENT::openRequestSerial(int slot, int kind) const
{
    std::lock_guard lock(requestMutex_);
    // A client has at most one open request, so the serial is nonzero only for that request's slot
    // and kind.
    return slot == openSlot_ && kind == openKind_ ? openSerial_ : 0;
}

bool SKATTISCH_CLIENT::playerFinished(int slot, const PLAYER_AKTION& answer)
{
    {
        std::lock_guard lock(requestMutex_);
        // The request is closed locally when the slot and kind match. The answer is sent to the
        // host in every case, and the send's result is returned.
        if (slot == openSlot_ && answer.requestKind == openKind_)
            openKind_ = REQUEST_NONE;
    }
    return tableMessenger()->sendAnswer(*this, slot, answer);
}

void SKATTISCH_CLIENT::leaveGame()
{
    // The host is told before the connection is dropped, and then the local game is cleared.
    tableMessenger()->sendLeaving();
    tableServices()->disconnectHost();
    clearGame();
}

void SKATTISCH_CLIENT::clearGame()
{
    // resetGame clears the cards and the record, and the index goes back to STATE_NONE.
    resetGame();
    setCurrentIndex(STATE_NONE);
}
