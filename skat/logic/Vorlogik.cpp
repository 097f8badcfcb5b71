/*
 * Rates a hand before play and turns the ratings into a bid and game proposal. Suit games and
 * grand are rated by looking up each suit's card pattern in the shared VL_TABELLEN, totalling per
 * row and deducting for few trumps or jacks; null is rated by scanning each suit in null order.
 * bidValue maps a before-skat and an after-skat rating to a bid class and value. bidProposal works
 * on the hand as dealt or with the skat picked up, chooseDiscard and judgePutAway work after the
 * skat, and every path ends by writing proposal_. discards_ keeps one discard pair per type, which
 * nullRatingAfterDiscard reads.
 */
#include "skat/logic/Vorlogik.h"

#include "skat/engine/BidTable.h"
#include "skat/engine/Einblatt.h"
#include "skat/logic/LogicTexts.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Table component of each rating row.
constexpr int ROW_COMPONENT[6] = {COMP_PD, COMP_PS, COMP_PM, COMP_ND, COMP_NS, COMP_NM};

// The ranks in null order: 7, 8, 9, 10, jack, queen, king, ace.
constexpr Rank NULL_ORDER[8] = {RANK_SEVEN, RANK_EIGHT, RANK_NINE, RANK_TEN,
                                RANK_JACK,  RANK_QUEEN, RANK_KING, RANK_ACE};

// The weaker of the ROW_PD total and 120 minus the ROW_ND total: totals 70 and 40 give min(70, 80)
// = 70.
int ratingOf(const RatingRecord& r) { return std::min(r.M[ROW_PD][0], 120 - r.M[ROW_ND][0]); }

int shareOf(const RatingRecord& r)
{
    const int sum = r.M[ROW_PD][0] + r.M[ROW_ND][0];
    // Integer percentage of the ROW_PD total in the sum of both totals: 70 and 40 give 63. The
    // result is 0 when the sum is 0.
    return sum > 0 ? r.M[ROW_PD][0] * 100 / sum : 0;
}

// Signed: bidValue treats a positive count as "with" and a negative one as "without", and uses its
// magnitude as a multiplier.
int jackCountOf(CardSet hand) { return EINBLATT(hand).spitzenGrand(); }

} // namespace

void BidProposalRecord::reset()
{
    jackCount = limit = level = stage = 0;
    type = typeAgain = GAME_NONE;
    rating = rating1 = -50;
    for (GameBlock& b : blocks)
        b = GameBlock{};
}

const VL_TABELLEN& VORLOGIK::tables() const
{
    // Looked up once and cached, so even a const call fills the cache.
    if (!tables_)
        tables_ = &VL_TABELLEN::instance();
    return *tables_;
}

RatingRecord VORLOGIK::rateCards(CardSet hand, CardSet extra, GameType type) const
{
    // Rates the union of both sets on all six rows.
    return rateRows(hand | extra, type, 1);
}

