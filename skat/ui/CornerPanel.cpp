#include "skat/ui/CornerPanel.h"

#include "skat/app/Bilder.h"
#include "skat/app/UserPrefs.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/LabelPlate.h"
#include "skat/ui/ReizenView.h"
#include "skat/ui/TableButtons.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextStyle.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Bitmap.h"
#include "vordix/Text.h"

#include <algorithm>
#include <array>
#include <string>

using namespace table_text_style;

namespace {

constexpr int UI_INFO_LEFT = 15;
constexpr int UI_INFO_MIDDLE = 16;
constexpr int UI_INFO_RIGHT = 17;
// The game line's height in the corner panel, and the totals' box below it.
constexpr int INFO_LINE_HEIGHT = 26;
constexpr int TOTALS_HEIGHT = 54;
// The game line keeps this far from the icons in the top right corner.
constexpr int INFO_ICON_GAP = 8;
constexpr wchar_t ELLIPSIS[] = L"\u2026";
// The plate's height, and the room it keeps to a panel open over the table
// (its ends and a gap).
constexpr int PLATE_HEIGHT = 27;
constexpr int PANEL_CLEARANCE = 40;

// The game line: white, bold, 12 pt.
void styleLine(VORDIX_TEXT& line)
{
    line.size = 12;
    line.setColor(999, 999, 999);
    line.styleBits = VORDIX_TEXT::BOLD;
    line.horizontalAlign = 0;
}

} // namespace

CornerPanel::CornerPanel(const TABLE_VIEW_HOST& host, const TableButtons& buttons, const REIZEN_CONTROLLER& bidding)
    : host_(host)
    , buttons_(buttons)
    , bidding_(bidding)
{
}

CornerPanel::Line CornerPanel::layoutLine(const TableSnapshot& table) const
{
    const TableInputState& input = host_.inputState();
    const bool smallLayout = host_.geometry().kind() == LayoutKind::Small;
    Line result;
    VORDIX_TEXT line;
    styleLine(line);
    table_texts::InfoLineContext context;
    context.inputMode = input.mode;
    context.biddingMode = bidding_.mode();
    context.offeredValue = bidding_.value();
    // The panel starts right of the score-sheet icon in the corner and ends
    // short of the icons in the other corner (the light bulb first).
    const SKAT_BUTTON& sheetIcon = buttons_[BUTTON_SCORE_SHEET];
    const int iconRight =
        sheetIcon.image() && sheetIcon.image()->isLoaded() ? sheetIcon.x() + sheetIcon.image()->getWidth() : 0;
    result.left = std::max(18, iconRight + 4);
    result.top = top();
    BILDER& images = BILDER::instance();
    VORDIX_BITMAP& rightEnd = images.uiImage(UI_INFO_RIGHT);
    result.rightEndWidth = rightEnd.isLoaded() ? rightEnd.getWidth() : 0;
    const int ends = 11 + 2 + result.rightEndWidth;
    int room = iconsLeft() - INFO_ICON_GAP - result.left - ends;
    // A panel open over the table right of the line's start (the
    // settlement's) ends the line short of it: a long title ("Wiederholung
    // des letzten Spieles") is cut rather than left out under the panel.
    const RECTANGLE panel = host_.openPanel();
    if (panel.width > 0 && panel.x > result.left && panel.y < result.top + PLATE_HEIGHT
        && result.top < panel.y + panel.height)
        room = std::min(room, panel.x - result.left - PANEL_CLEARANCE);
    TextExtent e;
    for (int build = 0; build < 6; ++build) {
        if (context.inputMode == INPUT_GAME_RESULT)
            context.inputMode = INPUT_NONE;
        line.text = table_texts::gameInfoLine(table, context);
        e = measure(line);
        if ((e.width <= room && (!smallLayout || e.width < 370)) || context.shortForm)
            break;
        context.shortForm = true;
    }
    // Still too long (an exercise's title, long names): cut after a word.
    while (e.width > room && !line.text.empty()) {
        std::wstring text = line.text;
        if (text.ends_with(ELLIPSIS))
            text.resize(text.size() - 1);
        const std::size_t blank = text.find_last_of(L' ');
        if (blank == std::wstring::npos || blank == 0)
            break;
        text.resize(text.find_last_not_of(L" ,:-", blank) + 1);
        line.text = text + ELLIPSIS;
        e = measure(line);
    }
    // A title of one word too long for the room ("Netzwerkspiel (Teilnehmer)"
    // beside the settlement's panel) is cut within the word, not left out.
    if (e.width > room && room > 0) {
        line.fitToWidth(room, line.size);
        e = measure(line);
    }
    result.text = line.text;
    result.compact = smallLayout && input.mode != INPUT_GAME_RESULT && table.currentIndex() != STATE_EINGEPASST;
    result.width = result.compact ? e.width : std::max(e.width, std::min(84, room));
    return result;
}

