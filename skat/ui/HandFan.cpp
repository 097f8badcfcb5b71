/*
 * Computes the geometry of a fanned hand of cards: each card's offset, arc height and tilt, which
 * card lies under a point, and the extents the fan covers. A card's x is rawCardX plus
 * insideShift; insideShift measures the fan through reach and reachOf, which work on a copy with
 * the moving card cleared and so never call insideShift again. Heights from cardY are relative to
 * rowTop, which hitTest and stillFanRect add. The free functions then shrink a fan's scale until
 * it fits and work out how far the trick piles must move aside.
 */
#include "skat/ui/HandFan.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI_APPROX = 3.14f;
constexpr double DEGREE = 0.017453292519943295;

// Truncates toward zero, so negative offsets round up, not down.
int toInt(double value) { return static_cast<int>(value); }

// The polar angle of (u, v), with pi taken as 3.14 as the turn of the cards
// was tuned with it.
float polarAngle(int u, int v)
{
    // An atan2 over the quadrants, but with pi as PI_APPROX, so hitTest's turn of a point matches
    // the drawn tilt.
    if (u > 0)
        return std::atan(static_cast<float>(v) / static_cast<float>(u));
    if (u < 0) {
        if (v >= 0)
            return PI_APPROX - std::atan(static_cast<float>(v) / static_cast<float>(-u));
        return std::atan(static_cast<float>(-v) / static_cast<float>(-u)) - PI_APPROX;
    }
    if (v > 0)
        return PI_APPROX / 2;
    if (v < 0)
        return -PI_APPROX / 2;
    return 0.0f;
}

// The fan as it lies still: no card lifted out of it or flying.
HandFan withoutMovingCard(FanValues values)
{
    values.moving = {};
    return HandFan(values);
}

} // namespace

// Halving, truncating and doubling keep the size even, so w / 2 is exact: at scale 0.83 and
// imageScale 1, 120*0.83*0.5 is 49.8, giving 49 and a width of 98.
int HandFan::cardWidth() const { return 2 * toInt(120.0 * v_.scale * v_.imageScale * 0.5); }
int HandFan::cardHeight() const { return 2 * toInt(180.0 * v_.scale * v_.imageScale * 0.5); }

int HandFan::step(int n) const
{
    // The result is 0.8 of the base, truncated: base 24 gives 19; fixedSpacing 40 in the small
    // layout with twelve cards gives 34, then 27.
    int base = 30;
    // The own hand closes up beside the status panel; the side hands keep
    // their spacing.
    if (v_.hasController && v_.panelShown && v_.orientation == 0.0f) {
        base = 24;
    } else if (v_.fixedSpacing > 0) {
        base = v_.fixedSpacing;
        if (v_.layout == LayoutKind::Small) {
            if (n == 11)
                base = toInt(v_.fixedSpacing * 0.91);
            else if (n >= 12)
                base = toInt(v_.fixedSpacing * 0.87);
        }
    }
    return toInt(base * 0.8);
}

