/*
 * Keeps up to three image views for the cards of the current trick, one per slot in playing order,
 * beside the card ids and screen positions they stand for. The layout methods rebuild the slots
 * from the host's shown table: a card still held by a hand is taken over from that hand's
 * controller and flies from there; any other card gets a new view, either placed at once or flown
 * in from below the window. carryToWinner hands all three views to the animations and sets
 * carried_, which keeps the next layouts from showing that trick again until the table's trick
 * changes.
 */
#include "skat/ui/TrickCardViews.h"

#include "skat/app/Bilder.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Stich.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableViewHost.h"

namespace {

// One card to show and where it is played from.
struct TrickCard {
    CardId card = NO_CARD;
    int position = 1; // screen position of the seat that played it
};

// The cards of the trick as they are to be shown, in playing order; own is
// the own hand, whose chosen card may be on its way.
int trickCards(const TableInputState& input, const PLAYER_EINBLATT_CONTROLLER* own, const TableSnapshot& shown,
               std::array<TrickCard, 3>& out)
{
    const Seating& seating = shown.seating();
    const STICH& trick = shown.cards().trick;
    const int leader = shown.cards().leader();
    int n = 0;
    // A negative leader means there is no trick yet, so nothing is collected; place is capped at 3
    // so out never overflows.
    for (int place = 0; leader >= 0 && place < trick.count() && place < 3; ++place) {
        const KARTE* card = trick.card(place);
        if (!card || !isRealCard(card->id()))
            continue;
        // Place p was played by the seat p steps after the leader; for example, leader 2 and place
        // 1 give seat 0.
        out[n++] = {card->id(), seating.screenPositionOf((leader + place) % 3)};
    }
    // The user's card stands on the table from the click on, before the
    // game has taken it from the hand.
    const bool onItsWay = input.ownCardOnItsWay && own && own->chosen() != NO_CARD && own->seat() >= 0
                          && own->seat() <= 2 && shown.cards().hands[own->seat()].hasCard(own->chosen()) && n < 3;
    // The own card is added only while its hand still holds it and the trick has room. Once the
    // game has taken it, it already comes from the trick above.
    if (onItsWay)
        out[n++] = {own->chosen(), seating.screenPositionOf(own->seat())};
    return n;
}

} // namespace

// handAt maps a screen position to that position's hand controller, or to null.
TrickCardViews::TrickCardViews(VORDIX_FENSTER& frame, TABLE_VIEW_HOST& host, HandAt handAt)
    : frame_(frame)
    , host_(host)
    , handAt_(std::move(handAt))
{
}

TrickCardViews::~TrickCardViews() { clear(); }

void TrickCardViews::remove(int slot)
{
    // The view is moved out of its slot so it is destroyed at the end of this call, after being
    // hidden and detached from its parent.
    std::unique_ptr<VORDIX_IMAGEVIEW> view = std::move(views_[slot]);
    cards_[slot] = NO_CARD;
    if (view && view->implementor()) {
        view->implementor()->setVisible(false);
        view->implementor()->setParent();
    }
}

void TrickCardViews::clear()
{
    // Running flights are stopped before the slots are emptied.
    animations_.stopAll();
    for (int slot = 2; slot >= 0; --slot)
        remove(slot);
}

void TrickCardViews::show(bool shown)
{
    // Showing again lays out without animation, so the cards appear in place. Hiding drops every
    // view.
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown)
        layout(false);
    else
        clear();
}

void TrickCardViews::layout(bool animate)
{
    // taken holds the host's copy of the table when it makes one; shown points either into it or
    // elsewhere, and stays valid for this call.
    std::optional<TableSnapshot> taken;
    if (const TableSnapshot* shown = host_.shownTable(taken))
        layout(animate, *shown);
}

