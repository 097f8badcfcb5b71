// Builds the computer player's pre-play tables ("Blattwertung.bin" and
// "Null.bin") from seeded random deals played out under the game's rules.
//
//   gen_preplay_tables [--deals N] [--refine-deals M] [--seed S]
//                      [--label heuristic|open] [--game-deals N]
//                      [--refine-game-deals M] [--threads N] --out DIR
//   gen_preplay_tables --rate "KB PB KA ..." --tables DIR   (prints a hand's ratings)
//   gen_preplay_tables --rate-plays FILE --tables DIR  (rates bench_arena --plays)
//   gen_preplay_tables --from DIR --level-to REF [--blend W] [--deals N] [--seed S] --out DIR
//
// Round one gives the skat to the strongest hand by a plain count of
// trumps, jacks and aces and plays it as each suit game and as grand; each
// suit's card points are credited to the side that won them (the skat to
// the declarer) and averaged per hand pattern.
// Round two lets the computer player itself bid, discard and announce with
// the round-one tables and adds its games to the same averages. Null levels
// come from hand null games: per suit pattern, how often that suit made the
// declarer take a trick. The discard proposals and the open-game tables
// follow fixed rules of thumb.
// The games are played by the simple card choice of every seat, or with
// --label open by the exact open-game search with every card seen (the
// null games still by the simple choice: recordNull says why). The open
// play is dear: --game-deals and --refine-game-deals let only the first
// deals of each round play their suit games and grand while every deal
// plays its nulls, so the null levels stay those of all the deals. The
// deals are drawn from the seed before they are played, so the same seed
// gives the same files on any number of threads.
// --from DIR --level-to REF writes the tables of DIR with each point table
// moved to the mean of REF's (the patterns weighted by how often round one
// of --deals deals of --seed rates them), or with --blend W the share W of
// DIR's values and 1 - W of REF's, and REF's null levels: the open play's
// ordering of the hands at the level the player's thresholds were set on.

#include "skat/engine/Einblatt.h"
#include "skat/engine/Spielart.h"
#include "skat/engine/Stich.h"
#include "skat/logic/CardPlay.h"
#include "skat/logic/LogicTexts.h"
#include "skat/logic/OpenSearch.h"
#include "skat/logic/Vorlogik.h"
#include "vordix/Random.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Running sums of one table cell.
struct Acc {
    double n = 0, sum = 0, sumSq = 0;
    void add(double v)
    {
        ++n;
        sum += v;
        sumSq += v * v;
    }
    void add(const Acc& o)
    {
        n += o.n;
        sum += o.sum;
        sumSq += o.sumSq;
    }
    double mean(double prior, double k) const { return (sum + k * prior) / (n + k); }
    double spread() const
    {
        if (n < 2)
            return 0;
        const double m = sum / n;
        return std::sqrt(std::max(0.0, sumSq / n - m * m));
    }
};

struct Samples {
    // Side suits of suit games and of grand: [group][pattern], declarer's points.
    std::array<std::array<Acc, SUIT_PATTERN_COUNT>, 3> suit, grand;
    std::array<Acc, TRUMP_PATTERN_COUNT> trump;
    std::array<Acc, JACK_INDEX_COUNT> grandJacks;
    // Null: per cell (a, b, c), hands and hands lost through that suit.
    std::map<std::array<int, 3>, std::array<double, 2>> null;
    // Suit games and grand played, and those of them that missed their exact value.
    int games = 0;
    int offExactValue = 0;
};

struct Deal {
    std::array<CardSet, 3> hands{};
    CardSet skat = 0;
};

Deal dealCards(VORDIX_RANDOM& random)
{
    std::array<CardBit, 32> deck{};
    for (int i = 0; i < 32; ++i)
        deck[static_cast<std::size_t>(i)] = i;
    for (int i = 31; i > 0; --i)
        std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(random.next(i + 1))]);
    Deal deal;
    for (int i = 0; i < 30; ++i)
        deal.hands[static_cast<std::size_t>(i / 10)] |= bitMask(deck[static_cast<std::size_t>(i)]);
    deal.skat = bitMask(deck[30]) | bitMask(deck[31]);
    return deal;
}

struct PlayResult {
    CardSet declarerCards = 0;               // cards of the declarer's tricks
    Suit firstDeclarerTrickSuit = SUIT_NONE; // null: the suit of the declarer's card in its first trick
    // Open play: whether the declarer ended with other points than the
    // search gave the deal at its first card (a line off the best play).
    bool offExactValue = false;
};

// How the deals' games are played out: every seat by the simple card choice,
// or every seat by the exact open-game search, all cards seen. The open
// label rates a hand by what its cards are worth against the best defence
// (and with the best own play), not by the mistakes of the simple choice.
enum class Label { HEURISTIC, OPEN };

// The card of the best exact value for the side to move (of equal cards the
// one the search reaches first), and the declarer's card points at the end
// of the game when every card after it is a best one too.
CardBit bestOpenCard(OpenSearch& search, const OpenDeal& position, int& declarerPoints)
{
    SLOFFENWERTUNG ratings;
    search.solve(position, ratings, nullptr, OpenSearch::Values::BEST_VALUE);
    const OpenGameRating* best = nullptr;
    for (const OpenGameRating& r : ratings)
        if (!r.upperBound && (best == nullptr || r.value > best->value))
            best = &r;
    declarerPoints = position.toMove() == position.declarer ? best->ownPoints : best->otherPoints;
    return cardById(best->card)->bit();
}

