#pragma once
// The table of one game: the next-game mode, the game record, the card
// state, the three seated players, the observers, the score sheet and the
// saved running game. A SKATTISCH_SERVER runs the game on its game-loop
// thread; a SKATTISCH_CLIENT mirrors a hosting program's table.
//
// Players sit in three storage slots: slot k serves seat (k + 1) mod 3, and
// a player's number is its slot.

#include "skat/engine/LaufendesSpielDokument.h"
#include "skat/engine/Liste.h"
#include "skat/engine/Player.h"
#include "skat/engine/PlayerTable.h"
#include "skat/engine/Spielkarten.h"
#include "skat/engine/Spielmodus.h"
#include "skat/engine/Spielstruct.h"
#include "skat/engine/TableRequests.h"
#include "skat/engine/TableSheet.h"
#include "skat/engine/TischBeobachter.h"
#include "vordix/Random.h"
#include "vordix/ThreadSuspender.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A table event as the queue worker takes it: posted by this program's own
// game loop (local), or received from the host with the host's state.
// How many cards each seat holds, where a seat's view from the host hides
// the hand itself; -1 where the hand is known.
using HeldCounts = std::array<int, 3>;
inline constexpr HeldCounts HANDS_KNOWN{-1, -1, -1};

struct TableEventArrival {
    bool local = true;
    std::uint32_t runId = 0;
    int stateIndex = 0;
    const SPIELKARTEN* cards = nullptr;  // the host's card state (host events)
    const SPIELSTRUCT* record = nullptr; // the host's record (host events)
    const LISTE* sheet = nullptr;        // the host's score sheet, when the event carries it
    std::optional<HeldCounts> held;      // a seat's view: the cards the other seats hold (host events)
    int event = 0;
    int value = 0;
};

// A request for a local player as the queue worker takes it; a request from
// the host brings the host's state and seat names along.
struct PlayerRequestArrival {
    std::uint32_t runId = 0;
    int slot = -1;
    int kind = REQUEST_NONE;
    int stateIndex = 0;
    const SPIELKARTEN* cards = nullptr;
    const SPIELSTRUCT* record = nullptr;
    const std::array<std::wstring, 3>* seatNames = nullptr;
    std::optional<HeldCounts> held;
};

// A table event or a request for a local player as this program's own
// table hands it to its queue worker: plain values of the run it belongs
// to, no message (what the windows show they read from the table itself,
// while its game loop waits).
struct LocalTableCall {
    enum Kind { EVENT, REQUEST };
    Kind kind = EVENT;
    std::uint32_t runId = 0;
    int event = 0; // EVENT: the table event and its value
    int value = 0;
    int slot = -1; // REQUEST: the local player's slot and the request
    int request = REQUEST_NONE;

    static LocalTableCall eventOf(std::uint32_t runId, int event, int value) { return {EVENT, runId, event, value}; }
    static LocalTableCall requestOf(std::uint32_t runId, int slot, int kind)
    {
        return {REQUEST, runId, 0, 0, slot, kind};
    }
    bool operator==(const LocalTableCall&) const = default;
};

// What the table lock guards: the next-game mode, the game record, the card
// state and the score sheet. The table keeps it private: outside the
// game-flow states it is read and changed through SKATTISCH::readState and
// changeState, which hold the lock, and through the table's methods.
struct TableState {
    SPIELMODUS modus;
    SPIELSTRUCT record;
    SPIELKARTEN cards;
    // On a client table: the cards each seat holds by the host's last view,
    // the hands it hides included (HANDS_KNOWN on other tables).
    HeldCounts heldCounts = HANDS_KNOWN;
    LISTE sheet;
    // How far the running state had got (kept with the running game).
    GameProgress progress;
};

class SKATTISCH : public PLAYER_TABLE {
public:
    SKATTISCH();
    virtual ~SKATTISCH();
    SKATTISCH(const SKATTISCH&) = delete;
    SKATTISCH& operator=(const SKATTISCH&) = delete;

