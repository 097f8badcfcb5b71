/*
 * Keeps the player's own hand on screen. A controller holds the shown order of the cards, either
 * sorted for the table's game or arranged by the player, and saves a hand-made order on a server
 * table. The view keeps one image view per card, so that cardViews_[i - 1] shows hand place i,
 * lays them out with a HandFan, and turns presses, drags and keys into reordering or playing. Each
 * change to the controller's hand or highlight is followed by rebuildCardViews, which reuses,
 * moves, creates or drops views until they match the hand again. The deal, the skat flights and a
 * corner-exact overlap test for the open cards build on the same views.
 */
#include "skat/ui/EinblattView.h"

#include "skat/app/Bilder.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/AnswerCheck.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableViewHost.h"
#include "skat/ui/UserActions.h"
#include "vordix/Message.h"
#include "vordix/Timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace {

// Truncates toward zero, so 12.9 becomes 12 and -0.5 becomes 0.
int toInt(double value) { return static_cast<int>(value); }

// The game type the hand is sorted for: the table's once the game is
// announced, a suit game before.
GameType sortTypeOf(const SKATTISCH* table)
{
    if (!table)
        return GAME_CLUBS;
    const TableSnapshot shown(*table);
    // States before STATE_REIZEN have no announced game, so the hand is sorted as clubs.
    if (shown.currentIndex() < STATE_REIZEN)
        return GAME_CLUBS;
    const GameType type = shown.record().SPIELART.SPIEL_TYP;
    // A record that still holds GAME_NONE is sorted as clubs as well.
    return type == GAME_NONE ? GAME_CLUBS : type;
}

// From bidding on, the hand uses the full settings; before that, callers ask userSortSettings for
// the rank direction only.
bool sortsFully(const SKATTISCH* table) { return table && table->currentIndex() >= STATE_REIZEN; }

// The table the view's window shows; null without a window or a table.
SKATTISCH* tableOf(const EINBLATT_VIEW* view) { return view && view->host() ? view->host()->gameTable() : nullptr; }

} // namespace

// The rank direction is always taken from the preferences. Suit order and trumps-to-jacks are set
// only when rankOnly is false; otherwise they keep SortSettings' defaults.
SortSettings userSortSettings(bool rankOnly)
{
    const USER_PREFS& prefs = USER_PREFS::instance();
    SortSettings settings;
    settings.direction = prefs.settings().rankOrder;
    if (!rankOnly) {
        settings.suitOrder = prefs.settings().suitOrder;
        settings.trumpsToJacks = prefs.settings().trumpsToJacks;
    }
    return settings;
}

// ---------------------------------------------------------------- controllers

void EINBLATT_CONTROLLER::invalidateView()
{
    if (view())
        view()->invalidate();
}

void PLAYER_EINBLATT_CONTROLLER::attachSeat(int newSeat, SKATTISCH* table)
{
    seat_ = newSeat;
    // The seat is stored even when it is invalid; the hand is only taken when a player sits there.
    if (table && isValidSeat(seat_) && table->playerAtSeat(static_cast<Seat>(seat_)))
        setHand(TableSnapshot(*table).handShown(static_cast<Seat>(seat_)));
}

void PLAYER_EINBLATT_CONTROLLER::sortHandFor(GameType type)
{
    shownHand_.sort(type, userSortSettings(false));
    arranged_ = true;
    saveOrder();
}

void PLAYER_EINBLATT_CONTROLLER::setHand(CardSet cards)
{
    bool added = false;
    // Runs from the last place down, so removing a card never shifts a place that is still to be
    // visited.
    for (int place = shownHand_.cardCount(); place >= 1; --place) {
        const CardId card = shownHand_.cardIdAt(place);
        if (!(cards & cardMaskOfId(card)))
            shownHand_.removeCard(card);
    }
    // rest &= rest - 1 clears the lowest set bit. For example, 0b1010 becomes 0b1000 and then 0,
    // so each card in the set is visited once.
    for (CardSet rest = cards; rest != 0; rest &= rest - 1) {
        const CardId card = cardIdOfBit(lowestBit(rest));
        if (shownHand_.positionOf(card) < 0) {
            shownHand_.addCard(card);
            added = true;
        }
    }
    // A hand that only lost cards keeps an order given by hand, unless the
    // game it was sorted for has changed; any other order is the sorting of
    // what it holds now (with mixed colours a suit gone moves the others).
    SKATTISCH* table = tableOf(view());
    // SortedFor compares the game type and whether the sort was full. For example, a hand arranged
    // by the player before bidding was recorded as {GAME_CLUBS, false}; once the table reaches
    // STATE_REIZEN the fully flag differs, and the hand is sorted again.
    if (added || !arranged_ || !(sortedFor_ == SortedFor{sortTypeOf(table), sortsFully(table)}))
        sortForTable();
    // A highlighted card that has left the hand is dropped, so no raised card is searched for that
    // is no longer there.
    if (highlighted_ != NO_CARD && shownHand_.positionOf(highlighted_) < 0)
        highlighted_ = NO_CARD;
    if (view())
        view()->rebuildCardViews();
}

