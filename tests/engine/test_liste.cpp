// The score sheet: running totals for three and four columns, the scoring
// figures, the row limit, and reading and writing the "*.skt" file.

#include "skat/engine/Liste.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Spielkarten.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScratchDataHome.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty folder under the system temp directory, named after the process id
// and the test. The global message sink is swapped for a recording one, so a test can assert
// exactly which messages the sheet showed, of which kind and how many.
class ListeTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path()
                 / ("liste-test-" + std::to_string(::getpid()) + "-"
                    + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything a previous run of the same test with the same process id left behind, so
        // that open() and the kept-aside file names start from an empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // setMessageSink hands back the sink it replaces; keeping it lets TearDown put it back,
        // and every message LISTE shows in between lands in messages.
        previousSink = vordix::setMessageSink(messages);
    }
    void TearDown() override
    {
        // The previous sink comes back first, so nothing shown while the folder is removed reaches
        // a recorder of a finished test.
        vordix::setMessageSink(previousSink);
        fs::remove_all(folder);
    }

    // Builds the sheet's file handle for a name inside the test folder; the file need not exist
    // yet, which the missing-file test relies on.
    VORDIX_FILE fileNamed(const std::wstring& name) const
    {
        VORDIX_FOLDER dir;
        dir.setPath(vordix::wideFromPath(folder));
        return VORDIX_FILE(dir, name);
    }

    // Reads the file in binary mode so byte comparisons (Latin-1 bytes, UTF-8 sequences,
    // kept-aside copies) see the exact bytes on disk.
    static std::string contentOf(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    // Held by shared_ptr because the same recorder is installed as the process-wide sink; tests
    // call clear() on it between cases to count messages per step.
    std::shared_ptr<testsupport::RecordingMessageSink> messages = std::make_shared<testsupport::RecordingMessageSink>();
    std::shared_ptr<vordix::MessageSink> previousSink;
};

// A minimal game record: the sign of value decides the outcome in the totals below (24 counts as
// won, -48 as lost). Only the first bidding slot holds the bid, and the level is always
// WIN_LEVEL_WITH_SKAT.
SPIELSTRUCT game(Seat declarer, int value, GameType type = GAME_CLUBS, int bid = 18)
{
    SPIELSTRUCT record;
    record.GEREIZT = bid;
    record.GEREIZTBIS = {bid, 0, 0};
    record.ALLEIN = declarer;
    record.SPIELART = SPIELART(type, WIN_LEVEL_WITH_SKAT);
    record.SPIELWERT = value;
    return record;
}

// The row starts with zeroed totals; insertRow computes the running counters from the rows before
// it.
std::unique_ptr<EIN_SPIEL> rowOf(const SPIELSTRUCT& record)
{
    auto row = std::make_unique<EIN_SPIEL>();
    row->record = record;
    return row;
}

// Expected running counters after one row, indexed by column; on three-column sheets the fourth
// entry must stay 0.
struct Totals {
    std::array<int, 4> won, lost, points, minus;
    int passed;
};

// Compares whole arrays, so a stray value in an unused fourth column also fails.
void expectTotals(const EIN_SPIEL& row, const Totals& t)
{
    EXPECT_EQ(row.wonGames, t.won);
    EXPECT_EQ(row.lostGames, t.lost);
    EXPECT_EQ(row.points, t.points);
    EXPECT_EQ(row.minusPoints, t.minus);
    EXPECT_EQ(row.passedGames, t.passed);
}

TEST_F(ListeTest, RunningTotalsOnThreeColumns)
{
    LISTE sheet;
    // Each step pairs a game with the totals the sheet must show right after inserting it. In the
    // first step seat 1 wins 24: column 0 gets one won game and 24 points, and each other playing
    // column gets -24 in minusPoints. In the second, the loss of -48 lands in the declarer's own
    // columns: lost 1, points -48, minus -24 - 48 = -72.
    struct Step {
        SPIELSTRUCT record;
        Totals totals;
    };
    // Seat 1 is column 0, seat 2 column 1, seat 0 column 2.
    const Step steps[] = {
        {game(SEAT_1, 24), {{1, 0, 0, 0}, {0, 0, 0, 0}, {24, 0, 0, 0}, {0, -24, -24, 0}, 0}},
        {game(SEAT_2, -48), {{1, 0, 0, 0}, {0, 1, 0, 0}, {24, -48, 0, 0}, {0, -72, -24, 0}, 0}},
        {game(SEAT_0, 0, GAME_NONE, 0), {{1, 0, 0, 0}, {0, 1, 0, 0}, {24, -48, 0, 0}, {0, -72, -24, 0}, 1}},
        {game(SEAT_0, 36), {{1, 0, 1, 0}, {0, 1, 0, 0}, {24, -48, 36, 0}, {-36, -108, -24, 0}, 1}},
        // Ramsch is entered although nobody bid: its loser loses.
        {game(SEAT_2, -60, GAME_RAMSCH, 0), {{1, 0, 1, 0}, {0, 2, 0, 0}, {24, -108, 36, 0}, {-36, -168, -24, 0}, 1}},
    };
    // Totals are checked after every insertion, not only at the end; SCOPED_TRACE prints the row
    // count so a failing step can be identified.
    for (const Step& step : steps) {
        sheet.insertRow(rowOf(step.record));
        SCOPED_TRACE(sheet.rowCount());
        expectTotals(*sheet.lastRow(), step.totals);
    }
    // These accessors read from the last row's counters: column 1 has two lost games, column 2
    // holds the 36 from its one win, and there is one passed game.
    EXPECT_EQ(sheet.lastRowValue(0), 1);
    EXPECT_EQ(sheet.lastRowGamesLost(1), 2);
    EXPECT_EQ(sheet.lastRowPoints(2), 36);
    EXPECT_EQ(sheet.lastRowPassedGames(), 1);
    EXPECT_EQ(sheet.rowValue(2, 1), -72);
    EXPECT_EQ(sheet.rowValue(0, 1), 0);
    // Row 6 lies past the five inserted rows, and reading it yields 0 rather than failing.
    EXPECT_EQ(sheet.rowValue(6, 1), 0);
    // With these totals the result matches the lost games of the other columns added up: for
    // column 0, 2 + 0 = 2, and for column 1, 0 + 0 = 0.
    EXPECT_EQ(sheet.sumOfOtherColumns(0), 2);
    EXPECT_EQ(sheet.sumOfOtherColumns(1), 0);
}

// With four columns the declarer's column turns with each game and the dealer's column sits out. A
// win only charges minusPoints to the two other active columns, and the resting column keeps its
// value.
TEST_F(ListeTest, FourColumnsTurnWithTheGameNumberAndTheDealerRests)
{
    LISTE sheet;
    sheet.setPlaces(4);
    // Game 1: dealer column 0 rests; seat 1 sits in column 1.
    sheet.insertRow(rowOf(game(SEAT_1, 20)));
    expectTotals(*sheet.lastRow(), {{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 20, 0, 0}, {0, 0, -20, -20}, 0});
    // Game 1 is row index 0: seat 1 plus 0 games gives column 1, and the resting column 0 keeps 0
    // in minusPoints while columns 2 and 3 get -20.
    EXPECT_EQ(sheet.declarerColumnOfRow(0), 1);
    // Game 2: dealer column 1 rests; seat 1 has moved on to column 2.
    sheet.insertRow(rowOf(game(SEAT_1, 30)));
    // Seat 1 now sits in column 2 and column 1 rests, so the 30 is charged to columns 0 and 3:
    // column 0 goes from 0 to -30, and column 3 from -20 to -50.
    expectTotals(*sheet.lastRow(), {{0, 1, 1, 0}, {0, 0, 0, 0}, {0, 20, 30, 0}, {-30, 0, -20, -50}, 0});
    // Game 3: seat 0 counts as 3, (3 + 2) mod 4 = column 1; a loss stays with the declarer.
    sheet.insertRow(rowOf(game(SEAT_0, -40)));
    EXPECT_EQ(sheet.declarerColumnOfRow(2), 1);
    expectTotals(*sheet.lastRow(), {{0, 1, 1, 0}, {0, 1, 0, 0}, {0, -20, 30, 0}, {-30, -40, -20, -50}, 0});
    // Only column 1 has lost a game, and it is one of the columns other than 3.
    EXPECT_EQ(sheet.sumOfOtherColumns(3), 1);
}

