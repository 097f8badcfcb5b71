#pragma once
// The open-game analysis of a computer player late in a game: one search of
// the real deal with every hand known, ten searches of deals drawn from what
// the player knows, their ratings averaged, and the card chosen from them.

#include "skat/logic/DealSampler.h"
#include "skat/logic/OpenGameView.h"
#include "skat/logic/PlayerSettings.h"

#include <mutex>
#include <span>
#include <vector>

class SPIELKARTEN;
class SPIELSTRUCT;
class VORDIX_RANDOM;

// The table-based choice's rating of one card (its total).
struct LeadRating {
    CardId card = NO_CARD;
    int total = 0;
};
using LeadRatings = std::span<const LeadRating>;

struct OpenAnalysisResult {
    static constexpr int SAMPLES = OpenAnalysisSettings::MAX_SAMPLES;

    // Ratings of the real deal.
    SLOFFENWERTUNG fullKnowledge;
    // Ratings of the last drawn deal with each card's value replaced by the
    // mean over all drawn deals and its decision counts by their sums.
    SLOFFENWERTUNG working;
    std::array<SLOFFENWERTUNG, SAMPLES> samples{};
    int sampleCount = 0;

    // A search ran out of the node budget and was dropped.
    bool aborted = false;
    // Effort of the whole analysis.
    std::uint64_t nodes = 0;
    std::uint64_t hashHits = 0;
    double elapsedMs = 0;
};

// Which searches an analysis runs: both, or only the one whose ratings
// decide the card (the real deal's or the drawn deals').
enum class OpenAnalysisParts { BOTH, REAL_DEAL, DRAWN_DEALS };

// Runs the analysis for the view's seat to move on the search given (one
// of the pool's when none is). The sampler draws the deals (uniform over
// what the seat knows when none is given). Without the real deal's search
// fullKnowledge stays empty; without drawn deals the working set holds the
// real deal's ratings. When no deal can be drawn the working set holds the
// real deal's ratings, or stays empty with settings.noDealsTableChoice.
// The preference is the order in which the choice takes cards the real
// deal rates alike (openGameTieOrder; none given: that of a choice without
// lead ratings).
void analyseOpenGame(const OpenGameView& view, VORDIX_RANDOM& random, OpenAnalysisResult& result,
                     OpenSearch* search = nullptr, DealSampler* sampler = nullptr,
                     const OpenAnalysisSettings& settings = {}, OpenAnalysisParts parts = OpenAnalysisParts::BOTH,
                     std::span<const CardId> preference = {});

// The analysis by the game's result early in a game: per drawn deal and
// card whether its side wins the game and the schneider levels (threshold
// searches), scored as the score sheet counts the declarer's game.
struct GameResultAnalysis {
    // Per card (by its bit): the summed score of the deals that rated it
    // (the declarer's score, as the seat to move sees it: negated for a
    // defender) and how many did.
    std::array<int, 32> score{};
    std::array<int, 32> deals{};
    int sampleCount = 0;
    bool aborted = false;
    std::uint64_t nodes = 0;
};

// Runs it for the view's seat to move: on the real deal alone (realDeal) or
// on settings.resultSamples drawn deals, within settings.resultNodeBudget; a deal
// whose search runs out is dropped.
void analyseGameResults(const OpenGameView& view, VORDIX_RANDOM& random, GameResultAnalysis& result,
                        OpenSearch* search = nullptr, DealSampler* sampler = nullptr,
                        const OpenAnalysisSettings& settings = {}, bool realDeal = false);

// The card of the best mean score, among equals the table's card, then the
// higher lead total; 0 when no deal rated a card.
CardId chooseGameResultCard(const OpenGameView& view, const GameResultAnalysis& analysis, LeadRatings leadRatings,
                            CardId tableCard);

// Whether the computer player rates its cards by the game's result: suit
// games and grand without schwarz announced, from settings.resultHandCards
// cards down to one above the exact analysis's maxHandCards.
bool gameResultAsked(GameType type, int winLevel, int handCards, const OpenAnalysisSettings& settings);

// Whether the computer player asks the analysis: in null a defender with
// two cards or more and the declarer with two to nullDeclarerHandCards, in
// every other game with two to maxHandCards.
bool openAnalysisAsked(GameType type, Seat mover, Seat declarer, int handCards,
                       const OpenAnalysisSettings& settings = {});

struct OpenChoiceContext {
    int memory = 2; // the memory preference: 0 good, 1 medium, 2 poor
    // The hosting table's generator; none on a program that joined a table.
    VORDIX_RANDOM* hostRandom = nullptr;
    // The real deal's ratings decide, drawn from hostRandom before the
    // analysis (chooseOpenGameCard then draws no more).
    bool realDealDecides = false;
    // Among the cards the analysis rates alike this one goes first, before
    // the lead ratings rank the others.
    CardId tableCard = NO_CARD;
    // Draws the deals of the analysis; none: uniformly.
    DealSampler* sampler = nullptr;
    OpenAnalysisSettings analysis = {};
};

// Whether the real deal's ratings decide a card: hostRandom draws next(5),
// above twice the memory preference they do. Never without hostRandom.
bool realDealDecides(const OpenChoiceContext& context);

// The legal cards in the order the choice takes them among cards rated
// alike: the table's card, then by lead total (a card without one at -50),
// then the higher card (in null the lower).
std::vector<CardId> openGameTieOrder(const OpenGameView& view, LeadRatings leadRatings, CardId tableCard);

// The card to play by the analysis, 0 when no card qualifies.
CardId chooseOpenGameCard(const OpenGameView& view, const OpenAnalysisResult& analysis, LeadRatings leadRatings,
                          const OpenChoiceContext& context);

// The last analysis of one player and the card it chose, for the status
// text: the worker publishes a finished result, readers take a copy.
class OpenAnalysisStore {
public:
    struct Snapshot {
        bool valid = false;
        OpenGameView view;
        SLOFFENWERTUNG working;
        CardId chosen = NO_CARD;
        std::array<LeadRating, 13> leads{};
        int leadCount = 0;
        // Deals drawn (0: the real deal's ratings decided).
        int sampleCount = 0;
        LeadRatings leadRatings() const { return {leads.data(), static_cast<std::size_t>(leadCount)}; }
    };
    void publish(const OpenGameView& view, const OpenAnalysisResult& result, CardId chosen, LeadRatings leads = {});
    void clear();
    Snapshot snapshot() const;

private:
    mutable std::mutex mutex_;
    Snapshot latest_;
};

// What the computer player's card choice calls once its table-based choice
// has rated the cards: runs the analysis when it is asked for and returns
// its card (0 when it was not asked or chose none). The result goes to the
// store when one is given. With onlyDecidingSearch the memory draw comes
// first and only the search whose ratings decide runs.
CardId openGameCard(const GameSnapshot& game, VORDIX_RANDOM& random, LeadRatings leadRatings,
                    const OpenChoiceContext& context, OpenAnalysisStore* store = nullptr,
                    bool onlyDecidingSearch = false);
CardId openGameCard(const SPIELKARTEN& cards, const SPIELSTRUCT& record, VORDIX_RANDOM& random, LeadRatings leadRatings,
                    const OpenChoiceContext& context, OpenAnalysisStore* store = nullptr,
                    bool onlyDecidingSearch = false);