// Plays the ten tricks; seat 0 leads. Without a search every seat plays the
// simple card choice, with one the card of the best exact value. The skat's
// cards count for the declarer (skat); laidAway is what the declarer knows
// of it.
PlayResult playOut(const std::array<CardSet, 3>& hands, GameType type, Seat declarer, CardSet laidAway, CardSet skat,
                   OpenSearch* search)
{
    PlayResult result;
    OpenDeal position;
    position.hands = hands;
    position.type = type;
    position.declarer = declarer;
    position.declarerPoints = pointsOfSet(skat);
    CardSet played = 0;
    int exactPoints = 0;
    for (int trick = 0; trick < 10; ++trick) {
        position.trick = 0;
        position.trickCount = 0;
        position.completedTricks = trick;
        PlayView view;
        view.type = type;
        view.declarer = declarer;
        view.played = played;
        for (int place = 0; place < 3; ++place) {
            const Seat seat = position.toMove();
            CardSet& hand = position.hands[static_cast<std::size_t>(seat)];
            CardBit bit = 0;
            if (search != nullptr) {
                int expected = 0;
                bit = bestOpenCard(*search, position, expected);
                if (trick == 0 && place == 0)
                    exactPoints = expected;
            } else {
                view.self = seat;
                view.hand = hand;
                view.knownAway = seat == declarer ? laidAway : 0;
                view.trickCount = place;
                bit = cardById(chooseHeuristicCard(view))->bit();
                if (place < 2)
                    view.trick[static_cast<std::size_t>(place)] = bit;
            }
            position.trick = static_cast<TrickCode>(position.trick | (bit << (5 * place)));
            ++position.trickCount;
            hand &= ~bitMask(bit);
        }
        const CardSet trickCards = position.trickCards();
        const Seat taker = seatAfter(position.leader, trickWinnerIndex(type, position.trick));
        const int points = pointsOfSet(trickCards);
        if (taker == declarer) {
            result.declarerCards |= trickCards;
            position.declarerPoints += points;
            if (result.firstDeclarerTrickSuit == SUIT_NONE)
                result.firstDeclarerTrickSuit =
                    suitOfBit(trickCardBit(position.trick, (declarer - position.leader + 3) % 3));
        } else {
            position.defenderPoints += points;
            ++position.defenderTricks;
        }
        played |= trickCards;
        position.leader = taker;
    }
    result.offExactValue = search != nullptr && type != GAME_NULL && position.declarerPoints != exactPoints;
    return result;
}

// Round one: a plain count picks the game of a hand.
int plainScore(CardSet hand, GameType type)
{
    const int jacks = cardCount(hand & JACKS);
    const bool clubsJack = (hand & cardMask(SUIT_CLUBS, RANK_JACK)) != 0;
    int acesAndTens = 0;
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        if (isTrumpSuit(s, type))
            continue;
        const CardSet cards = hand & suitMask(s);
        acesAndTens += (cards & ACES) ? 8 : 0;
        acesAndTens += (cards & ACES) && (cards & TENS) ? 5 : 0;
        acesAndTens += (cards & suitMaskWithoutJack(s)) == 0 ? 4 : 0;
    }
    if (type == GAME_GRAND)
        return jacks * 14 + (clubsJack ? 5 : 0) + acesAndTens - (jacks < 2 ? 20 : 0);
    return cardCount(hand & trumpMask(type)) * 10 + jacks * 3 + (clubsJack ? 4 : 0) + acesAndTens;
}

GameType plainBestType(CardSet hand, int& score)
{
    GameType best = GAME_CLUBS;
    score = -1000;
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        const int s = plainScore(hand, t);
        if (s > score) {
            score = s;
            best = t;
        }
    }
    return best;
}

// The skat counts for the declarer: laid away or, in a hand game, skat.
void recordGame(Samples& samples, CardSet hand12, CardSet away, GameType type, const PlayResult& result,
                CardSet skat = 0)
{
    ++samples.games;
    samples.offExactValue += result.offExactValue ? 1 : 0;
    const CardSet won = result.declarerCards | away | skat;
    const bool grand = type == GAME_GRAND;
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        const int p = suitPatternOf(hand12, s);
        const int g = std::min(cardCount(away & suitMask(s)), 2);
        if (!grand && isTrumpSuit(s, type)) {
            const int q = trumpPatternIndex(hand12 & trumpMask(type), s);
            samples.trump[static_cast<std::size_t>(q)].add(pointsOfSet(won & trumpMask(type)));
            continue;
        }
        const int points = pointsOfSet(won & suitMaskWithoutJack(s));
        (grand ? samples.grand : samples.suit)[static_cast<std::size_t>(g)][static_cast<std::size_t>(p)].add(points);
    }
    if (grand)
        samples.grandJacks[static_cast<std::size_t>(jackIndex(hand12))].add(pointsOfSet(won & JACKS));
}

