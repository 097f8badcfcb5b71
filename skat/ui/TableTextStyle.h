#pragma once
// What the painters of the table's texts share: a text's measured extent
// around its baseline, the table theme's colours, and the players seated at
// the table shown. GUI thread only.

#include "skat/app/UserPrefs.h"

class PLAYER;
class TableSnapshot;
class VORDIX_GRAPHICS_OBJECT;
class VORDIX_TEXT;

namespace table_text_style {

// The text's extent around its baseline: the measured height split into the
// part above the baseline and the part below.
struct TextExtent {
    int width = 0;
    int height = 0;
    int above() const { return height * 4 / 5; }
    int below() const { return height - above(); }
};

TextExtent measure(VORDIX_TEXT& text);

// The user's table theme (USER_PREFS::THEME_...) and its text colour.
int theme();
ThemeColour themeColour();
void setColour(VORDIX_GRAPHICS_OBJECT& object, const ThemeColour& c, float opacity = 1.0f);
// Black.
void setDefaultColour(VORDIX_GRAPHICS_OBJECT& object, float opacity = 1.0f);

// The player in a seat of the table shown, and its kind; none for a seat
// that is not one.
PLAYER* playerAt(const TableSnapshot& table, int seat);
int kindAt(const TableSnapshot& table, int seat);

} // namespace table_text_style
