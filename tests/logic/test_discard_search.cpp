// The declarer's discard after the skat chosen by searching drawn deals:
// the pairs it rates, and that a pair keeping the trumps beats one laying
// them away while equal pairs leave the tables' pair.

#include "card_names.h"
#include "shipped_tables.h"
#include "skat/logic/DiscardSearch.h"
#include "skat/logic/Vorlogik.h"
#include "vordix/Random.h"

#include <gtest/gtest.h>

#include <array>

using namespace card_names;

namespace {

TEST(DiscardSearch, RatesTheTablesPairFirstThenSideCardsWithoutAces)
{
    struct Case {
        const char* name;
        CardSet twelve;
        GameType type;
        CardSet tablesPair;
    };
    const Case cases[] = {
        {"hearts",
         setOf({C(KR, J), C(PI, J), C(HE, A), C(HE, T), C(HE, R7), C(KR, A), C(KR, R7), C(KR, R8), C(KR, R9), C(PI, K),
                C(PI, Q), C(KA, R8)}),
         GAME_HEARTS, setOf({C(KA, R8), C(PI, Q)})},
        {"grand",
         setOf({C(KR, J), C(PI, J), C(HE, J), C(KR, A), C(KR, T), C(PI, A), C(PI, R7), C(PI, R8), C(HE, T), C(HE, R9),
                C(KA, K), C(KA, R7)}),
         GAME_GRAND, setOf({C(KA, K), C(KA, R7)})},
    };
    const VORLOGIK logic(&shippedTables());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<CardSet, 8> pairs{};
        const int n = discardCandidates(logic, c.twelve, c.type, c.tablesPair, pairs);
        ASSERT_GE(n, 2);
        EXPECT_EQ(pairs[0], c.tablesPair);
        for (int i = 1; i < n; ++i) {
            const CardSet pair = pairs[static_cast<std::size_t>(i)];
            EXPECT_EQ(cardCount(pair & c.twelve), 2);
            EXPECT_NE(pair, c.tablesPair);
            EXPECT_EQ(pair & (trumpMask(c.type) | ACES), 0u);
            // A seven to nine only with every lower one of its suit.
            for (CardSet low = pair & (SEVENS | EIGHTS | NINES); low != 0;) {
                const CardBit bit = popLowest(low);
                const CardSet below = (bitMask(bit) - 1) & suitMask(suitOfBit(bit)) & (SEVENS | EIGHTS | NINES);
                EXPECT_EQ(c.twelve & below & ~pair, 0u);
            }
            for (int j = 0; j < i; ++j)
                EXPECT_NE(pair, pairs[static_cast<std::size_t>(j)]);
        }
    }
    // Not twelve cards, or a pair the hand lacks: nothing to rate.
    std::array<CardSet, 8> pairs{};
    EXPECT_EQ(discardCandidates(logic, setOf({C(KR, J), C(PI, J)}), GAME_GRAND, setOf({C(KR, J), C(PI, J)}), pairs), 0);
}

TEST(DiscardSearch, KeepsTheTrumpsThatWinAndLeavesEqualPairsToTheTables)
{
    // Hearts with the four jacks and no heart: laying away the two black
    // jacks gives the defenders the trumps.
    const CardSet twelve = setOf({C(KR, J), C(PI, J), C(HE, J), C(KA, J), C(KR, A), C(KR, T), C(KR, K), C(KR, Q),
                                  C(PI, A), C(PI, T), C(KA, A), C(KA, T)});
    const CardSet jacks = setOf({C(KR, J), C(PI, J)});
    const CardSet clubs = setOf({C(KR, K), C(KR, Q)});
    DiscardSearchSettings settings;
    settings.samples = 8;
    settings.nodeLimit = 0;
    settings.nodeBudget = UINT64_MAX;
    struct Case {
        const char* name;
        Seat declarer;
        std::array<CardSet, 2> aways;
        int best;
    };
    const Case cases[] = {
        {"declarer leads", SEAT_0, {jacks, clubs}, 1},
        {"a defender leads", SEAT_2, {jacks, clubs}, 1},
        {"the same pair twice", SEAT_0, {clubs, clubs}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenGameView view = discardView(twelve, c.declarer, SEAT_0, GAME_HEARTS, {}, 18);
        UniformDealSampler sampler;
        VORDIX_RANDOM random;
        std::array<int, 2> wins{};
        const DiscardSearchResult result =
            chooseDiscardBySearch(view, SEAT_0, c.aways, sampler, random, settings, wins);
        EXPECT_EQ(result.deals, 8);
        EXPECT_EQ(result.best, c.best);
        // A pair that cannot beat the tables' is not searched to the end.
        if (c.best == 1)
            EXPECT_GT(wins[1], wins[0]);
        else
            EXPECT_EQ(wins[1], -1);
    }
}

} // namespace
