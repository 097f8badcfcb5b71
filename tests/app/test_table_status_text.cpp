// The box beside the table says what is happening now: played as a user
// plays, a whole game with the suggestions on and an exercise are stopped
// at every step the user takes (each bid, the skat, each card put away,
// the announcement, each card and each trick taken), and each time the box
// says what the table would say of that very moment.

#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "skat/shell/MenuCommands.h"
#include "skat/ui/StatusAdvice.h"
#include "tests/app/platform_language.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Folder.h"
#include "vordix/Message.h"
#include "vordix/WinFilePath.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace app_test;

namespace {

// " Hand", as the advice names a hand game.
std::wstring handWord() { return L" " + skat::text(TextKey::Element_Hand); }

// A hand with no game at all (no jack, no long suit, no null), the user in
// forehand; the jacks lie with the next seat.
KARTENVERTEILUNG hopelessHandFor(Seat user)
{
    return dealFrom({"KA KD K8 P1 PD P8 H9 HK C8 CD", "KB PB HB CB K1 KK HA H1 CA C1", "K7 K9 P7 P9 PK PA H7 H8 HD CK"},
                    "C7 C9", user);
}

} // namespace

// Games of the card-deal editor with the suggestions on, one the user
// declares and one a computer player declares: the advice follows the
// bidding, the skat, each card put away, the announcement and every card;
// a proposed card that was played leaves the box. Between the user's steps,
// while the others bid, announce and play, the box says what happens now:
// from the first bid to the last trick it is never empty. Once the skat is
// taken up no hand game is proposed.
TEST_F(GameAtTheTable, TheSuggestionsFollowEveryStepOfAGame)
{
    UserAtTheTable user(app);
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    for (const bool userDeclares : {true, false}) {
        SCOPED_TRACE(userDeclares ? "the user declares" : "a computer player declares");
        KARTENVERTEILUNG deal = strongHandFor(user.seat());
        if (!userDeclares)
            std::swap(deal.hands[user.seat()], deal.hands[seatAfter(user.seat(), 1)]);
        sink->answer = vordix::MessageAnswer::Yes;
        ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(deal));
        if (!user.controller().isAnalysisShown())
            app.executeCommand(suggestions);
        ASSERT_TRUE(user.controller().isAnalysisShown());

        bool skatTaken = false;
        std::set<int> silent; // the table's states in which the box said nothing
        std::set<std::string> handAfterSkat;
        user.meanwhile = [&] {
            const int state = TableSnapshot(user.table()).currentIndex();
            const std::wstring shown = user.shown();
            // (Until the window has shown the new game it shows none, or the
            // last game's end: the table may already bid on its own thread.)
            const InputMode mode = user.controller().input().mode;
            const bool windowInAGame = mode != INPUT_NONE && mode != INPUT_GAME_FINISHED && mode != INPUT_GAME_RESULT;
            if (state >= STATE_REIZ_VORSCHLAG && state <= STATE_STICH_ABLEGEN && windowInAGame && shown.empty()) {
                // The window hears of the table's steps by queued events: a box
                // that is merely behind fills once they arrive.
                const bool caughtUp = within(2000, [&] {
                    QCoreApplication::processEvents();
                    return !user.shown().empty() || TableSnapshot(user.table()).currentIndex() != state;
                });
                if (!caughtUp)
                    silent.insert(state);
            }
            // Until the table takes the answer the choice stays open.
            if (skatTaken && mode != INPUT_SKAT_OR_HAND && shown.find(handWord()) != std::wstring::npos)
                handAfterSkat.insert(vordix::toUtf8(shown));
        };
        int cards = 0, advisedCards = 0, tricks = 0;
        bool putAway = false, announced = false;
        for (PlayerRequest step = user.nextStep(); step != REQUEST_CONFIRM_SETTLEMENT; step = user.nextStep()) {
            ASSERT_NE(step, REQUEST_NONE) << "the table waits for the user";
            const std::string name = "step " + std::to_string(step);
            user.expectTheBoxSaysWhatHappensNow(name);
            user.meanwhile();
            switch (step) {
            case REQUEST_BID:
                EXPECT_NE(user.shown().find(status_advice::biddingAdvice(user.player(), TableSnapshot(user.table()))),
                          std::wstring::npos);
                user.bid(userDeclares);
                break;
            case REQUEST_SKAT_OR_HAND:
                // The bidding's advice names the game already: nothing more is said.
                EXPECT_EQ(
                    vordix::toUtf8(user.shown()),
                    vordix::toUtf8(status_advice::biddingAdvice(user.player(), TableSnapshot(user.table())) + L"\n\n"));
                user.report(UserAction::of(UserAction::TAKE_SKAT));
                skatTaken = true;
                break;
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
                EXPECT_NE(user.shown().find(status_advice::gameAdvice(user.player())), std::wstring::npos)
                    << "the game to announce: " << vordix::toUtf8(user.shown());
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
        user.meanwhile = nullptr;
        user.expectTheBoxSaysWhatHappensNow("the settlement");
        EXPECT_EQ(putAway && announced, userDeclares) << "the user was the declarer";
        EXPECT_EQ(cards, 10);
        EXPECT_EQ(tricks, 10);
        EXPECT_EQ(advisedCards, 10) << "every card of the user has its advice";
        std::string states;
        for (int state : silent)
            states += " " + std::to_string(state);
        EXPECT_TRUE(silent.empty()) << "the box said nothing in the table's states" << states;
        for (const std::string& text : handAfterSkat)
            ADD_FAILURE() << "a hand game proposed after the skat was taken: " << text;
    }
}

// "Vorschlag" on the announcement panel once the skat is taken up: the
// game it proposes is judged with the skat (no hand game) and is one the
// panel lets the user announce; where no game reaches the bid (the user
// held every bid beyond the hand's worth) it proposes none and says so.
TEST_F(GameAtTheTable, TheProposalAfterTheSkatIsAGameThatReachesTheBid)
{
    UserAtTheTable user(app);
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    const struct {
        const char* name;
        KARTENVERTEILUNG deal;
        bool holdEveryBid;
    } cases[] = {
        {"a hand game bid for", strongHandFor(user.seat()), false},
        {"every bid held",
         dealFrom({"K7 K8 K9 P7 P8 P9 H7 H8 H9 C7", "KB PB HB CB KA K1 KK KD HA CA", "PA P1 PK PD H1 HK HD C1 CK CD"},
                  "C9 C8", user.seat()),
         true},
    };
    int overbid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (user.controller().isAnalysisShown())
            app.executeCommand(suggestions);
        ASSERT_FALSE(user.controller().isAnalysisShown());
        sink->answer = vordix::MessageAnswer::Yes;
        ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(c.deal));
        for (PlayerRequest step = user.nextStep(); step != REQUEST_ANNOUNCE; step = user.nextStep()) {
            ASSERT_TRUE(step == REQUEST_BID || step == REQUEST_SKAT_OR_HAND || step == REQUEST_DISCARD) << step;
            if (step == REQUEST_BID && c.holdEveryBid)
                user.bid(true);
            else
                ASSERT_TRUE(user.answer(step));
        }
        ASSERT_TRUE(user.click("F_spe_vorschlag"));
        QCoreApplication::processEvents();
        const std::wstring shown = user.shown();
        user.expectTheBoxSaysWhatHappensNow("the proposal");
        EXPECT_EQ(shown.find(handWord()), std::wstring::npos) << vordix::toUtf8(shown);
        const std::wstring advice = status_advice::gameAdvice(user.player());
        ASSERT_TRUE(user.choose(user.player().proposal().type, false));
        const QList<QWidget*> widgets = QApplication::allWidgets();
        const bool belowBid = std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
            return widget->objectName() == QStringLiteral("F_spe_warnung") && widget->isVisible();
        });
        if (!belowBid) {
            EXPECT_TRUE(user.offered("F_spe_ok"));
            EXPECT_NE(shown.find(advice), std::wstring::npos) << vordix::toUtf8(shown);
        } else {
            ++overbid;
            // No game of the hand reaches the bid: it is announced all the
            // same, to be lost as overbid.
            EXPECT_TRUE(user.offered("F_spe_ok"));
            EXPECT_EQ(shown.find(advice), std::wstring::npos) << "a game below the bid: " << vordix::toUtf8(shown);
            EXPECT_NE(shown.find(skat::text(TextKey::Vorschlag_Hoeher_Gereizt)), std::wstring::npos);
        }
    }
    EXPECT_EQ(overbid, 1) << "the held bids went beyond every game of the hand";
}

