/*
 * Implements the full computer player, which the engine drives through PLAYER_LOGIK. The pre-play
 * logic proposes the game and the discard. Searches over drawn deals may then replace the game
 * after the skat and the discard pair, writing their choice back into the same pre-play logic that
 * currentProposal reads. For card play, a heuristic card is refined by the lead tables and then,
 * if enabled, by an open-game analysis over sampled deals. Play style and memory come from the
 * settings, or from process-wide atomics when the settings follow the user.
 */
#include "skat/logic/ComputerPlayer.h"

#include "skat/logic/BiddingDealSampler.h"
#include "skat/logic/DiscardSearch.h"
#include "skat/logic/GameChoiceSearch.h"
#include "skat/logic/LeadTables.h"
#include "skat/logic/PrognosisDealSampler.h"
#include "skat/logic/StandInLogic.h"

#include <algorithm>
#include <atomic>

namespace {
// These atomics let the user's choice be set from one thread while players read it from others.
std::atomic<int> playStyle{PLAY_STYLE_BALANCED};
// Poor until the program sets the user's: the drawn deals alone decide.
std::atomic<int> memoryPreference{2};
} // namespace

// Out-of-range values fall back to poor (2), the same as the start value.
void setComputerMemory(int memory) { memoryPreference = memory >= 0 && memory <= 2 ? memory : 2; }

int computerMemory() { return memoryPreference; }

void setComputerPlayStyle(int style)
{
    // Out-of-range styles fall back to balanced.
    playStyle = style >= PLAY_STYLE_DEFENSIVE && style <= PLAY_STYLE_OFFENSIVE ? style : PLAY_STYLE_BALANCED;
}

int computerPlayStyle() { return playStyle; }

// Uses default settings, with only the pre-play tables given.
COMPUTER_LOGIK::COMPUTER_LOGIK(const VL_TABELLEN* tables) : COMPUTER_LOGIK({}, {.preplayTables = tables}) { }

COMPUTER_LOGIK::COMPUTER_LOGIK(const ComputerPlayerSettings& settings, const ComputerPlayerData& data)
    : vorlogik_(data.preplayTables)
    , settings_(settings)
    , leadTables_(data.leadTables)
    , profileQuery_(data.profiles)
{
    // The bidding's thresholds are fixed for the player's life.
    vorlogik_.setThresholds(settings_.bidding);
    // Without its own lead tables, the lead choice keeps whatever set it has by default.
    if (leadTables_)
        leadChoice_.useTables(*leadTables_);
}

int COMPUTER_LOGIK::playStyle() const
{
    // FOLLOW_USER reads the process-wide style at each call, so a change applies to later
    // decisions.
    return settings_.playStyle == ComputerPlayerSettings::FOLLOW_USER ? computerPlayStyle() : settings_.playStyle;
}

GameProposal COMPUTER_LOGIK::currentProposal() const
{
    const BidProposalRecord& p = vorlogik_.proposal();
    GameProposal proposal;
    proposal.bidLimit = p.limit;
    // When the pre-play logic holds no game, the proposal names a grand.
    proposal.type = p.type != GAME_NONE ? p.type : GAME_GRAND;
    proposal.winLevel = p.level;
    proposal.level = p.stage;
    // A grand played open is the grand ouvert.
    if (proposal.type == GAME_GRAND && proposal.winLevel == WIN_LEVEL_OUVERT_HAND)
        proposal.type = GAME_GRAND_OUVERT;
    return proposal;
}

GameProposal COMPUTER_LOGIK::proposeGame(const GameSnapshot& game)
{
    vorlogik_.setPlayStyle(playStyle());
    // Before the first trick the leader is the forehand.
    vorlogik_.bidProposal(game.hand(), game.seat, game.cards.leader());
    return currentProposal();
}

