#include "skat/ui/TableLayout.h"

#include <algorithm>

namespace {

// Field values by index; unlisted fields are 0.
TableLayout makeLayout(std::initializer_list<std::pair<int, int>> values, float scale)
{
    TableLayout layout;
    for (const auto& [index, value] : values)
        layout.field[index] = value;
    layout.cardScale = scale;
    return layout;
}

// The small layout's 480 × 320 area holds the trick, the skat's places and
// the bidding panel in its middle. The other two hands go high up to the
// two sides of it, with their role labels below them, and below those the
// row of the skat choice's and the putting away's buttons, above the own
// hand; the trick piles lie in the two lower corners beside the own hand.
// Where the layout record's places would put these over one another (they
// were made for a screen of that size on which much lay off its edges),
// they go here instead.
void keepSmallTableApart(TablePlacement& p, int x0, int y0, bool mono)
{
    constexpr int BUTTON_ROW = 168;
    auto place = [&](int index, int x, int y, int width) { p.buttons[index] = {true, x0 + x, y0 + y, width}; };
    place(BUTTON_TAKE_SKAT, 65, BUTTON_ROW, 130);
    place(BUTTON_PLAY_HAND, 275, BUTTON_ROW, 130);
    place(BUTTON_SKAT_HELP, 31, BUTTON_ROW + 12, 28);
    place(BUTTON_PUT_AWAY, 320, BUTTON_ROW, 100);
    // Kontra and Re stand in that row on the declarer's side (narrower).
    p.buttons[BUTTON_KONTRA].width = 60;
    p.buttons[BUTTON_RE].width = 60;
    // The skat lies in the middle above the buttons of the skat choice.
    p.skatPicture = {x0 + 143, y0 + 50};
    // The start buttons one below the other.
    p.buttons[BUTTON_EXERCISES].y = p.buttons[BUTTON_NEW_LIST].y + 60;
    // The plain theme's fans stand 50 to 70 pixels higher in their views.
    const int sideY = mono ? 114 : 54;
    p.hands[1].x = x0 - 62;
    p.hands[1].y = y0 + sideY;
    p.hands[2].x = x0 + 275;
    p.hands[2].y = y0 + sideY;
    // The piles: the left one's side at the area's left edge, the right
    // one's (95 wide) at its right edge, their feet at its bottom.
    p.pile.x = x0 - 12;
    p.pileAnchorX = 386;
    p.pileAnchorY = 99;
    // Their names below their feet, on the table's near rim.
    p.pileLabelLine = 186;
}

} // namespace

const TableLayout& smallLayout()
{
    static const TableLayout layout =
        makeLayout({{0, 480},  {1, 320},  {2, 480},  {3, 320}, {5, 332},  {8, 154},  {9, 157},
                    {10, 165}, {11, 85},  {12, 42},  {13, 25}, {14, 150}, {15, 46},  {16, 60},
                    {17, 94},  {18, 176}, {19, 380}, {21, 94}, {22, 245}, {26, 240}, {27, 20}},
                   0.46875f);
    return layout;
}

const TableLayout& landscapeLayout()
{
    static const TableLayout layout =
        makeLayout({{0, 1024}, {1, 768},  {2, 800},  {3, 600},  {5, 876},  {8, 330},  {9, 336},
                    {10, 352}, {11, 182}, {12, 90},  {13, 130}, {14, 376}, {15, 100}, {16, 128},
                    {17, 202}, {18, 376}, {19, 812}, {21, 202}, {22, 588}, {26, 324}, {27, 542}},
                   1.0f);
    return layout;
}

const TableLayout& portraitLayout()
{
    static const TableLayout layout =
        makeLayout({{0, 768},  {1, 1024}, {2, 768},  {3, 1024}, {5, 620},  {8, 390},  {9, 208},
                    {10, 352}, {11, 182}, {12, 90},  {13, 184}, {14, 504}, {15, 20},  {16, 128},
                    {17, 202}, {18, 504}, {19, 636}, {21, 202}, {22, 716}, {26, 166}, {27, 670}},
                   1.0f);
    return layout;
}