// Null games stay with the simple card choice under either label: the
// defenders of an open null see every card of the declarer and find the
// trick he must take where real defenders seldom do. Of 30,000 random hands
// (10,000 deals, hand null from every seat) that the shipped tables rate at
// null level 1, 2 and 3, the simple play lost 35 %, 22 % and 5 %, the open
// search 79 %, 73 % and 18 %; the player's declared nulls win 67.5 % of
// self-play games.
void recordNull(Samples& samples, const std::array<CardSet, 3>& hands, Seat declarer)
{
    const PlayResult result = playOut(hands, GAME_NULL, declarer, 0, 0, nullptr);
    const CardSet hand = hands[static_cast<std::size_t>(declarer)];
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        const VORLOGIK::NullSuit n = VORLOGIK::analyseNullSuit(hand, s);
        if (n.a == 0)
            continue;
        auto& cell = samples.null[{n.a, n.c1, n.c2}];
        cell[0] += 1;
        if (result.firstDeclarerTrickSuit == s)
            cell[1] += 1;
    }
}

// Discard proposals by rule: what putting one or two cards of a lone side
// suit away is worth (their points, a void made, an ace or a guarded ten
// given up), and the advice shown for the pattern.
void fillDiscardProposals(VL_TABELLEN::Contents& tables)
{
    struct Card {
        Rank rank;
        int bit; // pattern bit, 0 for a low card
    };
    for (int p = 1; p < SUIT_PATTERN_COUNT; ++p) {
        std::array<Card, 7> cards{};
        int n = 0;
        for (auto [rank, bit] : {std::pair{RANK_ACE, 32}, {RANK_TEN, 16}, {RANK_KING, 8}, {RANK_QUEEN, 4}})
            if (p & bit)
                cards[static_cast<std::size_t>(n++)] = {rank, bit};
        const int low = p & 3;
        for (int i = 0; i < low; ++i)
            cards[static_cast<std::size_t>(n++)] = {static_cast<Rank>(RANK_SEVEN + i), 0};
        const bool ace = p & 32;

        auto worth = [&](int mask) { // mask over cards[0..n)
            int value = 0;
            int taken = 0;
            int rest = p;
            for (int i = 0; i < n; ++i)
                if (mask & (1 << i)) {
                    const Card& c = cards[static_cast<std::size_t>(i)];
                    value += pointsOfRank(c.rank);
                    ++taken;
                    if (c.rank == RANK_ACE)
                        value -= 20;
                    if (c.rank == RANK_TEN && ace)
                        value -= 14;
                    rest -= c.bit != 0 ? c.bit : 1;
                }
            if (taken == n)
                value += 12; // the suit becomes void
            else if (rest == 16)
                value -= 8; // a bare ten is left behind
            else if (rest == 8 || rest == 4 || rest == 12)
                value -= 3; // an unguarded picture is left
            return value;
        };
        // A low card is named by the seven: it stands for any low card.
        auto rankOf = [&](int i) {
            return cards[static_cast<std::size_t>(i)].bit ? cards[static_cast<std::size_t>(i)].rank : RANK_SEVEN;
        };

        VL_TABELLEN::DRUECKEN_TUPEL t;
        int bestSingle = -100, bestPair = -100;
        for (int i = 0; i < n; ++i)
            if (worth(1 << i) > bestSingle) {
                bestSingle = worth(1 << i);
                t.Karte = rankOf(i);
            }
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (worth((1 << i) | (1 << j)) > bestPair) {
                    bestPair = worth((1 << i) | (1 << j));
                    t.Karte2 = rankOf(j);
                    t.Karte = bestPair > bestSingle ? rankOf(i) : t.Karte;
                }
        if (n < 2) {
            bestPair = 0;
            t.Karte2 = RANK_NONE;
        }
        // The pair's first card when the pair is worth more than one card.
        if (n >= 2 && bestPair <= bestSingle) {
            // Keep Karte as the best single card; Karte2 names the pair's other card.
            int first = -1;
            for (int i = 0; i < n && first < 0; ++i)
                if (rankOf(i) == t.Karte)
                    first = i;
            int bestOther = -100;
            for (int j = 0; j < n; ++j)
                if (j != first && worth((1 << first) | (1 << j)) > bestOther) {
                    bestOther = worth((1 << first) | (1 << j));
                    t.Karte2 = rankOf(j);
                }
            bestPair = bestOther;
        }
        t.Wert = bestSingle;
        t.Wert2 = bestPair;

        AdviceKind advice = ADVICE_SMALL_CARD;
        if (p == 16)
            advice = ADVICE_BARE_TEN;
        else if (p == 32)
            advice = ADVICE_KEEP_BARE_ACE;
        else if ((p & 48) == 48)
            advice = ADVICE_KEEP_ACE_TEN;
        else if ((p & 16) && !ace && n == 2)
            advice = ADVICE_TEN_WITH_SMALL;
        else if (n == 1)
            advice = ADVICE_SINGLE_CARD_VOID;
        else if (n == 2 && bestPair >= bestSingle)
            advice = ADVICE_BOTH_CARDS_VOID;
        else if (!ace && !(p & 16) && (p & 12) && n <= 2)
            advice = ADVICE_UNGUARDED_PICTURES;
        else if (ace && n >= 4)
            advice = ADVICE_KEEP_SUIT;
        t.Wizzard = adviceText(advice).german;
        tables.discardTable.values[static_cast<std::size_t>(p)] = t;
    }
}

