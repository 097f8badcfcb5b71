#include "skat/ui/SeatBalloons.h"

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableButtons.h"
#include "skat/ui/TableLayout.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextStyle.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Area.h"
#include "vordix/File.h"
#include "vordix/Line.h"
#include "vordix/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace table_text_style;

SeatBalloons::SeatBalloons(TABLE_VIEW_HOST& host, const TableButtons& buttons, const HandViews& hands)
    : host_(host)
    , buttons_(buttons)
    , hands_(hands)
{
}

void SeatBalloons::showSeatText(int seat, const std::wstring& text)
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

void SeatBalloons::clearSeatTexts()
{
    for (SeatText& balloon : seatTexts_)
        balloon.shown = false;
    host_.repaintOverlay();
}

RECTANGLE SeatBalloons::paint(const TableSnapshot& table, VORDIX_ZEICHENBEREICH& area, const SeatText& balloon,
                              bool wrap, int labelLine, int labelX)
{
    return lay(table, &area, balloon, wrap, labelLine, labelX).box;
}

RECTANGLE SeatBalloons::place(const TableSnapshot& table, const SeatText& balloon, bool wrap, int labelLine, int labelX)
{
    return lay(table, nullptr, balloon, wrap, labelLine, labelX).drawn;
}

SeatBalloons::Laid SeatBalloons::lay(const TableSnapshot& table, VORDIX_ZEICHENBEREICH* area, const SeatText& balloon,
                                     bool wrap, int labelLine, int labelX)
{
    if (!balloon.shown || balloon.text.empty())
        return {};
    const TableGeometry where = host_.geometry();
    const bool small = where.kind() == LayoutKind::Small;
    const int P = table.seating().screenPositionOf(balloon.seat);
    // In the small and the portrait layout a side seat's words stand under
    // its label, in the seat's own strip beside the middle, in a smaller type;
    // so do they where the seat's hand lies open, whose faces stay readable.
    const bool openHand = P != 1 && !hands_[viewOfPosition(P)].faceDown() && hands_[viewOfPosition(P)].cardsShown();
    const bool underLabel = (where.kind() != LayoutKind::Landscape || openHand) && wrap && P != 1;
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
        top = topUnderLabel(P, labelLine);
        const int labelMiddle = labelX + M + where.originX;
        if (where.kind() == LayoutKind::Landscape) {
            // Under the name of the open hand's seat, and below the skat's
            // buttons where they stand there, lower until the cards are clear.
            left = std::clamp(labelMiddle - width / 2, zoneLeft, std::max(zoneLeft, zoneRight - width));
            // Beside the own hand, which reaches up between the seats.
            int ownLeft = inside.x + inside.width;
            int ownRight = inside.x;
            for (const auto& card : hands_[0].cardViews()) {
                // As the card lies turned about its middle.
                const RECTANGLE r = card->rectangle();
                const double turn = card->rotation() * 3.14159265358979323846 / 180.0;
                const int reach = static_cast<int>(
                    std::ceil(std::abs(r.width / 2.0 * std::cos(turn)) + std::abs(r.height / 2.0 * std::sin(turn))));
                ownLeft = std::min(ownLeft, r.x + r.width / 2 - reach);
                ownRight = std::max(ownRight, r.x + r.width / 2 + reach);
            }
            if (ownLeft < ownRight)
                left = P == 2 ? std::min(left, ownLeft - margin - width) : std::max(left, ownRight + margin);
            for (int index : {BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND, BUTTON_SKAT_HELP, BUTTON_PUT_AWAY}) {
                const SKAT_BUTTON& button = buttons_[index];
                if (button.visible() && button.x() < left + width && button.x() + button.drawnWidth() > left)
                    top = std::max(top, button.y() + 4 * button.fontSize() + 2);
            }
            const PLAYER_EINBLATT_VIEW& hand = hands_[viewOfPosition(P)];
            while (top + height < inside.y + inside.height && openCardsMeet(hand, {left, top, width, height}))
                top += 2;
        } else if (openCardsMeet(hands_[0], {left, top, width, height})) {
            // Long words would reach down onto the own hand: they stand
            // above the seat's name instead, over the backs of its fan.
            const int nameTop = labelLine + where.layout[TableLayout::MIDDLE_Y] + where.originY - NAME_ABOVE_LABEL;
            top = std::max(inside.y + margin, nameTop - height);
        }
    }
    // The pointer sticks out at its side: it keeps inside too.
    VORDIX_BITMAP* pointerImage = pointer != 0 ? &balloonPointers_[pointer > 0 ? 1 : 0] : nullptr;
    if (pointerImage && !pointerImage->isLoaded()) {
        const SKAT_TEXT& names = SKAT_TEXT::instance();
        const std::wstring& file = pointer > 0 ? names.imgBalloonLargeRight : names.imgBalloonLargeLeft;
        pointerImage->load(VORDIX_FILE(skat::resourceFolder({names.folderGraphics}), file));
    }
    const int beyond = pointerImage && pointerImage->isLoaded() ? pointerImage->getWidth() - 6 : 0;
    const int lowest = inside.x + margin + (pointer < 0 ? beyond : 0);
    const int highest = inside.x + inside.width - margin - width - (pointer > 0 ? beyond : 0);
    left = std::clamp(left, lowest, std::max(lowest, highest));
    const RECTANGLE box{left, top, width, height};
    // The box with its pointer.
    RECTANGLE drawn = box;
    int ix = 0;
    int iy = 0;
    if (pointerImage && pointerImage->isLoaded()) {
        ix = pointer > 0 ? left + width - 6 : left - pointerImage->getWidth() + 6;
        iy = top + height / 2 - pointerImage->getHeight() / 2 + 6;
        const int right = std::max(left + width, ix + pointerImage->getWidth());
        drawn.x = std::min(left, ix);
        drawn.y = std::min(top, iy);
        drawn.width = right - drawn.x;
        drawn.height = std::max(top + height, iy + pointerImage->getHeight()) - drawn.y;
    }
    // A panel open over the table would cut it: the words wait until it closes.
    if (host_.underOpenPanel(drawn))
        return {box, {}};
    if (!area)
        return {box, drawn};
    VORDIX_AREA fill;
    fill.setColor(999, 999, 999);
    fill.fillRoundedRect(*area, box, std::min(height / 2, 24));
    VORDIX_LINE outline;
    setDefaultColour(outline);
    outline.drawRoundedRect(*area, box, std::min(height / 2, 24));
    if (pointerImage && pointerImage->isLoaded())
        pointerImage->draw(*area, ix, iy);
    const int firstBaseline = top + 17 + lineHeight * 4 / 5 - (small && !underLabel ? 18 : 0);
    for (int k = 0; k < n; ++k) {
        text.text = lines[k];
        // Centred in the middle; towards the pointer's far side otherwise.
        const int slack = s * (U - widths[k]);
        const bool centre = balloon.centred || P == 1;
        const bool right = !centre && ((wrap && P == 2) || (!wrap && P == 0));
        const int lineLeft = left + s * 13 + (centre ? slack / 2 : right ? slack : 0);
        text.drawText(*area, lineLeft, firstBaseline + row * k);
    }
    noteDrawn("balloon", lines.front(), drawn);
    return {box, drawn};
}

int SeatBalloons::topUnderLabel(int position, int labelLine) const
{
    // Below the seat's label, and below Kontra or Re when that button stands
    // in the seat's strip too.
    const TableGeometry where = host_.geometry();
    int top = labelLine + where.layout[TableLayout::MIDDLE_Y] + where.originY + 8;
    const auto [zoneLeft, zoneRight] = where.sideHandZone(position == 2);
    for (int index : {BUTTON_KONTRA, BUTTON_RE}) {
        const SKAT_BUTTON& button = buttons_[index];
        if (button.visible() && button.x() < zoneRight && button.x() + button.drawnWidth() > zoneLeft)
            top = std::max(top, button.y() + 4 * button.fontSize() - 1);
    }
    return top;
}
