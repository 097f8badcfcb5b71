#pragma once
// The panel in the table's top-left corner: the game line (the game, the
// bid, who plays) and below it the three names with their totals; in the
// small layout the totals stand in the middle of the table instead. The
// line ends short of the icons in the other corner, shortened where it
// must be. It paints from the snapshot of the running paint and from where the table
// lies, right of the score sheet's icon. GUI thread only.

#include "vordix/Rectangle.h"

#include <string>

class REIZEN_CONTROLLER;
class TableButtons;
class TableSnapshot;
class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

class CornerPanel {
public:
    // The bidding panel's offer goes into the game line while the user bids.
    CornerPanel(const TABLE_VIEW_HOST& host, const TableButtons& buttons, const REIZEN_CONTROLLER& bidding);

    void paint(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    // Where the panel starts and ends (the game line and the totals below it
    // in the landscape and portrait layouts).
    int top() const;
    int bottom() const;
    // Where the game line's plate stands (empty without a line).
    RECTANGLE lineRect(const TableSnapshot& table) const;

private:
    // The game line as it fits between the icons of the two corners.
    struct Line {
        std::wstring text;
        int left = 0, top = 0, width = 0, rightEndWidth = 0;
        bool compact = false;
    };
    Line layoutLine(const TableSnapshot& table) const;
    static RECTANGLE plateOf(const Line& line);

    // The left edge of the icons in the top right corner (the client's
    // width when none shows).
    int iconsLeft() const;

    const TABLE_VIEW_HOST& host_;
    const TableButtons& buttons_;
    const REIZEN_CONTROLLER& bidding_;
};