DiscardPair COMPUTER_LOGIK::chooseDiscard(const GameSnapshot& game, const GameProposal& proposal)
{
    vorlogik_.setPlayStyle(playStyle());
    vorlogik_.setSeat(game.seat);
    // The order matters: the pre-play discard comes first, the game search may then replace the
    // game, and the type is read again afterwards, so the discard search works on the game finally
    // chosen.
    vorlogik_.chooseDiscard(game.hand(), game.record.GEREIZT, proposal.type);
    if (settings_.gameChoice.samples > 0)
        chooseGameBySearch(game);
    const GameType type = vorlogik_.proposal().type;
    if (settings_.discard.samples > 0 && type >= GAME_CLUBS && type <= GAME_GRAND)
        chooseDiscardBySearch(game, type);
    // Only types from clubs to null return a pair; any other type lays away nothing.
    return type >= GAME_CLUBS && type <= GAME_NULL ? vorlogik_.discard(type) : DiscardPair{};
}

void COMPUTER_LOGIK::chooseGameBySearch(const GameSnapshot& game)
{
    const CardSet twelve = game.hand();
    const int bid = game.record.GEREIZT;
    // The search needs the twelve cards of hand plus skat; any other count leaves the pre-play
    // game.
    if (cardCount(twelve) != 12)
        return;
    std::array<GameChoiceCandidate, 7> candidates{};
    std::array<int, 7> levels{};
    std::size_t n = 0;
    const EINBLATT cards(twelve);
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        // A suit game of three trumps or fewer is never worth a search.
        if (t != GAME_GRAND && cards.trumpCount(t) < 4)
            continue;
        const int matadors = t == GAME_GRAND ? cards.spitzenGrand() : cards.spitzen(trumpSuit(t));
        GameChoiceCandidate& c = candidates[n];
        c.type = t;
        c.away = discardCards(vorlogik_.discard(t));
        c.value = SPIELART(t, WIN_LEVEL_WITH_SKAT).gameValue(matadors);
        c.schneiderValue = SPIELART(t, WIN_LEVEL_WITH_SKAT, LEVEL_SCHNEIDER).gameValue(matadors);
        // A rejected candidate's slot is reused by the next type, because n does not advance.
        // There are at most five suit/grand slots plus two null slots, which fits the seven.
        if (c.value >= bid && cardCount(c.away) == 2)
            levels[n++] = 0;
    }
    // Null and null ouvert when the tables see a null hand at all.
    if (vorlogik_.nullRatingAfterDiscard(twelve) >= 0)
        for (const int level : {WIN_LEVEL_WITH_SKAT, WIN_LEVEL_OUVERT}) {
            GameChoiceCandidate& c = candidates[n];
            c.type = GAME_NULL;
            c.away = discardCards(vorlogik_.discard(GAME_NULL));
            c.value = c.schneiderValue = SPIELART(GAME_NULL, level).gameValue(0);
            if (c.value >= bid && cardCount(c.away) == 2)
                levels[n++] = level;
        }
    if (n == 0)
        return;
    std::array<GameChoiceScore, 7> scores{};
    const int best = ::chooseGameBySearch(twelve, game.seat, game.cards.leader(), {candidates.data(), n},
                                          gameChoiceRandom_, settings_.gameChoice, scores);
    // A negative best means no candidate won, and the pre-play game stays.
    if (best < 0)
        return;
    const GameChoiceCandidate& chosen = candidates[static_cast<std::size_t>(best)];
    vorlogik_.takeSearchedGame(chosen.type, levels[static_cast<std::size_t>(best)], chosen.value);
}

