#pragma once
// The table server's start commands (GUI thread). Each stops the running game
// first (asking the user while a game loop runs) and does nothing while the
// table stays busy, then builds or resets the table, sets how the next game
// is produced and, for most, starts the game loop. Start-up's loading of the
// current sheet and the running game is one of them.

#include "skat/engine/Skattisch.h"
#include "skat/net/ServerCore.h"

#include <atomic>
#include <functional>

class EIN_SPIEL;
class KARTENVERTEILUNG;

class SERVER_COMMANDS {
public:
    explicit SERVER_COMMANDS(SERVER_CORE& server) : server_(server) { }
    SERVER_COMMANDS(const SERVER_COMMANDS&) = delete;
    SERVER_COMMANDS& operator=(const SERVER_COMMANDS&) = delete;

    // Start-up: loads "Aktuell.skt" and "LfdSpiel.skt" from the sheets'
    // folder and resumes a game saved in the middle.
    void loadRunningGame();
    // Set when start-up found no game to resume.
    bool noGameResumed() const { return noGameResumed_.load(); }

    void startNewSheet();
    // Replaces the sheet by the file (or one the user picks for a file
    // without a name) and prepares its next game without starting it.
    void openList(const VORDIX_FILE& file);
    void startNewGameOfList();
    void startFreeGame();
    void replayGame(const SPIELKARTEN& shown);
    void repeatGame();
    void playGivenGame(const EIN_SPIEL& game, int startTrick);
    void playExerciseGame(const EIN_SPIEL& game);
    // Each true when the deal is played now (false: the user kept the
    // running game).
    bool playDistribution(const KARTENVERTEILUNG& deal);
    bool playDistributionByUser(const KARTENVERTEILUNG& deal);
    // The host and join dialogs (after stopping the running game).
    void hostNetworkGame();
    void joinNetworkGame();
    // Offers a table on the game port (the dialog's and a scripted start's
    // way): false when none is offered, and what stopped it (the port held
    // by another program, a table offered already) is told.
    bool offerNetworkTable();

private:
    void emptyAndSaveSheet(SKATTISCH& table);
    bool askAndEmptySheet(SKATTISCH& table, bool onlyWhenFull);
    // The prologue of a command: the local table, or null when it may not go on.
    SKATTISCH_SERVER* commandTable();
    // The prologue of every command that deals a game at the user's own
    // table: asked before anything else, so that a refusal stops no game.
    SKATTISCH_SERVER* dealingTable();
    // Whether a game may be dealt onto the sheet of the user's own table;
    // when not, the user is told.
    bool mayDealOnOwnSheet() const;

    SERVER_CORE& server_;
    std::atomic<bool> noGameResumed_{false};
};

// Resets the table when asked, sets up the next game under the table lock
// and starts the game loop.
void startGameOn(SKATTISCH_SERVER& table, bool reset, const std::function<void(TableState&)>& setUp);
