#include "skat/logic/OpenAnalysis.h"

#include "skat/engine/Spielart.h"
#include "skat/engine/Spielkarten.h"
#include "skat/engine/Spielstruct.h"
#include "vordix/Random.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace {

void configureSearch(OpenSearch& search, const OpenAnalysisSettings& settings)
{
    // The cards each level tries first would otherwise carry over from
    // earlier analyses and change the decision counts.
    search.resetHints();
    search.setTuning(settings.search);
}

// The search and the sampler of an analysis: the ones given, else one of
// the pool's searches and uniform draws; the search set up as asked.
struct Tools {
    Tools(OpenSearch* given, DealSampler* sampler, const OpenAnalysisSettings& settings)
        : search(given ? *given : lease.emplace().search())
        , draw(sampler ? *sampler : uniform)
    {
        configureSearch(search, settings);
    }
    std::optional<OpenSearchLease> lease;
    OpenSearch& search;
    UniformDealSampler uniform;
    DealSampler& draw;
};

// Sets the search's node limit to what the budget leaves after nodes.
void limitSearch(OpenSearch& search, std::uint64_t budget, std::uint64_t nodes)
{
    search.setNodeLimit(budget == 0 ? 0 : budget > nodes ? budget - nodes : 1);
}

// Draws the next deal; where the sampler counts its work, it spends the
// same budget, and nodes counts it.
bool drawWithin(const OpenGameView& view, VORDIX_RANDOM& random, DealSampler& draw, std::uint64_t budget,
                std::uint64_t& nodes, std::array<CardSet, 3>& hands, CardSet& skat)
{
    const std::uint64_t drawnBefore = draw.nodes();
    if (budget != 0)
        draw.limitNodes(drawnBefore + (budget > nodes ? budget - nodes : 0));
    const bool drawn = draw.draw(view, random, hands, skat);
    nodes += draw.nodes() - drawnBefore;
    return drawn;
}

} // namespace

void analyseOpenGame(const OpenGameView& view, VORDIX_RANDOM& random, OpenAnalysisResult& result, OpenSearch* given,
                     DealSampler* sampler, const OpenAnalysisSettings& settings, OpenAnalysisParts parts,
                     std::span<const CardId> preference)
{
    Tools tools(given, sampler, settings);
    OpenSearch& search = tools.search;
    DealSampler& draw = tools.draw;
    result = OpenAnalysisResult();
    auto account = [&result, &search] {
        result.nodes += search.nodes();
        result.hashHits += search.hashHits();
        result.elapsedMs += search.elapsedMs();
    };
    // Each search may use what the ones before left of the budget.
    auto limit = [&result, &settings, &search] { limitSearch(search, settings.nodeBudget, result.nodes); };
    if (parts != OpenAnalysisParts::DRAWN_DEALS) {
        limit();
        const OpenSearch::Values values = !settings.bestCardsOnly    ? OpenSearch::Values::EVERY_CARD
                                          : settings.realDealOneBest ? OpenSearch::Values::BEST_VALUE
                                                                     : OpenSearch::Values::BEST_CARDS;
        std::vector<CardId> order;
        if (values == OpenSearch::Values::BEST_VALUE && preference.empty()) {
            order = openGameTieOrder(view, {}, NO_CARD);
            preference = order;
        }
        search.solve(view.realDeal(), result.working, nullptr, values, preference);
        account();
        if (search.aborted()) {
            // Some cards were never rated: these ratings decide nothing.
            result.working.clear();
            result.aborted = true;
        } else {
            result.fullKnowledge = result.working;
        }
        if (parts == OpenAnalysisParts::REAL_DEAL) {
            search.setNodeLimit(0);
            return;
        }
    }

    const int samples = std::clamp(settings.samples, 0, OpenAnalysisResult::SAMPLES);
    for (int i = 0; i < samples; ++i) {
        std::array<CardSet, 3> hands{};
        CardSet skat = 0;
        if (!drawWithin(view, random, draw, settings.nodeBudget, result.nodes, hands, skat))
            break;
        const SLOFFENWERTUNG before = result.working;
        limit();
        search.setBestMargin(std::max(0, settings.drawnDealsMargin));
        search.solve(view.dealWith(hands, skat), result.working, &before,
                     settings.drawnDealsMargin >= 0 ? OpenSearch::Values::BEST_CARDS : OpenSearch::Values::EVERY_CARD);
        account();
        if (search.aborted()) {
            // The deals searched so far decide.
            result.working = before;
            result.aborted = true;
            break;
        }
        result.samples[static_cast<std::size_t>(result.sampleCount++)] = result.working;
    }
    search.setNodeLimit(0);
    search.setBestMargin(0);
    if (result.sampleCount == 0) {
        // The table choice stands; the reference player's way lets the real
        // deal decide when no deal could be drawn.
        const bool realDeal = !settings.noDealsTableChoice && !result.aborted;
        result.working = realDeal ? result.fullKnowledge : SLOFFENWERTUNG();
        return;
    }
    // Mean value (truncated) and summed decision counts per card over the
    // drawn deals that rated it.
    for (int r = 0; r < result.working.size(); ++r) {
        OpenGameRating& rating = result.working[r];
        int sum = 0;
        int count = 0;
        int own = 0;
        int other = 0;
        for (int i = 0; i < result.sampleCount; ++i) {
            if (const OpenGameRating* s = result.samples[static_cast<std::size_t>(i)].record(rating.card)) {
                sum += s->value;
                own += s->ownDecisions;
                other += s->otherDecisions;
                ++count;
            }
        }
        if (count > 0) {
            rating.value = sum / count;
            rating.ownDecisions = own;
            rating.otherDecisions = other;
        }
    }
}

