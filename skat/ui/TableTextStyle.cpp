/*
 * Small helpers shared by the text painters. measure wraps measureText into a TextExtent. theme
 * and themeColour read the user prefs on each call. setColour and setDefaultColour set colour and
 * opacity together. playerAt and kindAt look up a seat's player, giving null or PLAYER_KIND_NONE
 * for a seat that isValidSeat rejects or that is empty.
 */
#include "skat/ui/TableTextStyle.h"

#include "skat/engine/Player.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Text.h"

namespace table_text_style {

TextExtent measure(VORDIX_TEXT& text)
{
    TextExtent e;
    text.measureText(e.width, e.height);
    return e;
}

int theme() { return USER_PREFS::instance().settings().tableTheme; }

ThemeColour themeColour() { return USER_PREFS::instance().themeColours(); }

void setColour(VORDIX_GRAPHICS_OBJECT& object, const ThemeColour& c, float opacity)
{
    object.setColor(c.red, c.green, c.blue);
    object.opacity = opacity;
}

void setDefaultColour(VORDIX_GRAPHICS_OBJECT& object, float opacity)
{
    object.setColor(0, 0, 0);
    object.opacity = opacity;
}

PLAYER* playerAt(const TableSnapshot& table, int seat)
{
    return isValidSeat(seat) ? table.playerAtSeat(static_cast<Seat>(seat)) : nullptr;
}

int kindAt(const TableSnapshot& table, int seat)
{
    PLAYER* p = playerAt(table, seat);
    return p ? p->kind() : PLAYER_KIND_NONE;
}

} // namespace table_text_style