// Open-game tables: a suit holding ace and ten (index = pattern - 48) is 0
// when it runs without a loser however the rest lies, 1 when it runs on an
// even split of the missing cards, else 3 (one more away from forehand).
void fillOpenTables(VL_TABELLEN::Contents& tables)
{
    for (int i = 0; i < 16; ++i) {
        const int p = 48 + i;
        const int held = 2 + ((p & 8) ? 1 : 0) + ((p & 4) ? 1 : 0) + (p & 3);
        int run = 2; // ace and ten
        if (p & 8) {
            ++run;
            if (p & 4) {
                ++run;
                // The low cards continue the run from the nine down.
                const int low = p & 3;
                run += low == 3 ? 3 : 0;
            }
        }
        const int missing = 7 - held;
        int value = 3;
        if (run >= held || run >= missing)
            value = 0;
        else if (run >= (missing + 1) / 2)
            value = 1;
        for (int seat = 0; seat < 3; ++seat)
            for (int table : {seat, 3 + seat})
                tables.openTables[static_cast<std::size_t>(table)].values[static_cast<std::size_t>(i)] =
                    value == 0 ? 0 : value + (seat == 0 ? 0 : 1);
    }
}

// The tables round one starts from: the discard proposals and open-game
// tables of the rules of thumb, no point tables yet.
VL_TABELLEN rulesOfThumbTables()
{
    VL_TABELLEN::Contents contents;
    fillDiscardProposals(contents);
    fillOpenTables(contents);
    VL_TABELLEN tables;
    tables.setContents(std::move(contents));
    return tables;
}

int rounded(double v) { return static_cast<int>(std::lround(v)); }

// The card points a table shares out: a side suit without its jack, the
// trumps of a suit game, the four jacks.
constexpr int SUIT_POINTS = 28, TRUMP_POINTS = 36, JACK_POINTS = 8;

// The three estimates of a cell from its samples: the mean, and the mean
// less and plus half the spread; shrunk towards the prior when samples are few.
void storeCell(const Acc& acc, double prior, double total, auto tableOf, int pattern, auto store)
{
    constexpr double K = 12;
    const double mean = std::clamp(acc.mean(prior, K), 0.0, total);
    const double spread = acc.n > 0 ? acc.spread() * acc.n / (acc.n + K) : 0;
    store(tableOf(COMP_PD), pattern, rounded(mean));
    store(tableOf(COMP_PS), pattern, rounded(std::max(0.0, mean - spread / 2)));
    store(tableOf(COMP_PM), pattern, rounded(std::min(total, mean + spread / 2)));
    store(tableOf(COMP_ND), pattern, rounded(total - mean));
    store(tableOf(COMP_NS), pattern, rounded(std::min(total, total - mean + spread / 2)));
    store(tableOf(COMP_NM), pattern, rounded(std::max(0.0, total - mean - spread / 2)));
}

