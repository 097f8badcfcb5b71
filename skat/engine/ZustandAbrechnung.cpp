// The end of a game: settlement or a passed game, entering it in the sheet,
// the game-end work and the end of a full list.

#include "skat/engine/Ablaufzustand.h"

#include "skat/engine/SheetServices.h"
#include "skat/engine/TableServices.h"

#include <ctime>
#include <cwchar>

ZUSTAND_ABRECHNUNG::~ZUSTAND_ABRECHNUNG() { joinGameEndWork(); }

void ZUSTAND_ABRECHNUNG::enterGameInSheet()
{
    const SPIELMODUS& modus = state.modus;
    if (!modus.countsListEnd())
        return;
    const bool freeGame = modus.mode() == MODE_FREE_GAME;
    SPIELSTRUCT record;
    SPIELKARTEN cards;
    table.changeState([&](TableState& state) {
        state.sheet.addGame(state.record, state.cards, freeGame);
        record = state.record;
        cards = state.cards;
    });
    // The statistics sheet has a lock of its own, never taken under the table lock.
    if (!freeGame)
        tableServices()->addToStatisticsSheet(record, cards);
}

void ZUSTAND_ABRECHNUNG::startGameEndWork()
{
    joinGameEndWork();
    if (!state.modus.countsListEnd())
        return;
    const bool freeGame = state.modus.mode() == MODE_FREE_GAME;
    const bool saveSheet = table.savesFiles();
    if (saveSheet && state.sheet.file().name().empty())
        state.sheet.setFile(fileInSheetsFolder(sheetServices()->currentSheetFileName()));
    auto work = [this, freeGame, saveSheet] {
        if (!freeGame)
            tableServices()->saveStatisticsSheet();
        // A game the sheet could not keep is told at every game's end, not
        // only at the first failure: the user plays on believing it kept.
        if (saveSheet)
            state.sheet.saveTellingFailure(sheetServices()->gameNotSavedText());
        else
            table.sheet().keepNetworkSheet(); // a hosted table's games, in their own file
    };
    // Without windows nobody waits for the GUI thread: the loop does the work.
    if (table.playsHeadless())
        work();
    else
        bookkeepingThread = std::thread(work);
}

void ZUSTAND_ABRECHNUNG::joinGameEndWork()
{
    if (bookkeepingThread.joinable())
        bookkeepingThread.join();
}

bool ZUSTAND_ABRECHNUNG::confirmGameEnd(TableEvent endEvent, PlayerRequest confirmRequest)
{
    enterGameInSheet();
    startGameEndWork();
    // Every way out waits for the game-end work here, outside the table
    // lock: a save that shows a message needs the GUI thread, which paints
    // under that lock.
    if (!report(endEvent) || !report(state.modus.repeatFlag() ? REPEATED_GAME_NOT_LISTED : SCORE_SHEET_CHANGED)) {
        joinGameEndWork();
        return false;
    }
    const int code = table.askAllPlayers(confirmRequest);
    joinGameEndWork();
    if (code != VORDIX_IPC::RESUME_ANSWERED) {
        next = STATE_STOP;
        return false;
    }
    return true;
}

bool ZUSTAND_ABRECHNUNG::sheetIsFull() const
{
    return table.readState([](const TableState& state) { return state.sheet.isFull(); });
}

int ZUSTAND_ABRECHNUNG::decision() const
{
    int d = CONFIRM_NEXT_GAME;
    for (Seat seat = SEAT_0; seat < 3; ++seat) {
        const PLAYER* player = table.playerAtSeat(seat);
        const int value = answerOfSeat(seat).confirmation;
        if (player && player->kind() == PLAYER_KIND_HUMAN)
            d = value;
        else if (value != CONFIRM_NEXT_GAME)
            d = CONFIRM_END_LOOP;
    }
    return d;
}