void PLAYER_EINBLATT_CONTROLLER::refreshHand()
{
    SKATTISCH* table = tableOf(view());
    // Seats outside 0..2 and a view without a table leave the hand unchanged.
    if (!table || seat_ < 0 || seat_ > 2)
        return;
    const TableSnapshot shown(*table);
    // Before STATE_ABHEBEN_UND_GEBEN the set is empty, so setHand removes every card.
    setHand(shown.currentIndex() >= STATE_ABHEBEN_UND_GEBEN ? shown.handShown(static_cast<Seat>(seat_)) : 0);
}

void PLAYER_EINBLATT_CONTROLLER::sortForTable()
{
    SKATTISCH* table = tableOf(view());
    // Records what the sort was for, so that setHand can tell later when the table's game has
    // changed.
    sortedFor_ = {sortTypeOf(table), sortsFully(table)};
    shownHand_.sort(sortedFor_.type, userSortSettings(!sortedFor_.fully));
    const bool wasArranged = arranged_;
    // arranged_ must be false before saveOrder runs: saveOrder then fills no cards and saves an
    // empty HandOrder in place of the old arrangement.
    arranged_ = false;
    if (wasArranged)
        saveOrder();
}

void PLAYER_EINBLATT_CONTROLLER::saveOrder()
{
    // Only a SKATTISCH_SERVER keeps orders; on any other table, or with no view, nothing is saved.
    auto* server = dynamic_cast<SKATTISCH_SERVER*>(tableOf(view()));
    if (!server || !isValidSeat(static_cast<Seat>(seat_)))
        return;
    HandOrder order;
    // An unarranged hand saves a default HandOrder with no seat and no cards.
    if (arranged_) {
        order.seat = static_cast<Seat>(seat_);
        for (int place = 1; place <= shownHand_.cardCount(); ++place)
            order.cards.push_back(shownHand_.cardIdAt(place));
    }
    server->saveHandOrder(order);
}

void PLAYER_EINBLATT_CONTROLLER::restoreOrder(const std::vector<CardId>& order)
{
    std::vector<CardId> held;
    for (CardId card : order)
        if (shownHand_.positionOf(card) > 0)
            held.push_back(card);
    // An order is used only when the cards of it that the hand holds are as many as the hand;
    // otherwise the current order stays.
    if (held.empty() || static_cast<int>(held.size()) != shownHand_.cardCount())
        return;
    shownHand_.clear();
    for (CardId card : held)
        shownHand_.addCard(card);
    SKATTISCH* table = tableOf(view());
    // The restored order counts as fitting the table's current game, so the next setHand keeps it
    // as long as cards are only lost.
    sortedFor_ = {sortTypeOf(table), sortsFully(table)};
    arranged_ = true;
    if (view())
        view()->rebuildCardViews();
}

void PLAYER_EINBLATT_CONTROLLER::resortHand()
{
    // Drops any order given by hand, and saves that drop on a server table.
    sortForTable();
    if (view())
        view()->rebuildCardViews();
}

void PLAYER_EINBLATT_CONTROLLER::setInputMode(HandInputMode mode)
{
    inputMode_ = mode;
    // A rebuild is needed only to clear the shading of the legal display or to lower a highlighted
    // card.
    bool rebuild = legalDisplay_;
    if (mode == HAND_INPUT_NONE && highlighted_ != NO_CARD) {
        highlighted_ = NO_CARD;
        rebuild = true;
    }
    // Entering play mode forgets the earlier choice.
    if (mode == HAND_INPUT_PLAY)
        chosen_ = NO_CARD;
    legalDisplay_ = false;
    if (rebuild && view())
        view()->rebuildCardViews();
}

void PLAYER_EINBLATT_CONTROLLER::setHighlightedCard(CardId card)
{
    // A card the hand does not hold, or NO_CARD, clears the highlight. An unchanged highlight
    // skips the rebuild.
    const CardId next = shownHand_.positionOf(card) > 0 ? card : NO_CARD;
    if (next == highlighted_)
        return;
    highlighted_ = next;
    if (view())
        view()->rebuildCardViews();
}

void PLAYER_EINBLATT_CONTROLLER::moveCard(int from, int to)
{
    const int n = shownHand_.cardCount();
    // Places are 1-based and are clamped into 1..n; an empty hand clamps both to 1.
    from = std::clamp(from, 1, std::max(n, 1));
    to = std::clamp(to, 1, std::max(n, 1));
    // Rebuild the order with the card taken out and put back at its new place.
    if (n > 0 && from != to) {
        std::vector<CardId> order;
        for (int place = 1; place <= n; ++place)
            order.push_back(shownHand_.cardIdAt(place));
        const CardId card = order[from - 1];
        order.erase(order.begin() + (from - 1));
        // The insert happens after the erase, so the card ends at place to. For example, with a b
        // c d e, from 2 and to 4: erasing b leaves a c d e, and inserting at index 3 gives a c d b
        // e.
        order.insert(order.begin() + (to - 1), card);
        shownHand_.clear();
        for (CardId id : order)
            shownHand_.addCard(id);
        arranged_ = true;
        saveOrder();
    }
    // Rebuilds even when nothing moved, so a drag that stays at its place still lays out the other
    // cards.
    if (view())
        view()->rebuildCardViews();
}

