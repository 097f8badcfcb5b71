/*
 * Holds the card state through a game: reset fills the deck in suit and rank order, shuffle swaps
 * deck places with a seeded generator, and dealStep/deal move deck places into the hands and the
 * skat. At the last deal step the hands and skat are recorded as dealAsDealt, and pushSkat records
 * dealAfterPush. During play, playCard fills the trick, collectTrick moves it onto the pile, and
 * undoToSeat takes cards back. Stored games, score-sheet records and XML reading rebuild both
 * recorded deals from the hands, the pile and the trick, and isConsistent decides whether that
 * state is kept or cleared.
 */
#include "skat/engine/Spielkarten.h"

#include "vordix/Random.h"
#include "vordix/XmlHelpers.h"

#include <tinyxml2.h>

namespace {

constexpr std::uint32_t LCG_MULTIPLIER = 214013u;
constexpr std::uint32_t LCG_INCREMENT = 2531011u;

// Advances the seed in place and returns its bits 16 to 30, a value from 0 to 32767.
std::uint32_t step(std::uint32_t& seed)
{
    seed = seed * LCG_MULTIPLIER + LCG_INCREMENT;
    return (seed >> 16) & 0x7FFFu;
}

// Deck offset of deal steps 1..10: each step gives three cards, one per seat;
// places 9 and 10 are the skat.
constexpr int STEP_OFFSET[11] = {0, 0, 3, 6, 11, 14, 17, 20, 23, 26, 29};

// Fills a deal with each seat's cards, the skat and the seat in forehand.
template <typename CardsOf>
void fillDeal(KARTENVERTEILUNG& deal, CardsOf cardsOf, const SKAT& skat, Seat forehand)
{
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat)
        deal.hands[seat].assignCards(cardsOf(seat));
    deal.skat = skat;
    deal.vhPos = forehand;
}

} // namespace

// reset leaves dealtRecorded untouched, so only the constructor starts with no recorded deal.
SPIELKARTEN::SPIELKARTEN()
{
    reset();
    dealtRecorded = false;
    pushRecorded = false;
}

SPIELKARTEN::~SPIELKARTEN() = default;

void SPIELKARTEN::reset()
{
    for (auto& h : hands)
        h.clearCards();
    trick.clear();
    AUSP = SEAT_NONE;
    pile.clear();
    skat.clear();
    pushRecorded = false;
    int i = 0;
    // 4 suits times 8 ranks fill all 32 deck places.
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
        for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
            deck[i++] = makeCardId(s, r);
    dealCounter = 0;
}

// The seed is written back at the end, so the next shuffle continues the sequence instead of
// repeating this order.
void SPIELKARTEN::shuffle(VORDIX_RANDOM& random)
{
    std::uint32_t seed = random.seed();
    for (int swaps = 0;; ++swaps) {
        // The limit is drawn again on every pass and lies in 900..1099, so the loop makes between
        // 901 and 1100 swaps: no limit stops it before swap 901, and swap 1100 exceeds every
        // limit.
        const int limit = 900 + static_cast<int>(step(seed) % 200);
        if (swaps > limit)
            break;
        // i and j may be equal, which leaves the deck as it was for that swap.
        const int i = static_cast<int>(step(seed) % 32);
        const int j = static_cast<int>(step(seed) % 32);
        std::swap(deck[i], deck[j]);
    }
    random.setSeed(seed);
}

void SPIELKARTEN::cut(int position)
{
    if (position < 1 || position > 30)
        return;
    // The cut is a gesture: the shuffle alone decides the cards.
}

void SPIELKARTEN::dealStep()
{
    // After a complete deal the counter starts again at 1, so a new deal reuses the offsets from
    // the top of the deck.
    dealCounter = dealCounter >= DEALT ? 1 : dealCounter + 1;
    const int offset = STEP_OFFSET[dealCounter];
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat)
        hands[seat].addCard(deck[offset + seat]);
    if (dealCounter == DEALT)
        recordDealAsDealt();
}

