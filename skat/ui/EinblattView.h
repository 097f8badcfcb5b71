#pragma once
// A hand of cards on the game table: the controller holds the cards shown in
// display order with the highlighted and chosen card; the view shows one
// image view per card in the fan of HandFan and turns presses and keys into
// a chosen card. The pair is bound to a seat of the table; the view is given
// its place by the window that holds it (TABLE_VIEW_HOST), and a card the
// user plays is reported to the window's USER_ACTIONS.

#include "skat/engine/EinblattSortierbar.h"
#include "skat/ui/GenericView.h"
#include "skat/ui/HandFan.h"
#include "skat/ui/TableAnimations.h"
#include "skat/ui/TablePress.h"
#include "vordix/ImageView.h"

#include <cstdint>
#include <memory>
#include <vector>

class EINBLATT_VIEW;
class PLAYER;
class PLAYER_EINBLATT_CONTROLLER;
class SKATTISCH;
class TABLE_VIEW_HOST;
class TableSnapshot;

// The user's sorting of a hand (rankOnly: the rank order alone).
SortSettings userSortSettings(bool rankOnly);
class USER_ACTIONS;

enum HandInputMode : std::int32_t {
    HAND_INPUT_NONE = 0,
    HAND_INPUT_PRESS = 1, // presses and drags
    HAND_INPUT_PLAY = 3,  // also Enter and Up
};

class EINBLATT_CONTROLLER : public GENERIC_CONTROLLER<EINBLATT_VIEW> {
public:
    void invalidateView();

    // The cards shown, in display order.
    const EINBLATT_SORTIERBAR& shownHand() const { return shownHand_; }
    CardId highlighted() const { return highlighted_; }
    // The card the user picked last, until the table takes it.
    CardId chosen() const { return chosen_; }
    HandInputMode inputMode() const { return inputMode_; }
    // An illegal card was tried: every card that may not be played now is
    // dimmed; legalShown() holds the cards that may.
    bool legalDisplay() const { return legalDisplay_; }
    CardSet legalShown() const { return legalShown_; }

protected:
    // Written only by the hand's own controller (PLAYER_EINBLATT_CONTROLLER).
    bool legalDisplay_ = false;
    CardSet legalShown_ = 0;
    HandInputMode inputMode_ = HAND_INPUT_NONE;
    EINBLATT_SORTIERBAR shownHand_;
    CardId highlighted_ = NO_CARD;
    CardId chosen_ = NO_CARD;
};

class PLAYER_EINBLATT_CONTROLLER : public EINBLATT_CONTROLLER {
public:
    // Stores the seat and, when the table seats a player there, shows its hand.
    void attachSeat(int newSeat, SKATTISCH* table);
    // Shows the set sorted for the table's game, so that the order follows
    // from the game, the sorting and the cards held (a restart shows it
    // alike). An order the user gave by hand, or the announcement panel's
    // sorting for its game, stays while cards only leave and the game is
    // the same; new cards or another game sort the hand again.
    void setHand(CardSet cards);
    // The seat's hand of the table, sorted for the game in force.
    void refreshHand();
    // Sorts the shown hand again by the user's sorting (after the settings).
    void resortHand();
    void sortHandFor(GameType type);
    void setInputMode(HandInputMode mode);
    // Highlights a held card; any other card clears the highlight.
    void setHighlightedCard(CardId card);
    // Moves the card at one 1-based display position to another.
    void moveCard(int from, int to);
    // Shows the hand in an order the user gave it before a restart (cards
    // since played left out); an order that lacks a card held is none.
    void restoreOrder(const std::vector<CardId>& order);
    void removeCard(CardId card);
    // Takes the card out of the shown hand; its card view goes to the
    // caller (for a flight), none when the hand shows no view for it.
    std::unique_ptr<VORDIX_IMAGEVIEW> takeCard(CardId card);
    // The cards the seat may play at the table shown, by the engine's rules.
    CardSet legalCards(const TableSnapshot& shown) const;
    // Reports the card as played when it is legal at the table as the user
    // saw it (shown; none: no card is legal): the choice ends, and the card
    // stays in the hand until the trick takes its view. An illegal card dims
    // the others and is kept. True when the card was reported.
    bool playCard(CardId card, std::shared_ptr<const TableSnapshot> shown);
    // The game ends early: the cards gather at the bottom edge, then the
    // hand is laid out anew; returns how long the worker is to wait.
    int resetCardViews();
    // The user picked the card (to put it away or play it); none: the
    // table took the card, or a new deal forgot it.
    void choose(CardId card) { chosen_ = card; }
    // The dealt cards replace the shown hand, sorted, none highlighted.
    void showDealt(CardSet cards);
    // A card of the skat comes into the shown hand, sorted in; its 1-based
    // position.
    int addSkatCard(CardId card);

