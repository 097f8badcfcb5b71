#pragma once
// The computer logics the benchmarks play, by name:
//   standin        the plain stand-in logic
//   full           the computer player
//   full-simple    the computer player with the simple card choice alone
//                  before the open-game analysis takes over
//   full-noopen    the computer player without the open-game analysis (its
//                  card choice is the simple choice's alone)
//   full-tables    the computer player choosing its cards by the lead
//                  tables alone (no open-game analysis)
//   full-bonus:N   the computer player with the simple choice's card
//                  counting N more than its table rating
//   noopen-bonus:N the same without the open-game analysis
//   full-bidding:N the computer player drawing up to N deals for each deal
//                  of the analysis to agree with the bidding
//   full-budget:N  the computer player whose analysis of a move stops at N
//                  nodes (0: never)
//   full-realprognosis the computer player whose card-location prognosis
//                  checks its hints against the real deal (it reads hidden
//                  cards, as the reference does)
//   full-exact     the computer player whose open-game searches find every
//                  card's exact value step by step, without the bounds of
//                  surely taken points (as it played before they came)
//   full-priorsearch the computer player with the open-game search as it
//                  was before its table keyed positions by relative ranks
//                  and the leader's cashed tricks counted as surely taken,
//                  with its node budget of 800,000 a move
//   full-choice:N  the computer player choosing its game after the skat
//                  by searching N drawn deals (0: by the tables)
//   full-open:N    the computer player asking the open-game analysis from
//                  N cards in hand on (suit games and grand)
//   full-result:N  the computer player rating its cards by the game's
//                  result over drawn deals from N cards in hand down to
//                  where the open-game analysis takes over (0: never)
//   full-resultdeals:N the same from ten cards on, over N drawn deals
//   full-resultbudget:N the same from ten cards on, within N nodes
//   full-open9-result:N the same as full-result:N with the open-game
//                  analysis from nine cards on
//   full-resultschneider:N the same as full-result:N counting the schneider
//                  levels of the game's result too
//   full-score     the computer player whose exact analysis chooses the
//                  card of the best mean score on the score sheet, not of
//                  the most card points (the default)
//   full-points    the same choosing by the most card points
//   full-scoredecisions the same as full-score preferring among the cards
//                  of the best mean score a losing line where the others
//                  still have to decide
//   full-style:N   the computer player bidding in playing style N (0
//                  defensive, 1 balanced, 2 offensive)
//   full-nullbid:N the computer player bidding on null hands of the tables'
//                  null level N or more only
//   full-dec12     the computer player as it played on 12 December 2026
//                  (an analysis of 350,000 nodes, its bidding check
//                  uncounted); the fields that changed its choices since
//                  keep their values of that day, and it reads that day's
//                  lead tables (the reference's)
//   full-deep:N    the computer player with the exact analysis from nine
//                  cards within N nodes and the game's-result rating
//                  within 350,000 (the defaults since these runs, N
//                  450,000); full-deep is N 600,000, full-deep-noopen9 the
//                  same from eight cards
//   full-shallow   the computer player with the exact analysis from eight
//                  cards within 350,000 nodes and the game's-result rating
//                  within 200,000 (the defaults before full-deep:450000)
//   full-samples:N the computer player whose exact analysis draws N deals
//                  (at most 24) instead of ten
//   full-losers:N  the computer player whose drawn deals count each cheaper
//                  card a seat holds of a suit it followed with points to
//                  a trick it knew lost as N bid steps of miss (the
//                  default N 3; 0: the play is not read)
//   full-minbid:N  the computer player bidding on a suit game or grand
//                  rated N or more after the skat
//   full-hand:N    the computer player playing a hand game when its
//                  rating before and after the skat is N or more
//   full-allbest   the computer player proving every best card of the real
//                  deal and searching every card of a run that plays alike
//                  but for its points over the whole range of values
//   full-hints     the computer player whose open-game search tries first
//                  at each node the card that last cut at the same depth
//                  (as before OpenSearchTuning::ownOrder)
//   full-oldtables the computer player rating its cards by the reference's
//                  lead tables (the rules of thumb, no delta tables)
//   full-oldpreplay the computer player rating its hands by the reference's
//                  pre-play tables (bench/baseline): against full with
//                  bench_arena --tables DIR it plays DIR's pre-play tables
//                  against those on the same deals
//   full-discard:N the computer player laying away after the skat the pair
//                  of cards that wins on the most of N drawn deals (0: the
//                  tables' pair)
//   full-discardwide:N the same with searches of up to 400,000 nodes and
//                  8 million a discard (beyond the move-time targets)
//   full-switch:N  the computer player switching after the skat from the
//                  suit game it bid for to another only when that one is
//                  rated more than N above it (0: whenever higher)
//   full-grandafter:N the computer player playing after the skat a grand
//                  rated N or more before any suit game (71 the tables')
//   full-nullafter:N the computer player playing null after the skat from
//                  the tables' null level N of the ten cards kept on
//   full-grandbid:N the computer player proposing before the skat a grand
//                  rated N or more after it over a lower bid (80 the
//                  tables')
//   full-grandbefore:N the same for a grand rated N or more before the
//                  skat (40 the tables')
//   full-nullhand:N the computer player bidding a null hand from the
//                  tables' null level N on (2 the tables'), a null with
//                  the skat below it
//   full-minbidmiddle:N the computer player bidding in middlehand on a
//                  suit game or grand rated N or more after the skat
//   full-grandfirst:N the computer player proposing a grand rated highest
//                  of all games only when rated N or more before the skat
//   full-nulldecl:N the computer player whose null declarer asks the
//                  open-game analysis from N cards in hand on (0: never)
//   full-nullcatch the computer player whose null defenders take the card
//                  that catches the declarer on the most drawn deals
//   full-nullboth:N both of these
//   baseline       the frozen reference player (BaselinePlayer.h)

