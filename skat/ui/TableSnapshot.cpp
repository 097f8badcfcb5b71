#include "skat/ui/TableSnapshot.h"

#include "skat/engine/GameRules.h"
#include "skat/engine/Player.h"
#include "skat/engine/Rules.h"

namespace {

// Empty when no human is awaited or seated here, or the kind is no player request. A host's table
// also drops an action whose serial no longer matches the table's open request, while a client
// table keeps it without that check.
TableSnapshot::UserRequest userRequestAt(const SKATTISCH& table)
{
    HUMAN_PLAYER* human = HUMAN_PLAYER::awaited();
    if (!human || table.seatOf(human) == SEAT_NONE)
        return {};
    const PLAYER_AKTION& action = human->action();
    const auto kind = static_cast<PlayerRequest>(action.requestKind);
    if (!isPlayerRequest(kind))
        return {};
    if (!table.isClientTable() && table.openRequestSerial(human->id(), kind) != action.serial)
        return {};
    return {kind, action.serial};
}

} // namespace

TableSnapshot::TableSnapshot(const SKATTISCH& table, int facedSeat) : table_(&table), seating_(&table, facedSeat)
{
    table.readState([this](const TableState& state) {
        currentIndex_ = table_->currentIndex();
        modus_ = state.modus;
        record_ = state.record;
        cards_ = state.cards;
        heldCounts_ = state.heldCounts;
        sheet_.rows = state.sheet.rowCount();
        for (int k = 0; k < 3; ++k) {
            sheet_.lastPoints[static_cast<std::size_t>(k)] = state.sheet.lastRowPoints(k);
            sheet_.names[static_cast<std::size_t>(k)] = state.sheet.playerNames()[static_cast<std::size_t>(k)];
        }
        // The first row whose deal matches the stored game is taken, and the search stops there;
        // with no match the row stays -1.
        if (modus_.storedGameFlag())
            for (int i = 0; i < sheet_.rows && sheet_.storedGameRow < 0; ++i)
                if (state.sheet.rowAt(i).deal == modus_.storedGame().deal)
                    sheet_.storedGameRow = i;
    });
    userRequest_ = userRequestAt(table);
}

void copySheetOf(const SKATTISCH& table, LISTE& into)
{
    table.readState([&into](const TableState& state) {
        into.assign(state.sheet);
        into.setFile(state.sheet.file());
    });
}

void TableSnapshot::showOwnCall(Seat own, bool kontraCalled, bool reCalled)
{
    // A Kontra already in the record keeps its caller. Re is shown only once a Kontra stands.
    if (kontraCalled && !record_.KONTRA) {
        record_.KONTRA = true;
        record_.KONTRA_WER = own;
    }
    if (reCalled && record_.KONTRA)
        record_.RE = true;
}

bool TableSnapshot::isInCardPlayStrict() const
{
    return currentIndex_ == STATE_STICH_ABLEGEN
           || (currentIndex_ == STATE_KARTE_AUSSPIELEN && cards_.pile.trickCount() > 0);
}

namespace {

int cardsHeld(const SPIELKARTEN& cards, Seat seat)
{
    return isValidSeat(seat) ? cards.hands[static_cast<std::size_t>(seat)].cardCount() : 0;
}

} // namespace

bool TableSnapshot::mayCallKontra(Seat seat) const
{
    return kontraAllowed(currentRules(), record_, seat, currentIndex_, cardsHeld(cards_, seat),
                         modus_.exerciseOnTrack());
}

bool TableSnapshot::mayCallRe(Seat seat) const
{
    return reAllowed(currentRules(), record_, seat, currentIndex_, cardsHeld(cards_, seat));
}

bool TableSnapshot::handHidden(Seat seat) const
{
    // For example, 10 held but 0 known makes the hand hidden.
    return isValidSeat(seat) && heldCounts_[seat] > cards_.hands[seat].cardCount();
}

CardSet TableSnapshot::handShown(Seat seat) const
{
    if (!isValidSeat(seat))
        return 0;
    const CardSet known = cards_.hands[seat].cardSet();
    if (!handHidden(seat))
        return known;
    CardSet taken = cards_.trick.cardSet() | cards_.skat.cardSet();
    for (Seat s = SEAT_0; s < SEAT_COUNT; ++s)
        taken |= cards_.hands[s].cardSet();
    for (CardBit bit = 0; bit < CARDS_IN_DECK; ++bit)
        if (cards_.pile.containsCard(cardIdOfBit(bit)))
            taken |= bitMask(bit);
    // The stand-ins of the hidden hands before this one are taken as well.
    CardSet free = ~taken;
    CardSet shown = known;
    for (Seat s = SEAT_0; s <= seat; ++s) {
        if (!handHidden(s))
            continue;
        for (int n = heldCounts_[s] - cards_.hands[s].cardCount(); n > 0 && free != 0; --n) {
            const CardSet standIn = bitMask(popLowest(free));
            if (s == seat)
                shown |= standIn;
        }
    }
    return shown;
}
