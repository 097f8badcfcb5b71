// Quit at a step the user takes, from the first bid to the first card, and
// started again: the table shows what it showed before the quit. The
// others' words of the bidding stand beside their seats as they stood, the
// window expects of the user what it expected (its input mode) and the
// menu offers what it offered.

#include "skat/shell/MenuState.h"
#include "tests/app/user_at_the_table.h"

#include <gtest/gtest.h>

#include <string>

using namespace app_test;

namespace {

// What the table shows at a moment, as far as a restart must keep it.
struct TableMoment {
    std::array<std::string, 3> words; // each seat's balloon, by seat; empty when none
    InputMode mode = INPUT_NONE;
    MenuStates menu;

    static TableMoment of(TestApplication& app)
    {
        TableMoment moment;
        const auto& balloons = app.mainWindow().texts().balloons().seatTexts();
        for (std::size_t seat = 0; seat < 3; ++seat)
            if (balloons[seat].shown)
                moment.words[seat] = vordix::toUtf8(balloons[seat].text);
        moment.mode = app.mainWindow().windowController()->input().mode;
        moment.menu = menuStatesFor(app.menuInputs());
        return moment;
    }
    bool anyWords() const { return !words[0].empty() || !words[1].empty() || !words[2].empty(); }
};

struct QuitStep {
    const char* name;
    bool userDeclares;
    bool playsHand; // at the skat or hand, "Hand spielen"
    PlayerRequest quitAt;
    bool othersSpoke; // the others' words of the bidding stand at that step
};

class QuitAndRestart : public GameAtTheTable, public testing::WithParamInterface<QuitStep> { };

} // namespace

TEST_P(QuitAndRestart, TheTableShowsWhatItShowedBefore)
{
    const QuitStep& c = GetParam();
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongGameFor(user.seat(), c.userDeclares)));
    ASSERT_TRUE(user.playOnTo(c.quitAt, c.playsHand)) << "the table waits for the user at step " << c.quitAt;
    const TableMoment before = TableMoment::of(app);
    EXPECT_EQ(before.anyWords(), c.othersSpoke);

    TestApplication started;
    ASSERT_TRUE(quitAndStartAgain(app, started, dir / "data/SKAT"));
    UserAtTheTable again(started);
    ASSERT_EQ(again.nextStep(), c.quitAt) << "the game goes on where it stood";
    ASSERT_TRUE(again.standsAt(c.quitAt));
    const TableMoment after = TableMoment::of(started);
    for (std::size_t seat = 0; seat < 3; ++seat)
        EXPECT_EQ(after.words[seat], before.words[seat]) << "the words of seat " << seat;
    EXPECT_EQ(after.mode, before.mode) << "what the window expects of the user";
    for (int group = 0; group < MENU_GROUP_COUNT; ++group)
        EXPECT_EQ(after.menu.group[static_cast<std::size_t>(group)], before.menu.group[static_cast<std::size_t>(group)])
            << "menu group " << group;
    EXPECT_EQ(after.menu.analysisEnabled, before.menu.analysisEnabled);
    sink->answer = vordix::MessageAnswer::Yes;
    SKAT_SERVER::instance().stopRunningGame();
    started.shutdown();
}

INSTANTIATE_TEST_SUITE_P(EachStepToTheFirstCard, QuitAndRestart,
                         testing::Values(QuitStep{"DeclarersBid", true, false, REQUEST_BID, true},
                                         QuitStep{"DefendersBid", false, false, REQUEST_BID, true},
                                         QuitStep{"SkatOrHand", true, false, REQUEST_SKAT_OR_HAND, true},
                                         QuitStep{"HandGameToAnnounce", true, true, REQUEST_ANNOUNCE_HAND, true},
                                         QuitStep{"SkatTakenUp", true, false, REQUEST_DISCARD, false},
                                         QuitStep{"TwoCardsPutAway", true, false, REQUEST_ANNOUNCE, false},
                                         QuitStep{"DeclarersFirstCard", true, false, REQUEST_PLAY_CARD, false},
                                         QuitStep{"DefendersFirstCard", false, false, REQUEST_PLAY_CARD, false}),
                         [](const testing::TestParamInfo<QuitStep>& info) { return info.param.name; });
