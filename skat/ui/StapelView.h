#pragma once
// The middle of the game table: the deck while it is shuffled and cut, and
// during and after play the two trick piles (one per seat in Ramsch) with
// their points and names, and on demand the last trick above the pile that
// took it. The view also takes the user's cut: a click on the side of the
// deck, or Up, Down and Enter, reported to the window's USER_ACTIONS. The
// deck's shake and the cut movement run as animations on the GUI thread.

#include "skat/engine/CardTypes.h"
#include "skat/engine/WindowModes.h"
#include "skat/ui/GenericView.h"
#include "skat/ui/TableAnimations.h"
#include "skat/ui/TablePress.h"
#include "vordix/Rectangle.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SKATTISCH;
class STAPEL_VIEW;
class TABLE_VIEW_HOST;
class USER_ACTIONS;
class VORDIX_BITMAP;

class STAPEL_CONTROLLER : public GENERIC_CONTROLLER<STAPEL_VIEW> {
public:
    // Cut positions the user may choose: at least four cards lifted and
    // four left.
    static constexpr int MIN_CUT = 4;
    static constexpr int MAX_CUT = 28;

    // The user is to cut: no cut position is chosen yet.
    void beginCut();
    // Reports a cut at the chosen index; one outside 4..28 is refused with
    // a note and a spoken phrase, and the user may choose again.
    void performCut();
    // The deck is shuffled: the shake (twice from a play speed of 1000 ms).
    // Returns how long it runs.
    int showShuffle();
    // The deck is cut at the value (the cards below the cut): the four
    // phases of the cut movement. Returns how long it runs.
    int showCut(int value);
    // Command 476: the points labels of a free game on or off; refused in
    // a network game with a message, ignored outside a free game.
    void togglePointsLabels();
    // Durations of the animations at the play speed in force.
    static int shuffleMs();
    static int cutMs();

    // What the middle of the table shows: the deck, its cut, the trick
    // piles. The table windows' steps set it; the shake and the cut
    // movement move it on.
    void setMode(PileMode mode) { mode_ = mode; }
    PileMode mode() const { return mode_; }
    // The points labels of a free game (the command toggles them; the
    // window's aids restore them).
    void setPointsLabels(bool shown) { pointsLabels_ = shown; }
    bool pointsLabels() const { return pointsLabels_; }
    // The last trick above its pile (the application's option).
    void setLastTrickShown(bool shown) { lastTrickShown_ = shown; }
    bool lastTrickShown() const { return lastTrickShown_; }
    // The cards below the last accepted cut.
    std::int32_t cutValue() const { return cutValue_; }
    // Where an accepted cut goes (not owned), given once by the window.
    void setActions(USER_ACTIONS* actions) { actions_ = actions; }

private:
    PileMode mode_ = PILE_NONE;
    bool pointsLabels_ = false;
    bool lastTrickShown_ = false;
    std::int32_t cutValue_ = 0;
    USER_ACTIONS* actions_ = nullptr;
};

class STAPEL_VIEW : public GENERIC_VIEW<STAPEL_CONTROLLER, STAPEL_VIEW> {
public:
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_UP = 200;
    static constexpr int KEY_DOWN = 201;
    static constexpr int SHAKE_MS = 500;

    STAPEL_VIEW();

    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void redrawNow() override;
    void invalidate() override;
    void draw(VORDIX_ZEICHENBEREICH& area) override;
    void onMouse(VORDIX_MESSAGE&) override { }
    // The side of the deck in the table's press machine while the user
    // cuts: a press there cuts at that height.
    void addHitRegions(std::vector<HitRegion>& regions);
    void cutAt(int px, int py);
    // Up and Down choose the cut position, Enter cuts.
    void onKey(VORDIX_MESSAGE& message) override;

    // The last trick at 0.6 of the card size above the pile that took it.
    void drawLastTrick(VORDIX_ZEICHENBEREICH& area);
    // A stack of card backs, bottom to top, one slice per two cards;
    // style 1 is the deck, 0 and 2 trick piles at the left and the right.
    void drawStack(VORDIX_ZEICHENBEREICH& area, int count, int stackX, int stackY, int bottomLine, float scale,
                   int style);
    // Where trick pile 0 or 1 is drawn now (window coordinates); empty when
    // it holds no card.
    RECTANGLE trickPileRect(int stack) const;
    // Where trick pile 0 or 1 stands in card play, whatever it holds, from
    // the piles' anchor down to the names' plates below it (window
    // coordinates); empty without its pictures.
    RECTANGLE trickPilePlace(int stack) const;
    // How far the names' plates reach below their line.
    static constexpr int NAME_BELOW_LINE = 12;
    // A pile's name stands above that line, its points (a free game's aid,
    // the settlement) below it: their plates meet without overlapping.
    static constexpr int NAME_ABOVE_LINE = 10;
    static constexpr int POINTS_BELOW_LINE = 8;
    // What is drawn of trick pile 0 or 1 now: its cards and the plates of
    // the names and points under it (window coordinates); empty when
    // nothing of it shows.
    RECTANGLE trickPileShown(int stack) const;
    // Whether a window point lies on the side of stack 0 or 1.
    bool hitsDeck(int stack, int px, int py) const;

