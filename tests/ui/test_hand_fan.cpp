// The fan of a hand: card places, turns and the press hit test with the turn
// undone.

#include "skat/ui/HandFan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

FanValues bottomFan(int width = 800, float scale = 1.0f)
{
    FanValues values;
    values.width = width;
    values.scale = scale;
    values.rowTop = 500;
    return values;
}

TEST(HandFan, CardSizeAndStep)
{
    struct Case {
        const char* name;
        float scale;
        int fixedSpacing;
        bool panel;
        LayoutKind layout;
        int n;
        int width, height, step;
    };
    // At scale 1 a card is 120 by 180 and the step is 24. The size follows the scale: 2 gives 240
    // by 360, and 0.46875 gives 56.25 by 84.375, cut to 56 by 84. The step stays 24 unless the
    // panel is shown or a fixed spacing is set. Then it also depends on the hand size: spacing 40
    // gives 32 for 12 cards, and 28 and 27 in the small layout for 11 and 12.
    const Case cases[] = {
        {"default", 1.0f, 0, false, LayoutKind::Landscape, 10, 120, 180, 24},
        {"scale 2", 2.0f, 0, false, LayoutKind::Landscape, 10, 240, 360, 24},
        {"small scale truncates", 0.46875f, 0, false, LayoutKind::Small, 10, 56, 84, 24},
        {"panel narrows the step", 2.0f, 0, true, LayoutKind::Landscape, 10, 240, 360, 19},
        {"fixed spacing", 1.0f, 40, false, LayoutKind::Landscape, 12, 120, 180, 32},
        {"small, 11 cards", 1.0f, 40, false, LayoutKind::Small, 11, 120, 180, 28},
        {"small, 12 cards", 1.0f, 40, false, LayoutKind::Small, 12, 120, 180, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width stays 800 in every case, so only scale, spacing, panel and layout vary.
        FanValues values = bottomFan(800, c.scale);
        values.fixedSpacing = c.fixedSpacing;
        values.panelShown = c.panel;
        values.layout = c.layout;
        const HandFan fan(values);
        EXPECT_EQ(fan.cardWidth(), c.width);
        EXPECT_EQ(fan.cardHeight(), c.height);
        EXPECT_EQ(fan.step(c.n), c.step);
    }
}

TEST(HandFan, PlacesAndTurnsOfTheBottomFan)
{
    struct Case {
        const char* name;
        LayoutKind layout;
        float scale;
        bool panel;
        int i, n;
        int x, y;
        float angle;
    };
    // The angles in these cases equal -4 * (i - 0.5 - n / 2) degrees: 18 for the first of ten, 10
    // for the third, -18 for the last, 0 for a lone card and 22 for the first of twelve. The
    // portrait layout moves the first of ten 20 px right (232 to 252).
    const Case cases[] = {
        // centred: (800 - 120 - 9 * 24) / 2 = 232
        {"first of ten", LayoutKind::Landscape, 1.0f, false, 1, 10, 232, -17, 18.0f},
        {"arc top", LayoutKind::Landscape, 1.0f, false, 3, 10, 280, -20, 10.0f},
        {"last of ten", LayoutKind::Landscape, 1.0f, false, 10, 10, 448, 14, -18.0f},
        {"single card stands upright", LayoutKind::Landscape, 1.0f, false, 1, 1, 340, -15, 0.0f},
        {"portrait shifts right", LayoutKind::Portrait, 1.0f, false, 1, 10, 252, -17, 18.0f},
        {"portrait, 12 cards", LayoutKind::Portrait, 1.0f, false, 1, 12, 268, -14, 22.0f},
        // The small layout's own hand stands centred: (800 - 56 - 101.25) / 2 = 321.
        {"small layout", LayoutKind::Small, 0.46875f, false, 1, 10, 321, -17, 18.0f},
        {"small layout, 7 cards", LayoutKind::Small, 0.46875f, false, 1, 7, 338, -19, 12.0f},
        {"wide cards keep room for the panel", LayoutKind::Landscape, 2.0f, true, 1, 10, 430, -17, 18.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FanValues values = bottomFan(800, c.scale);
        values.layout = c.layout;
        values.panelShown = c.panel;
        const HandFan fan(values);
        // cardX and cardY are whole pixels relative to the fan, with y measured from rowTop; the
        // angle is compared with float tolerance.
        EXPECT_EQ(fan.cardX(c.i, c.n), c.x);
        EXPECT_EQ(fan.cardY(c.i, c.n), c.y);
        EXPECT_FLOAT_EQ(fan.cardAngle(c.i, c.n), c.angle);
    }
}

TEST(HandFan, SideHandsByTheme)
{
    struct Case {
        const char* name;
        int theme;
        float orientation;
        bool faceDown;
        LayoutKind layout;
        int i;
        int x, y;
        float angle;
    };
    // width 300, scale 1, ten cards: x0 = (300 - 120 - 216) / 2 = -18
    const Case cases[] = {
        {"left, open", 1, 1.0f, false, LayoutKind::Landscape, 2, 402, -67, 23.0f},
        {"right, open", 1, -1.0f, false, LayoutKind::Landscape, 2, 343, 86, 13.0f},
        {"left, backs", 1, 1.0f, true, LayoutKind::Landscape, 2, 6, -19, 14.0f},
        {"left, backs, portrait", 1, 1.0f, true, LayoutKind::Portrait, 2, -74, -19, 14.0f},
        {"right, open, portrait", 1, -1.0f, false, LayoutKind::Portrait, 2, 293, 86, 13.0f},
        {"theme 4 left", 4, 1.0f, false, LayoutKind::Landscape, 2, 194, -117, 73.0f},
        {"theme 4 right", 4, -1.0f, true, LayoutKind::Landscape, 2, 183, 16, -17.0f},
    };
    // Each case checks card 2 of ten at width 300; the theme and the sign of orientation pick the
    // side and the turn. Portrait moves the left backs 80 px left (6 to -74) and the right open
    // hand 50 px left (343 to 293), leaving y and angle as in landscape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FanValues values = bottomFan(300);
        values.theme = c.theme;
        values.orientation = c.orientation;
        values.faceDown = c.faceDown;
        values.layout = c.layout;
        const HandFan fan(values);
        EXPECT_EQ(fan.cardX(c.i, 10), c.x);
        EXPECT_EQ(fan.cardY(c.i, 10), c.y);
        EXPECT_FLOAT_EQ(fan.cardAngle(c.i, 10), c.angle);
    }
}

TEST(HandFan, DraggedCardPushesItsNeighboursAside)
{
    FanValues values = bottomFan();
    const int restLeft = HandFan(values).cardX(4, 10);
    const int restRight = HandFan(values).cardX(6, 10);
    // Card 5 of ten is lifted. Its neighbours 4 and 6 each give way by 12 px, half a step, while
    // card 5 itself keeps its rest x of 232 + 4 * 24 = 328.
    values.moving = {true, false, true, 5, 0}; // lifted all the way
    const HandFan lifted(values);
    EXPECT_EQ(lifted.cardX(4, 10), restLeft + 12);
    EXPECT_EQ(lifted.cardX(6, 10), restRight - 12);
    EXPECT_EQ(lifted.cardX(5, 10), 232 + 4 * 24);
    // At y 500 the card is level with rowTop, so both neighbours go back to rest.
    values.moving.y = 500; // still in the row: nothing moves
    const HandFan inRow(values);
    EXPECT_EQ(inRow.cardX(4, 10), restLeft);
    EXPECT_EQ(inRow.cardX(6, 10), restRight);
}

TEST(HandFan, FlightIntoTheHandOpensAGap)
{
    FanValues values = bottomFan();
    // A card flying in to position 3 of a hand of 9, still in the Skat's row.
    values.moving = {true, true, false, 3, 500};
    // The incoming card takes place 3, so cards 2 and 3 of the nine part around it.
    const HandFan fan(values);
    const int s = 24;
    // x0 = (800 - 120 - 192) / 2 = 244. Card 2 lands at 256, half a step left of its rest at 268,
    // and card 3 at 304, half a step right of its rest at 292.
    const int x0 = (800 - 120 - 8 * s) / 2;
    EXPECT_EQ(fan.cardX(2, 9), x0 + s - s / 2);
    EXPECT_EQ(fan.cardX(3, 9), x0 + 2 * s + s / 2);
    // The rest angles follow -4 * (i - 0.5 - n / 2), here 12 and 8. The gap tilts card 2 two
    // degrees more and card 3 two degrees less, giving 14 and 6.
    EXPECT_FLOAT_EQ(fan.cardAngle(2, 9), -4.0f * (1.5f - 4.5f) + 2.0f);
    EXPECT_FLOAT_EQ(fan.cardAngle(3, 9), -4.0f * (2.5f - 4.5f) - 2.0f);
}

// A point given in the card's own frame (relative to its centre), turned
// with the card onto the screen.
struct Point {
    int x, y;
};
// Turns the card's degree angle into radians and finds the card centre on screen by adding rowTop
// to cardY; the half sizes use integer division, giving 60 and 90. It then rotates the local
// offset by the angle and rounds to the nearest pixel, so test points follow the same turn that
// hitTest must undo.
Point onScreen(const HandFan& fan, int i, int n, double localX, double localY)
{
    const double a = fan.cardAngle(i, n) * 0.017453292519943295;
    const double cx = fan.cardX(i, n) + fan.cardWidth() / 2;
    const double cy = fan.cardY(i, n) + fan.values().rowTop + fan.cardHeight() / 2;
    return {static_cast<int>(std::lround(cx + localX * std::cos(a) + localY * std::sin(a))),
            static_cast<int>(std::lround(cy - localX * std::sin(a) + localY * std::cos(a)))};
}

TEST(HandFan, HitTestPicksTheTopmostCard)
{
    const HandFan fan(bottomFan());
    // Local x -50 lies 10 px inside the card's left edge, in the part the next card, one 24 px
    // step on, is expected to leave uncovered. So each card must answer for its own strip.
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        // The visible strip at the left of every card, and the whole top card.
        const Point strip = onScreen(fan, i, 10, -50, 0);
        EXPECT_EQ(fan.hitTest(strip.x, strip.y, 10), i);
    }
    // This point lies on cards 1 and 2; the expected 2 makes the later card the topmost one.
    const Point overlap = onScreen(fan, 2, 10, -50, 40); // also on card 1
    EXPECT_EQ(fan.hitTest(overlap.x, overlap.y, 10), 2);
    const Point top = onScreen(fan, 10, 10, 40, -80);
    EXPECT_EQ(fan.hitTest(top.x, top.y, 10), 10);
    // A point far above the row hits nothing, and a hand of zero cards returns 0 for any point.
    EXPECT_EQ(fan.hitTest(10, 10, 10), 0);
    EXPECT_EQ(fan.hitTest(400, 700, 0), 0);
}