// Once two cards lie away, "Vorschlag" on the announcement panel proposes
// a game for the cards the user kept: a grand hand of two jacks whose
// jacks went into the skat is no grand any more; the hint's own pair
// leaves the proposal made with it.
TEST_F(GameAtTheTable, TheProposalAfterThePutAwayIsForTheCardsKept)
{
    UserAtTheTable user(app);
    const KARTENVERTEILUNG deal =
        dealFrom({"KB PB KA K1 KK KD PA P1 PK HA", "HB CB K7 K8 K9 P7 P8 P9 PD H8", "H1 HK HD H9 CA C1 CK CD C9 C8"},
                 "H7 C7", user.seat());
    for (const bool bothJacks : {true, false}) {
        SCOPED_TRACE(bothJacks ? "both jacks put away" : "the hint's pair put away");
        sink->answer = vordix::MessageAnswer::Yes;
        ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(deal));
        PlayerRequest step = user.nextStep();
        for (; step == REQUEST_BID || step == REQUEST_SKAT_OR_HAND; step = user.nextStep())
            ASSERT_TRUE(user.answer(step));
        ASSERT_EQ(step, REQUEST_DISCARD);
        ASSERT_TRUE(user.standsAt(step));
        const GameProposal before = user.player().proposal();
        ASSERT_EQ(before.type, GAME_GRAND) << "the twelve cards make a grand";
        const SKAT pair =
            bothJacks ? SKAT(cardIdFromCode("KB"), cardIdFromCode("PB")) : user.controller().input().discardProposal;
        user.report(UserAction::putAway(pair));
        ASSERT_EQ(user.nextStep(), REQUEST_ANNOUNCE);
        // (Once a proposal was shown the game is free and the box shows it.)
        if (user.offered("F_spe_vorschlag")) {
            ASSERT_TRUE(user.click("F_spe_vorschlag"));
        }
        QCoreApplication::processEvents();
        user.expectTheBoxSaysWhatHappensNow("the proposal");
        const std::wstring shown = user.shown();
        const std::wstring grand =
            skat::formatText(TextKey::Vorschlag_Spiel_1, {SKAT_TEXT::instance().gameTypeName(GAME_GRAND)});
        if (bothJacks) {
            EXPECT_NE(user.player().proposal().type, GAME_GRAND);
            EXPECT_EQ(shown.find(grand), std::wstring::npos) << vordix::toUtf8(shown);
        } else {
            EXPECT_EQ(user.player().proposal(), before);
        }
        EXPECT_NE(shown.find(status_advice::gameAdvice(user.player())), std::wstring::npos) << vordix::toUtf8(shown);
    }
}

