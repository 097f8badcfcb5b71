/*
 * Draws the table's piles and animates them: the deck during shuffle and cut, the declarer's and
 * defenders' trick piles with their points and names, one pile per seat in Ramsch, and the last
 * trick laid out on demand. STAPEL_CONTROLLER holds the pile mode and the points-label switch,
 * times the shuffle and cut, and reports a valid cut. STAPEL_VIEW reads that mode, its motion_
 * state and anchors_ to place each stack, and takes card counts from the snapshot its host shows.
 * A cut runs showCut, then moveCutStacks, whose steps switch the mode to PILE_CUT and finally
 * PILE_TRICKS.
 */
#include "skat/ui/StapelView.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatSound.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Stich.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/LabelPlate.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableViewHost.h"
#include "skat/ui/UserActions.h"
#include "vordix/Line.h"
#include "vordix/Message.h"
#include "vordix/MessageSink.h"
#include "vordix/Random.h"
#include "vordix/Text.h"
#include "vordix/Zeichenbereich.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Truncates toward zero, so negative values move up: whole(-2.5) is -2 and whole(2.5) is 2.
int whole(double value) { return static_cast<int>(value); }

// The full deck's card count; a cut at index i reports DECK − i, and PILE_DECK shows this many
// cards on stack 0.
constexpr int DECK = 32;
// The deck's top (view coordinates).
constexpr int DECK_TOP = 0;
// What keeps a pile's name from the table's edge and from the own fan.
constexpr int LABEL_MARGIN = 4;
// The least text size a party's long name shrinks to before it is cut.
constexpr int SMALLEST_LABEL_SIZE = 10;
// A plate's width beyond its text's.
constexpr int LABEL_PAD = 8;
// Narrower than this beside the fan, a name keeps only to the table.
constexpr int LEAST_LABEL_ROOM = 60;
// The last trick on demand: its cards' size and how far apart they lie,
// both as parts of the trick in the middle of the table.
constexpr double LAST_TRICK_SIZE = 0.75;
constexpr double LAST_TRICK_SPREAD = 0.8;
// The resting bottom line of a stack, in hundredths of pileHeight; moveCutStacks moves movedBottom
// toward it and back.
constexpr int BOTTOM_LINE = 120;
// The side of a stack ends this far (before scaling) below where it is drawn.
constexpr int BOTTOM_EDGE = 31;

// The table images of the stacks: segments 8..10 and tops 11..13, left,
// middle (the deck) and right.
int imageIndex(int style, bool top)
{
    // Any style other than 1 or 2 uses the left column; for example, style 2 with top gives 13.
    const int column = style == 1 ? 1 : style == 2 ? 2 : 0;
    return (top ? 11 : 8) + column;
}

void playEffect(const wchar_t* name)
{
    // Effects play only while the sound setting is on.
    if (USER_PREFS::instance().settings().sound)
        SKAT_SOUND::instance().soundFolder(SKAT_SOUND::EFFECTS, name, true, 0);
}

InputMode inputModeOf(const STAPEL_VIEW* view)
{
    // Without a view or host, INPUT_NONE is returned, so mode tests fail instead of reading
    // through null.
    return view && view->host() ? view->host()->inputState().mode : INPUT_NONE;
}

// The table the view's window shows; null without a window or a table.
SKATTISCH* tableOf(const STAPEL_VIEW* view) { return view && view->host() ? view->host()->gameTable() : nullptr; }

// The table as the window shows it: the running paint's snapshot, else one
// taken now into taken; null without a window or a table.
const TableSnapshot* shownOf(const STAPEL_VIEW* view, std::optional<TableSnapshot>& taken)
{
    return view && view->host() ? view->host()->shownTable(taken) : nullptr;
}

// One generator shared by every shake, so successive shakes continue a single sequence.
VORDIX_RANDOM& shakeRandom()
{
    static VORDIX_RANDOM random;
    return random;
}

} // namespace

// ---------------------------------------------------------------- controller

void STAPEL_CONTROLLER::beginCut()
{
    if (!view())
        return;
    // Starts the cut with no index chosen (-1) and repaints at once, so the choice is visible
    // before the next input.
    view()->chooseCut(-1);
    view()->redrawNow();
}

void STAPEL_CONTROLLER::performCut()
{
    if (!view())
        return;
    TABLE_VIEW_HOST* host = view()->host();
    const int index = view()->cutIndex();
    // An index outside MIN_CUT..MAX_CUT reports nothing and leaves the cut input open for another
    // choice.
    if (index < MIN_CUT || index > MAX_CUT) {
        // Below MIN_CUT picks the first note and sound; above MAX_CUT picks the second.
        const bool tooFew = index < MIN_CUT;
        if (host)
            host->showNote(skat::text(tooFew ? TextKey::Sprechblase_Mind_4_Karten_abheben
                                             : TextKey::Sprechblase_Mind_4_Karten_liegen));
        if (USER_PREFS::instance().settings().sound)
            SKAT_SOUND::instance().soundFolder(SKAT_SOUND::SPEAKER,
                                               tooFew ? L"mindestens4abheben" : L"mindestens4liegen", true, 0);
        // The note stays for the play delay and a second; the user may
        // choose again meanwhile.
        view()->animations().run(table_animation::playSpeed() + 1000, nullptr, [host] {
            // host is captured by value, so the callback still runs after the view's pointer is
            // gone; it does nothing without a host.
            if (host)
                host->hideNote();
        });
        return;
    }
    // For example, index 10 gives value 22, which is kept in cutValue_ and sent with the CUT
    // action.
    const int value = DECK - index;
    cutValue_ = value;
    // The chosen index is cleared before reporting, so the cut lines lose their highlight.
    view()->chooseCut(-1);
    if (actions_)
        actions_->report(UserAction::of(UserAction::CUT, value));
}

