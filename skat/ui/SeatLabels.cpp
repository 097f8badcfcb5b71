#include "skat/ui/SeatLabels.h"

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/HandFan.h"
#include "skat/ui/LabelPlate.h"
#include "skat/ui/SeatPictures.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableButtons.h"
#include "skat/ui/TableLayout.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextStyle.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

using namespace table_text_style;

namespace {

// In the small layout a side seat's name stands this far above its role.
constexpr int SMALL_NAME_ROOM = 18;
// The labels keep this far inside the table's area, and this far from the
// skat's buttons they stand beside.
constexpr int LABEL_MARGIN = 4;
constexpr int LABEL_GAP = 6;
// The least text size a side seat's long name shrinks to before it is cut.
constexpr int SMALLEST_SIDE_LABEL = 11;
constexpr int SMALLEST_SIDE_LABEL_SMALL_LAYOUT = 9;
// The steps in which the line under the own hand moves aside.
constexpr int SHIFT_STEP = 4;

// The corners of a card (its rectangle turned by angle degrees,
// counter-clockwise on screen, about its middle), clockwise from top left.
std::array<std::pair<double, double>, 4> cardCorners(const RECTANGLE& card, float angle)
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
    return corner;
}

// The lowest point of a card between two x values; far above everything
// when it does not reach there.
double lowestPointInStrip(const RECTANGLE& card, float angle, double left, double right)
{
    const auto corner = cardCorners(card, angle);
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

// Whether a turned card and an upright box share more than an edge: no
// axis of either separates them.
bool cardMeetsBox(const RECTANGLE& card, float angle, const RECTANGLE& box)
{
    const auto turned = cardCorners(card, angle);
    const std::array<std::pair<double, double>, 4> upright = {std::pair<double, double>{box.x, box.y},
                                                              {box.x + box.width, box.y},
                                                              {box.x + box.width, box.y + box.height},
                                                              {box.x, box.y + box.height}};
    for (const auto* shape : {&turned, &upright})
        for (int k = 0; k < 2; ++k) {
            const double nx = (*shape)[k + 1].second - (*shape)[k].second;
            const double ny = (*shape)[k].first - (*shape)[k + 1].first;
            const double length = std::hypot(nx, ny);
            if (length <= 0.0)
                continue;
            auto span = [&](const std::array<std::pair<double, double>, 4>& points) {
                double lo = 1e18, hi = -1e18;
                for (const auto& [x, y] : points) {
                    const double along = (nx * x + ny * y) / length;
                    lo = std::min(lo, along);
                    hi = std::max(hi, along);
                }
                return std::pair{lo, hi};
            };
            const auto [a0, a1] = span(turned);
            const auto [b0, b1] = span(upright);
            if (a1 <= b0 + 0.5 || b1 <= a0 + 0.5)
                return false;
        }
    return true;
}

// The words of a text in lines no wider than width (a longer word stands
// alone on its line), measured with the label's type.
std::vector<std::wstring> wrappedLines(VORDIX_TEXT& label, const std::wstring& text, int width)
{
    std::vector<std::wstring> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(L' ', start), text.size());
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::wstring> lines;
    for (const std::wstring& word : words) {
        if (!lines.empty()) {
            label.text = lines.back() + L" " + word;
            if (measure(label).width <= width) {
                lines.back() = label.text;
                continue;
            }
        }
        lines.push_back(word);
    }
    return lines;
}

} // namespace

SeatLabels::SeatLabels(const TABLE_VIEW_HOST& host, TableButtons& buttons, const HandViews& hands,
                       const TablePlacement& placement)
    : host_(host)
    , buttons_(buttons)
    , hands_(hands)
    , placement_(placement)
{
}

SeatLabels::Anchor SeatLabels::anchor(int position) const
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
        y = hand.rowTop() + static_cast<int>(reach.bottom) + 17 + nameRoom - currentLayout[TableLayout::MIDDLE_Y]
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