namespace {
std::wstring todayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

int keepRepeatOrEnd(int d)
{
    return d == CONFIRM_REPEAT_DEAL || d == CONFIRM_END_AFTER_SETTLEMENT ? d : CONFIRM_END_LOOP;
}
} // namespace

bool ZUSTAND_ABRECHNUNG::finishList()
{
    const std::vector<LISTE::PlayerTotal> totals = table.listEndStandings();
    auto services = tableServices();
    const std::wstring date = todayText();
    for (const auto& entry : totals)
        services->addHighScore(entry.name, entry.total, date);
    table.saveListEnded();
    for (Seat seat = SEAT_0; seat < 3; ++seat) {
        if (!ask(REQUEST_CONFIRM_LIST_END, seat))
            return false;
        const PLAYER* player = table.playerAtSeat(seat);
        if (player && player->kind() == PLAYER_KIND_HUMAN)
            break;
    }
    return true;
}

void ZUSTAND_ABRECHNUNG::run()
{
    table.requests().clearShortening();
    table.changeState([&](TableState& state) { state.record.settle(state.cards.pile); });
    // Saved settled, before the sheet holds the game: a kill before the
    // sheet's save leaves what start-up enters.
    table.saveProgress();
    if (!confirmGameEnd(SETTLEMENT_STARTED, REQUEST_CONFIRM_SETTLEMENT))
        return;
    // Asked for while the settlement showed; only a next list game takes it.
    const bool nextFree = table.requests().takeNextGameFree();
    SPIELMODUS& modus = state.modus;
    int d = decision();
    const bool counts = modus.countsListEnd();
    const bool full = sheetIsFull();
    if (counts && full && d == CONFIRM_NEXT_GAME)
        d = CONFIRM_END_LOOP;
    if (!report(STATUS_CHANGED) || !report(GAME_FINISHED))
        return;
    if (full) {
        if (counts && !finishList())
            return;
        d = keepRepeatOrEnd(d);
    }
    if (modus.exerciseFlag()) {
        // A repeat plays the exercise again from its start, on its stored
        // play even where this one had left it; anything else ends it and
        // the exercise list comes back.
        d = keepRepeatOrEnd(d);
        if (d == CONFIRM_REPEAT_DEAL) {
            // Back before its first trick: on the stored play again.
            table.changeState([&](TableState&) { modus.takeBackDeviation(0); });
            next = STATE_NEUES_SPIEL;
            return;
        }
        if (!report(EXERCISE_FINISHED))
            return;
        next = STATE_STOP;
        return;
    }
    if (d == CONFIRM_REPEAT_DEAL) {
        table.changeState([&](TableState& state) { modus.setRepeat(state.cards); });
        next = STATE_NEUES_SPIEL;
        return;
    }
    table.changeState([&](TableState& state) {
        modus.setNextGameOfSheet(state.sheet);
        modus.setFreeGame(nextFree);
    });
    next = d == CONFIRM_END_LOOP || d == CONFIRM_END_AFTER_SETTLEMENT ? STATE_STOP : STATE_NEUES_SPIEL;
}

void ZUSTAND_EINGEPASST::run()
{
    if (!confirmGameEnd(ALL_PASSED, REQUEST_CONFIRM_PASSED))
        return;
    const bool nextFree = table.requests().takeNextGameFree();
    SPIELMODUS& modus = state.modus;
    int d = decision();
    if (sheetIsFull()) {
        if (modus.countsListEnd() && !finishList())
            return;
        d = keepRepeatOrEnd(d);
    }
    if (!report(STATUS_CHANGED))
        return;
    table.changeState([&](TableState& state) {
        if (d == CONFIRM_REPEAT_DEAL) {
            modus.setRepeat(state.cards);
            next = STATE_NEUES_SPIEL;
        } else {
            modus.setNextGameOfSheet(state.sheet);
            modus.setFreeGame(nextFree);
            next = d == CONFIRM_END_LOOP ? STATE_STOP : STATE_NEUES_SPIEL;
        }
    });
}