RatingRecord VORLOGIK::rateRows(CardSet cards, GameType type, int rowStep) const
{
    RatingRecord r;
    // Only the types from GAME_CLUBS to GAME_GRAND are rated; any other type gets a default
    // record.
    if (type < GAME_CLUBS || type > GAME_GRAND)
        return r;
    const VL_TABELLEN& t = tables();
    const bool grand = type == GAME_GRAND;

    // Step 2: with the skat in hand, how many cards of each suit go away.
    std::array<int, 5> group{};
    // Only a twelve-card set has a discard to foresee. Rating it runs the discard choice, and the
    // number of discarded cards per suit, capped at 2 below, picks the table variant. With fewer
    // cards every group is 0.
    if (cardCount(cards) == 12) {
        const CardSet away = discardCards(chooseDiscardPair(cards, type));
        for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
            group[static_cast<std::size_t>(s)] = cardCount(away & suitMask(s));
    }

    // Step 3: one column per suit.
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        const int p = suitPatternOf(cards, s);
        const int g = std::min(group[static_cast<std::size_t>(s)], 2);
        // rowStep thins every row loop below to each rowStep-th row; a step of 1 fills all six
        // rows.
        for (int row = 0; row < 6; row += rowStep) {
            const int c = ROW_COMPONENT[row];
            int value = 0;
            // In a suit game the trump suit is valued by the pattern of the cards in
            // trumpMask(type), not by the suit's own pattern.
            if (!grand && isTrumpSuit(s, type))
                value = t.trumpValue(c, trumpPatternIndex(cards & trumpMask(type), s));
            else
                value = t.suitValue(grand ? VL_TABELLEN::grandTable(g, c) : VL_TABELLEN::suitGameTable(g, c), p);
            r.M[static_cast<std::size_t>(row)][static_cast<std::size_t>(s)] = value;
        }
        // A side suit with pattern 0 in a suit game adds 10 to rows ROW_PD to ROW_PM.
        if (!grand && !isTrumpSuit(s, type) && p == 0)
            for (int row = ROW_PD; row <= ROW_PM; row += rowStep)
                r.M[static_cast<std::size_t>(row)][static_cast<std::size_t>(s)] += 10;
    }
    // Step 4: the jacks of a grand.
    if (grand)
        for (int row = 0; row < 6; row += rowStep)
            r.M[static_cast<std::size_t>(row)][5] =
                t.jackValue(VL_TABELLEN::grandJackTable(ROW_COMPONENT[row]), jackIndex(cards));

    // Step 5: row totals.
    for (int i = 0; i < 6; i += rowStep) {
        auto& row = r.M[static_cast<std::size_t>(i)];
        row[0] = 0;
        // Column 0 becomes the total of the suit columns, plus column 5 for the jacks of a grand.
        for (int col = 1; col <= (grand ? 5 : 4); ++col)
            row[0] += row[static_cast<std::size_t>(col)];
    }
    // Step 6: the deduction for missing jacks or short trumps.
    for (int row = ROW_PD; row <= ROW_PM; row += rowStep)
        r.M[static_cast<std::size_t>(row)][0] = std::min(r.M[static_cast<std::size_t>(row)][0], 120);
    int d = 0;
    if (grand) {
        const int k = jackCountOf(cards);
        // Grand deduction by signed jack count: -4 or below costs 45, other negatives 30, exactly
        // 1 costs 15, and anything else 0. In a suit game, 0 trumps cost 37, falling to 0 at six
        // or more.
        d = k <= -4 ? 45 : k < 0 ? 30 : k == 1 ? 15 : 0;
    } else {
        constexpr int byTrumps[7] = {37, 27, 22, 17, 12, 8, 0};
        d = byTrumps[std::min(EINBLATT(cards).trumpCount(type), 6)];
    }
    // Steps 7 and 8.
    const std::size_t own = grand ? 5u : static_cast<std::size_t>(type);
    // Rows ROW_PD to ROW_PM lose the deduction but never drop below 0 or below the column indexed
    // by the type (column 5 for grand). A suit game with four trumps has d = 12, so a total of 75
    // becomes 63, or that column's value if higher. Rows ROW_ND to ROW_NM gain d, capped at 120.
    for (int row = ROW_PD; row <= ROW_PM; row += rowStep) {
        auto& m = r.M[static_cast<std::size_t>(row)];
        m[0] = std::max(std::max(m[0] - d, 0), m[own]);
    }
    for (int row = ROW_ND; row <= ROW_NM; row += rowStep) {
        auto& m = r.M[static_cast<std::size_t>(row)];
        m[0] = std::min(m[0] + d, 120);
    }
    // Step 9.
    r.rating = ratingOf(r);
    r.share = shareOf(r);
    return r;
}

void VORLOGIK::finishBlock(GameBlock& block) const
{
    block.before.rating = ratingOf(block.before);
    block.after.rating = ratingOf(block.after);
    // A positive after-rating below the before-rating makes the whole before-record replace the
    // after-record; an after-rating of 0 or less is kept.
    if (block.after.rating > 0 && block.after.rating < block.before.rating)
        block.after = block.before;
    block.after.share = shareOf(block.after);
    // The style bonuses are added after ratingOf, so the 120 caps do not limit them; only the
    // after-record's share is recomputed.
    switch (playStyle_) {
    case PLAY_STYLE_BALANCED:
        block.after.rating += 5;
        block.before.rating += 2;
        break;
    case PLAY_STYLE_OFFENSIVE:
        block.after.rating += 10;
        block.before.rating += 4;
        break;
    default: break;
    }
}