RECTANGLE SeatLabels::drawSeatLabel(const TableSnapshot& table, VORDIX_TEXT& label, int seat,
                                    VORDIX_ZEICHENBEREICH& area, int yAdjust)
{
    if (label.text.empty())
        return {};
    const TableGeometry where = host_.geometry();
    const int position = table.seating().screenPositionOf(seat);
    const int style = theme();
    // The plain theme's large plates would not fit the small layout's strips.
    const bool small = where.kind() == LayoutKind::Small;
    if (style == USER_PREFS::THEME_MONO && !small)
        label.size = 26;
    label.horizontalAlign = 1;
    label.verticalAlign = 0;
    TextExtent e = measure(label);
    const Anchor offset = anchor(position);
    int x = columnX(table, position);
    const int y = offset.y + where.layout[TableLayout::MIDDLE_Y] + where.originY + yAdjust - liftFor(table, position, x)
                  + dropFor(table, position, x);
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
    // The box keeps a margin inside the table's area; a side seat's keeps
    // to the strip of its fan, clear of the middle (the bidding's buttons,
    // the skat, the trick) and of the other side's: a long name grows
    // smaller there, then ends in an ellipsis.
    const int margin = LABEL_MARGIN;
    const int pad = 3 * b + 4;
    const RECTANGLE inside = where.tableArea();
    int left = inside.x + margin;
    int right = inside.x + inside.width - margin;
    if (position != 1 && style != USER_PREFS::THEME_MONO) {
        const auto [zoneLeft, zoneRight] = where.sideHandZone(position == 2);
        left = std::max(left, zoneLeft);
        right = std::min(right, zoneRight);
        if (right - left > 2 * pad && e.width + 2 * pad > right - left) {
            label.fitToWidth(right - left - 2 * pad, small ? SMALLEST_SIDE_LABEL_SMALL_LAYOUT : SMALLEST_SIDE_LABEL);
            e = measure(label);
        }
    }
    const int W = e.width + 2 * pad;
    if (x - W / 2 < left)
        x = left + W / 2;
    if (x + W - W / 2 > right)
        x = right - (W - W / 2);
    const RECTANGLE box{x - W / 2, y - e.above() - b - 1, W, e.height + 2 * b + 2};
    // A panel open over the table (the announcement's bubble above the own
    // hand) would cut the plates it reaches: they wait until it closes.
    if (host_.underOpenPanel(box))
        return box;
    if (plate)
        fillLabelPlate(area, box, label);
    else
        fillRoundedBox(area, box, b + 4, r, g, bl, alpha);
    label.drawText(area, x, y);
    noteDrawn("plate", label.text, box);
    return box;
}

int SeatLabels::columnX(const TableSnapshot& table, int position) const
{
    const TableGeometry where = host_.geometry();
    const int x = anchor(position).x + where.layout[TableLayout::MIDDLE_X] + where.originX;
    if (position == 1)
        return x;
    // Lifted above the skat's buttons, the labels would reach down onto the
    // seat's own fan (its cards come lowest beside the middle): they stand
    // beside those buttons instead, on the table's outer side, below the fan.
    const int lift = liftFor(table, position, x);
    if (lift == 0 || lift <= std::max(0, nameClearance(table, position, x)))
        return x;
    const int half = (columnWidth(table, position) + 1) / 2;
    int beside = x;
    for (const SKAT_BUTTON* button : skatButtons()) {
        if (position == 0)
            beside = std::max(beside, button->x() + button->drawnWidth() + SKAT_BUTTON_FRAME + LABEL_GAP + half);
        else
            beside = std::min(beside, button->x() - SKAT_BUTTON_FRAME - LABEL_GAP - half);
    }
    const RECTANGLE inside = where.tableArea();
    const bool fits =
        beside - half >= inside.x + LABEL_MARGIN && beside + half <= inside.x + inside.width - LABEL_MARGIN;
    return fits && liftFor(table, position, beside) == 0 ? beside : x;
}

int SeatLabels::columnWidth(const TableSnapshot& table, int position) const
{
    const bool largePlate = theme() == USER_PREFS::THEME_MONO && host_.geometry().kind() != LayoutKind::Small;
    const int pad = largePlate ? 52 : 4;
    int width = 0;
    const PLAYER* player = playerAtScreenPosition(&table.table(), table.seating(), position);
    if (player) {
        VORDIX_TEXT name;
        name.size = host_.geometry().kind() == LayoutKind::Small ? 13 : 17;
        name.styleBits = VORDIX_TEXT::BOLD;
        name.text = player->name();
        width = measure(name).width;
    }
    VORDIX_TEXT role;
    role.size = largePlate ? 26 : 13;
    role.text = table_texts::seatRoleText(table, host_.inputState().mode, position);
    if (!role.text.empty())
        width = std::max(width, measure(role).width);
    return width + 2 * pad;
}

std::vector<const SKAT_BUTTON*> SeatLabels::skatButtons() const
{
    std::vector<const SKAT_BUTTON*> shown;
    const InputMode mode = host_.inputState().mode;
    if (mode != INPUT_SKAT_OR_HAND && mode != INPUT_PUT_AWAY)
        return shown;
    // (The help beside the hand button with them.)
    for (int index : {BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND, BUTTON_SKAT_HELP, BUTTON_PUT_AWAY})
        if ((index == BUTTON_PUT_AWAY) == (mode == INPUT_PUT_AWAY))
            shown.push_back(&buttons_[index]);
    return shown;
}