void STAPEL_CONTROLLER::togglePointsLabels()
{
    SKATTISCH* table = tableOf(view());
    if (!table)
        return;
    // Network games refuse the switch with a message; outside free games it is silently ignored.
    if (table->isNetworkGame()) {
        vordix::showMessage(vordix::MessageKind::Information,
                            skat::text(TextKey::Alert_Netzwerkspiel_Keine_Hilfestellungen));
        return;
    }
    if (!TableSnapshot(*table).modus().freeGame())
        return;
    // labels() reads this flag on the next paint, which the invalidate triggers.
    pointsLabels_ = !pointsLabels_;
    if (view())
        view()->invalidate();
}

int STAPEL_CONTROLLER::shuffleMs()
{
    // Without a play speed there is no shake and the caller waits 0 ms.
    const int speed = table_animation::playSpeed();
    if (speed <= 0)
        return 0;
    // A speed of 1000 or more gives two shakes back to back, so showShuffle schedules the second;
    // for example, a speed of 500 gives one.
    return speed >= 1000 ? 2 * STAPEL_VIEW::SHAKE_MS : STAPEL_VIEW::SHAKE_MS;
}

int STAPEL_CONTROLLER::cutMs()
{
    const int delay = table_animation::playSpeed();
    const int d1 = delay / 80 + 20;
    const int d2 = delay / 150 + 20;
    // This is the sum of every step the cut runs: showCut's delay/5 wait, then moveCutStacks' two
    // d1 and two d2 moves, its delay/20 pause and its delay/5 ending. For example, a delay of 1000
    // gives d1 32 and d2 26, so 400 + 116 + 50 = 566.
    return 2 * (delay / 5) + 2 * (d1 + d2) + delay / 20;
}

int STAPEL_CONTROLLER::showShuffle()
{
    const int ms = shuffleMs();
    // The mode is set even when nothing animates, so the deck is shown before the cut in every
    // case.
    mode_ = PILE_DECK;
    if (view())
        view()->invalidate();
    if (ms <= 0 || !view())
        return 0;
    playEffect(L"mischen");
    view()->shakeDeck();
    if (ms > STAPEL_VIEW::SHAKE_MS) {
        // The second shake, with its own sound, follows the first.
        view()->animations().run(STAPEL_VIEW::SHAKE_MS, nullptr, [this] {
            playEffect(L"mischen");
            if (view())
                view()->shakeDeck();
        });
    }
    return ms;
}

int STAPEL_CONTROLLER::showCut(int value)
{
    if (!view())
        return 0;
    const int delay = table_animation::playSpeed();
    // This is the length of the whole cut, including the moveCutStacks steps started from the
    // second step, so the caller can wait for it all.
    const int ms = cutMs();
    std::vector<TableAnimations::Step> steps;
    steps.push_back({delay / 5, nullptr, nullptr});
    steps.push_back({0,
                     [this, value] {
                         // PILE_CUTTING is set before the stacks move, so stackCount splits the
                         // deck by liftedCount from the first frame.
                         mode_ = PILE_CUTTING;
                         view()->moveCutStacks(value);
                     },
                     nullptr});
    view()->animations().runSteps(std::move(steps));
    return ms;
}

// ---------------------------------------------------------------- view

STAPEL_VIEW::STAPEL_VIEW() = default;

TableAnimations& STAPEL_VIEW::animations() { return animations_; }

void STAPEL_VIEW::setPosition(std::int32_t newX, std::int32_t newY) { placeAt(newX, newY); }

void STAPEL_VIEW::redrawNow()
{
    if (host_)
        host_->repaintNow();
}

void STAPEL_VIEW::invalidate()
{
    if (host_)
        host_->repaint();
}

void STAPEL_VIEW::repaintRect(const RECTANGLE& rect)
{
    if (host_)
        host_->repaintPart(rect);
}

// Without a host, scale 1 is used.
float STAPEL_VIEW::cardScale() const { return host_ ? host_->geometry().layout.cardScale : 1.0f; }

int STAPEL_VIEW::pileHeight() const
{
    const float scale = cardScale();
    // This is 100 at scale 1, and every "× h / 100" measure below scales with it; for example,
    // scale 0.8 gives 80.
    return whole(100.0 * scale);
}

namespace {

int dealerPosition(const STAPEL_VIEW& view)
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = shownOf(&view, taken);
    if (!shown)
        return 1;
    // The dealer sits before forehand, (vh + 2) % 3; for example, forehand 0 gives dealer seat 2.
    // Without a snapshot or a forehand the result defaults to screen position 1.
    const int forehand = shown->cards().pile.vh();
    if (forehand < 0)
        return 1;
    return shown->seating().screenPositionOf((forehand + 2) % 3);
}

bool dealerIsSeatZero(const STAPEL_VIEW& view)
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = shownOf(&view, taken);
    if (!shown)
        return false;
    const int forehand = shown->cards().pile.vh();
    // This tests the dealer's seat, not its screen position, unlike dealerPosition.
    return forehand >= 0 && (forehand + 2) % 3 == 0;
}

// This covers every mode from PILE_DECK to PILE_CUT in the enum's order.
bool deckMode(PileMode mode) { return mode >= PILE_DECK && mode <= PILE_CUT; }

// How far right of its x a trick pile's picture stands: the right one's
// slants the other way.
int trickStackXOffset(int stackX, int pileHeight) { return stackX >= 100 ? 16 - whole(20.0 * pileHeight / 100) : 16; }

} // namespace

int STAPEL_VIEW::cutStackX(int stack) const
{
    // Rows are the dealer's screen position and columns the two stacks, before scaling; for
    // example, position 1 at scale 1 puts stack 0 at 350 and stack 1 at 470.
    static constexpr int places[3][2] = {{400, 300}, {350, 470}, {200, 320}};
    const int position = std::clamp(dealerPosition(*this), 0, 2);
    const float scale = cardScale();
    return whole(places[position][stack] * scale);
}