float HandFan::lift() const
{
    // The share of the way a moving card has risen above its raised row, 0 to 1. With raiseStep
    // 30, scale 1 and rowTop 400, travel is 60, and a card at y 340 gives (400-30-340)/60 = 0.5.
    const double travel = (90.0 - v_.raiseStep) * v_.scale;
    if (travel <= 0.0)
        return 0.0f;
    const double f = (v_.rowTop - v_.raiseStep * v_.scale - v_.moving.y) / travel;
    return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

int HandFan::cardX(int i, int n) const { return rawCardX(i, n) + insideShift(n); }

HandFan::Extent HandFan::reach(int n) const
{
    // Merges the extents of every count from 1 up to at least ten, so the box stays the same while
    // the hand shrinks to ten cards.
    Extent e = reachOf(1);
    for (int count = 2; count <= std::max(n, 10); ++count) {
        const Extent more = reachOf(count);
        e = {std::min(e.left, more.left), std::max(e.right, more.right), std::min(e.top, more.top),
             std::max(e.bottom, more.bottom)};
    }
    return e;
}

HandFan::Extent HandFan::reachOf(int n) const
{
    const HandFan still = withoutMovingCard(v_);
    const double halfW = cardWidth() * 0.5;
    const double halfH = cardHeight() * 0.5;
    Extent e;
    // The half-extents of a tilted card's bounding box are halfW*|cos| + halfH*|sin| across and
    // the mirror sum down; at angle 0 they are just halfW and halfH. x includes viewX, y excludes
    // rowTop.
    for (int i = 1; i <= n; ++i) {
        const double turn = still.cardAngle(i, n) * DEGREE;
        const double across = halfW * std::abs(std::cos(turn)) + halfH * std::abs(std::sin(turn));
        const double down = halfH * std::abs(std::cos(turn)) + halfW * std::abs(std::sin(turn));
        const double centre = v_.viewX + still.rawCardX(i, n) + halfW;
        const double middle = still.cardY(i, n) + halfH;
        e.left = i > 1 ? std::min(e.left, centre - across) : centre - across;
        e.right = i > 1 ? std::max(e.right, centre + across) : centre + across;
        e.top = i > 1 ? std::min(e.top, middle - down) : middle - down;
        e.bottom = i > 1 ? std::max(e.bottom, middle + down) : middle + down;
    }
    return e;
}

double HandFan::topWithin(int n, double left, double right) const
{
    const HandFan still = withoutMovingCard(v_);
    const double halfW = cardWidth() * 0.5;
    const double halfH = cardHeight() * 0.5;
    // Stays 1e9 when no card outline meets the range [left, right].
    double top = 1e9;
    for (int i = 1; i <= n; ++i) {
        const double turn = still.cardAngle(i, n) * DEGREE;
        const double c = std::cos(turn);
        const double s = std::sin(turn);
        const double centre = v_.viewX + still.rawCardX(i, n) + halfW;
        const double middle = still.cardY(i, n) + halfH;
        // The corners, turned counter-clockwise on the screen about the middle.
        double xs[4];
        double ys[4];
        const double dx[4] = {-halfW, halfW, halfW, -halfW};
        const double dy[4] = {-halfH, -halfH, halfH, halfH};
        for (int k = 0; k < 4; ++k) {
            xs[k] = centre + dx[k] * c + dy[k] * s;
            ys[k] = middle - dx[k] * s + dy[k] * c;
        }
        // The outline's highest point in the range: a corner inside it, or
        // where an edge crosses one of its ends.
        for (int k = 0; k < 4; ++k) {
            const int m = (k + 1) % 4;
            if (xs[k] >= left && xs[k] <= right)
                top = std::min(top, ys[k]);
            // The product is negative only when the edge's two ends lie on opposite sides of this
            // end, so the edge crosses it, and there the y is interpolated.
            for (const double end : {left, right})
                if ((xs[k] - end) * (xs[m] - end) < 0.0)
                    top = std::min(top, ys[k] + (ys[m] - ys[k]) * (end - xs[k]) / (xs[m] - xs[k]));
        }
    }
    return top;
}

int HandFan::insideShift(int n) const
{
    // The own hand (orientation 0) and a side hand without a usable zone are never shifted. A left
    // overshoot is checked first and wins over a right one.
    if (v_.orientation == 0.0f || v_.zoneRight <= v_.zoneLeft)
        return 0;
    const Extent e = reach(n);
    if (e.left < v_.zoneLeft)
        return toInt(std::ceil(v_.zoneLeft - e.left));
    if (e.right > v_.zoneRight)
        return -toInt(std::ceil(e.right - v_.zoneRight));
    return 0;
}

int HandFan::rawCardX(int i, int n) const
{
    const int s = step(n);
    const int w = cardWidth();
    // Centres the row: width 600, card 120, ten cards at step 24 and scale 1 give (600-120-216)/2
    // = 132. The portrait addition is 20, 40 or 60 for up to ten, eleven or twelve cards.
    int x0 = toInt((v_.width - w - (n - 1) * s * v_.scale) * 0.5);
    // The small layout's own hand stands centred between the trick piles in
    // the area's lower corners.
    if (v_.layout == LayoutKind::Portrait) {
        x0 += 20 + 20 * ((n == 11) + 2 * (n == 12));
    }
    if (wideCards())
        x0 = std::max(x0, v_.layout == LayoutKind::Portrait ? 150 : 430);

    double o = (i - 1) * s;
    if (v_.moving.active) {
        const float f = lift();
        if (v_.moving.flight) {
            const bool wide = wideCards();
            // k is the index the flying card sits after; cards past it move toward the gap as lift
            // grows.
            const int k = v_.moving.inHand ? v_.moving.position : v_.moving.position - 1;
            if (!v_.moving.inHand) {
                if (k < i)
                    o += wide ? s : s / 2;
                else if (!wide)
                    o -= s / 2;
            }
            const int d = wide ? s : s / 2;
            if (k < i)
                o = toInt(o - f * d);
            else if (!wide)
                o = toInt(o + f * (s / 2));
        } else {
            // A card lifted inside the hand pulls the cards after it left and the cards before it
            // right, each by up to half a step.
            const int k = v_.moving.position;
            if (k < i)
                o = toInt(o - f * (s / 2));
            else if (k > i)
                o = toInt(o + f * (s / 2));
        }
    }

    const bool side = v_.orientation != 0.0f;
    int x = (v_.theme <= 3 && side && !v_.faceDown) ? toInt(v_.scale * 1.5 * o + x0) : toInt(o * v_.scale + x0);
    if (!side)
        return x;
    if (v_.theme == 4) {
        // Side hands are mirrored about fixed x positions, and in theme 4 a left hand ignores the
        // computed x.
        return v_.orientation > 0.0f ? 200 - x : toInt(200.0 - 0.7 * o);
    }
    if (!v_.faceDown)
        x = v_.orientation > 0.0f ? 420 - x : toInt(200.0 - 0.7 * o + 160.0);
    if (v_.layout == LayoutKind::Portrait)
        x -= v_.orientation > 0.0f ? 100 : 50;
    return x;
}

int HandFan::cardY(int i, int n) const
{
    const bool side = v_.orientation != 0.0f;
    if (!side || (v_.theme <= 3 && v_.faceDown)) {
        // The arc follows the card pictures' size (the small layout's are smaller).
        const double t = ((i + 2.0) - n * 0.5) * 1.099557410031076 / 13.0;
        return toInt(((1.0 - std::sin(std::acos(t))) * 180.0 - 20.0) * v_.imageScale);
    }
    const int s = step(n);
    // Side hands run along the side: m counts cards from about the middle, down for a positive
    // orientation, up for a negative one.
    const int m = i - n / 2 - 1;
    if (v_.orientation > 0.0f)
        return toInt(m * s * v_.scale * 0.7 - 30.0 - 20.0) + (v_.theme != 4 ? 50 : 0);
    return toInt(-45.0 - m * s * v_.scale * 0.8 - 15.0) + (v_.theme != 4 ? 70 : 0);
}

float HandFan::cardAngle(int i, int n) const
{
    // c is the card's distance from the fan's middle; with ten cards, card 1 gets 18 degrees and
    // card 10 gets -18.
    const float c = (static_cast<float>(i) - 0.5f) - static_cast<float>(n) * 0.5f;
    float angle = -4.0f * c;
    if (v_.orientation != 0.0f) {
        if (v_.theme == 4)
            angle = (v_.orientation > 0.0f ? 45.0f : -45.0f) - 8.0f * c;
        else if (!v_.faceDown)
            angle = (v_.orientation > 0.0f ? -5.0f : -15.0f) - 8.0f * c;
    }
    if (v_.moving.active && v_.moving.flight && !wideCards()) {
        const int k = v_.moving.inHand ? v_.moving.position : v_.moving.position - 1;
        const float f = lift();
        if (!v_.moving.inHand)
            angle += i > k ? -2.0f : 2.0f;
        angle += i > k ? 2.0f * f : -2.0f * f;
    }
    return angle;
}

int HandFan::hitTest(int px, int py, int n, int raised) const
{
    const int w = cardWidth();
    const int h = cardHeight();
    const int raise = toInt(v_.raiseStep * v_.scale);
    // Tests from the highest index down, so the card drawn last and topmost wins. It turns the
    // point back about the card's centre by its tilt and checks it against the unturned rectangle.
    // It returns the 1-based index, or 0 for a miss.
    for (int i = n; i >= 1; --i) {
        const int left = cardX(i, n);
        // The raised card stands raiseStep*scale higher, and is tested there.
        const int top = cardY(i, n) + v_.rowTop - (i == raised ? raise : 0);
        const int cx = left + w / 2;
        const int cy = top + h / 2;
        const int u = px - cx;
        const int v = py - cy;
        const float r = std::sqrt(static_cast<float>(u) * u + static_cast<float>(v) * v);
        const double phi = polarAngle(u, v) + cardAngle(i, n) * DEGREE;
        const int qx = toInt(std::cos(phi) * r + cx);
        const int qy = toInt(std::sin(phi) * r + cy);
        if (qx >= left && qx <= left + w && qy >= top && qy <= top + h)
            return i;
    }
    return 0;
}

namespace {

constexpr int OWN_HAND_MARGIN = 2;
// The most cards the own hand holds: ten and the skat.
constexpr int OWN_HAND_MOST_CARDS = 12;

// The lowest point of the own fan, of any count of cards up to twelve, in a
// view at viewY.
int ownFanBottom(FanValues f, int viewY)
{
    // Puts the row where it stands with its raise room above viewY, then adds the fan's lowest
    // extent over every count up to twelve.
    f.rowTop = toInt(f.raiseStep * f.scale + viewY);
    return f.rowTop + static_cast<int>(std::ceil(HandFan(f).reach(OWN_HAND_MOST_CARDS).bottom));
}

} // namespace

float fittedOwnHandScale(const HandFan& fan, int viewY, int clientHeight)
{
    FanValues f = fan.values();
    // Steps down by 0.01 until the fan's foot stays OWN_HAND_MARGIN above the client's bottom
    // edge; when no step fits, it returns the minimum, which may still not fit.
    for (float scale = fan.values().scale; scale > MIN_OWN_HAND_SCALE; scale -= 0.01f) {
        f.scale = scale;
        if (ownFanBottom(f, viewY) <= clientHeight - OWN_HAND_MARGIN)
            return scale;
    }
    return MIN_OWN_HAND_SCALE;
}

int ownHandRoomBelow(const HandFan& fan, int viewY, int clientHeight)
{
    // Clamped to 0 when the fan already reaches past the margin.
    return std::max(0, clientHeight - OWN_HAND_MARGIN - ownFanBottom(fan.values(), viewY));
}

float fittedSideHandScale(const HandFan& fan, int n)
{
    FanValues f = fan.values();
    const double room = f.zoneRight - f.zoneLeft;
    // The own hand, and a zone with no room, keep their scale.
    if (f.orientation == 0.0f || room <= 0.0)
        return fan.values().scale;
    for (float scale = fan.values().scale; scale > MIN_SIDE_HAND_SCALE; scale -= 0.01f) {
        f.scale = scale;
        if (HandFan(f).reach(n).width() <= room)
            return scale;
    }
    return MIN_SIDE_HAND_SCALE;
}

PileMoves pilesBesideOwnFan(const HandFan& fan, const RECTANGLE& leftPile, const RECTANGLE& rightPile,
                            const RECTANGLE& area)
{
    constexpr int GAP = 6;
    constexpr int MOST_CARDS = 10; // the piles fill from the first trick on
    PileMoves moves;
    // Tries the fan with and without the status panel and keeps the larger move for each pile, so
    // the piles clear both layouts.
    for (const bool panel : {false, true}) {
        FanValues values = fan.values();
        values.panelShown = panel;
        const HandFan f = withoutMovingCard(values);
        const HandFan::Extent reach = f.reach(MOST_CARDS);
        // Whether some fan reaches above the pile's foot between its sides.
        auto reachesDown = [&](const RECTANGLE& pile) {
            for (int n = 1; n <= MOST_CARDS; ++n)
                if (values.rowTop + f.topWithin(n, pile.x, pile.x + pile.width) < pile.y + pile.height)
                    return true;
            return false;
        };
        if (leftPile.width > 0 && reachesDown(leftPile)) {
            // How far the left pile must move left for its right edge to stay GAP short of the
            // fan: a pile at x 20, 100 wide, with the fan's left at 110, needs 16. The move is
            // capped by the room left of the pile.
            const int wanted = leftPile.x + leftPile.width + GAP - static_cast<int>(std::floor(reach.left));
            moves.left = std::max(moves.left, std::min(wanted, leftPile.x - area.x));
        }
        if (rightPile.width > 0 && reachesDown(rightPile)) {
            const int wanted = static_cast<int>(std::ceil(reach.right)) + GAP - rightPile.x;
            const int room = area.x + area.width - (rightPile.x + rightPile.width);
            moves.right = std::max(moves.right, std::min(wanted, room));
        }
    }
    // A pile that already clears the fan, so its wanted move is negative, does not move.
    moves.left = std::max(0, moves.left);
    moves.right = std::max(0, moves.right);
    return moves;
}

RECTANGLE stillFanRect(const HandFan& fan, int n)
{
    const HandFan::Extent e = fan.reachOf(n);
    const int left = static_cast<int>(std::floor(e.left));
    // Floors the top-left and ceils the bottom-right so the whole-pixel rectangle encloses the
    // fan; y gains rowTop as reachOf excludes it.
    const int top = static_cast<int>(std::floor(fan.values().rowTop + e.top));
    return {left, top, static_cast<int>(std::ceil(e.right)) - left,
            static_cast<int>(std::ceil(fan.values().rowTop + e.bottom)) - top};
}
