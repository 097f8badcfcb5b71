/*
 * Rules that turn the game so far into evidence about where the unseen cards lie, all writing into
 * one VERTEILUNGS_SCHAETZUNG store. The played-cards heuristic sets certainties with setCertain
 * and clears the unseen flag of each played card in the array passed to it; heuristics built on
 * the same array then see those cards as seen through isUnseen. The others add weighted
 * suggestions for single cells or for the skat through the store's checked adders, scaled by the
 * protected weight. Several also read the store's current estimate, so certainties already set
 * shape their hints. Heuristics that need profiles or vorlogik return without effect when that
 * service is absent.
 */
#include "skat/logic/VerteilungsHeuristik.h"

#include "skat/engine/Einblatt.h"
#include "skat/logic/CharakterQuery.h"
#include "skat/logic/Vorlogik.h"
#include "vordix/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SKAT_PLACE = 3;
// void() of a whole trump suit in grand: the jacks only.
constexpr int VOID_IN_TRUMPS = 0;

// Whether a card played on lead follows it: same printed suit and, where
// the lead is a plain card, not a trump itself.
bool follows(const PrognosisSituation& g, CardId lead, CardId card)
{
    // Null has no trumps, so only the printed suit counts.
    if (g.type == GAME_NULL)
        return suitOfCardId(lead) == suitOfCardId(card);
    const bool leadTrump = g.isTrump(lead);
    const bool cardTrump = g.isTrump(card);
    // When either card is a trump, following means both are trumps; a trump on a plain lead does
    // not follow.
    if (leadTrump || cardTrump)
        return leadTrump && cardTrump;
    return suitOfCardId(lead) == suitOfCardId(card);
}

CardId trickCard(TrickCode code, int place) { return cardIdOfBit(trickCardBit(code, place)); }

double clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

} // namespace

// --- played cards ---------------------------------------------------------

void HEURISTIK_FGN_JEDER_GESPIELTE_KARTEN::markVoid(const PrognosisSituation& g, VERTEILUNGS_SCHAETZUNG& store,
                                                    Seat seat, int what)
{
    const GameType t = g.type;
    const bool trumpVoid = what == VOID_IN_TRUMPS;
    // A trump void, for game types ordered below GAME_NULL, first rules out every unseen jack at
    // the seat.
    if (trumpVoid && t < GAME_NULL)
        for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
            if (isUnseen(makeCardId(s, RANK_JACK)))
                store.setCertain(makeCardId(s, RANK_JACK), seat, false);
    const Suit suit = trumpVoid ? trumpSuit(t) : static_cast<Suit>(what);
    // Where trumpSuit gives no valid suit, a trump void stops after the jacks.
    if (!isValidSuit(suit))
        return;
    for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r) {
        // Outside null the jack is not treated as part of its printed suit, so a suit void leaves
        // it out.
        if (r == RANK_JACK && t != GAME_NULL)
            continue;
        const CardId card = makeCardId(suit, r);
        if (isUnseen(card))
            store.setCertain(card, seat, false);
    }
}