void fillPointTables(VL_TABELLEN::Contents& tables, const Samples& samples)
{
    auto storeSuit = [&](int table, int pattern, int value) {
        tables.suitTables[static_cast<std::size_t>(table)].values[static_cast<std::size_t>(pattern)] = value;
    };
    for (int grand = 0; grand < 2; ++grand) {
        const auto& cells = grand ? samples.grand : samples.suit;
        for (int g = 0; g < 3; ++g) {
            // Priors: the same high cards with any low cards, then the whole group.
            Acc all;
            std::array<Acc, SUIT_PATTERN_COUNT> high{};
            for (int p = 0; p < SUIT_PATTERN_COUNT; ++p) {
                all.add(cells[static_cast<std::size_t>(g)][static_cast<std::size_t>(p)]);
                high[static_cast<std::size_t>(p & ~3)].add(
                    cells[static_cast<std::size_t>(g)][static_cast<std::size_t>(p)]);
            }
            const double groupMean = all.n > 0 ? all.sum / all.n : 14;
            for (int p = 0; p < SUIT_PATTERN_COUNT; ++p) {
                const double prior = high[static_cast<std::size_t>(p & ~3)].mean(groupMean, 12);
                auto tableOf = [&](int c) {
                    return grand ? VL_TABELLEN::grandTable(g, c) : VL_TABELLEN::suitGameTable(g, c);
                };
                storeCell(cells[static_cast<std::size_t>(g)][static_cast<std::size_t>(p)], prior, SUIT_POINTS, tableOf,
                          p, storeSuit);
            }
        }
    }
    // Suit-game tables "B" and "T" and the grand seat tables are kept in the
    // file but not read; they carry the plain averages.
    for (int p = 0; p < SUIT_PATTERN_COUNT; ++p) {
        const auto i = static_cast<std::size_t>(p);
        tables.suitTables[VL_TABELLEN::T_B].values[i] =
            tables.suitTables[VL_TABELLEN::suitGameTable(0, COMP_PD)].values[i];
        tables.suitTables[VL_TABELLEN::T_T].values[i] =
            tables.suitTables[VL_TABELLEN::suitGameTable(0, COMP_ND)].values[i];
        for (int seatTable : {VL_TABELLEN::T_VH, VL_TABELLEN::T_MH, VL_TABELLEN::T_HH})
            tables.suitTables[static_cast<std::size_t>(seatTable)].values[i] =
                tables.suitTables[VL_TABELLEN::grandTable(0, COMP_PD)].values[i];
    }

    // Trumps: priors by jacks and trump count, then by trump count alone.
    auto count = [](int q) { return (q % 18) % 6 + (q % 18) / 6 + cardCount(static_cast<CardSet>(q / 18)); };
    std::map<int, Acc> byJacksAndCount, byCount;
    for (int q = 0; q < TRUMP_PATTERN_COUNT; ++q) {
        byJacksAndCount[(q / 18) * 16 + count(q)].add(samples.trump[static_cast<std::size_t>(q)]);
        byCount[count(q)].add(samples.trump[static_cast<std::size_t>(q)]);
    }
    auto storeTrump = [&](int table, int pattern, int value) {
        tables.trumpTables[static_cast<std::size_t>(table)].values[static_cast<std::size_t>(pattern)] = value;
    };
    for (int q = 0; q < TRUMP_PATTERN_COUNT; ++q) {
        const double coarse = byCount[count(q)].mean(3.6 * count(q), 12);
        const double prior = byJacksAndCount[(q / 18) * 16 + count(q)].mean(coarse, 12);
        storeCell(
            samples.trump[static_cast<std::size_t>(q)], prior, TRUMP_POINTS, [](int c) { return c; }, q, storeTrump);
    }

    // Grand jacks.
    Acc allJacks;
    for (const Acc& a : samples.grandJacks)
        allJacks.add(a);
    auto storeJack = [&](int table, int index, int value) {
        tables.jackTables[static_cast<std::size_t>(table)].values[static_cast<std::size_t>(index)] = value;
    };
    for (int j = 0; j < JACK_INDEX_COUNT; ++j) {
        const double prior = 2.0 * cardCount(static_cast<CardSet>(j)) * 0.9;
        storeCell(samples.grandJacks[static_cast<std::size_t>(j)], prior, JACK_POINTS, VL_TABELLEN::grandJackTable, j,
                  storeJack);
        for (int seatTable = 0; seatTable < 4; ++seatTable)
            tables.jackTables[static_cast<std::size_t>(seatTable)].values[static_cast<std::size_t>(j)] =
                tables.jackTables[static_cast<std::size_t>(VL_TABELLEN::grandJackTable(COMP_PD))]
                    .values[static_cast<std::size_t>(j)];
    }
}

// Null levels: how often a suit of the pattern let the declarer take a trick.
void fillNullTable(VL_TABELLEN& tables, const Samples& samples)
{
    for (const VL_TABELLEN::NullCell& cell : VL_TABELLEN::nullCells()) {
        const auto it = samples.null.find({cell.a, cell.b, cell.c});
        int level = 0;
        if (it != samples.null.end() && it->second[0] >= 20) {
            const double safe = 1.0 - (it->second[1] + 0.5) / (it->second[0] + 1.0);
            // The simple defenders of these games miss chances that the
            // open-game analysis takes late in a real game: be strict.
            level = safe >= 0.995 ? 4 : safe >= 0.985 ? 3 : safe >= 0.96 ? 2 : safe >= 0.92 ? 1 : safe >= 0.8 ? 0 : -1;
        }
        tables.setNullValue(cell.a, cell.b, cell.c, level);
    }
}

// The point tables and the null levels from the games played so far.
void fillFromSamples(VL_TABELLEN& tables, const Samples& samples)
{
    VL_TABELLEN::Contents contents = tables.contents();
    fillPointTables(contents, samples);
    tables.setContents(std::move(contents));
    fillNullTable(tables, samples);
}

// Round one: the strongest hand takes the skat and plays every type in
// turn, so that the types' tables answer the same question. game gets the
// hands after the discard, the twelve cards rated, the two put away and the type.
void forEachPlainGame(const Deal& deal, Seat declarer, VORLOGIK& logic, auto game)
{
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        std::array<CardSet, 3> hands = deal.hands;
        CardSet& own = hands[static_cast<std::size_t>(declarer)];
        own |= deal.skat;
        const CardSet rated = own;
        const CardSet away = discardCards(logic.chooseDiscardPair(own, t));
        if (cardCount(away) != 2)
            continue;
        own &= ~away;
        game(hands, rated, away, t);
    }
}

// The strongest hand of a deal by the plain count.
Seat plainDeclarer(const Deal& deal)
{
    Seat declarer = SEAT_NONE;
    int best = -1000;
    for (Seat s = SEAT_0; s < 3; ++s) {
        int score = 0;
        plainBestType(deal.hands[static_cast<std::size_t>(s)], score);
        if (score > best) {
            best = score;
            declarer = s;
        }
    }
    return declarer;
}