LayoutKind layoutKindOf(const TableLayout& layout)
{
    if (layout.designWidth() == smallLayout().designWidth())
        return LayoutKind::Small;
    if (layout.designWidth() == portraitLayout().designWidth())
        return LayoutKind::Portrait;
    return LayoutKind::Landscape;
}

TablePlacement placeTable(const TableLayout& layout, int W, int H, int theme, int topInset)
{
    constexpr int scaleFactor = DESIGN_SCALE;
    TablePlacement p;
    const LayoutKind kind = layoutKindOf(layout);
    const int D = layout.designWidth();
    p.buttonRowOffset = layout[TableLayout::BUTTON_ROW_FIELD] >= 181 ? 20 : 0;
    if (kind == LayoutKind::Landscape) {
        p.originX = (W - D) / 2;
        p.originY = (H - layout.designHeight()) / 2;
        // A client lower than the table keeps the table's near side, the
        // own hand, at its bottom edge; what is cut is the far rim above
        // the other seats, whose elements keep below the top (and below a
        // menu bar lying over it).
        const int room = H - layout.designHeight();
        p.originY = room < 0 ? room : std::max(p.originY, std::min(topInset, room));
    }
    const int x0 = p.originX;
    const int y0 = p.originY;
    const int middleY = layout[TableLayout::MIDDLE_Y];
    const int handY = layout[TableLayout::OWN_HAND_Y];
    auto place = [&](int index, int x, int y, int width) { p.buttons[index] = {true, x, y, width}; };

    place(BUTTON_EXERCISES, D / 2 - 80 + x0, std::min(y0 + 268 + middleY, H - 150), 120);
    place(BUTTON_SKAT_HELP, x0 + 850, y0 + 521, 28);
    switch (kind) {
    case LayoutKind::Landscape:
        place(BUTTON_NEW_LIST, D / 2 - 80 + x0,
              std::min(static_cast<int>(y0 + middleY + 216 * layout.cardScale - 20), H - 222), 120);
        place(BUTTON_KONTRA, x0 + 180, std::max(y0, topInset) + 2, 80);
        place(BUTTON_RE, x0 + 180, std::max(y0, topInset) + 34, 80);
        place(BUTTON_PUT_AWAY, D / 2 + 180 + x0, handY - (scaleFactor * 12 + 66) + y0, 120);
        place(BUTTON_TAKE_SKAT, x0 + 400, y0 + 502, 140);
        place(BUTTON_PLAY_HAND, x0 + 640, y0 + 502, 140);
        break;
    case LayoutKind::Portrait:
        place(BUTTON_NEW_LIST, D / 2 - 80 + x0, static_cast<int>(y0 + middleY - 24 + 20 * layout.cardScale), 120);
        place(BUTTON_KONTRA, x0 + 180, y0 + 2, 80);
        place(BUTTON_RE, x0 + 180, y0 + 34, 80);
        place(BUTTON_PUT_AWAY, D / 2 + 150 + x0, handY - (scaleFactor * 12 + 66) + y0, 120);
        place(BUTTON_TAKE_SKAT, x0 + 272, y0 + 630, 140);
        place(BUTTON_PLAY_HAND, x0 + 527, y0 + 630, 140);
        // Right of the hand button, as in the landscape layout (the place
        // that layout gives lies off the portrait table).
        place(BUTTON_SKAT_HELP, x0 + 727, y0 + 642, 28);
        break;
    case LayoutKind::Small:
        place(BUTTON_NEW_LIST, D / 2 - 80 + x0, static_cast<int>(y0 + middleY + 20 * layout.cardScale), 120);
        place(BUTTON_KONTRA, x0 + 180, y0 + 26, 80);
        place(BUTTON_RE, x0 + 180, y0 + 26, 80);
        place(BUTTON_PUT_AWAY, x0 + 320, y0 + 140, 100);
        place(BUTTON_TAKE_SKAT, x0 + 65, y0 + 165, 130);
        place(BUTTON_PLAY_HAND, x0 + 275, y0 + 165, 130);
        break;
    }
    // The icon buttons keep to the edges of the client area.
    place(BUTTON_FULL_SCREEN, W - 28, 1 + topInset, 27);
    place(BUTTON_SETTINGS, W - 74, -5 + topInset, 27);
    place(BUTTON_HELP, W - 114, -5 + topInset, 27);
    place(BUTTON_ASSISTANCE, W - 154, -5 + topInset, 27);
    place(BUTTON_SCORE_SHEET, -7, -5 + topInset, 27);
    place(BUTTON_SHORTEN, -7, H - 53, 27);
    // The course's buttons stand right of the trick, below the right seat's
    // name: the trick's cards would cover them a little further left.
    place(BUTTON_TAKE_BACK, x0 + 660, y0 + 500, 60);
    place(BUTTON_HINT, x0 + 660, y0 + 529, 60);

    // Hand views: the own hand along the bottom, the other two at the sides.
    p.hands[0] = {x0, handY + y0 - 21, D, 380, 2.0f};
    p.ownHandSpacing = kind == LayoutKind::Small ? 22 : 30;
    p.sideHandSpacing = kind == LayoutKind::Small ? 8 : 16;
    const bool mono = theme == 4;
    struct SidePair {
        int lx, ly, rx, ry;
    };
    SidePair sides{};
    switch (kind) {
    case LayoutKind::Landscape: sides = mono ? SidePair{0, 170, 690, 170} : SidePair{0, 270, 540, 270}; break;
    case LayoutKind::Portrait: sides = mono ? SidePair{-80, 180, 420, 180} : SidePair{-60, 400, 420, 400}; break;
    case LayoutKind::Small: sides = {-115, 90, 220, 90}; break;
    }
    const bool large = kind != LayoutKind::Small;
    const float sideScale = large ? (mono ? 1.6f : 1.0f) : 0.95f;
    const int sideHeight = large ? 280 : 140;
    p.hands[1] = {x0 + sides.lx, y0 + sides.ly, D / 2, sideHeight, sideScale};
    p.hands[2] = {x0 + sides.rx, y0 + sides.ry, D / 2, sideHeight, sideScale};

    p.pile = {layout[TableLayout::PILE_X] + x0, layout[TableLayout::PILE_Y] + y0, layout[TableLayout::PILE_WIDTH],
              layout[TableLayout::PILE_HEIGHT], layout.cardScale};
    p.pileInnerWidth = layout[TableLayout::PILE_RIGHT] - layout[TableLayout::PILE_X];
    // The trick piles lie below the side hands, clear of the own hand.
    p.pileAnchorX = p.pileInnerWidth - static_cast<int>(100 * layout.cardScale);
    p.pileAnchorY = static_cast<int>(140 * layout.cardScale);
    // (Clear of the piles' bottom slices.)
    p.pileLabelLine = static_cast<int>(298 * layout.cardScale);
    p.skatPicture = {layout[TableLayout::SKAT_PLACE_X] + layout[TableLayout::MIDDLE_X] + x0,
                     layout[TableLayout::SKAT_PLACE_Y] + middleY + y0};
    // The portrait layout's right pile lies right of the own hand (which
    // would cover it further left).
    if (kind == LayoutKind::Portrait) {
        p.pileAnchorX = 603;
        // The skat (220 × 180) lies in the middle above the buttons of the
        // skat choice, clear of them and of the own hand.
        p.skatPicture = {x0 + 260, y0 + 446};
    }
    if (kind == LayoutKind::Small)
        keepSmallTableApart(p, x0, y0, mono);
    p.tutorText = {x0 > 10 ? x0 : 10, H - 127, TUTOR_TEXT_WIDTH, TUTOR_TEXT_HEIGHT, 1.0f};
    return p;
}