void HEURISTIK_FGN_JEDER_GESPIELTE_KARTEN::apply(const PrognosisSituation& g, VERTEILUNGS_SCHAETZUNG& store)
{
    // Without a valid own seat nothing is set.
    if (!isValidSeat(g.self))
        return;
    const GameType t = g.type;
    CardSet own = g.ownHand();
    while (own)
        store.setCertain(cardIdOfBit(popLowest(own)), g.self, true);
    // The laid-away skat is known only to a declarer who took it.
    if (t != GAME_RAMSCH && g.self == g.declarer && g.skatTaken()) {
        CardSet skat = g.laidAway;
        while (skat)
            store.setCertain(cardIdOfBit(popLowest(skat)), SKAT_PLACE, true);
    }
    if (g.declarerOpen() && isValidSeat(g.declarer)) {
        CardSet shown = g.hands[static_cast<std::size_t>(g.declarer)];
        while (shown)
            store.setCertain(cardIdOfBit(popLowest(shown)), g.declarer, true);
    }
    for (int n = 0; n < g.completedTricks; ++n) {
        const PlayedTrick& trick = g.tricks[static_cast<std::size_t>(n)];
        if (!isValidSeat(trick.leaderSeat()))
            continue;
        // Each played card is certain at its seat, found from the leader and the card's place in
        // the trick, and its flag is cleared in the shared array.
        for (int place = 2; place >= 0; --place) {
            const CardId card = trickCard(trick.code, place);
            store.setCertain(card, seatAfter(trick.leaderSeat(), place), true);
            flags_[static_cast<std::size_t>(cardRow(card))] = 0;
        }
        // In ramsch completed tricks give no voids; only the current-trick check below does.
        if (t == GAME_RAMSCH)
            continue;
        const CardId lead = trickCard(trick.code, 0);
        for (int place = 1; place <= 2; ++place) {
            const CardId card = trickCard(trick.code, place);
            if (follows(g, lead, card))
                continue;
            const Seat seat = seatAfter(trick.leaderSeat(), place);
            // A card that fails to follow a trump lead marks the seat void in trumps, otherwise
            // void in the led suit.
            if (t < GAME_NULL && g.isTrump(lead))
                markVoid(g, store, seat, VOID_IN_TRUMPS);
            else
                markVoid(g, store, seat, suitOfCardId(lead));
        }
    }
    // One or two cards in the current trick: each is certain at its seat.
    if (g.trickCount >= 1 && g.trickCount <= 2 && isValidSeat(g.trickLeader)) {
        const Seat leader = g.trickLeader;
        for (int place = g.trickCount - 1; place >= 0; --place) {
            const CardId card = trickCard(g.trick, place);
            store.setCertain(card, seatAfter(leader, place), true);
            flags_[static_cast<std::size_t>(cardRow(card))] = 0;
        }
        // The follow check here runs only when this seat plays third, on the second seat's card.
        if (g.trickCount == 2 && g.self == seatAfter(leader, 2)) {
            const CardId c1 = trickCard(g.trick, 0);
            const CardId c2 = trickCard(g.trick, 1);
            const Seat second = seatAfter(leader, 1);
            if (t == GAME_RAMSCH) {
                // The jacks are the trumps here as in grand.
                const bool j1 = rankOfCardId(c1) == RANK_JACK;
                const bool j2 = rankOfCardId(c2) == RANK_JACK;
                // Ramsch: a jack lead answered by a non-jack rules out every unseen jack at the
                // second seat; a non-jack lead answered by a jack or another suit marks it void in
                // the led suit.
                if (j1 && !j2) {
                    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
                        if (isUnseen(makeCardId(s, RANK_JACK)))
                            store.setCertain(makeCardId(s, RANK_JACK), second, false);
                } else if (!j1 && (j2 || suitOfCardId(c1) != suitOfCardId(c2))) {
                    markVoid(g, store, second, suitOfCardId(c1));
                }
            } else if (!follows(g, c1, c2)) {
                if (t < GAME_NULL && g.isTrump(c1))
                    markVoid(g, store, second, VOID_IN_TRUMPS);
                else
                    markVoid(g, store, second, suitOfCardId(c1));
            }
        }
    }
}

// --- points in trick --------------------------------------------------------

void HEURISTIK_FG_JEDER_PUNKTE_IN_STICH::apply(const PrognosisSituation& g, VERTEILUNGS_SCHAETZUNG& store)
{
    const GameType t = g.type;
    // Only game types from GAME_CLUBS to GAME_GRAND_OUVERT with a valid declarer.
    if (t < GAME_CLUBS || t > GAME_GRAND_OUVERT || !isValidSeat(g.declarer))
        return;
    const Seat d = g.declarer;
    for (int pass = 1; pass <= 2; ++pass)
        for (int n = 0; n < g.completedTricks; ++n) {
            const PlayedTrick& trick = g.tricks[static_cast<std::size_t>(n)];
            if (!isValidSeat(trick.leaderSeat()))
                continue;
            // x is the trick's third seat and w its winner.
            const Seat x = seatAfter(trick.leaderSeat(), 2);
            const Seat w = g.trickWinner(n);
            const CardId lead = trickCard(trick.code, 0);
            const CardId last = trickCard(trick.code, 2);
            const Suit s = suitOfCardId(lead);
            // Skipped when x is this seat, or unless the trick is a plain side-suit lead that x
            // followed with a non-jack card of that suit.
            if (x == g.self || rankOfCardId(lead) == RANK_JACK || isTrumpSuit(s, t) || suitOfCardId(last) != s
                || rankOfCardId(last) == RANK_JACK)
                continue;
            const Rank played = rankOfCardId(last);
            if (pass == 1) {
                // Pass 1: x was on the losing side (the declarer lost, or x defended and the
                // declarer won); each unseen queen, king or ten with a Rank value below x's card
                // gets 0.1 at x.
                if (!((x == d && w != d) || (x != d && w == d)))
                    continue;
                for (Rank r : {RANK_QUEEN, RANK_KING, RANK_TEN})
                    if (isUnseen(makeCardId(s, r)) && played > r)
                        store.addCheckedSuggestion(makeCardId(s, r), x, 0.1, weight);
            } else {
                // Pass 2: the declarer won or sat second; each unseen ten, king or queen with a
                // Rank value above x's card gets 0.1 at x.
                if (!(w == d || d == seatAfter(trick.leaderSeat(), 1)))
                    continue;
                for (Rank r : {RANK_TEN, RANK_KING, RANK_QUEEN})
                    if (isUnseen(makeCardId(s, r)) && played < r)
                        store.addCheckedSuggestion(makeCardId(s, r), x, 0.1, weight);
            }
        }
}

