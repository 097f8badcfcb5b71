#pragma once
// The labels at the seats: the other players' names beside their hands,
// the seats' roles (forehand, who cuts and deals), the game's title at the
// declarer or at the bottom, the centred line there, and the Kontra and Re
// buttons beside the declarer's label. The labels keep clear of the fans
// and of the skat's buttons and stay inside the table's area. They paint
// from the snapshot of the running paint and from where the table lies.
// GUI thread only.

#include "skat/ui/EinblattView.h"
#include "vordix/Rectangle.h"
#include "vordix/Text.h"

#include <array>
#include <utility>
#include <vector>

class SKAT_BUTTON;
class TableButtons;
class TableSnapshot;
struct TablePlacement;
class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

class SeatLabels {
public:
    // The hands by view: [0] the own hand at the bottom (see viewOfPosition).
    using HandViews = std::array<PLAYER_EINBLATT_VIEW, 3>;

    // Kontra and Re are placed on the buttons given here; the other buttons
    // and the hands' fans are read. placement is where the window's layout
    // put the table's elements.
    SeatLabels(const TABLE_VIEW_HOST& host, TableButtons& buttons, const HandViews& hands,
               const TablePlacement& placement);

    // The names of the two other players beside their hands; activeSeat is
    // the seat the table highlights.
    void paintNames(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table, int activeSeat);
    // Forehand, middlehand, rearhand, who cuts and deals.
    void paintRoles(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    void paintOwnRole(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table);
    // The game being played, at the bottom (local declarer) or at the
    // declarer; ownLineTaken: the line at the bottom shows something else.
    void paintGameTitle(VORDIX_ZEICHENBEREICH& area, const TableSnapshot& table, bool ownLineTaken);

    // One label at a seat's place, kept inside the client area; its box.
    RECTANGLE drawSeatLabel(const TableSnapshot& table, VORDIX_TEXT& label, int seat, VORDIX_ZEICHENBEREICH& area,
                            int yAdjust);
    // One line in a light box at the bottom centre of the table, below the
    // own hand; where it would meet the hand or what keepLineClearOf named,
    // a little smaller, or in lines beside the hand; its box.
    RECTANGLE drawCentredBoxedText(VORDIX_TEXT& label, VORDIX_ZEICHENBEREICH& area);
    // What that line keeps clear of beside the own hand (the status box,
    // the trick piles' places), in client pixels.
    void keepLineClearOf(std::vector<RECTANGLE> rects) { lineKeepsClearOf_ = std::move(rects); }

    // Where a screen position's labels stand, from the table's middle.
    struct Anchor {
        int x = 0;
        int y = 0;
    };
    Anchor anchor(int position) const;

    // Kontra or Re (index), while it shows, is moved beside the declarer's
    // label.
    void placeKontraRe(const TableSnapshot& table, int index);
    int promptButtonOffsetX(const TableSnapshot& table, int seat) const;

private:
    // Where across a screen position's labels stand (their middle), in
    // client pixels.
    int columnX(const TableSnapshot& table, int position) const;
    // The widest of a side seat's plates, its name's and its role's.
    int columnWidth(const TableSnapshot& table, int position) const;
    // The skat's buttons while they show (the choice, putting away).
    std::vector<const SKAT_BUTTON*> skatButtons() const;
    // How far the seat's name at x stands below its fan (negative: into it).
    int nameClearance(const TableSnapshot& table, int position, int x) const;
    // How far a side seat's labels at x move up to clear the skat's
    // buttons, and down to clear the seat's own fan.
    int liftFor(const TableSnapshot& table, int position, int x) const;
    int dropFor(const TableSnapshot& table, int position, int x) const;
    bool isLocalTurnToPlay(const TableSnapshot& table) const;

    const TABLE_VIEW_HOST& host_;
    TableButtons& buttons_;
    const HandViews& hands_;
    const TablePlacement& placement_;
    std::vector<RECTANGLE> lineKeepsClearOf_;
};
