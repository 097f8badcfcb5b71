#include "skat/ui/TableBackground.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/ui/SeatPictures.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Area.h"
#include "vordix/Zeichenbereich.h"

void TableBackground::draw(VORDIX_ZEICHENBEREICH& area, const Key& key, const TableGeometry& where, int glow,
                           const TableSnapshot* table)
{
    if (!(key == key_) || !picture_.isLoaded()) {
        key_ = key;
        ++paints_;
        VORDIX_ZEICHENBEREICH cache(&picture_, key.width, key.height);
        cache.beginPaint();
        paint(cache, key.width, key.height, where, glow, table);
        cache.endPaint();
    }
    picture_.draw(area, 0, 0);
}

void TableBackground::paint(VORDIX_ZEICHENBEREICH& area, int W, int H, const TableGeometry& where, int glow,
                            const TableSnapshot* table)
{
    BILDER& images = BILDER::instance();
    VORDIX_BITMAP& image = images.tableImage(PICTURE);
    const USER_PREFS& prefs = USER_PREFS::instance();
    const int w = image.isLoaded() ? image.getWidth() : W;
    const int h = image.isLoaded() ? image.getHeight() : H;
    const BackgroundFit fit = fitBackground(W, H, w, h);
    const LayoutKind kind = where.kind();
    const int x0 = where.originX;
    const int y0 = where.originY;
    // The small layout's table stands in the room the large picture shows.
    const bool room = kind == LayoutKind::Small && image.isLoaded() && smallLayoutRoom().isLoaded();
    if (room)
        drawSmallLayoutRoom(smallLayoutRoom(), area, x0, y0, W, H);
    else if (W > w || H > h || !image.isLoaded()) {
        VORDIX_AREA fill;
        const ThemeColour& colour = prefs.settings().themeColour[0];
        fill.setColor(colour.red, colour.green, colour.blue);
        fill.fillRect(area, {0, 0, W, H});
    }
    if (!image.isLoaded())
        return;
    drawBackgroundSides(image, area, kind, x0, y0, fit, W);
    drawTableBackground(image, area, kind, x0, y0, fit);
    // The glow of the seat to act stands where no own picture does.
    const bool pictures = paintSeatPictures(area, fit, where, table);
    if (!pictures && prefs.settings().tableTheme != USER_PREFS::THEME_MONO && glow >= 0) {
        VORDIX_BITMAP& eyes = images.smallImage(glow);
        if (eyes.isLoaded()) {
            switch (kind) {
            case LayoutKind::Landscape:
                if (fit.scale <= 1.0f)
                    eyes.draw(area, x0 + 100, y0 + 73);
                else
                    eyes.drawRotated(area, static_cast<int>(x0 - 208 - fit.offsetX),
                                     static_cast<int>(y0 - 128 - fit.offsetY),
                                     static_cast<int>(eyes.getWidth() * fit.scale),
                                     static_cast<int>(eyes.getHeight() * fit.scale), 0.0f);
                break;
            case LayoutKind::Portrait: eyes.draw(area, x0 - 19, y0 + 201); break;
            case LayoutKind::Small: eyes.draw(area, x0 + 50, y0 + 50); break;
            }
        }
    }
}

VORDIX_BITMAP& TableBackground::smallLayoutRoom()
{
    const int theme = USER_PREFS::instance().settings().tableTheme;
    if (!smallLayoutRoom_.isLoaded() || smallLayoutRoomTheme_ != theme) {
        smallLayoutRoomTheme_ = theme;
        smallLayoutRoom_.load(skat::resourceFile({L"Grafik"}, BILDER::tableImageFile(PICTURE, theme, true)));
    }
    return smallLayoutRoom_;
}

bool TableBackground::paintSeatPictures(VORDIX_ZEICHENBEREICH& area, const BackgroundFit& fit,
                                        const TableGeometry& where, const TableSnapshot* table)
{
    if (!table || USER_PREFS::instance().settings().tableTheme == USER_PREFS::THEME_MONO)
        return false;
    BILDER& images = BILDER::instance();
    VORDIX_BITMAP& seatLayer = images.tableImage(3);
    const LayoutKind kind = where.kind();
    bool drawn = false;
    // The left seat is screen position 2, the right one position 0.
    for (int position : {2, 0}) {
        const PLAYER* player = playerAtScreenPosition(&table->table(), table->seating(), position);
        const VORDIX_BITMAP* picture = player ? player->picture() : nullptr;
        if (!picture || !picture->isLoaded())
            continue;
        const RECTANGLE frame = seatPictureFrame(kind, where.originX, where.originY, fit, position == 2);
        // The seat layer's frame of this seat only, and the face inside it.
        if (seatLayer.isLoaded()) {
            area.setClip(frame.x, frame.y, frame.width, frame.height);
            drawTableBackground(seatLayer, area, kind, where.originX, where.originY, fit);
            area.resetClip();
        }
        // The right player looks to the middle of the table, too.
        VORDIX_BITMAP mirrored;
        const int w = picture->getWidth();
        const bool turned =
            position == 0
            && mirrored.createTransformed(*picture, w, 0, -w, picture->getHeight(), w, picture->getHeight());
        drawPictureInBox(turned ? mirrored : *picture, area, seatPictureArea(frame));
        drawn = true;
    }
    return drawn;
}