std::unique_ptr<VORDIX_IMAGEVIEW> PLAYER_EINBLATT_CONTROLLER::takeCard(CardId card)
{
    const int place = shownHand_.positionOf(card);
    if (place < 1)
        return nullptr;
    // Hands the card's image view to the caller for a flight. Unlike removeCard, the view is
    // neither hidden nor detached.
    std::unique_ptr<VORDIX_IMAGEVIEW> taken = view() ? view()->takeCardViewAt(place - 1) : nullptr;
    shownHand_.removeCard(card);
    if (highlighted_ == card)
        highlighted_ = NO_CARD;
    invalidateView();
    return taken;
}

void PLAYER_EINBLATT_CONTROLLER::removeCard(CardId card)
{
    const int place = shownHand_.positionOf(card);
    if (place < 1)
        return;
    if (view())
        view()->removeCardViewAt(place - 1);
    shownHand_.removeCard(card);
    invalidateView();
}

CardSet PLAYER_EINBLATT_CONTROLLER::legalCards(const TableSnapshot& shown) const
{
    // Only seats 0..2 can have legal cards, and only under a valid game type.
    if (seat_ < 0 || seat_ > 2)
        return 0;
    const GameType type = shown.record().SPIELART.SPIEL_TYP;
    if (!isValidGameType(type))
        return 0;
    return legalCardsOfSeat(shown.cards(), type, static_cast<Seat>(seat_));
}

bool PLAYER_EINBLATT_CONTROLLER::playCard(CardId card, std::shared_ptr<const TableSnapshot> shown)
{
    // A null snapshot gives an empty legal set, so every card is refused and shown shaded.
    const CardSet legal = shown ? legalCards(*shown) : 0;
    if (!(legal & cardMaskOfId(card))) {
        // Show which cards may be played and keep the card.
        legalDisplay_ = true;
        // legalShown_ is what rebuildCardViews shades against until setInputMode or a legal play
        // clears legalDisplay_.
        legalShown_ = legal;
        chosen_ = NO_CARD;
        if (view()) {
            view()->rebuildCardViews();
            view()->redrawNow();
        }
        return false;
    }
    // The choice ends with the played card.
    chosen_ = card;
    legalDisplay_ = false;
    highlighted_ = NO_CARD;
    inputMode_ = HAND_INPUT_NONE;
    if (view())
        view()->rebuildCardViews();
    if (actions_)
        actions_->report(UserAction::playCard(card, static_cast<Seat>(seat_), std::move(shown)));
    return true;
}

// Both sort as the table's game stands now without counting as its sorting
// (sortedFor_): the next setHand sorts the hand for the table's game.
void PLAYER_EINBLATT_CONTROLLER::showDealt(CardSet cards)
{
    shownHand_.clear();
    // The highlight goes, and sortedFor_ is left as it was (see above).
    highlighted_ = NO_CARD;
    for (CardSet rest = cards; rest != 0; rest &= rest - 1)
        shownHand_.addCard(cardIdOfBit(lowestBit(rest)));
    SKATTISCH* table = tableOf(view());
    shownHand_.sort(sortTypeOf(table), userSortSettings(!sortsFully(table)));
    arranged_ = false;
}

// Returns the 1-based place of the card after sorting; takeCardFromSkat inserts the card's view
// there.
int PLAYER_EINBLATT_CONTROLLER::addSkatCard(CardId card)
{
    shownHand_.addCard(card);
    SKATTISCH* table = tableOf(view());
    shownHand_.sort(sortTypeOf(table), userSortSettings(!sortsFully(table)));
    arranged_ = false;
    return shownHand_.positionOf(card);
}

// ---------------------------------------------------------------- view

EINBLATT_VIEW::EINBLATT_VIEW() = default;

// Hides and detaches every card view before the views are destroyed.
EINBLATT_VIEW::~EINBLATT_VIEW() { clearCardViews(); }

PLAYER_EINBLATT_CONTROLLER* EINBLATT_VIEW::controllerAsPlayer() const
{
    return dynamic_cast<PLAYER_EINBLATT_CONTROLLER*>(controller());
}

void EINBLATT_VIEW::setPosition(std::int32_t newX, std::int32_t newY)
{
    placeAt(newX, newY);
    // rowTop_ lies RAISE_STEP * scale_ below the view's top; cardRect lifts a highlighted card by
    // the same amount.
    rowTop_ = toInt(RAISE_STEP * scale_ + y());
}

void EINBLATT_VIEW::setSize(std::int32_t newWidth, std::int32_t newHeight)
{
    width_ = newWidth;
    height_ = newHeight;
}

void EINBLATT_VIEW::redrawNow()
{
    // Repaints only the overlay; invalidate repaints the whole window. Neither does anything
    // without a controller and a host.
    if (controller() && host_)
        host_->repaintOverlay();
}

void EINBLATT_VIEW::invalidate()
{
    if (controller() && host_)
        host_->repaint();
}

