// The box beside the table says what is happening now: played as a user
// plays, a whole game with the suggestions on and an exercise are stopped
// at every step the user takes (each bid, the skat, each card put away,
// the announcement, each card and each trick taken), and each time the box
// says what the table would say of that very moment.

#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "skat/shell/MenuCommands.h"
#include "skat/ui/StatusAdvice.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Folder.h"
#include "vordix/Message.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

using namespace app_test;

// A game of the card-deal editor with the suggestions on: the advice
// follows the bidding, the skat, each card put away, the announcement and
// every card; a proposed card that was played leaves the box.
TEST_F(GameAtTheTable, TheSuggestionsFollowEveryStepOfAGame)
{
    UserAtTheTable user(app);
    SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat()));
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    app.executeCommand(suggestions);
    ASSERT_TRUE(user.controller().isAnalysisShown());

    int cards = 0, advisedCards = 0, tricks = 0;
    bool putAway = false, announced = false;
    for (PlayerRequest step = user.nextStep(); step != REQUEST_CONFIRM_SETTLEMENT; step = user.nextStep()) {
        ASSERT_NE(step, REQUEST_NONE) << "the table waits for the user";
        const std::string name = "step " + std::to_string(step);
        user.expectTheBoxSaysWhatHappensNow(name);
        switch (step) {
        case REQUEST_BID:
            EXPECT_NE(user.shown().find(status_advice::biddingAdvice(user.player(), TableSnapshot(user.table()))),
                      std::wstring::npos);
            user.bid(true);
            break;
        case REQUEST_SKAT_OR_HAND: user.report(UserAction::of(UserAction::TAKE_SKAT)); break;
        case REQUEST_DISCARD: {
            ASSERT_TRUE(within(5000, [&] {
                QCoreApplication::processEvents();
                return user.controller().input().mode == INPUT_PUT_AWAY;
            }));
            user.expectTheBoxSaysWhatHappensNow("the skat taken up");
            EXPECT_NE(user.shown().find(skat::text(TextKey::Tipp_Druecke)), std::wstring::npos)
                << "the cards to put away are named";
            user.putAway(user.controller().input().discardProposal);
            EXPECT_EQ(user.shown().find(skat::text(TextKey::Tipp_Druecke)), std::wstring::npos)
                << "once both lie there the advice on them is done";
            putAway = true;
            break;
        }
        case REQUEST_ANNOUNCE:
            EXPECT_FALSE(user.shown().empty()) << "the game to announce";
            ASSERT_TRUE(user.announce(user.player().proposal().type, false));
            announced = true;
            break;
        case REQUEST_PLAY_CARD: {
            ++cards;
            advisedCards += !user.shown().empty();
            user.playCard(user.cardToPlay());
            break;
        }
        case REQUEST_CONFIRM_TRICK:
            ++tricks;
            user.report(UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME));
            break;
        default: FAIL() << "the table asks for " << step;
        }
    }
    EXPECT_TRUE(putAway && announced) << "the user was the declarer";
    EXPECT_EQ(cards, 10);
    EXPECT_EQ(tricks, 10);
    EXPECT_GT(advisedCards, 0) << "card play has its advice";
}

// An exercise played on its stored play: the bidding's commentary during
// the bidding, then at every card and every trick taken the commentary of
// the trick now being played, never an earlier one.
TEST_F(GameAtTheTable, AnExercisesCommentaryFollowsEveryTrick)
{
    LISTE exercises;
    VORDIX_FOLDER where;
    where.setPath(WIN_FILEPATH::fromFsPath(fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien"));
    ASSERT_EQ(exercises.open(VORDIX_FILE(where, L"uebungsliste.de.skt")), 0);
    UserAtTheTable user(app);
    const EIN_SPIEL& exercise = exercises.rowAt(0);
    const RecordTexts& texts = exercise.record.texts();
    SKAT_SERVER::instance().commands().playExerciseGame(exercise);
    const SKAT_TEXT& words = SKAT_TEXT::instance();

    int commented = 0;
    for (PlayerRequest step = user.nextStep(); step != REQUEST_CONFIRM_SETTLEMENT; step = user.nextStep()) {
        ASSERT_NE(step, REQUEST_NONE) << "the table waits for the user";
        user.expectTheBoxSaysWhatHappensNow("step " + std::to_string(step));
        const int tricks = TableSnapshot(user.table()).cards.pile.trickCount();
        if (step == REQUEST_BID) {
            EXPECT_EQ(user.shown(), words.inCardFamily(texts[TEXT_REIZTEXT]) + L"\n\n");
        }
        if (step == REQUEST_ANNOUNCE || step == REQUEST_ANNOUNCE_HAND) {
            EXPECT_EQ(user.shown(), words.inCardFamily(texts[TEXT_SPIELVORSCHLAGTEXT]) + L"\n\n");
        }
        // The trick being played or just complete is the next one on the pile.
        if ((step == REQUEST_PLAY_CARD || step == REQUEST_CONFIRM_TRICK) && tricks < 10) {
            EXPECT_EQ(user.shown(),
                      words.inCardFamily(texts[static_cast<std::size_t>(TEXT_FIRST_STICHTEXT + tricks)]) + L"\n\n")
                << "trick " << tricks + 1;
            ++commented;
        }
        ASSERT_TRUE(user.answer(step)) << step;
    }
    EXPECT_EQ(commented, 20) << "ten cards and ten tricks";
    EXPECT_LT(TableSnapshot(user.table()).modus.deviationIndex, 0) << "the stored play was kept";
}

// "Vorschlag" on the announcement panel shows the computer player's game in
// the box beside the table at once; while the box shows, a later panel of
// the free game offers no proposal button.
TEST_F(GameAtTheTable, TheAnnouncementPanelsProposalShowsTheGameToAnnounce)
{
    UserAtTheTable user(app);
    const auto proposalOffered = [] {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == "F_spe_vorschlag" && widget->isVisible())
                return true;
        return false;
    };
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    ASSERT_TRUE(user.playUntil(REQUEST_ANNOUNCE));
    EXPECT_EQ(user.shown(), L"") << "no suggestions were asked for";
    ASSERT_TRUE(proposalOffered());
    ASSERT_TRUE(user.click("F_spe_vorschlag"));
    QCoreApplication::processEvents();
    EXPECT_NE(user.shown().find(status_advice::gameAdvice(user.player())), std::wstring::npos)
        << vordix::toUtf8(user.shown());
    user.expectTheBoxSaysWhatHappensNow("the proposal");
    EXPECT_FALSE(proposalOffered()) << "the proposal is shown";

    // The next free game keeps the suggestions: its panel has no proposal to offer.
    sink->answer = vordix::MessageAnswer::Yes;
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    ASSERT_TRUE(user.playUntil(REQUEST_ANNOUNCE));
    EXPECT_FALSE(user.shown().empty()) << "the box shows";
    EXPECT_FALSE(proposalOffered());
}
