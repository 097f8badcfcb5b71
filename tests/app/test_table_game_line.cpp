// The line in the table's corner and the game's title keep what was said,
// played as a user plays: the bid reached stays while the user announces a
// hand game, and a hand game announced Schneider reads "Hand" in both.

#include "skat/app/SkatText.h"
#include "skat/ui/TableTexts.h"
#include "tests/app/user_at_the_table.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

// The corner line as the window builds it now.
std::wstring cornerLine(TestApplication& app, UserAtTheTable& user)
{
    table_texts::InfoLineContext context;
    context.inputMode = user.controller().input().mode;
    context.biddingMode = app.mainWindow().views().biddingController().mode();
    context.offeredValue = app.mainWindow().views().biddingController().value();
    return table_texts::gameInfoLine(TableSnapshot(user.table()), context);
}

bool contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

} // namespace

TEST_F(GameAtTheTable, TheGameLineKeepsTheBidAndTheHandGame)
{
    UserAtTheTable user(app);
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    ASSERT_TRUE(user.playUntil(REQUEST_SKAT_OR_HAND));
    const std::wstring bid =
        skat::text(TextKey::Status_Gereiz_Wert) + L" " + std::to_wstring(TableSnapshot(user.table()).record().GEREIZT);
    EXPECT_TRUE(contains(cornerLine(app, user), bid)) << vordix::toUtf8(cornerLine(app, user));

    user.report(UserAction::of(UserAction::PLAY_HAND));
    ASSERT_EQ(user.nextStep(), REQUEST_ANNOUNCE_HAND);
    EXPECT_TRUE(contains(cornerLine(app, user), bid))
        << "while the hand game is announced: " << vordix::toUtf8(cornerLine(app, user));

    // Clubs hand, Schneider announced.
    ASSERT_TRUE(within(5000, [&] {
        QCoreApplication::processEvents();
        return user.click("F_sph_kreuz");
    }));
    ASSERT_TRUE(user.click("F_sph_sn_ang"));
    ASSERT_TRUE(user.click("F_sph_ok"));
    ASSERT_EQ(user.nextStep(), REQUEST_PLAY_CARD);
    const std::wstring game = SKAT_TEXT::instance().gameTypeName(GAME_CLUBS) + L" " + skat::text(TextKey::Element_Hand)
                              + L" " + skat::text(TextKey::Element_schneider_ang);
    const std::wstring line = cornerLine(app, user);
    EXPECT_TRUE(contains(line, skat::text(TextKey::Status_Du_spielst) + L" " + game)) << vordix::toUtf8(line);
    const std::wstring title =
        table_texts::gameTitle(TableSnapshot(user.table()), user.controller().input().mode, true, false, 0);
    EXPECT_TRUE(contains(title, game)) << vordix::toUtf8(title);
}