TEST(HandFan, HitTestIncludesTheEdges)
{
    const HandFan fan(bottomFan()); // one card stands upright
    const int left = fan.cardX(1, 1);
    const int top = fan.cardY(1, 1) + fan.values().rowTop;
    const int cy = top + 90;
    struct Case {
        const char* name;
        int x, y;
        int hit;
    };
    // The rectangle is closed. x from left to left + 120 and y from top to top + 180 both count,
    // and one pixel past either side does not.
    const Case cases[] = {
        {"left edge, level with the centre", left, cy, 1},
        {"right edge", left + 120, cy, 1},
        {"top edge", left + 60, top, 1},
        {"bottom edge", left + 60, top + 180, 1},
        {"left of the card", left - 1, cy, 0},
        {"right of the card", left + 121, cy, 0},
        {"above the card", left + 60, top - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fan.hitTest(c.x, c.y, 1), c.hit);
    }
}

TEST(HandFan, HitTestFollowsTheTurn)
{
    // Theme 4 with orientation 1 turns a lone card by 45 degrees, so a test against the upright
    // rectangle would give the wrong answer at both points below.
    FanValues values = bottomFan(300);
    values.theme = 4;
    values.orientation = 1.0f; // one card turned by 45 degrees
    const HandFan fan(values);
    ASSERT_FLOAT_EQ(fan.cardAngle(1, 1), 45.0f);
    const int cx = fan.cardX(1, 1) + 60;
    const int cy = fan.cardY(1, 1) + fan.values().rowTop + 90;
    // Inside the turned card, though outside the upright rectangle.
    EXPECT_EQ(fan.hitTest(cx - 62, cy - 58, 1), 1);
    // The upright rectangle's corner lies outside the turned card.
    EXPECT_EQ(fan.hitTest(cx - 58, cy - 88, 1), 0);
    // 55 and 85 lie just inside the half sizes 60 and 90 in the card's own frame.
    const Point inside = onScreen(fan, 1, 1, 55, 85);
    EXPECT_EQ(fan.hitTest(inside.x, inside.y, 1), 1);
}

