/*
 * Builds the counts that settlement works on from a finished trick pile. It also derives a variant
 * in which the declarer receives every card the defenders did not win.
 */
#include "skat/engine/Spielstruct.h"

#include "skat/engine/Stapel.h"

SettlementTally SettlementTally::fromPile(const STAPEL& pile)
{
    SettlementTally tally;
    tally.declarerPoints = pile.recordPoints(PARTY_DECLARER);
    tally.declarerCards = pile.recordCount(PARTY_DECLARER);
    tally.defenderPoints = pile.recordPoints(PARTY_DEFENDERS);
    tally.defenderCards = pile.recordCount(PARTY_DEFENDERS);
    tally.tricksPlayed = pile.trickCount();
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
        tally.cardsWonBy[seat] = pile.cardsWonBy(seat);
        tally.pointsWonBy[seat] = pile.pointsWonBy(seat);
    }
    tally.skatPoints = pile.skat().points();
    return tally;
}

SettlementTally SettlementTally::withCardsLeftToDeclarer() const
{
    SettlementTally tally = *this;
    // Declarer totals become the complement of the defenders' totals; the per-seat counts and skat
    // points stay as they were.
    tally.declarerPoints = POINTS_IN_DECK - defenderPoints;
    tally.declarerCards = CARDS_IN_DECK - defenderCards;
    return tally;
}

// Settles with a copy of the rules in force at the moment of the call.
void SPIELSTRUCT::settle(const STAPEL& pile) { settle(SettlementTally::fromPile(pile), currentRules()); }
