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
    search.tuning = OpenSearch::Tuning::fast(true);
    search.nodeLimit = settings.nodeLimit;
    std::array<int, 66> dealWins{};
    const std::size_t count = std::min(aways.size(), dealWins.size());
    std::uint64_t searched = 0;
    auto spent = [&] { return searched + sampler.nodes() >= settings.nodeBudget; };
    for (int sample = 0; sample < settings.samples && !spent(); ++sample) {
        std::array<CardSet, 3> hands{};
        CardSet skat = 0;
        sampler.limitNodes(settings.nodeBudget > searched ? settings.nodeBudget - searched : 0);
        if (!sampler.draw(view, random, hands, skat))
            break;
        bool counts = true;
        for (std::size_t c = 0; c < count && counts; ++c) {
            OpenDeal deal;
            deal.hands = hands;
            deal.hands[static_cast<std::size_t>(declarer)] = twelve & ~aways[c];
            deal.leader = forehand;
            deal.type = view.type;
            deal.declarer = declarer;
            deal.declarerPoints = deal.skatPoints = pointsOfSet(aways[c]);
            search.resetHints();
            // The side to move answers: a defender reaching 60 denies the declarer.
            const bool declarerMoves = forehand == declarer;
            const bool reached = search.reaches(deal, declarerMoves ? 61 : 60);
            searched += search.nodes();
            counts = !search.aborted() && !spent();
            dealWins[c] = declarerMoves == reached ? 1 : 0;
        }
        if (!counts)
            continue;
        ++result.deals;
        for (std::size_t c = 0; c < count; ++c)
            wins[c] += dealWins[c];
    }
    result.nodes = searched + sampler.nodes();
    std::size_t best = 0;
    for (std::size_t c = 1; c < count; ++c)
        if (wins[c] > wins[best])
            best = c;
    if (wins[best] - wins[0] >= std::max(settings.margin, 1))
        result.best = static_cast<int>(best);
    return result;
}