TEST(HandFan, RaisedCardIsHitWhereItIsDrawn)
{
    const HandFan fan(bottomFan());
    const int left = fan.cardX(1, 1);
    const int top = fan.cardY(1, 1) + fan.values().rowTop;
    // Without a fourth argument, a point 5 px above the resting top misses. Naming card 1 as the
    // fourth argument makes the same point hit it.
    EXPECT_EQ(fan.hitTest(left + 60, top - 5, 1), 0);
    EXPECT_EQ(fan.hitTest(left + 60, top - 5, 1, 1), 1);
}

} // namespace

// The open hands of the two other seats fan out far to the sides: given the
// client area, every card of a side fan stays inside it, by one move of the
// whole fan that does not change as cards are played.
TEST(HandFan, SideFansStayInsideTheClientArea)
{
    // The client area spans x 0 to 1024. The fan itself is 512 wide and sits at viewX 0 for the
    // left seat or 540 for the right.
    constexpr int CLIENT = 1024;
    // All 16 combinations of theme, side and face are checked.
    for (const int theme : {1, 2, 3, 4})
        for (const float orientation : {1.0f, -1.0f})
            for (const bool faceDown : {false, true}) {
                SCOPED_TRACE(testing::Message() << "theme " << theme << (orientation > 0 ? " left" : " right")
                                                << (faceDown ? " backs" : " open"));
                FanValues values = bottomFan(512);
                values.theme = theme;
                values.orientation = orientation;
                values.faceDown = faceDown;
                values.viewX = orientation > 0 ? 0 : 540;
                // The same values without a zone give the reference places, and adding zoneLeft
                // and zoneRight may only move the whole fan.
                const HandFan unlimited(values);
                values.zoneLeft = 0;
                values.zoneRight = CLIENT;
                const HandFan fan(values);
                // The shift is measured on card 1 of ten. Every card of every hand from 1 to 10
                // cards must move by exactly that amount, so the fan does not jump as cards leave
                // it.
                const int shift = fan.cardX(1, 10) - unlimited.cardX(1, 10);
                for (int n = 1; n <= 10; ++n)
                    for (int i = 1; i <= n; ++i) {
                        EXPECT_EQ(fan.cardX(i, n) - unlimited.cardX(i, n), shift) << i << " of " << n;
                        const double turn = fan.cardAngle(i, n) * 3.141592653589793 / 180.0;
                        // This is half the horizontal extent of a card turned by the angle; at 45
                        // degrees it is about 60 * 0.707 + 90 * 0.707, roughly 106 px. Added to
                        // the centre in client coordinates, it must stay between 0 and CLIENT.
                        const double reach = fan.cardWidth() / 2.0 * std::abs(std::cos(turn))
                                             + fan.cardHeight() / 2.0 * std::abs(std::sin(turn));
                        const double centre = values.viewX + fan.cardX(i, n) + fan.cardWidth() / 2.0;
                        EXPECT_GE(centre - reach, 0.0) << i << " of " << n;
                        EXPECT_LE(centre + reach, CLIENT) << i << " of " << n;
                    }
            }
}