// Each step gives every seat one card: 3+4+3 steps make ten cards a seat. The skat is set before
// the last step, so the record made at step 10 includes it.
void SPIELKARTEN::deal()
{
    for (int i = 0; i < 3; ++i)
        dealStep();
    skat = SKAT(deck[9], deck[10]);
    for (int i = 0; i < 4; ++i)
        dealStep();
    for (int i = 0; i < 3; ++i)
        dealStep();
}

void SPIELKARTEN::recordDealAsDealt()
{
    fillDeal(
        dealAsDealt, [this](Seat seat) { return hands[seat].cardSet(); }, skat, pile.vh());
    dealtRecorded = true;
}

// Without a recorded deal the hands and skat stay as they are, but the leader and the pile's
// forehand are still taken from dealAsDealt.
void SPIELKARTEN::startFromDeal()
{
    if (dealtRecorded) {
        for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
            hands[seat].clearCards();
            for (int place = 1; place <= CARDS_IN_HAND; ++place)
                hands[seat].addCard(dealAsDealt.hands[seat].cardIdAt(place));
        }
        skat = dealAsDealt.skat;
        dealCounter = DEALT;
    }
    AUSP = static_cast<std::int8_t>(dealAsDealt.vhPos);
    pile.setVh(dealAsDealt.vhPos);
}

void SPIELKARTEN::setUpFromDeal(const KARTENVERTEILUNG& distribution)
{
    dealCounter = DEALT;
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat)
        hands[seat].setCardSet(distribution.hands[seat].cardSet());
    skat = distribution.skat;
    pile.setVh(distribution.vhPos);
    // An invalid forehand leaves no leader, so seatToMove reports no seat until one is set.
    AUSP = static_cast<std::int8_t>(isValidSeat(distribution.vhPos) ? distribution.vhPos : SEAT_NONE);
    recordDealAsDealt();
}

void SPIELKARTEN::setUpFromGame(const StoredGameCards& game)
{
    if (game.deal.isValid()) {
        setUpFromDeal(game.deal);
        return;
    }
    // No valid deal: the hands come from the starting hands on the pile, which for the declarer
    // already reflect the pick-up and push.
    dealCounter = DEALT;
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat)
        hands[seat].setCardSet(game.pile.startingHandOf(seat).cardSet());
    const bool dealtSkatKnown = game.skat.isComplete();
    // The declarer's hand regains the laid-away cards and loses the dealt skat. For example, if
    // the declarer picked up A and B and laid away C and D, the hand gets C and D back and drops A
    // and B. Ramsch skips this step.
    if (game.gameType != GAME_RAMSCH && dealtSkatKnown && isValidSeat(game.declarer)) {
        EINBLATT& own = hands[game.declarer];
        own.setCardSet((own.cardSet() | game.pile.skat().cardSet()) & ~game.skat.cardSet());
    }
    skat = dealtSkatKnown ? game.skat : game.pile.skat();
    pile.setVh(game.pile.vh());
    AUSP = static_cast<std::int8_t>(isValidSeat(game.pile.vh()) ? game.pile.vh() : SEAT_NONE);
    // A set-up that does not account for all 32 cards exactly once is dropped and replaced by
    // empty hands and trick.
    if (isConsistent()) {
        recordDealAsDealt();
    } else {
        clearPlay();
    }
}

void SPIELKARTEN::clearPlay()
{
    for (auto& h : hands)
        h.clearCards();
    trick.clear();
    AUSP = SEAT_NONE;
}

void SPIELKARTEN::takeSkatCard(Seat seat, CardId id)
{
    // Places are 1 and 2; a card not found in the skat changes nothing.
    if (!isValidSeat(seat) || id == NO_CARD)
        return;
    for (int place = 1; place <= 2; ++place)
        if (skat.cardId(place) == id) {
            skat.setCard(place, NO_CARD);
            hands[seat].addCard(id);
            return;
        }
}

