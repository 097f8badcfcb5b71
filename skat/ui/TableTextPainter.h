#pragma once
// The texts the game window writes on the table, in two layers: below the
// overlay the Skat places and the row of the cards each side took; in the
// overlay the corner panel, the seats' labels, the balloons and the notice
// of a card that may not be played. Each part paints one of them from the
// snapshot of the running paint and from where the table lies (its
// TABLE_VIEW_HOST), and none of them knows the others; this class holds
// them and paints them in order. The words come from table_texts
// (TableTexts.h). GUI thread only.

#include "skat/ui/CornerPanel.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/SeatBalloons.h"
#include "skat/ui/SeatLabels.h"
#include "skat/ui/StatusText.h"
#include "skat/ui/TakenCardsRow.h"

#include <array>

class REIZEN_CONTROLLER;
class TableButtons;
class TableSnapshot;
struct TablePlacement;
class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

class TableTextPainter {
public:
    // The hands by view: [0] the own hand at the bottom (see viewOfPosition).
    using HandViews = std::array<PLAYER_EINBLATT_VIEW, 3>;
    using HandControllers = std::array<PLAYER_EINBLATT_CONTROLLER, 3>;

    // Kontra and Re are placed on the buttons given here; the rest is read.
    // placement is where the window's layout put the table's elements.
    TableTextPainter(TABLE_VIEW_HOST& host, TableButtons& buttons, const HandViews& hands,
                     const HandControllers& handControllers, const REIZEN_CONTROLLER& bidding,
                     const TablePlacement& placement);

    // Below the overlay: the Skat places and the row of taken cards.
    void paintTableTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    // In the overlay: the panel, the names and roles, the title, the
    // message box and the balloons. activeSeat is the seat the table
    // highlights.
    void paintOverlayTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table, const SeatText& message,
                           int activeSeat);
    // Where the balloons paintOverlayTexts paints stand, with their pointers.
    std::vector<RECTANGLE> balloonPlaces(const TableSnapshot& table, const SeatText& message);
    // A balloon at its seat's labels (SeatBalloons::paint); its box.
    RECTANGLE paintBalloon(const TableSnapshot& table, VORDIX_ZEICHENBEREICH& area, const SeatText& balloon, bool wrap);

    // The parts.
    CornerPanel& cornerPanel() { return cornerPanel_; }
    SeatLabels& labels() { return labels_; }
    SeatBalloons& balloons() { return balloons_; }
    TakenCardsRow& takenCards() { return takenCards_; }
    StatusText& status() { return status_; }

private:
    // The two Skat places with their cards (none: an empty frame).
    void paintSkatPair(VORDIX_ZEICHENBEREICH& area, CardId first, CardId second);

    TABLE_VIEW_HOST& host_;
    const PLAYER_EINBLATT_CONTROLLER& ownHand_;
    CornerPanel cornerPanel_;
    SeatLabels labels_;
    SeatBalloons balloons_;
    TakenCardsRow takenCards_;
    StatusText status_;
};