RECTANGLE CornerPanel::plateOf(const Line& line)
{
    if (line.text.empty())
        return {0, 0, 0, 0};
    const RECTANGLE seen = BILDER::instance().uiImage(UI_INFO_MIDDLE).opaqueRect();
    return {line.left, line.top + seen.y, 11 + line.width + 2 + line.rightEndWidth, seen.height};
}

RECTANGLE CornerPanel::lineRect(const TableSnapshot& table) const { return plateOf(layoutLine(table)); }

void CornerPanel::paint(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown)
{
    const TableSnapshot* table = &shown;
    const Line info = layoutLine(shown);
    VORDIX_TEXT line;
    styleLine(line);
    line.text = info.text;
    const bool smallLayout = host_.geometry().kind() == LayoutKind::Small;
    const int left = info.left;
    const int top = info.top;
    const int W = info.width;
    const bool compact = info.compact;
    BILDER& images = BILDER::instance();
    VORDIX_BITMAP& leftEnd = images.uiImage(UI_INFO_LEFT);
    VORDIX_BITMAP& middle = images.uiImage(UI_INFO_MIDDLE);
    VORDIX_BITMAP& rightEnd = images.uiImage(UI_INFO_RIGHT);
    // What a panel open over the table would cut (a narrow window's
    // settlement covers the corner) waits until it closes.
    if (!line.text.empty() && !host_.underOpenPanel({left, top, W + PANEL_CLEARANCE, PLATE_HEIGHT})) {
        if (leftEnd.isLoaded())
            leftEnd.draw(area, left, top);
        if (middle.isLoaded())
            middle.drawWithoutRotation(area, left + 11, top, W + 2, PLATE_HEIGHT);
        if (rightEnd.isLoaded())
            rightEnd.draw(area, left + 11 + W + 2, top);
        line.drawText(area, left + 12, top + 19);
        noteDrawn("panel", "info", plateOf(info));
    }
    if (compact)
        return;

    // The score box: the three names and their totals.
    VORDIX_TEXT entry;
    entry.size = 12;
    entry.setColor(999, 999, 999);
    const USER_PREFS& prefs = USER_PREFS::instance();
    int nameWidth = 0;
    int totalWidth = 0;
    std::array<std::wstring, 3> totals;
    // At a network table the columns belong to the seated players, not to
    // the names this program keeps for its own games.
    std::array<std::wstring, 3> names;
    for (std::size_t k = 0; k < 3; ++k)
        names[k] = table->isNetworkGame() && !table->sheet().names[k].empty() ? table->sheet().names[k]
                                                                              : prefs.settings().playerNames[k];
    for (int k = 0; k < 3; ++k) {
        entry.text = names[k];
        nameWidth = std::max(nameWidth, measure(entry).width);
        totals[k] = std::to_wstring(table->sheet().lastRowPoints(k));
        entry.text = totals[k];
        totalWidth = std::max(totalWidth, measure(entry).width);
    }
    const int boxWidth = std::max(120, nameWidth + totalWidth + 24);
    int boxLeft = left - 2;
    int boxTop = top + INFO_LINE_HEIGHT;
    if (smallLayout) {
        // Below the game line lies the left hand: the box stands in the
        // middle of the small table, empty at the game's end.
        const TableGeometry where = host_.geometry();
        const RECTANGLE first = where.skatPlace(0);
        const RECTANGLE second = where.skatPlace(1);
        boxLeft = (first.x + second.x + second.width) / 2 - boxWidth / 2;
        boxTop = first.y;
    }
    if (host_.underOpenPanel({boxLeft, boxTop, boxWidth, TOTALS_HEIGHT}))
        return;
    fillRoundedBox(area, {boxLeft, boxTop, boxWidth, TOTALS_HEIGHT}, 9, 0, 0, 0, 0.6f);
    noteDrawn("panel", "totals", {boxLeft, boxTop, boxWidth, TOTALS_HEIGHT});
    for (int k = 0; k < 3; ++k) {
        const int baseline = boxTop + 16 + 16 * k;
        entry.horizontalAlign = 0;
        entry.text = names[k];
        entry.drawText(area, boxLeft + 7, baseline);
        entry.horizontalAlign = 2;
        entry.text = totals[k];
        entry.drawText(area, boxLeft + boxWidth - 6, baseline);
    }
}

int CornerPanel::iconsLeft() const
{
    int leftmost = host_.geometry().width();
    for (const int index : {BUTTON_ASSISTANCE, BUTTON_HELP, BUTTON_SETTINGS, BUTTON_FULL_SCREEN}) {
        const SKAT_BUTTON& icon = buttons_[index];
        if (icon.visible() && icon.image() && icon.image()->isLoaded())
            leftmost = std::min(leftmost, icon.shownRect().x);
    }
    return leftmost;
}

// Level with the score sheet's icon, whose top is cut by the window's edge
// (or lies under the menu bar in full screen).
int CornerPanel::top() const { return std::max(1, buttons_[BUTTON_SCORE_SHEET].y() + 5); }

int CornerPanel::bottom() const { return top() + INFO_LINE_HEIGHT + TOTALS_HEIGHT; }