// Where no analysis of the position stands behind the proposal (the first
// cards of a game, the last one) the box words it as the analysis does:
// the card the user leads is one "Ich würde ... ausspielen.", the one card
// left is one the user must play, and a Grand already won says so at its
// last card too; never "Ich schlage X vor." for a card alone.
TEST_F(GameAtTheTable, TheFirstAndTheLastCardAreProposedInTheAnalysisWords)
{
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    if (!user.controller().isAnalysisShown())
        app.executeCommand(suggestions);
    ASSERT_TRUE(user.controller().isAnalysisShown());
    const SKAT_TEXT& texts = SKAT_TEXT::instance();
    const auto t = [](TextKey key) { return skat::text(key); };
    int cards = 0;
    for (PlayerRequest step = user.nextStep(); step != REQUEST_CONFIRM_SETTLEMENT; step = user.nextStep()) {
        ASSERT_NE(step, REQUEST_NONE) << "the table waits for the user";
        switch (step) {
        case REQUEST_BID: user.bid(true); break;
        case REQUEST_SKAT_OR_HAND: user.report(UserAction::of(UserAction::TAKE_SKAT)); break;
        case REQUEST_DISCARD:
            ASSERT_TRUE(within(5000, [&] {
                QCoreApplication::processEvents();
                return user.controller().input().mode == INPUT_PUT_AWAY;
            }));
            user.putAway(user.controller().input().discardProposal);
            break;
        case REQUEST_ANNOUNCE: ASSERT_TRUE(user.announce(GAME_GRAND, false)); break;
        case REQUEST_PLAY_CARD: {
            ++cards;
            SCOPED_TRACE("card " + std::to_string(cards));
            const CardId card = user.cardToPlay();
            const std::wstring shown = user.shown();
            const std::wstring name = texts.cardName(card);
            if (shown.find(t(TextKey::Tipp_oder)) == std::wstring::npos) {
                EXPECT_EQ(shown.find(L"Ich schlage"), std::wstring::npos) << vordix::toUtf8(shown);
            }
            if (cards == 1) {
                EXPECT_EQ(vordix::toUtf8(shown),
                          vordix::toUtf8(t(TextKey::Tipp_Ich_wuerde) + name + t(TextKey::Tipp_ausspielen) + L"\n\n"))
                    << "the user leads the first trick";
            }
            if (cards == 10) {
                EXPECT_EQ(shown.rfind(t(TextKey::Tipp_Du_hast_bereits_gewonnen) + L"\n", 0), 0U)
                    << vordix::toUtf8(shown);
                EXPECT_NE(shown.find(name), std::wstring::npos) << vordix::toUtf8(shown);
                EXPECT_TRUE(shown.find(t(TextKey::Tipp_Du_musst)) != std::wstring::npos
                            || shown.find(t(TextKey::Tipp_Du_musst_mit)) != std::wstring::npos)
                    << vordix::toUtf8(shown);
            }
            user.playCard(card);
            break;
        }
        case REQUEST_CONFIRM_TRICK: user.report(UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME)); break;
        default: FAIL() << "the table asks for " << step;
        }
    }
    EXPECT_EQ(cards, 10);
    EXPECT_EQ(TableSnapshot(user.table()).record().SPIELART.SPIEL_TYP, GAME_GRAND);
}

