#pragma once
// How far a game had got inside the game-flow state it was saved in: the
// answers of the bidding so far, the skat the declarer took up and whether
// two cards were laid away since, or that the declarer chose a hand game. A game resumed from its save goes on from
// there instead of from the start of the state.

#include "skat/engine/CardTypes.h"
#include "skat/engine/Skat.h"

#include <vector>

struct BidAnswer {
    Seat seat = SEAT_NONE;
    int value = 0;
    bool operator==(const BidAnswer&) const = default;
};

struct GameProgress {
    // Every answer of the bidding, in the order given.
    std::vector<BidAnswer> bids;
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