void VORLOGIK::evaluateTenCards(CardSet hand, std::array<GameBlock*, 5> blocks) const
{
    // sums[type][0 or 1][column] accumulates the ROW_PD and ROW_ND rows of whichever type rates
    // best for each possible skat.
    std::array<std::array<std::array<long, 6>, 2>, 5> sums{};
    std::array<int, 5> counted{};
    for (std::size_t i = 0; i < 5; ++i)
        if (blocks[i])
            blocks[i]->before = rateCards(hand, 0, static_cast<GameType>(i + 1));

    // Every pair of unseen cards, clubs to diamonds and 7 to ace, as the skat.
    std::array<CardId, 32> unseen{};
    // With ten cards in hand 22 cards are unseen, giving 231 possible skats. Each is rated for all
    // five types on twelve cards, which runs a discard choice per type.
    int n = 0;
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
        for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
            if ((hand & cardMask(s, r)) == 0)
                unseen[static_cast<std::size_t>(n++)] = makeCardId(s, r);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const CardSet skat =
                cardMaskOfId(unseen[static_cast<std::size_t>(i)]) | cardMaskOfId(unseen[static_cast<std::size_t>(j)]);
            std::array<RatingRecord, 5> rated;
            std::size_t best = 0;
            for (std::size_t k = 0; k < 5; ++k) {
                rated[k] = rateRows(hand | skat, static_cast<GameType>(k + 1), ROW_ND - ROW_PD);
                // Strict comparison: on equal ratings the type with the lower index wins.
                if (rated[k].rating > rated[best].rating)
                    best = k;
            }
            // A skat whose best type has no block is skipped, so each average covers only the
            // skats under which that type is the best choice.
            if (!blocks[best])
                continue;
            ++counted[best];
            for (std::size_t col = 0; col < 6; ++col) {
                sums[best][0][col] += rated[best].M[ROW_PD][col];
                sums[best][1][col] += rated[best].M[ROW_ND][col];
            }
        }
    for (std::size_t k = 0; k < 5; ++k) {
        if (!blocks[k])
            continue;
        RatingRecord& after = blocks[k]->after;
        after = RatingRecord{};
        // A type that is never best keeps an all-zero after-record, whose rating is then 0.
        if (counted[k] > 0)
            for (std::size_t col = 0; col < 6; ++col) {
                // Integer division truncates each column's average; rows other than ROW_PD and
                // ROW_ND stay 0.
                after.M[ROW_PD][col] = static_cast<int>(sums[k][0][col] / counted[k]);
                after.M[ROW_ND][col] = static_cast<int>(sums[k][1][col] / counted[k]);
            }
        finishBlock(*blocks[k]);
    }
}

void VORLOGIK::evaluateHand(GameBlock& block, CardSet hand, GameType type) const
{
    if (type < GAME_CLUBS || type > GAME_GRAND)
        return;
    // With the skat in hand both records are the twelve-card rating; otherwise the ten-card
    // averaging runs for this one type alone.
    if (cardCount(hand) == 12) {
        block.before = block.after = rateCards(hand, 0, type);
        finishBlock(block);
        return;
    }
    std::array<GameBlock*, 5> blocks{};
    blocks[static_cast<std::size_t>(type - 1)] = &block;
    evaluateTenCards(hand, blocks);
}

VORLOGIK::NullSuit VORLOGIK::analyseNullSuit(CardSet hand, Suit suit)
{
    NullSuit result;
    int b = 0;
    bool started = false;
    // Walks the suit in null order with a balance b: +1 per card held, -1 per card missing. a is
    // the position where b first drops below 0. The first held card after that point starts the
    // count: c2 adds up each deficit such a card ends, b restarts at 1, and c1 counts held cards
    // from there on. 7, 8 and ace held give a = 5, c1 = 1, c2 = 3.
    for (int position = 1; position <= 8; ++position) {
        const bool held = (hand & cardMask(suit, NULL_ORDER[position - 1])) != 0;
        if (held) {
            if (b < 0) {
                if (!started) {
                    started = true;
                    result.c2 = -b;
                    b = 1;
                    result.c1 = 1;
                    continue;
                }
                result.c2 -= b;
                b = 1;
                ++result.c1;
            } else {
                ++b;
                if (started)
                    ++result.c1;
            }
        } else {
            if (result.a == 0 && b == 0 && !started)
                result.a = position;
            --b;
        }
    }
    // A suit in which no held card follows a deficit, a void included, reports a = 0, which
    // nullRating values at 4.
    if (!started)
        result.a = 0;
    return result;
}

int VORLOGIK::combineNullValues(int vc, int vs, int vh, int vd)
{
    // Folds the four suit values in parameter order. Values of 2 and above combine by minimum,
    // while 0 and 1 are special: f records that a weak value was passed, and a further 0, or a 1
    // once f is set, drives the result to -1. (3, 4, 2, 3) gives 2, (1, 1, 3, 3) gives 0, and (1,
    // 1, 1, 3) gives -1.
    bool f = false;
    int r = 0;
    if (vc != 0 && vc != 1) {
        r = std::min(vc, vs);
    } else if (vc == 1) {
        if (vs <= 1) {
            f = true;
            r = std::min(0, vs);
        } else {
            r = 1;
        }
    } else if (vs == 0) {
        r = -1;
    } else if (vs < 2) {
        f = true;
        r = std::min(0, vs);
    } else {
        r = 0;
    }

    if (r == 1 && vh <= 1) {
        r = 0;
        f = true;
    } else if (r == 0) {
        if (vh == 0 || (vh == 1 && f))
            r = -1;
        else if (vh < 2)
            f = true;
    }
    r = std::min(r, vh);

    if (r != 0 && r != 1)
        r = std::min(r, vd);
    else if (r == 1)
        r = vd >= 2 ? 1 : std::min(vd, 0);
    else if (vd == 0 || (vd == 1 && f))
        r = -1;
    else if (vd >= 1)
        r = 0;
    else
        r = vd;
    return r;
}

