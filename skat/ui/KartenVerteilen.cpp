/*
 * Keeps the deal editor's model: the hands in a KARTENVERTEILUNG, a 32-entry card state array
 * indexed by indexOf, and a one-step undo copy of both. Each editing method calls saveUndo before
 * it changes anything. Each path that adds cards to a hand marks them DEALT, so the states and the
 * hands stay in step, and sortHands rebuilds the states from the hands when a whole deal is taken
 * over. searchDeal drives a private editor through random deals until a HandRater accepts one
 * hand. grandRater and nullRater build such raters from the pre-play logic, but only when its
 * tables are loaded.
 */
#include "skat/ui/KartenVerteilen.h"

#include "skat/app/SkatText.h"
#include "skat/logic/PreplayTables.h"
#include "skat/logic/Vorlogik.h"

#include <algorithm>
#include <memory>

// With ranks 1..8 and suits 1..4, as cardAt assumes, rank 1 of suit 1 gives 0 and rank 8 of suit 4
// gives 31, so the indices fill the 32 states exactly.
int KARTEN_VERTEILEN::indexOf(CardId card) { return (rankOfCardId(card) - 1) * 4 + (suitOfCardId(card) - 1); }

// This is the inverse of indexOf: index 13 gives suit 13 % 4 + 1 = 2 and rank 13 / 4 + 1 = 4.
CardId KARTEN_VERTEILEN::cardAt(int index)
{
    return makeCardId(static_cast<Suit>(index % 4 + 1), static_cast<Rank>(index / 4 + 1));
}

KARTEN_VERTEILEN::KARTEN_VERTEILEN() { deal_.clear(); }

Seat KARTEN_VERTEILEN::seatOfBand(int band) const
{
    // An unset forehand counts as SEAT_1, so the mapping stays defined. Band b is the seat b
    // places after the forehand: with forehand 2, band 2 gives (2 + 2) % 3 = 1.
    const int forehand = isValidSeat(deal_.vhPos) ? deal_.vhPos : SEAT_1;
    return static_cast<Seat>((forehand + band) % 3);
}

int KARTEN_VERTEILEN::dealtCount() const
{
    int n = 0;
    for (int s : states_)
        n += s == DEALT;
    return n;
}

int KARTEN_VERTEILEN::pickedCount() const
{
    int n = 0;
    for (int s : states_)
        n += s == PICKED;
    return n;
}

void KARTEN_VERTEILEN::sortAll(const SortSettings& sorting)
{
    for (EINBLATT_SORTIERBAR& hand : deal_.hands)
        hand.sort(GAME_CLUBS, sorting);
}

void KARTEN_VERTEILEN::sortHands(const SortSettings& sorting)
{
    // Picked marks are dropped and only the cards found in the hands become DEALT; any skat cards
    // count as free.
    states_.fill(FREE);
    for (const EINBLATT_SORTIERBAR& hand : deal_.hands)
        for (int place = 1; place <= hand.cardCount(); ++place)
            states_[static_cast<std::size_t>(indexOf(hand.cardIdAt(place)))] = DEALT;
    sortAll(sorting);
}

void KARTEN_VERTEILEN::setDistribution(const KARTENVERTEILUNG& other, const SortSettings& sorting)
{
    saveUndo();
    deal_ = other;
    // The incoming skat is dropped, so its two cards become free; playableDeal puts the free cards
    // back as the skat.
    deal_.skat = SKAT();
    sortHands(sorting);
}

void KARTEN_VERTEILEN::takeFound(const KARTENVERTEILUNG& found, const SortSettings& sorting)
{
    saveUndo();
    // Unlike setDistribution, this keeps the skat exactly as the search left it.
    deal_ = found;
    sortHands(sorting);
}

KARTENVERTEILUNG KARTEN_VERTEILEN::playableDeal() const
{
    KARTENVERTEILUNG played = deal_;
    // The stored skat is emptied first, so fillSkatFromRest starts from an empty skat whatever the
    // editor held.
    played.skat = SKAT();
    played.fillSkatFromRest();
    return played;
}

void KARTEN_VERTEILEN::saveUndo()
{
    // A later saveUndo overwrites this copy, so only the most recent edit can be undone.
    undoStates_ = states_;
    undoDeal_ = deal_;
    undoSaved_ = true;
}