// --- trump distribution -----------------------------------------------------

void HEURISTIK_FGN_GG_TRUMPFVERTEILUNG::apply(const PrognosisSituation& g, VERTEILUNGS_SCHAETZUNG& store)
{
    const GameType t = g.type;
    // Only for a defender with a valid declarer, in game types from GAME_CLUBS up to but not
    // including GAME_RAMSCH.
    if (t < GAME_CLUBS || t >= GAME_RAMSCH || g.self == g.declarer || !isValidSeat(g.declarer))
        return;
    const Seat d = g.declarer;
    // Each unseen trump gets this low skat value, 0.01 once the skat was taken and 0.05 otherwise,
    // at ten times the weight.
    const double vSkat = g.skatTaken() ? 0.01 : 0.05;
    if (t < GAME_NULL) {
        for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
            if (isUnseen(makeCardId(s, RANK_JACK)))
                store.addCheckedSkatSuggestion(makeCardId(s, RANK_JACK), vSkat, 10.0 * weight);
        if (isSuitGame(t))
            for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
                if (r != RANK_JACK && isUnseen(makeCardId(trumpSuit(t), r)))
                    store.addCheckedSkatSuggestion(makeCardId(trumpSuit(t), r), vSkat, 10.0 * weight);
    } else {
        // Other game types in range: every unseen seven and eight is suggested for the skat at the
        // plain weight.
        for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
            for (Rank r : {RANK_SEVEN, RANK_EIGHT})
                if (isUnseen(makeCardId(s, r)))
                    store.addCheckedSkatSuggestion(makeCardId(s, r), vSkat, weight);
    }
    if (!isSuitGame(t))
        return;
    // v rises by 0.05 per own trump: none gives 0.6, three give 0.75, seven or more give 0.95; it
    // is the declarer's value for every unseen trump and jack.
    const int trumps = cardCount(g.ownHand() & trumpMask(t));
    static constexpr double BY_TRUMPS[8] = {0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95};
    const double v = BY_TRUMPS[std::min(trumps, 7)];
    for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
        if (isUnseen(makeCardId(trumpSuit(t), r)))
            store.addCheckedSuggestion(makeCardId(trumpSuit(t), r), d, v, 2.0 * weight);
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
        if (isUnseen(makeCardId(s, RANK_JACK)))
            store.addCheckedSuggestion(makeCardId(s, RANK_JACK), d, v, 2.0 * weight);
    if (!services_.profiles)
        return;
    // percentOf tells the profile 100 or 0 for cells the store holds as certain, and -1 for the
    // rest.
    const auto percentOf = [&store](CardId card, int place) {
        const double e = store.estimate()[cardRow(card)][place];
        return e == 1.0 ? 100 : e == 0.0 ? 0 : -1;
    };
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        if (isTrumpSuit(s, t))
            continue;
        double x[9];
        services_.profiles->declarerCardChances(x, s, g, percentOf);
        // x is indexed by rank; chances are clamped to [0.05, 0.95], and the weight shrinks with
        // completed tricks, e.g. to 0.6 of weight after 4.
        for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
            if (r != RANK_JACK && isUnseen(makeCardId(s, r)) && x[r] > 0)
                store.addCheckedSuggestion(makeCardId(s, r), d, clamp(x[r], 0.05, 0.95),
                                           weight * (10.0 - g.completedTricks) / 10.0);
    }
}

// --- biddable distribution ------------------------------------------------

