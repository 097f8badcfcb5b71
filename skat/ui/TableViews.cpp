/*
 * Owns the table's views and their controllers: three hands, the bidding panel, the pile and the
 * trick cards. It connects each view to the frame and its controller and gives it the host. Screen
 * positions map to array slots through viewOfPosition. attachSeats assigns each controller its
 * seat from the shown snapshot's seating, falling back to a default Seating without a table, and
 * seatsAttached checks that assignment. reloadCardImages rebuilds the card views and trick cards,
 * then repaints.
 */
#include "skat/ui/TableViews.h"

#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableViewHost.h"

TableViews::TableViews(VORDIX_FENSTER& frame, TABLE_VIEW_HOST& host)
    : trickCards_(frame, host, [this](int position) { return &handControllerAt(position); })
    , host_(host)
{
    for (std::size_t i = 0; i < 3; ++i) {
        EINBLATT_VIEW::connect(handViews_[i], &frame, &handControllers_[i]);
        handViews_[i].setHost(&host);
    }
    REIZEN_VIEW::connect(biddingView_, &frame, &biddingController_);
    biddingView_.setHost(&host);
    STAPEL_VIEW::connect(pileView_, &frame, &pileController_);
    pileView_.setHost(&host);
}

PLAYER_EINBLATT_VIEW& TableViews::handAt(int position) { return handViews_[viewOfPosition(position)]; }

PLAYER_EINBLATT_CONTROLLER& TableViews::handControllerAt(int position)
{
    return handControllers_[viewOfPosition(position)];
}

bool TableViews::seatsAttached() const
{
    // taken receives a snapshot outside a paint, and shown may point into it, so taken must stay
    // alive while shown is used.
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = host_.shownTable(taken);
    const Seating seating = shown ? shown->seating() : Seating();
    for (int seat = 0; seat < 3; ++seat) {
        // Returns false at the first seat whose controller holds another seat.
        if (handControllers_[viewOfPosition(seating.screenPositionOf(seat))].seat() != seat)
            return false;
    }
    return true;
}

void TableViews::attachSeats()
{
    SKATTISCH* table = host_.gameTable();
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = host_.shownTable(taken);
    const Seating seating = shown ? shown->seating() : Seating();
    for (int seat = 0; seat < 3; ++seat)
        handControllerAt(seating.screenPositionOf(seat)).attachSeat(seat, table);
}

void TableViews::reloadCardImages()
{
    for (std::size_t i : {1, 2, 0}) {
        PLAYER_EINBLATT_VIEW& hand = handViews_[i];
        hand.clearCardViews();
        hand.rebuildCardViews();
        // In their places at once: nothing is dealt.
        for (const auto& card : hand.cardViews())
            card->setGeometry(card->rectangle(), card->rotation());
    }
    trickCards_.clear();
    trickCards_.layout(false);
    host_.repaint();
}

void TableViews::showHands(bool shown)
{
    for (PLAYER_EINBLATT_VIEW& hand : handViews_)
        hand.showCards(shown);
    trickCards_.show(shown);
}

void TableViews::toggleLastTrick()
{
    // Flips the last-trick display, then repaints the whole table rather than only the overlay.
    pileController_.setLastTrickShown(!pileController_.lastTrickShown());
    host_.repaint();
}
