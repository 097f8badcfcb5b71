#pragma once
// How one computer player plays: every choice of its bidding and card play
// that may change, and the tables it reads. The computer player runs on the
// defaults below; the benchmarks build variants of it from this record,
// among them the frozen reference player `baseline` (bench/BaselinePlayer.h)
// that later changes are measured against on duplicate deals. A change that
// alters the player's choices goes behind a field here whose old value the
// reference keeps; a change that keeps every choice (a faster search with
// the same answers) needs none.

#include "skat/logic/OpenSearchTuning.h"

#include <cstdint>

class CHARAKTER_CREATOR;
class SL_TABELLEN_WERTUNG;
class VL_TABELLEN;

// The open-game analysis late in a game (OpenAnalysis.h).
struct OpenAnalysisSettings {
    // Suit and grand games: the analysis chooses once the hand holds this
    // many cards or fewer (and at least two). A null defender asks it from
    // the first trick on, the null declarer from nullDeclarerHandCards on.
    // 8 (one trick earlier than the reference's 7) won in bench_arena --a
    // full-open:8 --b full: +3.37
    // (-0.98..7.72) over 150 deals at seed 11, and against the reference
    // +4.05 where the player with 7 gave -0.71 (30 deals at seed 1). With
    // the score objective, 7 (the game's-result rating at eight cards) gave
    // bench_arena --a full-open:7 --b full --deals 1000 --seed 11 -0.61
    // (-2.00..0.77): 8 stayed. 9, with the budgets below raised together
    // (variant full-deep:450000), gave bench_arena --a full-deep:450000 --b
    // full --deals 1000 +1.85 (0.34..3.36) at seed 21, +0.79 (-0.92..2.50)
    // at seed 11 and +0.92 (-0.98..2.82) at seed 31: +1.19 over the 3000
    // deals (bench/RESULTS.md). full-shallow keeps 8 and the old budgets.
    int maxHandCards = 9;
    // Null (null hand and null ouvert too): the declarer asks the analysis
    // once the hand holds this many cards or fewer (and at least two), and
    // takes the card that gets through on the most drawn deals, among equals
    // the tables' card. 0: the tables choose throughout. With the defenders'
    // count below, bench_arena --a full-nullboth:10 --b full --deals 1000
    // --seed 21 gave +1.02 (0.36..1.69), its nulls won 178 of 228 against
    // 151; at seed 11 +0.69 (-0.00..1.38), and the declarer alone
    // (full-nulldecl:10) +0.61 (-0.10..1.31) (bench/RESULTS.md). The
    // reference and full-dec12 keep 0.
    int nullDeclarerHandCards = 10;
    // Null: a defender takes the card that catches the declarer on the most
    // drawn deals, then the one of the best mean (else the best mean alone,
    // which counts the declarer's tricks: three tricks on one deal outweigh
    // one on each of two). On with the declarer's count above (the same
    // runs); the reference and full-dec12 keep it off.
    bool nullCaughtDeals = true;
    // Suit games and grand without schwarz announced: from this many cards
    // in hand down to maxHandCards + 1 the analysis rates each card by the
    // game's result alone (won, lost, schneider either way), averaged over
    // resultSamples drawn deals as the score sheet would count it, far
    // cheaper than the exact values. 0: the table choice stands there.
    // From ten cards: bench_arena --a full-result:10 --b full --deals 1000
    // --seed 11 gave +2.45 (0.79..4.11), where the exact analysis from nine
    // cards gave +1.47 (-0.20..3.14) and from ten +0.51 (-1.12..2.13)
    // (bench/RESULTS.md). The reference and full-dec12 keep 0.
    int resultHandCards = 10;
    int resultSamples = 10;
    static constexpr int MAX_RESULT_SAMPLES = 40;
    // Nodes the searches of one such rating may visit together (0: no
    // limit), the deals' draws included; a deal whose search runs out is
    // dropped, and without any the table choice stands. 200,000 won in
    // bench_arena --a full-resultbudget:200000 --b full --deals 1000 --seed
    // 11: +3.03 (1.31..4.76), against +2.45 with 350,000, and keeps the
    // decisions' 99th percentile where the exact analysis alone had it
    // (bench_headless_games --games 300 --seed 5 in processor time: 40.6
    // against 50.3 ms with 350,000; the player without the rating 39.2 over
    // 1000 games; bench/RESULTS.md). Raised to 350,000 with the exact
    // analysis from nine cards (maxHandCards above, the same runs); it then
    // rates only the first trick's cards, and the search's own move order
    // lets fewer of its deals run out.
    std::uint64_t resultNodeBudget = 350000;
    // The game's result counts the schneider levels too (else won or lost
    // alone): on whole deals about five times the nodes. Off: bench_arena
    // --a full-resultschneider:10 --b full --deals 1000 --seed 11 gave
    // -0.25 (-2.06..1.56) within the same budget.
    bool resultSchneider = false;
    // Suit games and grand without schwarz announced: the exact analysis
    // chooses the card of the best mean score on the score sheet over the
    // drawn deals (each deal's final card points as won, lost or schneider
    // either way, the value from the bid), then the best mean value, instead
    // of the best mean value and the rules around the side's target (which
    // read the last drawn deal's points alone). bench_arena --a full-score
    // --b full --deals 1000 --seed 11 gave +1.72 (0.25..3.18)
    // (bench/RESULTS.md). The reference and full-dec12 keep it off.
    bool scoreObjective = true;
    // With the score objective: among the cards of the best mean score a
    // losing line is preferred where the others still have to decide, as
    // the points' choice does. Off: bench_arena --a full-scoredecisions --b
    // full --deals 1000 --seed 11 gave -0.80 (-2.07..0.46).
    bool scoreDecisions = false;
    // Deals drawn for the cards the seat cannot see (at most MAX_SAMPLES).
    // Sixteen within the same budget gave bench_arena --a full-samples:16
    // --b full --deals 1000 +0.76 (-0.43..1.95) at seed 11 and -0.15
    // (-1.51..1.20) at seed 21 (bench/RESULTS.md): ten stay.
    int samples = 10;
    static constexpr int MAX_SAMPLES = 24;
    // The deals follow the card-location prognosis (else every deal that
    // fits what the seat saw is equally likely).
    bool prognosisDeals = true;
    // The prognosis hears only what the seat saw (else its heuristics' hints
    // are checked against the real deal, which lets hidden cards shape the
    // drawn deals).
    bool ownViewPrognosis = true;
    // Deals drawn at most for each deal the analysis searches, the first
    // that agrees with the bidding kept (else the one that misses it least;
    // BiddingDealSampler.h). 1 or less: the first deal drawn. 16 won in
    // bench_arena --a full-bidding:16 --b full: +5.04 (0.06..10.03) over 120
    // deals at seed 11 and +1.79 (-0.79..4.38) over 300 at seed 12
    // (bench/RESULTS.md).
    int biddingTries = 16;
    // With more than one try: a drawn deal in which a seat holds a cheaper
    // card of a suit it followed with points to a trick it knew lost
    // misses by this many bid steps a card (0: the play is not read;
    // OpenGameView::cheaperLosers). 3 won in bench_arena --a full-losers:3
    // --b full --deals 1000: +0.26 (-0.46..0.98) at seed 11, +0.61
    // (-0.12..1.33) at seed 21 and +0.74 (-0.08..1.56) at seed 31, +0.54
    // over the 3000 deals (bench/RESULTS.md). The reference and full-dec12
    // keep 0.
    int cheaperLoserSteps = 3;
    // When no deal can be drawn the table choice stands (else the real
    // deal's ratings decide, which lets hidden cards choose).
    bool noDealsTableChoice = true;
    // How the analysis's searches go about it (OpenSearchTuning.h): no
    // value changes, only the decision counts through the lines searched.
    // The reference keeps every way off.
    OpenSearchTuning search;
    // The real deal's search finds the exact values of its best cards only
    // and bounds the others below them: the real deal's ratings choose the
    // same card (the best value, the lead ratings among equals) with far
    // fewer nodes.
    bool bestCardsOnly = true;
    // With the best cards only: the real deal's search proves one best card,
    // the first in the choice's order among equals (the table's card, then
    // the lead totals), and bounds the others at the best, which chooses the
    // same card with fewer nodes (the bench_solver line "10-card suit
    // exact" and the analyses' real deals; bench/RESULTS.md). Only where
    // the budget then runs out less often can a choice change.
    bool realDealOneBest = true;
    // The drawn deals' searches: EVERY_CARD finds each card's exact value;
    // a margin of 0 or more finds the exact values of the cards within that
    // many points of the deal's best and bounds the others below it (their
    // bound is what the mean counts for them).
    int drawnDealsMargin = EVERY_CARD;
    static constexpr int EVERY_CARD = -1;
    // Nodes the searches of one analysis may visit together (0: no limit).
    // A search that runs out is dropped: the deals searched before decide,
    // and without any the table choice stands. 350,000 nodes take about
    // 26 ms at the 13.5 million nodes a second of the development machine,
    // which keeps a decision within 50 ms; `bench_solver --deals 1 --moves
    // 40` (bench/RESULTS.md) gives analyses (the real deal and ten drawn
    // ones) of a median of 27,000 nodes, a 99th percentile of 660,000 and
    // a worst of 1.8 million; the budget cuts about one in six of its
    // analyses at seven cards of a suit game short (they keep the deals
    // searched before). Kept with the search's runs that play alike
    // (0dda1c4), which need fewer nodes at a lower rate: 600,000 gave
    // decisions a 99th percentile of 74 ms against 43 ms in processor time
    // (bench_headless_games --games 300 --seed 5, load 20 on 8 cores), and
    // bench_arena --a full --b full-dec12 --deals 2000 --seed 1 on 06b88ef
    // gave +0.70 (-0.45..1.85). 450,000 with the analysis from nine cards
    // (maxHandCards above, the same runs): bench_headless_games --logic
    // full-deep:450000 --games 1000 --seed 5 --threads 2 gave decisions a
    // 99th percentile of 42.0 ms (worst 126 ms) against 52.5 ms (worst 84
    // ms) with 600,000 and 30.9 ms for the player of 350,000 from eight
    // cards, at a load of about 7 on 8 cores.
    std::uint64_t nodeBudget = 450000;
    // The bidding check's rating of a ten-card hand (not one remembered from
    // before) counts this many nodes in the budget, its time at the search's
    // speed: 130 us a rating against 11.8 million nodes a second (a fit over
    // the analyses of bench_headless_games --games 150 --seed 5). Once the
    // budget is spent the check rates no more deals. bench_arena --a full
    // --b full-dec12 --deals 2000 --seed 1 on 3bc4993, where this alone
    // set the two apart: -0.54 (-1.36..0.29), for a worst decision of 66
    // instead of 125 ms. 0: the check counts for nothing (full-dec12).
    std::uint64_t ratingNodes = 1500;
};

