// Exercise games: the computer follows the stored game, every card that
// leaves it is reported, and a settled exercise is offered again; interrupting a game
// of the sheet makes it a free game.

#include "tests/engine/test_table_support.h"
#include "tests/support/ChangeMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace table_test;

namespace {

constexpr Seat V = SEAT_2, M = SEAT_0;

// One game of the sheet, played with the lowest legal cards.
EIN_SPIEL storedGame()
{
    TableHarness harness;
    harness.scriptDeal(DEAL, V);
    seatScripts()[V] = SeatScript{18, GAME_DIAMONDS};
    harness.stopAfterGames = 1;
    setNextOfList(*harness.table);
    EXPECT_TRUE(harness.playToEnd());
    return sheetRow(*harness.table, 0);
}

// A logic that would rather play its highest card.
class HighCardLogic : public ScriptedLogic {
public:
    CardId chooseCard(const GameSnapshot& situation) override
    {
        const CardSet legal = situation.legalCards();
        return legal == 0 ? NO_CARD : cardIdOfBit(31 - std::countl_zero(legal));
    }
};

TEST(Exercise, SeatsOnTheStoredPlayReplayItAndTheDecisionSaysWhatFollows)
{
    const EIN_SPIEL stored = storedGame();
    ASSERT_EQ(stored.trickCount(), 10);
    struct Case {
        bool human;
        int decision;
        int exercises; // played before the loop ended by itself
    };
    for (const Case c :
         {Case{false, CONFIRM_NEXT_GAME, 1}, Case{true, CONFIRM_NEXT_GAME, 1}, Case{true, CONFIRM_REPEAT_DEAL, 3}}) {
        // Logics that would rather play their highest card follow the stored game.
        TableHarness harness([] { return std::make_unique<HighCardLogic>(); });
        if (c.human)
            harness.seatHuman(M);
        harness.windows->confirmation = c.decision;
        harness.stopAfterGames = 3;
        harness.table->changeState([&](TableState& state) { state.modus.setExercise(stored); });
        ASSERT_TRUE(harness.playToEnd());
        const auto records = harness.settled();
        ASSERT_EQ(static_cast<int>(records.size()), c.exercises);
        for (const SPIELSTRUCT& record : records) {
            EXPECT_EQ(record.declarer(), stored.record.declarer());
            EXPECT_EQ(record.SPIELART, stored.record.SPIELART);
            EXPECT_EQ(record.SPIELWERT, stored.record.SPIELWERT);
        }
        // Repeated exercises run until the harness stops the third one; only
        // an exercise that ends brings the list back.
        const bool repeated = c.decision == CONFIRM_REPEAT_DEAL;
        EXPECT_EQ(harness.observer->count(EXERCISE_FINISHED), repeated ? 0 : c.exercises);
        // No deviation: the status changes only after each settlement.
        EXPECT_EQ(harness.observer->count(STATUS_CHANGED), c.exercises);
        EXPECT_EQ(modusOf(*harness.table).deviationIndex(), -1);
        EXPECT_EQ(sheetRows(*harness.table), 0);
    }
}

// The highest card the human in M may play now (the stored game played the lowest).
CardId highestLegalCard(SKATTISCH& table)
{
    const CardSet legal = table.readState([](const TableState& state) {
        const CardSet hand = state.cards.hands[M].cardSet();
        return state.cards.trick.isEmpty()
                   ? hand
                   : EINBLATT::legalCards(hand, state.cards.trick.ledCard()->bit(), state.record.SPIELART.SPIEL_TYP);
    });
    return cardIdOfBit(31 - std::countl_zero(legal));
}

// Counts, as each card is shown, the cards that differ from the stored game
// at their place (the loop waits while the windows show a card).
class DifferingCards {
public:
    DifferingCards(TableHarness& harness, const EIN_SPIEL& stored) : stored_(stored)
    {
        auto before = harness.observer->onEvent;
        harness.observer->onEvent = [this, &harness, before](int event, int value) {
            if (event == CARD_PLAYED)
                check(*harness.table, static_cast<Seat>(value));
            if (before)
                before(event, value);
        };
    }
    std::atomic<int> count{0};

private:
    void check(SKATTISCH& table, Seat seat)
    {
        const SPIELKARTEN cards = cardStateOf(table);
        const STICH& trick = cards.trick;
        const int trickNumber = CARDS_IN_HAND - cards.hands[static_cast<std::size_t>(seat)].cardCount();
        const CardId storedCard = stored_.pile.trick(trickNumber).card(placeInTrick(seat, cards.leader()))->id();
        if (trick.card(-1)->id() != storedCard)
            ++count;
    }
    const EIN_SPIEL& stored_;
};

// The game flow compares every card with the stored game and reports each
// one that differs; the deviation index keeps the first trick that did.
TEST(Exercise, EveryCardLeavingTheStoredPlayIsReported)
{
    const EIN_SPIEL stored = storedGame();
    TableHarness harness;
    harness.seatHuman(M);
    harness.stopAfterGames = 1;
    // The human plays the highest legal card instead of the stored lowest one.
    harness.windows->onCard = [](SKATTISCH& table, CardId, int) {
        return HUMAN_PLAYER::answerCard(highestLegalCard(table));
    };
    DifferingCards differing(harness, stored);
    harness.table->changeState([&](TableState& state) { state.modus.setExercise(stored); });
    ASSERT_TRUE(harness.playToEnd());
    EXPECT_GE(modusOf(*harness.table).deviationIndex(), 1);
    EXPECT_LE(modusOf(*harness.table).deviationIndex(), 10);
    EXPECT_GE(differing.count, 2) << "the human keeps leaving the stored play";
    // Once for every differing card, once after the settlement.
    EXPECT_EQ(harness.observer->count(STATUS_CHANGED), differing.count + 1);
}

// The declarer's choice between the skat and a hand game is part of the
// stored play: a hand game where the stored declarer took the skat leaves
// it before the first card, as a different game announced does.
TEST(Exercise, AHandGameWhereTheStoredGameTookTheSkatLeavesTheStoredPlay)
{
    const EIN_SPIEL stored = storedGame();
    ASSERT_LT(stored.record.SPIELART.GEWINN_STUFE, WIN_LEVEL_HAND);
    struct Case {
        ::SPIELART announced;
        int deviation;
    };
    for (const Case& c : {Case{stored.record.SPIELART, -1}, Case{{GAME_DIAMONDS, WIN_LEVEL_HAND, LEVEL_NONE}, 0},
                          Case{{GAME_NULL, WIN_LEVEL_HAND, LEVEL_NONE}, 0}}) {
        SCOPED_TRACE(testing::Message() << "game " << c.announced.SPIEL_TYP << " level " << c.announced.GEWINN_STUFE);
        TableHarness harness;
        harness.seatHuman(V);
        harness.windows->holdUpTo = 18;
        harness.windows->game = c.announced;
        harness.stopAfterGames = 1;
        harness.table->changeState([&](TableState& state) { state.modus.setExercise(stored); });
        ASSERT_TRUE(harness.playToEnd());
        ASSERT_EQ(harness.settled().size(), 1u);
        EXPECT_EQ(harness.settled()[0].declarer(), V);
        EXPECT_EQ(harness.settled()[0].SPIELART.GEWINN_STUFE, c.announced.GEWINN_STUFE);
        if (c.deviation < 0)
            EXPECT_EQ(modusOf(*harness.table).deviationIndex(), -1);
        else
            EXPECT_EQ(modusOf(*harness.table).deviationIndex(), c.deviation);
        // The table tells it once the announcement stands (its balloons
        // would otherwise take the notice away at once).
        const std::vector<int> codes = harness.observer->codes();
        const auto announced = std::find(codes.begin(), codes.end(), GAME_ANNOUNCED);
        ASSERT_NE(announced, codes.end());
        EXPECT_EQ(std::count(codes.begin(), announced, STATUS_CHANGED), 0) << "told before the announcement";
    }
}

// An exercise that left its stored play and is repeated starts again from
// its beginning on the stored play: the seats follow it again and the list
// does not come back in between.
TEST(Exercise, ARepeatAfterLeavingTheStoredPlayStartsOnItAgain)
{
    const EIN_SPIEL stored = storedGame();
    TableHarness harness;
    harness.seatHuman(M);
    harness.windows->confirmation = CONFIRM_REPEAT_DEAL;
    harness.stopAfterGames = 2;
    // In the first exercise the human plays the highest legal card instead of the stored lowest one.
    std::atomic<int> games{0};
    std::vector<int> deviationAtStart;
    auto before = harness.observer->onEvent;
    harness.observer->onEvent = [&, before](int event, int value) {
        if (event == NEW_GAME) {
            ++games;
            deviationAtStart.push_back(modusOf(*harness.table).deviationIndex());
        }
        if (before)
            before(event, value);
    };
    harness.windows->onCard = [&games](SKATTISCH& table, CardId, int) {
        if (games > 1)
            return false; // the hint: the stored card
        return HUMAN_PLAYER::answerCard(highestLegalCard(table));
    };
    harness.table->changeState([&](TableState& state) { state.modus.setExercise(stored); });
    ASSERT_TRUE(harness.playToEnd());
    ASSERT_EQ(deviationAtStart.size(), 2u);
    EXPECT_EQ(deviationAtStart[0], -1);
    EXPECT_EQ(deviationAtStart[1], -1) << "the repeat starts on the stored play";
    const auto records = harness.settled();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].SPIELWERT, stored.record.SPIELWERT) << "the repeat followed the stored game";
    EXPECT_EQ(modusOf(*harness.table).deviationIndex(), -1);
    EXPECT_EQ(harness.observer->count(EXERCISE_FINISHED), 0);
}