int STAPEL_VIEW::stackX(int stack) const
{
    const PileMode mode = controller() ? controller()->mode() : PILE_NONE;
    // A running cut animation takes precedence over the mode, then the deck's place, then the
    // trick piles at the left edge and at anchors_.x.
    if (motion_.cutMoving)
        return motion_.movedX[stack];
    if (deckMode(mode))
        return cutStackX(stack);
    return stack == 0 ? 0 : anchors_.x;
}

int STAPEL_VIEW::stackTopY() const
{
    const PileMode mode = controller() ? controller()->mode() : PILE_NONE;
    const float scale = cardScale();
    // The deck is lifted 50 (scaled) when the dealer is seat 0; trick piles stand 10 (scaled)
    // below the anchor.
    if (deckMode(mode))
        return DECK_TOP - (dealerIsSeatZero(*this) ? whole(50 * scale) : 0);
    return anchors_.y + whole(10 * scale);
}

int STAPEL_VIEW::stackXOffset(int stack) const
{
    const PileMode mode = controller() ? controller()->mode() : PILE_NONE;
    if (mode == PILE_TRICKS || mode == PILE_SETTLEMENT)
        return trickStackXOffset(stackX(stack), pileHeight());
    return 16;
}

int STAPEL_VIEW::stackStyle(int stack) const
{
    const PileMode mode = controller() ? controller()->mode() : PILE_NONE;
    // The deck always uses the middle images; a pile left of x 100 uses the left images, any other
    // the right ones.
    if (deckMode(mode))
        return 1;
    return stackX(stack) < 100 ? 0 : 2;
}

int STAPEL_VIEW::ramschStackX(int position) const
{
    // Each seat's pile on its own side of the table; the user's in the
    // middle, above the hand.
    const float scale = cardScale();
    // Position 2 is at the left edge, position 0 at anchors_.x, and any other at 400 (scaled)
    // minus 16.
    return position == 2 ? 0 : position == 0 ? anchors_.x : whole(400 * scale) - 16;
}

int STAPEL_VIEW::ramschLift(int position) const
{
    const float scale = cardScale();
    // Only position 1's pile is raised, by 60 scaled.
    return position == 1 ? whole(60 * scale) : 0;
}

VORDIX_BITMAP* STAPEL_VIEW::stackImage(int style, bool top) const
{
    VORDIX_BITMAP& image = BILDER::instance().tableImage(imageIndex(style, top));
    // An unloaded picture gives null, and stackShape and drawStack then draw nothing.
    return image.isLoaded() ? &image : nullptr;
}

STAPEL_VIEW::StackShape STAPEL_VIEW::stackShape(int count, int stackX0, int stackY, int bottomLine, float scale,
                                                int style) const
{
    StackShape shape;
    shape.segment = stackImage(style, false);
    shape.top = stackImage(style, true);
    // With a picture missing or no cards, only the picture pointers are set and every size stays
    // zero.
    if (!shape.segment || !shape.top || count <= 0)
        return shape;
    const int h = pileHeight();
    // Scaling to within 1% counts as unscaled, so plain draw is used at full size.
    shape.scaled = scale < 0.99f || scale > 1.01f;
    shape.segmentWidth = whole(shape.segment->getWidth() * scale);
    shape.segmentHeight = whole(shape.segment->getHeight() * scale);
    shape.topWidth = whole(shape.top->getWidth() * scale);
    shape.topHeight = whole(shape.top->getHeight() * scale);
    shape.left = x() + stackX0;
    // The bottom edge follows the bottom line; each card adds to the height.
    shape.bottomEdge = y() + stackY + whole((bottomLine + BOTTOM_EDGE) * h / 100.0);
    // Every card adds a hundredth of pileHeight; for example, 32 cards at pileHeight 80 give a
    // side of 25.
    const int side = whole(h * count / 100.0);
    shape.topY =
        shape.bottomEdge - side - shape.topHeight + whole(8 * h / 100.0); // the top card covers the side's upper rim
    return shape;
}

void STAPEL_VIEW::drawStack(VORDIX_ZEICHENBEREICH& area, int count, int stackX0, int stackY, int bottomLine,
                            float scale, int style)
{
    const StackShape shape = stackShape(count, stackX0, stackY, bottomLine, scale, style);
    if (!shape.segment || !shape.top || count <= 0)
        return;
    const int h = pileHeight();
    // One segment is drawn per two cards, each lifted h × i / 100 above the bottom edge, so 32
    // cards draw 16 segments.
    for (int i = 0; i < count; i += 2) {
        const int slice = i / 2;
        // Only the deck (style 1) shakes, and only 16 slices have offsets.
        const int shift = style == 1 && slice < 16 ? motion_.shakeOffsets[slice] : 0;
        const int sliceBottom = shape.bottomEdge - whole(h * i / 100.0);
        if (shape.scaled)
            shape.segment->drawRotated(area, shape.left + shift, sliceBottom - shape.segmentHeight, shape.segmentWidth,
                                       shape.segmentHeight, 0.0f);
        else
            shape.segment->draw(area, shape.left + shift, sliceBottom - shape.segmentHeight);
    }
    noteDrawn("pile", std::to_string(stackX0), shape.shown());
    // The top follows the topmost slice's shake; for example, 32 cards use slice 15, and the index
    // is kept within 0..15.
    const int topShift = style == 1 ? motion_.shakeOffsets[std::min(15, std::max(0, (count - 1) / 2))] : 0;
    if (shape.scaled)
        shape.top->drawRotated(area, shape.left + topShift, shape.topY, shape.topWidth, shape.topHeight, 0.0f);
    else
        shape.top->draw(area, shape.left + topShift, shape.topY);
}