RECTANGLE TableGeometry::tableArea() const
{
    if (kind() == LayoutKind::Small)
        return {originX, originY, layout.designWidth(), layout.designHeight() + SMALL_LAYOUT_NEAR_RIM};
    return {0, 0, width(), height()};
}

RECTANGLE TableGeometry::feltArea() const
{
    const RECTANGLE area = tableArea();
    if (kind() != LayoutKind::Landscape)
        return area;
    const int left = std::max(area.x, originX);
    const int top = std::max(area.y, originY);
    const int right = std::min(area.x + area.width, originX + layout.designWidth());
    const int bottom = std::min(area.y + area.height, originY + layout.designHeight());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

RECTANGLE TableGeometry::skatPlace(int place) const
{
    // Offsets by layout from the middle area.
    const LayoutKind k = kind();
    const bool small = k == LayoutKind::Small;
    const int w = small ? 91 : 144;
    const int h = small ? 136 : 216;
    const int dx = small ? -40 : k == LayoutKind::Portrait ? 14 : 44;
    const int dy = small ? -80 : k == LayoutKind::Portrait ? 74 : 20;
    const int x = layout[TableLayout::MIDDLE_X] + originX + dx;
    int y = layout[TableLayout::MIDDLE_Y] + originY + dy;
    // Where the window is low the own hand comes near: the places keep
    // above it (the cards are put away there from the hand).
    if (k == LayoutKind::Landscape && ownHandTopWithSkat > 0)
        y = std::min(y, ownHandTopWithSkat - SKAT_PLACE_GAP - h);
    return {x + place * (w + 8), y, w, h};
}

std::pair<int, int> TableGeometry::sideHandZone(bool left) const
{
    constexpr int MARGIN = 4;
    int middleLeft = skatPlace(0).x;
    int middleRight = skatPlace(1).x + skatPlace(1).width;
    for (int position = 0; position < 3; ++position) {
        const RECTANGLE card = trickCard(position);
        middleLeft = std::min(middleLeft, card.x);
        middleRight = std::max(middleRight, card.x + card.width);
    }
    const RECTANGLE area = feltArea();
    if (left)
        return {area.x + MARGIN, middleLeft - MARGIN};
    return {middleRight + MARGIN, area.x + area.width - MARGIN};
}

RECTANGLE TableGeometry::trickCard(int position) const
{
    static constexpr int offsetX[3] = {176, 128, 88};
    static constexpr int offsetY[3] = {48, 70, 26};
    const LayoutKind k = kind();
    int dx = offsetX[position];
    int dy = offsetY[position];
    if (k == LayoutKind::Small) {
        dx = static_cast<int>(layout.cardScale * dx) - 20;
        dy = static_cast<int>(layout.cardScale * dy) - 100;
    } else if (k == LayoutKind::Landscape) {
        dy -= 64;
    }
    const bool small = k == LayoutKind::Small;
    const int h = small ? 136 : 216;
    const int w = small ? 91 : 144;
    int x = originX + layout[TableLayout::MIDDLE_X] + dx;
    int y = originY + layout[TableLayout::MIDDLE_Y] + dy;
    // Where the window is low the trick keeps above the own hand, as the
    // skat's places do.
    if (k == LayoutKind::Landscape && ownHandTop > 0)
        y = std::min(y, ownHandTop - SKAT_PLACE_GAP - h);
    // The small layout's own hand may be smaller than its trick cards: they
    // shrink to the hand's size about their middles.
    if (small && ownCardWidth > 0 && ownCardWidth < w) {
        const int height = std::min(h, ownCardHeight);
        return {x + (w - ownCardWidth) / 2, y + (h - height) / 2, ownCardWidth, height};
    }
    return {x, y, w, h};
}

bool TableGeometry::inSheetCorner(int x, int y) const
{
    return x - originX < SHEET_CORNER_WIDTH && y - originY < SHEET_CORNER_HEIGHT;
}

bool TableGeometry::inFullScreenCorner(int x, int y) const
{
    return x > clientWidth - FULL_SCREEN_CORNER_WIDTH && y < FULL_SCREEN_CORNER_HEIGHT;
}
