#include "skat/ui/TableTextPainter.h"

#include "skat/app/Bilder.h"
#include "skat/app/OpenAdviceText.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/HandFan.h"
#include "skat/ui/LabelPlate.h"
#include "skat/ui/SeatPictures.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/StatusAdvice.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Area.h"
#include "vordix/Bitmap.h"
#include "vordix/File.h"
#include "vordix/Line.h"
#include "vordix/Zeichenbereich.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int UI_INFO_LEFT = 15;
constexpr int UI_INFO_MIDDLE = 16;
constexpr int UI_INFO_RIGHT = 17;
// The game line's height in the corner panel, and the totals' box below it.
constexpr int INFO_LINE_HEIGHT = 26;
constexpr int TOTALS_HEIGHT = 54;
// In the small layout a side seat's name stands this far above its role.
constexpr int SMALL_NAME_ROOM = 18;

ThemeColour themeColour() { return USER_PREFS::instance().themeColours(); }
int theme() { return USER_PREFS::instance().tableTheme; }

void setColour(VORDIX_GRAPHICS_OBJECT& object, const ThemeColour& c, float opacity = 1.0f)
{
    object.setColor(c.red, c.green, c.blue);
    object.opacity = opacity;
}

void setDefaultColour(VORDIX_GRAPHICS_OBJECT& object, float opacity = 1.0f)
{
    object.setColor(0, 0, 0);
    object.opacity = opacity;
}

// The lowest point of a card (its rectangle turned by angle degrees,
// counter-clockwise on screen, about its middle) between two x values; far
// above everything when it does not reach there.
double lowestPointInStrip(const RECTANGLE& card, float angle, double left, double right)
{
    const double a = -angle * 3.14159265358979323846 / 180.0;
    const double cx = card.x + card.width / 2.0;
    const double cy = card.y + card.height / 2.0;
    const double hw = card.width / 2.0;
    const double hh = card.height / 2.0;
    std::array<std::pair<double, double>, 4> corner;
    const double dx[4] = {-hw, hw, hw, -hw};
    const double dy[4] = {-hh, -hh, hh, hh};
    for (int k = 0; k < 4; ++k)
        corner[k] = {cx + dx[k] * std::cos(a) - dy[k] * std::sin(a), cy + dx[k] * std::sin(a) + dy[k] * std::cos(a)};
    double lowest = -1e9;
    for (int k = 0; k < 4; ++k) {
        const auto [x1, y1] = corner[k];
        const auto [x2, y2] = corner[(k + 1) % 4];
        if (x1 >= left && x1 <= right)
            lowest = std::max(lowest, y1);
        for (const double edge : {left, right})
            if ((x1 - edge) * (x2 - edge) < 0.0)
                lowest = std::max(lowest, y1 + (y2 - y1) * (edge - x1) / (x2 - x1));
    }
    return lowest;
}

// The text's extent around its baseline: the measured height split into the
// part above the baseline and the part below.
struct TextExtent {
    int width = 0;
    int height = 0;
    int above() const { return height * 4 / 5; }
    int below() const { return height - above(); }
};

TextExtent measure(VORDIX_TEXT& text)
{
    TextExtent e;
    text.measureText(e.width, e.height);
    return e;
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

} // namespace

TableTextPainter::TableTextPainter(TABLE_VIEW_HOST& host, TableButtons& buttons, const HandViews& hands,
                                   const HandControllers& handControllers, const REIZEN_CONTROLLER& bidding,
                                   const TablePlacement& placement)
    : host_(host)
    , buttons_(buttons)
    , hands_(hands)
    , handControllers_(handControllers)
    , bidding_(bidding)
    , placement_(placement)
{
}

// ---------------------------------------------------------------- information panel