RECTANGLE STAPEL_VIEW::StackShape::shown() const
{
    // Scales a picture's opaque part to its drawn size; max(1, …) keeps an empty picture from
    // dividing by zero.
    auto shownPart = [](const VORDIX_BITMAP& picture, int width, int height) {
        const RECTANGLE seen = picture.opaqueRect();
        const int across = std::max(1, picture.getWidth());
        const int down = std::max(1, picture.getHeight());
        return RECTANGLE{seen.x * width / across, seen.y * height / down, seen.width * width / across,
                         seen.height * height / down};
    };
    if (!segment || !top)
        return {};
    const RECTANGLE slice = shownPart(*segment, segmentWidth, segmentHeight);
    const RECTANGLE cover = shownPart(*top, topWidth, topHeight);
    // Horizontally this is the union of segment and top; vertically it runs from the top's opaque
    // top to the lowest segment's opaque bottom.
    const int shownLeft = left + std::min(slice.x, cover.x);
    const int shownRight = left + std::max(slice.x + slice.width, cover.x + cover.width);
    const int shownTop = topY + cover.y;
    const int shownBottom = bottomEdge - segmentHeight + slice.y + slice.height;
    return {shownLeft, shownTop, shownRight - shownLeft, shownBottom - shownTop};
}

STAPEL_VIEW::StackShape STAPEL_VIEW::trickPileShape(int stack) const
{
    const int count = stackCount(stack);
    if (count <= 0)
        return {};
    // Uses the same drawY and scale 1 as draw, so the shape matches what is painted.
    const int drawY = stackTopY() - whole(28.0 * pileHeight() / 100);
    return stackShape(count, stackX(stack) + stackXOffset(stack), drawY, BOTTOM_LINE, 1.0f, stackStyle(stack));
}

RECTANGLE STAPEL_VIEW::trickPileRect(int stack) const
{
    const StackShape shape = trickPileShape(stack);
    if (!shape.segment || !shape.top)
        return {};
    // The full image box, not only its opaque part.
    const int width = std::max(shape.segmentWidth, shape.topWidth);
    return {shape.left, shape.topY, width, shape.bottomEdge - shape.topY};
}

RECTANGLE STAPEL_VIEW::trickPilePlace(int stack) const
{
    // This is where a trick pile stands whatever its count, as in the trick modes: the left edge
    // or anchors_.x, reaching down to the name line below.
    const int left = stack == 0 ? 0 : anchors_.x;
    const int style = left < 100 ? 0 : 2;
    const VORDIX_BITMAP* side = stackImage(style, false);
    const VORDIX_BITMAP* top = stackImage(style, true);
    if (!side || !top)
        return {};
    const int width = std::max(side->getWidth(), top->getWidth());
    return {x() + left + trickStackXOffset(left, pileHeight()), y() + anchors_.y, width,
            anchors_.labelLine + NAME_BELOW_LINE - anchors_.y};
}

RECTANGLE STAPEL_VIEW::trickPileShown(int stack) const
{
    // The pile's opaque part, grown to include each of its labels; an empty pile starts from its
    // first label's box.
    RECTANGLE shown = trickPileShape(stack).shown();
    for (const Label& label : labels()) {
        if (label.stack != stack)
            continue;
        const RECTANGLE box = labelBox(label);
        if (shown.width <= 0) {
            shown = box;
            continue;
        }
        const int right = std::max(shown.x + shown.width, box.x + box.width);
        const int bottom = std::max(shown.y + shown.height, box.y + box.height);
        shown.x = std::min(shown.x, box.x);
        shown.y = std::min(shown.y, box.y);
        shown.width = right - shown.x;
        shown.height = bottom - shown.y;
    }
    return shown;
}

namespace {
void setUpLabelText(VORDIX_TEXT& text, const STAPEL_VIEW::Label& label)
{
    text.text = label.text;
    text.size = label.size;
    // Labels are centred on their x, in the theme colour.
    text.horizontalAlign = 1;
    const ThemeColour colour = USER_PREFS::instance().themeColours();
    text.setColor(colour.red, colour.green, colour.blue);
}

bool fitsWidth(VORDIX_TEXT& text, int width)
{
    int w = 0;
    int h = 0;
    text.measureText(w, h);
    return w <= width;
}

std::wstring joined(const std::vector<std::wstring>& names, const std::wstring& joint)
{
    std::wstring text;
    // No joint goes before the first name; an empty list gives an empty text.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i > 0 ? joint : std::wstring()) + names[i];
    return text;
}

// The names joined into the width: a smaller size first, then the longest
// name cut short a letter at a time, ending in an ellipsis; the words
// between them stay whole.
void fitNames(VORDIX_TEXT& text, const std::vector<std::wstring>& names, const std::wstring& joint, int width)
{
    std::vector<std::wstring> shown = names;
    std::vector<std::size_t> kept;
    for (const std::wstring& name : names)
        kept.push_back(name.size());
    text.text = joined(shown, joint);
    // The size is lowered first, a step at a time, down to SMALLEST_LABEL_SIZE.
    while (text.size > SMALLEST_LABEL_SIZE && !fitsWidth(text, width))
        --text.size;
    while (!fitsWidth(text, width)) {
        // The name with the most letters kept is cut first, and the first of equal lengths wins.
        const auto longest = static_cast<std::size_t>(std::max_element(kept.begin(), kept.end()) - kept.begin());
        // Once every name is down to an ellipsis, the loop stops even if the text still does not
        // fit.
        if (kept[longest] == 0)
            return;
        // Trailing spaces are dropped before the ellipsis; for example, "Ann Bo" cut to four
        // letters shows "Ann…".
        std::wstring start = names[longest].substr(0, --kept[longest]);
        while (!start.empty() && start.back() == L' ')
            start.pop_back();
        shown[longest] = start + L"\u2026";
        text.text = joined(shown, joint);
    }
}
} // namespace

