// The table server's start commands.

#include "skat/net/ServerCommands.h"

#include "skat/engine/EinSpiel.h"
#include "skat/engine/Kartenverteilung.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/TableWindows.h"
#include "skat/net/NetworkAdapters.h"
#include "skat/net/ServerDialogs.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

void SERVER_COMMANDS::emptyAndSaveSheet(SKATTISCH& table)
{
    table.changeState([](TableState& state) { state.sheet.reset(); });
    if (server_.serverTable() && server_.serverTable()->savesFiles())
        table.sheet().save();
    serverDialogs()->sheetReplaced();
}

namespace {

// Keeps the file as it is, byte for byte, under a name of its own beside
// it: the stem of its name and the time ("Aktuell 2026-12-14 20.31.skt"),
// never replacing a file. The file kept, or none when it could not be kept.
std::optional<VORDIX_FILE> keepUnderOwnName(const VORDIX_FILE& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::wstring& name = file.name();
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    vordix::SaveOptions options;
    options.replaceExisting = false;
    constexpr int MAX_NAMES = 1000;
    for (int n = 1; n <= MAX_NAMES; ++n) {
        const VORDIX_FILE kept = datedSheetFile(stem, local, n);
        const vordix::SaveOutcome saved = vordix::saveFileByPath(
            kept.fsPath(),
            [&file](const std::filesystem::path& temporary) {
                std::error_code error;
                return std::filesystem::copy_file(file.fsPath(), temporary,
                                                  std::filesystem::copy_options::overwrite_existing, error)
                       && !error;
            },
            options);
        if (saved)
            return kept;
        if (saved.error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// True when the command may go on: a sheet with rows (with 36 or more when
// onlyWhenFull) is emptied after the user agreed.
bool SERVER_COMMANDS::askAndEmptySheet(SKATTISCH& table, bool onlyWhenFull)
{
    const int rows = table.readState([](const TableState& state) { return state.sheet.rowCount(); });
    const bool ask = onlyWhenFull ? rows >= LISTE::MAX_GAMES : rows > 0;
    if (!ask)
        return true;
    if (!serverDialogs()->askStartNewSheet(rows))
        return false;
    // A list the user opened stays on disk as it was: the new sheet is the
    // program's own current list, not that file emptied. The games the
    // current list still holds then are in no other file and were not asked
    // about: they are kept under a name of their own first.
    const VORDIX_FILE current = fileInSheetsFolder(sheetServices()->currentSheetFileName());
    const bool currentInFront = table.readState([&](const TableState& state) {
        return state.sheet.file().name().empty() || isSameFile(state.sheet.file(), current);
    });
    std::optional<VORDIX_FILE> kept;
    std::error_code error;
    const bool saves = server_.serverTable() && server_.serverTable()->savesFiles();
    if (saves && !currentInFront && std::filesystem::is_regular_file(current.fsPath(), error)
        && LISTE::rowsInFile(current) != 0) {
        kept = keepUnderOwnName(current);
        if (!kept) {
            serverDialogs()->currentSheetNotKept(current.name());
            return false;
        }
    }
    table.changeState([](TableState& state) { state.sheet.setFile(fileInSheetsFolder(L"")); });
    emptyAndSaveSheet(table);
    if (kept)
        serverDialogs()->currentSheetKept(current.name(), kept->fullPath());
    return true;
}

namespace {

// Saves killed before their rename leave their temporary files beside the
// sheets; one a minute old is no save of this or another program under way.
constexpr auto INTERRUPTED_SAVE_AGE = std::chrono::minutes(1);

// A network table's sheet is the record of its evening: it may be looked at,
// but no game is dealt onto it here, whatever the way of dealing. Every way
// asks this one question; the user is told.
bool mayDealOnto(bool networkSheet, const std::wstring& fileName)
{
    if (networkSheet)
        vordix::showMessage(vordix::MessageKind::Warning, sheetServices()->networkSheetNotPlayedOnText(fileName));
    return !networkSheet;
}

// The sheet the running game names (the one in play at the quit): the
// current sheet when it names none or that one; when it is gone or cannot be
// read the user is told and play goes on with the current sheet, the file
// left as it is. A network table's sheet is in front again as it was; only
// a game to resume, which is not played on it, goes to the current sheet.
VORDIX_FILE sheetInPlay(const std::wstring& path, const VORDIX_FILE& current, bool gameToResume)
{
    const std::size_t slash = path.find_last_of(L'/');
    if (path.empty() || path == current.fullPath() || slash == std::wstring::npos || slash + 1 == path.size())
        return current;
    VORDIX_FOLDER folder;
    folder.setPath(path.substr(0, slash + 1));
    const VORDIX_FILE kept(folder, path.substr(slash + 1));
    std::error_code error;
    const auto services = sheetServices();
    if (!std::filesystem::is_regular_file(kept.fsPath(), error)) {
        vordix::showMessage(vordix::MessageKind::Warning, services->sheetInPlayMissingText(path, current.name()));
        return current;
    }
    if (!LISTE::isReadableSheet(kept)) {
        vordix::showMessage(vordix::MessageKind::Warning, services->sheetInPlayUnreadableText(path, current.name()));
        return current;
    }
    if (gameToResume && !mayDealOnto(LISTE::isNetworkSheetFile(kept), kept.name()))
        return current;
    return kept;
}

} // namespace

void SERVER_COMMANDS::loadRunningGame()
{
    noGameResumed_ = false;
    const VORDIX_FILE current = fileInSheetsFolder(sheetServices()->currentSheetFileName());
    vordix::removeInterruptedSaves(current.fsPath().parent_path(), ".skt", INTERRUPTED_SAVE_AGE);
    // The running game first: it names the sheet it was played for.
    VORDIX_FILE list = current;
    if (SKATTISCH_SERVER* server = commandTable()) {
        server->openRunningGame(fileInSheetsFolder(sheetServices()->runningGameFileName()));
        list = sheetInPlay(server->runningGame().sheetPath(), current,
                           server->runningGame().game().stateIndex > STATE_NONE);
    }
    openList(list);
    SKATTISCH_SERVER* server = server_.serverTable();
    if (server) {
        server->enterEndedGameMissingFromSheet();
        if (server->runningGame().game().stateIndex > STATE_NONE && mayDealOnOwnSheet() && server->startGame()) {
            serverDialogs()->refreshStartState();
            return;
        }
    }
    noGameResumed_ = true;
    serverDialogs()->refreshStartState();
}

SKATTISCH_SERVER* SERVER_COMMANDS::commandTable()
{
    if (!server_.stopRunningGame())
        return nullptr;
    server_.prepareLocalTable();
    return server_.serverTable();
}

bool SERVER_COMMANDS::mayDealOnOwnSheet() const
{
    const SKATTISCH_SERVER* own = server_.ownTable();
    if (!own)
        return true;
    const auto [network, name] = own->readState(
        [](const TableState& state) { return std::pair(state.sheet.isNetworkSheet(), state.sheet.file().name()); });
    return mayDealOnto(network, name);
}

SKATTISCH_SERVER* SERVER_COMMANDS::dealingTable() { return mayDealOnOwnSheet() ? commandTable() : nullptr; }

void startGameOn(SKATTISCH_SERVER& table, bool reset, const std::function<void(TableState&)>& setUp)
{
    if (reset)
        table.resetGame();
    table.changeState(setUp);
    table.startNewGame();
}

namespace {

void nextOfSheet(TableState& state) { state.modus.setNextGameOfSheet(state.sheet); }

} // namespace

void SERVER_COMMANDS::startNewSheet()
{
    SKATTISCH_SERVER* table = commandTable();
    if (table && askAndEmptySheet(*table, false))
        startGameOn(*table, true, nextOfSheet);
}

void SERVER_COMMANDS::openList(const VORDIX_FILE& file)
{
    // The running game's file is no list: opened as one, it would be set
    // aside as unreadable and the list and the running game would share it.
    // A file handed over is refused before anything is asked or stopped, so
    // that the game it holds goes on.
    const auto mayOpen = [this](const VORDIX_FILE& chosen) {
        SKATTISCH_SERVER* own = server_.ownTable();
        if (own ? own->isRunningGameFile(chosen)
                : isSameFile(chosen, fileInSheetsFolder(sheetServices()->runningGameFileName()))) {
            serverDialogs()->networkNotice(SERVER_DIALOGS::NOTICE_NOT_OPENED_RUNNING_GAME);
            return false;
        }
        return true;
    };
    if (!file.name().empty() && !mayOpen(file))
        return;
    // The sheet in front is replaced, not emptied: neither it nor the
    // current list ("Aktuell.skt") is written over.
    SKATTISCH_SERVER* table = commandTable();
    if (!table)
        return;
    const int rows = table->readState([](const TableState& state) { return state.sheet.rowCount(); });
    if (rows > 0 && !serverDialogs()->askOpenSheet())
        return;
    if (file.name().empty()) {
        if (!table->sheet().openWithDialog(mayOpen))
            return;
    } else {
        table->sheet().open(file);
    }
    const bool loaded = table->changeState([&file](TableState& state) {
        // A missing sheet is created; an unreadable one is kept aside by the
        // sheet's first save instead of being overwritten.
        if (!state.sheet.loadedFromFile() && state.sheet.file().name().empty())
            state.sheet.setFile(file);
        return state.sheet.loadedFromFile();
    });
    if (!loaded)
        emptyAndSaveSheet(*table);
    table->resetGame();
    table->changeState(nextOfSheet);
    serverDialogs()->sheetReplaced();
    if (noGameResumed_)
        serverDialogs()->refreshStartState();
}

void SERVER_COMMANDS::startNewGameOfList()
{
    SKATTISCH_SERVER* table = dealingTable();
    if (!table)
        return;
    // "Fortsetzen" after a network game: the own game set aside goes on first.
    if (table->hasGameToResume()) {
        server_.resumeGameSetAside();
        return;
    }
    startGameOn(*table, true, nextOfSheet);
}

void SERVER_COMMANDS::startFreeGame()
{
    SKATTISCH_SERVER* table = dealingTable();
    if (!table || (sheetServices()->enterFreeGames() && !askAndEmptySheet(*table, true)))
        return;
    const Seat forehand = table->readState([](const TableState& state) { return state.modus.forehand(); });
    const Seat seat = seatFromNumber(serverDialogs()->runFreeGameDialog(forehand));
    if (seat == SEAT_NONE)
        return;
    startGameOn(*table, true, [seat](TableState& state) {
        state.modus.setForehand(seat);
        state.modus.setFreeGame(true);
    });
}

void SERVER_COMMANDS::replayGame(const SPIELKARTEN& shown)
{
    if (SKATTISCH_SERVER* table = dealingTable())
        startGameOn(*table, true, [&shown](TableState& state) {
            state.cards = shown;
            state.modus.setReplay(shown);
        });
}

void SERVER_COMMANDS::repeatGame()
{
    if (SKATTISCH_SERVER* table = dealingTable())
        startGameOn(*table, false, [](TableState& state) {
            const SPIELKARTEN cards = state.cards;
            state.modus.setRepeat(cards);
        });
}

void SERVER_COMMANDS::playGivenGame(const EIN_SPIEL& game, int startTrick)
{
    if (SKATTISCH_SERVER* table = dealingTable())
        startGameOn(*table, true, [&](TableState& state) {
            state.modus.setStoredGame(game, startTrick);
            state.modus.setFreeGame(false);
        });
}

void SERVER_COMMANDS::playExerciseGame(const EIN_SPIEL& game)
{
    if (SKATTISCH_SERVER* table = dealingTable())
        startGameOn(*table, true, [&](TableState& state) {
            state.modus.setExercise(game);
            state.modus.setFreeGame(true);
        });
}

bool SERVER_COMMANDS::playDistribution(const KARTENVERTEILUNG& deal)
{
    SKATTISCH_SERVER* table = dealingTable();
    if (!table)
        return false;
    startGameOn(*table, false, [&](TableState& state) { state.modus.setDistribution(deal); });
    return true;
}

bool SERVER_COMMANDS::playDistributionByUser(const KARTENVERTEILUNG& deal)
{
    SKATTISCH_SERVER* table = dealingTable();
    if (!table)
        return false;
    for (int slot = 0; slot < 3; ++slot)
        table->setPlayer(slot, PLAYER_KIND_HUMAN); // the user plays all three hands
    startGameOn(*table, false, [&](TableState& state) { state.modus.setDistribution(deal); });
    return true;
}

void SERVER_COMMANDS::hostNetworkGame()
{
    auto dialogs = serverDialogs();
    if (!dialogs->hasNetworkDialogs()) {
        dialogs->notAvailable(L"hostNetworkGame");
        return;
    }
    if (!gamePortSettingUsable())
        return;
    if (!offerNetworkTable()) {
        server_.resumeGameSetAside();
        return;
    }
    // Nothing of a game the user left stays under the dialog.
    tableWindows()->clearTable();
    if (dialogs->runHostDialog() && server_.startNetworkGame())
        return;
    // Cancelled: the user's own table as it was, its game going on.
    server_.closeNetworkTable();
    server_.prepareLocalTable();
    server_.resumeGameSetAside();
}

bool SERVER_COMMANDS::offerNetworkTable()
{
    if (server_.openNetworkTable(gamePort()))
        return true;
    if (server_.hostingPortNotOpened())
        serverDialogs()->networkProblem(SERVER_DIALOGS::NOTICE_PORT_NOT_OPENED, std::to_wstring(gamePort()));
    else if (!server_.isBusy())
        serverDialogs()->networkNotice(SERVER_DIALOGS::NOTICE_HOSTING_FAILED);
    return false;
}

void SERVER_COMMANDS::joinNetworkGame()
{
    auto dialogs = serverDialogs();
    if (!dialogs->hasNetworkDialogs()) {
        dialogs->notAvailable(L"joinNetworkGame");
        return;
    }
    if (!server_.stopRunningGame(true))
        return;
    tableWindows()->clearTable();
    if (dialogs->runJoinDialog())
        return;
    // Closed without a game: leave the host; the user's own table as it
    // was, its game going on.
    if (!server_.isBusy()) {
        server_.prepareLocalTable();
        server_.resumeGameSetAside();
    }
}