// One sheet's three games feed every scoring figure. Seeger-Fabian adds 50 per won game, takes 50
// per lost game, and gives each column 40 for every game another column lost. Column 0 thus gets
// 60 + 2 * 50 + 40 = 200.
TEST_F(ListeTest, SeegerFabianBierlachsAndMoney)
{
    LISTE sheet;
    sheet.insertRow(rowOf(game(SEAT_1, 24)));  // column 0 wins
    sheet.insertRow(rowOf(game(SEAT_1, 36)));  // column 0 wins
    sheet.insertRow(rowOf(game(SEAT_2, -48))); // column 1 loses
    EXPECT_EQ(sheet.seegerFabianTotal(0), 60 + 100 + 40);
    EXPECT_EQ(sheet.seegerFabianTotal(1), -48 - 50);
    EXPECT_EQ(sheet.seegerFabianTotal(2), 40);
    // Classic scoring is the plain point sum. Under Bierlachs, column 1 carries column 0's won 60
    // as a minus on top of its own -48, and column 2 carries only the -60.
    EXPECT_EQ(sheet.score(0, SCORING_CLASSIC), 60);
    EXPECT_EQ(sheet.score(1, SCORING_BIERLACHS), -60 - 48);
    EXPECT_EQ(sheet.score(2, SCORING_BIERLACHS), -60);

    // The money balance is (places - 1) * own score minus the sum of the others' scores, times
    // rate / 100. For column 2 that is 2 * 0 - (60 - 48) = -12, times 0.1, so the three balances
    // sum to zero.
    const auto classic = sheet.moneyBalance(SCORING_CLASSIC, 10.0);
    EXPECT_DOUBLE_EQ(classic[0], (2 * 60 - (-48)) * 0.1);
    EXPECT_DOUBLE_EQ(classic[1], (2 * -48 - 60) * 0.1);
    EXPECT_DOUBLE_EQ(classic[2], (0 - 12) * 0.1);
    EXPECT_NEAR(classic[0] + classic[1] + classic[2], 0.0, 1e-9);
    // The same formula over Seeger-Fabian totals 200, -98 and 40 at rate 1.0: column 2 gets (80 -
    // 102) / 100 = -0.22.
    const auto seeger = sheet.moneyBalance(SCORING_SEEGER_FABIAN, 1.0);
    EXPECT_DOUBLE_EQ(seeger[2], (2 * 40 - 200 + 98) / 100.0);
    // Bierlachs yields no money; every entry is zero.
    EXPECT_EQ(sheet.moneyBalance(SCORING_BIERLACHS, 10.0), (std::array<double, 4>{}));

    sheet.setPlayerNames({L"Anna", L"Bert", L"Cora", L""});
    // One entry per playing column, carrying the column's name and its Seeger-Fabian total (200,
    // -98, 40 as computed above).
    const auto totals = sheet.listEndTotals();
    ASSERT_EQ(totals.size(), 3u);
    // Seat 1 declared the two won games: player number (column) 0, not seat 0.
    EXPECT_EQ(totals[0].name, L"Anna");
    EXPECT_EQ(totals[0].total, 200);
    EXPECT_EQ(totals[1].total, -98);
    EXPECT_EQ(totals[2].total, 40);

    LISTE four;
    four.setPlaces(4);
    four.insertRow(rowOf(game(SEAT_1, -24))); // game 1: seat 1 in column 1 loses
    // On a four-column sheet a loss by another column is worth 30 to column 0 instead of the 40 a
    // three-column sheet gives; the loser still pays its value plus 50.
    EXPECT_EQ(four.seegerFabianTotal(0), 30);
    EXPECT_EQ(four.seegerFabianTotal(1), -24 - 50);

    // A sheet without rows answers every figure with 0 instead of reading past its rows.
    LISTE empty;
    EXPECT_EQ(empty.seegerFabianTotal(0), 0);
    EXPECT_EQ(empty.lastRowPoints(0), 0);
    EXPECT_EQ(empty.sumOfOtherColumns(0), 0);
}

// gameAt turns a row into an entry with the declarer's column, that column's running points and
// the row's flags. Indexes past the end give a default entry.
TEST_F(ListeTest, GameAtAndCountsByColumn)
{
    LISTE sheet;
    sheet.insertRow(rowOf(game(SEAT_2, 24, GAME_HEARTS)));
    sheet.insertRow(rowOf(game(SEAT_0, 0, GAME_NONE, 0)));
    // changeLastRow edits the newest row in place; here it marks the passed row as a list-mode
    // row, which gameAt then reports.
    sheet.changeLastRow([&](EIN_SPIEL& row) { row.listMode = true; });
    sheet.insertRow(rowOf(game(SEAT_2, -20, GAME_HEARTS)));

    const LISTE::GameEntry first = sheet.gameAt(0);
    EXPECT_EQ(first.column, 1);
    EXPECT_EQ(first.points, 24);
    EXPECT_EQ(first.record.SPIELWERT, 24);
    const LISTE::GameEntry passed = sheet.gameAt(1);
    EXPECT_EQ(passed.column, 0);
    EXPECT_EQ(passed.points, 0);
    EXPECT_TRUE(passed.listMode);
    // Index 3 is past the three rows: the entry is a GAME_NONE record in column 0 with no list
    // mode.
    const LISTE::GameEntry past = sheet.gameAt(3);
    EXPECT_EQ(past.record.SPIELART.SPIEL_TYP, GAME_NONE);
    EXPECT_EQ(past.column, 0);
    EXPECT_FALSE(past.listMode);
    // points is the column's running total after the row, not the game value: column 1 had 24 and
    // loses 20, so 24 - 20 = 4.
    EXPECT_EQ(sheet.gameAt(2).points, 4);

    // Both the won and the lost hearts game count for seat 2's column 1.
    EXPECT_EQ(sheet.countGamesOfColumn(1, GAME_HEARTS), 2);
    EXPECT_EQ(sheet.countGamesOfColumn(0, GAME_HEARTS), 0);
    EXPECT_EQ(sheet.countGamesOfColumn(0, GAME_NONE), 0) << "a passed-in game has no declarer column";
}

// The card state after dealing, exchanging the skat and pushing a new one: addGame must store the
// deal as it was dealt, not the hands after the exchange, along with the whole trick pile.
TEST_F(ListeTest, AddGameTakesTricksAndTheDealAsDealtFromTheCardState)
{
    SPIELKARTEN cards;
    cards.pile.setVh(SEAT_2);
    cards.AUSP = 2;
    cards.deal();
    cards.takeSkatCard(SEAT_1, cards.skat.cardId(1));
    cards.takeSkatCard(SEAT_1, cards.skat.cardId(2));
    cards.pushSkat(SEAT_1, SKAT(11, 12));
    LISTE sheet;
    for (int i = 0; i < LISTE::MAX_GAMES + 1; ++i)
        sheet.addGame(game(SEAT_1, 24), cards, i == 0);
    EXPECT_EQ(sheet.rowCount(), LISTE::MAX_GAMES + 1) << "the game flow decides when the list ends";
    EXPECT_TRUE(sheet.isModified());
    const EIN_SPIEL& row = sheet.rowAt(0);
    EXPECT_TRUE(row.listMode);
    EXPECT_FALSE(sheet.rowAt(1).listMode);
    EXPECT_EQ(row.deal, cards.dealAsDealt);
    EXPECT_EQ(row.deal.vhPos, 2);
    EXPECT_EQ(row.pile, cards.pile);
    EXPECT_EQ(row.record.SPIELWERT, 24);
    EXPECT_TRUE(messages->texts.empty());
}

// appendGame, unlike addGame, refuses a row once MAX_GAMES rows exist. It returns false, keeps the
// row count and shows exactly one warning with a fixed text. The SKAT passed in becomes the row's
// deal.skat.
TEST_F(ListeTest, AppendGameStopsAtTheEndOfTheList)
{
    LISTE sheet;
    KARTENVERTEILUNG deal;
    for (int i = 0; i < LISTE::MAX_GAMES; ++i)
        ASSERT_TRUE(sheet.appendGame(game(SEAT_1, 18), STAPEL(), SKAT(41, 42), deal));
    EXPECT_TRUE(sheet.isModified());
    EXPECT_TRUE(messages->texts.empty());
    EXPECT_EQ(sheet.rowAt(0).deal.skat, SKAT(41, 42));

    EXPECT_FALSE(sheet.appendGame(game(SEAT_1, 18), STAPEL(), SKAT(), deal));
    EXPECT_EQ(sheet.rowCount(), LISTE::MAX_GAMES);
    ASSERT_EQ(messages->texts.size(), 1u);
    EXPECT_EQ(messages->texts[0], L"FEHLER: Liste_Eintrag zu gross!");
    EXPECT_EQ(messages->kinds[0], vordix::MessageKind::Warning);
}

// A played-out clubs game of seat 1 from the unshuffled deal.
std::unique_ptr<EIN_SPIEL> playedRow()
{
    // The title with a non-ASCII letter checks that row texts survive writing and reading.
    auto row = rowOf(game(SEAT_1, 24));
    row->record.texts()[TEXT_TITEL] = L"S\u00e4tze";
    STAPEL& pile = row->pile;
    pile.setVh(SEAT_0);
    pile.setSkat(SKAT(41, 42));
    const CardId tricks[10][3] = {{11, 12, 13}, {14, 15, 16}, {17, 18, 21}, {22, 23, 24}, {25, 26, 27},
                                  {28, 31, 32}, {33, 34, 35}, {36, 37, 38}, {43, 44, 45}, {46, 47, 48}};
    Seat leader = SEAT_0;
    // Takers alternate, starting with seat 1 on the first trick. Seat 1's tricks go to the
    // declarer's party and seat 2's to the defenders, and each trick's taker leads the next one.
    for (int t = 0; t < 10; ++t) {
        STICH trick;
        for (CardId id : tricks[t])
            trick.addCard(id);
        const Seat taker = t % 2 == 0 ? SEAT_1 : SEAT_2;
        EXPECT_TRUE(pile.addToParty(taker == 1 ? PARTY_DECLARER : PARTY_DEFENDERS, trick, leader, taker));
        leader = taker;
    }
    // The skat as dealt matches the pile's skat, which lets the writer put it in the "SG"
    // attribute.
    row->deal.skat = SKAT(41, 42);
    return row;
}