int SeatLabels::nameClearance(const TableSnapshot& table, int position, int x) const
{
    // How far the seat's name, the upper of its labels, stands below the
    // seat's fan (its lowest card corner reaches far down in some themes);
    // negative where it would reach into it.
    constexpr int FAR_BELOW = 1 << 20;
    const TableGeometry where = host_.geometry();
    if (position == 1 || theme() == USER_PREFS::THEME_MONO || where.kind() == LayoutKind::Small)
        return FAR_BELOW;
    const PLAYER* player = playerAtScreenPosition(&table.table(), table.seating(), position);
    const EINBLATT_VIEW& hand = hands_[viewOfPosition(position)];
    const int n = static_cast<int>(hand.cardViews().size());
    if (!player || n == 0)
        return FAR_BELOW;
    VORDIX_TEXT name;
    name.size = 17;
    name.styleBits = VORDIX_TEXT::BOLD;
    name.text = player->name();
    const TextExtent e = measure(name);
    const Anchor offset = anchor(position);
    const int top = offset.y + where.layout[TableLayout::MIDDLE_Y] + where.originY - 20 - e.above() - 1;
    const double left = x - e.width / 2.0 - 4;
    const double right = x + e.width / 2.0 + 4;
    const HandFan fan = hand.fan();
    double lowest = -FAR_BELOW;
    for (int i = 1; i <= n; ++i)
        lowest = std::max(lowest, lowestPointInStrip(hand.cardRect(i), fan.cardAngle(i, n), left, right));
    return lowest <= -FAR_BELOW ? FAR_BELOW : top - (static_cast<int>(std::ceil(lowest)) + 2);
}

int SeatLabels::dropFor(const TableSnapshot& table, int position, int x) const
{
    // The labels under the name move down with it until it clears the fan.
    return std::max(0, -nameClearance(table, position, x));
}

int SeatLabels::liftFor(const TableSnapshot& table, int position, int x) const
{
    // While the user chooses between taking the skat and playing hand, and
    // while putting two cards away, the buttons lie just below the other
    // seats' labels; name and role move up together until the role clears
    // the buttons.
    if (position == 1)
        return 0;
    const InputMode mode = host_.inputState().mode;
    // In card play the course's buttons stand below the right seat's name:
    // the declarer's line there (what he plays) clears them likewise.
    const bool cardPlay = mode >= INPUT_CARD_PLAY && mode < INPUT_GAME_RESULT;
    if (mode != INPUT_SKAT_OR_HAND && mode != INPUT_PUT_AWAY && !cardPlay)
        return 0;
    VORDIX_TEXT role;
    const TableGeometry where = host_.geometry();
    const bool largePlate = theme() == USER_PREFS::THEME_MONO && where.kind() != LayoutKind::Small;
    role.size = largePlate ? 26 : 13;
    role.text = table_texts::seatRoleText(table, mode, position);
    std::vector<RECTANGLE> below;
    if (cardPlay) {
        const int declarer = table.record().declarer();
        if (role.text.empty() && declarer >= 0 && declarer <= 2
            && table.seating().screenPositionOf(declarer) == position)
            role.text = table_texts::gameTitle(table, mode, false, false, theme());
        for (int index : {BUTTON_TAKE_BACK, BUTTON_HINT})
            if (buttons_[index].visible())
                below.push_back(buttons_[index].shownRect());
    } else {
        for (const SKAT_BUTTON* button : skatButtons())
            below.push_back({button->x(), button->y(), button->drawnWidth(), 0});
    }
    if (role.text.empty())
        return 0;
    const TextExtent e = measure(role);
    const Anchor offset = anchor(position);
    const int y = offset.y + where.layout[TableLayout::MIDDLE_Y] + where.originY;
    const int pad = largePlate ? 52 : 4;
    const int left = x - e.width / 2 - pad;
    const int right = left + e.width + 2 * pad;
    const int bottom = y - e.above() + e.height + 4;
    const int top = y - e.above();
    int lift = 0;
    for (const RECTANGLE& button : below)
        if (right > button.x && left < button.x + button.width && bottom > button.y
            && (button.height == 0 || top < button.y + button.height))
            lift = std::max(lift, bottom - button.y);
    return lift;
}

