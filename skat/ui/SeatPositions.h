#pragma once
// Where a seat of the table sits on the screen. Screen position 1 is the own
// hand at the bottom, 2 the left side and 0 the right side.

#include <atomic>
#include <cstddef>

class SKATTISCH;

// The seat brought to the bottom while the user plays every seat; -1: every
// seat at its own place. The window's controller is its one writer (GUI
// thread); the paint reads it there, the table port on the table's threads
// (where a voice speaks from), hence atomic. Shared between the two so that
// it outlives whichever of them goes first.
class FacedSeat {
public:
    int seat() const { return seat_.load(); }
    void face(int seat) { seat_.store(seat); }

private:
    std::atomic<int> seat_{-1};
};

// How the seats stand round the screen, as a value. A joined table turns
// the seats so that its own seat is at the bottom; at this program's own
// table the user sits in seat 1 and every seat keeps its number, except
// while the user plays every seat: then the faced seat comes to the bottom
// and the others follow round the table.
class Seating {
public:
    // Every seat at its own place.
    Seating() = default;
    // The seating of the table (null: none) with facedSeat (FacedSeat) at
    // the bottom while the user plays every seat.
    Seating(const SKATTISCH* table, int facedSeat);

    int screenPositionOf(int seat) const;
    // The seat shown at a screen position; -1 for none.
    int seatAt(int position) const;
    // The seat at the bottom of the screen (position 1).
    int localSeat() const;
    // Where the glow of the seat to act (activeSeat, -1: none) stands: its
    // screen position; -1 for none and for the user's own seat.
    int glowPosition(int activeSeat) const;

private:
    // The seat at the bottom when the seats turn; -1: they do not.
    int bottom_ = -1;
};

// The index of the hand view, and of its controller, that shows a screen
// position: [0] position 1, [1] position 2, [2] position 0.
std::size_t viewOfPosition(int position);

// Every seat of the table holds a human player: the user plays all hands.
bool userPlaysEverySeat(const SKATTISCH* table);