    // Empties the card state and the game record.
    virtual void resetGame();
    // Runs a posted request for the addressed local player (queue worker).
    virtual void performPlayerRequest(const PlayerRequestArrival& request) = 0;
    // The answer of the player in the slot. False when nobody waits for
    // it: a late, duplicate or foreign answer is ignored.
    bool playerFinished(int slot, const PLAYER_AKTION& answer) override = 0;
    // A table event taken by the queue worker: a local event of another run
    // is dropped; a host's event first brings the table up to its state.
    // Every local event releases the waiting observer, also a dropped one.
    void applyTableEvent(const TableEventArrival& arrival);

    // What the players ask of the table (each takes the table lock).
    void takeSnapshot(GameSnapshot& snapshot, Seat seat) const override;
    SPIELSTRUCT recordCopy() const override;
    SKAT skatCopy() const override;
    SKAT takenSkatCopy() const override;
    int bidOfSeat(Seat seat) const override;
    const TableRequests& requests() const override { return requests_; }
    bool exerciseOnTrack() const override;
    const EIN_SPIEL& storedExerciseGame() const override { return state_.modus.storedGame(); }
    bool mayCallKontra(Seat seat) const override;
    bool mayCallRe(Seat seat) const override;
    SKATTISCH& windowsTable() override { return *this; }

    // Seats a new player of the kind (1..5) in the slot; another kind
    // leaves the seat unchanged (false).
    bool setPlayer(int slot, int kind);
    void seatPlayer(int slot, std::unique_ptr<PLAYER> player);
    PLAYER* playerInSlot(int slot) const;
    PLAYER* playerAtSeat(Seat seat) const;
    PLAYER* forehandPlayer() const;
    PLAYER* playerAfter() const;    // seat (forehand + 1) mod 3
    PLAYER* playerTwoAfter() const; // seat (forehand + 2) mod 3
    int slotOf(const PLAYER* player) const;
    Seat seatOf(const PLAYER* player) const override;
    // The end of the list as the table tells it, in the high scores and in
    // the list-end notice alike: each column's Seeger-Fabian total under the
    // name of the player in that column's slot (the sheet's own name for a
    // column nobody sits in, a four-player sheet's fourth). A list begun
    // from another's sheet ("Spieler 1") thus names who played it here.
    std::vector<LISTE::PlayerTotal> listEndStandings() const;
    // Mode 0, empty sheet and running game, a human and two computer players.
    void standardSeating();

    bool allSeatsReady() const;
    bool isInCardPlay() const;
    // Card play with at least one trick on the pile (or collecting one).
    bool isInCardPlayStrict() const;
    bool isClientTable() const override { return false; }
    bool isServerTableWithRemote() const;
    bool isNetworkGame() const override;
    bool mayStartNextOfList() const;

    // Where the table's own events and its local players' requests go (the
    // table server's queue; a worker of our own without windows). False
    // when none could be posted.
    using LocalPoster = std::function<bool(const LocalTableCall& call)>;
    void setLocalPoster(LocalPoster poster);
    bool postLocal(const LocalTableCall& call);
    bool postLocalRequest(int slot, PlayerRequest kind) override
    {
        return postLocal(LocalTableCall::requestOf(tableRunId_, slot, kind));
    }
    // The queue worker's side: shows the event or runs the request (a call
    // of another run is dropped; every event releases the waiting observer).
    void runLocal(const LocalTableCall& call);
    // A game loop of this table is being stopped.
    virtual bool stopRequested() const { return false; }
    // The loop thread itself answers the requests and runs the local
    // observers' handlers (see SKATTISCH_SERVER::setHeadless).
    virtual bool playsHeadless() const { return false; }
    // The request of the slot that is waiting for an answer, with its
    // serial; 0 when none (stale requests are not run).
    std::uint32_t openRequestSerial(int slot, int kind) const override;

