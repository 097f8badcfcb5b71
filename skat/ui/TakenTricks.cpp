#include "skat/ui/TakenTricks.h"

#include "skat/app/Bilder.h"
#include "skat/engine/Stapel.h"
#include "skat/engine/Stich.h"
#include "skat/ui/SeatPictures.h"
#include "skat/ui/TableBackground.h"
#include "vordix/Bitmap.h"

#include <algorithm>
#include <cmath>

RECTANGLE takenCardRect(const TableGeometry& where, int age, int count, int j, int position)
{
    const LayoutKind kind = where.kind();
    const int baseX = where.layout[TableLayout::MIDDLE_X] + where.originX;
    const int baseY = where.layout[TableLayout::MIDDLE_Y] + where.originY + (kind == LayoutKind::Portrait ? 26 : -38);
    // Each older trick lies higher; the oldest no higher than the cloth's
    // top, so that late in a game the tricks do not climb over the table's
    // rim (and under the menu bar). The lifts shrink alike when needed.
    auto liftOf = [](int a) { return (1.0 - std::pow(0.93, a)) * 52.0 / 0.07; };
    VORDIX_BITMAP& background = BILDER::instance().tableImage(TableBackground::PICTURE);
    const BackgroundFit fit = background.isLoaded() ? fitBackground(where.clientWidth, where.clientHeight,
                                                                    background.getWidth(), background.getHeight())
                                                    : BackgroundFit{};
    const double room = std::max(0, baseY - tableClothTop(kind, where.originY, fit));
    const double squeeze = std::min(1.0, room / liftOf(count));
    const double f = std::pow(0.93, age);
    const int p = position == 0 ? 176 : position == 1 ? 128 : 88;
    const int x = baseX + static_cast<int>(p + 0.5 * (148 - p) * age / count);
    const int y = baseY - static_cast<int>(liftOf(age) * squeeze - 11 * j * f);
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
            if (shadow.isLoaded())
                shadow.drawWithTransparency(area, r.x, r.y, r.width, r.height, static_cast<float>(1.1 - g), 0.0f);
        }
    }
}