void SeatLabels::paintNames(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown, int active)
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
        const int seat = shown.seating().seatAt(position);
        PLAYER* player = isValidSeat(seat) ? table->playerAtSeat(static_cast<Seat>(seat)) : nullptr;
        if (!player)
            continue;
        label.text = player->name();
        const bool highlight = table->isNetworkGame() && highlightMode && active >= 0
                               && shown.seating().screenPositionOf(active) == position;
        label.styleBits = highlight ? VORDIX_TEXT::BOLD | VORDIX_TEXT::UNDERLINE : VORDIX_TEXT::BOLD;
        drawSeatLabel(shown, label, seat, area, small ? -SMALL_NAME_ROOM : -20);
    }
}

void SeatLabels::paintRoles(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table)
{
    const int local = table.seating().localSeat();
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

bool SeatLabels::isLocalTurnToPlay(const TableSnapshot& table) const
{
    const STICH& trick = table.cards().trick;
    if (table.currentIndex() != STATE_KARTE_AUSSPIELEN || trick.count() >= 3 || table.cards().leader() < 0)
        return false;
    const int toPlay = (table.cards().leader() + trick.count()) % 3;
    if (table.seating().screenPositionOf(toPlay) != 1)
        return false;
    return !host_.inputState().ownCardOnItsWay;
}

void SeatLabels::paintOwnRole(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown)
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
            drawSeatLabel(shown, label, shown.seating().localSeat(), area, 0);
        else
            drawCentredBoxedText(label, area);
        return;
    }
    const bool firstCard = table->cards().pile.trickCount() == 0 && table->cards().trick.count() == 0;
    if (!firstCard || !isLocalTurnToPlay(*table))
        return;
    const int toPlay = (table->cards().leader() + table->cards().trick.count()) % 3;
    if (table->record().SPIELART.SPIEL_TYP != GAME_RAMSCH && toPlay == table->record().declarer())
        return;
    label.text = skat::text(TextKey::Status_Du_spielst_Aus);
    label.styleBits = VORDIX_TEXT::BOLD;
    label.horizontalAlign = 1;
    drawCentredBoxedText(label, area);
}

void SeatLabels::paintGameTitle(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& shown, bool ownLineTaken)
{
    const TableSnapshot* table = &shown;
    const InputMode mode = host_.inputState().mode;
    if (mode < INPUT_CARD_PLAY || mode >= INPUT_GAME_RESULT)
        return;
    const int declarer = table->record().declarer();
    if (declarer < 0 || declarer > 2)
        return;
    const bool local = table->seating().screenPositionOf(declarer) == 1;
    const bool turn = local && isLocalTurnToPlay(*table);
    const bool firstLead = turn && table->cards().pile.trickCount() == 0 && table->cards().trick.count() == 0;
    const std::wstring title = table_texts::gameTitle(*table, mode, local, firstLead, theme());
    if (title.empty())
        return;
    VORDIX_TEXT label;
    label.size = 13;
    setColour(label, themeColour());
    label.horizontalAlign = 1;
    label.styleBits = turn ? VORDIX_TEXT::BOLD : 0;
    if (local) {
        if (table->cards().hands[declarer].cardCount() <= 1 || ownLineTaken)
            return;
        label.text = L" " + title + L" ";
        drawCentredBoxedText(label, area);
    } else {
        label.text = title;
        drawSeatLabel(shown, label, declarer, area, 0);
    }
}