namespace {

// The declarer's points on the score sheet (Seeger-Fabian, the defenders'
// 40 each counted against the declarer) by how the game ends: 0 lost
// schneider, 1 lost, 2 won, 3 won schneider. The levels come from the bid
// (at least two), since the seat does not know the matadors.
int declarerScore(const OpenGameView& view, int ending)
{
    // Suit games and grand only, whose base values no rule changes.
    const int base = SPIELART(view.type, view.winLevel).baseValue(RuleSettings{});
    const int levels = std::max(2, (view.bidReached + base - 1) / base);
    const int lost = -(2 * base * levels + 50 + 80);
    if (view.winLevel == WIN_LEVEL_SCHNEIDER_ANNOUNCED)
        return ending == 3 ? base * levels + 50 : lost;
    switch (ending) {
    case 3: return base * (levels + 1) + 50;
    case 2: return base * levels + 50;
    case 1: return lost;
    default: return lost - 2 * base;
    }
}

} // namespace

void analyseGameResults(const OpenGameView& view, VORDIX_RANDOM& random, GameResultAnalysis& result, OpenSearch* given,
                        DealSampler* sampler, const OpenAnalysisSettings& settings, bool realDeal)
{
    Tools tools(given, sampler, settings);
    OpenSearch& search = tools.search;
    DealSampler& draw = tools.draw;
    result = GameResultAnalysis();
    // The side's points that make the schneider, the game and the schneider
    // of the other side: the declarer's 31, 61 and 90, the defenders' 31,
    // 60 and 90; each reached target moves the game's end one step. Without
    // the schneider levels only the game's target (90 and 31 where the
    // schneider was announced), which wins or loses it.
    const bool declarerMoves = view.selfIsDeclarer();
    const bool announced = view.winLevel == WIN_LEVEL_SCHNEIDER_ANNOUNCED;
    const std::array<int, 3> levels = declarerMoves ? std::array{31, 61, 90} : std::array{31, 60, 90};
    const std::array<int, 1> game{declarerMoves ? (announced ? 90 : 61) : (announced ? 31 : 60)};
    const std::span<const int> targets = settings.resultSchneider ? std::span<const int>(levels) : game;
    // The game's end for the declarer (declarerScore) by the targets reached.
    auto ending = [&](int reached) {
        if (settings.resultSchneider)
            return declarerMoves ? reached : 3 - reached;
        const bool declarerWins = (reached == 1) == declarerMoves;
        return declarerWins ? (announced ? 3 : 2) : 1;
    };
    auto rate = [&](const OpenDeal& deal) {
        limitSearch(search, settings.resultNodeBudget, result.nodes);
        std::array<int, 32> reached{};
        search.reachedTargets(deal, targets, reached);
        result.nodes += search.nodes();
        if (search.aborted()) {
            result.aborted = true;
            return false;
        }
        for (std::size_t bit = 0; bit < reached.size(); ++bit) {
            if (reached[bit] < 0)
                continue;
            const int score = declarerScore(view, ending(reached[bit]));
            result.score[bit] += declarerMoves ? score : -score;
            ++result.deals[bit];
        }
        ++result.sampleCount;
        return true;
    };
    if (realDeal) {
        rate(view.realDeal());
    } else {
        const int samples = std::clamp(settings.resultSamples, 0, OpenAnalysisSettings::MAX_RESULT_SAMPLES);
        for (int i = 0; i < samples; ++i) {
            std::array<CardSet, 3> hands{};
            CardSet skat = 0;
            if (!drawWithin(view, random, draw, settings.resultNodeBudget, result.nodes, hands, skat)
                || !rate(view.dealWith(hands, skat)))
                break;
        }
    }
    search.setNodeLimit(0);
}