// The user holds every bid with a hand the logic would not play: when the
// skat or hand is asked, the box says once that it has no proposal, not once
// for the bidding and again for the game.
TEST_F(GameAtTheTable, WithoutAProposalTheBoxSaysSoOnce)
{
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(hopelessHandFor(user.seat())));
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    if (!user.controller().isAnalysisShown())
        app.executeCommand(suggestions);
    ASSERT_TRUE(user.controller().isAnalysisShown());
    ASSERT_EQ(user.bidThrough(true), REQUEST_SKAT_OR_HAND);
    ASSERT_LE(user.player().proposal().bidLimit, 0) << "the logic has no game for this hand";
    const std::wstring shown = user.shown();
    const std::wstring none = skat::text(TextKey::Vorschlag_Ich_wuerde_nicht_spielen_Kein_Vorschlag);
    const std::size_t first = shown.find(none);
    ASSERT_NE(first, std::wstring::npos) << vordix::toUtf8(shown);
    EXPECT_EQ(shown.find(none, first + none.size()), std::wstring::npos) << vordix::toUtf8(shown);
    user.expectTheBoxSaysWhatHappensNow("skat or hand");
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
        const int tricks = TableSnapshot(user.table()).cards().pile.trickCount();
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
    EXPECT_LT(TableSnapshot(user.table()).modus().deviationIndex(), 0) << "the stored play was kept";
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

// Quit at each step the user takes from a bid to the first card, and
// started again: the box says what it said at that step before the quit,
// for the declarer (a bid, the skat or hand, the skat taken up, two cards
// put away, the first card) and for a defender (the first card).
struct RestartStep {
    const char* name;
    bool userDeclares;
    PlayerRequest quitAt;
};

class AfterARestart : public GameAtTheTable, public testing::WithParamInterface<RestartStep> { };

TEST_P(AfterARestart, TheBoxSaysWhatItSaidBefore)
{
    const RestartStep& c = GetParam();
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongGameFor(user.seat(), c.userDeclares)));
    if (!user.controller().isAnalysisShown())
        app.executeCommand(suggestions);
    ASSERT_TRUE(user.playOnTo(c.quitAt)) << "the table waits for the user at step " << c.quitAt;
    user.expectTheBoxSaysWhatHappensNow("the step before the quit");
    const std::wstring before = user.shown();
    EXPECT_FALSE(before.empty());

    TestApplication started;
    ASSERT_TRUE(quitAndStartAgain(app, started, dir / "data/SKAT"));
    UserAtTheTable again(started);
    // Once the skat is up, the bidding's advice is over, also while the
    // window catches up with the game read back.
    std::set<std::string> bidding;
    if (c.quitAt != REQUEST_BID && c.quitAt != REQUEST_SKAT_OR_HAND)
        again.meanwhile = [&] {
            const std::wstring shown = again.shown();
            if (shown.find(skat::formatText(
                    TextKey::Vorschlag_Du_kannst_bis_x_ein_y_reizen,
                    {again.player().proposal().bidLimit, status_advice::proposedGameWords(again.player())}))
                != std::wstring::npos)
                bidding.insert(vordix::toUtf8(shown));
        };
    ASSERT_EQ(again.nextStep(), c.quitAt) << "the game goes on where it stood";
    again.meanwhile = nullptr;
    for (const std::string& text : bidding)
        ADD_FAILURE() << "the bidding's advice after the restart: " << text;
    ASSERT_TRUE(again.standsAt(c.quitAt));
    EXPECT_TRUE(again.controller().isAnalysisShown()) << "the suggestions stay on";
    EXPECT_EQ(vordix::toUtf8(again.shown()), vordix::toUtf8(before));
    again.expectTheBoxSaysWhatHappensNow("the restart");
    sink->answer = vordix::MessageAnswer::Yes;
    SKAT_SERVER::instance().stopRunningGame();
    started.shutdown();
}