std::unique_ptr<EIN_SPIEL> passedRow()
{
    // A passed game has no tricks, so its deal can only be kept as stored hands: ten card ids per
    // seat, the skat and the forehand position.
    auto row = rowOf(game(SEAT_1, 0, GAME_NONE, 0));
    row->pile.setVh(SEAT_2);
    const CardId hands[3][10] = {{11, 12, 13, 14, 15, 16, 17, 18, 21, 22},
                                 {23, 24, 25, 26, 27, 28, 31, 32, 33, 34},
                                 {35, 36, 37, 38, 41, 42, 43, 44, 45, 46}};
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        for (CardId id : hands[seat])
            row->deal.hands[seat].addCard(id);
    row->deal.skat = SKAT(47, 48);
    row->deal.vhPos = SEAT_2;
    // List mode is set, so the writer must store the mode ("Modus") for this row.
    row->listMode = true;
    return row;
}

TEST_F(ListeTest, SavesVersion2AndReadsItBack)
{
    LISTE sheet;
    // Marks the sheet as a network sheet; the flag is expected to survive the file round trip.
    sheet.makeNetworkSheet();
    sheet.setFile(fileNamed(L"Liste.skt"));
    sheet.setPlaces(4);
    sheet.setPlayerNames({L"J\u00fcrgen", L"Anna", L"Bob", L"Vierter"});
    sheet.insertRow(playedRow());
    sheet.insertRow(passedRow());
    sheet.setModified(true);
    // save() writes the file and clears the modified flag on success.
    ASSERT_TRUE(sheet.save());
    EXPECT_FALSE(sheet.isModified());

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile((folder / "Liste.skt").c_str()), tinyxml2::XML_SUCCESS);
    const auto* root = document.RootElement();
    EXPECT_STREQ(root->Name(), "Spielliste");
    EXPECT_STREQ(root->Attribute("DokumentVersion"), "2");
    EXPECT_STREQ(root->Attribute("Skatversion"), "WIN 900");
    EXPECT_STREQ(root->FirstChildElement("Namen")->Attribute("Plaetze"), "4");
    // A played-out row is stored compactly as attributes. The skat as dealt is in "SG", the
    // forehand in "VH" and the tricks in "STICHE". There are no stored hands, because the deal
    // follows from the tricks, and no full SPIELSTRUCT child.
    const auto* played = root->FirstChildElement("Spiele")->FirstChildElement("Spiel");
    EXPECT_STREQ(played->Attribute("SG"), "C7 C8");
    EXPECT_STREQ(played->Attribute("VH"), "0");
    EXPECT_NE(played->Attribute("STICHE"), nullptr);
    EXPECT_EQ(played->FirstChildElement("BLAETTER"), nullptr) << "a played-out game needs no hands";
    EXPECT_EQ(played->FirstChildElement("SPIELSTRUCT"), nullptr);
    // The attribute is absent for rows whose list mode is off; the passed row below carries it as
    // "1".
    EXPECT_EQ(played->Attribute("Modus"), nullptr);
    const auto* passed = played->NextSiblingElement("Spiel");
    EXPECT_NE(passed->FirstChildElement("BLAETTER"), nullptr);
    EXPECT_STREQ(passed->Attribute("Modus"), "1");

    LISTE back;
    // open() returns 0 on success and leaves the freshly read sheet unmodified.
    ASSERT_EQ(back.open(fileNamed(L"Liste.skt")), 0);
    EXPECT_FALSE(back.isModified());
    EXPECT_EQ(back.places(), 4);
    EXPECT_TRUE(back.isNetworkSheet());
    EXPECT_EQ(back.playerNames(), sheet.playerNames());
    ASSERT_EQ(back.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const EIN_SPIEL& a = sheet.rowAt(i);
        const EIN_SPIEL& b = back.rowAt(i);
        EXPECT_EQ(b.record, a.record);
        EXPECT_EQ(b.pile, a.pile);
        EXPECT_EQ(b.deal.skat, a.deal.skat);
        EXPECT_EQ(b.listMode, a.listMode);
        // Running points are recomputed on reading and must equal those of the sheet that was
        // saved.
        EXPECT_EQ(b.points, a.points);
        EXPECT_EQ(b.passedGames, a.passedGames);
    }
    // Only the passed row's full deal is compared; the played row's deal is rebuilt, and it is
    // checked below through seat 0's starting hand as derived from the pile.
    EXPECT_EQ(back.rowAt(1).deal, sheet.rowAt(1).deal);
    // The played-out game's deal follows from its tricks.
    EXPECT_TRUE(back.rowAt(0).deal.isValid());
    EXPECT_EQ(back.rowAt(0).deal.hand(SEAT_0).cardSet(), back.rowAt(0).pile.startingHandOf(SEAT_0).cardSet());
    EXPECT_TRUE(messages->texts.empty());
}

// Of 1000 rows only the newest 999 keep their cards: the oldest row loses its skat, forehand and
// hands, and keeps only its scoring.
TEST_F(ListeTest, OnlyTheLast999RowsCarryTheirCards)
{
    LISTE sheet;
    for (int i = 0; i < 1000; ++i)
        sheet.insertRow(passedRow());
    tinyxml2::XMLDocument document;
    auto* root = document.NewElement("Spielliste");
    document.InsertEndChild(root);
    // write() fills a given root element instead of a file, so the output can be inspected without
    // saving.
    sheet.write(*root, document);
    const auto* first = root->FirstChildElement("Spiele")->FirstChildElement("Spiel");
    EXPECT_EQ(first->Attribute("SG"), nullptr);
    EXPECT_EQ(first->Attribute("VH"), nullptr);
    EXPECT_EQ(first->FirstChildElement("BLAETTER"), nullptr);
    const auto* second = first->NextSiblingElement("Spiel");
    EXPECT_NE(second->Attribute("SG"), nullptr);
    EXPECT_NE(second->Attribute("VH"), nullptr);
    EXPECT_NE(second->FirstChildElement("BLAETTER"), nullptr);
}

