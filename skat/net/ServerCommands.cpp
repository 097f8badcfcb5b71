// The table server's start commands: each stops the running game first
// (asking the user while a game loop runs), then builds or resets the table,
// sets how the next game is produced and, for most, starts the game loop.

#include "skat/net/SkatServer.h"

#include "skat/engine/EinSpiel.h"
#include "skat/engine/Kartenverteilung.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"
#include "skat/net/ServerDialogs.h"

#include <filesystem>

namespace {

// Whether two files are one on disk, however their paths are spelt.
bool isSameFile(const VORDIX_FILE& a, const VORDIX_FILE& b)
{
    if (a.name.empty() || b.name.empty())
        return false;
    const auto resolved = [](const VORDIX_FILE& file) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::weakly_canonical(file.fsPath(), error);
        return error ? file.fsPath().lexically_normal() : path;
    };
    return resolved(a) == resolved(b);
}

SERVER_DIALOGS::LeaveQuestion leaveQuestionOf(const SKATTISCH& table)
{
    return table.readState([](const TableState& state) {
        const SPIELMODUS& modus = state.modus;
        if (modus.repeatFlag)
            return SERVER_DIALOGS::LEAVE_REPEATED_GAME;
        if (modus.mode == MODE_NEXT_OF_LIST || modus.mode == MODE_FREE_GAME)
            return SERVER_DIALOGS::LEAVE_GAME;
        return SERVER_DIALOGS::LEAVE_SPECIAL_GAME;
    });
}

} // namespace

