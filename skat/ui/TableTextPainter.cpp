/*
 * Draws the table's texts in two passes and works out where the balloons land. paintTableTexts
 * draws below the overlay. Depending on the input mode it draws the two Skat places, either as
 * cards or as empty frames, and then the taken-cards row when that row shows. paintOverlayTexts
 * then draws, in this order: the corner panel, the seat labels, the game title, the message
 * balloon, the other seats' balloons and the illegal-card notice. The constructor builds each part
 * from the host and the hands, and keeps handControllers[0] as the own hand. balloonPlaces repeats
 * paintOverlayTexts' choice of balloons and anchors without drawing, so the two must be changed
 * together.
 */
#include "skat/ui/TableTextPainter.h"

#include "skat/app/Bilder.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableLayout.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextStyle.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Area.h"
#include "vordix/Line.h"
#include "vordix/Text.h"

using namespace table_text_style;

// ownHand_ is a reference to handControllers[0], and host_ is a reference to host, so the array
// and the host passed here must outlive the painter. hands[0] and handControllers[0] are taken as
// the own hand.
TableTextPainter::TableTextPainter(TABLE_VIEW_HOST& host, TableButtons& buttons, const HandViews& hands,
                                   const HandControllers& handControllers, const REIZEN_CONTROLLER& bidding,
                                   const TablePlacement& placement)
    : host_(host)
    , ownHand_(handControllers[0])
    , cornerPanel_(host, buttons, bidding)
    , labels_(host, buttons, hands, placement)
    , balloons_(host, buttons, hands)
    , takenCards_(host, hands[0])
    , status_(host, handControllers[0])
{
}

void TableTextPainter::paintSkatPair(VORDIX_ZEICHENBEREICH& area, CardId first, CardId second)
{
    BILDER& images = BILDER::instance();
    const CardId pair[2] = {first, second};
    const TableGeometry where = host_.geometry();
    for (int place = 0; place < 2; ++place) {
        const RECTANGLE r = where.skatPlace(place);
        const CardId card = pair[place];
        // Each place is noted as drawn under "skat" with "first" or "second", whether or not a
        // card lies there.
        noteDrawn("skat", place == 0 ? "first" : "second", r);
        if (isRealCard(card)) {
            images.drawCard(card, area, r.x, r.y, r.width, r.height, 0.0f);
            continue;
        }
        // Without a real card, the place becomes an empty frame: a black fill at opacity 0.3 and a
        // black outline, both with corner radius 12.
        VORDIX_AREA fill;
        setDefaultColour(fill, 0.3f);
        fill.fillRoundedRect(area, r, 12);
        VORDIX_LINE outline;
        setDefaultColour(outline);
        outline.drawRoundedRect(area, r, 12);
    }
}

void TableTextPainter::paintTableTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table)
{
    const TableInputState& input = host_.inputState();
    const InputMode mode = input.mode;
    // The Skat places show only in these two modes. INPUT_SKAT_SHOWN shows the snapshot's Skat
    // cards, and INPUT_PUT_AWAY shows the input state's skatPlaces instead. Both read indices 1
    // and 2, and every other mode draws no Skat places.
    if (mode == INPUT_SKAT_SHOWN)
        paintSkatPair(area, table.cards().skat.cardId(1), table.cards().skat.cardId(2));
    else if (mode == INPUT_PUT_AWAY)
        paintSkatPair(area, input.skatPlaces.cardId(1), input.skatPlaces.cardId(2));
    if (takenCards_.settlementRowShown(table))
        takenCards_.paint(area, table);
}

void TableTextPainter::paintOverlayTexts(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table,
                                         const SeatText& message, int activeSeat)
{
    cornerPanel_.paint(area, table);
    // The labels lie above the cards of the fans, so they stay readable.
    const InputMode mode = host_.inputState().mode;
    // Names and roles show only from INPUT_CUTTING up to, but not including, INPUT_GAME_RESULT.
    // The own role below is painted in every mode.
    if (mode >= INPUT_CUTTING && mode < INPUT_GAME_RESULT) {
        labels_.paintNames(area, table, activeSeat);
        labels_.paintRoles(area, table);
    }
    labels_.paintOwnRole(area, table);
    // A card that may not be played was tried: the rule stands where the
    // own title line would (paintGameTitle leaves that line out then).
    const bool illegalTried = ownHand_.legalDisplay();
    labels_.paintGameTitle(area, table, illegalTried);
    // The message is painted unwrapped and first. Then each seat balloon is painted wrapped,
    // except for the seat at screen position 1, which is the seat TableTexts addresses as the
    // user.
    paintBalloon(table, area, message, false);
    for (const SeatText& balloon : balloons_.seatTexts())
        if (table.seating().screenPositionOf(balloon.seat) != 1)
            paintBalloon(table, area, balloon, true);
    if (illegalTried) {
        VORDIX_TEXT notice;
        // The notice is padded with one blank on each side before it is drawn as a centred, boxed
        // text.
        notice.text = L" " + table_texts::illegalCardNotice(table) + L" ";
        labels_.drawCentredBoxedText(notice, area);
    }
}

std::vector<RECTANGLE> TableTextPainter::balloonPlaces(const TableSnapshot& table, const SeatText& message)
{
    // As paintOverlayTexts paints them.
    std::vector<RECTANGLE> places;
    // Seats at screen positions 0 to 2 anchor to their label; any other position gets anchor (0,
    // 0). A balloon whose box has width 0 is left out, so the vector can hold fewer entries than
    // balloons were considered.
    auto placeOf = [&](const SeatText& balloon, bool wrap) {
        const int position = table.seating().screenPositionOf(balloon.seat);
        const bool seated = position >= 0 && position <= 2;
        const RECTANGLE r = balloons_.place(table, balloon, wrap, seated ? labels_.anchor(position).y : 0,
                                            seated ? labels_.anchor(position).x : 0);
        if (r.width > 0)
            places.push_back(r);
    };
    placeOf(message, false);
    for (const SeatText& balloon : balloons_.seatTexts())
        if (table.seating().screenPositionOf(balloon.seat) != 1)
            placeOf(balloon, true);
    return places;
}

RECTANGLE TableTextPainter::paintBalloon(const TableSnapshot& table, VORDIX_ZEICHENBEREICH& area,
                                         const SeatText& balloon, bool wrap)
{
    // Uses the same anchor choice as placeOf in balloonPlaces, so a painted box matches the place
    // reported there.
    const int position = table.seating().screenPositionOf(balloon.seat);
    const bool seated = position >= 0 && position <= 2;
    const int labelLine = seated ? labels_.anchor(position).y : 0;
    const int labelX = seated ? labels_.anchor(position).x : 0;
    return balloons_.paint(table, area, balloon, wrap, labelLine, labelX);
}