int VORLOGIK::nullRating(CardSet hand) const
{
    const VL_TABELLEN& t = tables();
    std::array<int, 5> v{};
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        const NullSuit n = analyseNullSuit(hand, s);
        v[static_cast<std::size_t>(s)] = n.a == 0 ? 4 : t.nullValue(n.a, n.c1, n.c2);
    }
    // Only the clubs value is capped at 4.
    v[SUIT_CLUBS] = std::min(v[SUIT_CLUBS], 4);
    return combineNullValues(v[1], v[2], v[3], v[4]);
}

void VORLOGIK::bidValue(GameBlock& block, GameType type, int jackCount, int extraLevels, bool afterSkat) const
{
    const int r2 = block.after.rating;
    const int r1 = block.before.rating;
    const bool with = jackCount > 0;
    const int m = std::abs(jackCount);
    const int e = extraLevels;
    const bool grand = type == GAME_GRAND;

    // t0 is the least after-rating for any bid, and t1, t2 and t3 bound the class bands above it.
    // After the skat a suit game uses 0, 0, 30 and 50, so only grand keeps the t0 of 64.
    int t0 = afterSkat ? 64 : thresholds_.minBidRating, t1 = 70, t2 = 80, t3 = 80;
    // Middlehand says its bids first and, declaring, sits between the two
    // defenders in the first trick.
    if (!afterSkat && isValidSeat(forehand_) && seat_ == seatAfter(forehand_, 1))
        t0 = std::max(t0, thresholds_.minBidRatingMiddlehand);
    if (afterSkat && !grand) {
        t0 = 0;
        t1 = 0;
        t2 = 30;
        t3 = 50;
    }
    block.bidClass = 0;
    block.bidValue = 0;
    // The after-rating missing t0 leaves class 0 and value 0.
    if (r2 < t0)
        return;
    int cls = 0;
    // Within each band of r2 the class depends on r1 and on whether the count is "with". From t3
    // upwards a hand "with" is class 5, and one "without" climbs from 2 to 5 as r1 passes 60, 65
    // and 70.
    if (r2 < t1)
        cls = r1 >= 35 || with ? 1 : 0;
    else if (r2 < t2)
        cls = r1 < 30 ? 0 : (r1 < 50 && !with) ? 2 : 3;
    else if (r2 < t3)
        cls = with || r1 >= 60 ? 4 : 3;
    else if (with)
        cls = 5;
    else
        cls = r1 < 60 ? 2 : r1 < 65 ? 3 : r1 < 70 ? 4 : 5;

    int n = 0;
    // n is the multiplier: jack count magnitude plus extra levels, capped at 3 or 4 in classes 3
    // and 4 and fixed at 2 in class 2. Classes 0 and 1 have none.
    switch (cls) {
    case 2: n = 2; break;
    case 3: n = with ? std::min(m + e, 3) : 2; break;
    case 4: n = with ? std::min(m + e, 4) : std::min(m + e, 3); break;
    case 5: n = m + e; break;
    default: break;
    }
    int value = 0;
    // Class 1 bids 18. From class 2 on, a suit game bids (13 - type) × n up to 216 and grand 24 ×
    // n up to 264. A grand with count 2, extra 1 and r2 = 85 against t3 = 80 (with t0 met) gives
    // class 5, n = 3 and value 72.
    if (cls == 1)
        value = 18;
    else if (cls >= 2 && n >= 2)
        value = grand ? std::min(24 * n, 264) : std::min((13 - type) * n, 216);
    // Away from seat 0, a class-2 value is lowered to the highest positive BID_TABLE entry below
    // it, or to 0 if it is 18 or less.
    if (cls == 2 && seat_ != 0) {
        int below = 0;
        for (int v : BID_TABLE)
            if (v > 0 && v < value)
                below = v;
        value = value <= 18 ? 0 : below;
    }
    block.bidClass = cls;
    block.bidValue = value;
}

int VORLOGIK::canPlayOpen(int kind, Seat seat, CardSet hand, int trumps) const
{
    const int j = jackIndex(hand);
    const bool grand = kind == 2;
    // -1 unless jackIndex is at least 11; a suit game also needs seven trumps, and a grand with
    // index 12 passes only at seat 1.
    if (j < 11 || (!grand && trumps < 7) || (grand && j == 12 && seat != 1))
        return -1;
    Seat place = seat;
    if (grand && j == 15)
        place = SEAT_1;
    // Tables 0 to 2 serve suit games by seat (seat 1, seat 2, other) and 3 to 5 grand; a grand
    // with index 15 is looked up as if at seat 1.
    const int table = (grand ? 3 : 0) + (place == 1 ? 0 : place == 2 ? 1 : 2);
    const VL_TABELLEN& t = tables();
    int sum = 0;
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        // Patterns from 48 add their table value, 0 and 32 add nothing, and a grand's 47 away from
        // seat 1 adds 1. Any other pattern sets the sum to -50. bidProposal treats 0 as game level
        // 5 and 1 or 2 as level 4.
        const int p = suitPatternOf(hand, s);
        if (p >= 48)
            sum += t.openValue(table, p - 48);
        else if (p == 0 || p == 32)
            continue;
        else if (grand && p == 47 && place != 1)
            sum += 1;
        else
            sum = -50;
    }
    return sum;
}