void SPIELKARTEN::putCardIntoSkat(Seat seat, CardId id)
{
    if (!isValidSeat(seat) || !hands[seat].hasCard(id))
        return;
    // With both places taken the card stays in the hand: no card gets lost.
    for (int place = 1; place <= 2; ++place)
        if (skat.cardId(place) == NO_CARD) {
            hands[seat].removeCard(id);
            skat.setCard(place, id);
            return;
        }
}

void SPIELKARTEN::pushSkat(Seat seat, const SKAT& laidAway)
{
    putCardIntoSkat(seat, laidAway.cardId(1));
    putCardIntoSkat(seat, laidAway.cardId(2));
    recordDealAfterPush();
}

void SPIELKARTEN::recordDealAfterPush()
{
    pile.setSkat(skat);
    fillDeal(
        dealAfterPush, [this](Seat seat) { return hands[seat].cardSet(); }, skat, pile.vh());
    pushRecorded = true;
}

// The seat to move is the leader plus the number of cards already in the trick.
Seat SPIELKARTEN::seatToMove() const { return isValidSeat(leader()) ? trickSeat(trick.count()) : SEAT_NONE; }

void SPIELKARTEN::playCard(CardId id)
{
    const Seat seat = seatToMove();
    // Only an id with a card mask is played; a fourth card is refused.
    if (seat == SEAT_NONE || trick.count() >= 3 || cardMaskOfId(id) == 0)
        return;
    hands[seat].removeCard(id);
    trick.addCard(id);
}

Seat SPIELKARTEN::collectTrick(GameType type, Seat declarer)
{
    if (!trick.isComplete() || !isValidSeat(leader()))
        return SEAT_NONE;
    const Seat taker = trickSeat(trick.winner(type));
    // In Ramsch every trick goes under the declarer party.
    const Party party = taker == declarer || type == GAME_RAMSCH ? PARTY_DECLARER : PARTY_DEFENDERS;
    // If the pile refuses the trick, it stays on the table and the leader is unchanged.
    if (!pile.addToParty(party, trick, leader(), taker))
        return SEAT_NONE;
    trick.clear();
    AUSP = static_cast<std::int8_t>(taker);
    return taker;
}

void SPIELKARTEN::returnTrickToHands()
{
    if (!isValidSeat(leader()))
        return;
    // Cards go back from the last one played; the leader is kept for the next trick.
    for (int place = trick.count() - 1; place >= 0; --place)
        hands[trickSeat(place)].addCard(trick.card(place)->id());
    trick.clear();
}

void SPIELKARTEN::undoToSeat()
{
    // The seat to move is fixed before anything is undone; the loop below stops once that seat has
    // its card back.
    const Seat target = seatToMove();
    if (target == SEAT_NONE)
        return;
    returnTrickToHands();
    const int last = pile.trickCount();
    if (last < 1)
        return;
    const Party party = pile.partyOfTrick(last);
    const STICH reopened = pile.removeLastTrick(party);
    if (reopened.count() != 3)
        return;
    trick = reopened;
    // The reopened trick's leader is the taker of the trick before it or, for the first trick, the
    // forehand; it falls back to seat 0.
    const Seat leader = pile.trickCount() >= 1 ? pile.takerOfTrick(pile.trickCount()) : pile.vh();
    AUSP = static_cast<std::int8_t>(isValidSeat(leader) ? leader : 0);
    // Back from the last card until the target seat holds its card again.
    for (int place = 2; place >= 0; --place) {
        const Seat seat = trickSeat(place);
        hands[seat].addCard(trick.card(place)->id());
        trick.removeLastCard();
        if (seat == target)
            break;
    }
}

int SPIELKARTEN::cardStateOpen(Seat seat, CardId id) const
{
    int state = CARD_ELSEWHERE;
    // A card in the trick overrides a hand; a card in no hand and not in the trick (pile or skat)
    // reads as elsewhere.
    for (Seat s = SEAT_0; s < SEAT_COUNT; ++s)
        if (hands[s].hasCard(id))
            state = s == seat ? CARD_IN_OWN_HAND : CARD_IN_OTHER_HAND;
    if ((trick.cardSet() & cardMaskOfId(id)) != 0)
        state = CARD_IN_TRICK;
    return state;
}