// Collects what HandFan lays out from: the view's own values, plus the host's layout when there is
// one.
HandFan EINBLATT_VIEW::fan() const
{
    FanValues f;
    f.width = width_;
    f.rowTop = rowTop_;
    f.raiseStep = RAISE_STEP;
    f.fixedSpacing = fixedSpacing_;
    f.scale = scale_;
    f.orientation = orientation_;
    f.faceDown = faceDown_;
    f.hasController = controller() != nullptr;
    f.theme = USER_PREFS::instance().settings().tableTheme;
    f.viewX = x();
    if (host_) {
        const TableGeometry where = host_->geometry();
        f.layout = where.kind();
        // Only the small layout passes the layout's card scale on as imageScale.
        if (f.layout == LayoutKind::Small)
            f.imageScale = where.layout.cardScale;
        if (orientation_ != 0.0f)
            std::tie(f.zoneLeft, f.zoneRight) = where.sideHandZone(orientation_ > 0.0f);
        f.panelShown = host_->sidePanelShown();
    }
    if (dragged_.card != NO_CARD && controller()) {
        f.moving.active = true;
        f.moving.flight = false;
        // positionOf gives -1 for a card the hand no longer holds; max turns that into 0.
        f.moving.position = std::max(0, controller()->shownHand().positionOf(dragged_.card));
        f.moving.y = dragged_.rect.y;
    }
    return HandFan(f);
}

RECTANGLE EINBLATT_VIEW::cardRect(int position) const
{
    const HandFan f = fan();
    const int n = controller() ? controller()->shownHand().cardCount() : 0;
    // The same lift that rebuildCardViews gives a highlighted card, so a dragged card starts where
    // it was shown.
    const bool raised = controller() && controller()->highlighted() != NO_CARD
                        && controller()->shownHand().positionOf(controller()->highlighted()) == position;
    return {f.cardX(position, n) + x(), f.cardY(position, n) + rowTop_ - (raised ? toInt(RAISE_STEP * scale_) : 0),
            f.cardWidth(), f.cardHeight()};
}

VORDIX_BITMAP* EINBLATT_VIEW::imageOf(CardId card) const
{
    BILDER& images = BILDER::instance();
    // Every face-down card uses the one back bitmap. rebuildCardViews matches views by bitmap, so
    // face-down views are reused in their order.
    return faceDown_ ? &images.back() : &images.cardFace(card);
}

void EINBLATT_VIEW::removeCardViewAt(int index)
{
    // Indexes outside the vector are ignored.
    if (index < 0 || index >= static_cast<int>(cardViews_.size()))
        return;
    std::unique_ptr<VORDIX_IMAGEVIEW> view = std::move(cardViews_[index]);
    cardViews_.erase(cardViews_.begin() + index);
    // No card may stay stacked against the view that goes.
    for (auto& other : cardViews_)
        if (other->referenceView() == view.get())
            other->setReferenceView(nullptr);
    // The view is hidden and given setParent() before the unique_ptr destroys it when the function
    // returns.
    if (view && view->implementor()) {
        view->implementor()->setVisible(false);
        view->implementor()->setParent();
    }
}

std::unique_ptr<VORDIX_IMAGEVIEW> EINBLATT_VIEW::takeCardViewAt(int index)
{
    if (index < 0 || index >= static_cast<int>(cardViews_.size()))
        return nullptr;
    std::unique_ptr<VORDIX_IMAGEVIEW> view = std::move(cardViews_[index]);
    cardViews_.erase(cardViews_.begin() + index);
    return view;
}

void EINBLATT_VIEW::clearCardViews()
{
    // Removes from the back, so each index stays valid.
    while (!cardViews_.empty())
        removeCardViewAt(static_cast<int>(cardViews_.size()) - 1);
}

void EINBLATT_VIEW::showCards(bool shown)
{
    // Stored so that views created later take the same visibility.
    cardsShown_ = shown;
    for (const auto& view : cardViews_)
        if (view->implementor())
            view->implementor()->setVisible(shown);
}

