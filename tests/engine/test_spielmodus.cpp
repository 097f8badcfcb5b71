// The next-game mode: forehand rotation over a sheet, repeats, free games,
// distributions and stored games, and which games go onto the sheet.

#include "skat/engine/Liste.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/Spielkarten.h"
#include "skat/engine/Spielmodus.h"
#include "tests/support/ChangeMode.h"

#include <gtest/gtest.h>

namespace {

// Sheet services that only switch on the entering of free games. Each test that installs them puts
// nullptr back afterwards, so later checks see the default.
class FreeGamesEntered : public SHEET_SERVICES {
public:
    bool enterFreeGames() const override { return true; }
};

// Appends count rows, each a clubs game with bid 18, declarer seat 1 and value 24; the rotation
// tests care only about their number.
void addRows(LISTE& sheet, int count)
{
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<EIN_SPIEL>();
        row->record.GEREIZT = 18;
        row->record.ALLEIN = 1;
        row->record.SPIELART = SPIELART(GAME_CLUBS, 0);
        row->record.SPIELWERT = 24;
        sheet.insertRow(std::move(row));
    }
}

TEST(Spielmodus, ForehandTurnsOverTheSheet)
{
    // Forehand follows (rows + 2) mod 3 and the cycle is rows / 3 rounded up: 35 rows give
    // forehand 37 mod 3 = 1 and cycle 12.
    const struct {
        int rows, forehand, cycle;
    } cases[] = {{0, 2, 0}, {1, 0, 1}, {2, 1, 1}, {3, 2, 1}, {4, 0, 2}, {35, 1, 12}};
    for (const auto& c : cases) {
        LISTE sheet;
        addRows(sheet, c.rows);
        SPIELMODUS mode;
        // The forehand set here is overridden, because setNextOfList takes it from the sheet.
        mode.setForehand(SEAT_0);
        EXPECT_EQ(mode.setNextOfList(sheet), c.cycle) << c.rows;
        EXPECT_EQ(mode.forehand(), c.forehand) << c.rows;
        EXPECT_EQ(mode.mode(), MODE_NEXT_OF_LIST);
    }
}

// At a table of four the dealer of game n sits out in column (n - 1) mod 4
// and the player after him leads: forehand is the seat that the sheet puts
// into the next column, in every game.
TEST(Spielmodus, AtATableOfFourTheSeatAfterTheDealerLeads)
{
    LISTE sheet;
    sheet.setPlaces(4);
    for (int rows = 0; rows < 9; ++rows) {
        SCOPED_TRACE(rows);
        SPIELMODUS mode;
        mode.setNextOfList(sheet);
        // n is the number of the game being set up.
        const int n = rows + 1;
        auto row = std::make_unique<EIN_SPIEL>();
        row->record.GEREIZT = 18;
        // The declarer is written as the forehand, so the row's declarer column shows which column
        // led.
        row->record.ALLEIN = mode.forehand();
        row->record.SPIELART = SPIELART(GAME_CLUBS, 0);
        row->record.SPIELWERT = 24;
        sheet.insertRow(std::move(row));
        // Game 1 goes to column 1 while the dealer in column 0 sits out; game 4 goes to column 0
        // while column 3 sits out.
        EXPECT_EQ(sheet.declarerColumnOfRow(rows), n % 4);
        EXPECT_NE(sheet.declarerColumnOfRow(rows), (n - 1) % 4) << "the dealer sits out";
    }
    // Column 1 is forehand in games 1, 5 and 9 of the nine, each worth 24.
    EXPECT_EQ(sheet.lastRowPoints(1), 3 * 24); // games 1, 5 and 9
}