RECTANGLE SeatLabels::drawCentredBoxedText(VORDIX_TEXT& label, VORDIX_ZEICHENBEREICH& area)
{
    std::wstring text = label.text;
    while (!text.empty() && text.front() == L' ')
        text.erase(text.begin());
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    if (text.empty())
        return {};
    const TableGeometry where = host_.geometry();
    const RECTANGLE inside = where.tableArea();
    const int cx = where.originX + where.layout.designWidth() / 2;
    const int bottom = inside.y + inside.height - 2;
    // The line stands below the own hand, whose outer cards reach lowest,
    // and clear of the status box and the trick piles beside it.
    const PLAYER_EINBLATT_VIEW& own = hands_[0];
    const int n = own.cardsShown() ? static_cast<int>(own.cardViews().size()) : 0;
    const HandFan fan = own.fan();
    std::vector<std::pair<RECTANGLE, float>> cards;
    double handLeft = cx, handRight = cx;
    for (int i = 1; i <= n; ++i) {
        cards.emplace_back(own.cardRect(i), fan.cardAngle(i, n));
        for (const auto& [x, y] : cardCorners(cards.back().first, cards.back().second)) {
            handLeft = std::min(handLeft, x);
            handRight = std::max(handRight, x);
        }
    }
    auto clear = [&](const RECTANGLE& box) {
        for (const auto& [card, angle] : cards)
            if (cardMeetsBox(card, angle, box))
                return false;
        for (const RECTANGLE& other : lineKeepsClearOf_)
            if (TABLE_VIEW_HOST::overlap(box, other))
                return false;
        return true;
    };
    const int left = inside.x + LABEL_MARGIN;
    const int right = inside.x + inside.width - LABEL_MARGIN;
    struct Region {
        int left, right;
        bool oneLine;
    };
    // Centred under the hand on one line; where that meets the hand or the
    // status box, a little smaller; then in lines beside the hand, on the
    // side with room.
    const Region regions[] = {{left, right, true},
                              {static_cast<int>(std::ceil(handRight)) + LABEL_GAP, right, false},
                              {left, static_cast<int>(std::floor(handLeft)) - LABEL_GAP, false}};
    constexpr int SIZES[] = {13, 12, 11};
    struct Choice {
        std::vector<std::wstring> lines;
        int size = 13;
        RECTANGLE box;
        int lineHeight = 0;
    };
    // (The label measures each try.)
    VORDIX_TEXT& probe = label;
    auto place = [&](const Region& region, int size) -> std::optional<Choice> {
        probe.size = size;
        const int room = region.right - region.left - 8;
        if (room <= 0)
            return std::nullopt;
        Choice choice;
        choice.size = size;
        choice.lines = region.oneLine ? std::vector<std::wstring>{text} : wrappedLines(probe, text, room);
        int width = 0;
        for (const std::wstring& line : choice.lines) {
            probe.text = L" " + line + L" ";
            const TextExtent e = measure(probe);
            width = std::max(width, e.width);
            choice.lineHeight = std::max(choice.lineHeight, e.height);
        }
        if (width > room)
            return std::nullopt;
        const int height = choice.lineHeight * static_cast<int>(choice.lines.size()) + 4;
        const int middle = region.oneLine ? cx : (region.left + region.right) / 2;
        const int x = std::clamp(middle - width / 2 - 4, region.left, region.right - width - 8);
        if (bottom - height < inside.y)
            return std::nullopt;
        // Under the hand the line may stand a little aside of the middle,
        // the nearer the better, where an outer card reaches down there.
        const int reach = region.oneLine ? width / 4 : 0;
        for (int shift = 0; shift <= reach; shift += SHIFT_STEP)
            for (const int side : {-1, 1}) {
                const int at = x + side * shift;
                choice.box = {at, bottom - height, width + 8, height};
                if (at >= region.left && at + width + 8 <= region.right && clear(choice.box))
                    return choice;
            }
        return std::nullopt;
    };
    std::optional<Choice> chosen;
    for (const Region& region : regions)
        for (int size : SIZES)
            if (!chosen)
                chosen = place(region, size);
    if (!chosen) {
        // Nowhere clear: centred under the hand, as it always stood.
        probe.size = 13;
        probe.text = L" " + text + L" ";
        const TextExtent e = measure(probe);
        chosen = Choice{{text}, 13, {cx - e.width / 2 - 4, bottom - e.height - 4, e.width + 8, e.height + 4}, e.height};
    }
    const RECTANGLE box = chosen->box;
    fillRoundedBox(area, box, 4, 999, 999, 999, 0.8f);
    label.size = chosen->size;
    label.setColor(500, 500, 500);
    label.opacity = 1.0f;
    label.horizontalAlign = 1;
    for (std::size_t k = 0; k < chosen->lines.size(); ++k) {
        label.text = L" " + chosen->lines[k] + L" ";
        const int lineBottom = box.y + 2 + chosen->lineHeight * static_cast<int>(k + 1);
        label.drawText(area, box.x + box.width / 2, lineBottom - (chosen->lineHeight - chosen->lineHeight * 4 / 5));
    }
    noteDrawn("plate", L" " + text + L" ", box);
    return box;
}

int SeatLabels::promptButtonOffsetX(const TableSnapshot& table, int seat) const
{
    const int position = table.seating().screenPositionOf(seat);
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

void SeatLabels::placeKontraRe(const TableSnapshot& table, int index)
{
    const int d = table.record().declarer();
    if (d < 0 || d > 2)
        return;
    const int position = table.seating().screenPositionOf(d);
    const Anchor label = anchor(position);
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
    button.moveTo(
        std::clamp(x, inside.x + 4, std::max(inside.x + 4, inside.x + inside.width - 4 - button.drawnWidth())),
        std::max(inside.y + 4, y));
}
