#include "skat/ui/TableViews.h"

#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableViewHost.h"

TableViews::TableViews(VORDIX_FENSTER& frame, TABLE_VIEW_HOST& host)
    : trickCards(frame, host, [this](int position) { return &handControllerAt(position); })
    , host_(host)
{
    for (std::size_t i = 0; i < 3; ++i) {
        handViews[i].hostWindow = &frame;
        handViews[i].host = &host;
        handViews[i].controller = &handControllers[i];
        handControllers[i].view = &handViews[i];
    }
    biddingView.hostWindow = &frame;
    biddingView.host = &host;
    biddingView.controller = &biddingController;
    biddingController.view = &biddingView;
    pileView.hostWindow = &frame;
    pileView.host = &host;
    pileView.controller = &pileController;
    pileController.view = &pileView;
}

PLAYER_EINBLATT_VIEW& TableViews::handAt(int position) { return handViews[viewOfPosition(position)]; }

PLAYER_EINBLATT_CONTROLLER& TableViews::handControllerAt(int position)
{
    return handControllers[viewOfPosition(position)];
}

bool TableViews::seatsAttached() const
{
    SKATTISCH* table = host_.gameTable();
    for (int seat = 0; seat < 3; ++seat) {
        if (handControllers[viewOfPosition(screenPositionOfSeat(table, seat))].seat() != seat)
            return false;
    }
    return true;
}

void TableViews::attachSeats()
{
    SKATTISCH* table = host_.gameTable();
    for (int seat = 0; seat < 3; ++seat)
        handControllerAt(screenPositionOfSeat(table, seat)).attachSeat(seat, table);
}

void TableViews::reloadCardImages()
{
    for (std::size_t i : {1, 2, 0}) {
        PLAYER_EINBLATT_VIEW& hand = handViews[i];
        hand.clearCardViews();
        hand.rebuildCardViews();
        // In their places at once: nothing is dealt.
        for (const auto& card : hand.cardViews())
            card->setGeometry(card->rectangle(), card->rotation);
    }
    trickCards.clear();
    trickCards.layout(false);
    host_.repaint();
}

void TableViews::toggleLastTrick()
{
    pileController.showLastTrick = !pileController.showLastTrick;
    host_.repaint();
}