TEST(Spielmodus, RepeatKeepsTheForehandOfTheRepeatedDeal)
{
    SPIELKARTEN cards;
    cards.pile.setVh(SEAT_0);
    cards.AUSP = 0;
    cards.deal();
    ASSERT_TRUE(cards.dealtRecorded);
    ASSERT_EQ(cards.dealAsDealt.vhPos, 0);

    LISTE sheet;
    addRows(sheet, 5); // the sheet's rotation gives forehand 1
    SPIELMODUS mode;
    // setRepeat takes the forehand from the recorded deal (0), not from the sheet.
    mode.setRepeat(cards);
    EXPECT_EQ(mode.mode(), MODE_REPEAT);
    EXPECT_TRUE(mode.repeatFlag());
    EXPECT_EQ(mode.forehand(), 0);
    // Switching back to the sheet takes forehand 1 from its five rows.
    mode.setNextOfList(sheet);
    EXPECT_FALSE(mode.repeatFlag()) << "every setter clears the repeat";
    EXPECT_EQ(mode.forehand(), 1);
}

TEST(Spielmodus, SettersClearFlagsButNotTheFreeGame)
{
    KARTENVERTEILUNG deal;
    // The distribution's vhPos sets the forehand, here 2.
    deal.vhPos = SEAT_2;
    SPIELMODUS mode;
    mode.setDistribution(deal);
    EXPECT_EQ(mode.mode(), MODE_DISTRIBUTION);
    EXPECT_TRUE(mode.freeGame());
    EXPECT_EQ(mode.forehand(), 2);
    EXPECT_EQ(mode.distribution(), deal);

    EIN_SPIEL stored;
    stored.pile.setVh(SEAT_0);
    stored.record.SPIELWERT = 99;
    // The second argument is the trick to start from; the forehand comes from the stored pile,
    // seat 0.
    mode.setStoredGame(stored, 4);
    EXPECT_EQ(mode.mode(), MODE_STORED_GAME);
    EXPECT_TRUE(mode.storedGameFlag());
    EXPECT_FALSE(mode.exerciseFlag());
    EXPECT_EQ(mode.startTrick(), 4);
    EXPECT_EQ(mode.forehand(), 0);
    EXPECT_EQ(mode.storedGame().record.SPIELWERT, 99);
    EXPECT_TRUE(mode.freeGame()) << "only the table server clears the free-game flag";

    // Writes a deviation index of 3 straight into the settings, so the test can see setExercise
    // clear it to -1.
    testsupport::changeMode(mode, [](SPIELMODUS::Settings& settings) { settings.deviationIndex = 3; });
    mode.setExercise(stored);
    EXPECT_TRUE(mode.exerciseFlag());
    EXPECT_FALSE(mode.storedGameFlag());
    EXPECT_EQ(mode.startTrick(), -1);
    EXPECT_EQ(mode.deviationIndex(), -1);

    // setForehand alone turns the mode into a free game with that forehand.
    mode.setForehand(SEAT_1);
    EXPECT_EQ(mode.mode(), MODE_FREE_GAME);
    EXPECT_FALSE(mode.exerciseFlag());
    EXPECT_EQ(mode.forehand(), 1);
}

TEST(Spielmodus, WhichGamesAreEnteredInTheSheet)
{
    // Without services only next-of-list games count. The free-games service adds free games, but
    // never repeats, distributions or stored games.
    const struct {
        NextGameMode mode;
        bool byDefault, withFreeGamesEntered;
    } cases[] = {{MODE_NEXT_OF_LIST, true, true},
                 {MODE_FREE_GAME, false, true},
                 {MODE_REPEAT, false, false},
                 {MODE_DISTRIBUTION, false, false},
                 {MODE_STORED_GAME, false, false}};
    for (const auto& c : cases) {
        SPIELMODUS mode;
        testsupport::changeMode(mode, [&c](SPIELMODUS::Settings& settings) { settings.mode = c.mode; });
        EXPECT_EQ(mode.countsListEnd(), c.byDefault) << c.mode;
        installSheetServices(std::make_shared<FreeGamesEntered>());
        EXPECT_EQ(mode.countsListEnd(), c.withFreeGamesEntered) << c.mode;
        installSheetServices(nullptr);
    }
    // A game of the sheet that was made free on its way is entered never,
    // and the next game of the sheet counts again.
    for (const bool freeGamesEntered : {false, true}) {
        installSheetServices(freeGamesEntered ? std::make_shared<FreeGamesEntered>() : nullptr);
        LISTE sheet;
        SPIELMODUS mode;
        mode.setNextOfList(sheet);
        mode.setFreeGame(true);
        EXPECT_FALSE(mode.countsListEnd()) << freeGamesEntered;
        // Moving on to the next game of the sheet clears the free flag.
        mode.setNextGameOfSheet(sheet);
        EXPECT_FALSE(mode.freeGame());
        EXPECT_TRUE(mode.countsListEnd());
    }
    installSheetServices(nullptr);
}