// Giving the game up where the stored game played a card leaves the stored
// play too.
TEST(Exercise, GivingUpIsComparedWithTheStoredCard)
{
    const EIN_SPIEL stored = storedGame();
    TableHarness harness;
    harness.seatHuman(M);
    harness.stopAfterGames = 1;
    harness.windows->onCard = [](SKATTISCH&, CardId, int) { return HUMAN_PLAYER::answerCard(NO_CARD); };
    harness.table->changeState([&](TableState& state) { state.modus.setExercise(stored); });
    ASSERT_TRUE(harness.playToEnd());
    EXPECT_EQ(harness.observer->count(GAME_ENDS_EARLY), 1);
    EXPECT_GE(modusOf(*harness.table).deviationIndex(), 1);
    // Once for the give-up, once after the settlement.
    EXPECT_EQ(harness.observer->count(STATUS_CHANGED), 2);
}

class FreeGameWindows : public TABLE_WINDOWS {
public:
    bool confirmFreeGame(SKATTISCH&) override
    {
        ++asked;
        return agree;
    }
    bool agree = false;
    int asked = 0;
};

TEST(Exercise, InterruptingAGameOfTheSheetAsksBeforeItBecomesFree)
{
    struct Case {
        int mode;
        bool agree;
        bool asked;
        bool free;
    };
    const Case cases[] = {
        {MODE_NEXT_OF_LIST, true, true, true},   {MODE_NEXT_OF_LIST, false, true, false},
        {MODE_FREE_GAME, true, true, true},      {MODE_STORED_GAME, false, false, true},
        {MODE_DISTRIBUTION, false, false, true},
    };
    for (const Case& c : cases) {
        auto windows = std::make_shared<FreeGameWindows>();
        windows->agree = c.agree;
        installTableWindows(windows);
        SKATTISCH_SERVER table;
        table.changeState([&c](TableState& state) {
            testsupport::changeMode(state.modus, [&c](SPIELMODUS::Settings& mode) {
                mode.mode = c.mode;
                mode.freeGame = false;
            });
        });
        table.confirmInterruption();
        EXPECT_EQ(windows->asked > 0, c.asked) << c.mode;
        EXPECT_EQ(modusOf(table).freeGame(), c.free) << c.mode;
        EXPECT_EQ(table.recordCopy().ruleSet == RULESET_PUB, c.asked && c.agree) << c.mode;
        // Once free, nobody is asked again.
        windows->asked = 0;
        table.confirmInterruption();
        EXPECT_EQ(windows->asked > 0, c.asked && !c.free);
    }
    installTableWindows(nullptr);
}

} // namespace

