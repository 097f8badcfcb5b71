#pragma once
// Training positions for the lead tables: where the table-based choice of
// the computer player decides a card (before the open-game analysis takes
// over, and the null declarer throughout), each candidate it rated is
// written with the value the analysis gives it on deals drawn from the
// seat's own view, and with what the lead table saw: the table, the rated
// card's place among the own cards, the suit situation and every term's
// (p, q, state). gen_logic_set --train fits the tables to these lines.
//
// One line per candidate:
//   position card value kind number p pos L s1..sL terms q1 state1 ...
// kind 0 (and nothing after it) marks a candidate whose rating is not a
// plain table rating (a fixed or adjusted one): its value still counts in
// the position's mean.

#include "skat/logic/ComputerPlayer.h"
#include "skat/logic/DeltaTables.h"
#include "skat/logic/LeadTables.h"
#include "skat/logic/OpenAnalysis.h"
#include "vordix/Random.h"

#include <string>

namespace position_labels {

// Nodes the analysis of one position may visit: the labels come from whole
// games searched from the first trick on.
inline constexpr std::uint64_t LABEL_NODE_BUDGET = 4000000;
// Deals drawn for one position: fewer than the player's ten, for more
// positions in the time (about half a processor second a position).
inline constexpr int LABEL_SAMPLES = 6;

// The game type under which the table rated the card (the grand's jacks are
// rated under each trump suit and keep the best), or GAME_NONE when the
// rating is not the table's.
inline GameType ratedType(SL_TABELLEN_WERTUNG& tables, const ZUGWERTUNG::Entry& entry, GameType type,
                          const PatternView& pattern)
{
    const GameType tried[] = {type, GAME_CLUBS, GAME_SPADES, GAME_HEARTS, GAME_DIAMONDS};
    for (GameType t : tried)
        if (entry.table.kind >= KIND_VHBB && entry.table.kind <= KIND_MHNL
            && tables.rate(entry.table, t, entry.card, &pattern) == entry.rating)
            return t;
    return GAME_NONE;
}

// Appends the lines of the position to `out` when the player's last card
// choice was the tables' own; `id` names the position.
inline void label(const GameSnapshot& game, const COMPUTER_LOGIK& player, const std::string& id, std::string& out)
{
    const PlayView view = COMPUTER_LOGIK::viewOf(game);
    const int handCards = cardCount(view.hand);
    if (view.type == GAME_RAMSCH || handCards < 2
        || openAnalysisAsked(view.type, view.self, view.declarer, handCards, player.settings().open))
        return;
    const ZUGWERTUNG& ratings = player.leadRatings();
    if (ratings.count() < 2)
        return;
    OpenAnalysisSettings settings;
    settings.nodeBudget = LABEL_NODE_BUDGET;
    settings.samples = LABEL_SAMPLES;
    OpenAnalysisResult result;
    VORDIX_RANDOM random;
    random.setSeed(static_cast<std::uint32_t>(view.hand * 2654435761u ^ view.played ^ (view.self << 29)));
    UniformDealSampler uniform;
    analyseOpenGame(openGameViewOf(game), random, result, nullptr, &uniform, settings, OpenAnalysisParts::DRAWN_DEALS);
    if (result.sampleCount == 0)
        return;
    SL_TABELLEN_WERTUNG& tables = player.leadTableSet();
    PatternView pattern{view.hand, view.played | view.knownAway, 0};
    for (int i = 0; i < view.trickCount; ++i)
        pattern.trick |= bitMask(view.trick[static_cast<std::size_t>(i)]);
    for (int i = 0; i < ratings.count(); ++i) {
        const ZUGWERTUNG::Entry& entry = ratings.entry(i);
        const OpenGameRating* rated = result.working.record(entry.card);
        if (!rated)
            continue;
        out += id + ' ' + std::to_string(entry.card) + ' ' + std::to_string(rated->value);
        const GameType type = ratedType(tables, entry, view.type, pattern);
        if (type == GAME_NONE) {
            out += " 0\n";
            continue;
        }
        TRAINING_SITUATION situation(entry.table);
        const bool trumpKind = entry.table.kind == KIND_VHTR || entry.table.kind == KIND_MHTR;
        situation.fill(&pattern, trumpKind && isSuitGame(type) ? trumpSuit(type) : suitOfCardId(entry.card));
        std::string terms;
        int p = 0;
        int count = 0;
        SL_TABELLEN_WERTUNG::forEachTerm(entry.table, type, entry.card, &pattern,
                                         [&](int rated, int q, PatternState state) {
                                             p = rated;
                                             terms += ' ' + std::to_string(q) + ' ' + std::to_string(state);
                                             ++count;
                                         });
        out += ' ' + std::to_string(entry.table.kind) + ' ' + std::to_string(entry.table.number) + ' '
               + std::to_string(p) + ' ' + std::to_string(situation.ownPosition(entry.card)) + ' '
               + std::to_string(situation.patternLength());
        for (int k = 1; k <= situation.patternLength(); ++k)
            out += ' ' + std::to_string(situation.stateAt(k));
        out += ' ' + std::to_string(count) + terms + '\n';
    }
}

} // namespace position_labels