// One deal of a round: its hand null games, then (with games) round one's
// suit games and grand of the strongest hand or round two's game of the
// bidding.
void playDeal(Samples& samples, const Deal& deal, VORLOGIK& logic, bool byBidding, bool games, OpenSearch* search)
{
    for (Seat s = SEAT_0; s < 3; ++s)
        recordNull(samples, deal.hands, s);
    if (!games)
        return;

    if (!byBidding) {
        const Seat declarer = plainDeclarer(deal);
        forEachPlainGame(deal, declarer, logic,
                         [&](const std::array<CardSet, 3>& hands, CardSet rated, CardSet away, GameType t) {
                             recordGame(samples, rated, away, t, playOut(hands, t, declarer, away, away, search));
                         });
        return;
    }

    Seat declarer = SEAT_NONE;
    GameType type = GAME_NONE;
    bool hand = false;
    int secondLimit = 18;
    int best = 0;
    for (Seat s = SEAT_0; s < 3; ++s) {
        logic.bidProposal(deal.hands[static_cast<std::size_t>(s)], s);
        const int limit = logic.proposal().limit;
        if (limit > best) {
            secondLimit = std::max(18, best);
            best = limit;
            declarer = s;
            type = logic.proposal().type;
            hand = logic.proposal().level >= WIN_LEVEL_HAND;
        } else {
            secondLimit = std::max(secondLimit, limit);
        }
    }
    if (declarer == SEAT_NONE)
        return;
    std::array<CardSet, 3> hands = deal.hands;
    CardSet& own = hands[static_cast<std::size_t>(declarer)];
    CardSet away = deal.skat;
    CardSet rated = own;
    if (!hand) {
        own |= deal.skat;
        rated = own;
        logic.setSeat(declarer);
        logic.chooseDiscard(own, std::min(secondLimit, logic.proposal().limit > 0 ? secondLimit : 18));
        type = logic.proposal().type;
        if (type == GAME_NULL)
            return;
        away = discardCards(logic.chooseDiscardPair(own, type));
        if (cardCount(away) != 2)
            return;
        own &= ~away;
    } else if (type == GAME_NULL) {
        return;
    }
    const PlayResult result = playOut(hands, type, declarer, hand ? 0 : away, away, search);
    recordGame(samples, rated, hand ? 0 : away, type, result, hand ? deal.skat : 0);
}

void addSamples(Samples& into, const Samples& from)
{
    for (std::size_t g = 0; g < 3; ++g)
        for (std::size_t p = 0; p < SUIT_PATTERN_COUNT; ++p) {
            into.suit[g][p].add(from.suit[g][p]);
            into.grand[g][p].add(from.grand[g][p]);
        }
    for (std::size_t q = 0; q < TRUMP_PATTERN_COUNT; ++q)
        into.trump[q].add(from.trump[q]);
    for (std::size_t j = 0; j < JACK_INDEX_COUNT; ++j)
        into.grandJacks[j].add(from.grandJacks[j]);
    into.games += from.games;
    into.offExactValue += from.offExactValue;
    for (const auto& [cell, counts] : from.null) {
        auto& sum = into.null[cell];
        sum[0] += counts[0];
        sum[1] += counts[1];
    }
}

// Plays the deals on `threads` threads, each taking the next deal not yet
// taken; the first gameDeals of them play their games too, the others
// their nulls only. The samples are sums of whole numbers, so the order in
// which the threads add them up does not change a table.
void playRound(Samples& samples, const std::vector<Deal>& deals, std::size_t gameDeals, const VL_TABELLEN& tables,
               bool byBidding, Label label, int threads)
{
    std::atomic<std::size_t> next{0};
    std::vector<Samples> parts(static_cast<std::size_t>(threads));
    auto work = [&](Samples& part) {
        VORLOGIK logic(&tables);
        std::unique_ptr<OpenSearch> search;
        if (label == Label::OPEN)
            search = std::make_unique<OpenSearch>();
        for (std::size_t d = next++; d < deals.size(); d = next++)
            playDeal(part, deals[d], logic, byBidding, d < gameDeals, search.get());
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < parts.size(); ++t)
        pool.emplace_back(work, std::ref(parts[t]));
    work(parts[0]);
    for (std::thread& thread : pool)
        thread.join();
    for (const Samples& part : parts)
        addSamples(samples, part);
}

// The deals of a round, drawn from the seed before any is played, so that
// the threads play the same deals however many there are.
std::vector<Deal> drawDeals(int count, VORDIX_RANDOM& random)
{
    std::vector<Deal> deals(static_cast<std::size_t>(count));
    for (Deal& deal : deals)
        deal = dealCards(random);
    return deals;
}

// How often round one rates each pattern over the first `count` deals of
// the seed, its games counted without playing them (the points recorded
// are meaningless). Round one's discards follow the rules of thumb alone,
// so the counts are those of any run of the seed.
Samples countPlainGames(int count, std::uint32_t seed)
{
    VORDIX_RANDOM random;
    random.setSeed(seed);
    const VL_TABELLEN rules = rulesOfThumbTables();
    VORLOGIK logic(&rules);
    Samples samples;
    for (const Deal& deal : drawDeals(count, random))
        forEachPlainGame(deal, plainDeclarer(deal), logic, [&](const auto&, CardSet rated, CardSet away, GameType t) {
            recordGame(samples, rated, away, t, PlayResult{});
        });
    return samples;
}