bool SKAT_SERVER::stopRunningGame()
{
    if (SKATTISCH_CLIENT* client = clientTable()) {
        // Only a table the user sits at (or plays at) is left after asking;
        // one whose connection failed or ended is simply left.
        if (!(isJoined() || isBusy()) || serverDialogs()->askLeaveGame(leaveQuestionOf(*client))) {
            leaveNetworkTable();
            client->leaveGame();
            client->resetGame();
        }
    } else if (SKATTISCH_SERVER* server = serverTable()) {
        if (server->isLoopRunning()) {
            if (!serverDialogs()->askLeaveGame(leaveQuestionOf(*server)))
                return false;
            // A hosted game ends for the guests too; the user's own table comes back.
            const bool hosted = hosting_;
            if (hosted)
                closeNetworkTable();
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
}

void SKAT_SERVER::emptyAndSaveSheet(SKATTISCH& table)
{
    table.changeState([](TableState& state) { state.sheet.reset(); });
    if (serverTable() && serverTable()->savesFiles())
        table.saveSheet();
    serverDialogs()->sheetReplaced();
}

// True when the command may go on: a sheet with rows (with 36 or more when
// onlyWhenFull) is emptied after the user agreed.
bool SKAT_SERVER::askAndEmptySheet(SKATTISCH& table, bool onlyWhenFull)
{
    const int rows = table.readState([](const TableState& state) { return state.sheet.rowCount(); });
    const bool ask = onlyWhenFull ? rows >= LISTE::MAX_GAMES : rows > 0;
    if (!ask)
        return true;
    if (!serverDialogs()->askStartNewSheet(rows))
        return false;
    emptyAndSaveSheet(table);
    return true;
}

SKATTISCH_SERVER* SKAT_SERVER::commandTable()
{
    if (!stopRunningGame())
        return nullptr;
    prepareLocalTable();
    return serverTable();
}

void SKAT_SERVER::startWith(SKATTISCH_SERVER& table, bool reset, const std::function<void(TableState&)>& setUp)
{
    if (reset)
        table.resetGame();
    table.changeState(setUp);
    table.startIndex = STATE_NEUES_SPIEL;
    table.startLoopThread();
}

namespace {

void nextOfSheet(TableState& state) { state.modus.setNextGameOfSheet(state.sheet); }

} // namespace

void SKAT_SERVER::startNewSheet()
{
    SKATTISCH_SERVER* table = commandTable();
    if (table && askAndEmptySheet(*table, false))
        startWith(*table, true, nextOfSheet);
}

void SKAT_SERVER::openList(const VORDIX_FILE& file)
{
    SKATTISCH_SERVER* table = commandTable();
    if (!table || !askAndEmptySheet(*table, false))
        return;
    if (file.name.empty())
        table->openSheetWithDialog();
    else
        table->openSheet(file);
    const bool loaded = table->changeState([&file](TableState& state) {
        // A missing sheet is created; an unreadable one is kept aside by the
        // sheet's first save instead of being overwritten.
        if (!state.sheet.loadedFromFile && state.sheet.file.name.empty())
            state.sheet.file = file;
        return state.sheet.loadedFromFile;
    });
    if (!loaded)
        emptyAndSaveSheet(*table);
    table->resetGame();
    table->changeState(nextOfSheet);
    serverDialogs()->sheetReplaced();
    if (noGameResumed)
        serverDialogs()->refreshStartState();
}

void SKAT_SERVER::startNewGameOfList()
{
    if (SKATTISCH_SERVER* table = commandTable())
        startWith(*table, true, nextOfSheet);
}

void SKAT_SERVER::startFreeGame()
{
    SKATTISCH_SERVER* table = commandTable();
    if (!table || (sheetServices()->enterFreeGames() && !askAndEmptySheet(*table, true)))
        return;
    const Seat forehand = table->readState([](const TableState& state) { return state.modus.forehand; });
    const Seat seat = seatFromNumber(serverDialogs()->runFreeGameDialog(forehand));
    if (seat == SEAT_NONE)
        return;
    startWith(*table, true, [seat](TableState& state) {
        state.modus.setForehand(seat);
        state.modus.freeGame = true;
    });
}

void SKAT_SERVER::replayGame(const SPIELKARTEN& shown)
{
    if (SKATTISCH_SERVER* table = commandTable())
        startWith(*table, true, [&shown](TableState& state) {
            state.cards = shown;
            SPIELMODUS& modus = state.modus;
            modus.mode = MODE_REPEAT;
            modus.repeatFlag = false; // a fresh deal; the shown game supplies the forehand
            modus.storedGameFlag = false;
            modus.exerciseFlag = false;
            modus.startTrick = -1;
            modus.deviationIndex = -1;
            modus.forehand = shown.dealAsDealt.vhPos;
        });
}

void SKAT_SERVER::repeatGame()
{
    if (SKATTISCH_SERVER* table = commandTable())
        startWith(*table, false, [](TableState& state) {
            const SPIELKARTEN cards = state.cards;
            state.modus.setRepeat(cards);
        });
}

void SKAT_SERVER::playGivenGame(const EIN_SPIEL& game, int startTrick)
{
    if (SKATTISCH_SERVER* table = commandTable())
        startWith(*table, true, [&](TableState& state) {
            state.modus.setStoredGame(game, startTrick);
            state.modus.freeGame = false;
        });
}

void SKAT_SERVER::playExerciseGame(const EIN_SPIEL& game)
{
    if (SKATTISCH_SERVER* table = commandTable())
        startWith(*table, true, [&](TableState& state) {
            state.modus.setExercise(game);
            state.modus.freeGame = true;
        });
}

bool SKAT_SERVER::playDistribution(const KARTENVERTEILUNG& deal)
{
    SKATTISCH_SERVER* table = commandTable();
    if (!table)
        return false;
    startWith(*table, false, [&](TableState& state) { state.modus.setDistribution(deal); });
    return true;
}

bool SKAT_SERVER::playDistributionByUser(const KARTENVERTEILUNG& deal)
{
    SKATTISCH_SERVER* table = commandTable();
    if (!table)
        return false;
    for (int slot = 0; slot < 3; ++slot)
        table->setPlayer(slot, PLAYER_KIND_HUMAN); // the user plays all three hands
    startWith(*table, false, [&](TableState& state) { state.modus.setDistribution(deal); });
    return true;
}

void SKAT_SERVER::saveSheetWithDialog()
{
    SKATTISCH_SERVER* table = serverTable();
    if (!table)
        return;
    if (!networkTableInFront_) {
        table->saveSheetWithDialog();
        return;
    }
    // The user's list: the own table's file, and the one the program keeps
    // the current list in.
    std::vector<VORDIX_FILE> usersLists{fileInSheetsFolder(sheetServices()->currentSheetFileName())};
    if (ownTable_)
        usersLists.push_back(ownTable_->readState([](const TableState& state) { return state.sheet.file; }));
    table->saveSheetWithDialog([&](const VORDIX_FILE& chosen) {
        for (const VORDIX_FILE& list : usersLists)
            if (isSameFile(chosen, list)) {
                serverDialogs()->networkNotice(SERVER_DIALOGS::NOTICE_NOT_OVER_OWN_SHEET);
                return false;
            }
        return true;
    });
}

void SKAT_SERVER::hostNetworkGame()
{
    auto dialogs = serverDialogs();
    if (!dialogs->hasNetworkDialogs()) {
        dialogs->notAvailable(L"hostNetworkGame");
        return;
    }
    if (!openNetworkTable(gamePort())) {
        if (!isBusy())
            dialogs->networkNotice(SERVER_DIALOGS::NOTICE_HOSTING_FAILED);
        return;
    }
    // Nothing of a game the user left stays under the dialog.
    tableWindows()->clearTable();
    if (dialogs->runHostDialog() && startNetworkGame())
        return;
    // Cancelled: the user's own table as it was.
    closeNetworkTable();
    prepareLocalTable();
}

void SKAT_SERVER::joinNetworkGame()
{
    auto dialogs = serverDialogs();
    if (!dialogs->hasNetworkDialogs()) {
        dialogs->notAvailable(L"joinNetworkGame");
        return;
    }
    if (!stopRunningGame())
        return;
    tableWindows()->clearTable();
    if (dialogs->runJoinDialog())
        return;
    // Closed without a game: leave the host; the user's own table as it was.
    if (!isBusy())
        prepareLocalTable();
}