#include "BaselinePlayer.h"
#include "skat/logic/ComputerPlayer.h"
#include "skat/logic/LeadTables.h"
#include "skat/logic/PreplayTables.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

namespace bench_logics {

inline const char* const NAMES =
    "standin, full, full-simple, full-noopen, full-tables, full-bonus:N, noopen-bonus:N, full-bidding:N, "
    "full-budget:N, full-realprognosis, full-exact, full-priorsearch, full-choice:N, full-open:N, full-result:N, "
    "full-resultdeals:N, full-resultbudget:N, full-open9-result:N, full-resultschneider:N, full-score, full-points, "
    "full-scoredecisions, full-style:N, "
    "full-allbest, "
    "full-nullbid:N, full-minbid:N, full-hand:N, full-discard:N, full-discardwide:N, full-switch:N, "
    "full-grandafter:N, full-nullafter:N, full-grandbid:N, full-grandbefore:N, full-nullhand:N, full-minbidmiddle:N, "
    "full-grandfirst:N, full-nulldecl:N, full-nullcatch, full-nullboth:N, full-dec12, full-oldtables, full-oldpreplay, "
    "full-deep, full-deep:N, "
    "full-deep-noopen9, full-shallow, full-samples:N, full-losers:N, baseline";

// The number after a prefix such as "full-bonus:"; false when the name
// does not start with it or no whole number follows.
inline bool bonusOf(std::string_view name, std::string_view prefix, int& bonus)
{
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view digits = name.substr(prefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bonus);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

// Null for an unknown name.
inline std::unique_ptr<PLAYER_LOGIK> create(std::string_view name)
{
    if (name == "baseline")
        return baseline_player::create();
    if (name == "full-oldtables")
        return std::make_unique<COMPUTER_LOGIK>(ComputerPlayerSettings{},
                                                ComputerPlayerData{nullptr, &baseline_player::tables().lead, nullptr});
    if (name == "full-oldpreplay")
        return std::make_unique<COMPUTER_LOGIK>(
            ComputerPlayerSettings{}, ComputerPlayerData{&baseline_player::tables().preplay, nullptr, nullptr});
    ComputerPlayerSettings settings;
    ComputerPlayerData data;
    int& bonus = settings.simpleCardBonus;
    if (name == "full-simple")
        bonus = ComputerPlayerSettings::SIMPLE_ONLY;
    else if (name == "full-noopen") {
        // The card choice left to the simple choice alone.
        bonus = ComputerPlayerSettings::SIMPLE_ONLY;
        settings.openAnalysis = false;
    } else if (name == "full-tables") {
        settings.openAnalysis = false;
    } else if (name == "full-exact") {
        settings.open.search.surePoints = false;
        settings.open.search.doublingSteps = false;
        settings.open.search.relativeRanks = false;
        settings.open.search.cashing = false;
        settings.open.search.runDominance = false;
        settings.open.search.smallTables = false;
        settings.open.search.runBounds = false;
        settings.open.nodeBudget = 800000;
        settings.open.bestCardsOnly = false;
        settings.open.drawnDealsMargin = OpenAnalysisSettings::EVERY_CARD;
    } else if (name == "full-priorsearch") {
        settings.open.search.relativeRanks = false;
        settings.open.search.cashing = false;
        settings.open.search.runDominance = false;
        settings.open.search.smallTables = false;
        settings.open.nodeBudget = 800000;
    } else if (name == "full-allbest") {
        settings.open.realDealOneBest = false;
        settings.open.search.runBounds = false;
    } else if (name == "full-hints") {
        settings.open.search.ownOrder = false;
    } else if (name == "full-dec12") {
        settings.open.maxHandCards = 8;
        settings.open.nodeBudget = 350000;
        settings.open.ratingNodes = 0;
        settings.open.resultHandCards = 0;
        settings.open.resultSamples = 10;
        settings.open.resultSchneider = false;
        settings.open.resultNodeBudget = 350000;
        settings.open.scoreObjective = false;
        settings.open.scoreDecisions = false;
        settings.open.search.runDominance = false;
        settings.open.search.smallTables = false;
        settings.open.realDealOneBest = false;
        settings.open.search.runBounds = false;
        settings.open.search.ownOrder = false;
        settings.discard.samples = 0;
        settings.bidding.switchMargin = 0;
        settings.bidding.grandAfterSkatRating = 71;
        settings.bidding.nullAfterSkatLevel = 0;
        settings.bidding.grandBidRating = 80;
        settings.bidding.grandBidBefore = 40;
        settings.bidding.nullHandLevel = 2;
        settings.bidding.minBidRatingMiddlehand = 64;
        settings.bidding.grandFirstBefore = 0;
        settings.open.nullDeclarerHandCards = 0;
        settings.open.nullCaughtDeals = false;
        settings.open.cheaperLoserSteps = 0;
        // The lead tables of that day were the reference's.
        data.leadTables = &baseline_player::tables().lead;
    } else if (int budget = 600000; name == "full-deep" || name == "full-deep-noopen9"
                                    || (bonusOf(name, "full-deep:", budget) && budget >= 0)) {
        settings.open.resultNodeBudget = 350000;
        settings.open.nodeBudget = static_cast<std::uint64_t>(budget);
        settings.open.maxHandCards = name == "full-deep-noopen9" ? 8 : 9;
    } else if (name == "full-shallow") {
        settings.open.resultNodeBudget = 200000;
        settings.open.nodeBudget = 350000;
        settings.open.maxHandCards = 8;
    } else if (bonusOf(name, "noopen-bonus:", bonus))
        settings.openAnalysis = false;
    else if (int budget = 0; bonusOf(name, "full-budget:", budget) && budget >= 0)
        settings.open.nodeBudget = static_cast<std::uint64_t>(budget);
    else if (bonusOf(name, "full-resultdeals:", settings.open.resultSamples))
        settings.open.resultHandCards = 10;
    else if (int budget = 0; bonusOf(name, "full-resultbudget:", budget) && budget >= 0) {
        settings.open.resultHandCards = 10;
        settings.open.resultNodeBudget = static_cast<std::uint64_t>(budget);
    } else if (bonusOf(name, "full-open9-result:", settings.open.resultHandCards))
        settings.open.maxHandCards = 9;
    else if (bonusOf(name, "full-resultschneider:", settings.open.resultHandCards))
        settings.open.resultSchneider = true;
    else if (bonusOf(name, "full-discardwide:", settings.discard.samples)) {
        settings.discard.nodeLimit = 400000;
        settings.discard.nodeBudget = 8000000;
    } else if (name == "full-score" || name == "full-points")
        settings.open.scoreObjective = name == "full-score";
    else if (name == "full-scoredecisions")
        settings.open.scoreDecisions = true;
    else if (bonusOf(name, "full-nullboth:", settings.open.nullDeclarerHandCards)) {
        settings.open.nullCaughtDeals = true;
    } else if (name == "full-nullcatch") {
        settings.open.nullCaughtDeals = true;
    } else if (name == "full-realprognosis")
        settings.open.ownViewPrognosis = false;
    else if (!bonusOf(name, "full-bonus:", bonus) && !bonusOf(name, "full-bidding:", settings.open.biddingTries)
             && !bonusOf(name, "full-samples:", settings.open.samples)
             && !bonusOf(name, "full-losers:", settings.open.cheaperLoserSteps)
             && !bonusOf(name, "full-choice:", settings.gameChoice.samples)
             && !bonusOf(name, "full-open:", settings.open.maxHandCards)
             && !bonusOf(name, "full-result:", settings.open.resultHandCards)
             && !bonusOf(name, "full-style:", settings.playStyle)
             && !bonusOf(name, "full-nullbid:", settings.bidding.nullBidLevel)
             && !bonusOf(name, "full-nullhand:", settings.bidding.nullHandLevel)
             && !bonusOf(name, "full-minbid:", settings.bidding.minBidRating)
             && !bonusOf(name, "full-minbidmiddle:", settings.bidding.minBidRatingMiddlehand)
             && !bonusOf(name, "full-hand:", settings.bidding.handGameRating)
             && !bonusOf(name, "full-grandbid:", settings.bidding.grandBidRating)
             && !bonusOf(name, "full-grandbefore:", settings.bidding.grandBidBefore)
             && !bonusOf(name, "full-grandfirst:", settings.bidding.grandFirstBefore)
             && !bonusOf(name, "full-discard:", settings.discard.samples)
             && !bonusOf(name, "full-switch:", settings.bidding.switchMargin)
             && !bonusOf(name, "full-grandafter:", settings.bidding.grandAfterSkatRating)
             && !bonusOf(name, "full-nullafter:", settings.bidding.nullAfterSkatLevel)
             && !bonusOf(name, "full-nulldecl:", settings.open.nullDeclarerHandCards))
        return createLogicByName(name);
    return std::make_unique<COMPUTER_LOGIK>(settings, data);
}

// Whether the logic reads the computer player's shared tables.
inline bool usesTables(std::string_view name) { return name != "standin" && name != "baseline"; }

// Reads the tables of the folder once, before threads share them (the
// reference player reads its own on first use).
inline void prepareTables(const std::string& folder, bool used)
{
    VL_TABELLEN::useFolder(folder);
    leadTables.useFolder(folder);
    if (used) {
        VL_TABELLEN::instance();
        leadTables.ensureLoaded();
    }
}

} // namespace bench_logics
