/*
 * Keeps the game table's background as a cached bitmap and repaints it only when the Key passed to
 * draw differs from the stored one or the cache is not loaded. draw repaints through paint into
 * that cache, copies the cache to the target area, and passes the glow's lit rectangle to
 * noteDrawn. paint lays the room or a fill, the sides and the table picture, then the seat
 * pictures, and places the glow image only when no seat picture was drawn. light_ and
 * lightPosition_ carry the glow from paint to the draws that follow.
 */
#include "skat/ui/TableBackground.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/SeatPictures.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Area.h"
#include "vordix/Zeichenbereich.h"

void TableBackground::draw(VORDIX_ZEICHENBEREICH& area, const Key& key, const TableGeometry& where, int glow,
                           const TableSnapshot* table)
{
    // A changed key or a cache not yet loaded (the first draw) triggers a repaint. The key is
    // stored before painting, and paints_ counts each repaint.
    if (!(key == key_) || !picture_.isLoaded()) {
        key_ = key;
        ++paints_;
        VORDIX_ZEICHENBEREICH cache(&picture_, key.width, key.height);
        cache.beginPaint();
        paint(cache, key.width, key.height, where, glow, table);
        cache.endPaint();
    }
    picture_.draw(area, 0, 0);
    // Position 0 is labelled "right", 2 "left" and anything else "own". light_ is reset at each
    // repaint and stays empty when that paint drew no glow.
    noteDrawn("light", lightPosition_ == 0 ? "right" : lightPosition_ == 2 ? "left" : "own", light_);
}

void TableBackground::paint(VORDIX_ZEICHENBEREICH& area, int W, int H, const TableGeometry& where, int glow,
                            const TableSnapshot* table)
{
    BILDER& images = BILDER::instance();
    VORDIX_BITMAP& image = images.tableImage(PICTURE);
    const USER_PREFS& prefs = USER_PREFS::instance();
    // Without the table image its size falls back to the client size, so the fit is computed as if
    // picture and area matched.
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
    // Without the table image only the fill stands: no sides, table, seat pictures or glow.
    if (!image.isLoaded())
        return;
    drawBackgroundSides(image, area, kind, x0, y0, fit, W);
    drawTableBackground(image, area, kind, x0, y0, fit);
    // The glow of the seat to act stands where no own picture does.
    light_ = {};
    const bool pictures = paintSeatPictures(area, fit, where, table);
    // The glow needs a theme other than mono and a glow of 0 or more (-1 means none). It is
    // skipped once a seat picture was drawn.
    if (!pictures && prefs.settings().tableTheme != USER_PREFS::THEME_MONO && glow >= 0) {
        VORDIX_BITMAP& eyes = images.smallImage(glow);
        if (eyes.isLoaded()) {
            // The seats keep their size where the table's picture is
            // stretched: so does their light, which stays on them.
            int x = x0 + 100;
            // Fixed offsets from the layout origin, not scaled by the fit: landscape +100/+73,
            // portrait −19/+201, small +50/+50.
            int y = y0 + 73;
            if (kind == LayoutKind::Portrait)
                x = x0 - 19, y = y0 + 201;
            else if (kind == LayoutKind::Small)
                x = x0 + 50, y = y0 + 50;
            eyes.draw(area, x, y);
            const RECTANGLE lit = eyes.opaqueRect();
            // light_ covers only the opaque part of the glow image, in area coordinates.
            light_ = {x + lit.x, y + lit.y, lit.width, lit.height};
            lightPosition_ = glow;
        }
    }
}

VORDIX_BITMAP& TableBackground::smallLayoutRoom()
{
    const int theme = USER_PREFS::instance().settings().tableTheme;
    // Reloads when nothing is loaded or the theme differs from the last load; a load that fails is
    // tried again at the next call.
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
            // The clip limits the seat layer's redraw to this seat's frame, so the layer does not
            // cover the rest of the table.
            area.setClip(frame.x, frame.y, frame.width, frame.height);
            drawTableBackground(seatLayer, area, kind, where.originX, where.originY, fit);
            area.resetClip();
        }
        // The right player looks to the middle of the table, too.
        VORDIX_BITMAP mirrored;
        const int w = picture->getWidth();
        // Only the right seat's picture is mirrored; if creating the mirrored bitmap fails, the
        // picture is drawn unchanged.
        const bool turned =
            position == 0
            && mirrored.createTransformed(*picture, w, 0, -w, picture->getHeight(), w, picture->getHeight());
        drawPictureInBox(turned ? mirrored : *picture, area, seatPictureArea(frame));
        drawn = true;
    }
    return drawn;
}
