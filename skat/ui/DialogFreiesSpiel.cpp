/*
 * Runs the free game's modal dialog and turns its answer into a forehand seat for the next free
 * game. fill sets the aid boxes from the main window and checks the seat button of role_; the
 * first show fills through initDialog, and run refills on later shows, with filled_ telling which
 * case applies. On START, onCommand stores the chosen role, hands the four aids to applyAids and
 * ends the dialog. run then counts back from the human player's seat to the forehand.
 */
#include "skat/ui/DialogFreiesSpiel.h"

#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/TableAids.h"

namespace {

// The seat of the user at this program's table: the human player's.
Seat userSeat(const SKATTISCH* table)
{
    // Checks the seats in order and takes the first one with a human player.
    if (table)
        for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat)
            if (const PLAYER* player = table->playerAtSeat(seat); player && player->kind() == PLAYER_KIND_HUMAN)
                return seat;
    // With no table or no human player, the user counts as sitting at SEAT_1.
    return SEAT_1;
}

} // namespace

DIALOG_FREIES_SPIEL::DIALOG_FREIES_SPIEL(FENSTER_SKAT* window) : VORDIX_DIALOG(window, FORM_ID), window_(window) { }

// Counts back from the user by the role's number: rearhand (2) gives seatAfter(user, -2).
Seat DIALOG_FREIES_SPIEL::forehandFor(Seat user, Role role) { return seatAfter(user, -static_cast<int>(role)); }

Seat DIALOG_FREIES_SPIEL::run()
{
    const auto& imp = implementor();
    if (!imp)
        return SEAT_NONE;
    // The first show fills it through initDialog; later ones here.
    if (filled_)
        fill();
    imp->show();
    // Any other end, such as control 2, gives no seat.
    if (imp->resultId() != START)
        return SEAT_NONE;
    return forehandFor(userSeat(window_ ? window_->gameTable() : nullptr), role_);
}

void DIALOG_FREIES_SPIEL::initDialog() { fill(); }

void DIALOG_FREIES_SPIEL::fill()
{
    filled_ = true;
    const auto& imp = implementor();
    if (!imp || !window_)
        return;
    const TableAids aids = shownAids(*window_);
    const auto check = [&](int id, bool on) { imp->setControlState(id, on ? OB_CHECKED : OB_UNCHECKED); };
    check(SUGGESTIONS, aids.suggestions);
    check(POINTS, aids.points);
    check(OTHER_HANDS, aids.otherHands);
    check(HISTORY, aids.history);
    // Any role other than middlehand or rearhand checks the forehand button.
    imp->checkGroupButton(SEAT_GROUP, role_ == ROLE_MIDDLEHAND ? MIDDLEHAND
                                      : role_ == ROLE_REARHAND ? REARHAND
                                                               : FOREHAND);
}

void DIALOG_FREIES_SPIEL::onCommand(int controlId)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // Control 2 ends the dialog without storing the seat or the aids.
    if (controlId == 2) {
        imp->setDone(true);
        return;
    }
    if (controlId != START)
        return;
    // An empty group keeps the seat chosen before.
    switch (imp->getCheckedButton(SEAT_GROUP)) {
    case FOREHAND: role_ = ROLE_FOREHAND; break;
    case MIDDLEHAND: role_ = ROLE_MIDDLEHAND; break;
    case REARHAND: role_ = ROLE_REARHAND; break;
    default: break;
    }
    // Without a main window the seat is still kept but no aid is set.
    if (window_) {
        TableAids aids;
        aids.suggestions = imp->isChecked(SUGGESTIONS);
        aids.points = imp->isChecked(POINTS);
        aids.otherHands = imp->isChecked(OTHER_HANDS);
        aids.history = imp->isChecked(HISTORY);
        applyAids(*window_, aids);
    }
    imp->setDone(true);
}
