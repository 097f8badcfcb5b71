#pragma once
// The fan in which a hand view lays out its cards: where card i of n lies,
// how far it is turned, and which card a pointer press hits once the turn is
// undone. Pure arithmetic on a snapshot of the view's values, so the layout
// can be checked without a window. Positions run from 1 (leftmost) to n; a
// card with a higher position lies on top.

#include "skat/ui/TableLayout.h"

// A card that is lifted out of the fan (dragged) or flies into or out of it;
// the other cards make room in proportion to how far it is lifted.
struct FanMovingCard {
    bool active = false;
    bool flight = false; // a flight (else a drag)
    bool inHand = true;  // the hand holds it (a flight into the hand does not yet)
    int position = 0;    // its position, or the target position for a card not yet held
    int y = 0;           // its current top in window coordinates
};

// What a fan is laid out from: the hand view's values at one moment
// (EINBLATT_VIEW::fan gathers them).
struct FanValues {
    int width = 0;  // the view's width
    int rowTop = 0; // top of the card row
    int raiseStep = 10;
    int fixedSpacing = 0; // 0: automatic
    float scale = 2.0f;
    // The card pictures' own size: the small layout's are smaller.
    float imageScale = 1.0f;
    float orientation = 0.0f; // 0 bottom hand, > 0 left side, < 0 right side
    bool faceDown = false;
    bool hasController = true;
    bool panelShown = false; // the status panel beside the table
    int theme = 1;           // table theme 1..4
    LayoutKind layout = LayoutKind::Landscape;
    FanMovingCard moving;
    // Where the view lies in the client area, and the range of x (window
    // coordinates) a side hand's fan keeps inside: the fan (its open cards
    // reach far) is moved into it. An empty range: no such limit.
    int viewX = 0;
    int zoneLeft = 0;
    int zoneRight = 0;
};

class HandFan {
public:
    HandFan() = default;
    explicit HandFan(const FanValues& values) : v_(values) { }
    // The values the fan was laid out from.
    const FanValues& values() const { return v_; }

    int cardWidth() const;
    int cardHeight() const;
    bool wideCards() const { return v_.panelShown && v_.scale > 1.8f; }
    // Step between neighbouring cards before scaling.
    int step(int n) const;
    // Left edge of card i relative to the view's x.
    int cardX(int i, int n) const;
    // Top of card i relative to the row top (without the raise).
    int cardY(int i, int n) const;
    // Turn of card i in degrees, counter-clockwise on screen.
    float cardAngle(int i, int n) const;
    // The position hit by a press at (px relative to the view's x, py in
    // window coordinates); 0 when no card is hit. raised is the position
    // drawn raised (0 for none).
    int hitTest(int px, int py, int n, int raised = 0) const;

    // The leftmost and rightmost x (window coordinates) that the turned
    // cards of a still fan reach, over every count of cards up to ten (or n,
    // when more), before any move into the zone; and the highest and lowest
    // y below the row top.
    struct Extent {
        double left = 0.0;
        double right = 0.0;
        double top = 0.0;
        double bottom = 0.0;
        double width() const { return right - left; }
    };
    Extent reach(int n) const;
    // The same for a still fan of n cards alone.
    Extent reachOf(int n) const;
    // The highest y below the row top that the turned cards of a still fan
    // of n cards reach between the window's x left and right; a large value
    // where none of them reaches there.
    double topWithin(int n, double left, double right) const;
    // The move that keeps a side fan of up to ten cards (or n, when more)
    // inside its zone: one for every card count, so that the fan does not
    // jump as cards are played.
    int insideShift(int n) const;

private:
    FanValues v_;

    // How far the moving card is lifted, 0..1.
    float lift() const;
    // cardX without the move into the client area.
    int rawCardX(int i, int n) const;
};

// The largest scale (at most the fan's, at least MIN_SIDE_HAND_SCALE) at
// which a side fan of up to ten cards (or n) is no wider than its zone.
constexpr float MIN_SIDE_HAND_SCALE = 0.4f;
float fittedSideHandScale(const HandFan& fan, int n);

// The largest scale (at most the layout's, at least MIN_OWN_HAND_SCALE) at
// which the own fan of up to twelve cards (ten and the skat) in its place
// (its view's y) ends inside a client area of the height.
constexpr float MIN_OWN_HAND_SCALE = 0.6f;
float fittedOwnHandScale(const HandFan& fan, int viewY, int clientHeight);
// How far such a fan, at its scale, could move down and still end inside.
int ownHandRoomBelow(const HandFan& fan, int viewY, int clientHeight);

// How far the two trick piles move out to the sides (the left one to the
// left, the right one to the right) so that each stands beside the own fan
// of up to ten cards where the fan reaches down to its height, with the
// status panel shown or not, as far as the area's edges allow. The piles'
// places (window coordinates) reach down to the line of their names.
struct PileMoves {
    int left = 0;
    int right = 0;
};
PileMoves pilesBesideOwnFan(const HandFan& fan, const RECTANGLE& leftPile, const RECTANGLE& rightPile,
                            const RECTANGLE& area);

// What a still fan of n cards covers (window coordinates).
RECTANGLE stillFanRect(const HandFan& fan, int n);