    // Calls read(const TableState&) under the table lock and returns what it
    // returns, by value: no reference into the state outlives the lock.
    template <class Read>
    auto readState(Read&& read) const
    {
        std::lock_guard lock(tableLock);
        return std::forward<Read>(read)(std::as_const(state_));
    }
    // Calls change(TableState&) under the table lock (the game-flow states
    // and the table server's start commands change the game this way).
    template <class Change>
    auto changeState(Change&& change)
    {
        std::lock_guard lock(tableLock);
        return std::forward<Change>(change)(state_);
    }
    // Calls work() under the table lock: seating a player or changing the
    // seated players' connections as one step, which a game's reads of the
    // seats never see half done (readSeating: reading them so).
    template <class Work>
    auto changeSeating(Work&& work)
    {
        std::lock_guard lock(tableLock);
        return std::forward<Work>(work)();
    }
    template <class Read>
    auto readSeating(Read&& read) const
    {
        std::lock_guard lock(tableLock);
        return std::forward<Read>(read)();
    }
    // Whether another thread could take the table lock at this moment (the
    // tests see with it that no work holds the lock across a wait).
    bool lockIsFree() const
    {
        if (!tableLock.try_lock())
            return false;
        tableLock.unlock();
        return true;
    }

    // The score sheet's names and file work, each under the table lock.
    TableSheet& sheet() { return sheet_; }

    // Where the table's events go: the windows' and the remote seats'
    // observers (the manager keeps its own list under its own lock).
    TISCH_BEOBACHTER_MANAGER& observers() { return observers_; }

    // The game-flow state the table is at (STATE_NONE without a game). The
    // game loop and a host's events set it; setCurrentIndex shows a table
    // without a running loop at a state.
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index) { currentIndex_ = index; }

    // The windows' requests to the running game (take back, shorten).
    TableRequests& requests() { return requests_; }

    // The run the table's events and answers belong to: the clock value
    // when the running game loop started (a client table: the host's run);
    // 0 while none runs.
    std::uint32_t runId() const { return tableRunId_; }

    // The table's random numbers (see docs/ARCHITECTURE.md: drawn by the
    // game loop and by the worker's table talk while the loop waits).
    VORDIX_RANDOM& random() { return random_; }

protected:
    // Takes the card state a host sent (table lock held).
    void takeHostCards(const SPIELKARTEN& hostCards);
    void setRunId(std::uint32_t runId) { tableRunId_ = runId; }

    std::array<std::unique_ptr<PLAYER>, 3> players_;
    // The save of the game in progress: the table server fills and saves it
    // under its runningGameMutex_.
    LAUFENDES_SPIEL_DOKUMENT runningGame_;

private:
    TISCH_BEOBACHTER_MANAGER observers_;
    std::atomic<int> currentIndex_{STATE_NONE};
    TableRequests requests_;
    std::atomic<std::uint32_t> tableRunId_{0};
    VORDIX_RANDOM random_;

    // The table's state (TableState), the seating, the state switch and the
    // saving of the running game. Recursive: a table method that takes it
    // may run inside readState, changeState or changeSeating.
    mutable std::recursive_mutex tableLock;
    TableState state_;
    TableSheet sheet_{tableLock, state_.sheet, players_};
    mutable std::mutex posterMutex_;
    LocalPoster poster_;

    // The game-flow states change the state in steps, each inside
    // changeState, and read the next-game mode (which only the game loop
    // changes while it runs) without the lock.
    friend class ABLAUFZUSTAND;
};

// The game stands at its settlement (or all passed), waiting for its
// confirmation, and is on the sheet: leaving it now loses nothing.
bool finishedOnTheSheet(const SKATTISCH& table);

class SKATTISCH_SERVER : public SKATTISCH {
public:
    SKATTISCH_SERVER();
    ~SKATTISCH_SERVER() override;

    void resetGame() override;
    void performPlayerRequest(const PlayerRequestArrival& request) override;
    bool playerFinished(int slot, const PLAYER_AKTION& answer) override;
    // A remote player's answer for the run from the connection; only the
    // awaited remote player of this run, through its own connection, counts.
    bool applyPlayerAnswer(int slot, const PLAYER_AKTION& answer, std::uint32_t runId, std::uint32_t connectionId);