int SPIELKARTEN::cardStateForSeat(CardId id, Seat seat) const
{
    // Cards this seat cannot see, the skat included, read as in another hand; only the pile and
    // the trick are visible to all.
    int state = CARD_IN_OTHER_HAND;
    if (isValidSeat(seat) && hands[seat].hasCard(id))
        state = CARD_IN_OWN_HAND;
    else if (pile.containsCard(id))
        state = CARD_ELSEWHERE;
    if ((trick.cardSet() & cardMaskOfId(id)) != 0)
        state = CARD_IN_TRICK;
    return state;
}

bool SPIELKARTEN::isConsistent() const
{
    // Counts are indexed by the card's bit, so a card found twice shows up as a 2.
    std::array<int, 32> found{};
    int total = 0;
    auto count = [&](CardId id) {
        const CardSet mask = cardMaskOfId(id);
        if (mask != 0) {
            ++found[lowestBit(mask)];
            ++total;
        }
    };
    for (const auto& h : hands)
        for (CardSet rest = h.cardSet(); rest != 0;)
            count(cardIdOfBit(popLowest(rest)));
    for (int place = 0; place < trick.count(); ++place)
        count(trick.card(place)->id());
    for (Party party : {PARTY_DECLARER, PARTY_DEFENDERS})
        for (int place = 1; place <= pile.recordCount(party); ++place)
            count(pile.recordCard(party, place));
    // The skat is counted only while the declarer party has no cards on the pile.
    if (pile.recordCount(PARTY_DECLARER) == 0) {
        count(skat.cardId(1));
        count(skat.cardId(2));
    }
    // No cards at all is consistent only before any dealing.
    if (total == 0)
        return dealCounter == 0;
    if (total != CARDS_IN_DECK)
        return false;
    for (int n : found)
        if (n != 1)
            return false;
    return true;
}

CardSet SPIELKARTEN::cardsEverHeldBy(Seat seat) const
{
    // The seat must be valid: hands is indexed without a check.
    CardSet cards = hands[seat].cardSet() | pile.startingHandOf(seat).cardSet();
    if (isValidSeat(leader()))
        for (int place = 0; place < trick.count(); ++place)
            if (trickSeat(place) == seat)
                cards |= trick.card(place)->bitMask();
    return cards;
}

void SPIELKARTEN::rebuildDeals()
{
    rebuildDealParts();
    // A game read back is repeated like one dealt in this run, once its
    // deal is whole again.
    dealtRecorded = dealAsDealt.isValid();
}

void SPIELKARTEN::restoreDealtSkat(const SKAT& dealt, Seat declarer)
{
    if (!isValidSeat(declarer) || !dealt.isComplete())
        return;
    KARTENVERTEILUNG deal = dealAsDealt;
    EINBLATT_SORTIERBAR& own = deal.hands[declarer];
    // Whatever the declarer holds now or laid away (on the pile once play
    // began, in the skat before), less the two cards picked up.
    own.assignCards((own.cardSet() | pile.skat().cardSet() | skat.cardSet()) & ~dealt.cardSet());
    deal.skat = dealt;
    if (!deal.isValid())
        return;
    dealAsDealt = deal;
    dealtRecorded = true;
}