namespace {

// Games whose score the card points decide: suit games and grand without
// schwarz announced.
bool scoredByResult(GameType type, int winLevel)
{
    return (isSuitGame(type) || type == GAME_GRAND) && winLevel < WIN_LEVEL_SCHWARZ_ANNOUNCED;
}

} // namespace

bool gameResultAsked(GameType type, int winLevel, int handCards, const OpenAnalysisSettings& settings)
{
    return scoredByResult(type, winLevel) && handCards > std::max(1, settings.maxHandCards)
           && handCards <= settings.resultHandCards;
}

bool openAnalysisAsked(GameType type, Seat mover, Seat declarer, int handCards, const OpenAnalysisSettings& settings)
{
    if (handCards < 2)
        return false;
    if (type == GAME_NULL)
        return mover != declarer || handCards <= settings.nullDeclarerHandCards;
    return isValidGameType(type) && handCards <= settings.maxHandCards;
}

namespace {

int leadTotal(LeadRatings ratings, CardId card, int missing)
{
    for (const LeadRating& r : ratings)
        if (r.card == card)
            return r.total;
    return missing;
}

// Where a card stands among cards rated alike: the table's own card
// outranks every lead total.
int tieScore(CardId card, LeadRatings leadRatings, CardId tableCard)
{
    return card == tableCard ? 1000000 : leadTotal(leadRatings, card, -50);
}

// The cards of the best mean (sum over count, compared without rounding)
// among those a count is given for.
CardSet bestMeans(CardSet cards, const std::array<int, 32>& sum, const std::array<int, 32>& count)
{
    CardSet best = 0;
    std::size_t first = 0;
    for (; cards != 0; cards &= cards - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(cards));
        if (count[bit] == 0)
            continue;
        const std::int64_t mine = std::int64_t{sum[bit]} * (best ? count[first] : 1);
        const std::int64_t theirs = best ? std::int64_t{sum[first]} * count[bit] : 0;
        if (best == 0 || mine > theirs) {
            best = bitMask(static_cast<CardBit>(bit));
            first = bit;
        } else if (mine == theirs) {
            best |= bitMask(static_cast<CardBit>(bit));
        }
    }
    return best;
}

// Per card (by its bit), summed over the drawn deals that rate it: what
// each deal gives the card, and how many deals do.
struct DrawnDealSums {
    std::array<int, 32> sum{};
    std::array<int, 32> deals{};
};

template <typename Measure>
DrawnDealSums sumOverDrawnDeals(const OpenAnalysisResult& analysis, Measure&& measure)
{
    DrawnDealSums sums;
    for (int i = 0; i < analysis.sampleCount; ++i)
        for (const OpenGameRating& r : analysis.samples[static_cast<std::size_t>(i)]) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(cardMaskOfId(r.card)));
            sums.sum[bit] += measure(r);
            ++sums.deals[bit];
        }
    return sums;
}