    // Resumes the saved running game when it can go on, else starts a new
    // game. A game saved at its end leaves the next game to the sheet as it
    // stands (the ended game entered); on a full sheet no game is dealt:
    // the list ends (high scores, the list-end notice) when its last game
    // was saved before that, else nothing starts. False when no loop started.
    bool startGame();
    // Starts the game loop at the state it starts at: a new game, or the
    // state of the game startGame resumed (at most one loop runs).
    void startLoopThread();
    // Starts the game loop with a new game, never the saved one.
    void startNewGame();
    // Stops the loop: wakes every wait, lets the GUI work while the loop
    // ends and joins it. Called by the loop itself it only asks the loop to end.
    void stopGameLoop();
    // Stops the loop as stopGameLoop does, but the running game stays saved
    // where it stood (a network table comes to the front): startGame goes on
    // with it later, as after a restart.
    void setGameAside();
    // A saved game waits to go on (one set aside, or one whose loop ended by
    // a failure the user did not cause); GUI thread, with the loop stopped.
    bool hasGameToResume();
    bool isLoopRunning() const { return loopRunning_; }
    // Waits until no loop runs; false when ms passed first.
    bool waitForLoopEnd(int ms);
    bool stopRequested() const override { return stopRequested_; }
    // Before a take-back or a new deal in a game: free game after asking.
    void confirmInterruption();
    // The user called Kontra (or Re) for the seat; the card that carries the
    // call may come after a quit, so the saved running game holds it now.
    void saveCalledKontra(Seat seat, bool re);
    // The learning aids the user has on now (the window's bits): a free
    // game quit in the middle resumes with them (GUI thread).
    void saveLearningAids(unsigned aids);
    unsigned savedLearningAids();
    // The order the user gave a hand by moving its cards (no cards: its
    // sorting again): a game quit in the middle shows the hand so again
    // (GUI thread). Kept while the game runs; a new deal drops it.
    void saveHandOrder(const HandOrder& order);
    HandOrder savedHandOrder();

    // The saved running game (read while no loop saves it).
    const LAUFENDES_SPIEL_DOKUMENT& runningGame() const { return runningGame_; }
    // Opens the running game's file (start-up; startGame resumes what it
    // holds); the document's open result.
    int openRunningGame(const VORDIX_FILE& file);
    // The file the running game is saved to.
    void setRunningGameFile(const VORDIX_FILE& file);
    VORDIX_FILE runningGameFile();
    // Whether the file is the running game's, this table's or the one in
    // the sheets' folder, in any spelling of its path.
    bool isRunningGameFile(const VORDIX_FILE& file);
    // Saves the running game as it stands, with the sheet in play (at
    // shutdown, so that the next start opens that sheet again).
    void saveRunningGameFile();
    // The full paths of the sheet in play and of the running game when
    // their last save failed (empty: saved, or not saved yet), so that the
    // quit promises no save that fails.
    struct FailedSaves {
        std::wstring sheet;
        std::wstring runningGame;
    };
    FailedSaves failedSaves();
    // Start-up, after the sheet the running game names is open: a game that
    // had ended (settled or passed in) but was kept from the sheet by a kill
    // before the sheet's save is entered and the sheet saved. The saved row
    // count keeps a game that reached the sheet from being entered twice.
    // True when a game was entered.
    bool enterEndedGameMissingFromSheet();
    // Takes a saved game as an opened file would bring it (startGame
    // resumes it).
    void takeSavedGame(const SavedRunningGame& game, unsigned learningAids = 0);

    // Used by the game-flow states on the loop thread.
    // Enters the state of the index, runs it and returns the index it left
    // for the next state; the state object ends before this returns.
    int runState(int index);
    // Asks one player (by number) and waits for a valid answer; a resume
    // code (0 answered).
    int askPlayer(PlayerRequest kind, int slot);
    int askAllPlayers(PlayerRequest kind);
    // The accepted answer of the slot's last request.
    PLAYER_AKTION answerOf(int slot) const;
    // Saves the running game again inside the state that runs, once it got
    // past a step that a resumed game must not repeat (state.progress).
    void saveProgress();
    // The list end was entered in the high scores: the saved game is over,
    // and a start after a quit or a kill does not end the list again.
    void saveListEnded();
    // Reports an event; false when the loop is being stopped.
    bool report(TableEvent event);
    bool reportWithValue(TableEvent event, int value);

    std::uint32_t openRequestSerial(int slot, int kind) const override;

