#pragma once
// The views on the game table and their controllers, as the game window
// holds them: the three hands (by view: [0] the own hand at the bottom, [1]
// the left, [2] the right; see viewOfPosition), the bidding panel, the two
// trick piles, the cards of the current trick and the flight of the two
// put-away cards. Like a form's widgets they are the window's parts: the
// window lays them out and paints them; they are wired to it as their frame
// and TABLE_VIEW_HOST. GUI thread only.

#include "skat/ui/EinblattView.h"
#include "skat/ui/ReizenView.h"
#include "skat/ui/StapelView.h"
#include "skat/ui/TableAnimations.h"
#include "skat/ui/TrickCardViews.h"

#include <array>

class TABLE_VIEW_HOST;
class VORDIX_FENSTER;

struct TableViews {
    TableViews(VORDIX_FENSTER& frame, TABLE_VIEW_HOST& host);
    TableViews(const TableViews&) = delete;
    TableViews& operator=(const TableViews&) = delete;

    // The hand view and its controller at a screen position (SeatPositions.h).
    PLAYER_EINBLATT_VIEW& handAt(int position);
    PLAYER_EINBLATT_CONTROLLER& handControllerAt(int position);
    // Binds the hand controllers to the seats of the current table.
    void attachSeats();
    // Whether every hand controller shows the seat placed at its position.
    bool seatsAttached() const;
    // The card set was switched: every card view is made anew, in its place.
    void reloadCardImages();
    // The application's show-last-trick option (command 474) changed.
    void toggleLastTrick();

    std::array<PLAYER_EINBLATT_VIEW, 3> handViews;
    std::array<PLAYER_EINBLATT_CONTROLLER, 3> handControllers;
    REIZEN_VIEW biddingView;
    REIZEN_CONTROLLER biddingController;
    STAPEL_VIEW pileView;
    STAPEL_CONTROLLER pileController;
    // The cards of the current trick.
    TrickCardViews trickCards;
    TableAnimations skatAnimations;

private:
    TABLE_VIEW_HOST& host_;
};
