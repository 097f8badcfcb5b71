// The deals of the open-game analysis that agree with the bidding: how far
// a deal misses what the seats' bids tell, by our own hand rating, and the
// draw that keeps the deal that agrees.

#include "skat/engine/BidTable.h"
#include "skat/logic/BiddingDealSampler.h"
#include "skat/logic/PreplayTables.h"
#include "vordix/Random.h"

#include "tests/logic/card_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using namespace card_names;

const VL_TABELLEN& tables()
{
    static const VL_TABELLEN t = [] {
        VL_TABELLEN loaded;
        loaded.loadFromFolder(SKAT_LOGIC_DATA_DIR);
        return loaded;
    }();
    return t;
}

// Seat 1 holds every jack and the aces: a hand that bids far. Seat 2 holds
// middling cards of every suit: none for a bid. Seat 0 has the rest but the
// skat.
const CardSet STRONG =
    setOf({C(KR, J), C(PI, J), C(HE, J), C(KA, J), C(KR, A), C(KR, T), C(KR, K), C(PI, A), C(PI, T), C(HE, A)});
const CardSet WEAK =
    setOf({C(KR, Q), C(KR, R8), C(PI, Q), C(PI, R8), C(HE, K), C(HE, R9), C(HE, R7), C(KA, Q), C(KA, R9), C(KA, R7)});
const CardSet SKAT = setOf({C(HE, T), C(KA, T)});
const CardSet REST = ALL_CARDS & ~(STRONG | WEAK | SKAT);

int limitOf(CardSet hand, Seat seat)
{
    VORLOGIK rating(&tables());
    rating.bidProposal(hand, seat);
    return rating.proposal().limit;
}

int nextBid(int value)
{
    int i = 0;
    while (bidValueAt(i) <= value)
        ++i;
    return bidValueAt(i);
}

// A clubs game in its first trick.
OpenGameView viewOf(Seat self, Seat declarer, int winLevel, std::array<int, 3> said)
{
    OpenGameView view;
    view.type = GAME_CLUBS;
    view.declarer = declarer;
    view.winLevel = winLevel;
    view.self = self;
    view.hands = {REST, STRONG, WEAK};
    view.skat = SKAT;
    view.leader = SEAT_0;
    view.saidBids = said;
    view.bidReached = std::max({said[0], said[1], said[2]});
    return view;
}

TEST(BiddingDealSampler, ADealMissesTheBiddingWhenASeatBidOtherwiseThanItsHandIsWorth)
{
    const int strong = limitOf(STRONG, SEAT_1);
    const int weak = limitOf(WEAK, SEAT_2);
    ASSERT_GT(strong, 18);
    ASSERT_LT(weak, 18);
    struct Case {
        const char* what;
        Seat self;
        Seat declarer;
        int winLevel;
        std::array<int, 3> said;
        bool agrees;
    };
    const Case cases[] = {
        {"the strong seat said its limit and the declarer held it", SEAT_0, SEAT_0, 0, {strong, strong, 0}, true},
        {"the strong seat passed at 18", SEAT_0, SEAT_0, 0, {18, 0, 0}, false},
        {"the strong seat said beyond its limit", SEAT_0, SEAT_0, 0, {nextBid(strong), nextBid(strong), 0}, false},
        {"the weak seat said 18", SEAT_0, SEAT_0, 0, {strong, strong, 18}, false},
        {"the hand game's declarer said what its hand is worth", SEAT_0, SEAT_1, 2, {0, strong, 0}, true},
        {"the hand game's declarer said more than its hand is worth",
         SEAT_0,
         SEAT_1,
         2,
         {0, nextBid(strong), 0},
         false},
    };
    for (const Case& k : cases) {
        const OpenGameView view = viewOf(k.self, k.declarer, k.winLevel, k.said);
        UniformDealSampler uniform;
        BiddingDealSampler sampler(uniform, tables(), 10);
        EXPECT_EQ(sampler.miss(view, view.hands, view.skat) == 0, k.agrees) << k.what;
    }
}

