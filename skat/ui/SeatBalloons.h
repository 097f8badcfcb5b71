#pragma once
// The speech balloons: what a seat says, beside the seat (wrapped at 25
// characters), and the overlay's message box. A balloon keeps inside the
// table's area; in the small and the portrait layout a side seat's words
// stand under its label, below Kontra or Re where that button stands in the
// seat's strip; beside a hand shown open it keeps clear of the cards.
// GUI thread only.

#include "vordix/Bitmap.h"
#include "vordix/Rectangle.h"

#include <array>
#include <cstdint>
#include <string>

class PLAYER_EINBLATT_VIEW;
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
    // The hands by view: [0] the own hand at the bottom (see viewOfPosition).
    using HandViews = std::array<PLAYER_EINBLATT_VIEW, 3>;

    // Kontra and Re are read of the buttons given here; a side seat's
    // words keep clear of its hand where it lies open.
    SeatBalloons(TABLE_VIEW_HOST& host, const TableButtons& buttons, const HandViews& hands);

    // What a seat says, in a balloon beside it; an empty text hides it.
    void showSeatText(int seat, const std::wstring& text);
    void clearSeatTexts();
    const std::array<SeatText, 3>& seatTexts() const { return seatTexts_; }

    // A balloon (wrap: a seat text wrapped at 25 characters; else the
    // overlay message with lines separated by "|"); its box. labelLine and
    // labelX are where the seat's labels stand, from the table's middle
    // (SeatLabels::anchor).
    RECTANGLE paint(const TableSnapshot& table, VORDIX_ZEICHENBEREICH& area, const SeatText& balloon, bool wrap,
                    int labelLine, int labelX = 0);
    // Where that balloon stands with its pointer, painted or not; empty
    // when it does not show.
    RECTANGLE place(const TableSnapshot& table, const SeatText& balloon, bool wrap, int labelLine, int labelX = 0);

private:
    // In the small and the portrait layout a side seat's name reaches this
    // far above the line of its labels.
    static constexpr int NAME_ABOVE_LABEL = 40;
    struct Laid {
        RECTANGLE box;   // the balloon
        RECTANGLE drawn; // with its pointer; empty when it does not show
    };
    // Lays the balloon out and, given an area, paints it.
    Laid lay(const TableSnapshot& table, VORDIX_ZEICHENBEREICH* area, const SeatText& balloon, bool wrap, int labelLine,
             int labelX);
    // The top of a side seat's balloon in the small layout.
    int topUnderLabel(int position, int labelLine) const;

    TABLE_VIEW_HOST& host_;
    const TableButtons& buttons_;
    const HandViews& hands_;
    std::array<SeatText, 3> seatTexts_;
    // The balloon's pointers (left, right), loaded at their first paint.
    std::array<VORDIX_BITMAP, 2> balloonPointers_;
};