void TrickCardViews::layout(bool animate, const TableSnapshot& shown)
{
    if (!handAt_ || !shown_)
        return;
    std::array<TrickCard, 3> cards{};
    // The hand at screen position 1 is passed as the own hand, whose chosen card may be on its
    // way.
    const int n = trickCards(host_.inputState(), handAt_(1), shown, cards);
    // carried_ and collected_ are set by carryToWinner. Any other trick, including one with fewer
    // cards, ends the carry.
    if (carried_) {
        // A carried trick stays away while it is still the table's trick.
        if (n == 3 && cards[0].card == collected_[0] && cards[1].card == collected_[1]
            && cards[2].card == collected_[2])
            return;
        carried_ = false;
    }
    BILDER& images = BILDER::instance();
    const TableGeometry geometry = host_.geometry();
    for (int slot = 0; slot < n; ++slot) {
        const RECTANGLE target = geometry.trickCard(cards[slot].position);
        VORDIX_BITMAP* face = &images.cardFace(cards[slot].card);
        auto& view = views_[slot];
        if (!view) {
            // A card that its hand still shows flies from there, face up.
            PLAYER_EINBLATT_CONTROLLER* hand = handAt_(cards[slot].position);
            // takeCard gives the card's view out of the hand. On success the slot is filled by
            // takeOver, and the hand rebuilds its remaining views.
            std::unique_ptr<VORDIX_IMAGEVIEW> fromHand = hand ? hand->takeCard(cards[slot].card) : nullptr;
            if (fromHand) {
                takeOver(slot, std::move(fromHand), cards[slot].card, table_animation::cardMoveMs(),
                         cards[slot].position);
                if (hand->view())
                    hand->view()->rebuildCardViews();
                continue;
            }
            view = std::make_unique<VORDIX_IMAGEVIEW>();
            const int ms = animate ? table_animation::cardMoveMs() : 0;
            if (ms > 0) {
                // The start is centred across the client and lies just below its bottom edge, at y
                // = clientHeight.
                const RECTANGLE start{geometry.clientWidth / 2 - target.width / 2, geometry.clientHeight, target.width,
                                      target.height};
                view->attachTo(&frame_, face, start);
                view->setGeometry(start, 0.0f);
                view->animateMove(target, 0.0f, 1.0f, ms);
            } else {
                view->attachTo(&frame_, face, target);
                view->setGeometry(target, 0.0f);
            }
        } else {
            view->setBitmap(face);
            // A kept view moves only if it is out of place or turned.
            if (!(view->rectangle() == target) || view->rotation() != 0.0f)
                view->animateMove(target, 0.0f, 1.0f, table_animation::cardMoveMs());
        }
        cards_[slot] = cards[slot].card;
        positions_[slot] = cards[slot].position;
        // Each later slot's view is linked to the one before it, then restacked and shown.
        view->setReferenceView(slot > 0 ? views_[slot - 1].get() : nullptr);
        if (view->implementor()) {
            view->implementor()->restack();
            view->implementor()->setVisible(true);
        }
    }
    // Slots past the trick's count lose their views, for example after a new trick starts.
    for (int slot = n; slot < 3; ++slot)
        remove(slot);
}

void TrickCardViews::takeOver(int slot, std::unique_ptr<VORDIX_IMAGEVIEW> view, CardId card, int ms, int position)
{
    // A negative position asks for the position to be derived from the shown table, as the seat
    // that plays this slot's place. Without a table or leader, or with an out-of-range result,
    // position 1 is used.
    if (slot < 0 || slot > 2 || !view)
        return;
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = position < 0 ? host_.shownTable(taken) : nullptr;
    if (shown) {
        position = 1;
        const int leader = shown->cards().leader();
        if (leader >= 0)
            position = shown->seating().screenPositionOf((leader + slot) % 3);
    }
    if (position < 0 || position > 2)
        position = 1;
    // Any view already in the slot is dropped before the new one takes its place.
    remove(slot);
    VORDIX_BITMAP* face = &BILDER::instance().cardFace(card);
    view->setBitmap(face); // a card from a hand shown face down turns over
    view->setShade(0);
    view->setReferenceView(nullptr);
    if (view->implementor())
        view->implementor()->restack();
    view->animateMove(host_.geometry().trickCard(position), 0.0f, 1.0f, ms);
    if (view->implementor())
        view->implementor()->setVisible(true);
    views_[slot] = std::move(view);
    cards_[slot] = card;
    positions_[slot] = position;
    // A taken-over card starts a new trick display, so a pending carry ends.
    carried_ = false;
}

// Snaps every held card to its trick place without animation, using the current geometry.
void TrickCardViews::followPlacement()
{
    const TableGeometry geometry = host_.geometry();
    for (int slot = 0; slot < 3; ++slot)
        if (views_[slot] && cards_[slot] != NO_CARD)
            views_[slot]->setGeometry(geometry.trickCard(positions_[slot]), 0.0f);
}

void TrickCardViews::carryToWinner()
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shownNow = host_.shownTable(taken);
    if (!shownNow)
        return;
    int winnerPosition = 1;
    std::array<CardId, 3> cards{};
    {
        const TableSnapshot& shown = *shownNow;
        const STICH& trick = shown.cards().trick;
        const int leader = shown.cards().leader();
        if (leader < 0 || trick.count() == 0)
            return;
        const GameType type = shown.record().SPIELART.SPIEL_TYP;
        // A trick of fewer than three cards counts as won by its leader (place 0).
        const int winner = trick.count() == 3 ? trick.winner(type) : 0;
        winnerPosition = shown.seating().screenPositionOf((leader + winner) % 3);
        for (int place = 0; place < trick.count() && place < 3; ++place)
            if (const KARTE* card = trick.card(place))
                cards[place] = card->id();
    }
    // collected_ is recorded even when the views are missing; carried_ is then left as it was.
    collected_ = cards;
    if (!views_[0] || !views_[1] || !views_[2])
        return;
    // The pile point lies beyond the winner's trick place: at position 0 it is 60 pixels right and
    // 20 down, at position 1 it is 80 down, and at position 2 it is 60 left and 20 down.
    static constexpr int shiftX[3] = {60, 0, -60};
    static constexpr int shiftY[3] = {20, 80, 20};
    RECTANGLE target = host_.geometry().trickCard(winnerPosition);
    target.x += shiftX[winnerPosition];
    target.y += shiftY[winnerPosition];
    carried_ = true;
    const int ms = table_animation::duration(CARRY_MS);
    for (int slot = 0; slot < 3; ++slot) {
        cards_[slot] = NO_CARD;
        // The slots give up their views to the flight, so the slots are empty until the next
        // layout.
        animations_.fly(std::move(views_[slot]), target, 0.0f, ms, 0.0f);
    }
}