void HEURISTIK_FG_GG_REIZBARE_VERTEILUNG::apply(const PrognosisSituation& g, VERTEILUNGS_SCHAETZUNG& store)
{
    const GameType t = g.type;
    // Needs a declarer other than this seat, the vorlogik service, and a game type from GAME_CLUBS
    // to below GAME_NULL.
    if (t < GAME_CLUBS || t >= GAME_NULL || g.self == g.declarer || !isValidSeat(g.declarer) || !services_.vorlogik)
        return;
    const Seat d = g.declarer;
    // The cards whose place is certain go there; the rest is the pool.
    CardSet atDeclarer = 0, inSkat = 0, pool = 0;
    // Rows certain at the declarer or in the skat go into every sampled hand; rows certain at no
    // place form the pool; rows certain at another seat are left out.
    for (int row = 0; row < CARD_ROWS; ++row) {
        const CardSet bit = cardMaskOfId(cardOfRow(row));
        if (store.estimate()[row][d] == 1.0)
            atDeclarer |= bit;
        else if (store.estimate()[row][SKAT_PLACE] == 1.0)
            inSkat |= bit;
        else if (store.estimate()[row][0] != 1.0 && store.estimate()[row][1] != 1.0 && store.estimate()[row][2] != 1.0)
            pool |= bit;
    }
    const int poolSize = cardCount(pool);
    // With at most four pool cards no suggestion is made.
    if (poolSize <= 4)
        return;
    std::vector<CardId> poolCards;
    for (CardSet rest = pool; rest;)
        poolCards.push_back(cardIdOfBit(popLowest(rest)));
    std::array<int, CARD_ROWS> score{};
    VORDIX_RANDOM random;
    // A fixed seed makes the same situation always yield the same 200 samples and suggestions.
    random.setSeed(1);
    // Grand ouvert is rated as plain grand.
    const GameType rated = t == GAME_GRAND_OUVERT ? GAME_GRAND : t;
    for (int round = 0; round < 200; ++round) {
        CardSet hand = atDeclarer | inSkat;
        std::vector<CardId> copy = poolCards;
        // Random pool cards fill the hand to 12; a pool that runs out ends the heuristic with no
        // suggestions.
        while (cardCount(hand) < 12) {
            if (copy.empty())
                return;
            const auto at = static_cast<std::size_t>(random.next(static_cast<std::int32_t>(copy.size())));
            hand |= cardMaskOfId(copy[at]);
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // The discard pair from vorlogik is set aside, and only the kept cards are rated.
        const DiscardPair pair = services_.vorlogik->chooseDiscardPair(hand, rated);
        const CardSet away = discardCards(pair);
        const int v = services_.vorlogik->rateCards(hand & ~away, away, rated).rating;
        // Mid-range ratings score most: 55-64 gives 1, 65-84 gives 2, 85-94 gives 1, anything else
        // 0; e.g. a rating of 70 adds 2 to each kept pool card.
        const int points = v < 55 ? 0 : v < 65 ? 1 : v < 85 ? 2 : v < 95 ? 1 : 0;
        if (points == 0)
            continue;
        for (CardSet kept = hand & ~away & pool; kept;)
            score[static_cast<std::size_t>(cardRow(cardIdOfBit(popLowest(kept))))] += points;
    }
    // Scores are mapped linearly around the pool mean into 0.5 ± 0.49.
    float sum = 0;
    int lowest = score[static_cast<std::size_t>(cardRow(poolCards.front()))];
    int highest = lowest;
    for (CardId c : poolCards) {
        const int s = score[static_cast<std::size_t>(cardRow(c))];
        sum += static_cast<float>(s);
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    const float mean = sum / static_cast<float>(poolCards.size());
    const double spread = std::max(mean - lowest, highest - mean);
    // Without any score, or with all scores equal, nothing is suggested.
    if (mean == 0.0f || spread == 0.0)
        return;
    // Example: mean 100, lowest 40, highest 130 give spread 60; a score of 130 maps to about 0.745
    // and 40 to 0.01. The weight grows with completed tricks.
    const double f = 0.49 / spread;
    for (CardId c : poolCards)
        store.addCheckedSuggestion(c, d, (score[static_cast<std::size_t>(cardRow(c))] - mean) * f + 0.5,
                                   (g.completedTricks + 2.0) * weight);
}

// --- opening lead ---------------------------------------------------------

void HEURISTIK_F_GG_ANSPIELKARTE::apply(const PrognosisSituation& g, VERTEILUNGS_SCHAETZUNG& store)
{
    const GameType t = g.type;
    const Seat f = g.firstLeader;
    // Suit games only, with this seat a defender other than the first leader, and profiles
    // present.
    if (!isSuitGame(t) || !isValidSeat(f) || f == g.self || g.self == g.declarer || !services_.profiles)
        return;
    int n = 0;
    // n sums the store's per-place counts; share below is the first leader's part of them.
    for (int c : store.placeCounts())
        n += c;
    if (n == 0)
        return;
    CardId lead = NO_CARD;
    // The opening lead is the first card of the first trick, completed or still on the table.
    if (g.completedTricks > 0)
        lead = trickCard(g.tricks[0].code, 0);
    else if (g.trickCount > 0)
        lead = trickCard(g.trick, 0);
    // A trump or jack lead gives no suggestion here.
    if (!isRealCard(lead) || isTrumpSuit(suitOfCardId(lead), t) || rankOfCardId(lead) == RANK_JACK)
        return;
    const Suit s = suitOfCardId(lead);
    double x[9];
    services_.profiles->forehandCardChances(x, lead, s, g);
    const double share = static_cast<double>(store.placeCounts()[static_cast<std::size_t>(f)]) / n;
    for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r) {
        const CardId card = makeCardId(s, r);
        if (r == RANK_JACK || !isUnseen(card) || x[r] <= 0)
            continue;
        // The profile chance is scaled by the leader's share against 0.45; e.g. share 0.4 and
        // chance 0.6 give about 0.53.
        const double value = clamp(share * x[r] / 0.45, 0.05, 0.95);
        // Chances far from 0.45 count more: 0.45 weighs 0.45 and 0.9 weighs 0.9, both cut by a
        // tenth per completed trick.
        const double w = weight * (std::fabs(x[r] - 0.45) + 0.45) * (10.0 - g.completedTricks) / 10.0;
        store.addCheckedSuggestion(card, f, value, w);
    }
}

// --- third suit void --------------------------------------------------------

void HEURISTIK_F_GG_ALSP_DRITTE_FARBE_FREI::apply(const PrognosisSituation& g, VERTEILUNGS_SCHAETZUNG& store)
{
    const GameType t = g.type;
    const Seat d = g.declarer;
    // Needs a suit game, a declarer other than this seat, and loaded profiles.
    if (!isSuitGame(t) || !isValidSeat(d) || g.self == d || !services_.profiles || !services_.profiles->loaded())
        return;
    std::array<bool, 5> shown{};
    // shown marks, by suit index, each side suit in which the declarer played a plain non-jack
    // card.
    auto note = [&](CardId card) {
        if (isRealCard(card) && rankOfCardId(card) != RANK_JACK && !isTrumpSuit(suitOfCardId(card), t))
            shown[static_cast<std::size_t>(suitOfCardId(card))] = true;
    };
    for (int n = 0; n < g.completedTricks; ++n)
        if (isValidSeat(g.tricks[static_cast<std::size_t>(n)].leader))
            note(g.cardOf(n, d));
    if (isValidSeat(g.trickLeader)) {
        // The current trick counts only if the declarer has already played in it as first or
        // second.
        const int place = placeInTrick(d, g.trickLeader);
        if (place < g.trickCount && place <= 1)
            note(trickCard(g.trick, place));
    }
    if (std::count(shown.begin(), shown.end(), true) < 2)
        return;
    Suit z = SUIT_NONE;
    // The search runs from diamonds down to clubs and takes the first side suit not yet shown.
    for (Suit s = SUIT_DIAMONDS; s >= SUIT_CLUBS; --s)
        if (!shown[static_cast<std::size_t>(s)] && !isTrumpSuit(s, t)) {
            z = s;
            break;
        }
    if (z == SUIT_NONE)
        return;
    // k counts the cards of z that this seat cannot see: unseen and not in its own hand.
    int k = 0;
    for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r) {
        const CardId card = makeCardId(z, r);
        if (r != RANK_JACK && isUnseen(card) && !(g.ownHand() & cardMaskOfId(card)))
            ++k;
    }
    // The profile percentage becomes a probability kept strictly inside (0, 1), at the float
    // values of 0.01 and 0.99.
    double p = services_.profiles->thirdSuitVoidPercent(d) / 100.0;
    if (p <= 0)
        p = static_cast<double>(0.01f);
    else if (p >= 1)
        p = static_cast<double>(0.99f);
    // For 2 to 7 hidden cards q = p^k, otherwise p; e.g. p = 0.5 and k = 3 give q = 0.125, so each
    // unseen card of z gets 0.875 at the declarer.
    const double q = k >= 2 && k <= 7 ? std::pow(p, k) : p;
    for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r) {
        const CardId card = makeCardId(z, r);
        if (r != RANK_JACK && isUnseen(card))
            store.addCheckedSuggestion(card, d, 1.0 - q, weight);
    }
}