void KARTEN_VERTEILEN::undo()
{
    if (!undoSaved_)
        return;
    // Swapping instead of copying leaves the replaced state in the undo slot, and undoSaved_ stays
    // set, so a second undo returns to it.
    std::swap(states_, undoStates_);
    std::swap(deal_, undoDeal_);
}

bool KARTEN_VERTEILEN::clear()
{
    saveUndo();
    // Picked cards stay picked and only dealt cards are freed. The method reports a change even
    // when the hands were already empty.
    for (EINBLATT_SORTIERBAR& hand : deal_.hands)
        hand.clear();
    for (int& s : states_)
        if (s == DEALT)
            s = FREE;
    return true;
}

void KARTEN_VERTEILEN::addRandomCards(EINBLATT_SORTIERBAR& hand, int count, VORDIX_RANDOM& random)
{
    // Each card is drawn again and again until the draw hits a card that is not yet dealt; a free
    // or a picked card can be taken, and a picked one then turns DEALT. The loop only ends on such
    // a card, so count must not exceed the cards left undealt.
    for (int i = 0; i < count; ++i) {
        int index = 0;
        do {
            const int rank = random.next(8);
            const int suit = random.next(4);
            index = rank * 4 + suit;
        } while (states_[static_cast<std::size_t>(index)] == DEALT);
        states_[static_cast<std::size_t>(index)] = DEALT;
        hand.addCard(cardAt(index));
    }
}

bool KARTEN_VERTEILEN::fill(VORDIX_RANDOM& random, const SortSettings& sorting)
{
    // A complete deal has nothing to fill, and no undo step is saved for it.
    if (complete())
        return false;
    saveUndo();
    for (int b = 0; b < BANDS; ++b) {
        EINBLATT_SORTIERBAR& hand = band(b);
        if (hand.cardCount() < CARDS_IN_HAND)
            addRandomCards(hand, CARDS_IN_HAND - hand.cardCount(), random);
    }
    // Every hand is resorted, including hands that were already full.
    sortAll(sorting);
    return true;
}

void KARTEN_VERTEILEN::rotate()
{
    saveUndo();
    // The forehand moves back one seat, modulo 3. Since band b shows seat forehand + b, band 0's
    // hand now appears in band 1 and band 2's hand in band 0.
    const int forehand = isValidSeat(deal_.vhPos) ? deal_.vhPos : SEAT_1;
    deal_.vhPos = static_cast<Seat>((forehand + 2) % 3);
}

bool KARTEN_VERTEILEN::swapBands(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= BANDS || b >= BANDS || (band(a).isEmpty() && band(b).isEmpty()))
        return false;
    saveUndo();
    // Swapping the hands in their seats keeps the seat each band shows and moves only the cards.
    // The card states need no change because every card stays dealt.
    std::swap(band(a), band(b));
    return true;
}

bool KARTEN_VERTEILEN::moveCard(int fromBand, int place, int toBand, const SortSettings& sorting)
{
    // Any negative toBand frees the card instead of moving it. A place outside the hand yields
    // NO_CARD and is refused below.
    if (fromBand < 0 || fromBand >= BANDS || toBand == fromBand || toBand >= BANDS)
        return false;
    const CardId card = band(fromBand).cardIdAt(place);
    if (card == NO_CARD)
        return false;
    if (toBand >= 0 && band(toBand).cardCount() >= CARDS_IN_HAND)
        return false;
    saveUndo();
    band(fromBand).removeCard(card);
    if (toBand < 0) {
        states_[static_cast<std::size_t>(indexOf(card))] = FREE;
        return true;
    }
    band(toBand).addCard(card);
    band(toBand).sort(GAME_CLUBS, sorting);
    return true;
}

bool KARTEN_VERTEILEN::togglePicked(CardId card)
{
    int& s = states_[static_cast<std::size_t>(indexOf(card))];
    // Dealt cards cannot be toggled from the grid; they leave a hand only through moveCard or
    // clear.
    if (s == DEALT)
        return false;
    saveUndo();
    s = s == FREE ? PICKED : FREE;
    return true;
}

bool KARTEN_VERTEILEN::dealPicked(int toBand, const SortSettings& sorting)
{
    const int picked = pickedCount();
    // The picked cards go together or not at all: a band of 8 cards with 3 picked is refused.
    if (toBand < 0 || toBand >= BANDS || picked == 0 || band(toBand).cardCount() + picked > CARDS_IN_HAND)
        return false;
    saveUndo();
    for (int i = 0; i < 32; ++i)
        if (states_[static_cast<std::size_t>(i)] == PICKED) {
            states_[static_cast<std::size_t>(i)] = DEALT;
            band(toBand).addCard(cardAt(i));
        }
    band(toBand).sort(GAME_CLUBS, sorting);
    return true;
}

