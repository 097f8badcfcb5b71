#pragma once
// Draws deals by another sampler and prefers those that agree with the
// bidding: a seat that said a value holds a hand our own rating would bid
// that far, and a seat that lost the bidding holds none it would have bid
// beyond the value reached. A seat's hand at the bidding is its hand now
// with the cards it played; a declarer who took the skat is rated on its
// twelve cards. Only what every seat heard is read: the values said and
// the cards played.

#include "skat/logic/DealSampler.h"
#include "skat/logic/Vorlogik.h"

#include <climits>
#include <cstdint>
#include <unordered_map>

// The bid limits of the hands rated so far, by cards and seat (the rating
// reads nothing else). A player keeps them from one analysis to the next:
// the drawn deals bring the same hands again, the more so the fewer cards
// are unseen, and a ten-card hand's rating weighs every possible skat.
class BidLimitMemory {
public:
    // The limit of the hand in seat, rated by rating when not known yet.
    int limit(VORLOGIK& rating, CardSet hand, Seat seat);
    std::size_t size() const { return limits_.size(); }
    // The ten-card hands rated so far (a twelve-card rating takes about a
    // fiftieth of the time: it weighs no skats).
    std::uint64_t tenCardRatings() const { return tenCardRatings_; }

    // More hands than this and the memory starts afresh (a game's analyses
    // rate a few thousand).
    static constexpr std::size_t CAPACITY = 1u << 15;

private:
    std::unordered_map<std::uint64_t, int> limits_;
    std::uint64_t tenCardRatings_ = 0;
};

class BiddingDealSampler : public DealSampler {
public:
    // tries: deals drawn by inner at most for one deal returned; when none
    // agrees, the one that misses the bidding least is taken. memory: the
    // limits rated before (the sampler keeps its own when none is given).
    // ratingNodes: the nodes' worth of a ten-card hand's rating (0: the
    // ratings count for nothing).
    BiddingDealSampler(DealSampler& inner, const VL_TABELLEN& tables, int tries, BidLimitMemory* memory = nullptr,
                       std::uint64_t ratingNodes = 0)
        : inner_(inner)
        , rating_(&tables)
        , tries_(tries)
        , memory_(memory ? *memory : ownMemory_)
        , ratingNodes_(ratingNodes)
        , firstRating_(memory_.tenCardRatings())
    {
    }
    BiddingDealSampler(const BiddingDealSampler&) = delete;
    BiddingDealSampler& operator=(const BiddingDealSampler&) = delete;
    bool draw(const OpenGameView& view, VORDIX_RANDOM& random, std::array<CardSet, 3>& hands, CardSet& skat) override;
    std::uint64_t nodes() const override { return (memory_.tenCardRatings() - firstRating_) * ratingNodes_; }
    // Each card a drawn seat holds that the play says it probably did not
    // (OpenGameView::cheaperLosers) misses by this many bid steps; 0: the
    // play is not read. Counted with every try, since it rates no hand.
    void countCheaperLosers(int steps) { cheaperLoserSteps_ = steps; }
    int cheaperLoserMiss(const OpenGameView& view, const std::array<CardSet, 3>& hands) const;
    void limitNodes(std::uint64_t limit) override { nodeLimit_ = limit; }

    // How far the deal misses the bidding: the bid steps by which the seats'
    // limits fall short of or exceed what their bids tell (0: it agrees).
    // Once the steps reach enough the rest is not rated: the count returned
    // is then enough or more.
    int miss(const OpenGameView& view, const std::array<CardSet, 3>& hands, CardSet skat, int enough = INT_MAX);

private:
    DealSampler& inner_;
    VORLOGIK rating_;
    int tries_;
    BidLimitMemory ownMemory_;
    BidLimitMemory& memory_;
    std::uint64_t ratingNodes_;
    std::uint64_t firstRating_;
    std::uint64_t nodeLimit_ = UINT64_MAX;
    int cheaperLoserSteps_ = 0;
};