void EINBLATT_VIEW::rebuildCardViews()
{
    // Without a controller the views stay as they are.
    if (!controller())
        return;
    const EINBLATT_SORTIERBAR& hand = controller()->shownHand();
    const int n = hand.cardCount();
    const HandFan f = fan();
    const int W = f.cardWidth();
    const int H = f.cardHeight();
    const CardSet legal = controller()->legalDisplay() ? controller()->legalShown() : 0;
    const TableGeometry geometry = host_ ? host_->geometry() : TableGeometry{};
    const int hostWidth = host_ ? geometry.clientWidth : width_;
    const int hostHeight = host_ ? geometry.clientHeight : height_;
    // New views start below the client area's bottom edge, centred. Side hands start beyond the
    // left edge (positive orientation) or the right edge, at y 100.
    RECTANGLE start{hostWidth / 2 - W / 2, hostHeight, W - 1, H - 1};
    if (orientation_ > 0.0f)
        start = {-W, 100, W - 1, H - 1};
    else if (orientation_ < 0.0f)
        start = {hostWidth, 100, W - 1, H - 1};
    // Used for the move time speed / 10 + 50; for example, 500 ms gives 100 ms.
    const int speed = USER_PREFS::instance().settings().playDelayMs;
    const int raise = toInt(RAISE_STEP * scale_);

    // Each card lies on the one before it; a card the pointer holds lies
    // over everything on the table (the trick's cards too), and the next
    // card on the one before it.
    VORDIX_IMAGEVIEW* below = nullptr;
    for (int i = 1; i <= n; ++i) {
        const CardId card = hand.cardIdAt(i);
        VORDIX_BITMAP* image = imageOf(card);
        // The view at place i - 1 is kept when it already shows the card's bitmap.
        const bool fits = i - 1 < static_cast<int>(cardViews_.size()) && cardViews_[i - 1]->bitmap() == image;
        if (!fits) {
            // Searches only after place i - 1, because earlier places are already settled. min
            // keeps begin() + i from passing end() when there are fewer views.
            auto found = std::find_if(cardViews_.begin() + std::min<int>(i, cardViews_.size()), cardViews_.end(),
                                      [&](const auto& view) { return view->bitmap() == image; });
            if (found != cardViews_.end()) {
                std::unique_ptr<VORDIX_IMAGEVIEW> view = std::move(*found);
                cardViews_.erase(found);
                cardViews_.insert(cardViews_.begin() + (i - 1), std::move(view));
            } else {
                auto view = std::make_unique<VORDIX_IMAGEVIEW>();
                view->attachTo(hostWindow(), image, start, 0.1f); // turned: the fan's first move shows
                cardViews_.insert(cardViews_.begin() + (i - 1), std::move(view));
            }
        }
        VORDIX_IMAGEVIEW& view = *cardViews_[i - 1];
        const bool held = card != NO_CARD && card == dragged_.card;
        // Each view is stacked on the one below it. The held card gets no reference and is
        // restacked, which puts it over all others.
        view.setReferenceView(held ? nullptr : below);
        if ((held || below) && view.implementor())
            view.implementor()->restack();
        if (!held)
            below = &view;
        if (view.implementor())
            view.implementor()->setVisible(cardsShown_);

        // The dragged card keeps the geometry that followPointer and endDrag give it.
        if (card == dragged_.card)
            continue; // where the drag put it
        const bool raised = card == controller()->highlighted();
        const RECTANGLE target{f.cardX(i, n) + x(), f.cardY(i, n) + rowTop_ - (raised ? raise : 0), W, H};
        const float angle = f.cardAngle(i, n);
        // Animates only when the rectangle or the angle differs, so repeated rebuilds do not
        // restart moves that are already at their goal.
        if (!(view.rectangle() == target) || view.rotation() != angle)
            view.animateMove(target, angle, 1.0f, speed / 10 + 50);
        // With the legal display on, each card outside legalShown_ gets shade 1, and each legal
        // card gets 0.
        const std::uint8_t shade = controller()->legalDisplay() && !(legal & cardMaskOfId(card)) ? 1 : 0;
        view.setShade(shade);
    }
    // Views beyond the hand's count are dropped from the back.
    while (static_cast<int>(cardViews_.size()) > n)
        removeCardViewAt(static_cast<int>(cardViews_.size()) - 1);
}

// ---------------------------------------------------------------- input

void PLAYER_EINBLATT_VIEW::actOn(CardId card, std::shared_ptr<const TableSnapshot> shown)
{
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    if (!player || card == NO_CARD)
        return;
    // The card is always chosen first, whatever happens next.
    player->choose(card);
    // In put-away mode the card is reported for the skat and not played.
    if (host() && host()->inputState().mode == INPUT_PUT_AWAY) {
        if (player->actions())
            player->actions()->report(UserAction::withCard(UserAction::PUT_CARD_AWAY, card));
        return;
    }
    // A card is played only in STATE_KARTE_AUSSPIELEN; in other states it is just chosen.
    if (shown && shown->currentIndex() == STATE_KARTE_AUSSPIELEN)
        player->playCard(card, std::move(shown));
}

HitRegion PLAYER_EINBLATT_VIEW::cardRegion(std::shared_ptr<const TableSnapshot> shown)
{
    // Returns the 1-based place under the point, or 0 outside the hand, with no controller, or in
    // an input mode other than press or play. The x is passed relative to the view, the y as
    // given.
    auto cardAt = [this](int px, int py) {
        PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
        if (!player || (player->inputMode() != HAND_INPUT_PRESS && player->inputMode() != HAND_INPUT_PLAY))
            return 0;
        const int n = player->shownHand().cardCount();
        if (n == 0)
            return 0;
        // No highlight, or a highlighted card that has gone, gives a raised place of 0.
        const int raised = player->highlighted() != NO_CARD ? player->shownHand().positionOf(player->highlighted()) : 0;
        return fan().hitTest(px - x(), py, n, std::max(raised, 0));
    };
    HitRegion region;
    region.name = "own hand";
    region.covers = [cardAt](int px, int py) { return cardAt(px, py) >= 1; };
    region.pressed = [this, cardAt, shown](int px, int py) -> std::optional<PressFollower> {
        beginDrag(cardAt(px, py), px, py);
        // A press on no card is not followed, so the following moves and the release go elsewhere.
        if (!drag_.active)
            return std::nullopt;
        // The snapshot is captured when the region is built, and the release judges the play with
        // it.
        return PressFollower{[this](int mx, int my) { dragTo(mx, my); },
                             [this, shown](int rx, int ry) { endDrag(rx, ry, shown); }, [this] { cancelDrag(); }};
    };
    return region;
}