    // The seat whose hand is shown; -1 before attachSeat.
    int seat() const { return seat_; }
    // Where a played or put-away card is reported (not owned).
    void reportTo(USER_ACTIONS* actions) { actions_ = actions; }
    USER_ACTIONS* actions() const { return actions_; }

private:
    std::int32_t seat_ = -1;
    USER_ACTIONS* actions_ = nullptr;

    // The table's game the hand was last sorted for (the announcement
    // panel's previews do not count).
    struct SortedFor {
        GameType type = GAME_NONE;
        bool fully = false;
        bool operator==(const SortedFor&) const = default;
    };
    SortedFor sortedFor_;
    // The order is the user's (moved by hand) or the panel's, not the table's sorting.
    bool arranged_ = false;
    void sortForTable();
    // The saved running game keeps the order the user gave the hand.
    void saveOrder();
};

class EINBLATT_VIEW : public GENERIC_VIEW<EINBLATT_CONTROLLER, EINBLATT_VIEW> {
public:
    EINBLATT_VIEW();
    ~EINBLATT_VIEW() override;

    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void redrawNow() override;
    void invalidate() override;
    void draw(VORDIX_ZEICHENBEREICH&) override { }
    void onMouse(VORDIX_MESSAGE&) override { }
    void onKey(VORDIX_MESSAGE&) override { }
    void setSize(std::int32_t newWidth, std::int32_t newHeight);

    // Brings the card views into line with the shown hand, its highlight
    // and the legal-card display.
    void rebuildCardViews();
    void removeCardViewAt(int index);
    // Takes the card view at an index out of the list; none past the end.
    std::unique_ptr<VORDIX_IMAGEVIEW> takeCardViewAt(int index);
    void clearCardViews();
    // Shows or hides every card view of the hand, and those made later.
    void showCards(bool shown);

    // The fan's values as they stand now.
    HandFan fan() const;
    // The window rectangle and turn of the card at a 1-based position.
    RECTANGLE cardRect(int position) const;
    const std::vector<std::unique_ptr<VORDIX_IMAGEVIEW>>& cardViews() const { return cardViews_; }
    PLAYER_EINBLATT_CONTROLLER* controllerAsPlayer() const;

    // The window that holds the view (not owned), set once when it is made.
    void setHost(TABLE_VIEW_HOST* host) { host_ = host; }
    TABLE_VIEW_HOST* host() const { return host_; }

