#pragma once
// How far a game had got inside the game-flow state it was saved in: the
// answers of the bidding so far and the words each seat said to them, the
// skat the declarer took up and whether two cards were laid away since, or
// that the declarer chose a hand game. A game resumed from its save goes on
// from there instead of from the start of the state, and shows what it
// showed.

#include "skat/engine/CardTypes.h"
#include "skat/engine/Skat.h"

#include <array>
#include <string>
#include <vector>

struct BidAnswer {
    Seat seat = SEAT_NONE;
    int value = 0;
    bool operator==(const BidAnswer&) const = default;
};

// What a seat said to its last bid, as its balloon shows it: the phrase
// the table talks by and its value (a bid said as a number).
struct SeatWords {
    std::wstring phrase;
    int value = 0;
    bool operator==(const SeatWords&) const = default;
};

struct GameProgress {
    // Every answer of the bidding, in the order given.
    std::vector<BidAnswer> bids;
    // The last words of each seat in the bidding (by seat; none for a seat
    // that shows its bids itself); they stand beside the seats until the
    // skat is taken up or the game announced.
    std::array<SeatWords, 3> said;
    // The two cards the declarer took up; empty while the skat lies.
    SKAT takenSkat;
    // After taking up the skat, two cards were laid away again.
    bool skatPushed = false;
    // The declarer chose to play hand and has not announced yet: the skat
    // stays unseen.
    bool handChosen = false;

    bool skatTaken() const { return !takenSkat.isEmpty(); }
    bool operator==(const GameProgress&) const = default;
};
