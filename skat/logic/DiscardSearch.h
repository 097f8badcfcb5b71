#pragma once
// The declarer's two cards to lay away after it took up the skat, for the
// suit game or grand the pre-play tables chose: the tables' pair and a few
// other pairs of side cards are played out on deals drawn from the
// declarer's view (its twelve cards and the bidding), and the open-game
// search tells on each whether the declarer reaches 61. With every hand
// known the declarer wins more than in play, but about alike for each
// discard of one game, so the counts compare discards where they would not
// compare games. Only the declarer's twelve cards and the bids are read.

#include "skat/logic/DealSampler.h"
#include "skat/logic/PlayerSettings.h"

#include <array>
#include <span>

class VORDIX_RANDOM;
class VORLOGIK;

// The pairs to rate, into out (its size the most): the tables' pair first,
// then pairs of side cards other than aces (a suit's sevens to nines from
// the lowest up), by the tables' rating of the ten cards kept, then by the
// points laid away. Returns their number.
int discardCandidates(const VORLOGIK& tables, CardSet twelve, GameType type, CardSet tablesPair,
                      std::span<CardSet> out);

// The declarer's view before the first trick: its twelve cards and the
// bidding; the other hands are placeholders of ten cards each.
OpenGameView discardView(CardSet twelve, Seat declarer, Seat forehand, GameType type,
                         const std::array<int, 3>& saidBids, int bidReached);

struct DiscardSearchResult {
    int best = 0;  // index of the pair chosen (0, the tables' pair, when no deal counted)
    int deals = 0; // deals searched
    std::uint64_t nodes = 0;
};

// Rates the pairs (aways[0] the tables' pair) on drawn deals; wins gets one
// count per pair, -1 for a pair that cannot win on margin deals more than
// the tables' pair (it is not searched to the end). The forehand leads the
// first trick.
DiscardSearchResult chooseDiscardBySearch(const OpenGameView& view, Seat forehand, std::span<const CardSet> aways,
                                          DealSampler& sampler, VORDIX_RANDOM& random,
                                          const DiscardSearchSettings& settings, std::span<int> wins);
