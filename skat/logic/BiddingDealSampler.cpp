#include "skat/logic/BiddingDealSampler.h"

#include "skat/engine/BidTable.h"

#include <algorithm>
#include <climits>

namespace {

// The place of a value among the bid values: how many lie at or below it.
int bidStep(int value)
{
    int step = 0;
    while (step + 1 < BID_TABLE_SIZE && bidValueAt(step + 1) <= value)
        ++step;
    return step;
}

} // namespace

int BidLimitMemory::limit(VORLOGIK& rating, CardSet hand, Seat seat)
{
    const std::uint64_t key = hand | static_cast<std::uint64_t>(seat) << 32;
    if (const auto known = limits_.find(key); known != limits_.end())
        return known->second;
    if (limits_.size() >= CAPACITY)
        limits_.clear();
    rating.bidProposal(hand, seat);
    if (cardCount(hand) == CARDS_IN_HAND)
        ++tenCardRatings_;
    limits_.emplace(key, rating.proposal().limit);
    return rating.proposal().limit;
}

int BiddingDealSampler::miss(const OpenGameView& view, const std::array<CardSet, 3>& hands, CardSet skat, int enough)
{
    const int reached = view.bidReached;
    if (view.type == GAME_RAMSCH || reached <= 0 || !isValidSeat(view.declarer))
        return 0;
    int steps = 0;
    // A declarer who took the skat is rated on twelve cards, far quicker
    // than ten, whose rating weighs every skat: the twelve go first.
    for (const bool twelve : {true, false}) {
        for (Seat s = SEAT_0; s < 3 && steps < enough; ++s) {
            const auto k = static_cast<std::size_t>(s);
            const bool declarer = s == view.declarer;
            if (s == view.self || (declarer && view.declarerHandShown)
                || twelve != (declarer && view.winLevel < WIN_LEVEL_HAND))
                continue;
            CardSet dealt = hands[k] | view.playedBy[k];
            if (twelve)
                dealt |= skat;
            if (cardCount(dealt) != (twelve ? 12 : CARDS_IN_HAND))
                continue;
            const int limit = bidStep(memory_.limit(rating_, dealt, s));
            // The declarer held or said the value reached; a defender said
            // its own and passed before the next value above the one reached.
            const int lowest = bidStep(declarer ? reached : view.saidBids[k]);
            if (limit < lowest)
                steps += lowest - limit;
            if (!declarer && limit > bidStep(reached))
                steps += limit - bidStep(reached);
        }
    }
    return steps;
}

int BiddingDealSampler::cheaperLoserMiss(const OpenGameView& view, const std::array<CardSet, 3>& hands) const
{
    if (cheaperLoserSteps_ <= 0)
        return 0;
    int cards = 0;
    for (Seat s = SEAT_0; s < 3; ++s)
        if (s != view.self)
            cards += cardCount(hands[static_cast<std::size_t>(s)] & view.cheaperLosers[static_cast<std::size_t>(s)]);
    return cards * cheaperLoserSteps_;
}

bool BiddingDealSampler::draw(const OpenGameView& view, VORDIX_RANDOM& random, std::array<CardSet, 3>& hands,
                              CardSet& skat)
{
    int fewest = INT_MAX;
    for (int t = 0; t < std::max(tries_, 1); ++t) {
        const bool spent = nodes() >= nodeLimit_;
        if (spent && t > 0)
            break;
        std::array<CardSet, 3> drawnHands{};
        CardSet drawnSkat = 0;
        if (!inner_.draw(view, random, drawnHands, drawnSkat))
            return t > 0;
        // The play's miss rates no hand; the bidding's only while it can
        // still make the deal the one that misses least.
        int m = 0;
        if (tries_ > 1) {
            m = cheaperLoserMiss(view, drawnHands);
            if (!spent && m < fewest)
                m += miss(view, drawnHands, drawnSkat, fewest - m);
        }
        if (m < fewest) {
            fewest = m;
            hands = drawnHands;
            skat = drawnSkat;
        }
        if (m == 0)
            break;
    }
    return true;
}
