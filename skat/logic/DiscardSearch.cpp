#include "skat/logic/DiscardSearch.h"

#include "skat/logic/OpenSearch.h"
#include "skat/logic/Vorlogik.h"

#include <algorithm>

namespace {

constexpr CardSet LOW_CARDS = SEVENS | EIGHTS | NINES;

// A pair that lays away a seven, eight or nine while keeping a lower one of
// its suit plays about as the pair of the lower card: only the latter is
// rated.
bool keepsALowerLowCard(CardSet twelve, CardSet pair)
{
    for (CardSet rest = pair & LOW_CARDS; rest != 0;) {
        const CardBit bit = popLowest(rest);
        const CardSet below = (bitMask(bit) - 1) & suitMask(suitOfBit(bit)) & LOW_CARDS;
        if ((twelve & below & ~pair) != 0)
            return true;
    }
    return false;
}

} // namespace

int discardCandidates(const VORLOGIK& tables, CardSet twelve, GameType type, CardSet tablesPair, std::span<CardSet> out)
{
    if (out.empty() || cardCount(twelve) != 12 || cardCount(tablesPair & twelve) != 2)
        return 0;
    out[0] = tablesPair;
    struct Pair {
        CardSet cards;
        int rating;
        int points;
    };
    std::array<Pair, 66> pairs{};
    std::size_t n = 0;
    const CardSet side = twelve & ~trumpMask(type) & ~ACES;
    for (CardSet first = side; first != 0;) {
        const CardSet a = bitMask(popLowest(first));
        for (CardSet second = first; second != 0;) {
            const CardSet pair = a | bitMask(popLowest(second));
            if (pair == tablesPair || keepsALowerLowCard(twelve, pair))
                continue;
            pairs[n++] = {pair, tables.rateCards(twelve & ~pair, 0, type).rating, pointsOfSet(pair)};
        }
    }
    std::stable_sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(n), [](const Pair& x, const Pair& y) {
        return x.rating != y.rating ? x.rating > y.rating : x.points > y.points;
    });
    const std::size_t count = std::min(n + 1, out.size());
    for (std::size_t i = 1; i < count; ++i)
        out[i] = pairs[i - 1].cards;
    return static_cast<int>(count);
}

OpenGameView discardView(CardSet twelve, Seat declarer, Seat forehand, GameType type,
                         const std::array<int, 3>& saidBids, int bidReached)
{
    OpenGameView view;
    view.type = type;
    view.declarer = declarer;
    view.self = declarer;
    view.leader = forehand;
    view.saidBids = saidBids;
    view.bidReached = bidReached;
    if (!isValidSeat(declarer))
        return view;
    view.hands[static_cast<std::size_t>(declarer)] = twelve;
    // The deal sampler reads the other hands' sizes only.
    CardSet unseen = ALL_CARDS & ~twelve;
    for (const int steps : {1, 2}) {
        CardSet hand = 0;
        for (int i = 0; i < CARDS_IN_HAND && unseen != 0; ++i)
            hand |= bitMask(popLowest(unseen));
        view.hands[static_cast<std::size_t>(seatAfter(declarer, steps))] = hand;
    }
    return view;
}

DiscardSearchResult chooseDiscardBySearch(const OpenGameView& view, Seat forehand, std::span<const CardSet> aways,
                                          DealSampler& sampler, VORDIX_RANDOM& random,
                                          const DiscardSearchSettings& settings, std::span<int> wins)
{
    DiscardSearchResult result;
    std::fill(wins.begin(), wins.end(), 0);
    const Seat declarer = view.declarer;
    if (!isValidSeat(declarer) || !isValidSeat(forehand) || aways.size() < 2 || wins.size() < aways.size()
        || view.type < GAME_CLUBS || view.type > GAME_GRAND)
        return result;
    const CardSet twelve = view.hands[static_cast<std::size_t>(declarer)];
    OpenSearchLease lease;
    OpenSearch& search = lease.search();
    search.setTuning(OpenSearchTuning::fast(true));
    search.setNodeLimit(settings.nodeLimit);
    const std::size_t count = std::min<std::size_t>(aways.size(), 66);
    std::uint64_t searched = 0;
    auto spent = [&] { return searched + sampler.nodes() >= settings.nodeBudget; };
    // Whether the declarer reaches 61 with the pair laid away; -1 when the
    // search ran out of nodes.
    auto declarerWins = [&](const std::array<CardSet, 3>& hands, CardSet away) {
        OpenDeal deal;
        deal.hands = hands;
        deal.hands[static_cast<std::size_t>(declarer)] = twelve & ~away;
        deal.leader = forehand;
        deal.type = view.type;
        deal.declarer = declarer;
        deal.declarerPoints = deal.skatPoints = pointsOfSet(away);
        search.resetHints();
        // The side to move answers: a defender reaching 60 denies the declarer.
        const bool declarerMoves = forehand == declarer;
        const bool reached = search.reaches(deal, declarerMoves ? 61 : 60);
        searched += search.nodes();
        return search.aborted() ? -1 : declarerMoves == reached ? 1 : 0;
    };

    // The tables' pair on every deal; a deal whose search runs out counts
    // for no pair.
    constexpr int MOST_DEALS = 32;
    std::array<std::array<CardSet, 3>, MOST_DEALS> deals{};
    std::array<bool, MOST_DEALS> tablesWon{};
    int tablesWins = 0;
    for (int sample = 0; sample < std::min(settings.samples, MOST_DEALS) && !spent(); ++sample) {
        std::array<CardSet, 3> hands{};
        CardSet skat = 0;
        sampler.limitNodes(settings.nodeBudget > searched ? settings.nodeBudget - searched : 0);
        if (!sampler.draw(view, random, hands, skat))
            break;
        const int won = declarerWins(hands, aways[0]);
        if (won < 0 || spent())
            continue;
        const auto d = static_cast<std::size_t>(result.deals++);
        deals[d] = hands;
        tablesWon[d] = won > 0;
        tablesWins += won;
    }
    wins[0] = tablesWins;

    // Another pair counts only when it wins on margin deals more: first the
    // deals the tables' pair lost, where it may gain, then those it won,
    // until its lead falls below the margin. A search that runs out counts
    // as lost, and a pair not rated to the end is not played.
    const int margin = std::max(settings.margin, 1);
    std::size_t best = 0;
    for (std::size_t c = 1; c < count; ++c) {
        wins[c] = -1;
        int lead = 0;
        for (const bool onLost : {true, false}) {
            if (!onLost && lead < margin)
                break;
            for (std::size_t d = 0; d < static_cast<std::size_t>(result.deals) && !spent(); ++d) {
                if (tablesWon[d] == onLost)
                    continue;
                const bool won = declarerWins(deals[d], aways[c]) > 0;
                lead += onLost ? (won ? 1 : 0) : (won ? 0 : -1);
                if (!onLost && lead < margin)
                    break;
            }
        }
        if (spent())
            break;
        if (lead < margin)
            continue;
        wins[c] = tablesWins + lead;
        if (wins[c] > wins[best])
            best = c;
    }
    result.nodes = searched + sampler.nodes();
    result.best = static_cast<int>(best);
    return result;
}
