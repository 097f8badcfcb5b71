/*
 * Seating fixes at construction which seat comes to the bottom; screenPositionOf turns seats by
 * it, and seatAt, localSeat and glowPosition invert or filter that turning.
 */
#include "skat/ui/SeatPositions.h"

#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"

bool userPlaysEverySeat(const SKATTISCH* table)
{
    if (!table || table->isClientTable())
        return false;
    for (int slot = 0; slot < 3; ++slot)
        if (!dynamic_cast<HUMAN_PLAYER*>(table->playerInSlot(slot)))
            return false;
    return true;
}

Seating::Seating(const SKATTISCH* table, int facedSeat)
{
    // On a joined table the first human player's seat goes to the bottom and the faced seat is
    // ignored.
    if (table && table->isClientTable()) {
        for (int slot = 0; slot < 3; ++slot) {
            PLAYER* player = table->playerInSlot(slot);
            if (dynamic_cast<HUMAN_PLAYER*>(player)) {
                bottom_ = table->seatOf(player);
                return;
            }
        }
    }
    if (facedSeat >= 0 && userPlaysEverySeat(table))
        bottom_ = facedSeat;
}

// Example with bottom_ 2: seat 2 gives (0+4)%3 = 1, seat 0 gives 2 and seat 1 gives 0; the +4
// keeps the operand of % positive.
int Seating::screenPositionOf(int seat) const { return bottom_ >= 0 ? (seat - bottom_ + 4) % 3 : seat; }

int Seating::glowPosition(int activeSeat) const
{
    const int position = activeSeat >= 0 ? screenPositionOf(activeSeat) : -1;
    return position == 1 ? -1 : position;
}

int Seating::seatAt(int position) const
{
    for (int s = 0; s < 3; ++s)
        if (screenPositionOf(s) == position)
            return s;
    return -1;
}

int Seating::localSeat() const
{
    const int seat = seatAt(1);
    return seat >= 0 ? seat : 1;
}

std::size_t viewOfPosition(int position) { return position == 1 ? 0 : position == 2 ? 1 : 2; }
