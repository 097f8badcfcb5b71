#pragma once
// The texts the game window writes on the table: the information panel in
// the corner, the seats' names and roles, the title line and the centred
// box, the speech balloons, the Skat places, the row of the cards each side
// took after the game, the status text's words with the tutor's figure
// behind them, and Kontra and Re beside the declarer. It paints from the snapshot of the running paint and from where
// the table lies (its TABLE_VIEW_HOST), and reads the buttons, the hands and the bidding panel of the window that holds
// it. The words come from table_texts (TableTexts.h); here they are measured and placed, a small margin inside the
// client area. GUI thread only.

#include "skat/engine/Skat.h"
#include "skat/engine/Stapel.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/ReizenView.h"
#include "skat/ui/TableButtons.h"
#include "skat/ui/TableLayout.h"
#include "vordix/Bitmap.h"
#include "vordix/Rectangle.h"
#include "vordix/Text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TableSnapshot;
class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

// A text shown in a balloon beside a seat, or the overlay's message box.
struct SeatText {
    bool shown = false;
    std::wstring text;
    bool centred = false;
    std::int32_t seat = 0;
};

class TableTextPainter {
public:
    // The hands by view: [0] the own hand at the bottom (see viewOfPosition).
    using HandViews = std::array<PLAYER_EINBLATT_VIEW, 3>;
    using HandControllers = std::array<PLAYER_EINBLATT_CONTROLLER, 3>;

    // Kontra and Re are placed on the buttons given here; the rest is read.
    // placement is where the window's layout put the table's elements.
    TableTextPainter(TABLE_VIEW_HOST& host, TableButtons& buttons, const HandViews& hands,
                     const HandControllers& handControllers, const REIZEN_CONTROLLER& bidding,
                     const TablePlacement& placement);

    // Below the overlay: the Skat places and the row of taken cards.
    void paintTableTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    // In the overlay: the panel, the names and roles, the title, the
    // message box and the balloons. activeSeat is the seat the table
    // highlights.
    void paintOverlayTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table, const SeatText& message,
                           int activeSeat);

    // One label at a seat's place, kept inside the client area; its box.
    RECTANGLE drawSeatLabel(const TableSnapshot& table, VORDIX_TEXT& label, int seat, VORDIX_ZEICHENBEREICH& area,
                            int yAdjust);
    // One line in a light box at the bottom centre of the table; its box.
    RECTANGLE drawCentredBoxedText(VORDIX_TEXT& label, VORDIX_ZEICHENBEREICH& area);
    // A speech balloon (wrap: a seat text wrapped at 25 characters; else the
    // overlay message with lines separated by "|"); its box.
    RECTANGLE paintBalloon(const TableSnapshot& table, VORDIX_ZEICHENBEREICH& area, const SeatText& balloon, bool wrap);

    // What a seat says, in a balloon beside it; an empty text hides it.
    void showSeatText(int seat, const std::wstring& text);
    void clearSeatTexts();
    const std::array<SeatText, 3>& seatTexts() const { return seatTexts_; }

    // The words of the status text beside the table: an exercise's
    // commentary, or with the analysis shown the advice for the user's hand.
    std::wstring composeStatusText(const TableSnapshot& table, bool analysisShown) const;
    // The status text as the window shows it beside the table.
    const std::wstring& statusText() const { return statusText_; }
    void setStatusText(std::wstring text) { statusText_ = std::move(text); }
    // The tutor's figure behind the status text while that is shown.
    void paintTutor(VORDIX_ZEICHENBEREICH& area);

    // After the game: the row of the cards one side took (party 0 the
    // declarer's side with the skat, 1 the defenders).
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

    // The panel in the table's top-left corner (the game line, the totals
    // below it in the landscape and portrait layouts): where it starts and ends.
    int cornerPanelTop() const;
    int cornerPanelBottom() const;

    // Kontra or Re, while the user may call it, beside the declarer's label.
    void paintKontraRe(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    // The button (index) is moved beside the declarer's label.
    void placeKontraRe(const TableSnapshot& table, int index);
    int promptButtonOffsetX(const TableSnapshot& table, int seat) const;

private:
    struct LabelAnchor {
        int x = 0;
        int y = 0;
    };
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

    // The panel in the top-left corner: the game line and the totals.
    void paintGameInfo(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    // The names of the two other players beside their hands.
    void paintSeatNames(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table, int activeSeat);
    // Forehand, middlehand, rearhand, who cuts and deals.
    void paintSeatRoles(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    void paintOwnSeatRole(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    // The game being played, at the bottom (local declarer) or at the declarer.
    void paintGameTitle(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    LabelAnchor seatLabelOffset(int position) const;
    int seatLabelLift(const TableSnapshot& table, int position) const;
    int seatLabelDrop(const TableSnapshot& table, int position) const;
    bool isLocalTurnToPlay(const TableSnapshot& table) const;
    // The top of a side seat's balloon in the small layout.
    int balloonTopUnderLabel(int position) const;
    // The two Skat places with their cards (none: an empty frame).
    void paintSkatPair(VORDIX_ZEICHENBEREICH& area, CardId first, CardId second);
    void paintTrickDisplay(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    void layoutTrickRow();
    // The step from the card at a position of the row to the next one.
    int gapAfter(int i) const;
    void drawBoxedText(VORDIX_TEXT& label, int x, int y, VORDIX_ZEICHENBEREICH& area);

    TABLE_VIEW_HOST& host_;
    TableButtons& buttons_;
    const HandViews& hands_;
    const HandControllers& handControllers_;
    const REIZEN_CONTROLLER& bidding_;
    const TablePlacement& placement_;
    std::array<SeatText, 3> seatTexts_;
    std::wstring statusText_;
    TrickRow trickRow_;
    // The balloon's pointers (left, right), loaded at their first paint.
    std::array<VORDIX_BITMAP, 2> balloonPointers_;
};