std::pair<int, int> STAPEL_VIEW::labelRoom(const Label& label) const
{
    // This needs host_; both callers run only with a host.
    const RECTANGLE table = host_->geometry().tableArea();
    const int left = table.x + LABEL_MARGIN;
    const int right = table.x + table.width - LABEL_MARGIN;
    const RECTANGLE fan = host_->ownFanShown();
    // The whole table is used unless the label of pile 0 or 1 lies below the top of a shown fan,
    // outside Ramsch.
    if (fan.width <= 0 || label.y <= fan.y || label.stack > 1 || ramschPiles())
        return {left, right};
    // Beside the fan is used only if at least LEAST_LABEL_ROOM is left; otherwise the whole table,
    // where the fan may cover the label.
    if (label.stack == 0 && fan.x - LABEL_MARGIN - left >= LEAST_LABEL_ROOM)
        return {left, fan.x - LABEL_MARGIN};
    if (label.stack == 1 && right - (fan.x + fan.width + LABEL_MARGIN) >= LEAST_LABEL_ROOM)
        return {fan.x + fan.width + LABEL_MARGIN, right};
    return {left, right};
}

STAPEL_VIEW::Label STAPEL_VIEW::namesLabel(const std::vector<std::wstring>& names, int x, int y, int stack) const
{
    const std::wstring joint = L" " + skat::text(TextKey::Element_und) + L" ";
    Label label{joined(names, joint), x, y, stack};
    const auto [left, right] = labelRoom(label);
    VORDIX_TEXT text;
    setUpLabelText(text, label);
    // LABEL_PAD is taken off the room, so the plate around the fitted text still fits.
    fitNames(text, names, joint, right - left - LABEL_PAD);
    label.text = text.text;
    label.size = text.size;
    return label;
}

RECTANGLE STAPEL_VIEW::labelBox(const Label& label) const
{
    VORDIX_TEXT text;
    setUpLabelText(text, label);
    int width = 0;
    int height = 0;
    text.measureText(width, height);
    // The box rises four fifths of the text height above label.y, where the text is drawn.
    const int above = height * 4 / 5;
    // A long name keeps on the table (the small layout's piles lie at its
    // edges), and a party's beside the own fan.
    int x = label.x;
    if (host_) {
        const auto [left, right] = labelRoom(label);
        const int half = (width + LABEL_PAD) / 2;
        // The centre is kept so the plate stays within the room; for example, a room of 0..300
        // with a text 100 wide keeps x within 54..246.
        x = std::max(left + half, std::min(x, right - (width + LABEL_PAD - half)));
    }
    return {x - width / 2 - LABEL_PAD / 2, label.y - above - 1, width + LABEL_PAD, height + 2};
}

RECTANGLE STAPEL_VIEW::drawLabel(VORDIX_ZEICHENBEREICH& area, const Label& label)
{
    // On a plate, as the seats' names: the island's pale yellow would not
    // read on its light cloth.
    VORDIX_TEXT text;
    setUpLabelText(text, label);
    const RECTANGLE box = labelBox(label);
    // The plate is drawn first, so the text lies on it.
    fillLabelPlate(area, box, text);
    text.drawText(area, box.x + box.width / 2, label.y);
    noteDrawn("plate", label.text, box);
    return box;
}

bool STAPEL_VIEW::ramschPiles() const
{
    const PileMode mode = controller() ? controller()->mode() : PILE_NONE;
    // Ramsch piles appear only from card play on and never while the deck is shown.
    if (inputModeOf(this) < INPUT_CARD_PLAY || deckMode(mode))
        return false;
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = shownOf(this, taken);
    return shown && shown->record().SPIELART.SPIEL_TYP == GAME_RAMSCH;
}

int STAPEL_VIEW::stackCount(int stack) const
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = shownOf(this, taken);
    if (!shown || !controller())
        return 0;
    const STAPEL& pile = shown->cards().pile;
    switch (controller()->mode()) {
    case PILE_DECK: return stack == 0 ? DECK : 0;
    // While cutting, liftedCount cards move from stack 0 to stack 1; after the cut all 32 lie on
    // stack 1.
    case PILE_CUTTING: return stack == 0 ? DECK - motion_.liftedCount : motion_.liftedCount;
    case PILE_CUT: return stack == 0 ? 0 : DECK;
    case PILE_TRICKS:
    case PILE_SETTLEMENT: {
        int count = pile.recordCount(stack == 0 ? PARTY_DECLARER : PARTY_DEFENDERS);
        const int n = pile.trickCount();
        // While the last trick is shown, its three cards are taken off their party's pile; for
        // example, 12 cards show 9.
        if (controller()->lastTrickShown() && n > 0
            && pile.partyOfTrick(n) == (stack == 0 ? PARTY_DECLARER : PARTY_DEFENDERS))
            count -= 3;
        return std::max(0, count);
    }
    default: return 0;
    }
}

