#pragma once
// How the table's next game is produced: the next game of the score sheet,
// a free game with a chosen forehand, a repeat of the last deal, a card
// distribution, or a stored game (replayed or played as an exercise).

#include "skat/engine/EinSpiel.h"
#include "skat/engine/Kartenverteilung.h"

class LISTE;
class SPIELKARTEN;

enum NextGameMode : int {
    MODE_NEXT_OF_LIST = 0,
    MODE_FREE_GAME = 1,
    MODE_REPEAT = 2,
    MODE_DISTRIBUTION = 3,
    MODE_STORED_GAME = 4,
};

class SPIELMODUS {
public:
    // The mode's state as one record: what a resumed game's kind restores.
    struct Settings {
        int mode = MODE_NEXT_OF_LIST;
        KARTENVERTEILUNG distribution;
        EIN_SPIEL storedGame;
        bool repeatFlag = false;
        bool storedGameFlag = false;
        int startTrick = -1;
        bool exerciseFlag = false;
        // First trick (0 to 10) where an exercise left the stored play; -1
        // while it follows it.
        int deviationIndex = -1;
        Seat forehand = SEAT_1;
        // The game is not a game of the sheet and may be interrupted without asking.
        bool freeGame = false;
    };

    SPIELMODUS() = default;
    explicit SPIELMODUS(const Settings& restored) : settings_(restored) { }
    SPIELMODUS(const SPIELMODUS&) = default;
    SPIELMODUS& operator=(const SPIELMODUS&) = default;
    virtual ~SPIELMODUS();

    // Each setter first clears the repeat, stored-game and exercise flags
    // (not the free-game flag) and sets the forehand to 1.

    // The next game of the sheet; the forehand turns with the number of rows
    // (on a four-player sheet it is always seat 1, the player after the
    // dealer, who sits out). Returns the deal cycle of that game.
    int setNextOfList(const LISTE& sheet);
    // The next game of the sheet as one that counts again: the free-game
    // flag is cleared (the start commands and the end of a game use it).
    int setNextGameOfSheet(const LISTE& sheet);
    // The next game of the sheet at the standard seating: seat 1 leads.
    void setSheetStart();
    void setForehand(Seat seat);
    // The previous deal again, with its own forehand.
    void setRepeat(const SPIELKARTEN& cards);
    // A shown game dealt afresh (not a repeat): its deal supplies the forehand.
    void setReplay(const SPIELKARTEN& shown);
    void setStoredGame(const EIN_SPIEL& game, int startTrick);
    void setExercise(const EIN_SPIEL& game);
    // A free game from the distribution.
    void setDistribution(const KARTENVERTEILUNG& deal);
    void setFreeGame(bool freeGame) { settings_.freeGame = freeGame; }
    // A joined table's roles count from the host's forehand; its own mode
    // plays no game.
    void followHostForehand(Seat seat) { settings_.forehand = seat; }
    // An exercise resumed after a change of language takes the texts (title,
    // theme, comments) of its game in the list of that language, the game
    // with the same deal. False when this is no exercise or the list holds
    // no such game; the texts then stay.
    bool takeExerciseTexts(const LISTE& exercises);
    // An exercise left the stored play in this trick; the first such trick
    // is kept.
    void noteDeviation(int trick);
    // A take-back that reaches the trick where the exercise left the stored
    // play puts it back on track. Returns whether it did.
    bool takeBackDeviation(int trick);

    const Settings& settings() const { return settings_; }
    int mode() const { return settings_.mode; }
    const KARTENVERTEILUNG& distribution() const { return settings_.distribution; }
    const EIN_SPIEL& storedGame() const { return settings_.storedGame; }
    bool repeatFlag() const { return settings_.repeatFlag; }
    bool storedGameFlag() const { return settings_.storedGameFlag; }
    int startTrick() const { return settings_.startTrick; }
    bool exerciseFlag() const { return settings_.exerciseFlag; }
    int deviationIndex() const { return settings_.deviationIndex; }
    Seat forehand() const { return settings_.forehand; }
    bool freeGame() const { return settings_.freeGame; }

    // The game goes onto the sheet (and the sheet's 36-game end applies):
    // the next game of the sheet unless the user made it free on its way,
    // a free game only when free games are entered, never any other.
    bool countsListEnd() const;
    // The next game of the sheet, not made free: it starts without aids.
    bool isGameOfSheet() const { return mode() == MODE_NEXT_OF_LIST && !freeGame(); }
    // An exercise that still follows its stored play.
    bool exerciseOnTrack() const { return exerciseFlag() && deviationIndex() < 0; }
    // The Bock counter for the next game: the sheet's for a game that is
    // entered; 0 for one that is not, which leaves the sheet's Bock round as
    // it was.
    int bockCounterForNextGame(const LISTE& sheet) const;

private:
    void clearFlags();

    Settings settings_;
};