// Brings a table to the reference table's level: every value moves by the
// difference of the two means, weighted by how often each pattern was
// rated (equally when none was), so the order within the table stays its
// own. With blend in [0, 1] it takes that share of each value and the rest
// of the reference's instead.
template <std::size_t N>
void levelTable(std::array<int, N>& values, const std::array<int, N>& reference, const std::array<Acc, N>& counts,
                double blend, int total)
{
    double seen = 0;
    for (const Acc& a : counts)
        seen += a.n;
    double weights = 0, own = 0, ref = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const double w = seen > 0 ? counts[i].n : 1.0;
        weights += w;
        own += w * values[i];
        ref += w * reference[i];
    }
    const int shift = rounded((ref - own) / weights);
    for (std::size_t i = 0; i < N; ++i)
        values[i] = std::clamp(blend < 0 ? values[i] + shift : rounded(blend * values[i] + (1 - blend) * reference[i]),
                               0, total);
}

// Levels every point table (see levelTable); the null levels become the
// reference's, the discard proposals and open-game tables stay.
void levelTables(VL_TABELLEN::Contents& tables, const VL_TABELLEN::Contents& reference, const Samples& counts,
                 double blend)
{
    for (std::size_t t = 0; t < VL_TABELLEN::SUIT_TABLES; ++t) {
        // "B" and "T" copy group 0 of the suit games, the seat tables group 0 of grand.
        const std::size_t group = t < 5 ? (t <= VL_TABELLEN::T_T ? 0 : 3) : (t - 5) / 6;
        levelTable(tables.suitTables[t].values, reference.suitTables[t].values,
                   group < 3 ? counts.suit[group] : counts.grand[group - 3], blend, SUIT_POINTS);
    }
    for (std::size_t t = 0; t < VL_TABELLEN::TRUMP_TABLES; ++t)
        levelTable(tables.trumpTables[t].values, reference.trumpTables[t].values, counts.trump, blend, TRUMP_POINTS);
    for (std::size_t t = 0; t < VL_TABELLEN::JACK_TABLES; ++t)
        levelTable(tables.jackTables[t].values, reference.jackTables[t].values, counts.grandJacks, blend, JACK_POINTS);
    tables.nullTable = reference.nullTable;
}

// Prints the ratings and the proposal of a hand (ten or twelve card codes).
int rateHand(const std::string& codes, const std::string& folder)
{
    VL_TABELLEN tables;
    if (!tables.loadFromFolder(folder))
        return 1;
    CardSet hand = 0;
    for (std::size_t i = 0; i + 1 < codes.size(); i += 3)
        hand |= cardMaskOfId(cardIdFromCode(codes.c_str() + i));
    VORLOGIK logic(&tables);
    for (Seat seat = SEAT_0; seat < 3; ++seat) {
        logic.bidProposal(hand, seat);
        std::printf("seat %d: limit %d type %d level %d (rating %d / %d), null level %d\n", seat,
                    logic.proposal().limit, logic.proposal().type, logic.proposal().level, logic.proposal().rating,
                    logic.proposal().rating1, logic.nullRating(hand));
    }
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        const GameBlock& b = logic.proposal().block(t);
        std::printf("  type %d: before %3d (pd %3d nd %3d)  after %3d (pd %3d nd %3d)  class %d value %d level %d\n", t,
                    b.before.rating, b.before.M[ROW_PD][0], b.before.M[ROW_ND][0], b.after.rating, b.after.M[ROW_PD][0],
                    b.after.M[ROW_ND][0], b.bidClass, b.bidValue, b.level);
    }
    return 0;
}

// Rates the declarer's hand of every play that bench_arena --plays wrote:
// each line again, then the ten-card proposal (bid limit, type), the null
// levels of the ten cards and of the twelve after the null discard, and per
// suit game and grand the ratings before and after the skat of the ten
// cards and after the skat of the twelve, and the jacks. Joined with the
// plays' results it shows which ratings win their games in real play.
int ratePlays(const std::string& file, const std::string& folder)
{
    VL_TABELLEN tables;
    if (!tables.loadFromFolder(folder))
        return 1;
    FILE* in = std::fopen(file.c_str(), "r");
    if (!in)
        return 1;
    char header[256];
    if (!std::fgets(header, sizeof header, in)) {
        std::fclose(in);
        return 1;
    }
    VORLOGIK logic(&tables);
    int deal = 0, type = 0, level = 0, bid = 0, value = 0, lost = 0, seat = 0;
    char side = 0;
    unsigned hand = 0, skat = 0;
    while (std::fscanf(in, "%d %c %d %d %d %d %d %d %x %x", &deal, &side, &type, &level, &bid, &value, &lost, &seat,
                       &hand, &skat)
           == 10) {
        if (!isValidSeat(static_cast<Seat>(seat)) || cardCount(hand) != CARDS_IN_HAND || cardCount(skat) != 2)
            continue;
        logic.bidProposal(hand, static_cast<Seat>(seat));
        std::printf("%d %c %d %d %d %d %d %d limit %d type %d null %d", deal, side, type, level, bid, value, lost, seat,
                    logic.proposal().limit, logic.proposal().type, logic.nullRating(hand));
        std::array<GameBlock, 5> tenCards{};
        for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t)
            tenCards[static_cast<std::size_t>(t - 1)] = logic.proposal().block(t);
        logic.chooseDiscard(hand | skat, bid);
        std::printf(" null12 %d", logic.nullRatingAfterDiscard(hand | skat));
        for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
            const GameBlock& b = tenCards[static_cast<std::size_t>(t - 1)];
            std::printf(" %d/%d/%d", b.before.rating, b.after.rating, logic.proposal().block(t).after.rating);
        }
        std::printf(" jacks %d\n", logic.proposal().jackCount);
    }
    std::fclose(in);
    return 0;
}

} // namespace