void KARTEN_VERTEILEN::dealAtRandom(VORDIX_RANDOM& random)
{
    // All marks are cleared and then each band gets ten cards. vhPos and the stored skat stay as
    // they were, and no undo step is saved.
    states_.fill(FREE);
    for (int b = 0; b < BANDS; ++b) {
        band(b).clear();
        addRandomCards(band(b), CARDS_IN_HAND, random);
    }
}

std::wstring dealFault(const KARTENVERTEILUNG& deal)
{
    // Each hand's card set and then the skat's are ORed into seen; any overlap with what was seen
    // before means a card is held twice.
    CardSet seen = 0;
    bool twice = false;
    auto take = [&](CardSet cards) {
        twice = twice || (seen & cards) != 0;
        seen |= cards;
    };
    for (const EINBLATT_SORTIERBAR& hand : deal.hands) {
        if (hand.cardCount() != CARDS_IN_HAND)
            return skat::text(TextKey::Alert_Verteilung_unvollstaendig);
        take(hand.cardSet());
    }
    take(deal.skat.cardSet());
    // A duplicate card, a card missing from all hands and the skat, or an invalid forehand all
    // give the same message as a short hand.
    if (twice || seen != ALL_CARDS || !isValidSeat(deal.vhPos))
        return skat::text(TextKey::Alert_Verteilung_unvollstaendig);
    return {};
}

DealSearchOutcome searchDeal(std::uint32_t seed, Seat forehand, const HandRater& accepts,
                             const DealSearchLimits& limits, std::stop_token stop)
{
    DealSearchOutcome outcome;
    KARTEN_VERTEILEN editor;
    editor.setForehand(forehand);
    VORDIX_RANDOM random;
    random.setSeed(seed);
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    // Each round redeals the editor completely from the seeded generator, so the same seed yields
    // the same sequence of deals.
    while (outcome.rounds < limits.rounds && !stop.stop_requested()) {
        // The clock is read every few rounds only: a round takes microseconds.
        if (outcome.rounds % 64 == 63 && std::chrono::steady_clock::now() >= deadline)
            break;
        ++outcome.rounds;
        editor.dealAtRandom(random);
        // Every hand is offered to the rater. An empty rater accepts none, so the search then runs
        // until a limit stops it.
        for (const EINBLATT_SORTIERBAR& hand : editor.deal().hands)
            if (accepts && accepts(hand.cardSet())) {
                outcome.found = true;
                break;
            }
        if (outcome.found)
            break;
    }
    // When nothing was found, this is the last deal tried.
    outcome.deal = editor.deal();
    return outcome;
}

namespace {

// One pre-play logic for the search's thread (the rater is used by one
// thread at a time).
HandRater raterWith(std::function<bool(const VORLOGIK&, CardSet)> rate)
{
    // The logic is held by shared pointer, so every copy of the returned rater uses the same
    // VORLOGIK rather than building one per call.
    auto logic = std::make_shared<VORLOGIK>();
    return [logic, rate = std::move(rate)](CardSet hand) { return rate(*logic, hand); };
}

} // namespace

HandRater grandRater()
{
    // Tables that could not be read are all zero.
    const VL_TABELLEN& tables = VL_TABELLEN::instance();
    // The tables count as loaded as soon as any value in any jack table is nonzero.
    const bool loaded = std::any_of(
        tables.contents().jackTables.begin(), tables.contents().jackTables.end(), [](const BUBEN_TABELLE& t) {
            return std::any_of(t.values.begin(), t.values.end(), [](int v) { return v != 0; });
        });
    if (!loaded)
        return {};
    return raterWith([](const VORLOGIK& logic, CardSet hand) {
        GameBlock block;
        logic.evaluateHand(block, hand, GAME_GRAND);
        // A hand is accepted when its Grand rating before play is at least 70.
        return block.before.rating >= 70;
    });
}

HandRater nullRater()
{
    if (!VL_TABELLEN::instance().nullLoaded())
        return {};
    // A hand is accepted when the Null rating is not negative.
    return raterWith([](const VORLOGIK& logic, CardSet hand) { return logic.nullRating(hand) >= 0; });
}
