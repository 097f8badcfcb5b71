#pragma once
// What the views on the game table are given by the window that holds them:
// the table whose game they show, where it lies, what the table expects of
// the user now, and how the table is painted again. The views know nothing else of the window; what
// the user does with them they report to the window's USER_ACTIONS.

#include "skat/ui/TableInputState.h"
#include "skat/ui/TableLayout.h"
#include "vordix/Rectangle.h"

#include <optional>
#include <string>

class SKATTISCH;
class TableSnapshot;

class TABLE_VIEW_HOST {
public:
    virtual ~TABLE_VIEW_HOST() = default;

    // The table whose game the window shows; null while there is none. The
    // views find it here, not through the program's table server.
    virtual SKATTISCH* gameTable() const = 0;
    // The table's state as the window shows it: the running paint's one
    // snapshot, which every part of the paint reads; outside a paint one
    // taken now into taken. Null without a table.
    virtual const TableSnapshot* shownTable(std::optional<TableSnapshot>& taken) const = 0;

    // Where the table lies now.
    virtual TableGeometry geometry() const = 0;
    // What the table expects of the user now (GUI thread).
    virtual const TableInputState& inputState() const = 0;
    // The status text stands beside the table: the own hand makes room.
    virtual bool sidePanelShown() const = 0;
    // The panel open over the table (the settlement, an announcement), in
    // client pixels; empty when none shows.
    virtual RECTANGLE openPanel() const { return {}; }
    // What the own hand's cards cover as they lie still in their fan, in
    // client pixels; empty when none shows.
    virtual RECTANGLE ownFanShown() const { return {}; }
    // Whether the open panel would cover part of the rectangle: what it would
    // cut (a plate, the corner's score box, an icon) waits until it closes.
    bool underOpenPanel(const RECTANGLE& r) const { return overlap(openPanel(), r); }
    // Whether two rectangles share a pixel (an empty one shares none).
    static bool overlap(const RECTANGLE& a, const RECTANGLE& b)
    {
        return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width
               && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    // The table and what lies above it are painted again soon, or at once.
    virtual void repaint() = 0;
    virtual void repaintNow() = 0;
    // Only what lies above the cards: buttons, texts, balloons (the
    // buttons laid out again first).
    virtual void repaintOverlay() = 0;
    // A part of the table, at once.
    virtual void repaintPart(const RECTANGLE& rect) = 0;
    // A note in the middle of the table until hideNote.
    virtual void showNote(const std::wstring& text) = 0;
    virtual void hideNote() = 0;
    // Holds the GUI thread for a moment (a button's pressed look).
    virtual void sleepMs(unsigned ms) = 0;
};