std::vector<STAPEL_VIEW::Label> STAPEL_VIEW::labels() const
{
    std::vector<Label> out;
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = shownOf(this, taken);
    if (!shown || !controller() || !host_)
        return out;
    const SKATTISCH* table = &shown->table();
    const InputMode inputMode = inputModeOf(this);
    const bool ramsch = ramschPiles();
    const STAPEL& pile = shown->cards().pile;
    const GameType type = shown->record().SPIELART.SPIEL_TYP;
    const std::wstring pointsWord = L" " + skat::text(TextKey::Stapel_Punkte);
    if (ramsch) {
        // One pile per seat, with the seat's name and its points.
        for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
            if (pile.cardsWonBy(seat) <= 0)
                continue;
            const int position = shown->seating().screenPositionOf(seat);
            const int sx = x() + ramschStackX(position) + 16 + 64;
            const int sy = y() + anchors_.labelLine - ramschLift(position);
            // Position 2 labels stack 0 and position 0 labels stack 1; the other position labels
            // stack 2.
            const int stack = position == 2 ? 0 : position == 0 ? 1 : 2;
            if (const PLAYER* player = table->playerAtSeat(seat))
                out.push_back({player->name(), sx, sy - NAME_ABOVE_LINE, stack});
            // The points sit POINTS_BELOW_LINE below the line and the name NAME_ABOVE_LINE above
            // it.
            out.push_back({std::to_wstring(pile.pointsWonBy(seat)) + pointsWord, sx, sy + POINTS_BELOW_LINE, stack});
        }
        return out;
    }
    if (deckMode(controller()->mode()) || type == GAME_RAMSCH)
        return out;
    const int won[2] = {pile.recordCount(PARTY_DECLARER), pile.recordCount(PARTY_DEFENDERS)};
    // This takes the game types from GAME_CLUBS to GAME_GRAND_OUVERT in the enum's order.
    const bool partyGame = type >= GAME_CLUBS && type <= GAME_GRAND_OUVERT;
    const bool wanted = (shown->modus().freeGame() && controller()->pointsLabels() && inputMode != INPUT_CUT)
                        || inputMode == INPUT_GAME_RESULT;
    const Seat declarer = shown->record().declarer();
    const bool ownDeclarer = isValidSeat(declarer) && shown->seating().screenPositionOf(declarer) == 1;
    // The skat counts for the declarer, but the account shows it only once
    // the user has seen it: laid away by the user, or at the settlement;
    // never the skat of a hand game or one another seat laid away.
    const bool skatSeen =
        inputMode == INPUT_GAME_RESULT || (ownDeclarer && shown->record().SPIELART.GEWINN_STUFE < WIN_LEVEL_HAND);
    // An unseen skat is taken off the declarer's count; for example, 14 cards count as 12, and the
    // points come from the declarer's tricks alone.
    const int counted[2] = {skatSeen ? won[0] : std::max(0, won[0] - 2), won[1]};
    const int points[2] = {skatSeen ? pile.recordPoints(PARTY_DECLARER) : pile.declarerTrickPoints(),
                           pile.recordPoints(PARTY_DEFENDERS)};
    // Points are shown only in party games from the announcing input on, and only when a pile has
    // counted cards and the labels are wanted.
    if (inputMode >= INPUT_ANNOUNCING && partyGame && (counted[0] > 0 || counted[1] > 0) && wanted) {
        for (int stack = 0; stack < 2; ++stack)
            if (counted[stack] > 0)
                out.push_back({std::to_wstring(points[stack]) + pointsWord, x() + stackX(stack) + 64,
                               y() + anchors_.labelLine + POINTS_BELOW_LINE, stack});
    }
    // The parties' names under their piles.
    if (inputMode >= INPUT_CARD_PLAY && isValidSeat(declarer)) {
        if (const PLAYER* player = table->playerAtSeat(declarer); player && won[0] > 0)
            out.push_back(
                namesLabel({player->name()}, x() + stackX(0) + 64, y() + anchors_.labelLine - NAME_ABOVE_LINE, 0));
        // The defenders' names are ordered one way when the user declares and the other way round
        // otherwise.
        const Seat first = seatAfter(declarer, ownDeclarer ? 1 : 2);
        const Seat second = seatAfter(declarer, ownDeclarer ? 2 : 1);
        const PLAYER* a = table->playerAtSeat(first);
        const PLAYER* b = table->playerAtSeat(second);
        if (won[1] > 0 && a && b)
            out.push_back(namesLabel({a->name(), b->name()}, x() + stackX(1) + 66,
                                     y() + anchors_.labelLine - NAME_ABOVE_LINE, 1));
    }
    return out;
}

void STAPEL_VIEW::draw(VORDIX_ZEICHENBEREICH& area)
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = shownOf(this, taken);
    if (!shown || !controller())
        return;
    const int h = pileHeight();
    const int top = stackTopY();
    const int drawY = top - whole(28.0 * h / 100);
    struct Stack {
        int count, x0, y, bottom, style;
    };
    std::vector<Stack> stacks;
    if (ramschPiles()) {
        for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
            const int cards = shown->cards().pile.cardsWonBy(seat);
            if (cards <= 0)
                continue;
            const int position = shown->seating().screenPositionOf(seat);
            stacks.push_back(
                {cards, ramschStackX(position) + 16, drawY - ramschLift(position), BOTTOM_LINE, position == 2 ? 0 : 2});
        }
    } else {
        // Once the lifted packet reaches its cut place, it is drawn first, so the rest of the
        // deck, drawn later, lies over it.
        const bool stackOneFirst = motion_.cutMoving && motion_.movedX[1] == cutStackX(1);
        for (int k = 0; k < 2; ++k) {
            const int stack = stackOneFirst ? 1 - k : k;
            const int count = stackCount(stack);
            if (count <= 0)
                continue;
            // During the cut each stack's bottom follows its animated line.
            const int bottom = motion_.cutMoving ? motion_.movedBottom[stack] : BOTTOM_LINE;
            stacks.push_back({count, stackX(stack) + stackXOffset(stack), drawY, bottom, stackStyle(stack)});
        }
    }
    // Piles a panel open over the table would cut (a narrow window's
    // settlement of a game without a row of tricks) wait, with their names,
    // until it closes.
    for (const Stack& stack : stacks)
        if (host_
            && host_->underOpenPanel(
                stackShape(stack.count, stack.x0, stack.y, stack.bottom, 1.0f, stack.style).shown()))
            return;
    // All stacks are drawn before any label, so plates lie above the piles.
    for (const Stack& stack : stacks)
        drawStack(area, stack.count, stack.x0, stack.y, stack.bottom, 1.0f, stack.style);
    for (const Label& label : labels())
        drawLabel(area, label);

    // Cut lines across the side of the deck.
    if (inputModeOf(this) == INPUT_CUT && controller()->mode() == PILE_DECK) {
        VORDIX_LINE line;
        const ThemeColour colour = USER_PREFS::instance().settings().themeColour[1];
        line.setColor(colour.red, colour.green, colour.blue);
        line.lineWidth = 2;
        auto cutLine = [&](int index) {
            // Each cut index lowers the line by a hundredth of pileHeight; for example, at
            // pileHeight 100, index 4 lies 95 below top.
            const int ly = y() + top + whole(h * (index + 28) / 100.0) + 63;
            line.drawLine(area, x() + stackX(0) + 45, ly, x() + stackX(0) + 21 + whole(110.0 * h / 100), ly + 2);
        };
        // The range bounds are drawn first; the chosen index is drawn last, thicker and in another
        // colour, so it lies over them.
        cutLine(STAPEL_CONTROLLER::MIN_CUT);
        cutLine(STAPEL_CONTROLLER::MAX_CUT);
        if (cutIndex_ >= 0) {
            line.setColor(999, 200, 100);
            line.lineWidth = 3;
            cutLine(cutIndex_);
        }
    }
}