constexpr const char* USAGE = "usage: %s [--deals N] [--refine-deals M] [--seed S] [--label heuristic|open]\n"
                              "       [--game-deals N] [--refine-game-deals M] [--threads N] --out DIR\n"
                              "       %s --from DIR --level-to DIR [--blend W] [--deals N] [--seed S] --out DIR\n";

int main(int argc, char** argv)
{
    int deals = 400000;
    int refineDeals = 40000;
    int gameDeals = -1; // all
    int refineGameDeals = -1;
    std::uint32_t seed = 20261210;
    std::string out;
    std::string rate;
    std::string ratePlaysFile;
    std::string from, levelTo;
    double blend = -1; // shift
    Label label = Label::HEURISTIC;
    int threads = 1;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--rate") && value)
            rate = argv[++i];
        else if (!std::strcmp(argv[i], "--rate-plays") && value)
            ratePlaysFile = argv[++i];
        else if (!std::strcmp(argv[i], "--tables") && value)
            out = argv[++i];
        else if (!std::strcmp(argv[i], "--from") && value)
            from = argv[++i];
        else if (!std::strcmp(argv[i], "--level-to") && value)
            levelTo = argv[++i];
        else if (!std::strcmp(argv[i], "--blend") && value) {
            // A share from 0 to 1; anything else is refused below.
            char* end = nullptr;
            blend = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || blend < 0)
                blend = 2;
        } else if (!std::strcmp(argv[i], "--deals") && value)
            deals = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--refine-deals") && value)
            refineDeals = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--game-deals") && value)
            gameDeals = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--refine-game-deals") && value)
            refineGameDeals = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && value)
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--out") && value)
            out = argv[++i];
        else if (!std::strcmp(argv[i], "--threads") && value)
            threads = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--label") && value
                 && (!std::strcmp(argv[i + 1], "heuristic") || !std::strcmp(argv[i + 1], "open")))
            label = !std::strcmp(argv[++i], "open") ? Label::OPEN : Label::HEURISTIC;
        else {
            std::fprintf(stderr, USAGE, argv[0], argv[0]);
            return 2;
        }
    }
    if (!rate.empty() && !out.empty())
        return rateHand(rate, out);
    if (!ratePlaysFile.empty() && !out.empty())
        return ratePlays(ratePlaysFile, out);
    if (out.empty() || deals < 1 || refineDeals < 0 || threads < 1 || threads > 256 || from.empty() != levelTo.empty()
        || blend > 1) {
        std::fprintf(stderr, USAGE, argv[0], argv[0]);
        return 2;
    }
    if (!from.empty()) {
        VL_TABELLEN tables, reference;
        for (const auto& [into, folder] : {std::pair{&tables, from}, std::pair{&reference, levelTo}})
            if (!into->loadFromFolder(folder)) {
                std::fprintf(stderr, "could not read the tables of %s\n", folder.c_str());
                return 1;
            }
        const Samples counts = countPlainGames(deals, seed);
        VL_TABELLEN::Contents levelled = tables.contents();
        levelTables(levelled, reference.contents(), counts, blend);
        tables.setContents(std::move(levelled));
        std::filesystem::create_directories(out);
        if (!tables.saveToFolder(out)) {
            std::fprintf(stderr, "could not write the tables to %s\n", out.c_str());
            return 1;
        }
        std::printf("wrote the tables of %s brought to the level of %s (%s; %d games of %d deals, seed %u, weigh "
                    "the patterns) to %s\n",
                    from.c_str(), levelTo.c_str(), blend < 0 ? "shifted" : ("blend " + std::to_string(blend)).c_str(),
                    counts.games, deals, seed, out.c_str());
        return 0;
    }

    VORDIX_RANDOM random;
    random.setSeed(seed);
    VL_TABELLEN tables = rulesOfThumbTables();

    Samples samples;
    auto gamesOf = [](int games, int all) { return static_cast<std::size_t>(games < 0 ? all : games); };
    playRound(samples, drawDeals(deals, random), gamesOf(gameDeals, deals), tables, false, label, threads);
    fillFromSamples(tables, samples);
    if (refineDeals > 0) {
        playRound(samples, drawDeals(refineDeals, random), gamesOf(refineGameDeals, refineDeals), tables, true, label,
                  threads);
        fillFromSamples(tables, samples);
    }

    std::filesystem::create_directories(out);
    if (!tables.saveToFolder(out)) {
        std::fprintf(stderr, "could not write the tables to %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s and %s to %s (%d + %d deals, seed %u, %s play: %d games, %d off their exact value)\n",
                VL_TABELLEN::TABLE_FILE, VL_TABELLEN::NULL_FILE, out.c_str(), deals, refineDeals, seed,
                label == Label::OPEN ? "open" : "heuristic", samples.games, samples.offExactValue);
    return 0;
}