void SPIELKARTEN::rebuildDealParts()
{
    if (!isConsistent() || !isValidSeat(pile.vh()))
        return;
    const auto everHeld = [this](Seat seat) { return cardsEverHeldBy(seat); };
    // Two or more declarer records mean the push happened, so the ever-held hands form the deal
    // after the push, with the pile's skat.
    if (pile.recordCount(PARTY_DECLARER) >= 2) {
        fillDeal(dealAfterPush, everHeld, pile.skat(), pile.vh());
        pushRecorded = true;
    }
    if (pushRecorded)
        dealAsDealt = dealAfterPush;
    else
        fillDeal(dealAsDealt, everHeld, pile.skat(), pile.vh());
    // The dealt skat can only be put back when the reconstructed hands and the current skat hold
    // cards.
    if (dealAsDealt.hands[0].cardCount() == 0 || skat.cardId(1) == NO_CARD)
        return;
    dealAsDealt.skat = skat;
    Seat declarer = SEAT_NONE;
    // The declarer is taken to be the first seat whose reconstructed hand contains a current skat
    // card.
    for (Seat seat = SEAT_0; seat < SEAT_COUNT && declarer == SEAT_NONE; ++seat)
        if ((dealAsDealt.hands[seat].cardSet() & skat.cardSet()) != 0)
            declarer = seat;
    if (declarer == SEAT_NONE)
        return;
    EINBLATT_SORTIERBAR& own = dealAsDealt.hands[declarer];
    const SKAT laidAway = pile.skat();
    // Laid-away cards already in the hand are not added twice.
    for (int place = 1; place <= 2; ++place)
        if (!own.hasCard(laidAway.cardId(place)))
            own.addCard(laidAway.cardId(place));
    for (int place = 1; place <= 2; ++place)
        own.removeCard(skat.cardId(place));
}

void SPIELKARTEN::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument&) const
{
    for (const auto& h : hands)
        vordix::xml::appendStream(element, h.asSerializable());
    vordix::xml::appendStream(element, pile);
    vordix::xml::appendStream(element, trick.asSerializable());
    // Before the first deal step the skat is written empty.
    vordix::xml::appendStream(element, dealCounter >= 1 ? skat : SKAT());
    vordix::xml::setIntAttribute(element, "AUSP", leader());
}

bool SPIELKARTEN::readParts(const tinyxml2::XMLElement& element, const tinyxml2::XMLDocument& document)
{
    const auto* handElement = element.FirstChildElement("EINBLATT");
    // Missing hand elements leave the remaining hands empty.
    for (auto& h : hands) {
        EINBLATT_SERIALIZABLE readHand;
        if (handElement) {
            readHand.read(handElement, document);
            handElement = handElement->NextSiblingElement("EINBLATT");
        }
        h = readHand;
    }
    pile.clear();
    bool ok = true;
    if (const auto* pileElement = element.FirstChildElement("STAPEL"))
        ok = pile.read(pileElement, document);
    STICH_SERIALIZABLE readTrick;
    if (const auto* trickElement = element.FirstChildElement("STICH"))
        readTrick.read(trickElement, document);
    trick = readTrick;
    skat.clear();
    if (const auto* skatElement = element.FirstChildElement("SKAT"))
        skat.read(skatElement, document);
    const int ausp = vordix::xml::intAttribute(&element, "AUSP", 0);
    // The leader must lie between SEAT_NONE and seat 2; any other value fails the whole read.
    ok = ok && ausp >= SEAT_NONE && ausp <= 2;
    AUSP = static_cast<std::int8_t>(ok ? ausp : SEAT_NONE);
    return ok;
}

bool SPIELKARTEN::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument& document)
{
    if (element == nullptr)
        return false;
    const bool ok = readParts(*element, document);
    const int handCards = hands[0].cardCount() + hands[1].cardCount() + hands[2].cardCount();
    // With no declarer cards on the pile, an empty first hand or all 32 cards in the hands means
    // no separate skat is held, so it is cleared.
    if (pile.recordCount(PARTY_DECLARER) == 0 && (hands[0].isEmpty() || handCards == CARDS_IN_DECK))
        skat.clear();
    // Any play on the pile or any cards in the first hand count as fully dealt, which isConsistent
    // needs for a non-empty state.
    if (pile.recordCount(PARTY_DECLARER) > 0 || !hands[0].isEmpty())
        dealCounter = DEALT;
    if (ok)
        rebuildDeals();
    // A failed or inconsistent read leaves empty hands and trick and no leader; the pile and skat
    // keep what was read.
    if (!ok || !isConsistent()) {
        clearPlay();
        return false;
    }
    return true;
}