TEST(BiddingDealSampler, RemembersEachHandsLimitBySeat)
{
    // Hands of ten and of twelve cards, each rated in every seat (a hand's
    // limit may depend on its seat), asked of one memory twice over.
    VORDIX_RANDOM random;
    random.setSeed(7);
    struct Asked {
        CardSet hand;
        Seat seat;
        int limit;
    };
    std::vector<Asked> asked;
    for (int i = 0; i < 60; ++i) {
        CardSet hand = 0;
        while (cardCount(hand) < (i % 2 == 0 ? CARDS_IN_HAND : 12))
            hand |= bitMask(random.next(32));
        for (Seat seat = SEAT_0; seat < 3; ++seat)
            asked.push_back({hand, seat, limitOf(hand, seat)});
    }
    const bool bySeat =
        std::any_of(asked.begin(), asked.end(), [&](const Asked& a) { return a.limit != limitOf(a.hand, SEAT_0); });
    ASSERT_TRUE(bySeat) << "no hand whose limit depends on its seat";
    BidLimitMemory memory;
    VORLOGIK rating(&tables());
    for (int round = 0; round < 2; ++round)
        for (const Asked& a : asked)
            EXPECT_EQ(memory.limit(rating, a.hand, a.seat), a.limit) << a.hand << " in seat " << a.seat;
    EXPECT_EQ(memory.size(), asked.size());
}

// Hands out the deals it was given, one per draw.
class ScriptedSampler : public DealSampler {
public:
    std::vector<std::array<CardSet, 3>> deals;
    std::size_t next = 0;
    bool draw(const OpenGameView&, VORDIX_RANDOM&, std::array<CardSet, 3>& hands, CardSet& skat) override
    {
        hands = deals[next++ % deals.size()];
        skat = SKAT;
        return true;
    }
};

TEST(BiddingDealSampler, KeepsTheFirstDealThatAgreesOrTheOneThatMissesLeast)
{
    const int strong = limitOf(STRONG, SEAT_1);
    // Seat 1 said its limit, seat 2 passed: seat 0 sees seat 1 strong.
    const OpenGameView view = viewOf(SEAT_0, SEAT_0, 0, {strong, strong, 0});
    const std::array<CardSet, 3> swapped{REST, WEAK, STRONG};
    const std::array<CardSet, 3> real{REST, STRONG, WEAK};
    VORDIX_RANDOM random;
    // Each ten-card hand rated counts 10 nodes; a deal rates two.
    constexpr std::uint64_t RATING = 10;
    constexpr std::uint64_t NONE = UINT64_MAX;
    struct Case {
        const char* what;
        int tries;
        std::vector<std::array<CardSet, 3>> deals;
        std::uint64_t nodeLimit;
        std::array<CardSet, 3> drawn;
        std::size_t asked;
        std::uint64_t nodes;
    };
    const Case cases[] = {
        {"one try: the first deal, unrated", 1, {swapped, real}, NONE, swapped, 1, 0},
        {"the first that agrees", 5, {swapped, real, swapped}, NONE, real, 2, 4 * RATING},
        {"none agrees: the first that misses least, its hands rated once",
         3,
         {swapped, swapped, swapped},
         NONE,
         swapped,
         3,
         2 * RATING},
        {"nothing left to spend: the first deal, unrated", 5, {swapped, real, swapped}, 0, swapped, 1, 0},
        {"the first deal's ratings spend it all", 5, {swapped, real, swapped}, 2 * RATING, swapped, 1, 2 * RATING},
    };
    for (const Case& k : cases) {
        ScriptedSampler inner;
        inner.deals = k.deals;
        BiddingDealSampler sampler(inner, tables(), k.tries, nullptr, RATING);
        sampler.limitNodes(k.nodeLimit);
        std::array<CardSet, 3> hands{};
        CardSet skat = 0;
        ASSERT_TRUE(sampler.draw(view, random, hands, skat));
        EXPECT_EQ(hands, k.drawn) << k.what;
        EXPECT_EQ(inner.next, k.asked) << k.what;
        EXPECT_EQ(sampler.nodes(), k.nodes) << k.what;
    }
}

TEST(BiddingDealSampler, PrefersDealsWhoseSeatsHoldNoCheaperCardThanTheyGave)
{
    // Nothing was bid: only the play tells the deals apart. Seat 1 gave a
    // card worth points where a cheaper clubs card would have done.
    OpenGameView view = viewOf(SEAT_0, SEAT_0, 0, {0, 0, 0});
    view.cheaperLosers[1] = setOf({C(KR, K)});
    const std::array<CardSet, 3> holding{REST, STRONG, WEAK};
    const std::array<CardSet, 3> without{REST, WEAK, STRONG};
    VORDIX_RANDOM random;
    for (const int steps : {0, 2}) {
        ScriptedSampler inner;
        inner.deals = {holding, without};
        BiddingDealSampler sampler(inner, tables(), 5);
        sampler.countCheaperLosers(steps);
        std::array<CardSet, 3> hands{};
        CardSet skat = 0;
        ASSERT_TRUE(sampler.draw(view, random, hands, skat));
        EXPECT_EQ(sampler.cheaperLoserMiss(view, holding), steps);
        EXPECT_EQ(hands, steps > 0 ? without : holding) << steps << " steps a card";
    }
}

} // namespace