TEST_F(ListeTest, Version1IsReadAndWrittenBackAsVersion2)
{
    // Build a version 1 file: older row description and a full "STAPEL".
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    auto* root = document.NewElement("Spielliste");
    document.InsertEndChild(root);
    root->SetAttribute("DokumentVersion", 1);
    auto* names = root->InsertNewChildElement("Namen");
    names->SetAttribute("Plaetze", 3);
    names->SetAttribute("Spieler1", "Alt");
    names->SetAttribute("Spieler2", "Older");
    names->SetAttribute("Spieler3", "Oldest");
    names->SetAttribute("Spieler4", "Nobody");
    auto* games = root->InsertNewChildElement("Spiele");
    auto* hearts = games->InsertNewChildElement("Spiel");
    hearts->SetAttribute("Grundwert", 10);
    hearts->SetAttribute("Spitzen", -2);
    hearts->SetAttribute("Spieltyp", 2);
    hearts->SetAttribute("Spielstufe", 1);
    hearts->SetAttribute("A", 1);
    hearts->SetAttribute("SW", 50);
    hearts->SetAttribute("GEREIZTBIS_1", 0);
    hearts->SetAttribute("GEREIZTBIS_2", 40);
    hearts->SetAttribute("GEREIZTBIS_3", 36);
    hearts->SetAttribute("Modus", 1);
    vordix::xml::appendStream(*hearts, playedRow()->pile);
    auto* nullHand = games->InsertNewChildElement("Spiel");
    nullHand->SetAttribute("Grundwert", 35);
    nullHand->SetAttribute("A", 2);
    nullHand->SetAttribute("SW", -70);
    nullHand->SetAttribute("GEREIZTBIS_3", 35);
    ASSERT_EQ(document.SaveFile((folder / "Alt.skt").c_str()), tinyxml2::XML_SUCCESS);

    LISTE sheet;
    ASSERT_EQ(sheet.open(fileNamed(L"Alt.skt")), 0);
    // Reading an older version marks the sheet modified, so the next save writes it in the current
    // version.
    EXPECT_TRUE(sheet.isModified()) << "a version 1 sheet is written back as version 2";
    EXPECT_EQ(sheet.playerNames()[0], L"Alt");
    // With three places the fourth name is not read, so the file's fourth name must not appear.
    EXPECT_NE(sheet.playerNames()[3], L"Nobody") << "a three-player sheet reads no fourth name";
    ASSERT_EQ(sheet.rowCount(), 2);
    const SPIELSTRUCT& first = sheet.rowAt(0).record;
    EXPECT_EQ(first.SPIELART, SPIELART(GAME_HEARTS, WIN_LEVEL_HAND, LEVEL_SCHNEIDER));
    EXPECT_EQ(first.SPITZEN, -2);
    // The bid is the highest of the three bid slots: of 0, 40 and 36, the 40.
    EXPECT_EQ(first.GEREIZT, 40);
    // The file's Modus of 1 does not become list mode for a version 1 row.
    EXPECT_FALSE(sheet.rowAt(0).listMode);
    EXPECT_EQ(sheet.rowAt(0).trickCount(), 10);
    EXPECT_EQ(sheet.rowAt(1).record.SPIELART, SPIELART(GAME_NULL, WIN_LEVEL_HAND));
    // The second row has no pile element, so it has no tricks and an empty skat.
    EXPECT_EQ(sheet.rowAt(1).trickCount(), 0);
    EXPECT_TRUE(sheet.rowAt(1).deal.skat.isEmpty());
    // Declarer "A" = 1 maps to column 0 and "A" = 2 to column 1, as in the three-column tests
    // above.
    EXPECT_EQ(sheet.lastRowPoints(0), 50);
    EXPECT_EQ(sheet.lastRowPoints(1), -70);

    // After saving, the file is version 2, reads back unmodified and holds the same records and
    // pile.
    ASSERT_TRUE(sheet.save());
    LISTE again;
    ASSERT_EQ(again.open(fileNamed(L"Alt.skt")), 0);
    EXPECT_FALSE(again.isModified());
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile((folder / "Alt.skt").c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_STREQ(saved.RootElement()->Attribute("DokumentVersion"), "2");
    ASSERT_EQ(again.rowCount(), 2);
    EXPECT_EQ(again.rowAt(0).record, sheet.rowAt(0).record);
    EXPECT_EQ(again.rowAt(0).pile, sheet.rowAt(0).pile);
    EXPECT_EQ(again.rowAt(1).record, sheet.rowAt(1).record);
}

// A version 2 row may also carry full SPIELSTRUCT, SKAT and STAPEL children. A "Grundwert"
// attribute then decides the game type over the record's own type (here GAME_GRAND although the
// record says clubs).
TEST_F(ListeTest, Version2RowsMayCarryFullElementsAndABaseValue)
{
    tinyxml2::XMLDocument document;
    auto* root = document.NewElement("Spielliste");
    document.InsertEndChild(root);
    root->SetAttribute("DokumentVersion", 2);
    auto* row = root->InsertNewChildElement("Spiele")->InsertNewChildElement("Spiel");
    row->SetAttribute("Grundwert", 24);
    row->SetAttribute("Datum", "1.1.2000");
    const auto played = playedRow();
    vordix::xml::appendStream(*row, played->record);
    vordix::xml::appendStream(*row, SKAT(41, 42));
    vordix::xml::appendStream(*row, played->pile);
    ASSERT_EQ(document.SaveFile((folder / "Voll.skt").c_str()), tinyxml2::XML_SUCCESS);

    LISTE sheet;
    ASSERT_EQ(sheet.open(fileNamed(L"Voll.skt")), 0);
    ASSERT_EQ(sheet.rowCount(), 1);
    const EIN_SPIEL& read = sheet.rowAt(0);
    EXPECT_EQ(read.record.SPIELART.SPIEL_TYP, GAME_GRAND) << "the base value gives the type";
    EXPECT_EQ(read.record.declarer(), 1);
    EXPECT_EQ(read.record.texts()[TEXT_TITEL], played->record.texts()[TEXT_TITEL]);
    EXPECT_EQ(read.deal.skat, SKAT(41, 42));
    EXPECT_EQ(read.pile, played->pile);
    EXPECT_EQ(sheet.lastRowPoints(0), 24);
}

// Each case is a file open() cannot use: broken XML, a newer document version, or another kind of
// document. The first two are warnings and the third an error. The sheet stays empty but keeps its
// file name, the message names the file, and the file is left byte for byte as it was.
TEST_F(ListeTest, UnreadableSheetsAreReportedAndNeverOverwritten)
{
    struct Case {
        const char* name;
        std::string content;
        vordix::MessageKind kind;
    };
    const Case cases[] = {
        {"damaged XML", "<?xml version=\"1.0\"?><Spielliste DokumentVersion=\"2\"><Spiele><Spiel",
         vordix::MessageKind::Warning},
        {"newer version", "<Spielliste DokumentVersion=\"3\"><Spiele/></Spielliste>", vordix::MessageKind::Warning},
        {"another document", "<Kartenverteilung DokumentVersion=\"1\"/>", vordix::MessageKind::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        // Each case starts from an empty folder, so the kept-aside copy found below can only come
        // from this case.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path path = folder / "Aktuell.skt";
        std::ofstream(path, std::ios::binary) << c.content;

        LISTE sheet;
        EXPECT_NE(sheet.open(fileNamed(L"Aktuell.skt")), 0);
        EXPECT_EQ(sheet.rowCount(), 0);
        EXPECT_EQ(sheet.file().name(), L"Aktuell.skt") << "the sheet keeps its file";
        ASSERT_EQ(messages->texts.size(), 1u);
        EXPECT_EQ(messages->kinds[0], c.kind);
        EXPECT_NE(messages->texts[0].find(L"Aktuell.skt"), std::wstring::npos);
        EXPECT_EQ(contentOf(path), c.content) << "reading leaves the file untouched";

        // Chosen in the open dialog: the same one message, not a second
        // one about preparing a document for saving.
        messages->clear();
        LISTE chosen;
        // openChosen is the open-dialog path; it must show the same single message and no second
        // one.
        chosen.openChosen(fileNamed(L"Aktuell.skt"));
        ASSERT_EQ(messages->texts.size(), 1u);
        EXPECT_EQ(messages->kinds[0], c.kind);
        EXPECT_NE(messages->texts[0].find(L"Aktuell.skt"), std::wstring::npos);
        messages->clear();

        sheet.insertRow(rowOf(game(SEAT_1, 24)));
        // Saving over an unreadable file first keeps the old bytes in another file of the folder;
        // the loop looks for any file other than the sheet's own that holds them.
        ASSERT_TRUE(sheet.save());
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(folder))
            kept = kept || (entry.path() != path && contentOf(entry.path()) == c.content);
        EXPECT_TRUE(kept) << "the unreadable file is kept aside";
        LISTE saved;
        EXPECT_EQ(saved.open(fileNamed(L"Aktuell.skt")), 0);
        EXPECT_EQ(saved.rowCount(), 1);
    }
}

// A file that does not exist makes open() return non-zero with an empty sheet, but shows no
// message, unlike the damaged files above.
TEST_F(ListeTest, MissingFileIsAnEmptySheetWithoutMessage)
{
    LISTE sheet;
    EXPECT_NE(sheet.open(fileNamed(L"Neu.skt")), 0);
    EXPECT_EQ(sheet.rowCount(), 0);
    EXPECT_TRUE(messages->texts.empty());
}

// SPIELERPOS 0 marks rows written with another seat numbering: every seat index is turned by one
// on reading. Declarer 1 becomes 2, KONTRA_WER 2 wraps to 0, and the bid slots {0, 20, 0} become
// {0, 0, 20}. Seat 2 then sits in column 1, which gets the 24.
TEST_F(ListeTest, RowsWithAnotherSeatBaseAreTurned)
{
    // Seat base 0: every seat moves on by one place.
    const char* xml = R"(<Spielliste DokumentVersion="2"><Namen Plaetze="3"/><Spiele>
        <Spiel SPIELERPOS="0" R="0 20 0" STR="1 1 2 24" KONTRA="1" KONTRA_WER="2" RE="0" TR="1"/>
        </Spiele></Spielliste>)";
    std::ofstream(folder / "Basis.skt") << xml;
    LISTE sheet;
    ASSERT_EQ(sheet.open(fileNamed(L"Basis.skt")), 0);
    const EIN_SPIEL& row = sheet.rowAt(0);
    EXPECT_EQ(row.seatBase, 1);
    EXPECT_EQ(row.record.declarer(), 2);
    EXPECT_EQ(row.record.KONTRA_WER, 0);
    EXPECT_EQ(row.record.GEREIZTBIS, (std::array<int, 3>{0, 0, 20}));
    EXPECT_EQ(sheet.lastRowPoints(1), 24);
}

