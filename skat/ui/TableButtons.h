#pragma once
// The game table's owner-drawn buttons (named in TableLayout.h): the icons
// along the edges, the start buttons, the skat choice's and putting away's,
// Kontra and Re, and the course's take-back and hint. Here they take their
// places and pictures and are drawn; when each shows is the window's and the
// text painter's. GUI thread only.

#include "skat/ui/SkatButton.h"
#include "skat/ui/TableLayout.h"

#include <array>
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
    // A labelled button shows with its text, greyed when not enabled.
    void showText(VORDIX_ZEICHENBEREICH& area, int index, const std::wstring& label, bool enabled = true);
    // The icons along the edges; shortening only while cards are played.
    void paintIcons(VORDIX_ZEICHENBEREICH& area, bool cardPlay);
    // The start buttons; continues names the first "Fortsetzen" instead of
    // "Neues Spiel".
    void paintStart(VORDIX_ZEICHENBEREICH& area, bool continues);
    void hideStart();

private:
    std::array<SKAT_BUTTON, TABLE_BUTTON_COUNT> buttons_;
};