void VORLOGIK::takeSearchedGame(GameType type, int level, int limit)
{
    // The ratings are copied from the block only when the type changes, so a search that confirms
    // the proposed type keeps its ratings.
    if (proposal_.type != type) {
        const GameBlock& block = proposal_.block(type);
        proposal_.rating = block.after.rating;
        proposal_.rating1 = block.before.rating;
    }
    proposal_.type = proposal_.typeAgain = type;
    proposal_.level = level;
    proposal_.limit = limit;
}

void VORLOGIK::takeSearchedDiscard(GameType type, DiscardPair pair)
{
    discards_[static_cast<std::size_t>(type)] = pair;
}

void VORLOGIK::bidProposal(CardSet hand, Seat ownSeat, Seat forehandSeat)
{
    seat_ = ownSeat;
    forehand_ = forehandSeat;
    proposal_.reset();
    proposal_.jackCount = jackCountOf(hand);
    // A twelve-card hand has its discards chosen for every type first.
    if (cardCount(hand) == 12)
        chooseDiscardsAllTypes(hand);

    // Step 3: null.
    GameBlock& null = proposal_.block(GAME_NULL);
    struct NullChoice {
        int value, level, rating;
    };
    // Each null level maps to a bid value, game level and rating; level 3 proposes 46 at game
    // level 1 with rating 105.
    constexpr NullChoice NULL_BY_LEVEL[5] = {{23, 0, 50}, {23, 0, 70}, {35, 2, 90}, {46, 1, 105}, {59, 5, 120}};
    const int nullLevel = nullRating(hand);
    if (nullLevel >= std::max(thresholds_.nullBidLevel, 0) && nullLevel <= 4) {
        // A hand null below its least level takes the skat as a plain null.
        const bool withSkat = nullLevel == 2 && nullLevel < thresholds_.nullHandLevel;
        const NullChoice& c = NULL_BY_LEVEL[withSkat ? 1 : nullLevel];
        null.bidValue = c.value;
        null.level = c.level;
        null.before.rating = null.after.rating = c.rating;
    }

    // Step 4: the suit games and grand.
    std::array<GameBlock*, 5> blocks{};
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        blocks[static_cast<std::size_t>(t - 1)] = &proposal_.block(t);
        // Each block is cleared before rating. With twelve cards each type is rated on its own;
        // with ten, all five share one pass over the possible skats.
        proposal_.block(t) = GameBlock{};
    }
    if (cardCount(hand) == 12) {
        for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t)
            evaluateHand(proposal_.block(t), hand, t);
    } else {
        evaluateTenCards(hand, blocks);
    }
    // A ten-card grand that passes the open test is played open whatever
    // its rating: the ratings of such rare hands stay below the hand-game
    // threshold, and the grand ouvert would never be proposed.
    const bool openGrand = cardCount(hand) == CARDS_IN_HAND && canPlayOpen(2, seat_, hand, 0) == 0;
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        GameBlock& b = proposal_.block(t);
        b.level = 0;
        int extra = 1;
        if (t == GAME_GRAND && openGrand) {
            // Hand, schneider and schwarz announced, open: seven levels.
            b.level = 5;
            b.bidClass = 5;
            // Seven levels on top of the jack count, capped at 264: a count of 1 gives 24 × 8 =
            // 192.
            b.bidValue = std::min(24 * (std::abs(proposal_.jackCount) + 7), 264);
            continue;
        }
        // A hand game needs both ratings at handGameRating. A passed open test then raises the
        // game level to 5 (extra 7), and results 1 or 2 raise it to 4 (extra 6).
        if (b.before.rating >= thresholds_.handGameRating && b.after.rating >= thresholds_.handGameRating) {
            b.level = 2;
            extra = 2;
            const int open = t == GAME_GRAND ? canPlayOpen(2, seat_, hand, 0)
                                             : canPlayOpen(1, seat_, hand, EINBLATT(hand).trumpCount(t));
            if (open == 0) {
                b.level = 5;
                extra = 7;
            } else if (open == 1 || open == 2) {
                b.level = 4;
                extra = 6;
            }
        }
        bidValue(b, t, proposal_.jackCount, extra, false);
    }

    // Step 5: null first when it has a value.
    int limit = 0;
    int rating = -50;
    GameType taken = GAME_NONE;
    // A null with a value is proposed first at class 5, and the other types then have to outbid
    // its value.
    if (null.bidValue > 0) {
        null.bidClass = 5;
        limit = null.bidValue;
        rating = null.after.rating;
        proposal_.limit = limit;
        proposal_.type = GAME_NULL;
        proposal_.level = null.level;
        proposal_.rating = null.after.rating;
        proposal_.rating1 = null.before.rating;
    }
    // Kept so that step 7 can tell whether the best other game reaches the null's value.
    const int nullLimit = limit;
    // Step 6: diamonds, hearts, spades, clubs, then grand.
    const GameBlock& grand = proposal_.block(GAME_GRAND);
    for (GameType t : {GAME_DIAMONDS, GAME_HEARTS, GAME_SPADES, GAME_CLUBS, GAME_GRAND}) {
        const GameBlock& b = proposal_.block(t);
        const int needAfter = t == GAME_GRAND ? thresholds_.grandBidRating : 80;
        const int needBefore = t == GAME_GRAND ? thresholds_.grandBidBefore : 30;
        // "better" needs a bid value above the best so far and the type's after-threshold, and,
        // for every type, the grand block's before-rating at needBefore; an open grand passes
        // regardless of ratings. "first" applies only while the limit is 0. It takes the highest
        // after-rating, with later types winning ties, and grand also needs grandFirstBefore.
        const bool better =
            b.bidValue > limit
            && ((b.after.rating >= needAfter && grand.before.rating >= needBefore) || (t == GAME_GRAND && openGrand));
        const bool first = limit == 0 && b.after.rating >= rating
                           && (t != GAME_GRAND || b.before.rating >= thresholds_.grandFirstBefore);
        if (better || first) {
            taken = t;
            limit = b.bidValue;
            rating = b.after.rating;
        }
    }
    // Step 7.
    if (taken != GAME_NONE && limit >= nullLimit) {
        const GameBlock& b = proposal_.block(taken);
        proposal_.limit = b.bidValue;
        proposal_.type = taken;
        proposal_.level = b.level;
        proposal_.rating = b.after.rating;
        proposal_.rating1 = b.before.rating;
    }
    proposal_.typeAgain = proposal_.type;
}