void PLAYER_EINBLATT_VIEW::beginDrag(int position, int pressX, int pressY)
{
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    // Reset first, so that a press outside the hand leaves no drag active.
    drag_ = Drag{};
    if (!player || position < 1 || position > player->shownHand().cardCount())
        return;
    drag_.active = true;
    drag_.startMs = VORDIX_TIMER::nowMs();
    drag_.position = position;
    drag_.pressX = pressX;
    drag_.pressY = pressY;
    dragged_.card = player->shownHand().cardIdAt(position);
    const RECTANGLE start = cardRect(position);
    dragged_.rect = start;
    dragged_.angle = fan().cardAngle(position, player->shownHand().cardCount());
    // The grab offset keeps the card from jumping so its corner sits under the pointer.
    drag_.grabX = pressX - start.x;
    drag_.grabY = pressY - start.y;

    // Where the card may go: the table from the layout's origin across the
    // hand, from the top of the skat places (where cards are put away) down
    // to the hand row.
    drag_.left = 0;
    drag_.top = y() - HAND_DRAG_ABOVE_ROW;
    if (host()) {
        const TableGeometry geometry = host()->geometry();
        drag_.left = geometry.originX;
        // Except in press mode, the card may rise to the top of the first skat place.
        if (player->inputMode() != HAND_INPUT_PRESS)
            drag_.top = geometry.skatPlace(0).y;
    }
    // The card's corner stays within the hand's width, and a quarter of the
    // card below the row at most.
    const int H = start.height;
    drag_.right = std::max(drag_.left, drag_.left + width());
    // For example, y 500 and H 120 give a lowest top edge of 500 + 120 - 30 = 590. The max calls
    // keep right >= left and bottom >= top.
    drag_.bottom = std::max(drag_.top, y() + H - H / 4);
}

void PLAYER_EINBLATT_VIEW::followPointer(int px, int py)
{
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    if (!player)
        return;
    const int n = player->shownHand().cardCount();
    const int newX = std::clamp(px - drag_.grabX, drag_.left, drag_.right);
    const int newY = std::clamp(py - drag_.grabY, drag_.top, drag_.bottom);
    // A move that the clamping leaves in place changes nothing.
    if (newX == dragged_.rect.x && newY == dragged_.rect.y)
        return;
    dragged_.rect.x = newX;
    dragged_.rect.y = newY;
    const HandFan f = fan();
    dragged_.angle = f.cardAngle(drag_.position, n);
    const int place = player->shownHand().positionOf(dragged_.card);
    if (place >= 1 && place <= static_cast<int>(cardViews_.size())) {
        // The dragged view is placed directly, without animation.
        cardViews_[place - 1]->setGeometry(dragged_.rect, dragged_.angle);
    }
    // A sideways drag reorders the hand as the card goes: the card takes the
    // place of the still fan nearest to it, so that one let go where it was
    // picked up (a pixel aside) keeps its place.
    const double step = f.step(n) * scale();
    if (step <= 0.0)
        return;
    FanValues still = f.values();
    still.moving = {};
    // The offset of the card from the still fan's first place, measured without the moving card.
    const double shift = dragged_.rect.x - x() - HandFan(still).cardX(1, n);
    // For example, a step of 30 and a shift of 70 give 70 / 30 = 2.33, which lround makes 2, so
    // the card takes place 3. The result is clamped into 1..n.
    const int index = std::clamp(1 + static_cast<int>(std::lround(shift / step)), 1, n);
    if (index != drag_.position) {
        // moveCard rebuilds the views; otherwise the rebuild below makes the other cards follow
        // the dragged one.
        player->moveCard(drag_.position, index);
        drag_.position = index;
    } else {
        rebuildCardViews();
    }
}

void PLAYER_EINBLATT_VIEW::dragTo(int px, int py)
{
    if (!drag_.active)
        return;
    // movedFar stays set once the pointer has gone beyond CLICK_SLACK on either axis.
    if (std::abs(px - drag_.pressX) > CLICK_SLACK || std::abs(py - drag_.pressY) > CLICK_SLACK)
        drag_.movedFar = true;
    // A hand that shakes within the slack neither moves the card nor
    // reorders the hand: the press stays a click.
    if (drag_.movedFar)
        followPointer(px, py);
}

void PLAYER_EINBLATT_VIEW::cancelDrag()
{
    if (!drag_.active)
        return;
    // Clearing dragged_.card makes the rebuild animate the card back into the fan.
    drag_ = Drag{};
    dragged_.card = NO_CARD;
    rebuildCardViews();
}

