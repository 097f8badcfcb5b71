#pragma once
// The save of the game in progress ("LfdSpiel.skt"): the table's card state,
// the game record and the game-flow state at which the game resumes. The
// game flow writes it at every change of state; start-up reads it to resume
// a game stopped in the middle. Beside these it keeps what kind of game it
// is (the next-game mode) and how far the state had got; a file without
// them reads as a game of the sheet resumed at the start of its state.

#include "skat/engine/GameProgress.h"
#include "skat/engine/Spielkarten.h"
#include "skat/engine/Spielmodus.h"
#include "skat/engine/Spielstruct.h"
#include "vordix/Dokument.h"

#include <string>
#include <utility>
#include <vector>

// The order the user gave a hand by moving its cards, left to right; no
// cards: the hand shows as its sorting makes it.
struct HandOrder {
    Seat seat = SEAT_NONE;
    std::vector<CardId> cards;
    bool operator==(const HandOrder&) const = default;
};

// What the document saves of the game in progress.
struct SavedRunningGame {
    // The game-flow state at which the game resumes; 0 when none can.
    int stateIndex = 0;
    SPIELKARTEN cards;
    SPIELSTRUCT record;
    // The kind of game; keepsKind is false for a file that did not say it.
    bool keepsKind = false;
    SPIELMODUS modus;
    GameProgress progress;
};

class LAUFENDES_SPIEL_DOKUMENT : public VORDIX_DOKUMENT {
public:
    LAUFENDES_SPIEL_DOKUMENT();
    ~LAUFENDES_SPIEL_DOKUMENT() override;

    // Accepts any root; needs its child "Laufend". A saved state from which
    // no game can go on (not all 32 cards dealt, an inconsistent card state, card play
    // or settlement without a game type or, but in Ramsch, without a
    // declarer, an unknown state) reads as index 0 with cleared cards and
    // record.
    bool read(const tinyxml2::XMLElement* root, const tinyxml2::XMLDocument& document) override;
    // Shares the score sheet's root name; writes no version.
    const char* elementName() const override { return "Spielliste"; }
    void write(tinyxml2::XMLElement& root, tinyxml2::XMLDocument& document) const override;
    // Only makes sure the document has a file (the saved game stays as it
    // is).
    int onLoadFailed() override;

    // A document without a file gets "LfdSpiel.skt" in the sheets' folder;
    // a named file is kept.
    void reset();

    // The saved state can be resumed.
    bool canResume() const { return game_.stateIndex >= 1; }

    const SavedRunningGame& game() const { return game_; }
    // The game to save next; the learning aids stay as they are.
    void setGame(SavedRunningGame game) { game_ = std::move(game); }

    // The learning aids the user had on in a free game (bits the window
    // gives them), so that a free game resumes with them; 0 otherwise.
    unsigned learningAids() const { return learningAids_; }
    void setLearningAids(unsigned aids) { learningAids_ = aids; }
    static constexpr unsigned ALL_LEARNING_AIDS = 0xF; // four aids

    // The user's own order of a hand, so that the hand comes back as it
    // stood; like the aids it stays when the game is set anew.
    const HandOrder& handOrder() const { return handOrder_; }
    void setHandOrder(HandOrder order) { handOrder_ = std::move(order); }

    // The score sheet in play (its full path) and how many rows it held,
    // this game not yet among them: start-up opens that sheet again and
    // enters an ended game a kill kept from it. Empty path and -1 rows for
    // a file that did not say them.
    const std::wstring& sheetPath() const { return sheetPath_; }
    int sheetRows() const { return sheetRows_; }
    void setSheet(std::wstring path, int rows)
    {
        sheetPath_ = std::move(path);
        sheetRows_ = rows;
    }

private:
    void clearGame();
    void writeKind(tinyxml2::XMLElement& running, tinyxml2::XMLDocument& document) const;
    void readKind(const tinyxml2::XMLElement& running, const tinyxml2::XMLDocument& document);
    void writeProgress(tinyxml2::XMLElement& running) const;
    void readProgress(const tinyxml2::XMLElement& running, const tinyxml2::XMLDocument& document);
    void writeHandOrder(tinyxml2::XMLElement& running) const;
    void readHandOrder(const tinyxml2::XMLElement& running);

    SavedRunningGame game_;
    unsigned learningAids_ = 0;
    HandOrder handOrder_;
    std::wstring sheetPath_;
    int sheetRows_ = -1;
};