void VORLOGIK::chooseDiscardsAllTypes(CardSet hand)
{
    // Covers every type from GAME_CLUBS through GAME_NULL, each stored under its own type value.
    for (GameType t = GAME_CLUBS; t <= GAME_NULL; ++t)
        discards_[static_cast<std::size_t>(t)] = chooseDiscardPair(hand, t);
}

DiscardPair VORLOGIK::chooseDiscardPair(CardSet hand, GameType type) const
{
    std::array<CardId, 3> candidates{};
    const int n = proposeDiscardCards(hand, type, candidates);
    DiscardPair pair;
    // Two or more candidates give the first two, and none gives an empty pair. A single candidate,
    // always the case for null, is paired with the first candidate proposed for the hand without
    // it.
    if (n >= 2) {
        pair.first = candidates[0];
        pair.second = candidates[1];
        return pair;
    }
    if (n == 0)
        return pair;
    pair.first = candidates[0];
    std::array<CardId, 3> rest{};
    if (proposeDiscardCards(hand & ~cardMaskOfId(pair.first), type, rest) > 0)
        pair.second = rest[0];
    return pair;
}

int VORLOGIK::proposeDiscardCards(CardSet hand, GameType type, std::array<CardId, 3>& candidates) const
{
    candidates.fill(NO_CARD);
    if (hand == 0)
        return 0;

    // Null: the highest card, in null order, of the most dangerous suit.
    if (type == GAME_NULL) {
        // For null, the suit with the largest c2 from analyseNullSuit is searched, the earlier
        // suit winning ties; with no suit above 0 the whole hand is searched.
        Suit worst = SUIT_NONE;
        int worstGap = 0;
        for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
            const int c2 = analyseNullSuit(hand, s).c2;
            if (c2 > worstGap) {
                worstGap = c2;
                worst = s;
            }
        }
        const CardSet from = worst != SUIT_NONE && (hand & suitMask(worst)) ? hand & suitMask(worst) : hand;
        CardBit best = -1;
        int bestValue = -1;
        for (CardSet rest = from; rest; rest &= rest - 1) {
            const CardBit bit = lowestBit(rest);
            // The value is rank × 10 with a ten fixed at 35; >= lets the later bit win ties.
            const int value = rankOfBit(bit) == RANK_TEN ? 35 : rankOfBit(bit) * 10;
            if (value >= bestValue) {
                bestValue = value;
                best = bit;
            }
        }
        candidates[0] = cardIdOfBit(best);
        return 1;
    }

    // Suit games and grand: the discard proposals of the side suits.
    const VL_TABELLEN& t = tables();
    int best = 0, second = 0, bestPair = 0;
    CardSet pairCards = 0;
    std::array<const VL_TABELLEN::DRUECKEN_TUPEL*, 5> proposals{};
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        if (isTrumpSuit(s, type))
            continue;
        const int p = suitPatternOf(hand, s);
        if (p < 1)
            continue;
        const auto& P = t.discardProposal(p);
        proposals[static_cast<std::size_t>(s)] = &P;
        // Over the side suits with a pattern of 1 or more, tracks the two highest single values
        // Wert and the best pair value Wert2 with its two cards.
        if (P.Wert >= best) {
            second = best;
            best = P.Wert;
        } else if (P.Wert > second) {
            second = P.Wert;
        }
        if (P.Wert2 > bestPair) {
            bestPair = P.Wert2;
            pairCards = cardMask(s, P.Karte) | cardMask(s, P.Karte2);
        }
    }
    // best and second start at 0 and only grow, so with eleven cards d = -1 always sends the
    // choice to the single-card branch.
    const int d = cardCount(hand) == 11 ? -1 : bestPair;
    CardSet proposed = 0;
    // Otherwise the pair is taken only when it is worth at least the two best single values
    // together. Single proposals take the named card of each suit whose value equals the top.
    if (best + second == 0 || best + second > d) {
        int top = -6;
        for (const auto* P : proposals)
            if (P && P->Wert > top)
                top = P->Wert;
        for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
            const auto* P = proposals[static_cast<std::size_t>(s)];
            if (P && P->Wert == top)
                proposed |= cardMask(s, P->Karte);
        }
    } else {
        proposed = pairCards;
    }

    int n = 0;
    for (CardSet rest = proposed; rest && n < 3; rest &= rest - 1) {
        const CardBit bit = lowestBit(rest);
        CardSet card = bitMask(bit);
        if (rankOfBit(bit) <= RANK_NINE) {
            // A low card stands for the lowest low card of the suit held.
            const Suit s = suitOfBit(bit);
            card = 0;
            for (Rank r = RANK_SEVEN; r <= RANK_NINE && card == 0; ++r) {
                const CardSet c = cardMask(s, r);
                // With a pair from one suit, the second low card skips the one already taken as
                // candidates[0].
                if ((hand & c) && cardMaskOfId(candidates[0]) != c)
                    card = c;
            }
        }
        // A proposal naming a card the hand lacks (a damaged table) is dropped.
        if ((hand & card) == 0)
            continue;
        candidates[static_cast<std::size_t>(n++)] = cardIdOfBit(lowestBit(card));
    }
    if (n > 0)
        return n;
    // Nothing proposed: the two lowest cards of the hand.
    for (CardSet rest = hand; rest && n < 2; rest &= rest - 1)
        candidates[static_cast<std::size_t>(n++)] = cardIdOfBit(lowestBit(rest));
    return n;
}