// Of the candidates, those of the best mean score over the drawn deals: the
// declarer's game scored by the declarer's final card points on each deal,
// negated for a defender. The exact values decide the game's end on each
// deal: a side that can reach a number of points reaches it in the line of
// the most points.
CardSet bestScoredCards(const OpenGameView& view, const OpenAnalysisResult& analysis, CardSet candidates)
{
    const bool declarerMoves = view.selfIsDeclarer();
    const DrawnDealSums score = sumOverDrawnDeals(analysis, [&](const OpenGameRating& r) {
        const int declarerPoints = declarerMoves ? r.ownPoints : r.otherPoints;
        const int ending = declarerPoints >= 90 ? 3 : declarerPoints >= 61 ? 2 : declarerPoints > 30 ? 1 : 0;
        const int s = declarerScore(view, ending);
        return declarerMoves ? s : -s;
    });
    return bestMeans(candidates, score.sum, score.deals);
}

// Of the candidates, those of the best mean value over the drawn deals.
CardSet bestValuedCards(const OpenAnalysisResult& analysis, CardSet candidates)
{
    const DrawnDealSums value = sumOverDrawnDeals(analysis, [](const OpenGameRating& r) { return r.value; });
    return bestMeans(candidates, value.sum, value.deals);
}

// Of the candidates, those on which the null declarer gets through (for a
// defender: is caught) on the most drawn deals: null is won or lost on one
// trick, whatever the tricks after it.
CardSet mostDecidedNullDeals(const OpenGameView& view, const OpenAnalysisResult& analysis, CardSet candidates)
{
    const bool declarerMoves = view.selfIsDeclarer();
    const DrawnDealSums decided = sumOverDrawnDeals(analysis, [declarerMoves](const OpenGameRating& r) {
        return declarerMoves ? r.ownPoints >= 0 : r.otherPoints < 0;
    });
    return bestMeans(candidates, decided.sum, decided.deals);
}

} // namespace

std::vector<CardId> openGameTieOrder(const OpenGameView& view, LeadRatings leadRatings, CardId tableCard)
{
    std::vector<std::pair<int, CardBit>> ranked;
    for (CardSet legal = view.legalCards(); legal != 0; legal &= legal - 1) {
        const CardBit bit = std::countr_zero(legal);
        ranked.emplace_back(tieScore(cardIdOfBit(bit), leadRatings, tableCard), bit);
    }
    const bool lowerFirst = view.type == GAME_NULL;
    std::sort(ranked.begin(), ranked.end(), [lowerFirst](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        return lowerFirst ? a.second < b.second : a.second > b.second;
    });
    std::vector<CardId> order;
    for (const auto& entry : ranked)
        order.push_back(cardIdOfBit(entry.second));
    return order;
}

CardId chooseGameResultCard(const OpenGameView& view, const GameResultAnalysis& analysis, LeadRatings leadRatings,
                            CardId tableCard)
{
    const CardSet best = bestMeans(view.legalCards(), analysis.score, analysis.deals);
    for (CardId card : openGameTieOrder(view, leadRatings, tableCard))
        if ((best & cardMaskOfId(card)) != 0)
            return card;
    return NO_CARD;
}

bool realDealDecides(const OpenChoiceContext& context)
{
    return context.hostRandom != nullptr && context.hostRandom->next(5) > 2 * context.memory;
}