void COMPUTER_LOGIK::chooseDiscardBySearch(const GameSnapshot& game, GameType type)
{
    const CardSet twelve = game.hand();
    const DiscardPair pair = vorlogik_.discard(type);
    std::array<CardSet, 16> aways{};
    const std::size_t room =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(settings_.discard.candidates, 1)), 1, aways.size());
    const int n = discardCandidates(vorlogik_, twelve, type, discardCards(pair), {aways.data(), room});
    // With fewer than two pairs, there is nothing to compare.
    if (n < 2)
        return;
    const Seat forehand = game.cards.leader();
    const OpenGameView view =
        discardView(twelve, game.seat, forehand, type, game.record.GEREIZTBIS, game.record.GEREIZT);
    UniformDealSampler uniform;
    BiddingDealSampler bidding(uniform, vorlogik_.tables(), settings_.discard.biddingTries, &bidLimits_,
                               settings_.open.ratingNodes);
    // The bidding sampler wraps the uniform one and is used only when more than one bidding try is
    // asked for.
    DealSampler& sampler = settings_.discard.biddingTries > 1 ? static_cast<DealSampler&>(bidding) : uniform;
    std::array<int, 16> wins{};
    const DiscardSearchResult result = ::chooseDiscardBySearch(
        view, forehand, {aways.data(), static_cast<std::size_t>(n)}, sampler, discardRandom_, settings_.discard, wins);
    // A best index of 0 or less leaves the pre-play pair in place.
    if (result.best <= 0)
        return;
    CardSet chosen = aways[static_cast<std::size_t>(result.best)];
    DiscardPair searched;
    // The two set bits of the chosen pair are taken lowest first.
    searched.first = cardIdOfBit(popLowest(chosen));
    searched.second = cardIdOfBit(popLowest(chosen));
    vorlogik_.takeSearchedDiscard(type, searched);
}

GameProposal COMPUTER_LOGIK::proposalAfterDiscard(const GameSnapshot&, const GameProposal&)
{
    return currentProposal();
}

GameProposal COMPUTER_LOGIK::proposalAfterPutAway(const GameSnapshot& game, const GameProposal& proposal)
{
    const CardSet held = game.hand();
    // Unless the hand is complete and exactly two cards lie away, the proposal passes through
    // unchanged.
    if (cardCount(held) != CARDS_IN_HAND || cardCount(game.laidAway) != 2)
        return proposal;
    vorlogik_.setPlayStyle(playStyle());
    vorlogik_.setSeat(game.seat);
    vorlogik_.judgePutAway(held, game.laidAway, game.record.GEREIZT, proposal.type);
    return currentProposal();
}

PlayView COMPUTER_LOGIK::viewOf(const GameSnapshot& game)
{
    PlayView view;
    view.type = game.gameType();
    view.self = game.seat;
    view.declarer = game.record.declarer();
    view.hand = game.hand();
    // Every card of each completed trick, up to the trick limit, is marked as played.
    for (int n = 0; n < std::min<int>(game.trickCount, STAPEL::MAX_TRICKS); ++n) {
        const TrickCode code = game.tricks[static_cast<std::size_t>(n)].code;
        for (int place = 0; place < 3; ++place)
            view.played |= bitMask(trickCardBit(code, place));
    }
    // The declarer knows the cards it laid away, not the skat of a hand game.
    if (game.record.SPIELART.GEWINN_STUFE < WIN_LEVEL_HAND)
        view.knownAway = game.laidAway;
    // The current trick holds at most two cards when a card is to be chosen, because a third
    // completes it.
    view.trickCount = std::min(game.cards.trick.count(), 2);
    for (int i = 0; i < view.trickCount; ++i)
        view.trick[static_cast<std::size_t>(i)] = game.cards.trick.card(i)->bit();
    return view;
}

SL_TABELLEN_WERTUNG& COMPUTER_LOGIK::leadTableSet() const { return leadTables_ ? *leadTables_ : leadTables; }

CardId COMPUTER_LOGIK::tableCard(const GameSnapshot& game, CardId simple)
{
    // The flag is cleared first, so every fall-back path leaves it false for chooseCard.
    tableRated_ = false;
    // The simple choice alone when asked for, or without a logic set.
    if (settings_.simpleCardBonus >= ComputerPlayerSettings::SIMPLE_ONLY || !leadTableSet().ensureLoaded())
        return simple;
    leadSituation_ = LeadSituation::of(game);
    const SeenCardChances chances(leadSituation_);
    leadChoice_.evaluate(leadSituation_, chances);
    const CardId card = leadChoice_.pick(simple, settings_.simpleCardBonus);
    tableRated_ = card != NO_CARD;
    // If the lead choice finds no card, the heuristic card stands and the flag stays false.
    return card != NO_CARD ? card : simple;
}