// reset() empties the rows, goes back to three places, clears the modified flag and keeps a file
// the sheet already has.
TEST_F(ListeTest, ResetKeepsANamedFileAndDefaultsToTheSheetsFolder)
{
    LISTE named;
    named.setFile(fileNamed(L"Meine.skt"));
    named.insertRow(rowOf(game(SEAT_1, 24)));
    named.setPlaces(4);
    named.setModified(true);
    named.reset();
    EXPECT_EQ(named.rowCount(), 0);
    EXPECT_EQ(named.places(), 3);
    EXPECT_FALSE(named.isModified());
    EXPECT_EQ(named.file().fullPath(), vordix::wideFromPath(folder / "Meine.skt"));

    // Without a file, reset picks Aktuell.skt under XDG_DATA_HOME/SKAT/Spiellisten and creates
    // that folder. The variable is pointed at the test folder and restored afterwards, because it
    // is process-wide.
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    LISTE fresh;
    fresh.reset();
    EXPECT_EQ(fresh.file().fullPath(), vordix::wideFromPath(folder / "SKAT" / "Spiellisten" / "Aktuell.skt"));
    EXPECT_TRUE(fs::is_directory(folder / "SKAT" / "Spiellisten"));
    if (saved)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// assign copies the rows into new objects (different addresses, equal records) and takes over the
// number of places.
TEST_F(ListeTest, AssignCopiesRows)
{
    LISTE sheet;
    sheet.setPlaces(4);
    sheet.insertRow(playedRow());
    LISTE copy;
    copy.assign(sheet);
    ASSERT_EQ(copy.rowCount(), 1);
    EXPECT_NE(&copy.rowAt(0), &sheet.rowAt(0));
    EXPECT_EQ(copy.rowAt(0).record, sheet.rowAt(0).record);
    EXPECT_EQ(copy.places(), 4);
}

class PdfWriter : public SHEET_SERVICES {
public:
    explicit PdfWriter(bool fails) : fails_(fails) { }
    bool exportPdf(const LISTE& sheet) const override
    {
        if (fails_)
            throw std::runtime_error("no font");
        return sheet.rowCount() == 1;
    }

private:
    bool fails_;
};

TEST_F(ListeTest, PdfExportGoesThroughTheShellAndSurvivesItsFailure)
{
    LISTE sheet;
    sheet.insertRow(rowOf(game(SEAT_1, 24)));
    // Without installed services exportPdf reports false; with a throwing writer it also reports
    // false instead of letting the exception out.
    EXPECT_FALSE(sheet.exportPdf()) << "no writer installed";
    installSheetServices(std::make_shared<PdfWriter>(false));
    EXPECT_TRUE(sheet.exportPdf());
    installSheetServices(std::make_shared<PdfWriter>(true));
    EXPECT_FALSE(sheet.exportPdf());
    // The services are process-wide; uninstalling them keeps later tests from seeing this writer.
    installSheetServices(nullptr);
}

// Records the source of every notification, so the test can count how often and by whom an
// observer was told.
class Watcher : public OBSERVER {
public:
    void update(OBSERVABLE* source) override { told.push_back(source); }
    std::vector<OBSERVABLE*> told;
};

TEST_F(ListeTest, ObserversAreToldWhenTheSheetGoesAway)
{
    Watcher first, second, gone;
    OBSERVABLE* address = nullptr;
    {
        LISTE sheet;
        address = &sheet;
        sheet.addObserver(&first);
        sheet.addObserver(&second);
        // Adding an observer a second time does not register it twice: the count stays 2 after the
        // removal, and first is told only once.
        sheet.addObserver(&first);
        sheet.addObserver(&gone);
        sheet.removeObserver(&gone);
        EXPECT_EQ(sheet.observerCount(), 2u);
    }
    // The sheet's destructor tells each remaining observer once; the stored address is only
    // compared, never dereferenced.
    EXPECT_EQ(first.told, std::vector<OBSERVABLE*>{address});
    EXPECT_EQ(second.told, std::vector<OBSERVABLE*>{address});
    EXPECT_TRUE(gone.told.empty());
}

// Reading what a file holds: what reading had to change is reported once and
// the file kept beside the sheet, totals of the largest sheet a file may hold
// do not overflow, and write, read, write gives the same text.

VORDIX_FILE writtenFile(const fs::path& folder, const std::wstring& name, const std::string& text)
{
    // Writes the given bytes to the folder, overwriting any earlier file of that name, and returns
    // the handle open() expects.
    std::ofstream(folder / name, std::ios::binary) << text;
    VORDIX_FOLDER dir;
    dir.setPath(vordix::wideFromPath(folder));
    return VORDIX_FILE(dir, name);
}

std::string sheetText(int places, const std::string& rows)
{
    // A version 2 document with four names, the given place count and the rows inserted verbatim
    // into "Spiele".
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Spielliste DokumentVersion=\"2\"><Namen Plaetze=\""
           + std::to_string(places) + "\" Spieler1=\"A\" Spieler2=\"B\" Spieler3=\"C\" Spieler4=\"D\"/><Spiele>" + rows
           + "</Spiele></Spielliste>";
}

// A complete played-out game in attribute form: one taker digit per trick in STICHT and ten
// comma-separated tricks in STICHE.
const std::string PLAYED_TRICKS = "STICHT=\"2000000110\" STICHE=\"CD CK C9,H8 CB H7,HB C1 H9,HK CA HD,PB P7 H1,"
                                  "P1 P8 P9,PA PD PK,K7 KD K9,K1 KK K8,KA HA KB\"";

TEST_F(ListeTest, DamagedRowsAreReportedOnceAndTheFileIsKeptBesideTheSheet)
{
    // Five rows, each damaged in one way except the first. Row 2 has a forehand of 7, row 3
    // declarer 3, row 4 a value of 250000, and row 5 a hand with an unreadable card code.
    const std::string original =
        sheetText(3, "<Spiel R=\"20 18 0\" STR=\"0 1 3 30\" TR=\"3\" VH=\"1\" SKAT=\"C7 C8\" " + PLAYED_TRICKS
                         + "/>"
                           "<Spiel R=\"20 18 0\" STR=\"0 1 3 30\" TR=\"3\" VH=\"7\" SKAT=\"C7 C8\" "
                         + PLAYED_TRICKS
                         + "/>"
                           "<Spiel R=\"20 18 0\" STR=\"3 1 0 30\" TR=\"3\"/>"
                           "<Spiel R=\"20 18 0\" STR=\"1 1 0 250000\" TR=\"3\"/>"
                           "<Spiel R=\"18 0 0\" STR=\"0 1 0 23\" TR=\"1\"><BLAETTER>"
                           "<EINBLATT k1=\"C7\" k2=\"X?\"/></BLAETTER></Spiel>");
    LISTE sheet;
    ASSERT_EQ(sheet.open(writtenFile(folder, L"liste.skt", original)), 0);
    ASSERT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.rowAt(0).trickCount(), 10);
    EXPECT_EQ(sheet.rowAt(1).trickCount(), 0) << "a forehand of 7 costs the row its tricks";
    // Declarer 3 is outside seats 0 to 2, so the row keeps no declarer.
    EXPECT_EQ(sheet.rowAt(2).record.declarer(), SEAT_NONE);
    EXPECT_EQ(sheet.rowAt(3).record.SPIELWERT, 0);
    EXPECT_EQ(sheet.rowAt(4).deal.hands[0].cardCount(), 1) << "an unknown card is not taken";
    EXPECT_TRUE(sheet.isModified());

    // All repairs are collected into one message. It is built by the installed services from the
    // file name, the name the file will be kept under, and two lists of 1-based rows. Here the
    // second list is row 2, the one whose tricks were dropped, and the first is rows 3 to 5, which
    // lost other parts. The last flag is false because no rows were cut at the limit.
    ASSERT_EQ(messages->texts.size(), 1u) << "the user is told once";
    EXPECT_EQ(messages->texts[0],
              sheetServices()->repairedSheetText(L"liste.skt", L"liste.skt.unlesbar", {3, 4, 5}, {2}, false));

    EXPECT_EQ(contentOf(folder / L"liste.skt"), original) << "reading never writes";
    // The file is only moved aside on saving, and the copy holds everything that was dropped.
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(contentOf(folder / L"liste.skt.unlesbar"), original) << "what was dropped stays in the file kept aside";

    // The repaired sheet reads back without a word and saves over itself.
    messages->clear();
    LISTE again;
    ASSERT_EQ(again.open(sheet.file()), 0);
    EXPECT_TRUE(messages->texts.empty());
    EXPECT_FALSE(again.isModified());
    ASSERT_TRUE(again.save());
    // A clean reread saves in place, so no second kept-aside name is needed.
    EXPECT_FALSE(fs::exists(folder / "liste.skt.unlesbar1"));
}