    static constexpr int LABEL_SIZE = 13;
    // A text under a pile: centred at (x, y) in window coordinates.
    struct Label {
        std::wstring text;
        int x = 0;
        int y = 0;
        // The pile it stands under: 0 the left, 1 the right (in Ramsch 2
        // the user's own).
        int stack = 0;
        // Its text size: a long name beside the own fan is smaller.
        int size = LABEL_SIZE;
        bool operator==(const Label&) const = default;
    };
    // The names and points under the piles as they are drawn now.
    std::vector<Label> labels() const;
    // One of them on its plate; the plate's box.
    RECTANGLE drawLabel(VORDIX_ZEICHENBEREICH& area, const Label& label);
    // Where that plate lies (window coordinates).
    RECTANGLE labelBox(const Label& label) const;
    // Cards drawn in stack 0 or 1 now (the last trick shown above its pile
    // is not among them).
    int stackCount(int stack) const;
    // The last trick's cards as drawn above the pile that took it.
    std::vector<std::pair<CardId, RECTANGLE>> lastTrickCards() const;

    // Geometry of the stacks (view coordinates).
    int pileHeight() const; // h
    int stackX(int stack) const;
    int stackTopY() const;
    int stackXOffset(int stack) const;
    int stackStyle(int stack) const;
    // Where a Ramsch seat's pile lies: by the screen position of the seat.
    int ramschStackX(int position) const;
    // How much higher than the others a seat's Ramsch pile lies.
    int ramschLift(int position) const;

    // The shake of the deck (GUI thread): 500 ms, each pair of cards to
    // its own side and back.
    void shakeDeck();
    // The four phases of the cut movement (GUI thread).
    void moveCutStacks(int value);
    TableAnimations& animations();

    // The window that holds the view (not owned), given once by it.
    void setHost(TABLE_VIEW_HOST* host) { host_ = host; }
    TABLE_VIEW_HOST* host() const { return host_; }

    // Where the trick piles stand (view coordinates): the right pile's x
    // and the piles' y, and the line of the texts under them. The window
    // gives them from its placement of the table.
    struct Anchors {
        std::int32_t x = 612;
        std::int32_t y = 140;
        std::int32_t labelLine = 290;
    };
    void setAnchors(const Anchors& anchors) { anchors_ = anchors; }
    const Anchors& anchors() const { return anchors_; }

    // The cut position the user chose, counted from the top of the deck;
    // -1 before one is chosen. Keys and clicks choose it, the controller
    // clears it when the cut begins or is accepted.
    void chooseCut(std::int32_t index) { cutIndex_ = index; }
    std::int32_t cutIndex() const { return cutIndex_; }

    // How the deck moves now: the shake's offsets of each pair of cards
    // and the two packets of the cut. Written only by the animations.
    struct DeckMotion {
        bool animating = false; // the shake runs
        std::array<std::int32_t, 16> shakeOffsets{};
        bool cutMoving = false;
        std::int32_t liftedCount = 0;
        std::array<std::int32_t, 2> movedX{};
        std::array<std::int32_t, 2> movedBottom{};
    };
    const DeckMotion& motion() const { return motion_; }

private:
    // Stack positions in the cut movement (pile mode 2).
    int cutStackX(int stack) const;
    // The x range (window coordinates) a plate under a pile may take: on
    // the table and, for a party's pile level with the own fan, on its side
    // of the fan.
    std::pair<int, int> labelRoom(const Label& label) const;
    // A party's name (the defenders' two joined by "und") under its pile,
    // smaller or its longer name cut short where the room is too narrow.
    Label namesLabel(const std::vector<std::wstring>& names, int x, int y, int stack) const;
    // The layout's card scale (1 without a host).
    float cardScale() const;
    VORDIX_BITMAP* stackImage(int style, bool top) const;
    // Where a stack's pictures go (drawStack's arguments).
    struct StackShape {
        VORDIX_BITMAP* segment = nullptr;
        VORDIX_BITMAP* top = nullptr;
        bool scaled = false;
        int segmentWidth = 0;
        int segmentHeight = 0;
        int topWidth = 0;
        int topHeight = 0;
        int left = 0;
        int bottomEdge = 0;
        int topY = 0;
        // What shows of the stack: the pictures have clear margins.
        RECTANGLE shown() const;
    };
    StackShape stackShape(int count, int stackX0, int stackY, int bottomLine, float scale, int style) const;
    // Trick pile 0 or 1 as it is drawn now (no pictures when it is empty).
    StackShape trickPileShape(int stack) const;
    bool ramschPiles() const;
    void repaintRect(const RECTANGLE& rect);

    TABLE_VIEW_HOST* host_ = nullptr;
    Anchors anchors_;
    std::int32_t cutIndex_ = -1;
    DeckMotion motion_;
    TableAnimations animations_;
};
