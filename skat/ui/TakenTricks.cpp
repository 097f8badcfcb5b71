#include "skat/ui/TakenTricks.h"

#include "skat/app/Bilder.h"
#include "skat/engine/Stapel.h"
#include "skat/engine/Stich.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/SeatPictures.h"
#include "skat/ui/TableBackground.h"
#include "vordix/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// How far the trick of that age lies above the newest one's place.
double liftOf(int age) { return (1.0 - std::pow(0.93, age)) * 52.0 / 0.07; }

// Where the stack of count tricks stands: the base the lifts are taken
// from, and how much the lifts (and the steps between the cards of one
// trick) shrink to fit.
struct StackFit {
    double baseY = 0;
    double squeeze = 1;
};

// The oldest trick no higher than the cloth's top, so that late in a game
// the tricks do not climb over the table's rim, and inside the client below
// the menu bar where a small window cuts the table's far side; the last
// trick's cards showing their tops above the trick on the table (which a
// low window lifts). The stack rises, and shrinks, for that.
StackFit fitStack(const TableGeometry& where, int count)
{
    const LayoutKind kind = where.kind();
    StackFit fit;
    fit.baseY = where.layout[TableLayout::MIDDLE_Y] + where.originY + (kind == LayoutKind::Portrait ? 26 : -38);
    VORDIX_BITMAP& background = BILDER::instance().tableImage(TableBackground::PICTURE);
    const BackgroundFit picture = background.isLoaded() ? fitBackground(where.clientWidth, where.clientHeight,
                                                                        background.getWidth(), background.getHeight())
                                                        : BackgroundFit{};
    const int top = std::max(tableClothTop(kind, where.originY, picture), where.topInset);
    fit.squeeze = std::min(1.0, std::max(0.0, fit.baseY - top) / liftOf(count));
    int trickTop = where.trickCard(0).y;
    for (int seat = 1; seat < 3; ++seat)
        trickTop = std::min(trickTop, where.trickCard(seat).y);
    const double lastRowBottom = liftOf(1) - 2 * 11 * 0.93; // of its lowest card's top, above the base
    if (fit.baseY - fit.squeeze * lastRowBottom > trickTop - TAKEN_TOP_SHOWN) {
        const double span = liftOf(count) - lastRowBottom;
        if (span > 0)
            fit.squeeze = std::clamp((trickTop - TAKEN_TOP_SHOWN - top) / span, 0.0, 1.0);
        fit.baseY = trickTop - TAKEN_TOP_SHOWN + fit.squeeze * lastRowBottom;
    }
    return fit;
}

// Where card j of the trick of that age lies in a stack of count tricks
// fitted as given.
RECTANGLE cardRectIn(const TableGeometry& where, const StackFit& fit, int age, int count, int j, int position)
{
    const int baseX = where.layout[TableLayout::MIDDLE_X] + where.originX;
    const double f = std::pow(0.93, age);
    const int p = position == 0 ? 176 : position == 1 ? 128 : 88;
    const int x = baseX + static_cast<int>(p + 0.5 * (148 - p) * age / count);
    const int y = static_cast<int>(fit.baseY) - static_cast<int>((liftOf(age) - 11 * j * f) * fit.squeeze);
    return {x, y, static_cast<int>(144 * f), static_cast<int>(216 * f)};
}

} // namespace

RECTANGLE takenCardRect(const TableGeometry& where, int age, int count, int j, int position)
{
    return cardRectIn(where, fitStack(where, count), age, count, j, position);
}

int shownTakenTricks(const TableGeometry& where, int count)
{
    // Within a trick the later cards lie lower: an older trick shows the
    // least of its last card's top, above the first card of the trick
    // taken after it.
    auto topsShow = [&](int shown) {
        const StackFit fit = fitStack(where, shown);
        for (int age = 2; age <= shown; ++age)
            if (cardRectIn(where, fit, age, shown, 2, 0).y + OLDER_TAKEN_TOP_SHOWN
                > cardRectIn(where, fit, age - 1, shown, 0, 0).y)
                return false;
        return true;
    };
    int shown = count;
    while (shown > 1 && !topsShow(shown))
        --shown;
    return std::max(shown, 0);
}

void paintTakenTricks(VORDIX_ZEICHENBEREICH& area, const TableGeometry& table, const STAPEL& pile,
                      const RECTANGLE& gameLine)
{
    const int count = pile.trickCount();
    if (table.kind() == LayoutKind::Small || count <= 0)
        return;
    // On a narrow window the game line in the corner reaches over the
    // stack's columns: the stack keeps below it.
    TableGeometry where = table;
    const int stackLeft = where.layout[TableLayout::MIDDLE_X] + where.originX + 88;
    if (gameLine.width > 0 && gameLine.x + gameLine.width > stackLeft)
        where.topInset = std::max(where.topInset, gameLine.y + gameLine.height + 2);
    const int shown = shownTakenTricks(where, count);
    const StackFit fit = fitStack(where, shown);
    BILDER& images = BILDER::instance();
    VORDIX_BITMAP& shadow = images.tableImage(17);
    for (int k = count - shown + 1; k <= count; ++k) {
        const int age = count - k + 1;
        const double g = std::pow(0.96, age);
        const STICH trick = pile.trick(k);
        const int leader = pile.leaderOfTrick(k);
        // From left to right (screen positions 2, 1, 0), each card over the
        // one before: every card's corner index shows, also where the stack
        // is squeezed.
        for (int position = 2; position >= 0; --position) {
            const int j = (position - leader + 3) % 3; // the screen position of a local seat is the seat
            const KARTE* card = trick.card(j);
            if (!card || !isRealCard(card->id()))
                continue;
            const RECTANGLE r = cardRectIn(where, fit, age, shown, j, position);
            images.drawCard(card->id(), area, r.x, r.y, r.width, r.height, 0.0f);
            noteDrawn("taken", std::to_string(age) + "." + std::to_string(j), r);
            if (shadow.isLoaded())
                shadow.drawWithTransparency(area, r.x, r.y, r.width, r.height, static_cast<float>(1.1 - g), 0.0f);
        }
    }
}
