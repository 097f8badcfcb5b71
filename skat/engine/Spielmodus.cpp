/*
 * Chooses how the next game is produced. Every setter goes through clearFlags, then sets the mode,
 * any data it needs (stored game, distribution) and the forehand in the one Settings record. The
 * exercise helpers then track where play left the stored game, and countsListEnd decides from the
 * mode and freeGame whether the game is entered on the sheet.
 */
#include "skat/engine/Spielmodus.h"

#include "skat/engine/Liste.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/Spielkarten.h"

SPIELMODUS::~SPIELMODUS() = default;

// freeGame is kept here; only setNextGameOfSheet, setDistribution and setFreeGame change it.
void SPIELMODUS::clearFlags()
{
    settings_.repeatFlag = false;
    settings_.storedGameFlag = false;
    settings_.exerciseFlag = false;
    settings_.startTrick = -1;
    settings_.deviationIndex = -1;
    settings_.forehand = SEAT_1;
}

int SPIELMODUS::setNextOfList(const LISTE& sheet)
{
    clearFlags();
    settings_.mode = MODE_NEXT_OF_LIST;
    const int rows = sheet.rowCount();
    if (sheet.places() == 4) {
        // At a table of four the dealer sits out and the player after the
        // dealer leads: the sheet puts seat 1 in the column after the
        // dealer's in every game.
        settings_.forehand = SEAT_1;
        // Four games make one cycle of a four-player sheet: rows 7 gives cycle 1.
        return rows / 4;
    }
    // The forehand moves one seat per row. The cycle is (rows + 2) / 3: rows 0 gives 0, rows 1
    // gives 1, rows 4 gives 2.
    settings_.forehand = seatAfter(SEAT_0, rows + 2);
    return (rows + 2) / SEAT_COUNT;
}

int SPIELMODUS::setNextGameOfSheet(const LISTE& sheet)
{
    settings_.freeGame = false;
    return setNextOfList(sheet);
}

void SPIELMODUS::setSheetStart()
{
    clearFlags();
    settings_.mode = MODE_NEXT_OF_LIST;
    settings_.forehand = SEAT_1;
}

void SPIELMODUS::setForehand(Seat seat)
{
    clearFlags();
    settings_.mode = MODE_FREE_GAME;
    if (isValidSeat(seat))
        settings_.forehand = seat;
}

void SPIELMODUS::setRepeat(const SPIELKARTEN& cards)
{
    clearFlags();
    settings_.mode = MODE_REPEAT;
    settings_.repeatFlag = true;
    // The recorded deal's forehand comes first, then the pile's; if neither is valid, seat 1 from
    // clearFlags stays.
    const Seat dealt = cards.dealAsDealt.vhPos;
    if (isValidSeat(dealt))
        settings_.forehand = dealt;
    else if (isValidSeat(cards.pile.vh()))
        settings_.forehand = cards.pile.vh();
}

void SPIELMODUS::setReplay(const SPIELKARTEN& shown)
{
    clearFlags();
    settings_.mode = MODE_REPEAT;
    // The forehand is taken as it is, even when invalid.
    settings_.forehand = shown.dealAsDealt.vhPos;
}

void SPIELMODUS::setStoredGame(const EIN_SPIEL& game, int trick)
{
    clearFlags();
    settings_.mode = MODE_STORED_GAME;
    settings_.storedGame = game;
    settings_.storedGameFlag = true;
    settings_.startTrick = trick;
    settings_.forehand = game.forehand();
}

void SPIELMODUS::setExercise(const EIN_SPIEL& game)
{
    clearFlags();
    settings_.mode = MODE_STORED_GAME;
    settings_.storedGame = game;
    settings_.exerciseFlag = true;
    settings_.deviationIndex = -1;
    settings_.forehand = game.forehand();
}

bool SPIELMODUS::takeExerciseTexts(const LISTE& exercises)
{
    if (!settings_.exerciseFlag)
        return false;
    // The first game with an equal deal supplies the texts.
    for (int i = 0; i < exercises.rowCount(); ++i) {
        const EIN_SPIEL& game = exercises.rowAt(i);
        if (game.deal == settings_.storedGame.deal) {
            settings_.storedGame.record.texts() = game.record.texts();
            return true;
        }
    }
    return false;
}

void SPIELMODUS::setDistribution(const KARTENVERTEILUNG& deal)
{
    clearFlags();
    settings_.mode = MODE_DISTRIBUTION;
    settings_.distribution = deal;
    settings_.freeGame = true;
    if (isValidSeat(deal.vhPos))
        settings_.forehand = deal.vhPos;
}

void SPIELMODUS::noteDeviation(int trick)
{
    if (settings_.exerciseFlag && settings_.deviationIndex < 0)
        settings_.deviationIndex = trick;
}

bool SPIELMODUS::takeBackDeviation(int trick)
{
    // Only a take-back to the deviation trick or an earlier one puts the exercise back on track.
    if (!settings_.exerciseFlag || settings_.deviationIndex < 0 || trick > settings_.deviationIndex)
        return false;
    settings_.deviationIndex = -1;
    return true;
}

bool SPIELMODUS::countsListEnd() const
{
    if (settings_.mode == MODE_NEXT_OF_LIST)
        return isGameOfSheet();
    if (settings_.mode == MODE_FREE_GAME)
        return sheetServices()->enterFreeGames();
    return false;
}

int SPIELMODUS::bockCounterForNextGame(const LISTE& sheet) const
{
    return countsListEnd() ? sheet.nextBockCounter() : 0;
}