void PLAYER_EINBLATT_VIEW::endDrag(int px, int py, std::shared_ptr<const TableSnapshot> shown)
{
    if (!drag_.active)
        return;
    // A release within CLICK_MS of the press counts as early.
    const bool early = VORDIX_TIMER::nowMs() - drag_.startMs <= CLICK_MS;
    if (std::abs(px - drag_.pressX) > CLICK_SLACK || std::abs(py - drag_.pressY) > CLICK_SLACK)
        drag_.movedFar = true;
    // A quick release leaves the card where the last move put it.
    if (!early && drag_.movedFar)
        followPointer(px, py);
    const Drag done = drag_;
    drag_ = Drag{};
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    const bool click = early && !done.movedFar;
    // A click plays the card; so does a drag that leaves the card's top more than PLAY_LIFT above
    // the row.
    const bool play = click || dragged_.rect.y < rowTop() - PLAY_LIFT;
    const int n = player ? player->shownHand().cardCount() : 0;
    // done.position follows every reordering during the drag, so it names the card that is dragged
    // now.
    const CardId card = player && play && done.position >= 1 && done.position <= n
                            ? player->shownHand().cardIdAt(done.position)
                            : NO_CARD;
    if (card != NO_CARD) {
        // The card flies on from where the pointer left it.
        const int place = player->shownHand().positionOf(card);
        if (place >= 1 && place <= static_cast<int>(cardViews_.size()))
            cardViews_[place - 1]->setGeometry(dragged_.rect, dragged_.angle);
    }
    // Cleared before actOn, so the rebuilds that playing triggers lay the card out as part of the
    // fan again.
    dragged_.card = NO_CARD;
    if (card != NO_CARD)
        actOn(card, std::move(shown));
    rebuildCardViews();
}

void PLAYER_EINBLATT_VIEW::onKey(VORDIX_MESSAGE& message, std::shared_ptr<const TableSnapshot> shown)
{
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    if (!player || (player->inputMode() != HAND_INPUT_PRESS && player->inputMode() != HAND_INPUT_PLAY))
        return;
    const EINBLATT_SORTIERBAR& hand = player->shownHand();
    const int n = hand.cardCount();
    if (n == 0)
        return;
    // -1 means that no card is highlighted.
    const int current = player->highlighted() != NO_CARD ? hand.positionOf(player->highlighted()) : -1;
    switch (message.keyCode) {
    // With no highlight, Left starts at the last card and Right at the first. Both stop at the
    // ends and do not wrap.
    case KEY_LEFT: player->setHighlightedCard(hand.cardIdAt(current < 1 ? n : std::max(current - 1, 1))); return;
    case KEY_RIGHT: player->setHighlightedCard(hand.cardIdAt(current < 1 ? 1 : std::min(current + 1, n))); return;
    case KEY_ENTER:
    case KEY_UP:
        // Enter and Up play the highlighted card only in play mode; in press mode the keys only
        // move the highlight.
        if (current >= 1 && player->inputMode() == HAND_INPUT_PLAY)
            actOn(player->highlighted(), std::move(shown));
        return;
    default: return;
    }
}

// ---------------------------------------------------------------- skat flights

RECTANGLE PLAYER_EINBLATT_VIEW::skatPlace(int slot) const
{
    // Without a host the place is an empty rectangle.
    return host() ? host()->geometry().skatPlace(slot) : RECTANGLE{};
}

int PLAYER_EINBLATT_VIEW::moveCardToSkat(CardId card, int slot)
{
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    // Only skat slots 0 and 1 are accepted; anything else returns 0 and touches nothing.
    if (!player || slot < 0 || slot > 1)
        return 0;
    std::unique_ptr<VORDIX_IMAGEVIEW> flying = player->takeCard(card);
    const int ms = table_animation::cardMoveMs();
    if (flying) {
        // The bitmap is set again with imageOf, so the flying card shows the same face or back as
        // the hand.
        flying->setBitmap(imageOf(card));
        if (flying->implementor()) {
            flying->implementor()->restack(); // above the hand on its way
            flying->implementor()->update();
        }
        animations_.fly(std::move(flying), skatPlace(slot), 0.0f, ms);
    }
    // Closes the gap that the card left in the fan.
    rebuildCardViews();
    // The flight's length is returned even when there was no view to fly, so the caller can wait
    // for it.
    return ms;
}

int PLAYER_EINBLATT_VIEW::takeCardFromSkat(CardId card, int slot)
{
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    // A card the hand already holds is refused.
    if (!player || slot < 0 || slot > 1 || player->shownHand().positionOf(card) > 0)
        return 0;
    const int position = player->addSkatCard(card);
    // Its view starts at the Skat place; the rebuild flies it into the fan.
    const RECTANGLE from = skatPlace(slot);
    auto view = std::make_unique<VORDIX_IMAGEVIEW>();
    view->attachTo(hostWindow(), imageOf(card), from);
    view->setGeometry(from, 0.0f);
    // The view is inserted at the card's sorted place, so views and places match again. The clamp
    // guards a vector with fewer views than places.
    const int index = std::clamp(position - 1, 0, static_cast<int>(cardViews_.size()));
    cardViews_.insert(cardViews_.begin() + index, std::move(view));
    rebuildCardViews();
    return table_animation::cardMoveMs();
}

// ---------------------------------------------------------------- deal and reset

