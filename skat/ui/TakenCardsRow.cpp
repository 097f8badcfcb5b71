#include "skat/ui/TakenCardsRow.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Spielstruct.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/LabelPlate.h"
#include "skat/ui/TableLayout.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextStyle.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Text.h"

#include <algorithm>

using namespace table_text_style;

namespace {
// The row keeps this far from the window's sides and lower edge, and a card
// covered by the next one shows at least this part of its width (its
// corner's index).
constexpr int TRICK_ROW_MARGIN = 12;
constexpr double TRICK_ROW_CORNER = 0.25;
// The caption's box above the row, with a gap above it.
constexpr int CAPTION_ROOM = 26;
} // namespace

TakenCardsRow::TakenCardsRow(TABLE_VIEW_HOST& host, const PLAYER_EINBLATT_VIEW& ownHand)
    : host_(host)
    , ownHand_(ownHand)
{
}

void TakenCardsRow::prepareTrickDisplay(int party, const STAPEL& pile)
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

void TakenCardsRow::layoutTrickRow()
{
    TrickRow& row = trickRow_;
    const TableGeometry where = host_.geometry();
    const LayoutKind kind = where.kind();
    const bool small = kind == LayoutKind::Small;
    const float s = ownHand_.scale() > 0.0f ? ownHand_.scale() : 1.0f;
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
    // Pushed together, the row is as wide as its steps add up to (each cut
    // to whole pixels): centred by that, its margins match.
    int width = static_cast<int>((row.bigGap * bigGaps + row.smallGap * smallGaps) * row.squeeze);
    if (row.squeeze < 1.0) {
        width = 0;
        for (int i = 0; i + 1 < n; ++i)
            width += gapAfter(i);
    }
    row.startX = std::max(inside.x + TRICK_ROW_MARGIN, inside.x + (inside.width - width - row.cardWidth) / 2);
}

int TakenCardsRow::gapAfter(int i) const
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

int TakenCardsRow::trickDisplayX(int position) const
{
    if (!trickRow_.shown)
        return 0;
    int x = trickRow_.startX;
    for (int i = 0; i < position; ++i)
        x += gapAfter(i);
    return x;
}

std::wstring TakenCardsRow::trickDisplayCaption(const TableSnapshot& table) const
{
    const int declarer = table.record().declarer();
    PLAYER* partner = declarer >= 0 && declarer <= 2 ? table.playerInSlot((declarer + 2) % 3) : nullptr;
    const bool own =
        partner && (partner->kind() == PLAYER_KIND_HUMAN || kindAt(table, declarer) == PLAYER_KIND_NETWORK_CLIENT);
    const std::wstring heading = trickRow_.party == 0 ? skat::text(TextKey::Skat_Dein_Skat_und) : std::wstring{};
    const std::wstring tricks = skat::text(own ? TextKey::Skat_Deine_Stiche : TextKey::Skat_Eure_Stiche);
    // The card points of both sides as the settlement counts them, the
    // shown side's first: defenders who gave up left the cards no trick
    // took to the declarer.
    const SettlementTally tally = table.record().countedTally(SettlementTally::fromPile(trickRow_.pile));
    const bool declarerShown = trickRow_.party == 0;
    return (heading.empty() ? tricks : heading + L" " + tricks) + L" \u2013 "
           + table_texts::cardPointsText(declarerShown ? tally.declarerPoints : tally.defenderPoints,
                                         declarerShown ? tally.defenderPoints : tally.declarerPoints);
}

void TakenCardsRow::paint(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table)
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

bool TakenCardsRow::settlementRowShown(const TableSnapshot& table) const
{
    const GameType type = table.record().SPIELART.SPIEL_TYP;
    return trickRow_.shown && table.currentIndex() == STATE_ABRECHNUNG && type != GAME_NULL && type != GAME_RAMSCH;
}

void TakenCardsRow::drawBoxedText(VORDIX_TEXT& label, int x, int y, VORDIX_ZEICHENBEREICH& area)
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

void TakenCardsRow::onSettlement(const TableSnapshot& shown)
{
    const TableSnapshot* table = &shown;
    if (table->record().SPIELART.SPIEL_TYP == GAME_RAMSCH)
        return;
    const int d = table->record().declarer();
    PLAYER* partner = d >= 0 && d <= 2 ? table->playerInSlot((d + 2) % 3) : nullptr;
    const bool declarerSide =
        partner && (partner->kind() == PLAYER_KIND_HUMAN || kindAt(*table, d) == PLAYER_KIND_NETWORK_CLIENT);
    prepareTrickDisplay(declarerSide ? 0 : 1, table->cards().pile);
}