std::vector<std::pair<CardId, RECTANGLE>> STAPEL_VIEW::lastTrickCards() const
{
    std::vector<std::pair<CardId, RECTANGLE>> out;
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = shownOf(this, taken);
    if (!shown || !controller() || !controller()->lastTrickShown() || !host_)
        return out;
    const STAPEL& pile = shown->cards().pile;
    const int n = pile.trickCount();
    if (n <= 0)
        return out;
    const STICH trick = pile.trick(n);
    const int leader = pile.leaderOfTrick(n);
    // The cards lie by the pile of the party that took the trick.
    const int stack = pile.partyOfTrick(n) == PARTY_DEFENDERS ? 1 : 0;
    const int h = pileHeight();
    const TableGeometry geometry = host_->geometry();
    const bool small = geometry.kind() == LayoutKind::Small;
    // Three quarters of the layout's card size, the cards spread as they lay
    // in the trick and drawn from left to right, so that every card shows
    // its corner.
    const RECTANGLE full = geometry.trickCard(1);
    const int width = whole(full.width * LAST_TRICK_SIZE);
    const int height = whole(full.height * LAST_TRICK_SIZE);
    const int baseX = x() + stackX(stack) + stackXOffset(stack) - whole(60.0 * h / 100);
    const int baseY = y() + stackTopY() - (small ? -10 : whole(40.0 * h / 100)) - height / 2;
    static constexpr int offsetX[3] = {176, 128, 88};
    static constexpr int offsetY[3] = {48, 70, 26};
    // Each card's place comes from the screen position of the seat that played it, counted from
    // the leader; without a leader the list stays empty.
    for (int j = 0; j < 3 && leader >= 0; ++j) {
        const KARTE* card = trick.card(j);
        if (!card)
            continue;
        const int position = shown->seating().screenPositionOf((leader + j) % 3);
        out.push_back({card->id(),
                       {baseX + whole(offsetX[position] * LAST_TRICK_SPREAD),
                        baseY + whole(offsetY[position] * LAST_TRICK_SPREAD), width, height}});
    }
    // Sorted by x, so drawing in order puts the right-hand card over the left-hand one's corner.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
    // Kept inside the client area.
    if (!out.empty()) {
        const int right = out.back().second.x + width;
        // Overflow on the right shifts left and overflow on the left shifts right; for example, a
        // window 800 wide with the last card ending at 810 gives −14.
        const int shiftX = std::min(0, geometry.width() - 4 - right) + std::max(0, 4 - out.front().second.x);
        int top = out.front().second.y;
        for (const auto& [id, rect] : out)
            top = std::min(top, rect.y);
        // Only a top above 4 is moved down; the bottom is not checked.
        const int shiftY = std::max(0, 4 - top);
        for (auto& entry : out) {
            entry.second.x += shiftX;
            entry.second.y += shiftY;
        }
    }
    return out;
}

void STAPEL_VIEW::drawLastTrick(VORDIX_ZEICHENBEREICH& area)
{
    for (const auto& [card, rect] : lastTrickCards())
        BILDER::instance().drawCard(card, area, rect.x, rect.y, rect.width, rect.height, 0.0f);
}

bool STAPEL_VIEW::hitsDeck(int stack, int px, int py) const
{
    const int h = pileHeight();
    if (h <= 0)
        return false;
    const float scale = cardScale();
    // This is the pointer's height below the deck's reference point; cutAt turns it into an index.
    const int u = whole(py - y() - whole(28.0 * h / 100) - stackTopY() - 66 * scale);
    const int sx = x() + stackX(stack);
    // The upper bound of 32 hundredths of h makes the largest index 32, the deck's size.
    return u >= -40 && u <= whole(32.0 * h / 100) && sx + whole(16.0 * h / 100) - 20 <= px - 25
           && px - 25 <= sx + whole(112.0 * h / 100);
}

void STAPEL_VIEW::addHitRegions(std::vector<HitRegion>& regions)
{
    // This region takes presses only while the cut input is active.
    regions.push_back(actingRegion(
        "deck",
        [this](int px, int py) { return controller() && inputModeOf(this) == INPUT_CUT && hitsDeck(0, px, py); },
        [this](int px, int py) { cutAt(px, py); }));
}