int PLAYER_EINBLATT_VIEW::dealCards(CardSet cards)
{
    PLAYER_EINBLATT_CONTROLLER* player = controllerAsPlayer();
    if (!player)
        return 0;
    // The last game's views are dropped before the new hand is shown.
    clearCardViews();
    // A new game's hand shows, whatever the last game's end hid.
    cardsShown_ = true;
    player->showDealt(cards);
    const int n = player->shownHand().cardCount();
    const int ms = table_animation::duration(table_animation::playSpeed() / 2 + 250);
    // A zero duration or an empty hand lays the cards out at once, and 0 is returned.
    if (ms <= 0 || n == 0) {
        rebuildCardViews();
        return 0;
    }
    // Every card starts at the bottom edge and flies into the fan.
    const HandFan f = fan();
    const int W = f.cardWidth();
    const int H = f.cardHeight();
    const TableGeometry geometry = host() ? host()->geometry() : TableGeometry{};
    const int hostWidth = host() ? geometry.clientWidth : width();
    const int hostHeight = host() ? geometry.clientHeight : height();
    const RECTANGLE start{hostWidth / 2 - W / 2, hostHeight, W, H};
    for (int i = 1; i <= n; ++i) {
        auto view = std::make_unique<VORDIX_IMAGEVIEW>();
        view->attachTo(hostWindow(), imageOf(player->shownHand().cardIdAt(i)), start);
        view->setGeometry(start, 0.0f);
        if (i > 1) {
            // Each card is stacked on the one before, as rebuildCardViews keeps them.
            view->setReferenceView(cardViews_.back().get());
            if (view->implementor())
                view->implementor()->restack();
        }
        if (view->implementor())
            view->implementor()->setVisible(cardsShown_);
        view->animateMove({f.cardX(i, n) + x(), f.cardY(i, n) + rowTop(), W, H}, f.cardAngle(i, n), 1.0f, ms);
        cardViews_.push_back(std::move(view));
    }
    // The caller is given 100 ms beyond the flight.
    return ms + 100;
}

int PLAYER_EINBLATT_CONTROLLER::resetCardViews()
{
    EINBLATT_VIEW* hand = view();
    // Returns 0 without a view or when the duration is zero.
    const int ms = table_animation::duration(1000);
    if (!hand || ms <= 0)
        return 0;
    const HandFan f = hand->fan();
    const int W = f.cardWidth();
    const int H = f.cardHeight();
    const TableGeometry geometry = hand->host() ? hand->host()->geometry() : TableGeometry{};
    const int hostWidth = hand->host() ? geometry.clientWidth : hand->width();
    const int hostHeight = hand->host() ? geometry.clientHeight : hand->height();
    for (const auto& card : hand->cardViews()) {
        // The views are only moved to below the bottom edge, centred, and flattened to angle 0;
        // they stay in cardViews_.
        card->animateMove({hostWidth / 2 - W / 2, hostHeight, W, H}, 0.0f, 1.0f, ms);
    }
    return ms + 100;
}

bool openCardsMeet(const EINBLATT_VIEW& hand, const RECTANGLE& r)
{
    // Hidden or face-down cards, and a rectangle without area, never meet.
    if (!hand.cardsShown() || hand.faceDown() || r.width <= 0 || r.height <= 0)
        return false;
    using Point = std::pair<double, double>;
    const std::array<Point, 4> box = {Point{r.x, r.y}, Point{r.x + r.width, r.y}, Point{r.x + r.width, r.y + r.height},
                                      Point{r.x, r.y + r.height}};
    for (const auto& view : hand.cardViews()) {
        // The card turned counter-clockwise on the screen about its middle.
        const RECTANGLE c = view->rectangle();
        const double a = view->rotation() * 3.14159265358979323846 / 180.0;
        const double cx = c.x + c.width / 2.0;
        const double cy = c.y + c.height / 2.0;
        std::array<Point, 4> card;
        const double dx[4] = {-c.width / 2.0, c.width / 2.0, c.width / 2.0, -c.width / 2.0};
        const double dy[4] = {-c.height / 2.0, -c.height / 2.0, c.height / 2.0, c.height / 2.0};
        for (int k = 0; k < 4; ++k)
            card[k] = {cx + dx[k] * std::cos(a) + dy[k] * std::sin(a), cy - dx[k] * std::sin(a) + dy[k] * std::cos(a)};
        // Apart when an edge of either separates them (touching counts as apart).
        auto separates = [&](const std::array<Point, 4>& shape) {
            for (int k = 0; k < 4; ++k) {
                // (nx, ny) is the normal of the edge from corner k to corner k + 1; it is used as
                // an axis to project both shapes onto.
                const double nx = shape[(k + 1) % 4].second - shape[k].second;
                const double ny = shape[k].first - shape[(k + 1) % 4].first;
                double minA = 1e18, maxA = -1e18, minB = 1e18, maxB = -1e18;
                for (const Point& p : card) {
                    minA = std::min(minA, nx * p.first + ny * p.second);
                    maxA = std::max(maxA, nx * p.first + ny * p.second);
                }
                for (const Point& p : box) {
                    minB = std::min(minB, nx * p.first + ny * p.second);
                    maxB = std::max(maxB, nx * p.first + ny * p.second);
                }
                // Ranges that touch count as separate. For example, an upright card from x 0 to 10
                // and a box from x 10 to 20 give maxA 10 <= minB 10.
                if (maxA <= minB || maxB <= minA)
                    return true;
            }
            return false;
        };
        // Two convex shapes overlap only when no edge of either one separates them, so the edges
        // of both are tried.
        if (!separates(card) && !separates(box))
            return true;
    }
    return false;
}
