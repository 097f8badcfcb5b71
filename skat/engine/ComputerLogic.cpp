/*
 * Builds the per-seat game snapshot, supplies the fallback player logic, makes reproducible hints
 * and keeps the registered logic factory. The table copies its cards and record into a
 * GameSnapshot, and the logic's methods answer from that copy alone. hintCard reseeds the logic
 * from a hash of the snapshot before asking, so equal states give equal hints. createComputerLogic
 * uses the registered factory and falls back to the base PLAYER_LOGIK.
 */
#include "skat/engine/ComputerLogic.h"

#include <mutex>

void GameSnapshot::take(const SPIELKARTEN& tableCards, const SPIELSTRUCT& tableRecord, Seat ownSeat)
{
    seat = ownSeat;
    cards = tableCards;
    record = tableRecord.core();
    const STAPEL& pile = tableCards.pile;
    trickCount = static_cast<std::int8_t>(pile.trickCount());
    // Slots past trickCount are cleared, so a reused snapshot keeps no tricks from an earlier
    // take; with three tricks, slots 0..2 hold tricks 1..3.
    for (int n = 1; n <= STAPEL::MAX_TRICKS; ++n)
        tricks[static_cast<std::size_t>(n - 1)] =
            n <= trickCount ? PlayedTrick{pile.trick(n).code(), static_cast<std::int8_t>(pile.leaderOfTrick(n))}
                            : PlayedTrick{};
    // Only the declarer's own snapshot shows the skat; every other seat gets 0.
    laidAway = isValidSeat(ownSeat) && ownSeat == tableRecord.ALLEIN ? pile.skat().cardSet() : 0u;
}

CardSet GameSnapshot::legalCards() const
{
    const CardSet own = hand();
    if (cards.trick.isEmpty())
        return own;
    return EINBLATT::legalCards(own, trickCardBit(cards.trick.code(), 0), gameType());
}

CardSet GameSnapshot::playedCards() const
{
    CardSet played = cards.trick.cardSet();
    for (int n = 0; n < trickCount; ++n)
        played |= STICH(tricks[static_cast<std::size_t>(n)].code, 3).cardSet();
    return played;
}

PLAYER_LOGIK::~PLAYER_LOGIK() = default;

GameProposal PLAYER_LOGIK::proposeGame(const GameSnapshot&) { return {}; }

DiscardPair PLAYER_LOGIK::chooseDiscard(const GameSnapshot& game, const GameProposal&)
{
    // The two lowest cards of the hand.
    CardSet hand = game.hand();
    DiscardPair pair;
    // Lowest bits come first, so a hand holding the diamonds seven and eight puts those two away.
    // A one-card hand fills only first.
    if (hand != 0)
        pair.first = cardIdOfBit(popLowest(hand));
    if (hand != 0)
        pair.second = cardIdOfBit(popLowest(hand));
    return pair;
}

GameProposal PLAYER_LOGIK::proposalAfterDiscard(const GameSnapshot&, const GameProposal& proposal) { return proposal; }

GameProposal PLAYER_LOGIK::proposalAfterPutAway(const GameSnapshot&, const GameProposal& proposal) { return proposal; }

CardId PLAYER_LOGIK::chooseCard(const GameSnapshot&) { return NO_CARD; }

int PLAYER_LOGIK::evaluation(const GameSnapshot&) { return 0; }

void PLAYER_LOGIK::seedSearch(std::uint32_t) { }

namespace {

// A seed from what the seat knows of the game: its hand and what it laid
// away, the tricks so far with their leaders, the trick on the table, the
// game and its declarer.
std::uint32_t stateSeed(const GameSnapshot& game)
{
    // FNV-1a: the 32-bit offset basis and prime, mixing each value as eight bytes, lowest first.
    std::uint32_t seed = 2166136261u;
    const auto mix = [&seed](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            seed ^= static_cast<std::uint32_t>((value >> (8 * byte)) & 0xffu);
            seed *= 16777619u;
        }
    };
    // The +1 maps SEAT_NONE to 0 before the unsigned cast.
    mix(static_cast<std::uint64_t>(game.seat + 1));
    mix(game.hand());
    mix(game.laidAway);
    for (int t = 0; t < game.trickCount && t < static_cast<int>(game.tricks.size()); ++t) {
        const PlayedTrick& trick = game.tricks[static_cast<std::size_t>(t)];
        // The leader sits in the low byte under the shifted code; the uint8 cast keeps -1 from
        // spreading into the code bits.
        mix((static_cast<std::uint64_t>(trick.code) << 8) | static_cast<std::uint8_t>(trick.leader));
    }
    mix((static_cast<std::uint64_t>(game.cards.trick.code()) << 8) | static_cast<std::uint8_t>(game.cards.AUSP));
    mix((static_cast<std::uint64_t>(game.record.SPIELART.SPIEL_TYP) << 16)
        | (static_cast<std::uint64_t>(game.record.SPIELART.GEWINN_STUFE) << 8)
        | static_cast<std::uint8_t>(game.record.declarer()));
    return seed;
}

} // namespace

CardId hintCard(PLAYER_LOGIK& logic, const GameSnapshot& game)
{
    // Computer seats call chooseCard directly and keep their running draws.
    logic.seedSearch(stateSeed(game));
    return logic.chooseCard(game);
}

namespace {
std::mutex factoryMutex;
PlayerLogicFactory& factorySlot()
{
    static PlayerLogicFactory factory;
    return factory;
}
} // namespace

void setComputerLogicFactory(PlayerLogicFactory factory)
{
    std::lock_guard lock(factoryMutex);
    factorySlot() = std::move(factory);
}

std::unique_ptr<PLAYER_LOGIK> createComputerLogic()
{
    PlayerLogicFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        // The factory is copied under the lock and called after it is released.
        factory = factorySlot();
    }
    // A factory that returns null also gets the fallback.
    if (factory)
        if (auto logic = factory())
            return logic;
    return std::make_unique<PLAYER_LOGIK>();
}