    // The fan's shape, set by the window's layout step alone: the cards'
    // scale (the row's top follows it at the next setPosition), the spacing
    // it fixes (0: the fan's own), its turn (0: along the bottom edge, 1:
    // the left side, -1: the right side) and whether the backs show.
    void setScale(float newScale) { scale_ = newScale; }
    void setSpacing(std::int32_t spacing) { fixedSpacing_ = spacing; }
    void setOrientation(float turn) { orientation_ = turn; }
    void setFaceDown(bool down) { faceDown_ = down; }
    float scale() const { return scale_; }
    bool faceDown() const { return faceDown_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // The top of the card row: a highlighted card rises above it.
    std::int32_t rowTop() const { return rowTop_; }
    // Whether the card views are shown (showCards; a new deal shows them).
    bool cardsShown() const { return cardsShown_; }

    // The card being dragged, with its rectangle and turn (window
    // coordinates); the fan makes room for it. None: no drag.
    struct DraggedCard {
        CardId card = NO_CARD;
        RECTANGLE rect;
        float angle = 0.0f;
    };
    const DraggedCard& dragged() const { return dragged_; }

protected:
    VORDIX_BITMAP* imageOf(CardId card) const;

    std::vector<std::unique_ptr<VORDIX_IMAGEVIEW>> cardViews_;
    // Written only by the drag's steps of the player's hand.
    DraggedCard dragged_;
    bool cardsShown_ = true;

private:
    // How far a highlighted card rises, before the scale.
    static constexpr std::int32_t RAISE_STEP = 10;

    TABLE_VIEW_HOST* host_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t rowTop_ = 0;
    std::int32_t fixedSpacing_ = 0;
    float scale_ = 2.0f;
    float orientation_ = 0.0f;
    bool faceDown_ = false;
};

// Whether a hand's cards lie face up and one of them, as it lies turned,
// shares a pixel with the rectangle: what stands beside an open hand keeps
// its faces readable.
bool openCardsMeet(const EINBLATT_VIEW& hand, const RECTANGLE& r);

// The hand view of a seat at the table, with the pointer and key input that
// picks a card.
class PLAYER_EINBLATT_VIEW : public EINBLATT_VIEW {
public:
    // The hand's region of the table's press machine: a press on a card
    // while the hand takes presses picks it up; the card follows the
    // pointer, a sideways drag reorders the hand, and at the release a
    // click, or a card dragged up out of the hand, is played, judged by the
    // table as the press saw it (shown).
    HitRegion cardRegion(std::shared_ptr<const TableSnapshot> shown);
    // Left and Right move the highlight; Enter and Up play the highlighted
    // card, judged by the table as the key saw it (shown).
    void onKey(VORDIX_MESSAGE& message, std::shared_ptr<const TableSnapshot> shown);
    // Acts on a held card as a click on it does (the hint button).
    void playAsClicked(CardId card, std::shared_ptr<const TableSnapshot> shown) { actOn(card, std::move(shown)); }

    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_UP = 200;
    static constexpr int KEY_DOWN = 201;
    static constexpr int KEY_LEFT = 202;
    static constexpr int KEY_RIGHT = 203;
    // A press held longer than this, or moved further, is a drag.
    static constexpr int CLICK_MS = 600;
    static constexpr int CLICK_SLACK = 9;
    // A card dragged this far above the row is played.
    static constexpr int PLAY_LIFT = 60;

    // The steps of a drag: a press on the card at a position, a move of
    // the pointer, the release. A quick release leaves the card in place;
    // the card is played when the press was a click (short, hardly moved)
    // or when it ends above the row.
    void beginDrag(int position, int pressX, int pressY);
    void dragTo(int px, int py);
    void endDrag(int px, int py, std::shared_ptr<const TableSnapshot> shown);
    // The drag ends without a release: the card goes back into the fan.
    void cancelDrag();

    // Deals the seat's hand: the cards fly from the bottom edge into a fan
    // of ten; returns how long the worker is to wait for it.
    int dealCards(CardSet hand);

    // The Skat's place slot (0 or 1) on the table, in window coordinates.
    RECTANGLE skatPlace(int slot) const;
    // A card of the hand is put away: its view flies from where it is to
    // the Skat place and goes when it lands. Returns the flight's length.
    int moveCardToSkat(CardId card, int slot);
    // A card of the Skat comes into the hand: it flies from its Skat place
    // to its place in the sorted fan, the others making room. Returns the
    // flight's length.
    int takeCardFromSkat(CardId card, int slot);

private:
    void actOn(CardId card, std::shared_ptr<const TableSnapshot> shown);
    // Moves the dragged card to the pointer and reorders the hand under it.
    void followPointer(int px, int py);

    // The drag under way: where the card was taken and where it may go.
    struct Drag {
        bool active = false;
        std::int64_t startMs = 0;
        int position = 0; // the card's place in the hand now
        int pressX = 0;
        int pressY = 0;
        int grabX = 0;
        int grabY = 0;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool movedFar = false;
    };
    Drag drag_;
    TableAnimations animations_;
};