int VORLOGIK::nullRatingAfterDiscard(CardSet hand) const
{
    // Relies on discards_[GAME_NULL], which chooseDiscardsAllTypes sets.
    return nullRating(hand & ~discardCards(discards_[GAME_NULL]));
}

void VORLOGIK::chooseDiscard(CardSet hand, int bidReached, GameType bidFor)
{
    // Step 1.
    proposal_.reset();
    proposal_.jackCount = jackCountOf(hand);
    // The null pair must be chosen before nullRatingAfterDiscard below reads it.
    chooseDiscardsAllTypes(hand);
    // Step 3 (below): the other types on the twelve cards.
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t)
        evaluateHand(proposal_.block(t), hand, t);
    chooseGameAfterSkat(nullRatingAfterDiscard(hand), bidReached, bidFor);
}

void VORLOGIK::judgePutAway(CardSet held, CardSet away, int bidReached, GameType bidFor)
{
    // As after the skat, with the pair the declarer did put away: each type
    // is rated on the ten cards held, as a pair is judged (the matadors
    // still count the cards laid away).
    proposal_.reset();
    // The jack count includes the cards put away, while every rating sees only the ten held.
    proposal_.jackCount = jackCountOf(held | away);
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        GameBlock& b = proposal_.block(t);
        b.before = b.after = rateCards(held, 0, t);
        finishBlock(b);
    }
    chooseGameAfterSkat(nullRating(held), bidReached, bidFor);
}