TEST(Spielmodus, GamesOffTheSheetLeaveTheBockRoundAlone)
{
    LISTE sheet;
    SPIELMODUS mode;
    mode.setNextOfList(sheet);
    // An empty sheet has no Bock round running.
    EXPECT_EQ(mode.bockCounterForNextGame(sheet), 0);

    addRows(sheet, 1);
    // A row that starts a Bock round gives the next game of this sheet the counter 3.
    sheet.changeLastRow([&](EIN_SPIEL& row) { row.record.LOEST_BOCKRUNDE_AUS = true; });
    EXPECT_EQ(mode.bockCounterForNextGame(sheet), 3);

    // A free game in between neither is a Bock game nor uses one up.
    SPIELMODUS free;
    // setForehand makes this mode a free game.
    free.setForehand(SEAT_2);
    EXPECT_EQ(free.bockCounterForNextGame(sheet), 0);
    EXPECT_EQ(mode.bockCounterForNextGame(sheet), 3);

    addRows(sheet, 1);
    // After Bock game 3 the next game is 2; once the last row is game 1, the round is over and 0
    // follows.
    sheet.changeLastRow([&](EIN_SPIEL& row) { row.record.BOCKRUNDE_NR = 3; });
    EXPECT_EQ(mode.bockCounterForNextGame(sheet), 2);
    sheet.changeLastRow([&](EIN_SPIEL& row) { row.record.BOCKRUNDE_NR = 1; });
    EXPECT_EQ(mode.bockCounterForNextGame(sheet), 0);

    installSheetServices(std::make_shared<FreeGamesEntered>());
    // With free games entered, a free game continues the round: after game 2 it gets 1.
    sheet.changeLastRow([&](EIN_SPIEL& row) { row.record.BOCKRUNDE_NR = 2; });
    EXPECT_EQ(free.bockCounterForNextGame(sheet), 1) << "an entered free game is a game of the sheet";
    installSheetServices(nullptr);
}

// A Bock round is one game per player at the table.
TEST(Spielmodus, ABockRoundLastsOneGamePerPlayer)
{
    for (const int places : {3, 4}) {
        SCOPED_TRACE(places);
        LISTE sheet;
        sheet.setPlaces(places);
        addRows(sheet, 1);
        sheet.changeLastRow([&](EIN_SPIEL& row) { row.record.LOEST_BOCKRUNDE_AUS = true; });
        std::vector<int> counters;
        for (int game = 0; game < 6; ++game) {
            // Each game takes the counter the sheet offers and stores it in its row, so the next
            // call counts on from there.
            const int next = sheet.nextBockCounter();
            counters.push_back(next);
            addRows(sheet, 1);
            sheet.changeLastRow([&](EIN_SPIEL& row) { row.record.BOCKRUNDE_NR = next; });
        }
        // At four places the round runs 4, 3, 2, 1 and then ends; at three places it runs 3, 2, 1.
        const std::vector<int> expected =
            places == 4 ? std::vector<int>{4, 3, 2, 1, 0, 0} : std::vector<int>{3, 2, 1, 0, 0, 0};
        EXPECT_EQ(counters, expected);
    }
}