INSTANTIATE_TEST_SUITE_P(EachStepToTheFirstCard, AfterARestart,
                         testing::Values(RestartStep{"ABid", true, REQUEST_BID},
                                         RestartStep{"SkatOrHand", true, REQUEST_SKAT_OR_HAND},
                                         RestartStep{"SkatTakenUp", true, REQUEST_DISCARD},
                                         RestartStep{"TwoCardsPutAway", true, REQUEST_ANNOUNCE},
                                         RestartStep{"DeclarersFirstCard", true, REQUEST_PLAY_CARD},
                                         RestartStep{"DefendersFirstCard", false, REQUEST_PLAY_CARD}),
                         [](const testing::TestParamInfo<RestartStep>& info) { return info.param.name; });

// All three pass: the box says what the table says of the passed-in game,
// and after "Weiter" the next deal gets its own advice, never the last one's;
// in German and in English.
class AfterAPassedInGame : public PlatformLanguage, public GameAtTheTable, public testing::WithParamInterface<bool> {
protected:
    AfterAPassedInGame() : PlatformLanguage(GetParam()) { }
};

TEST_P(AfterAPassedInGame, TheNextDealGetsItsOwnAdvice)
{
    ASSERT_EQ(skat::textsAreEnglish(), GetParam());
    UserAtTheTable user(app);
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;
    // The user holds the jacks and aces and passes; the others hold no game.
    const KARTENVERTEILUNG nobodysGame =
        dealFrom({"CB PB HB KB KA PA HA CA K1 P1", "K7 K8 KD P7 P9 PK H7 H9 C8 CK", "K9 KK P8 PD H8 HD HK C7 C9 CD"},
                 "H1 C1", user.seat());
    sink->answer = vordix::MessageAnswer::Yes;
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(nobodysGame));
    if (!user.controller().isAnalysisShown())
        app.executeCommand(suggestions);
    ASSERT_TRUE(user.controller().isAnalysisShown());
    ASSERT_EQ(user.bidThrough(false), REQUEST_CONFIRM_PASSED) << "all three passed";
    user.expectTheBoxSaysWhatHappensNow("the game passed in");
    EXPECT_EQ(user.shown().find(status_advice::biddingAdvice(user.player(), TableSnapshot(user.table()))),
              std::wstring::npos)
        << "the bidding is over: " << vordix::toUtf8(user.shown());
    const CardSet passedHand = TableSnapshot(user.table()).cards().hands[user.seat()].cardSet();

    ASSERT_TRUE(user.click("F_eing_weiter"));
    ASSERT_EQ(user.nextStep(), REQUEST_BID) << "the next deal";
    ASSERT_NE(TableSnapshot(user.table()).cards().hands[user.seat()].cardSet(), passedHand) << "a new deal";
    user.expectTheBoxSaysWhatHappensNow("the next deal's first bid");
    // The next game of the sheet begins with the aids off; turned on again,
    // the suggestions advise on the new hand.
    EXPECT_FALSE(user.controller().isAnalysisShown());
    EXPECT_EQ(user.shown(), L"");
    // "Weiter" to the question whether the game goes on as a free game.
    QTimer goesFree;
    QObject::connect(&goesFree, &QTimer::timeout, [&user] { user.click("F_wfs_weiter"); });
    goesFree.start(20);
    app.executeCommand(suggestions);
    goesFree.stop();
    ASSERT_TRUE(within(5000, [&] {
        QCoreApplication::processEvents();
        return user.controller().isAnalysisShown();
    }));
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    user.expectTheBoxSaysWhatHappensNow("the suggestions turned on at the next deal");
    EXPECT_NE(user.shown().find(status_advice::biddingAdvice(user.player(), TableSnapshot(user.table()))),
              std::wstring::npos)
        << vordix::toUtf8(user.shown());
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, AfterAPassedInGame, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "English" : "German"; });
