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

RECTANGLE takenCardRect(const TableGeometry& where, int age, int count, int j, int position)
{
    const LayoutKind kind = where.kind();
    const int baseX = where.layout[TableLayout::MIDDLE_X] + where.originX;
    double baseY = where.layout[TableLayout::MIDDLE_Y] + where.originY + (kind == LayoutKind::Portrait ? 26 : -38);
    // Each older trick lies higher; the oldest no higher than the cloth's
    // top, so that late in a game the tricks do not climb over the table's
    // rim, and inside the client below the menu bar where a small window
    // cuts the table's far side. The lifts, and the steps between the
    // cards of one trick, shrink alike when needed, so that every card's
    // top shows above the tricks taken after it.
    auto liftOf = [](int a) { return (1.0 - std::pow(0.93, a)) * 52.0 / 0.07; };
    VORDIX_BITMAP& background = BILDER::instance().tableImage(TableBackground::PICTURE);
    const BackgroundFit fit = background.isLoaded() ? fitBackground(where.clientWidth, where.clientHeight,
                                                                    background.getWidth(), background.getHeight())
                                                    : BackgroundFit{};
    const int top = std::max(tableClothTop(kind, where.originY, fit), where.topInset);
    double squeeze = std::min(1.0, std::max(0.0, baseY - top) / liftOf(count));
    // The last trick's cards show their tops above the trick on the table
    // (which a low window lifts): the stack rises, and shrinks, for that.
    int trickTop = where.trickCard(0).y;
    for (int seat = 1; seat < 3; ++seat)
        trickTop = std::min(trickTop, where.trickCard(seat).y);
    const double lastRowBottom = liftOf(1) - 2 * 11 * 0.93; // of its lowest card's top, above the base
    if (baseY - squeeze * lastRowBottom > trickTop - TAKEN_TOP_SHOWN) {
        const double span = liftOf(count) - lastRowBottom;
        if (span > 0)
            squeeze = std::clamp((trickTop - TAKEN_TOP_SHOWN - top) / span, 0.0, 1.0);
        baseY = trickTop - TAKEN_TOP_SHOWN + squeeze * lastRowBottom;
    }
    const double f = std::pow(0.93, age);
    const int p = position == 0 ? 176 : position == 1 ? 128 : 88;
    const int x = baseX + static_cast<int>(p + 0.5 * (148 - p) * age / count);
    const int y = static_cast<int>(baseY) - static_cast<int>((liftOf(age) - 11 * j * f) * squeeze);
    return {x, y, static_cast<int>(144 * f), static_cast<int>(216 * f)};
}

void paintTakenTricks(VORDIX_ZEICHENBEREICH& area, const TableGeometry& where, const STAPEL& pile)
{
    const int count = pile.trickCount();
    if (where.kind() == LayoutKind::Small || count <= 0)
        return;
    BILDER& images = BILDER::instance();
    VORDIX_BITMAP& shadow = images.tableImage(17);
    for (int k = 1; k <= count; ++k) {
        const int age = count - k + 1;
        const double g = std::pow(0.96, age);
        const STICH trick = pile.trick(k);
        const int leader = pile.leaderOfTrick(k);
        for (int j = 0; j < 3; ++j) {
            const KARTE* card = trick.card(j);
            if (!card || !isRealCard(card->id()))
                continue;
            const int position = (leader + j) % 3; // the screen position of a local seat is the seat
            const RECTANGLE r = takenCardRect(where, age, count, j, position);
            images.drawCard(card->id(), area, r.x, r.y, r.width, r.height, 0.0f);
            noteDrawn("taken", std::to_string(age) + "." + std::to_string(j), r);
            if (shadow.isLoaded())
                shadow.drawWithTransparency(area, r.x, r.y, r.width, r.height, static_cast<float>(1.1 - g), 0.0f);
        }
    }
}