// An exercise keeps the first trick where it left the stored play; a
// take-back puts it back on track only when it reaches that trick, and a game
// that is no exercise notes nothing.
TEST(Spielmodus, AnExerciseKeepsItsFirstDeviationUntilATakeBackReachesIt)
{
    EIN_SPIEL stored;
    stored.pile.setVh(SEAT_2);
    // Only the first noted deviation is kept, even when a later one lies earlier (4 then 2 keeps
    // 4). A take-back to a trick at or before it (4 to 4, 7 to 2) clears it to -1; one past it (5
    // after 4) does not.
    const struct {
        bool exercise;
        int first, second, takenBackTo;
        int kept;
        bool backOnTrack;
    } cases[] = {
        {true, 0, 3, 0, 0, true}, {true, 4, 2, 5, 4, false},   {true, 4, 6, 4, 4, true},
        {true, 7, 9, 2, 7, true}, {false, 3, 4, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        SPIELMODUS mode;
        // The case that is no exercise replays a stored game instead, which keeps no deviation at
        // all.
        if (c.exercise)
            mode.setExercise(stored);
        else
            mode.setStoredGame(stored, 0);
        mode.noteDeviation(c.first);
        mode.noteDeviation(c.second);
        EXPECT_EQ(mode.deviationIndex(), c.kept);
        // A noted deviation puts the exercise off track.
        EXPECT_FALSE(mode.exerciseOnTrack());
        EXPECT_EQ(mode.takeBackDeviation(c.takenBackTo), c.backOnTrack);
        EXPECT_EQ(mode.deviationIndex(), c.backOnTrack ? -1 : c.kept);
        // Being back on track applies only to exercises.
        EXPECT_EQ(mode.exerciseOnTrack(), c.exercise && c.backOnTrack);
    }
}

// An exercise resumed after a change of language takes the texts of its game
// (the same deal) from the list of the new language; the game itself stays,
// and anything else keeps its texts.
TEST(Spielmodus, AnExerciseTakesItsTextsFromTheListOfItsLanguage)
{
    // Builds games that differ only in forehand and title. The text at index 5 is derived from the
    // title, so both texts can be checked together.
    const auto gameWith = [](Seat forehand, const std::wstring& title) {
        EIN_SPIEL game;
        game.deal.vhPos = forehand;
        game.record.GEREIZT = 18;
        game.record.texts()[TEXT_TITEL] = title;
        game.record.texts()[5] = title + L": 1";
        return game;
    };
    // The list of the new language; its second row has forehand 2 and so matches the exercise of
    // the first case.
    LISTE english;
    english.insertRow(std::make_unique<EIN_SPIEL>(gameWith(SEAT_0, L"Grand with 2")));
    english.insertRow(std::make_unique<EIN_SPIEL>(gameWith(SEAT_2, L"Spades without 1")));
    const struct {
        const char* what;
        bool exercise;
        Seat forehand;
        bool taken;
        std::wstring title;
    } cases[] = {
        {"exercise in the list", true, SEAT_2, true, L"Spades without 1"},
        {"exercise not in the list", true, SEAT_1, false, L"Pik ohne 1"},
        {"replay of a stored game", false, SEAT_2, false, L"Pik ohne 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The game as stored in the old language, with the German title.
        const EIN_SPIEL german = gameWith(c.forehand, L"Pik ohne 1");
        SPIELMODUS mode;
        if (c.exercise)
            mode.setExercise(german);
        else
            mode.setStoredGame(german, 0);
        // Returns whether texts were taken; only an exercise whose deal is found in the list takes
        // them.
        EXPECT_EQ(mode.takeExerciseTexts(english), c.taken);
        EXPECT_EQ(mode.storedGame().record.texts()[TEXT_TITEL], c.title);
        EXPECT_EQ(mode.storedGame().record.texts()[5], c.title + L": 1");
        // Only the texts change; the stored game's deal is left untouched.
        EXPECT_TRUE(mode.storedGame().deal == german.deal) << "the game itself stays";
        EXPECT_EQ(mode.exerciseFlag(), c.exercise);
    }
}

} // namespace