// A file kept aside before ("<name>.unlesbar") stays as it is: the message
// names the file the sheet is kept as now, and the sheet goes there.
TEST_F(ListeTest, TheMessageNamesTheFileTheSheetIsKeptAs)
{
    // Each case makes open() keep the file aside: broken XML, another document, a repaired row, or
    // a file over the size limit. A ".unlesbar" from before already exists, so the next free name
    // ".unlesbar1" must be used and named in the message.
    struct Case {
        const wchar_t* name;
        std::string content;
        bool tooLarge;
    };
    const Case cases[] = {
        {L"kaputt.skt", "<Spielliste", false},
        {L"fremd.skt", "<?xml version=\"1.0\"?><Kartenverteilung/>", false},
        {L"repariert.skt", sheetText(3, "<Spiel R=\"20 18 0\" STR=\"3 1 0 30\" TR=\"3\"/>"), false},
        {L"gross.skt", "<Spielliste>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vordix::toUtf8(c.name));
        const fs::path path = folder / c.name;
        fs::path older = path;
        older += ".unlesbar";
        std::ofstream(older) << "older";
        const VORDIX_FILE file = writtenFile(folder, c.name, c.content);
        // Growing the file past MAX_FILE_SIZE makes its size, not its content, the reason it
        // cannot be read.
        if (c.tooLarge)
            fs::resize_file(path, VORDIX_DOKUMENT::MAX_FILE_SIZE + 1);
        messages->clear();
        LISTE sheet;
        sheet.open(file);
        ASSERT_EQ(messages->texts.size(), 1u);
        const std::wstring keptAs = std::wstring(c.name) + L".unlesbar1";
        // The message shows the kept name between bar characters, which lets the test tell
        // ".unlesbar1" from ".unlesbar".
        EXPECT_NE(messages->texts[0].find(L"|" + keptAs + L"|"), std::wstring::npos)
            << vordix::toUtf8(messages->texts[0]);
        EXPECT_EQ(messages->texts[0].find(std::wstring(c.name) + L".unlesbar|"), std::wstring::npos);

        ASSERT_TRUE(sheet.save());
        fs::path kept = path;
        kept += ".unlesbar1";
        if (c.tooLarge)
            EXPECT_EQ(fs::file_size(kept), VORDIX_DOKUMENT::MAX_FILE_SIZE + 1);
        else
            EXPECT_EQ(contentOf(kept), c.content);
        EXPECT_EQ(contentOf(older), "older") << "the file kept before stays";
    }
}

// A file that needed no change reads silently, unmodified, and saving it creates no kept-aside
// copy.
TEST_F(ListeTest, UndamagedSheetIsReadWithoutAWord)
{
    LISTE sheet;
    ASSERT_EQ(sheet.open(writtenFile(folder, L"gut.skt",
                                     sheetText(3, "<Spiel R=\"20 18 0\" STR=\"0 1 3 30\" TR=\"3\" VH=\"1\" "
                                                  "SKAT=\"C7 C8\" "
                                                      + PLAYED_TRICKS + "/>"))),
              0);
    EXPECT_TRUE(messages->texts.empty());
    EXPECT_FALSE(sheet.isModified());
    ASSERT_TRUE(sheet.save());
    EXPECT_FALSE(fs::exists(folder / "gut.skt.unlesbar"));
}

// A sheet an editor or an older program wrote in Latin-1 under the UTF-8
// declaration keeps its umlauts: read as Latin-1, saved back as UTF-8.
TEST_F(ListeTest, Latin1NamesUnderAUtf8DeclarationKeepTheirUmlauts)
{
    // The declaration says UTF-8, but the names are single Latin-1 bytes. The reader falls back to
    // Latin-1 for them, and the saved file holds proper UTF-8 that reads back to the same names.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Spielliste DokumentVersion=\"2\">"
                               "<Namen Plaetze=\"3\" Spieler1=\"J\xFCrgen\" Spieler2=\"B\xE4rbel\" "
                               "Spieler3=\"Gr\xF6\xDF"
                               "e\"/><Spiele/></Spielliste>";
    LISTE sheet;
    ASSERT_EQ(sheet.open(writtenFile(folder, L"alt.skt", latin1)), 0);
    EXPECT_EQ(sheet.playerNames()[0], L"J\u00fcrgen");
    EXPECT_EQ(sheet.playerNames()[1], L"B\u00e4rbel");
    EXPECT_EQ(sheet.playerNames()[2], L"Gr\u00f6\u00dfe");
    ASSERT_TRUE(sheet.save());
    const std::string saved = contentOf(folder / "alt.skt");
    EXPECT_NE(saved.find("Spieler1=\"J\xC3\xBCrgen\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\xEF\xBF\xBD"), std::string::npos) << "no replacement character";
    LISTE again;
    ASSERT_EQ(again.open(sheet.file()), 0);
    EXPECT_EQ(again.playerNames(), sheet.playerNames());
}

// A row's tricks come as attributes of the row or as a "STAPEL" child (older
// writers, network messages); both are read against the row's game alike, so
// a sheet read from either form reads back the same once saved.
TEST_F(ListeTest, TricksAsAttributesOrAsAPileChildAreCheckedAlike)
{
    const std::string tricks = "STICHE=\"CD CK C9,H8 CB H7,HB C1 H9,HK CA HD,PB P7 H1,P1 P8 P9,PA PD PK,K7 KD K9,"
                               "K1 KK K8,KA HA KB\"";
    // Each case varies the takers and parties of the same ten tricks. Stated or missing parties
    // are re-derived from the row's game, so the tricks are kept. A bad taker, or a card played
    // twice, drops all ten tricks and reports row 1 in the second list.
    struct Case {
        const char* name;
        std::string owners; // takers and parties of the ten tricks; the declarer is seat 0
        bool cardTwice;     // the second trick holds the H1 of the fifth instead of H7
        int tricksAfter;
    };
    const Case cases[] = {
        {"parties as the declarer gives them", "STICHT=\"2000000110\" PARTEI=\"1000000110\"", false, 10},
        {"parties left out", "STICHT=\"2000000110\"", false, 10},
        {"a declarer's trick given to the defenders", "STICHT=\"2000000110\" PARTEI=\"1100000110\"", false, 10},
        {"a trick without a taker", "STICHT=\"20000001/0\" PARTEI=\"1000000110\"", false, 0},
        {"a taker outside the seats", "STICHT=\"20000001x0\" PARTEI=\"1000000110\"", false, 0},
        // No deal follows from the tricks: the row is written without them.
        {"a card played twice", "STICHT=\"2000000110\" PARTEI=\"1000000110\"", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string played = tricks;
        if (c.cardTwice)
            played.replace(played.find("H8 CB H7"), 8, "H8 CB H1");
        const std::string pile = "VH=\"1\" SKAT=\"C7 C8\" " + c.owners + " " + played;
        // The skat as dealt ("SG") lets the reader rebuild the deal from the tricks.
        const std::string rows[2] = {
            "<Spiel R=\"20 18 0\" STR=\"0 1 3 30\" TR=\"3\" SG=\"C7 C8\" " + pile + "/>",
            "<Spiel R=\"20 18 0\" STR=\"0 1 3 30\" TR=\"3\" SG=\"C7 C8\"><STAPEL " + pile + "/></Spiel>",
        };
        STAPEL piles[2];
        // The same pile is read once from row attributes and once from a STAPEL child; both must
        // give the same trick count and the same pile.
        for (int form = 0; form < 2; ++form) {
            SCOPED_TRACE(form == 0 ? "attributes" : "child element");
            messages->clear();
            LISTE sheet;
            ASSERT_EQ(sheet.open(writtenFile(folder, L"form.skt", sheetText(3, rows[form]))), 0);
            ASSERT_EQ(sheet.rowCount(), 1);
            EXPECT_EQ(sheet.rowAt(0).trickCount(), c.tricksAfter);
            piles[form] = sheet.rowAt(0).pile;
            if (c.tricksAfter == 0) {
                ASSERT_EQ(messages->texts.size(), 1u);
                EXPECT_EQ(messages->texts[0],
                          sheetServices()->repairedSheetText(L"form.skt", L"form.skt.unlesbar", {}, {1}, false));
            } else {
                EXPECT_TRUE(messages->texts.empty());
            }
            ASSERT_TRUE(sheet.save());

            messages->clear();
            LISTE again;
            ASSERT_EQ(again.open(sheet.file()), 0);
            EXPECT_TRUE(messages->texts.empty()) << "the saved sheet is no damaged sheet";
            EXPECT_FALSE(again.isModified());
            EXPECT_EQ(again.rowAt(0).pile, sheet.rowAt(0).pile);
            // Removed so the next case's message again names "form.skt.unlesbar" instead of the
            // next free name.
            fs::remove(folder / L"form.skt.unlesbar");
        }
        EXPECT_EQ(piles[1], piles[0]);
    }
}

// A row without a declarer takes its tricks' parties from the file; saved,
// it keeps them, so that it reads back with its tricks and without a word
// about damage (the parties were left out, and the tricks dropped on the
// next reading; found by the network message's fuzzer).
TEST_F(ListeTest, ARowWithoutDeclarerKeepsItsTricksWhenSaved)
{
    // STR starting with -1 gives a row without a declarer, so the parties cannot be derived and
    // the file's PARTEI must be kept. The row reads back with its one trick and without a message.
    const std::string pile = "VH=\"1\" SKAT=\"C7 C8\" STICHT=\"1\" PARTEI=\"1\" STICHE=\"CK CD C9\"";
    const std::string rows[2] = {
        "<Spiel R=\"0 0 0\" STR=\"-1 0 0 0\" TR=\"3\" SG=\"C7 C8\" " + pile + "/>",
        "<Spiel R=\"0 0 0\" STR=\"-1 0 0 0\" TR=\"3\" SG=\"C7 C8\"><STAPEL " + pile + "/></Spiel>",
    };
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form == 0 ? "attributes" : "child element");
        LISTE sheet;
        ASSERT_EQ(sheet.open(writtenFile(folder, L"declarerless.skt", sheetText(3, rows[form]))), 0);
        ASSERT_EQ(sheet.rowCount(), 1);
        ASSERT_EQ(sheet.rowAt(0).trickCount(), 1);
        ASSERT_TRUE(sheet.save());

        messages->clear();
        LISTE again;
        ASSERT_EQ(again.open(sheet.file()), 0);
        EXPECT_TRUE(messages->texts.empty()) << "the saved sheet is no damaged sheet";
        EXPECT_EQ(again.rowAt(0).pile, sheet.rowAt(0).pile);
    }
}