// The declarer's game after the skat (GameChoiceSearch.h).
struct GameChoiceSettings {
    // Deals drawn for the choice; 0 leaves it to the pre-play tables. Off:
    // bench_arena --a full-choice:12 --b full lost -21.81 (-32.90..-10.72)
    // over 120 deals at seed 11 (bench/RESULTS.md).
    int samples = 0;
    // Nodes one search may visit; a deal whose search runs out does not
    // count for that game.
    std::uint64_t nodeLimit = 300000;
};

// The declarer's two cards to lay away after the skat (DiscardSearch.h).
struct DiscardSearchSettings {
    // Deals drawn for the choice; 0 leaves the discard to the pre-play
    // tables. Off: with searches of 400,000 nodes and 8 million a discard
    // bench_arena --a full-discardwide:8 --b full --deals 1000 --seed 21
    // gave +1.08 (-0.07..2.23) at a median of 2.3 million nodes a discard,
    // far beyond the move-time targets; within the budget below few deals
    // finish and the tables' pair stands (bench/RESULTS.md). The values
    // below are those of full-discard:8, set by the move-time targets, not
    // by an arena run.
    int samples = 0;
    // Discards rated at most, the tables' pair among them.
    int candidates = 8;
    // A discard replaces the tables' pair only when it wins on this many
    // more of the deals searched.
    int margin = 1;
    // Nodes one search may visit; a deal where the tables' pair's search
    // runs out counts for no pair, another pair's search that runs out
    // counts as lost.
    std::uint64_t nodeLimit = 40000;
    // Nodes all searches of one discard may visit together (the bidding
    // check's ratings counted at OpenAnalysisSettings::ratingNodes); no
    // further deal is searched once they are spent.
    std::uint64_t nodeBudget = 700000;
    // Deals drawn at most for each deal searched, the first that agrees
    // with the bidding kept (BiddingDealSampler.h).
    int biddingTries = 8;
};

