// The user's hand keeps the order the sorting settings give the game that
// is played: with "Trumpffarbe bei den Buben" (the settings' default) the
// trump suit stands next to the jacks from the moment it is chosen on the
// announcement panel to the last card.

#include "skat/engine/Karte.h"
#include "tests/app/user_at_the_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace app_test;

namespace {

// The deal of strongHandFor with its clubs and the given suit changed
// over: the user holds the four jacks and long cards of that suit.
KARTENVERTEILUNG strongHandIn(Suit suit, Seat user)
{
    KARTENVERTEILUNG clubs = strongHandFor(user);
    KARTENVERTEILUNG deal;
    const auto swapped = [suit](CardId card) {
        const Suit own = suitOfCardId(card);
        if (rankOfCardId(card) == RANK_JACK || (own != SUIT_CLUBS && own != suit))
            return card;
        return makeCardId(own == SUIT_CLUBS ? suit : SUIT_CLUBS, rankOfCardId(card));
    };
    for (std::size_t seat = 0; seat < 3; ++seat)
        for (int place = 1; place <= clubs.hands[seat].cardCount(); ++place)
            deal.hands[seat].addCard(swapped(clubs.hands[seat].cardIdAt(place)));
    deal.skat = SKAT(swapped(clubs.skat.cardId(1)), swapped(clubs.skat.cardId(2)));
    deal.vhPos = clubs.vhPos;
    return deal;
}

// The cards of the hand in the order the user sees them, as codes.
std::string order(const EINBLATT_SORTIERBAR& hand)
{
    std::string codes;
    for (int place = 1; place <= hand.cardCount(); ++place) {
        const CardId card = hand.cardIdAt(place);
        codes +=
            std::string(codes.empty() ? "" : " ") + suitLetter(suitOfCardId(card)) + rankCharOf(rankOfCardId(card));
    }
    return codes;
}

// Whether the trumps of the game stand together at the front of the hand
// (the jacks first, high cards first as the default sorting has it).
bool trumpsLeadTheHand(const EINBLATT_SORTIERBAR& hand, GameType type)
{
    const CardSet trumps = trumpMask(type);
    bool inTrumps = true;
    for (int place = 1; place <= hand.cardCount(); ++place) {
        const bool trump = (cardMaskOfId(hand.cardIdAt(place)) & trumps) != 0;
        if (trump && !inTrumps)
            return false;
        inTrumps = trump;
    }
    return true;
}

} // namespace

// For each suit game: chosen on the panel, announced, and at every card of
// the user, the trump suit stands next to the jacks; also while the bid
// value calculator, opened in the middle of the play, shows another game.
TEST_F(GameAtTheTable, TheTrumpSuitStaysNextToTheJacksThroughTheGame)
{
    const std::pair<GameType, Suit> games[] = {{GAME_CLUBS, SUIT_CLUBS},
                                               {GAME_SPADES, SUIT_SPADES},
                                               {GAME_HEARTS, SUIT_HEARTS},
                                               {GAME_DIAMONDS, SUIT_DIAMONDS}};
    UserAtTheTable user(app);
    for (const auto& [type, suit] : games) {
        SCOPED_TRACE("game type " + std::to_string(type));
        sink->answer = vordix::MessageAnswer::Yes;
        ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandIn(suit, user.seat())));
        ASSERT_TRUE(user.playUntil(REQUEST_ANNOUNCE));
        const EINBLATT_SORTIERBAR& hand = app.mainWindow().views().ownHand().shownHand();
        ASSERT_TRUE(user.choose(type, false));
        EXPECT_TRUE(trumpsLeadTheHand(hand, type)) << "chosen on the panel: " << order(hand);
        ASSERT_TRUE(user.click("F_spe_ok"));
        int cards = 0;
        for (PlayerRequest step = user.nextStep(); step != REQUEST_CONFIRM_SETTLEMENT; step = user.nextStep()) {
            ASSERT_NE(step, REQUEST_NONE) << "the table waits for the user";
            if (step == REQUEST_PLAY_CARD) {
                ++cards;
                EXPECT_TRUE(trumpsLeadTheHand(hand, type)) << "card " << cards << ": " << order(hand);
                if (cards == 2) {
                    EXPECT_TRUE(user.pressOnTheCalculator(app, "F_rwk_null")) << "the null game in the calculator";
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(trumpsLeadTheHand(hand, type)) << "the calculator open: " << order(hand);
                }
            }
            ASSERT_TRUE(user.answer(step)) << step;
        }
        EXPECT_EQ(cards, 10);
    }
}