void TableTextPainter::paintGameInfo(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown)
{
    const TableSnapshot* table = &shown;
    const TableInputState& input = host_.inputState();
    const bool smallLayout = host_.geometry().kind() == LayoutKind::Small;
    VORDIX_TEXT line;
    line.size = 12;
    line.setColor(999, 999, 999);
    line.styleBits = VORDIX_TEXT::BOLD;
    line.horizontalAlign = 0;
    table_texts::InfoLineContext context;
    context.inputMode = input.mode;
    context.biddingMode = bidding_.mode;
    context.offeredValue = bidding_.value;
    TextExtent e;
    for (int build = 0; build < 6; ++build) {
        if (context.inputMode == INPUT_GAME_RESULT)
            context.inputMode = INPUT_NONE;
        line.text = table_texts::gameInfoLine(*table, context);
        e = measure(line);
        if (!smallLayout || e.width < 370 || context.shortForm)
            break;
        context.shortForm = true;
    }
    // The panel starts right of the score-sheet icon in the corner.
    const SKAT_BUTTON& sheetIcon = buttons_[BUTTON_SCORE_SHEET];
    const int iconRight =
        sheetIcon.image && sheetIcon.image->isLoaded() ? sheetIcon.x + sheetIcon.image->getWidth() : 0;
    const int left = std::max(18, iconRight + 4);
    const int top = cornerPanelTop();
    const bool compact = smallLayout && input.mode != INPUT_GAME_RESULT && table->currentIndex != STATE_EINGEPASST;
    const int W = compact ? e.width : std::max(e.width, 84);
    if (!line.text.empty()) {
        BILDER& images = BILDER::instance();
        VORDIX_BITMAP& leftEnd = images.uiImage(UI_INFO_LEFT);
        VORDIX_BITMAP& middle = images.uiImage(UI_INFO_MIDDLE);
        VORDIX_BITMAP& rightEnd = images.uiImage(UI_INFO_RIGHT);
        if (leftEnd.isLoaded())
            leftEnd.draw(area, left, top);
        if (middle.isLoaded())
            middle.drawWithoutRotation(area, left + 11, top, W + 2, 27);
        if (rightEnd.isLoaded())
            rightEnd.draw(area, left + 11 + W + 2, top);
        line.drawText(area, left + 12, top + 19);
        const RECTANGLE seen = middle.opaqueRect();
        noteDrawn("panel", "info",
                  {left, top + seen.y, 11 + W + 2 + (rightEnd.isLoaded() ? rightEnd.getWidth() : 0), seen.height});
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
        names[k] =
            table->isNetworkGame() && !table->sheet.names[k].empty() ? table->sheet.names[k] : prefs.playerNames[k];
    for (int k = 0; k < 3; ++k) {
        entry.text = names[k];
        nameWidth = std::max(nameWidth, measure(entry).width);
        totals[k] = std::to_wstring(table->sheet.lastRowPoints(k));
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

// Level with the score sheet's icon, whose top is cut by the window's edge
// (or lies under the menu bar in full screen).
int TableTextPainter::cornerPanelTop() const { return std::max(1, buttons_[BUTTON_SCORE_SHEET].y + 5); }

int TableTextPainter::cornerPanelBottom() const { return cornerPanelTop() + INFO_LINE_HEIGHT + TOTALS_HEIGHT; }

// ---------------------------------------------------------------- seat labels

TableTextPainter::LabelAnchor TableTextPainter::seatLabelOffset(int position) const
{
    static constexpr int baseX[3] = {384, 172, -70};
    static constexpr int baseY[3] = {180, 252, 180};
    int x = baseX[position];
    int y = baseY[position];
    const int style = theme();
    const TableGeometry where = host_.geometry();
    const TableLayout& currentLayout = where.layout;
    const LayoutKind kind = layoutKindOf(currentLayout);
    if (kind != LayoutKind::Landscape && position != 1) {
        // The side fans keep to the strips beside the middle of the small
        // and the portrait table: the labels go under the middle of the fan
        // (the role under the name, which the small layout does not show).
        const PLAYER_EINBLATT_VIEW& hand = hands_[viewOfPosition(position)];
        const HandFan fan = hand.fan();
        const HandFan::Extent reach = fan.reach(0);
        const int nameRoom = kind == LayoutKind::Small ? SMALL_NAME_ROOM : 22;
        x = static_cast<int>((reach.left + reach.right) / 2) + fan.insideShift(0) - currentLayout[TableLayout::MIDDLE_X]
            - where.originX;
        y = hand.rowTop + static_cast<int>(reach.bottom) + 17 + nameRoom - currentLayout[TableLayout::MIDDLE_Y]
            - where.originY;
        return {x, y};
    }
    switch (kind) {
    case LayoutKind::Small:
        x = static_cast<int>(x * currentLayout.cardScale) + (position == 0 ? 10 : position == 2 ? 20 : 0);
        y = static_cast<int>(y * currentLayout.cardScale) - 30 + (position == 0 ? 10 : position == 1 ? 30 : 0);
        if (style == USER_PREFS::THEME_MONO) {
            if (position == 0)
                x = 300;
            if (position == 2)
                x = -130;
            if (position != 1)
                y = -50;
        }
        break;
    case LayoutKind::Landscape:
        if (position == 2)
            x += 40;
        // (Clear of the second skat place, where the buttons below lift the
        // labels beside it.)
        if (position == 0)
            x += 3;
        if (position == 0)
            y -= 10;
        if (position == 2)
            y -= 25;
        if (style == USER_PREFS::THEME_PUB)
            y += 10;
        if (style == USER_PREFS::THEME_MONO) {
            if (position == 0)
                x = 620;
            if (position == 2)
                x = -280;
            y = position == 1 ? y + 60 : -130;
        }
        break;
    case LayoutKind::Portrait:
        if (position == 0)
            x -= 10;
        if (position == 2)
            x += 60;
        y += 20 + (position == 0 ? 40 : position == 2 ? 20 : 0);
        if (style == USER_PREFS::THEME_PUB)
            y += 10;
        if (style == USER_PREFS::THEME_MONO) {
            if (position == 0)
                x = 500;
            if (position == 2)
                x = -150;
            if (position != 1)
                y = -190;
        }
        break;
    }
    return {x, y};
}

RECTANGLE TableTextPainter::drawSeatLabel(const TableSnapshot& table, VORDIX_TEXT& label, int seat,
                                          VORDIX_ZEICHENBEREICH& area, int yAdjust)
{
    if (label.text.empty())
        return {};
    const TableGeometry where = host_.geometry();
    const int position = screenPositionOfSeat(&table.table(), seat);
    const int style = theme();
    // The plain theme's large plates would not fit the small layout's strips.
    const bool small = where.kind() == LayoutKind::Small;
    if (style == USER_PREFS::THEME_MONO && !small)
        label.size = 26;
    label.horizontalAlign = 1;
    label.verticalAlign = 0;
    const TextExtent e = measure(label);
    const LabelAnchor offset = seatLabelOffset(position);
    int x = offset.x + where.layout[TableLayout::MIDDLE_X] + where.originX;
    const int y = offset.y + where.layout[TableLayout::MIDDLE_Y] + where.originY + yAdjust
                  - seatLabelLift(table, position) + seatLabelDrop(table, position);
    int b = 0;
    float alpha = 0.0f;
    int r = 0, g = 0, bl = 0;
    // The other themes draw no box of their own: a faint plate keeps the
    // text readable on the cloth and the cards.
    const bool plate = style != USER_PREFS::THEME_MOUNTAINS && style != USER_PREFS::THEME_MONO;
    if (style == USER_PREFS::THEME_MOUNTAINS) {
        if (position == 0)
            r = 822, g = 783, bl = 822;
        else
            r = 716, g = 666, bl = 685;
        alpha = 0.6f;
    } else if (style == USER_PREFS::THEME_MONO) {
        label.setColor(999, 999, 999);
        b = small ? 0 : 16;
        if (position != 1)
            r = 333, g = 58, bl = 19, alpha = 1.0f;
    }
    // The box keeps a margin inside the table's area.
    const int margin = 4;
    const int pad = 3 * b + 4;
    const int W = e.width + 2 * pad;
    const RECTANGLE inside = where.tableArea();
    if (x - W / 2 < inside.x + margin)
        x = inside.x + margin + W / 2;
    if (x + W - W / 2 > inside.x + inside.width - margin)
        x = inside.x + inside.width - margin - (W - W / 2);
    const RECTANGLE box{x - W / 2, y - e.above() - b - 1, W, e.height + 2 * b + 2};
    if (plate)
        fillLabelPlate(area, box, label);
    else
        fillRoundedBox(area, box, b + 4, r, g, bl, alpha);
    label.drawText(area, x, y);
    noteDrawn("plate", label.text, box);
    return box;
}

int TableTextPainter::seatLabelDrop(const TableSnapshot& table, int position) const
{
    // The seat's name, the upper of its labels, keeps clear below the
    // seat's fan (its lowest card corner reaches far down in some themes);
    // the labels under the name move down with it.
    const TableGeometry where = host_.geometry();
    if (position == 1 || theme() == USER_PREFS::THEME_MONO || where.kind() == LayoutKind::Small)
        return 0;
    const PLAYER* player = playerAtScreenPosition(&table.table(), position);
    const EINBLATT_VIEW& hand = hands_[viewOfPosition(position)];
    const int n = static_cast<int>(hand.cardViews().size());
    if (!player || n == 0)
        return 0;
    VORDIX_TEXT name;
    name.size = 17;
    name.styleBits = VORDIX_TEXT::BOLD;
    name.text = player->name();
    const TextExtent e = measure(name);
    const LabelAnchor offset = seatLabelOffset(position);
    const int x = offset.x + where.layout[TableLayout::MIDDLE_X] + where.originX;
    const int top = offset.y + where.layout[TableLayout::MIDDLE_Y] + where.originY - 20 - e.above() - 1;
    const double left = x - e.width / 2.0 - 4;
    const double right = x + e.width / 2.0 + 4;
    const HandFan fan = hand.fan();
    double lowest = -1e9;
    for (int i = 1; i <= n; ++i)
        lowest = std::max(lowest, lowestPointInStrip(hand.cardRect(i), fan.cardAngle(i, n), left, right));
    return std::max(0, static_cast<int>(std::ceil(lowest)) + 2 - top);
}

int TableTextPainter::seatLabelLift(const TableSnapshot& table, int position) const
{
    // While the user chooses between taking the skat and playing hand, and
    // while putting two cards away, the buttons lie just below the other
    // seats' labels; name and role move up together until the role clears
    // the buttons.
    if (position == 1)
        return 0;
    const InputMode mode = host_.inputState().mode;
    if (mode != INPUT_SKAT_OR_HAND && mode != INPUT_PUT_AWAY)
        return 0;
    VORDIX_TEXT role;
    const TableGeometry where = host_.geometry();
    const bool largePlate = theme() == USER_PREFS::THEME_MONO && where.kind() != LayoutKind::Small;
    role.size = largePlate ? 26 : 13;
    role.text = table_texts::seatRoleText(table, mode, position);
    if (role.text.empty())
        return 0;
    const TextExtent e = measure(role);
    const LabelAnchor offset = seatLabelOffset(position);
    const int x = offset.x + where.layout[TableLayout::MIDDLE_X] + where.originX;
    const int y = offset.y + where.layout[TableLayout::MIDDLE_Y] + where.originY;
    const int pad = largePlate ? 52 : 4;
    const int left = x - e.width / 2 - pad;
    const int right = left + e.width + 2 * pad;
    const int bottom = y - e.above() + e.height + 4;
    int lift = 0;
    for (int index : {BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND, BUTTON_PUT_AWAY}) {
        if ((index == BUTTON_PUT_AWAY) != (mode == INPUT_PUT_AWAY))
            continue;
        const SKAT_BUTTON& button = buttons_[index];
        if (right > button.x && left < button.x + button.drawnWidth() && bottom > button.y)
            lift = std::max(lift, bottom - button.y);
    }
    return lift;
}

void TableTextPainter::paintSeatNames(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown, int active)
{
    const SKATTISCH* table = &shown.table();
    if (theme() == USER_PREFS::THEME_MONO)
        return;
    VORDIX_TEXT label;
    if (theme() == USER_PREFS::THEME_ISLAND)
        setColour(label, themeColour());
    else
        setDefaultColour(label);
    // The small layout's names are no larger than the roles under them.
    const bool small = host_.geometry().kind() == LayoutKind::Small;
    label.size = small ? 13 : 17;
    const InputMode mode = host_.inputState().mode;
    const bool highlightMode = mode == INPUT_OTHERS_BID || (mode >= INPUT_ANNOUNCING && mode <= INPUT_PUT_AWAY_DONE)
                               || mode == INPUT_OTHERS_PLAY;
    for (int position : {2, 0}) {
        const int seat = seatAtScreenPosition(table, position);
        PLAYER* player = isValidSeat(seat) ? table->playerAtSeat(static_cast<Seat>(seat)) : nullptr;
        if (!player)
            continue;
        label.text = player->name();
        const bool highlight =
            table->isNetworkGame() && highlightMode && active >= 0 && screenPositionOfSeat(table, active) == position;
        label.styleBits = highlight ? VORDIX_TEXT::BOLD | VORDIX_TEXT::UNDERLINE : VORDIX_TEXT::BOLD;
        drawSeatLabel(shown, label, seat, area, small ? -SMALL_NAME_ROOM : -20);
    }
}

void TableTextPainter::paintSeatRoles(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table)
{
    const int local = localSeat(&table.table());
    const InputMode mode = host_.inputState().mode;
    VORDIX_TEXT label;
    label.size = 13;
    if (theme() == USER_PREFS::THEME_ISLAND)
        setColour(label, themeColour());
    else if (theme() == USER_PREFS::THEME_MONO)
        label.setColor(999, 999, 999);
    else
        setDefaultColour(label);
    label.text = table_texts::seatRoleText(table, mode, 2);
    drawSeatLabel(table, label, (local + 1) % 3, area, 0);
    label.text = table_texts::seatRoleText(table, mode, 0);
    drawSeatLabel(table, label, (local + 2) % 3, area, 0);
}

bool TableTextPainter::isLocalTurnToPlay(const TableSnapshot& table) const
{
    const STICH& trick = table.cards.trick;
    if (table.currentIndex != STATE_KARTE_AUSSPIELEN || trick.count() >= 3 || table.cards.leader() < 0)
        return false;
    const int toPlay = (table.cards.leader() + trick.count()) % 3;
    if (screenPositionOfSeat(&table.table(), toPlay) != 1)
        return false;
    return !host_.inputState().ownCardOnItsWay;
}

void TableTextPainter::paintOwnSeatRole(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown)
{
    const TableSnapshot* table = &shown;
    const InputMode mode = host_.inputState().mode;
    if (mode <= INPUT_NEW_GAME)
        return;
    VORDIX_TEXT label;
    label.size = 13;
    setColour(label, themeColour());
    if (mode < INPUT_CARD_PLAY) {
        const std::wstring role = table_texts::seatRoleText(*table, mode, 1);
        if (role.empty())
            return;
        label.text = L" " + role + L" ";
        if (mode <= INPUT_CUT_DONE)
            drawSeatLabel(shown, label, localSeat(&shown.table()), area, 0);
        else
            drawCentredBoxedText(label, area);
        return;
    }
    const bool firstCard = table->cards.pile.trickCount() == 0 && table->cards.trick.count() == 0;
    if (!firstCard || !isLocalTurnToPlay(*table))
        return;
    const int toPlay = (table->cards.leader() + table->cards.trick.count()) % 3;
    if (table->record.SPIELART.SPIEL_TYP != GAME_RAMSCH && toPlay == table->record.declarer())
        return;
    label.text = skat::text(TextKey::Status_Du_spielst_Aus);
    label.styleBits = VORDIX_TEXT::BOLD;
    label.horizontalAlign = 1;
    drawCentredBoxedText(label, area);
}

// ---------------------------------------------------------------- title line and centred box

void TableTextPainter::paintGameTitle(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown)
{
    const TableSnapshot* table = &shown;
    const InputMode mode = host_.inputState().mode;
    if (mode < INPUT_CARD_PLAY || mode >= INPUT_GAME_RESULT)
        return;
    const int declarer = table->record.declarer();
    if (declarer < 0 || declarer > 2)
        return;
    const bool local = screenPositionOfSeat(&table->table(), declarer) == 1;
    const bool turn = local && isLocalTurnToPlay(*table);
    const bool firstLead = turn && table->cards.pile.trickCount() == 0 && table->cards.trick.count() == 0;
    const std::wstring title = table_texts::gameTitle(*table, mode, local, firstLead, theme());
    if (title.empty())
        return;
    VORDIX_TEXT label;
    label.size = 13;
    setColour(label, themeColour());
    label.horizontalAlign = 1;
    label.styleBits = turn ? VORDIX_TEXT::BOLD : 0;
    if (local) {
        if (table->cards.hands[declarer].cardCount() <= 1 || handControllers_[0].legalDisplay)
            return;
        label.text = L" " + title + L" ";
        drawCentredBoxedText(label, area);
    } else {
        label.text = title;
        drawSeatLabel(shown, label, declarer, area, 0);
    }
}

RECTANGLE TableTextPainter::drawCentredBoxedText(VORDIX_TEXT& label, VORDIX_ZEICHENBEREICH& area)
{
    if (label.text.empty())
        return {};
    label.size = 13;
    const TextExtent e = measure(label);
    const TableGeometry where = host_.geometry();
    const RECTANGLE inside = where.tableArea();
    const int cx = where.originX + where.layout.designWidth() / 2;
    const int baseline = inside.y + inside.height - 4 - e.below();
    const RECTANGLE box{cx - e.width / 2 - 4, baseline - e.above() - 2, e.width + 8, e.height + 4};
    fillRoundedBox(area, box, 4, 999, 999, 999, 0.8f);
    label.setColor(500, 500, 500);
    label.opacity = 1.0f;
    label.horizontalAlign = 1;
    label.drawText(area, cx, baseline);
    noteDrawn("plate", label.text, box);
    return box;
}

// ---------------------------------------------------------------- balloons

void TableTextPainter::showSeatText(int seat, const std::wstring& text)
{
    if (seat < 0 || seat > 2)
        return;
    SeatText& balloon = seatTexts_[static_cast<std::size_t>(seat)];
    balloon.shown = !text.empty();
    balloon.text = text;
    balloon.centred = false;
    balloon.seat = seat;
    host_.repaintOverlay();
}

void TableTextPainter::clearSeatTexts()
{
    for (SeatText& balloon : seatTexts_)
        balloon.shown = false;
    host_.repaintOverlay();
}

RECTANGLE TableTextPainter::paintBalloon(const TableSnapshot& table, VORDIX_ZEICHENBEREICH& area,
                                         const SeatText& balloon, bool wrap)
{
    if (!balloon.shown || balloon.text.empty())
        return {};
    const TableGeometry where = host_.geometry();
    const bool small = where.kind() == LayoutKind::Small;
    const int P = screenPositionOfSeat(&table.table(), balloon.seat);
    // In the small and the portrait layout a side seat's words stand under
    // its label, in the seat's own strip beside the middle, in a smaller type.
    const bool underLabel = where.kind() != LayoutKind::Landscape && wrap && P != 1;
    VORDIX_TEXT text;
    text.fontKind = 0;
    text.size = underLabel ? 13 : 18;
    text.horizontalAlign = 0;
    setDefaultColour(text);
    const std::vector<std::wstring> lines = table_texts::balloonLines(balloon.text, wrap);
    if (lines.empty())
        return {};
    const int s = DESIGN_SCALE;
    int U = 0;
    std::vector<int> widths;
    int lineHeight = 0;
    for (const std::wstring& line : lines) {
        text.text = line;
        const TextExtent e = measure(text);
        widths.push_back(e.width / s);
        U = std::max(U, e.width / s);
        lineHeight = std::max(lineHeight, e.height);
    }
    const int n = static_cast<int>(lines.size());
    const int M = where.layout[TableLayout::MIDDLE_X];
    const int my = where.layout[TableLayout::MIDDLE_Y];
    int bx = 0;
    int pointer = 0; // 1 right, -1 left
    if (balloon.centred)
        bx = M / 2 - U / 2 + (small ? 39 : 79);
    else if (wrap)
        bx = P == 0 ? M / 2 + 149 : P == 1 ? M / 2 - U / 2 + 79 : M / 2 - U + 19;
    else if (small)
        bx = P == 0 ? M / 2 - U + 68 : P == 1 ? M / 2 - U / 2 + 33 : M / 2 + 3;
    else
        bx = P == 0 ? M / 2 - U + 149 : P == 1 ? M / 2 - U / 2 + 79 : M / 2 + 19;
    if (!balloon.centred && !underLabel)
        pointer = P == 0 ? 1 : P == 2 ? -1 : 0;
    // The rows follow the measured line height (at least the design's 20).
    const int row = std::max(s * 10, lineHeight);
    const int width = s * (U + 17) + 14;
    const int height = row * n + 34 - (row - s * 10);
    int left = s * bx + where.originX;
    int top = my + where.originY + 50 * (wrap ? 1 : 0) - 20;
    // Keep the box inside the table's area.
    const int margin = 4;
    const RECTANGLE inside = where.tableArea();
    if (underLabel) {
        const auto [zoneLeft, zoneRight] = where.sideHandZone(P == 2);
        left = P == 2 ? zoneLeft : zoneRight - width;
        top = balloonTopUnderLabel(P);
    }
    left = std::clamp(left, inside.x + margin, std::max(inside.x + margin, inside.x + inside.width - margin - width));
    const RECTANGLE box{left, top, width, height};
    VORDIX_AREA fill;
    fill.setColor(999, 999, 999);
    fill.fillRoundedRect(area, box, std::min(height / 2, 24));
    VORDIX_LINE outline;
    setDefaultColour(outline);
    outline.drawRoundedRect(area, box, std::min(height / 2, 24));
    if (pointer != 0) {
        VORDIX_BITMAP& image = balloonPointers_[pointer > 0 ? 1 : 0];
        if (!image.isLoaded()) {
            const SKAT_TEXT& names = SKAT_TEXT::instance();
            const std::wstring& file = pointer > 0 ? names.imgBalloonLargeRight : names.imgBalloonLargeLeft;
            image.load(VORDIX_FILE(skat::resourceFolder({names.folderGraphics}), file));
        }
        if (image.isLoaded()) {
            const int ix = pointer > 0 ? left + width - 6 : left - image.getWidth() + 6;
            image.draw(area, ix, top + height / 2 - image.getHeight() / 2 + 6);
        }
    }
    const int firstBaseline = top + 17 + lineHeight * 4 / 5 - (small && !underLabel ? 18 : 0);
    for (int k = 0; k < n; ++k) {
        text.text = lines[k];
        // Centred in the middle; towards the pointer's far side otherwise.
        const int slack = s * (U - widths[k]);
        const bool centre = balloon.centred || P == 1;
        const bool right = !centre && ((wrap && P == 2) || (!wrap && P == 0));
        const int lineLeft = left + s * 13 + (centre ? slack / 2 : right ? slack : 0);
        text.drawText(area, lineLeft, firstBaseline + row * k);
    }
    noteDrawn("balloon", lines.front(), box);
    return box;
}

int TableTextPainter::balloonTopUnderLabel(int position) const
{
    // Below the seat's label, and below Kontra or Re when that button stands
    // in the seat's strip too.
    const LabelAnchor label = seatLabelOffset(position);
    const TableGeometry where = host_.geometry();
    int top = label.y + where.layout[TableLayout::MIDDLE_Y] + where.originY + 8;
    const auto [zoneLeft, zoneRight] = where.sideHandZone(position == 2);
    for (int index : {BUTTON_KONTRA, BUTTON_RE}) {
        const SKAT_BUTTON& button = buttons_[index];
        if (button.visible && button.x < zoneRight && button.x + button.drawnWidth() > zoneLeft)
            top = std::max(top, button.y + 4 * button.fontSize - 1);
    }
    return top;
}

// ---------------------------------------------------------------- Skat places

void TableTextPainter::paintSkatPair(VORDIX_ZEICHENBEREICH& area, CardId first, CardId second)
{
    BILDER& images = BILDER::instance();
    const CardId pair[2] = {first, second};
    const TableGeometry where = host_.geometry();
    for (int place = 0; place < 2; ++place) {
        const RECTANGLE r = where.skatPlace(place);
        const CardId card = pair[place];
        noteDrawn("skat", place == 0 ? "first" : "second", r);
        if (isRealCard(card)) {
            images.drawCard(card, area, r.x, r.y, r.width, r.height, 0.0f);
            continue;
        }
        VORDIX_AREA fill;
        setDefaultColour(fill, 0.3f);
        fill.fillRoundedRect(area, r, 12);
        VORDIX_LINE outline;
        setDefaultColour(outline);
        outline.drawRoundedRect(area, r, 12);
    }
}

// ---------------------------------------------------------------- status text

std::wstring TableTextPainter::composeStatusText(const TableSnapshot& table, bool analysisShown) const
{
    const int state = table.currentIndex;
    if (table.modus.exerciseFlag) {
        // The exercise's texts name the cards in the chosen family.
        const RecordTexts& texts = table.modus.storedGame.record.texts();
        const SKAT_TEXT& words = SKAT_TEXT::instance();
        const int tricks = table.cards.pile.trickCount();
        if (state == STATE_REIZ_VORSCHLAG || state == STATE_REIZEN)
            return words.inCardFamily(texts[3]);
        if (state == STATE_SPIEL_ANSAGEN)
            return words.inCardFamily(texts[4]);
        if (state == STATE_KARTE_AUSSPIELEN || (state == STATE_STICH_ABLEGEN && tricks < 10)) {
            if (table.modus.deviationIndex < 0 && tricks < 10)
                return words.inCardFamily(texts[static_cast<std::size_t>(tricks + 5)]);
        }
        return {};
    }
    if (!analysisShown)
        return {};
    // The advice is the user's: the seat whose hand lies at the bottom.
    PLAYER* own = playerAt(table, handControllers_[0].seat);
    const int declarer = table.record.declarer();
    const bool humanDeclarer = kindAt(table, declarer) == PLAYER_KIND_HUMAN;
    const int winLevel = table.record.SPIELART.GEWINN_STUFE;
    const TableInputState& input = host_.inputState();
    const InputMode mode = input.mode;
    if (state >= STATE_REIZ_VORSCHLAG && state <= STATE_EINGEPASST)
        return own ? status_advice::biddingAdvice(*own, table) : std::wstring{};
    if (state == STATE_SPIEL_ANSAGEN && winLevel > 1 && own && humanDeclarer)
        return status_advice::handGameAdvice(*own);
    if ((mode == INPUT_ANNOUNCING || mode == INPUT_SKAT_OR_HAND) && humanDeclarer && own)
        return status_advice::biddingAdvice(*own, table) + L"\n" + status_advice::announcementSummary(*own);
    if (state == STATE_SPIEL_ANSAGEN && winLevel <= 1 && humanDeclarer && own) {
        std::wstring text = status_advice::gameAdviceWithSkat(*own, table);
        if (mode == INPUT_PUT_AWAY && !input.skatPlaces.isComplete() && own->proposal().type != GAME_NULL) {
            // The pair the hint shows, chosen by the player's logic when the skat was taken.
            const SKAT& pair = input.discardProposal;
            const SKAT_TEXT& texts = SKAT_TEXT::instance();
            text += L"\n" + skat::text(TextKey::Tipp_Druecke) + L" " + texts.cardName(pair.cardId(1)) + L" "
                    + skat::text(TextKey::Element_und) + L" " + texts.cardName(pair.cardId(2)) + L".";
            const GameType type = own->proposal().type;
            std::wstring analysis;
            const CardSet hand = table.cards.hands[declarer].cardSet();
            if (type < GAME_GRAND) {
                for (Suit suit = SUIT_CLUBS; suit <= SUIT_DIAMONDS; ++suit) {
                    if (suit == trumpSuit(type))
                        continue;
                    const std::wstring pattern = status_advice::suitPatternAdvice(*own, hand, suit);
                    if (!pattern.empty())
                        analysis += texts.gameTypeName(suitGame(suit)) + L": " + pattern + L"\n";
                }
            }
            if (!analysis.empty())
                text += L"\n" + skat::text(TextKey::Analyse_Titel) + L"\n" + analysis;
        }
        return text;
    }
    // Between the advice the box says what happens now.
    if (state == STATE_SPIEL_ANSAGEN)
        return status_advice::announcingNow(table);
    if (table.isInCardPlay() && own)
        return status_advice::cardPlayAdvice(*own, table, input.suggestedCard);
    return {};
}

void TableTextPainter::paintTutor(VORDIX_ZEICHENBEREICH& area)
{
    const TableGeometry where = host_.geometry();
    if (statusText_.empty() || where.kind() == LayoutKind::Small || !host_.sidePanelShown())
        return;
    VORDIX_BITMAP& panel = BILDER::instance().assistant;
    if (!panel.isLoaded())
        return;
    const int x = where.originX - 6 < 5 ? 4 : where.originX - 6;
    const int y = (where.clientHeight > 0 ? where.clientHeight : where.layout.designHeight()) - 204;
    panel.draw(area, x, y);
    const RECTANGLE seen = panel.opaqueRect();
    noteDrawn("panel", "tutor", {x + seen.x, y + seen.y, seen.width, seen.height});
}

// ---------------------------------------------------------------- settlement trick row

namespace {
// The row keeps this far from the window's sides, and a card covered by the
// next one shows at least this part of its width (its corner's index).
constexpr int TRICK_ROW_MARGIN = 4;
constexpr double TRICK_ROW_CORNER = 0.25;
// The caption's box above the row, with a gap above it.
constexpr int CAPTION_ROOM = 26;
} // namespace

void TableTextPainter::prepareTrickDisplay(int party, const STAPEL& pile)
{
    trickRow_.shown = true;
    trickRow_.party = party;
    trickRow_.pile = pile;
    trickRow_.cards.clear();
    if (party == 0) {
        const SKAT skat = pile.skat();
        trickRow_.cards.push_back(skat.cardId(1));
        trickRow_.cards.push_back(skat.cardId(2));
    }
    for (int n = 1; n <= pile.trickCount(); ++n) {
        if (pile.partyOfTrick(n) != party)
            continue;
        const STICH trick = pile.trick(n);
        for (int j = 0; j < 3; ++j) {
            const KARTE* card = trick.card(j);
            trickRow_.cards.push_back(card ? card->id() : NO_CARD);
        }
    }
    layoutTrickRow();
    host_.repaint();
}

void TableTextPainter::layoutTrickRow()
{
    TrickRow& row = trickRow_;
    const TableGeometry where = host_.geometry();
    const LayoutKind kind = where.kind();
    const bool small = kind == LayoutKind::Small;
    const float s = hands_[0].scale > 0.0f ? hands_[0].scale : 1.0f;
    row.smallGap = (small ? 13 : 24) * DESIGN_SCALE;
    row.bigGap = (small ? 22 : 40) * DESIGN_SCALE;
    row.cardWidth = small ? 104 : 2 * static_cast<int>(s * 120.0 * 0.5);
    row.cardHeight = small ? 155 : 2 * static_cast<int>(s * 180.0 * 0.5);
    row.top = where.originY + where.layout[TableLayout::OWN_HAND_Y];
    // The small layout's cards would reach past the table's near rim.
    if (small)
        row.top = std::min(row.top, where.tableArea().y + where.tableArea().height - row.cardHeight - 2);
    // A panel open over the table (the settlement's, in a low window) keeps
    // the caption and the row below it, their cards smaller where the room
    // left asks for it.
    if (const RECTANGLE panel = host_.openPanel(); panel.width > 0 && panel.y + panel.height + CAPTION_ROOM > row.top) {
        row.top = panel.y + panel.height + CAPTION_ROOM;
        const int room = where.height() - TRICK_ROW_MARGIN - row.top;
        if (room < row.cardHeight) {
            row.cardWidth = std::max(1, row.cardWidth * room / row.cardHeight);
            row.cardHeight = std::max(1, room);
        }
    }
    // Centred on the client area, the cards overlapping as the gaps say. A
    // row wider than the window is pushed together, and where then even a
    // card's corner would be covered the cards shrink too, so that every
    // trick shows.
    const int n = static_cast<int>(row.cards.size());
    const int groups = (n + 1) / 3;
    const int smallGaps = n - groups;
    const int bigGaps = (n > 0 ? groups - 1 : 0) + (row.party == 0 ? 2 : 0);
    const RECTANGLE inside = where.tableArea();
    const int room = inside.width - 2 * TRICK_ROW_MARGIN;
    row.squeeze = 1.0;
    for (;;) {
        const double gaps = row.bigGap * bigGaps + row.smallGap * smallGaps + (row.party == 0 ? 10 : 0);
        if (gaps <= 0.0 || gaps + row.cardWidth <= room)
            break;
        row.squeeze = static_cast<double>(room - row.cardWidth) / gaps;
        if (row.smallGap * row.squeeze >= row.cardWidth * TRICK_ROW_CORNER || row.cardWidth < 40)
            break;
        row.cardWidth = row.cardWidth * 9 / 10;
        row.cardHeight = row.cardHeight * 9 / 10;
    }
    const int width = static_cast<int>((row.bigGap * bigGaps + row.smallGap * smallGaps) * row.squeeze);
    row.startX = std::max(inside.x + TRICK_ROW_MARGIN, inside.x + (inside.width - width - row.cardWidth) / 2);
}

int TableTextPainter::gapAfter(int i) const
{
    const TrickRow& row = trickRow_;
    const int k = row.party == 0 ? 1 : 0;
    auto squeezed = [&](int gap) { return static_cast<int>(gap * row.squeeze); };
    if ((k + 1 + i) % 3 != 0)
        return squeezed(row.smallGap);
    // The declarer's skat pair stands apart from the tricks.
    if (row.party == 0 && i == 1)
        return squeezed(3 * row.bigGap + 10);
    return squeezed(row.bigGap);
}

int TableTextPainter::trickDisplayX(int position) const
{
    if (!trickRow_.shown)
        return 0;
    int x = trickRow_.startX;
    for (int i = 0; i < position; ++i)
        x += gapAfter(i);
    return x;
}

std::wstring TableTextPainter::trickDisplayCaption(const TableSnapshot& table) const
{
    const int declarer = table.record.declarer();
    PLAYER* partner = declarer >= 0 && declarer <= 2 ? table.playerInSlot((declarer + 2) % 3) : nullptr;
    const bool own =
        partner && (partner->kind() == PLAYER_KIND_HUMAN || kindAt(table, declarer) == PLAYER_KIND_NETWORK_CLIENT);
    const std::wstring heading = trickRow_.party == 0 ? skat::text(TextKey::Skat_Dein_Skat_und) : std::wstring{};
    const std::wstring tricks = skat::text(own ? TextKey::Skat_Deine_Stiche : TextKey::Skat_Eure_Stiche);
    // The card points of both sides, the shown side's first.
    const Party shown = trickRow_.party == 0 ? PARTY_DECLARER : PARTY_DEFENDERS;
    const Party other = shown == PARTY_DECLARER ? PARTY_DEFENDERS : PARTY_DECLARER;
    return (heading.empty() ? tricks : heading + L" " + tricks) + L" \u2013 "
           + table_texts::cardPointsText(trickRow_.pile.recordPoints(shown), trickRow_.pile.recordPoints(other));
}

void TableTextPainter::paintTrickDisplay(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table)
{
    if (!trickRow_.shown)
        return;
    layoutTrickRow();
    VORDIX_TEXT caption;
    caption.text = trickDisplayCaption(table);
    if (theme() == USER_PREFS::THEME_ISLAND)
        setColour(caption, themeColour());
    else if (theme() == USER_PREFS::THEME_MONO)
        caption.setColor(999, 999, 999);
    else
        setDefaultColour(caption);
    caption.size = 13;
    caption.horizontalAlign = 1;
    const TableGeometry where = host_.geometry();
    const bool small = where.kind() == LayoutKind::Small;
    const RECTANGLE inside = where.tableArea();
    drawBoxedText(
        caption,
        std::clamp(where.originX + where.layout.designWidth() / 2, inside.x + 60, inside.x + inside.width - 60),
        // The caption's box ends above the cards.
        std::min(trickRow_.top - (small ? 1 : 5), trickRow_.top - measure(caption).below() - 3), area);
    BILDER& images = BILDER::instance();
    for (std::size_t i = 0; i < trickRow_.cards.size(); ++i) {
        const CardId card = trickRow_.cards[i];
        if (!isRealCard(card))
            continue;
        images.drawCard(card, area, trickDisplayX(static_cast<int>(i)), trickRow_.top, trickRow_.cardWidth,
                        trickRow_.cardHeight, 0.0f);
        noteDrawn("row", std::to_string(i),
                  {trickDisplayX(static_cast<int>(i)), trickRow_.top, trickRow_.cardWidth, trickRow_.cardHeight});
    }
}

bool TableTextPainter::settlementRowShown(const TableSnapshot& table) const
{
    const GameType type = table.record.SPIELART.SPIEL_TYP;
    return trickRow_.shown && table.currentIndex == STATE_ABRECHNUNG && type != GAME_NULL && type != GAME_RAMSCH;
}

void TableTextPainter::drawBoxedText(VORDIX_TEXT& label, int x, int y, VORDIX_ZEICHENBEREICH& area)
{
    if (label.text.empty())
        return;
    const TextExtent e = measure(label);
    const int left = label.horizontalAlign == 1 ? x - e.width / 2 : label.horizontalAlign == 2 ? x - e.width : x;
    const int style = theme();
    const RECTANGLE box{left - 5, y - e.above() - 2, e.width + 10, e.height + 4};
    if (style != USER_PREFS::THEME_MOUNTAINS && isLightText(label))
        fillRoundedBox(area, box, 4, 0, 0, 0, style == USER_PREFS::THEME_MONO ? 0.0f : 0.5f);
    else
        fillRoundedBox(area, box, 4, 716, 666, 685,
                       style == USER_PREFS::THEME_MOUNTAINS ? 0.6f
                       : style == USER_PREFS::THEME_MONO    ? 0.0f
                                                            : 0.45f);
    label.drawText(area, x, y);
    noteDrawn("plate", label.text, box);
}

void TableTextPainter::onSettlement(const TableSnapshot& shown)
{
    const TableSnapshot* table = &shown;
    if (table->record.SPIELART.SPIEL_TYP == GAME_RAMSCH)
        return;
    const int d = table->record.declarer();
    PLAYER* partner = d >= 0 && d <= 2 ? table->playerInSlot((d + 2) % 3) : nullptr;
    const bool declarerSide =
        partner && (partner->kind() == PLAYER_KIND_HUMAN || kindAt(*table, d) == PLAYER_KIND_NETWORK_CLIENT);
    prepareTrickDisplay(declarerSide ? 0 : 1, table->cards.pile);
}

// ---------------------------------------------------------------- Kontra and Re

void TableTextPainter::paintKontraRe(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table)
{
    buttons_[BUTTON_KONTRA].visible = false;
    buttons_[BUTTON_RE].visible = false;
    HUMAN_PLAYER* human = HUMAN_PLAYER::awaited();
    const TableInputState& input = host_.inputState();
    if (input.mode < INPUT_CARD_PLAY || !human)
        return;
    const Seat seat = table.seatOf(human);
    if (!table.record.KONTRA && !input.kontraCalled) {
        if (!table.mayCallKontra(seat))
            return;
        placeKontraRe(table, BUTTON_KONTRA);
        buttons_.showText(area, BUTTON_KONTRA, skat::text(TextKey::Element_Kontra));
    } else if (!table.record.RE && !input.reCalled && table.mayCallRe(seat)) {
        placeKontraRe(table, BUTTON_RE);
        buttons_.showText(area, BUTTON_RE, skat::text(TextKey::Element_Re));
    }
}

int TableTextPainter::promptButtonOffsetX(const TableSnapshot& table, int seat) const
{
    const int position = screenPositionOfSeat(&table.table(), seat);
    int x = position == 0 ? 384 : position == 1 ? 172 : -70;
    const TableLayout currentLayout = host_.geometry().layout;
    const LayoutKind kind = layoutKindOf(currentLayout);
    if (kind == LayoutKind::Small) {
        x = static_cast<int>(x * currentLayout.cardScale);
        if (position == 0)
            x -= 70;
        if (position == 2)
            x += 60;
    } else if (position == 2) {
        x += 40;
    }
    return x;
}

void TableTextPainter::placeKontraRe(const TableSnapshot& table, int index)
{
    const int d = table.record.declarer();
    if (d < 0 || d > 2)
        return;
    const int position = screenPositionOfSeat(&table.table(), d);
    const LabelAnchor label = seatLabelOffset(position);
    const int px = index == BUTTON_KONTRA ? promptButtonOffsetX(table, d) : label.x;
    const TableGeometry where = host_.geometry();
    const int mx = where.layout[TableLayout::MIDDLE_X];
    const int my = where.layout[TableLayout::MIDDLE_Y];
    const int x0 = where.originX;
    const int y0 = where.originY;
    const LayoutKind kind = where.kind();
    const bool mono = theme() == USER_PREFS::THEME_MONO;
    int x = 0;
    int y = 0;
    if (position == 1 && kind == LayoutKind::Small) {
        x = x0 + 8;
        y = placement_.buttons[BUTTON_TAKE_SKAT].y;
    } else if (position == 1) {
        x = px + mx + x0 + 100;
        y = kind == LayoutKind::Landscape ? label.y + my + y0 - 20 : my + y0;
    } else if (kind == LayoutKind::Small) {
        // In the row of buttons below the side hands' labels, on the
        // declarer's side (the course's buttons keep the right end).
        x = x0 + (position == 0 ? 318 : 8);
        y = placement_.buttons[BUTTON_TAKE_SKAT].y;
    } else if (index == BUTTON_KONTRA && mono) {
        x = x0 + (kind == LayoutKind::Landscape ? 700 : 580);
        y = y0 + (kind == LayoutKind::Landscape ? 500 : 620);
    } else {
        x = px + mx + x0 - 40;
        y = kind == LayoutKind::Landscape || index == BUTTON_KONTRA ? label.y + my + y0 + (index == BUTTON_RE ? 45 : 40)
                                                                    : my + y0;
    }
    // Beside the declarer's label, inside the table's area.
    SKAT_BUTTON& button = buttons_[index];
    const RECTANGLE inside = where.tableArea();
    button.x = std::clamp(x, inside.x + 4, std::max(inside.x + 4, inside.x + inside.width - 4 - button.drawnWidth()));
    button.y = std::max(inside.y + 4, y);
}

// ---------------------------------------------------------------- the two layers

void TableTextPainter::paintTableTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table)
{
    const TableInputState& input = host_.inputState();
    const InputMode mode = input.mode;
    if (mode == INPUT_SKAT_SHOWN)
        paintSkatPair(area, table.cards.skat.cardId(1), table.cards.skat.cardId(2));
    else if (mode == INPUT_PUT_AWAY)
        paintSkatPair(area, input.skatPlaces.cardId(1), input.skatPlaces.cardId(2));
    if (settlementRowShown(table))
        paintTrickDisplay(area, table);
}

void TableTextPainter::paintOverlayTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table,
                                         const SeatText& message, int activeSeat)
{
    paintGameInfo(area, table);
    // The labels lie above the cards of the fans, so they stay readable.
    const InputMode mode = host_.inputState().mode;
    if (mode >= INPUT_CUTTING && mode < INPUT_GAME_RESULT) {
        paintSeatNames(area, table, activeSeat);
        paintSeatRoles(area, table);
    }
    paintOwnSeatRole(area, table);
    paintGameTitle(area, table);
    // A card that may not be played was tried: the rule stands where the
    // own title line would (paintGameTitle leaves that line out then).
    const bool illegalTried = handControllers_[0].legalDisplay;
    paintBalloon(table, area, message, false);
    for (const SeatText& balloon : seatTexts_)
        if (screenPositionOfSeat(&table.table(), balloon.seat) != 1)
            paintBalloon(table, area, balloon, true);
    if (illegalTried) {
        VORDIX_TEXT notice;
        notice.text = L" " + table_texts::illegalCardNotice(table) + L" ";
        drawCentredBoxedText(notice, area);
    }
}