namespace {

// Windows that keep the notes shown in the middle of the table and hold
// the game for no time.
class NoteWindows : public TABLE_WINDOWS {
public:
    bool hasMainWindow() const override { return true; }
    void showOverlay(const std::wstring& phrase, Seat seat, int, bool) override
    {
        if (seat == SEAT_NONE)
            notes.push_back(phrase);
    }
    void pause(int) override { }
    std::vector<std::wstring> notes;
};

// When an exercise first leaves the stored play, the table says that it
// goes on as a free game; once per game, and again only after a take-back
// went back before the deviation.
TEST(Exercise, LeavingTheStoredPlayIsToldOnce)
{
    const EIN_SPIEL stored = storedGame();
    auto windows = std::make_shared<NoteWindows>();
    installTableWindows(windows);
    {
        SKATTISCH_SERVER table;
        LOCAL_TISCH_BEOBACHTER observer(table);
        const auto noteDeviation = [&table](int trick) {
            table.changeState([trick](TableState& state) { state.modus.noteDeviation(trick); });
        };
        table.changeState([&](TableState& state) { state.modus.setExercise(stored); });
        observer.handleEvent(NEW_GAME);
        observer.handleEvent(STATUS_CHANGED);
        EXPECT_TRUE(windows->notes.empty()) << "still on the stored play";
        noteDeviation(0); // the discard differed
        observer.handleEvent(STATUS_CHANGED);
        ASSERT_EQ(windows->notes.size(), 1u);
        EXPECT_EQ(windows->notes[0], L"uebungfrei");
        noteDeviation(3); // a card differed as well
        observer.handleEvent(STATUS_CHANGED);
        EXPECT_EQ(windows->notes.size(), 1u);
        table.changeState([](TableState& state) { EXPECT_TRUE(state.modus.takeBackDeviation(0)); });
        observer.handleEvent(DEVIATION_TAKEN_BACK);
        noteDeviation(4);
        observer.handleEvent(STATUS_CHANGED);
        EXPECT_EQ(windows->notes.size(), 2u);
        // The next exercise is told again; a game of the sheet never.
        observer.handleEvent(NEW_GAME);
        observer.handleEvent(STATUS_CHANGED);
        EXPECT_EQ(windows->notes.size(), 3u);
        setNextOfList(table);
        observer.handleEvent(NEW_GAME);
        observer.handleEvent(STATUS_CHANGED);
        EXPECT_EQ(windows->notes.size(), 3u);
    }
    installTableWindows(nullptr);
}

} // namespace