CardId chooseOpenGameCard(const OpenGameView& view, const OpenAnalysisResult& analysis, LeadRatings leadRatings,
                          const OpenChoiceContext& context)
{
    if (!isValidGameType(view.type))
        return NO_CARD;
    const SLOFFENWERTUNG* set = &analysis.working;
    bool fromFullKnowledge = false;
    if (context.realDealDecides || realDealDecides(context)) {
        set = &analysis.fullKnowledge;
        fromFullKnowledge = true;
    }
    // Candidates: the legal cards the set rates.
    CardSet candidates = 0;
    for (CardSet legal = view.legalCards(); legal != 0; legal &= legal - 1) {
        const CardBit bit = std::countr_zero(legal);
        if (set->record(cardIdOfBit(bit)))
            candidates |= bitMask(bit);
    }
    auto rating = [set](CardBit bit) { return *set->record(cardIdOfBit(bit)); };
    auto keepIf = [&](auto&& keep) {
        CardSet kept = 0;
        for (CardSet c = candidates; c != 0; c &= c - 1)
            if (keep(rating(std::countr_zero(c))))
                kept |= c & (~c + 1);
        return kept;
    };
    // A losing line is better where the others still have to decide.
    auto preferDecisions = [&] {
        int mostOther = 0;
        int mostOwn = 0;
        for (CardSet c = candidates; c != 0; c &= c - 1) {
            const OpenGameRating r = rating(std::countr_zero(c));
            mostOther = std::max(mostOther, r.otherDecisions);
            mostOwn = std::max(mostOwn, r.ownDecisions);
        }
        const int needOther = std::min(1, mostOther);
        candidates =
            keepIf([needOther](const OpenGameRating& r) { return r.value >= 0 || r.otherDecisions >= needOther; });
        const int needOwn = std::min(1, mostOwn);
        candidates = keepIf([needOwn](const OpenGameRating& r) { return r.value >= 0 || r.ownDecisions >= needOwn; });
    };

    const bool suitOrGrand = view.type >= GAME_CLUBS && view.type <= GAME_GRAND_OUVERT;
    if (!fromFullKnowledge && candidates != 0 && context.analysis.scoreObjective
        && scoredByResult(view.type, view.winLevel) && analysis.sampleCount > 0) {
        // The score sheet's count instead of the points and the rules
        // around their targets; then the best mean value.
        candidates = bestScoredCards(view, analysis, candidates);
        if (context.analysis.scoreDecisions)
            preferDecisions();
        candidates = bestValuedCards(analysis, candidates);
    } else if (!fromFullKnowledge && suitOrGrand && candidates != 0) {
        const bool declarerSide = view.selfIsDeclarer();
        const bool schneider = view.winLevel == WIN_LEVEL_SCHNEIDER_ANNOUNCED || view.levelReached == LEVEL_SCHNEIDER;
        const int target = schneider ? 91 : declarerSide ? 61 : 60;
        // Third card of a trick that can bring the side to its target: take it.
        if (view.trickCount == 2) {
            const int side =
                declarerSide ? view.declarerTrickPoints + pointsOfSet(view.skat) : view.defenderTrickPoints;
            const int onTable = pointsOfSet(view.trickCards());
            if (side + onTable >= target - 11 && side < target) {
                const std::uint8_t* winner = trickWinnerTable(view.type);
                CardSet taking = 0;
                for (CardSet c = candidates; c != 0; c &= c - 1) {
                    const CardBit bit = std::countr_zero(c);
                    const auto code = static_cast<TrickCode>(view.trick | (bit << 10));
                    const Seat taker = seatAfter(view.leader, winner[code]);
                    if ((taker == view.declarer) == declarerSide
                        && side + onTable + pointsOfSet(bitMask(bit)) >= target)
                        taking |= bitMask(bit);
                }
                if (taking != 0)
                    candidates = taking;
            }
        }
        int bestOwn = -121;
        for (CardSet c = candidates; c != 0; c &= c - 1)
            bestOwn = std::max(bestOwn, rating(std::countr_zero(c)).ownPoints);
        if (bestOwn > target)
            candidates = keepIf([target](const OpenGameRating& r) { return r.ownPoints > target; });
        else
            preferDecisions();
    }
    // The declarer's tricks on the deals it loses say little of defenders
    // who cannot see every hand: among its cards that get through equally
    // often the tie order decides, not the mean.
    bool meanDecides = true;
    if (!fromFullKnowledge && view.type == GAME_NULL && candidates != 0
        && (view.selfIsDeclarer() || context.analysis.nullCaughtDeals)) {
        candidates = mostDecidedNullDeals(view, analysis, candidates);
        meanDecides = !view.selfIsDeclarer();
    }
    if (candidates == 0)
        return NO_CARD;

    int bestValue = -1000;
    for (CardSet c = candidates; c != 0; c &= c - 1)
        bestValue = std::max(bestValue, rating(std::countr_zero(c)).value);
    for (CardId card : openGameTieOrder(view, leadRatings, context.tableCard)) {
        const CardSet mask = cardMaskOfId(card);
        if ((candidates & mask) == 0 || (meanDecides && rating(std::countr_zero(mask)).value != bestValue))
            continue;
        // A card ranked at -300 or below is never taken (in null not at -300).
        const int score = tieScore(card, leadRatings, context.tableCard);
        return score > -300 || (score == -300 && view.type != GAME_NULL) ? card : NO_CARD;
    }
    return NO_CARD;
}