// What the bidding and the choice after the skat read from the ratings of
// the pre-play tables (VORLOGIK holds a copy).
struct BiddingThresholds {
    // The least null level of the tables (0..4) at which the bidding counts
    // on a null game; a weaker null hand bids by its other games alone.
    // bench_arena --a full-nullbid:1 --b full gave +0.44 (-0.82..1.70) over
    // 200 deals at seed 12 and -0.56 (-1.27..0.15) over 600 deals at seed
    // 21: the reference's 0 stays.
    int nullBidLevel = 0;
    // The least null level of the tables (2..3) at which the bidding counts
    // on a null hand; below it the null takes the skat. The null hands of
    // level 2 lose about half their games, but a null with the skat instead
    // gave bench_arena --a full-nullhand:3 --b full --deals 1000: +0.32
    // (-0.04..0.68) at seed 21 and -0.01 (-0.42..0.40) at seed 11: the
    // reference's 2 stays.
    int nullHandLevel = 2;
    // The least rating after the skat at which a ten-card hand bids on a
    // suit game or grand. The games bid at 64..69 (for 18) win about three
    // in five and score about what defending does (bench/RESULTS.md);
    // without them (bench_arena --a full-minbid:70 --b full) +0.13
    // (-1.85..2.10) over 600 deals at seed 21: the reference's 64 stays.
    int minBidRating = 64;
    // The same in middlehand (when the forehand is known), whose games
    // proposed at 64..69 lost more than forehand's and rearhand's.
    // bench_arena --a full-minbidmiddle:70 --b full --deals 1000 --seed 11
    // gave -0.27 (-1.21..0.67): the reference's 64 stays.
    int minBidRatingMiddlehand = 64;
    // A suit game or grand rated at least this before and after the skat is
    // bid and played as a hand game. Games rated 70..79 before the skat are
    // won nearly always with it, but bench_arena --a full-hand:75 --b full
    // gave -0.61 (-1.28..0.07) over 600 deals at seed 21: the reference's 80
    // stays.
    int handGameRating = 80;
    // A grand rated at least grandBidRating after the skat and
    // grandBidBefore before it is proposed over a lower bid on another
    // game. bench_arena --a full-grandbid:74 --b full --deals 1000 --seed 21
    // moved few games (486 grands declared against 474) for -0.15
    // (-0.57..0.27): the reference's 80 and 40 stay.
    int grandBidRating = 80;
    int grandBidBefore = 40;
    // A grand rated highest of all games is proposed only when rated at
    // least this before the skat (its rating after the skat counts only the
    // skats it is best for). Such grands rated below 40 lost about half
    // their games, but bench_arena --a full-grandfirst:40 --b full --deals
    // 1000 --seed 21 gave +0.06 (-0.36..0.48): the reference's 0 stays.
    int grandFirstBefore = 0;
    // After the skat a suit game other than the one the ten cards were bid
    // for is played only when rated more than this above it (and the one
    // bid for still reaches the bid); 0 switches to any higher rating. The
    // games kept in the suit bid for lose more than the switched ones:
    // bench_arena --a full-switch:10 --b full --deals 1000 --seed 21 gave
    // -0.60 (-1.96..0.75), full-switch:25 -4.30 (-6.20..-2.39); 0 stays.
    int switchMargin = 0;
    // After the skat a grand rated at least this is played before any suit
    // game that reaches the bid. bench_arena --a full-grandafter:65 --b full
    // --deals 1000 --seed 21 declared 243 more grands (won 88 % of them) for
    // -0.29 (-1.46..0.87), full-grandafter:77 177 fewer for -0.58
    // (-1.28..0.12): the tables' 71 stays.
    int grandAfterSkatRating = 71;
    // After the skat a null game is played from this null level (0..4) of
    // the ten cards kept. bench_arena --a full-nullafter:1 --b full --deals
    // 1000 --seed 21: -0.13 (-0.33..0.07), full-nullafter:2 -0.44
    // (-1.05..0.17); such hands lose as often in a suit game: 0 stays.
    int nullAfterSkatLevel = 0;
};

