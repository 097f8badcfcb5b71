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

class TableViews {
public:
    TableViews(VORDIX_FENSTER& frame, TABLE_VIEW_HOST& host);
    TableViews(const TableViews&) = delete;
    TableViews& operator=(const TableViews&) = delete;

    // The own hand at the bottom: what the window's controller, the skat's
    // handling and the tests reach of it. Its state is written only by its
    // controller's methods (EinblattView.h).
    PLAYER_EINBLATT_CONTROLLER& ownHand() { return handControllers_[0]; }
    const PLAYER_EINBLATT_CONTROLLER& ownHand() const { return handControllers_[0]; }
    PLAYER_EINBLATT_VIEW& ownHandView() { return handViews_[0]; }
    const PLAYER_EINBLATT_VIEW& ownHandView() const { return handViews_[0]; }
    // The hand view and its controller at a screen position (SeatPositions.h).
    PLAYER_EINBLATT_VIEW& handAt(int position);
    PLAYER_EINBLATT_CONTROLLER& handControllerAt(int position);
    // All three hands, by view (viewOfPosition).
    std::array<PLAYER_EINBLATT_VIEW, 3>& handViews() { return handViews_; }
    const std::array<PLAYER_EINBLATT_VIEW, 3>& handViews() const { return handViews_; }
    std::array<PLAYER_EINBLATT_CONTROLLER, 3>& handControllers() { return handControllers_; }
    const std::array<PLAYER_EINBLATT_CONTROLLER, 3>& handControllers() const { return handControllers_; }
    REIZEN_VIEW& biddingView() { return biddingView_; }
    REIZEN_CONTROLLER& biddingController() { return biddingController_; }
    const REIZEN_CONTROLLER& biddingController() const { return biddingController_; }
    STAPEL_VIEW& pileView() { return pileView_; }
    const STAPEL_VIEW& pileView() const { return pileView_; }
    STAPEL_CONTROLLER& pileController() { return pileController_; }
    const STAPEL_CONTROLLER& pileController() const { return pileController_; }
    // The cards of the current trick.
    TrickCardViews& trickCards() { return trickCards_; }
    const TrickCardViews& trickCards() const { return trickCards_; }
    // The flight of the two put-away cards.
    TableAnimations& skatAnimations() { return skatAnimations_; }

    // Binds the hand controllers to the seats of the current table.
    void attachSeats();
    // Whether every hand controller shows the seat placed at its position.
    bool seatsAttached() const;
    // The card set was switched: every card view is made anew, in its place.
    void reloadCardImages();
    // Shows or hides the cards of all three hands and of the trick.
    void showHands(bool shown);
    // The application's show-last-trick option (command 474) changed.
    void toggleLastTrick();

private:
    std::array<PLAYER_EINBLATT_VIEW, 3> handViews_;
    std::array<PLAYER_EINBLATT_CONTROLLER, 3> handControllers_;
    REIZEN_VIEW biddingView_;
    REIZEN_CONTROLLER biddingController_;
    STAPEL_VIEW pileView_;
    STAPEL_CONTROLLER pileController_;
    TrickCardViews trickCards_;
    TableAnimations skatAnimations_;
    TABLE_VIEW_HOST& host_;
};