void STAPEL_VIEW::cutAt(int px, int py)
{
    if (!controller() || !hitsDeck(0, px, py))
        return;
    const int h = pileHeight();
    const float scale = cardScale();
    const int u = whole(py - y() - whole(28.0 * h / 100) - stackTopY() - 66 * scale);
    // For example, u 8 at pileHeight 80 gives index 10; performCut decides whether it is in range.
    cutIndex_ = u * 100 / h;
    controller()->performCut();
}

void STAPEL_VIEW::onKey(VORDIX_MESSAGE& message)
{
    if (!controller())
        return;
    // While no index is chosen, up or down only selects the middle, 16, and Enter does nothing.
    if (cutIndex_ < 0) {
        if (message.keyCode == KEY_UP || message.keyCode == KEY_DOWN)
            cutIndex_ = 16;
    } else if (message.keyCode == KEY_ENTER) {
        controller()->performCut();
    } else if (message.keyCode == KEY_UP) {
        // Indexes stay within 0..DECK here; the range check is left to performCut.
        cutIndex_ = std::max(0, cutIndex_ - 1);
    } else if (message.keyCode == KEY_DOWN) {
        cutIndex_ = std::min(DECK, cutIndex_ + 1);
    }
    invalidate();
}

// ---------------------------------------------------------------- animations

void STAPEL_VIEW::shakeDeck()
{
    motion_.animating = true;
    std::array<int, 16> direction{};
    VORDIX_RANDOM& random = shakeRandom();
    random.next(2); // the first draw is not used
    // Slices 1..14 each get a random direction, while slices 0 and 15 stay still.
    for (int slice = 1; slice <= 14; ++slice)
        direction[slice] = random.next(2) == 1 ? 1 : -1;
    motion_.shakeOffsets.fill(0);
    const int h = pileHeight();
    animations_.run(
        SHAKE_MS,
        [this, direction, h](double t) {
            // This is about one sine period over the shake, so offsets start and end near zero; at
            // its peak, pileHeight 100 moves a slice 42.
            const float a = std::sin(2.0f * static_cast<float>(t) * 3.14f);
            for (int slice = 1; slice <= 14; ++slice)
                motion_.shakeOffsets[slice] = whole(direction[slice] * a * 42.0 * h / 100);
            redrawNow();
        },
        [this] {
            // On completion the offsets are zeroed and the deck repainted, so no slice stays out
            // of line.
            motion_.shakeOffsets.fill(0);
            redrawNow();
            motion_.animating = false;
        });
}

void STAPEL_VIEW::moveCutStacks(int value)
{
    const int delay = table_animation::playSpeed();
    // For example, value 22 lifts 10 cards, which gives H1 53 and H0 77 below.
    motion_.liftedCount = DECK - value;
    motion_.cutMoving = true;
    const int d1 = delay / 80 + 20;
    const int d2 = delay / 150 + 20;
    const int x0 = cutStackX(0);
    const int x1 = cutStackX(1);
    // The first move of each packet covers two thirds of the way; the second finishes it.
    const int D = 2 * (x1 - x0) / 3;
    motion_.movedX = {x0, x0};
    motion_.movedBottom = {BOTTOM_LINE, BOTTOM_LINE};
    const int H1 = 2 * motion_.liftedCount + 33;
    const int H0 = 97 - 2 * motion_.liftedCount;
    VORDIX_BITMAP* top = stackImage(1, true);
    const int imageWidth = top ? top->getWidth() : 150;
    // Only this rect is repainted on each frame; it spans both stack places, the image width and
    // 200 down.
    const RECTANGLE rect{x() + std::min(x0, x1), y() + stackTopY() - 40, std::abs(x1 - x0) + imageWidth + 32, 200};
    auto place = [this, rect](int stack, int px, int bottom) {
        motion_.movedX[stack] = px;
        motion_.movedBottom[stack] = bottom;
        repaintRect(rect);
    };
    std::vector<TableAnimations::Step> steps;
    // 1: the lifted packet rises off the deck; 2: it is set down at its place.
    steps.push_back(
        {d1, nullptr, [=, this](double t) { place(1, x0 + whole(D * t), H1 + whole(20 * (1 - t) * (1 - t))); }});
    steps.push_back({d2, nullptr, [=, this](double t) {
                         // It then slides to x1 while its bottom moves from H1 to BOTTOM_LINE.
                         place(1, whole((x0 + D) * (1 - t) + x1 * t), H1 + whole((BOTTOM_LINE - H1) * t * t));
                     }});
    steps.push_back({delay / 20,
                     [=, this] {
                         place(1, x1, BOTTOM_LINE);
                         playEffect(L"abheben");
                     },
                     nullptr});
    // 3: the rest of the deck rises; 4: it goes onto the packet.
    steps.push_back({d1, nullptr, [=, this](double t) {
                         // The deck's rest moves its bottom from BOTTOM_LINE to H0 while it
                         // crosses two thirds of the way.
                         place(0, x0 + whole(D * t), H0 + whole((BOTTOM_LINE - H0) * (1 - t) * (1 - t)));
                     }});
    steps.push_back(
        {d2, nullptr, [=, this](double t) { place(0, whole((x0 + D) * (1 - t) + x1 * t), H0 + whole(20 * t * t)); }});
    const int after = delay / 5;
    steps.push_back({after,
                     [=, this] {
                         place(0, x1, H0 + 20);
                         // The mode becomes PILE_CUT when the rest lands, so stackCount puts all
                         // 32 on stack 1; PILE_TRICKS follows after the final delay/5 wait.
                         motion_.cutMoving = false;
                         if (controller())
                             controller()->setMode(PILE_CUT);
                         invalidate();
                         playEffect(L"abheben");
                     },
                     nullptr});
    animations_.runSteps(std::move(steps), [this] {
        if (controller())
            controller()->setMode(PILE_TRICKS);
        invalidate();
    });
}