// 21,500 rows of the largest value a row may hold once overflowed the
// running totals; the rows beyond the limit are dropped and reported, and
// every score drawn from the rest stays exact.
TEST_F(ListeTest, TotalsOfTheLargestSheetStayExact)
{
    // 21,500 rows of 100000 on a four-column sheet: more rows than MAX_ROWS, each worth the
    // largest value a row may hold.
    std::string rows;
    for (int i = 0; i < 21500; ++i)
        rows += "<Spiel R=\"18 0 0\" STR=\"1 1 0 100000\" TR=\"1\"/>";
    LISTE sheet;
    ASSERT_EQ(sheet.open(writtenFile(folder, L"riesig.skt", sheetText(4, rows))), 0);
    // Rows past MAX_ROWS are dropped; the one message has no row lists and its last flag set to
    // true for the cut.
    ASSERT_EQ(sheet.rowCount(), LISTE::MAX_ROWS);
    ASSERT_EQ(messages->texts.size(), 1u);
    EXPECT_EQ(messages->texts[0],
              sheetServices()->repairedSheetText(L"riesig.skt", L"riesig.skt.unlesbar", {}, {}, true));

    // Declarer seat 1 sits in columns 1, 2, 3, 0 in turn on a four-player sheet.
    const std::int64_t perColumn = std::int64_t{LISTE::MAX_ROWS} / 4 * 100000;
    std::array<double, 4> classic{};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(sheet.score(column, SCORING_CLASSIC), perColumn) << column;
        // Seeger-Fabian adds 50 per won game on top of the points. No column loses a game, so
        // there is no loss bonus.
        EXPECT_EQ(sheet.score(column, SCORING_SEEGER_FABIAN), perColumn + 50 * LISTE::MAX_ROWS / 4) << column;
        classic[column] = double(sheet.score(column, SCORING_CLASSIC));
    }
    const auto money = sheet.moneyBalance(SCORING_CLASSIC, 10.0);
    for (int column = 0; column < 4; ++column)
        EXPECT_DOUBLE_EQ(money[column],
                         (3 * classic[column] - (classic[0] + classic[1] + classic[2] + classic[3] - classic[column]))
                             * 10.0 / 100.0);
}

// Write, read, write gives the same text, whatever a row held when read.
TEST_F(ListeTest, SecondSaveWritesTheTextOfTheFirst)
{
    // For each row shape, reading, saving to b, reading b and saving to c must give identical
    // files. This also holds where reading had to drop the tricks.
    struct Case {
        const char* name;
        std::string row;
        int tricksAfter;
    };
    const Case cases[] = {
        {"row without a trick pile", "<Spiel R=\"18 0 0\" STR=\"0 1 0 23\" TR=\"1\"/>", 0},
        {"row with a single cardless trick",
         "<Spiel R=\"18 0 0\" STR=\"0 1 0 23\" TR=\"1\" VH=\"0\" STICHT=\"1\" STICHE=\" \"/>", 0},
        {"row with a trick short of a card",
         "<Spiel R=\"18 0 0\" STR=\"0 1 0 23\" TR=\"1\" VH=\"0\" STICHT=\"1\" STICHE=\"C7 C8\"/>", 0},
        {"row played out",
         "<Spiel R=\"20 18 0\" STR=\"0 1 3 30\" TR=\"3\" VH=\"1\" SKAT=\"C7 C8\" " + PLAYED_TRICKS + "/>", 10},
        {"passed-in row", "<Spiel R=\"0 0 0\" STR=\"-1 0 0 0\" TR=\"0\"/>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LISTE first;
        ASSERT_EQ(first.open(writtenFile(folder, L"a.skt", sheetText(3, c.row))), 0);
        ASSERT_EQ(first.rowCount(), 1);
        EXPECT_EQ(first.rowAt(0).trickCount(), c.tricksAfter);
        // Points the sheet at a new empty file, so the second save cannot reuse or be compared
        // against a.skt.
        first.setFile(writtenFile(folder, L"b.skt", ""));
        ASSERT_TRUE(first.save());
        LISTE second;
        ASSERT_EQ(second.open(first.file()), 0);
        second.setFile(writtenFile(folder, L"c.skt", ""));
        ASSERT_TRUE(second.save());
        EXPECT_EQ(contentOf(folder / L"c.skt"), contentOf(folder / L"b.skt"));
    }
}

} // namespace

namespace {
// A stored hand: "KB PB H1" becomes <EINBLATT k1="KB" k2="PB" k3="H1"/>.
std::string handElement(const std::string& codes)
{
    // Takes two-character codes every three characters; the i + 1 < size check stops before a
    // trailing single character, so "KB PB H1" gives three attributes k1 to k3.
    std::string element = "<EINBLATT";
    int place = 1;
    for (std::size_t i = 0; i + 1 < codes.size(); i += 3)
        element += " k" + std::to_string(place++) + "=\"" + codes.substr(i, 2) + "\"";
    return element + "/>";
}

std::string passedRow(const std::string& skat, const std::array<std::string, 3>& hands)
{
    // A passed row, stored with its hands. The SKAT attribute is left out when skat is empty, to
    // test a deal read without its skat.
    std::string row = "<Spiel R=\"0 0 0\" STR=\"0 1 0 0\" TR=\"1\"";
    if (!skat.empty())
        row += " SKAT=\"" + skat + "\"";
    row += "><BLAETTER>";
    for (const std::string& hand : hands)
        row += handElement(hand);
    return row + "</BLAETTER></Spiel>";
}

// Three hands of ten cards that, with the skat C7 C8, hold each card of the deck once.
const std::array<std::string, 3> WHOLE_HANDS = {"KB PB HB CB KA K1 KK KD K9 K8", "PA P1 PK PD P9 P8 P7 HA H1 HK",
                                                "HD H9 H8 H7 CA C1 CK CD C9 K7"};
} // namespace

