#pragma once
// What the game window reads of the table's state: a copy taken under the
// table's lock, then read on the GUI thread without it. The game loop and
// the queue worker change the card state, the record and the next-game mode
// under that lock at any time; a view reading them in place could see a
// trick half collected or a record half written, and a paint holding the
// lock would hold up the game. The seated players and the kind of table are
// asked of the table itself: they change only while no game runs.

#include "skat/engine/Skattisch.h"
#include "skat/ui/SeatPositions.h"

#include <array>

class TableSnapshot {
public:
    // Takes the copy under the table's lock. Explicit: every reading of the
    // table is written out where it happens (one per paint, press or key).
    // facedSeat: the seat the window brings to the bottom (FacedSeat), for
    // the seating; -1: none.
    explicit TableSnapshot(const SKATTISCH& table, int facedSeat = -1);

    // What the score sheet tells the window.
    struct SheetFacts {
        int rows = 0;
        std::array<int, 3> lastPoints{};
        // The names over the columns (a network table's are its players').
        std::array<std::wstring, 3> names;
        // The row the stored game (a repeat or an exercise) was taken from; -1: none.
        int storedGameRow = -1;
        int rowCount() const { return rows; }
        int lastRowPoints(int column) const
        {
            return column >= 0 && column < 3 ? lastPoints[static_cast<std::size_t>(column)] : 0;
        }
    };

    // The table's state as it was copied; read only.
    int currentIndex() const { return currentIndex_; }
    const SPIELMODUS& modus() const { return modus_; }
    const SPIELSTRUCT& record() const { return record_; }
    const SPIELKARTEN& cards() const { return cards_; }
    const HeldCounts& heldCounts() const { return heldCounts_; }
    const SheetFacts& sheet() const { return sheet_; }

    // The user at the seat has called Kontra or Re and the table does not
    // have the call yet: the copy shows it from the press on.
    void showOwnCall(Seat own, bool kontraCalled, bool reCalled);

    // The seat holds cards this program may not see (a guest's view of
    // the other seats' hands).
    bool handHidden(Seat seat) const;
    // The cards the seat's hand view shows: the known hand and, for a hidden
    // hand, as many stand-ins as the seat holds, to be drawn face down. The
    // stand-ins are cards shown nowhere else on the table, and no two
    // hidden hands share one.
    CardSet handShown(Seat seat) const;

    const SKATTISCH& table() const { return *table_; }
    // Where each seat sits on the screen.
    const Seating& seating() const { return seating_; }
    PLAYER* playerAtSeat(Seat seat) const { return table_->playerAtSeat(seat); }
    PLAYER* playerInSlot(int slot) const { return table_->playerInSlot(slot); }
    Seat seatOf(const PLAYER* player) const { return table_->seatOf(player); }
    bool isClientTable() const { return table_->isClientTable(); }
    bool isNetworkGame() const { return table_->isNetworkGame(); }
    bool isServerTableWithRemote() const { return table_->isServerTableWithRemote(); }
    bool isInCardPlay() const
    {
        return currentIndex_ == STATE_KARTE_AUSSPIELEN || currentIndex_ == STATE_STICH_ABLEGEN;
    }
    // Card play with at least one trick on the pile (or collecting one).
    bool isInCardPlayStrict() const;
    // What the seat may call now by the rules in force, as the table answers it.
    bool mayCallKontra(Seat seat) const;
    bool mayCallRe(Seat seat) const;

    // The request the table puts to the user now: to the human player of
    // this program it waits for, seated at this table, while the table
    // still asks it (a stopped game asks nothing). A guest's table answers
    // the host's requests without serials of its own (serial 0).
    struct UserRequest {
        PlayerRequest kind = REQUEST_NONE;
        std::uint32_t serial = 0;
    };
    const UserRequest& userRequest() const { return userRequest_; }

private:
    const SKATTISCH* table_;
    Seating seating_;
    int currentIndex_ = STATE_NONE;
    SPIELMODUS modus_;
    SPIELSTRUCT record_;
    SPIELKARTEN cards_;
    HeldCounts heldCounts_ = HANDS_KNOWN;
    SheetFacts sheet_;
    UserRequest userRequest_;
};

// Copies the table's score sheet (names, places, rows and its file) under
// the table's lock into a sheet the GUI thread owns, for a window or a
// printout to read without the lock.
void copySheetOf(const SKATTISCH& table, LISTE& into);
