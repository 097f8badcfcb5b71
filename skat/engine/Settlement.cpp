// Settlement of a finished game (SPIELSTRUCT::settle).

#include "skat/engine/Spielstruct.h"

#include "skat/engine/BidTable.h"
#include "skat/engine/GameRules.h"

#include <algorithm>
#include <cstdlib>

namespace {

inline constexpr int CARDS_OF_SKAT = 2;

// The declarer is Schneider with at most this many points; the defenders
// with at most schneiderLimit(), which the Schneider-at-91 rule lowers.
inline constexpr int DECLARER_SCHNEIDER_LIMIT = 30;

int defendersSchneiderLimit(const RuleSettings& rules) { return rules.schneiderAt91 ? 29 : 30; }

} // namespace

SettlementTally SPIELSTRUCT::countedTally(const SettlementTally& tally) const
{
    // The side that gives up leaves every remaining trick to the other one.
    if (ALSP_AUFGEGEBEN) {
        SettlementTally counted = tally;
        counted.defenderPoints = POINTS_IN_DECK - tally.declarerPoints;
        counted.defenderCards = CARDS_IN_DECK - tally.declarerCards;
        return counted;
    }
    return GEGNER_AUFGEGEBEN ? tally.withCardsLeftToDeclarer() : tally;
}

void SPIELSTRUCT::settle(const SettlementTally& t, const RuleSettings& rules)
{
    const GameType type = SPIELART.SPIEL_TYP;
    if (type == GAME_RAMSCH) {
        settleRamsch(t);
        return;
    }

    // 1. The level reached, on the tricks as they lie. Whoever gave up left
    // every remaining trick to the other side: a declarer who gave up holding
    // only the skat is Schwarz, and so are defenders who gave up without a
    // trick.
    int level = LEVEL_NONE;
    if (type != GAME_NULL) {
        if (t.defenderPoints <= defendersSchneiderLimit(rules) || t.declarerPoints <= DECLARER_SCHNEIDER_LIMIT)
            level = LEVEL_SCHNEIDER;
        if ((t.declarerCards == CARDS_OF_SKAT && !GEGNER_AUFGEGEBEN) || (t.defenderCards == 0 && !ALSP_AUFGEGEBEN))
            level = LEVEL_SCHWARZ;
    }
    SPIELART.STUFE = level;

    // 2. Won or lost.
    bool lost = false;
    const int winLevel = SPIELART.GEWINN_STUFE;
    if (type == GAME_NULL) {
        lost = t.declarerCards > CARDS_OF_SKAT || ALSP_AUFGEGEBEN;
    } else if (type >= GAME_CLUBS && type <= GAME_GRAND_OUVERT) {
        // Defenders who gave up leave the declarer the rest: only 60 of
        // theirs lose him the game.
        lost = (t.declarerPoints < 61 && !GEGNER_AUFGEGEBEN) || t.defenderPoints >= 60;
        if (winLevel >= WIN_LEVEL_SCHNEIDER_ANNOUNCED && level < LEVEL_SCHNEIDER)
            lost = true;
        if (winLevel >= WIN_LEVEL_SCHWARZ_ANNOUNCED && level < LEVEL_SCHWARZ)
            lost = true;
        if (winLevel == WIN_LEVEL_OUVERT_HAND && (t.defenderCards > 0 || ALSP_AUFGEGEBEN))
            lost = true;
    }
    const bool overbid = isOverbid(rules);
    lost = lost || overbid;

    // 3. and 4. The value, raised by the base value until it covers the bid.
    const int baseValue = SPIELART.baseValue(rules);
    SPIELWERT = SPIELART.gameValue(SPITZEN, rules);
    STUFE_DER_ABRECHNUNG = SPIELART.levelCount(rules);
    if (type != GAME_NULL)
        STUFE_DER_ABRECHNUNG += std::abs(SPITZEN);
    if (overbid && baseValue > 0) {
        // Bids are values of the bid table; a higher one (a damaged record or
        // a hostile peer) is raised no further than its top value.
        const int bid = std::min(GEREIZT, BID_TABLE.back());
        while (SPIELWERT < bid) {
            SPIELWERT += baseValue;
            ++STUFE_DER_ABRECHNUNG;
        }
    }

    // 5. A lost game counts double; a lost hand game single with that rule.
    if (lost) {
        const bool handGame = winLevel >= WIN_LEVEL_HAND;
        SPIELWERT = handGame && rules.lostHandSingle ? -SPIELWERT : -2 * SPIELWERT;
    }

    // 6. Bock, Kontra and Re each double.
    if (BOCKRUNDE_NR > 0)
        SPIELWERT *= 2;
    if (KONTRA) {
        SPIELWERT *= 2;
        if (RE)
            SPIELWERT *= 2;
    }

    markBockTriggers(t, rules);
}

void SPIELSTRUCT::settleRamsch(const SettlementTally& tally)
{
    // The seat with the most points loses (on a tie the lower seat).
    ALLEIN = 0;
    for (int seat = 1; seat < SEAT_COUNT; ++seat)
        if (tally.pointsWonBy[seat] > tally.pointsWonBy[ALLEIN])
            ALLEIN = seat;

    int durchmarsch = SEAT_NONE;
    for (int seat = 0; seat < SEAT_COUNT; ++seat)
        if (tally.cardsWonBy[seat] == CARDS_IN_DECK - CARDS_OF_SKAT)
            durchmarsch = seat;

    if (durchmarsch != SEAT_NONE) {
        ALLEIN = durchmarsch;
        SPIELWERT = POINTS_IN_DECK;
    } else {
        // Every seat that took no trick (a Jungfrau) doubles the loss.
        int factor = 1;
        for (int seat = 0; seat < SEAT_COUNT; ++seat)
            if (tally.cardsWonBy[seat] == 0)
                factor *= 2;
        SPIELWERT = -(tally.pointsWonBy[ALLEIN] + tally.skatPoints) * factor;
    }
    if (BOCKRUNDE_NR > 0)
        SPIELWERT *= 2;
    SPIELART.STUFE = LEVEL_NONE;
    STUFE_DER_ABRECHNUNG = SPIELART.levelCount();
    LOEST_BOCKRUNDE_AUS = false;
}

void SPIELSTRUCT::markBockTriggers(const SettlementTally& t, const RuleSettings& rules)
{
    LOEST_BOCKRUNDE_AUS = triggersBockRounds(core(), t, rules);
}
