#pragma once
// The speech balloons: what a seat says, beside the seat (wrapped at 25
// characters), and the overlay's message box. A balloon keeps inside the
// table's area; in the small and the portrait layout a side seat's words
// stand under its label, below Kontra or Re where that button stands in the
// seat's strip. GUI thread only.

#include "vordix/Bitmap.h"
#include "vordix/Rectangle.h"

#include <array>
#include <cstdint>
#include <string>

class TableButtons;
class TableSnapshot;
class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

// A text shown in a balloon beside a seat, or the overlay's message box.
struct SeatText {
    bool shown = false;
    std::wstring text;
    bool centred = false;
    std::int32_t seat = 0;
};

class SeatBalloons {
public:
    // Kontra and Re are read of the buttons given here.
    SeatBalloons(TABLE_VIEW_HOST& host, const TableButtons& buttons);

    // What a seat says, in a balloon beside it; an empty text hides it.
    void showSeatText(int seat, const std::wstring& text);
    void clearSeatTexts();
    const std::array<SeatText, 3>& seatTexts() const { return seatTexts_; }

    // A balloon (wrap: a seat text wrapped at 25 characters; else the
    // overlay message with lines separated by "|"); its box. labelLine is
    // where the seat's labels stand, from the table's middle
    // (SeatLabels::anchor).
    RECTANGLE paint(const TableSnapshot& table, VORDIX_ZEICHENBEREICH& area, const SeatText& balloon, bool wrap,
                    int labelLine);

private:
    // The top of a side seat's balloon in the small layout.
    int topUnderLabel(int position, int labelLine) const;

    TABLE_VIEW_HOST& host_;
    const TableButtons& buttons_;
    std::array<SeatText, 3> seatTexts_;
    // The balloon's pointers (left, right), loaded at their first paint.
    std::array<VORDIX_BITMAP, 2> balloonPointers_;
};