CardId COMPUTER_LOGIK::chooseCard(const GameSnapshot& game)
{
    const CardId chosen = tableCard(game, chooseHeuristicCard(viewOf(game)));
    if (!settings_.openAnalysis)
        return chosen;
    // Late in a game (null: a defender from the first trick) the open-game
    // analysis chooses; among the cards it rates best the tables' card is
    // preferred, then the higher lead-table total.
    std::array<LeadRating, ZUGWERTUNG::CAPACITY> leads{};
    std::size_t leadCount = 0;
    OpenChoiceContext context;
    // When the tables rated the candidates, every rated card goes to the analysis with its total.
    // Otherwise the single chosen card goes in, with weight 1.
    if (settings_.fullLeadRatings && tableRated_) {
        const ZUGWERTUNG& rated = leadChoice_.ratings();
        for (int i = 0; i < rated.count(); ++i) {
            const CardId card = rated.entry(i).card;
            leads[leadCount++] = {card, rated.total(card)};
        }
        context.tableCard = chosen;
    } else {
        leads[leadCount++] = {chosen, 1};
    }
    // The prognosis is rebuilt only when the sampler draws its first deal.
    PrognosisDealSampler prognosisSampler(prognosis_,
                                          [this, &game] { prognosis_.update(game, settings_.open.ownViewPrognosis); });
    UniformDealSampler uniform;
    DealSampler& drawn = settings_.open.prognosisDeals ? static_cast<DealSampler&>(prognosisSampler) : uniform;
    BiddingDealSampler bidding(drawn, vorlogik_.tables(), settings_.open.biddingTries, &bidLimits_,
                               settings_.open.ratingNodes);
    bidding.countCheaperLosers(settings_.open.cheaperLoserSteps);
    // As in the discard search, bidding checks wrap the drawn deals only when more than one try is
    // set.
    context.sampler = settings_.open.biddingTries > 1 ? &bidding : &drawn;
    context.analysis = settings_.open;
    const bool memoryDraw = settings_.memory != ComputerPlayerSettings::NO_MEMORY_DRAW;
    if (memoryDraw) {
        // A fixed memory setting overrides the user's preference.
        context.memory = settings_.memory == ComputerPlayerSettings::FOLLOW_USER ? computerMemory() : settings_.memory;
        // A program that joined a table has no host generator: the drawn
        // deals decide.
        context.hostRandom = game.hostingTable ? &memoryRandom_ : nullptr;
    }
    const CardId open =
        openGameCard(game, openGameRandom_, {leads.data(), leadCount}, context, &openAnalysis_, memoryDraw);
    // If the analysis gives no card, the table or heuristic card is played.
    return open != NO_CARD ? open : chosen;
}

int COMPUTER_LOGIK::evaluation(const GameSnapshot& game)
{
    const GameType type = game.gameType();
    // Types outside clubs..null have no pre-play block and rate 0.
    if (type < GAME_CLUBS || type > GAME_NULL)
        return 0;
    // Grand ouvert reads the grand's block.
    return vorlogik_.proposal().block(type == GAME_GRAND_OUVERT ? GAME_GRAND : type).before.rating;
}

void COMPUTER_LOGIK::seedSearch(std::uint32_t seed)
{
    openGameRandom_.setSeed(seed);
    // The memory generator gets a seed derived from the same value but different from it, so its
    // draws do not follow the analysis generator's draws.
    memoryRandom_.setSeed(seed ^ 0x5bd1e995u);
}

void registerComputerLogic()
{
    // Each player made by the factory is default-constructed, with no pre-play tables given.
    setComputerLogicFactory([] { return std::make_unique<COMPUTER_LOGIK>(); });
}

std::unique_ptr<PLAYER_LOGIK> createLogicByName(std::string_view name)
{
    // Names must match exactly; any other name gives null.
    if (name == "full")
        return std::make_unique<COMPUTER_LOGIK>();
    if (name == "standin")
        return std::make_unique<STANDIN_LOGIK>();
    return nullptr;
}
