#pragma once
// After the game: the row of the cards one side took (party 0 the
// declarer's side with the skat, 1 the defenders), with a caption giving
// the card points of both sides. It stands in place of the trick piles
// while the game is settled, centred on the table, pushed together (and
// its cards made smaller) where the window is narrow. GUI thread only.

#include "skat/engine/Stapel.h"

#include <string>
#include <vector>

class PLAYER_EINBLATT_VIEW;
class TableSnapshot;
class TABLE_VIEW_HOST;
class VORDIX_TEXT;
class VORDIX_ZEICHENBEREICH;

class TakenCardsRow {
public:
    // The row's cards take the size of the own hand's.
    TakenCardsRow(TABLE_VIEW_HOST& host, const PLAYER_EINBLATT_VIEW& ownHand);

    // The game was settled: the row of the side the user played on.
    void onSettlement(const TableSnapshot& table);
    void prepareTrickDisplay(int party, const STAPEL& pile);
    // The row stands in place of the trick piles while the game is settled;
    // null and Ramsch games keep their piles.
    bool settlementRowShown(const TableSnapshot& table) const;
    int trickDisplayX(int position) const;
    const std::vector<CardId>& trickDisplayCards() const { return trickRow_.cards; }
    // The row's cards' width (smaller where the window has too little room).
    int trickDisplayCardWidth() const { return trickRow_.cardWidth; }
    // "Deine Stiche" and the like, with the card points of both sides.
    std::wstring trickDisplayCaption(const TableSnapshot& table) const;
    void paint(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);

private:
    struct TrickRow {
        bool shown = false;
        int party = 0;
        STAPEL pile;
        std::vector<CardId> cards;
        int startX = 0;
        int top = 0;
        int smallGap = 0;
        int bigGap = 0;
        int cardWidth = 0;
        int cardHeight = 0;
        // Below 1 when the row is pushed together to fit the window.
        double squeeze = 1.0;
    };

    void layoutTrickRow();
    // The step from the card at a position of the row to the next one.
    int gapAfter(int i) const;
    void drawBoxedText(VORDIX_TEXT& label, int x, int y, VORDIX_ZEICHENBEREICH& area);

    TABLE_VIEW_HOST& host_;
    const PLAYER_EINBLATT_VIEW& ownHand_;
    TrickRow trickRow_;
};
