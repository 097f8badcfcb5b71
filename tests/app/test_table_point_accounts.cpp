// "Punktekonten" in a free game: the accounts under the two trick piles
// count what the user has seen. The skat counts for the declarer, but the
// skat of a hand game, which nobody has seen, and the two cards a computer
// declarer laid away are left out until the settlement; the two cards the
// user laid away count from the moment they lie there.

#include "skat/app/SkatText.h"
#include "skat/engine/Karte.h"
#include "skat/shell/MenuCommands.h"
#include "skat/ui/StapelView.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

using namespace app_test;

namespace {

// The card points of a set of cards.
int pointsOf(CardSet cards)
{
    int points = 0;
    for (; cards != 0; cards &= cards - 1)
        points += std::max(0, cardById(cardIdOfBit(lowestBit(cards)))->points());
    return points;
}

// The numbers the accounts show under the declarer's pile (stack 0) and
// the defenders' (stack 1); none where no account is shown.
std::pair<std::optional<int>, std::optional<int>> accountsShown(TestApplication& app)
{
    const std::wstring word = L" " + skat::text(TextKey::Stapel_Punkte);
    std::pair<std::optional<int>, std::optional<int>> shown;
    for (const STAPEL_VIEW::Label& label : app.mainWindow().views().pileView().labels()) {
        if (label.text.size() <= word.size() || label.text.compare(label.text.size() - word.size(), word.size(), word))
            continue;
        const int points = std::stoi(label.text.substr(0, label.text.size() - word.size()));
        (label.stack == 0 ? shown.first : shown.second) = points;
    }
    return shown;
}

} // namespace

TEST_F(GameAtTheTable, ThePointAccountsShowNoSkatTheUserHasNotSeen)
{
    UserAtTheTable user(app);
    VORDIX_MESSAGE accounts(MESSAGE_COMMAND);
    accounts.commandId = menu::POINTS;
    const struct {
        const char* name;
        bool userDeclares;
        bool hand;
    } cases[] = {
        {"the user plays hand", true, true},
        {"the user takes up the skat", true, false},
        {"a computer player declares", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user's strong hand; the skat is worth 4.
        KARTENVERTEILUNG deal = dealFrom(
            {"KB PB HB CB KA K1 KK KD K9 HA", "PA P1 PK PD P9 P8 H1 H7 HD H9", "CA C1 CK CD C9 C8 C7 H8 P7 K8"},
            "HK K7", user.seat());
        if (!c.userDeclares)
            std::swap(deal.hands[user.seat()], deal.hands[seatAfter(user.seat(), 1)]);
        sink->answer = vordix::MessageAnswer::Yes;
        ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(deal));
        if (!app.mainWindow().views().pileController().pointsLabels())
            app.executeCommand(accounts);
        ASSERT_TRUE(app.mainWindow().views().pileController().pointsLabels());

        bool laidAwayByUser = false;
        int looked = 0;
        // What the accounts must say now: the tricks each side took, the
        // skat with the declarer's once the user has seen it.
        const auto expectTheAccountsOfWhatWasSeen = [&](const std::string& when, bool settled) {
            const TableSnapshot now(user.table());
            const STAPEL& pile = now.cards().pile;
            int taken[2] = {0, 0};
            bool took[2] = {false, false};
            for (int n = 1; n <= pile.trickCount(); ++n) {
                const int party = pile.partyOfTrick(n);
                ASSERT_TRUE(party == PARTY_DECLARER || party == PARTY_DEFENDERS) << "trick " << n;
                taken[party] += pointsOf(pile.trick(n).cardSet());
                took[party] = true;
            }
            const bool skatSeen = settled || laidAwayByUser;
            const int skat = skatSeen ? pointsOf(pile.skat().cardSet()) : 0;
            const bool skatThere = skatSeen && pile.skat().isComplete();
            // No account before the game is announced.
            const GameType type = now.record().SPIELART.SPIEL_TYP;
            const bool announced = type >= GAME_CLUBS && type <= GAME_GRAND_OUVERT;
            const auto [declarer, defenders] = accountsShown(app);
            EXPECT_EQ(declarer, announced && (took[PARTY_DECLARER] || skatThere)
                                    ? std::optional(taken[PARTY_DECLARER] + skat)
                                    : std::nullopt)
                << when;
            EXPECT_EQ(defenders,
                      announced && took[PARTY_DEFENDERS] ? std::optional(taken[PARTY_DEFENDERS]) : std::nullopt)
                << when;
            ++looked;
        };
        for (PlayerRequest step = user.nextStep(); step != REQUEST_CONFIRM_SETTLEMENT; step = user.nextStep()) {
            ASSERT_NE(step, REQUEST_NONE) << "the table waits for the user";
            expectTheAccountsOfWhatWasSeen("step " + std::to_string(step), false);
            if (step == REQUEST_SKAT_OR_HAND) {
                user.report(UserAction::of(c.hand ? UserAction::PLAY_HAND : UserAction::TAKE_SKAT));
            } else if (step == REQUEST_DISCARD) {
                ASSERT_TRUE(user.answer(step));
                laidAwayByUser = true;
            } else {
                ASSERT_TRUE(user.answer(step)) << step;
            }
        }
        ASSERT_TRUE(within(5000, [&] {
            QCoreApplication::processEvents();
            return user.controller().input().mode == INPUT_GAME_RESULT;
        }));
        expectTheAccountsOfWhatWasSeen("the settlement", true);
        EXPECT_GE(looked, 11) << "every card of the user and the settlement";
        const TableSnapshot end(user.table());
        EXPECT_EQ(end.record().declarer() == user.seat(), c.userDeclares);
        if (c.userDeclares) {
            EXPECT_EQ(end.record().SPIELART.GEWINN_STUFE >= WIN_LEVEL_HAND, c.hand);
        }
    }
}