// A row's deal, from its stored hands or rebuilt from its tricks, is checked
// on reading: a damaged one is reported with its row and its hands are not
// written again, so they never become the deal of a game.
TEST_F(ListeTest, RowsWhoseDealIsNoWholeDealAreReported)
{
    struct Case {
        const char* name;
        std::string row;
        bool damaged;
    };
    // Two damaged deals: KB in both the first and the third hand, and a second hand of nine cards.
    std::array<std::string, 3> twice = WHOLE_HANDS;
    twice[2] = "HD H9 H8 H7 CA C1 CK CD C9 KB"; // KB is also in the first hand
    std::array<std::string, 3> short9 = WHOLE_HANDS;
    short9[1] = "PA P1 PK PD P9 P8 P7 HA H1";
    const Case cases[] = {
        {"whole deal with its skat", passedRow("C7 C8", WHOLE_HANDS), false},
        {"whole deal, skat left out", passedRow("", WHOLE_HANDS), false},
        {"a card in two hands", passedRow("C7 C8", twice), true},
        {"a hand of nine", passedRow("C7 C8", short9), true},
        {"a game played out",
         "<Spiel R=\"20 18 0\" STR=\"0 1 3 30\" TR=\"3\" VH=\"1\" SKAT=\"C7 C8\" " + PLAYED_TRICKS + "/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        // A damaged case keeps the file aside on saving; removing the copy keeps the next case's
        // message naming "deal.skt.unlesbar".
        fs::remove(folder / "deal.skt.unlesbar"); // kept by the case before
        LISTE sheet;
        ASSERT_EQ(sheet.open(writtenFile(folder, L"deal.skt", sheetText(3, c.row))), 0);
        ASSERT_EQ(sheet.rowCount(), 1);
        if (!c.damaged) {
            EXPECT_TRUE(messages->texts.empty());
            continue;
        }
        ASSERT_EQ(messages->texts.size(), 1u);
        // A damaged deal reports row 1 in the first list, not in the trick list, and the tricks
        // stay untouched.
        EXPECT_EQ(messages->texts[0],
                  sheetServices()->repairedSheetText(L"deal.skt", L"deal.skt.unlesbar", {1}, {}, false));
        // Saved and read again, the row no longer carries the damaged deal.
        ASSERT_TRUE(sheet.save());
        messages->clear();
        // The saved sheet no longer holds the damaged hands, so reading it again shows nothing.
        LISTE again;
        ASSERT_EQ(again.open(sheet.file()), 0);
        EXPECT_TRUE(messages->texts.empty());
    }
}

namespace {

// The table's sheet: its file dialogs start from the sheet's file and are
// shown without the table lock (the game goes on meanwhile); the chosen
// file is saved or read under the lock, and a message about it comes once
// the lock is free.
TEST_F(ListeTest, TheTablesSheetDialogsStandWithoutTheTableLock)
{
    // The score sheet lives in the table state. changeState and readState reach it as the table's
    // lock requires, and sheet() offers the dialog-driven actions.
    SKATTISCH_SERVER table;
    table.changeState([this](TableState& state) {
        state.sheet.setFile(fileNamed(L"Aktuell.skt"));
        state.sheet.addGame(game(SEAT_0, 24), SPIELKARTEN(), true);
    });
    // Asks from another thread whether the lock can be taken, so the answer shows whether a thread
    // other than the dialog's could proceed now.
    const auto lockFree = [&table] {
        return std::async(std::launch::async, [&table] { return table.lockIsFree(); }).get();
    };
    std::vector<std::wstring> startedFrom;
    std::wstring chosen = L"Gewaehlt.skt";
    bool freeWhileShown = true;
    // Each is the score sheet's dialog: its files, and a caption that says
    // whether the sheet is saved or opened (no window gave the table's sheet
    // captions of its own).
    bool sheetDialogs = true;
    // Replaces the file dialog. It records the name the dialog starts from, checks that the table
    // lock is free while it is shown, checks the kind and caption, and answers with chosen. The
    // previous handler is kept for restoring.
    auto previous = vordix::setFileDialogHandler(
        [&](VORDIX_FENSTER*, int kind, VORDIX_FILE& file, const std::wstring& caption, bool save) {
            startedFrom.push_back(file.name());
            freeWhileShown = freeWhileShown && lockFree();
            sheetDialogs = sheetDialogs && kind == vordix::FILE_KIND_GAME_LISTS
                           && caption == (save ? L"Spielliste speichern" : L"Spielliste laden");
            file.setName(chosen);
            return true;
        });
    // The dialog starts from Aktuell.skt, and the sheet is saved under the chosen Gewaehlt.skt,
    // which then becomes the sheet's file.
    table.sheet().saveWithDialog();
    EXPECT_TRUE(fs::exists(folder / "Gewaehlt.skt"));
    table.changeState([](TableState& state) { state.sheet.reset(); });
    // The sheet now points at Gewaehlt.skt, so the open dialog starts there, and reading it brings
    // back the one row.
    table.sheet().openWithDialog();
    EXPECT_EQ(table.readState([](const TableState& state) { return state.sheet.rowCount(); }), 1);
    EXPECT_TRUE(messages->texts.empty());

    // A file that cannot be read is told after the lock is released.
    class LockCheckingSink : public testsupport::RecordingMessageSink {
    public:
        explicit LockCheckingSink(std::function<bool()> free) : free_(std::move(free)) { }
        vordix::MessageAnswer show(vordix::MessageKind kind, const std::wstring& caption, const std::wstring& text,
                                   vordix::MessageButtons buttons) override
        {
            freeWhenShown.push_back(free_());
            return RecordingMessageSink::show(kind, caption, text, buttons);
        }
        std::vector<bool> freeWhenShown;

    private:
        std::function<bool()> free_;
    };
    auto checking = std::make_shared<LockCheckingSink>(lockFree);
    vordix::setMessageSink(checking);
    chosen = L"Fehlt.skt";
    // Fehlt.skt does not exist: opening it through the dialog shows one message, and the lock must
    // be free when it does.
    table.sheet().openWithDialog();
    vordix::setFileDialogHandler(previous);
    // Three dialogs. The first started from the first file, and the two later ones from the file
    // chosen by the save.
    EXPECT_EQ(startedFrom, (std::vector<std::wstring>{L"Aktuell.skt", L"Gewaehlt.skt", L"Gewaehlt.skt"}));
    EXPECT_TRUE(freeWhileShown);
    EXPECT_TRUE(sheetDialogs);
    EXPECT_EQ(checking->freeWhenShown, std::vector<bool>{true});
}

// A network table's sheet is kept in a file of its own in the sheets'
// folder, named at its first game and written again with each one; never
// over a file that is there (another evening's of the same minute), and not
// at all for a sheet without games or for the user's list.
TEST_F(ListeTest, ANetworkSheetIsKeptInAFileOfItsOwnAndNeverOverAnother)
{
    // The data home points at a scratch folder, so the sheets' folder can be filled with files the
    // test controls.
    testsupport::ScratchDataHome home("liste-network-sheet");
    const fs::path sheets = home.path() / "SKAT" / "Spiellisten";
    fs::create_directories(sheets);
    // Earlier files of this minute and of the next (the clock may turn meanwhile).
    std::vector<fs::path> earlier;
    // The file with number 1 already exists for this minute and the next, so a network sheet named
    // in either minute must take a higher number.
    for (const std::time_t at : {std::time(nullptr), std::time(nullptr) + 60}) {
        std::tm local{};
        localtime_r(&at, &local);
        earlier.push_back(networkSheetFile(local, 1).fsPath());
        std::ofstream(earlier.back()) << "earlier";
    }
    const auto filesInFolder = [&] {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(sheets), fs::directory_iterator()));
    };
    const auto book = [](SKATTISCH& table) {
        table.changeState([](TableState& state) { state.sheet.addGame(game(SEAT_0, 24), SPIELKARTEN(), false); });
    };

    SKATTISCH_SERVER table;
    book(table);
    // The user's list is not a network sheet, so keepNetworkSheet succeeds but writes no file.
    EXPECT_TRUE(table.sheet().keepNetworkSheet());
    EXPECT_EQ(filesInFolder(), 2u) << "the user's list is no network sheet";
    table.changeState([](TableState& state) {
        state.sheet.reset();
        state.sheet.makeNetworkSheet();
    });
    EXPECT_TRUE(table.sheet().keepNetworkSheet());
    EXPECT_EQ(filesInFolder(), 2u) << "no file without a game";
    // A network sheet without games gets no file, and so has no kept file to report.
    EXPECT_FALSE(table.sheet().keptNetworkSheet());

    book(table);
    ASSERT_TRUE(table.sheet().keepNetworkSheet());
    const std::optional<VORDIX_FILE> kept = table.sheet().keptNetworkSheet();
    ASSERT_TRUE(kept);
    const std::wstring name = kept->name();
    EXPECT_EQ(kept->fsPath().parent_path(), sheets);
    EXPECT_EQ(name.rfind(L"Netzwerk ", 0), 0u) << vordix::toUtf8(name);
    // The first free name of the minute ends in " (2).skt"; the file of number 1 is left alone.
    EXPECT_EQ(name.substr(name.size() - 8), L" (2).skt") << vordix::toUtf8(name);
    book(table);
    ASSERT_TRUE(table.sheet().keepNetworkSheet());
    // The second game rewrites the same file, so the folder holds the two earlier files and this
    // one.
    EXPECT_EQ(filesInFolder(), 3u);
    LISTE read;
    ASSERT_EQ(read.open(*kept), 0);
    EXPECT_EQ(read.rowCount(), 2);
    EXPECT_TRUE(read.isNetworkSheet());
    for (const fs::path& file : earlier)
        EXPECT_EQ(contentOf(file), "earlier");
    EXPECT_TRUE(messages->texts.empty());
}

// A network sheet the host saves under a name of its own goes on in that
// file alone: the file the program had named goes once the user's holds its
// games, and later games go to the user's file. A file of the user's is
// never removed by a further save elsewhere.
TEST_F(ListeTest, ANetworkSheetSavedUnderANameOfTheUsersGoesOnThereAlone)
{
    testsupport::ScratchDataHome home("liste-network-sheet-saved-as");
    const auto book = [](SKATTISCH& table) {
        table.changeState([](TableState& state) { state.sheet.addGame(game(SEAT_0, 24), SPIELKARTEN(), false); });
    };
    const auto rowsIn = [](const VORDIX_FILE& file) {
        LISTE read;
        return read.open(file) == 0 ? read.rowCount() : -1;
    };
    SKATTISCH_SERVER table;
    table.changeState([](TableState& state) { state.sheet.makeNetworkSheet(); });
    book(table);
    ASSERT_TRUE(table.sheet().keepNetworkSheet());
    const std::optional<VORDIX_FILE> named = table.sheet().keptNetworkSheet();
    ASSERT_TRUE(named);

    // saveAs to a file of the user's takes the sheet over: the file the program named is removed,
    // and later games are written to the user's file.
    const VORDIX_FILE mine = fileInSheetsFolder(L"Skatabend bei Jürgen Groß.skt");
    table.sheet().saveAs(mine);
    EXPECT_FALSE(fs::exists(named->fsPath())) << "one file holds the evening";
    book(table);
    ASSERT_TRUE(table.sheet().keepNetworkSheet());
    EXPECT_EQ(rowsIn(mine), 2);
    ASSERT_TRUE(table.sheet().keptNetworkSheet());
    EXPECT_TRUE(isSameFile(*table.sheet().keptNetworkSheet(), mine));

    const VORDIX_FILE copy = fileInSheetsFolder(L"Kopie.skt");
    // A further saveAs elsewhere makes a copy with the same two rows and never removes the user's
    // earlier file.
    table.sheet().saveAs(copy);
    EXPECT_EQ(rowsIn(mine), 2) << "the user's own file stays";
    EXPECT_EQ(rowsIn(copy), 2);
    EXPECT_TRUE(messages->texts.empty());
}

} // namespace
