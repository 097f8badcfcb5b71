#pragma once
// The game table's owner-drawn buttons (named in TableLayout.h): the icons
// along the edges, the start buttons, the skat choice's and putting away's,
// Kontra and Re, and the course's take-back and hint. Here they take their
// places and pictures, show as the window's layout of the controls says
// (TableControls.h), and are drawn. GUI thread only.

#include "skat/ui/SkatButton.h"
#include "skat/ui/TableControls.h"
#include "skat/ui/TableLayout.h"

#include <array>
#include <initializer_list>
#include <string>

class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

class TableButtons {
public:
    // The buttons repaint the table through host.
    explicit TableButtons(TABLE_VIEW_HOST& host);
    TableButtons(const TableButtons&) = delete;
    TableButtons& operator=(const TableButtons&) = delete;

    SKAT_BUTTON& operator[](int index) { return buttons_[static_cast<std::size_t>(index)]; }
    const SKAT_BUTTON& operator[](int index) const { return buttons_[static_cast<std::size_t>(index)]; }

    // Every button the placement places goes there.
    void place(const TablePlacement& placement);
    // The labelled buttons' and the icons' pictures; fullScreen: the icon
    // that leaves full screen.
    void bindImages(bool fullScreen);
    // The take-back and hint buttons' pictures, which the card set brings.
    void bindCardSetImages();
    // Each button shows or goes, with its label and enabled or not, as the
    // layout says; a button that goes keeps its last label.
    void show(const TableControlsLayout& layout);
    // The buttons named that show, in that order.
    void draw(VORDIX_ZEICHENBEREICH& area, std::initializer_list<int> indices);
    // Where the corner's shortening button ends, with a gap (0 before its
    // picture is loaded): the status box and the tutor keep right of it.
    int rightOfShortenIcon() const;

private:
    std::array<SKAT_BUTTON, TABLE_BUTTON_COUNT> buttons_;
};