void VORLOGIK::chooseGameAfterSkat(int level, int bidReached, GameType bidFor)
{
    const int r0 = bidReached;
    // Step 2: null.
    GameBlock& null = proposal_.block(GAME_NULL);
    // After the skat, a null level of at least 3 (and at least the threshold) bids 46 when the bid
    // reached is below 47. Otherwise a level at the threshold bids 23 when the bid reached is
    // below 24, rated 50 at level 0 and 70 above.
    if (level >= std::max(thresholds_.nullAfterSkatLevel, 3) && r0 < 47) {
        null.bidValue = 46;
        null.level = 1;
        null.before.rating = null.after.rating = 105;
    } else if (level >= std::max(thresholds_.nullAfterSkatLevel, 0) && r0 < 24) {
        null.bidValue = 23;
        null.level = 0;
        null.before.rating = null.after.rating = level == 0 ? 50 : 70;
    }
    // Step 3: the bid value of each other type as rated.
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        GameBlock& b = proposal_.block(t);
        b.level = 0;
        bidValue(b, t, proposal_.jackCount, 1, true);
    }
    // Step 4.
    bool proposed = false;
    int current = 0;
    // Null is proposed when its value covers the bid reached; its rating becomes the bar the other
    // types must beat.
    if (null.bidValue > 0 && r0 <= null.bidValue) {
        proposal_.type = GAME_NULL;
        proposal_.limit = null.bidValue;
        proposal_.level = null.level;
        proposal_.rating = null.after.rating;
        proposal_.rating1 = null.before.rating;
        current = null.after.rating;
        proposed = true;
    }
    // Step 5.
    GameType chosen = GAME_NONE;
    for (GameType t = GAME_CLUBS; t <= GAME_GRAND; ++t) {
        const GameBlock& b = proposal_.block(t);
        // A later type replaces an earlier one when rated higher, and grand can also win on
        // grandAfterSkatRating even when rated lower; any winner must reach the bid.
        const bool candidate =
            b.after.rating > current || (t == GAME_GRAND && b.after.rating >= thresholds_.grandAfterSkatRating);
        if (candidate && b.bidValue >= r0) {
            chosen = t;
            current = b.after.rating;
        }
    }
    // The suit game bid for stays unless the other is rated clearly higher.
    if (thresholds_.switchMargin > 0 && isSuitGame(chosen) && isSuitGame(bidFor) && chosen != bidFor) {
        const GameBlock& kept = proposal_.block(bidFor);
        const int floor = null.bidValue > 0 && r0 <= null.bidValue ? null.after.rating : 0;
        // With a margin of 10, a bid-for suit rated 72 against a chosen one rated 80 stays. It
        // must still reach the bid and beat the null's rating when null covers the bid.
        if (kept.bidValue >= r0 && kept.after.rating > floor
            && kept.after.rating + thresholds_.switchMargin >= proposal_.block(chosen).after.rating)
            chosen = bidFor;
    }
    if (chosen != GAME_NONE) {
        const GameBlock& b = proposal_.block(chosen);
        proposal_.type = chosen;
        proposal_.limit = b.bidValue;
        proposal_.level = b.level;
        proposal_.rating = b.after.rating;
        proposal_.rating1 = b.before.rating;
        proposed = true;
    }
    // Steps 6 and 7: when no game reaches the bid, the best-rated one anyway.
    if (!proposed) {
        GameType best = GAME_NONE;
        int bestRating = 0;
        // Among the suit games, ties go to the later type and a negative rating is never picked.
        // Grand wins any tie with the best suit game and whenever no suit game qualifies.
        for (GameType t = GAME_CLUBS; t <= GAME_DIAMONDS; ++t)
            if (proposal_.block(t).after.rating >= bestRating) {
                bestRating = proposal_.block(t).after.rating;
                best = t;
            }
        if (best == GAME_NONE || proposal_.block(GAME_GRAND).after.rating >= bestRating)
            best = GAME_GRAND;
        const int m = std::abs(proposal_.jackCount) + 1;
        const int grandValue = std::min(m * 24, 264);
        // The value assumes one level on top of the jack count. When the bid reached exceeds it,
        // grand is taken at 24 × (count + 1), so a count of ±2 gives 72.
        int value = best == GAME_GRAND ? grandValue : std::min(m * (13 - best), 216);
        if (r0 > value) {
            best = GAME_GRAND;
            value = grandValue;
        }
        const GameBlock& b = proposal_.block(best);
        proposal_.type = best;
        proposal_.limit = value;
        proposal_.level = 0;
        proposal_.rating = b.after.rating;
        proposal_.rating1 = b.before.rating;
    }
    proposal_.typeAgain = proposal_.type;
}

std::wstring VORLOGIK::suitPatternText(CardSet hand, Suit suit) const
{
    const int p = suitPatternOf(hand, suit);
    // A pattern below 1 has no advice text.
    if (p < 1)
        return {};
    return discardAdviceText(tables().discardProposal(p).Wizzard);
}