    // The shuffle's seed for every loop instead of the clock (reproducible play).
    void setFixedSeed(std::uint32_t seed)
    {
        fixedSeed_ = seed;
        hasFixedSeed_ = true;
    }
    // Save the running game at every state and the score sheet after every
    // game (on by default; off for play without files).
    void setSavesFiles(bool on) { savesFiles_ = on; }
    bool savesFiles() const { return savesFiles_; }
    // Play without windows: while all three seats are computer seats, the
    // loop thread answers their requests and runs the local observers'
    // handlers itself, instead of handing each one to the queue worker and
    // waiting, and the running game is not saved at every state. Results
    // and random numbers are those of play with hand-offs. Off by default.
    void setHeadless(bool on) { headless_ = on; }
    bool playsHeadless() const override;
    // Called on the loop thread right after each state was entered and saved.
    void setStateHook(std::function<void(int index)> hook) { stateHook_ = std::move(hook); }

private:
    void gameLoop();
    void joinLoopThread();
    // Keeps the saved running game in step with a game made free on its way.
    void saveMadeFree(bool ownRules);
    void replayResumedGame(int index);
    // The loop's only step when it ends a full list (startGame): STATE_STOP.
    int runListEnd();
    int waitForAnswers(PlayerRequest kind, unsigned slots);
    void openRequest(PlayerRequest kind, unsigned slots);
    // Ends the open request; the code it ends with (`unansweredCode` when a
    // slot it waited for did not answer).
    int closeRequest(int code, int unansweredCode);
    int answerOnLoopThread(PlayerRequest kind, unsigned slots);
    bool acceptOrRepair(PlayerRequest kind, int slot, bool alwaysRepair = false);
    void saveRunningGame(int index);

    VORDIX_IPC::CThreadSuspender suspender_;
    std::mutex threadMutex_; // the thread object: started, joined
    std::thread loopThread_;
    std::atomic<bool> loopRunning_{false};
    std::atomic<bool> stopRequested_{false};
    // A request ended without an answer for a reason the user did not
    // cause (delivery failed, connection lost, refused).
    std::atomic<bool> requestFailed_{false};
    // The loop being stopped keeps the saved running game (setGameAside).
    std::atomic<bool> keepSavedAtStop_{false};
    std::mutex loopEndMutex_;
    std::condition_variable loopEnded_;
    // Loops started and ended so far: a stop waits for the loop it stopped,
    // not for one started meanwhile.
    std::atomic<std::uint64_t> loopsStarted_{0};
    std::atomic<std::uint64_t> loopsEnded_{0};

    mutable std::mutex requestMutex_;
    int openKind_ = REQUEST_NONE;
    unsigned awaitedSlots_ = 0;
    std::uint32_t openSerial_ = 0;
    std::array<PLAYER_AKTION, 3> answers_{};

    // One save of the running game at a time: the loop's and the GUI's.
    std::mutex runningGameMutex_;
    bool hasFixedSeed_ = false;
    std::uint32_t fixedSeed_ = 0;
    bool savesFiles_ = true;
    std::atomic<bool> headless_{false};
    // Set while the loop thread runs its computer players' requests itself.
    std::atomic<bool> answeringOnLoop_{false};
    std::function<void(int)> stateHook_;
    // The state the next loop starts at (startGame sets a resumed game's).
    int startIndex_ = STATE_NEUES_SPIEL;
    // The next loop only ends the full list its last game was saved for.
    bool listEndFirst_ = false;

    friend class ABLAUFZUSTAND;
};

// A table mirroring a hosting program's game; its local player answers back
// over the network.
class SKATTISCH_CLIENT : public SKATTISCH {
public:
    bool isClientTable() const override { return true; }
    void performPlayerRequest(const PlayerRequestArrival& request) override;
    bool playerFinished(int slot, const PLAYER_AKTION& answer) override;
    // The host's request now being answered here: each arrival has a serial
    // of its own, so that what the windows prepared for one request is not
    // taken for the next one's.
    std::uint32_t openRequestSerial(int slot, int kind) const override;
    // Tells the host, closes the connection and clears the table.
    void leaveGame();
    // Empties the table, which shows no game (left, or the host is gone).
    void clearGame();

private:
    mutable std::mutex requestMutex_;
    int openSlot_ = -1;
    int openKind_ = REQUEST_NONE;
    std::uint32_t openSerial_ = 0;
};