struct ComputerPlayerSettings {
    // The playing style of the bidding (Vorlogik.h); FOLLOW_USER takes the
    // one the user chose for all computer players. The defensive style bids
    // less and lost as much: bench_arena --a full-style:0 --b full -0.89
    // (-3.13..1.35) over 600 deals at seed 21.
    static constexpr int FOLLOW_USER = -1;
    int playStyle = FOLLOW_USER;
    // The lead tables rate every candidate card; the simple choice's card
    // counts this much more (bench_arena, noopen-bonus:N against full-noopen,
    // 4000 deals at seeds 5 and 9: N = 20 gave +5.39 and +5.56, the best of
    // 0..50; bench/RESULTS.md). SIMPLE_ONLY leaves the choice to the simple
    // one alone.
    int simpleCardBonus = 20;
    static constexpr int SIMPLE_ONLY = 1000000;
    // Late in a game the open-game analysis chooses the card.
    bool openAnalysis = true;
    OpenAnalysisSettings open;
    // The analysis is given every card's lead-table total and prefers the
    // table choice's card, then the higher total, among the cards it rates
    // alike (else a list of the table choice's card alone).
    bool fullLeadRatings = true;
    // The memory preference (0 good, 1 medium, 2 poor): on the hosting table
    // the real deal's ratings decide a card with the chance (4 - 2 memory)/5
    // (the drawn deals otherwise), and only the search whose ratings decide
    // runs. FOLLOW_USER takes the one the user chose for all computer
    // players; NO_MEMORY_DRAW searches both and lets the drawn deals decide.
    int memory = FOLLOW_USER;
    static constexpr int NO_MEMORY_DRAW = -2;
    // The bidding's and the game choice's thresholds (Vorlogik.h).
    BiddingThresholds bidding;
    // After the skat the game is chosen by searching drawn deals.
    GameChoiceSettings gameChoice;
    // After the skat the discard of a suit game or grand is chosen by
    // searching drawn deals.
    DiscardSearchSettings discard;
};

// The tables a computer player reads; none given: the shared ones of the
// process (loaded from the program's "Spiellogik" folder).
struct ComputerPlayerData {
    const VL_TABELLEN* preplayTables = nullptr;
    SL_TABELLEN_WERTUNG* leadTables = nullptr;
    // The learnt player profiles the prognosis asks.
    const CHARAKTER_CREATOR* profiles = nullptr;
};