void OpenAnalysisStore::publish(const OpenGameView& view, const OpenAnalysisResult& result, CardId chosen,
                                LeadRatings leads)
{
    Snapshot next{true, view, result.working, chosen, {}, 0, result.sampleCount};
    for (const LeadRating& r : leads)
        if (next.leadCount < static_cast<int>(next.leads.size()))
            next.leads[static_cast<std::size_t>(next.leadCount++)] = r;
    std::lock_guard lock(mutex_);
    latest_ = next;
}

void OpenAnalysisStore::clear()
{
    std::lock_guard lock(mutex_);
    latest_ = Snapshot();
}

OpenAnalysisStore::Snapshot OpenAnalysisStore::snapshot() const
{
    std::lock_guard lock(mutex_);
    return latest_;
}

namespace {

CardId openGameCardOf(const OpenGameView& view, VORDIX_RANDOM& random, LeadRatings leadRatings,
                      const OpenChoiceContext& context, OpenAnalysisStore* store, bool onlyDecidingSearch)
{
    const int handCards = isValidSeat(view.self) ? std::popcount(view.hands[static_cast<std::size_t>(view.self)]) : 0;
    if (!isValidSeat(view.self)
        || !openAnalysisAsked(view.type, view.self, view.declarer, handCards, context.analysis)) {
        if (store)
            store->clear();
        if (!isValidSeat(view.self) || !gameResultAsked(view.type, view.winLevel, handCards, context.analysis))
            return NO_CARD;
        // Earlier the game's result decides; the advice shows exact values
        // only, so it has none to show.
        GameResultAnalysis result;
        const bool realDeal = context.realDealDecides || realDealDecides(context);
        analyseGameResults(view, random, result, nullptr, context.sampler, context.analysis, realDeal);
        return chooseGameResultCard(view, result, leadRatings, context.tableCard);
    }
    OpenAnalysisResult result;
    OpenChoiceContext choice = context;
    OpenAnalysisParts parts = OpenAnalysisParts::BOTH;
    if (onlyDecidingSearch) {
        // The memory draw first: the search whose ratings cannot decide is
        // not run.
        choice.realDealDecides = realDealDecides(context);
        choice.hostRandom = nullptr;
        parts = choice.realDealDecides ? OpenAnalysisParts::REAL_DEAL : OpenAnalysisParts::DRAWN_DEALS;
    }
    const std::vector<CardId> order = openGameTieOrder(view, leadRatings, choice.tableCard);
    analyseOpenGame(view, random, result, nullptr, context.sampler, context.analysis, parts, order);
    const CardId chosen = chooseOpenGameCard(view, result, leadRatings, choice);
    if (store)
        store->publish(view, result, chosen, leadRatings);
    return chosen;
}

} // namespace

CardId openGameCard(const GameSnapshot& game, VORDIX_RANDOM& random, LeadRatings leadRatings,
                    const OpenChoiceContext& context, OpenAnalysisStore* store, bool onlyDecidingSearch)
{
    return openGameCardOf(openGameViewOf(game), random, leadRatings, context, store, onlyDecidingSearch);
}

CardId openGameCard(const SPIELKARTEN& cards, const SPIELSTRUCT& record, VORDIX_RANDOM& random, LeadRatings leadRatings,
                    const OpenChoiceContext& context, OpenAnalysisStore* store, bool onlyDecidingSearch)
{
    return openGameCardOf(openGameViewOf(cards, record), random, leadRatings, context, store, onlyDecidingSearch);
}
