// The aids around a game: the statistics and the high-score rows with
// their arithmetic and deleting, the free game's aids and seat, the hints
// panel, shortening and the change-game-state question, and which help
// page each help button opens.

#include "skat/app/Bestenliste.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/EinSpiel.h"
#include "skat/engine/Liste.h"
#include "skat/engine/LocalTischBeobachter.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/net/SkatServer.h"
#include "skat/ui/DialogAbrechnung.h"
#include "skat/ui/DialogFreiesSpiel.h"
#include "skat/ui/DialogHilfestellungen.h"
#include "skat/ui/DialogJaNein.h"
#include "skat/ui/DialogReizwerte.h"
#include "skat/ui/DialogSpielAbkuerzen.h"
#include "skat/ui/DialogSpielansage.h"
#include "skat/ui/DialogSpielerstatistik.h"
#include "skat/ui/DialogWirdFrei.h"
#include "skat/ui/FensterListe.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/HelpPages.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/PlayerStatistics.h"
#include "skat/ui/TableAids.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TablePress.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableTexts.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/ChangeMode.h"
#include "tests/support/ChangeSettings.h"
#include "tests/support/DestroyedByAnotherProgram.h"
#include "tests/support/TextCutOff.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/table_access.h"
#include "tests/vordix/TempFolder.h"
#include "vordix/Message.h"
#include "vordix/Stream.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/ClickThroughGuard.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/FittedLabel.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinHauptfenster.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// ---------------------------------------------------------------- fixtures

// One row of a sheet: the declarer's seat and the game's value (negative:
// lost); a seat of SEAT_NONE is a game all three passed.
std::unique_ptr<EIN_SPIEL> row(Seat declarer, int value)
{
    auto game = std::make_unique<EIN_SPIEL>();
    SPIELSTRUCT& r = game->record;
    if (declarer == SEAT_NONE)
        return game; // bid 0: passed in
    r.ALLEIN = declarer;
    r.GEREIZT = 18;
    r.SPIELART = SPIELART(GAME_CLUBS, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    r.SPIELWERT = value;
    return game;
}

// The seats whose games land in the sheet's columns 0, 1 and 2.
constexpr Seat COLUMN_0 = SEAT_1, COLUMN_1 = SEAT_2, COLUMN_2 = SEAT_0;

void fillSheet(LISTE& sheet, const std::vector<std::pair<Seat, int>>& games)
{
    sheet.reset();
    for (const auto& [seat, value] : games)
        sheet.insertRow(row(seat, value));
}

// Column 0 wins 24 twice and loses 48, column 1 wins 60, column 2 loses
// 36, and one game is passed in: totals 90, 190 and -46 by the
// Seeger-Fabian count (points + 50 per won - 50 per lost + 40 per game
// another lost).
const std::vector<std::pair<Seat, int>> SIX_GAMES = {{COLUMN_0, 24},  {COLUMN_1, 60}, {COLUMN_0, -48},
                                                     {COLUMN_2, -36}, {SEAT_NONE, 0}, {COLUMN_0, 24}};

TEST(PlayerStatistics, ArithmeticAndRankingScaledTo36Games)
{
    struct Case {
        const char* what;
        std::vector<std::pair<Seat, int>> games;
        std::array<int, 3> order;  // players by rank
        std::array<int, 3> totals; // by rank
        std::array<int, 3> scores; // by rank
        int passedIn;
    };
    std::vector<std::pair<Seat, int>> seven = SIX_GAMES;
    seven.push_back({SEAT_NONE, 0});
    std::vector<std::pair<Seat, int>> eighteen(17, {SEAT_NONE, 0});
    eighteen.push_back({COLUMN_0, 50});
    const Case cases[] = {
        {"six games", SIX_GAMES, {1, 0, 2}, {190, 90, -46}, {1140, 540, -276}, 1},
        // 90 x 36 / 7 = 462.9 and -46 x 36 / 7 = -236.6: cut toward zero.
        {"seven games", seven, {1, 0, 2}, {190, 90, -46}, {977, 462, -236}, 2},
        {"a total of 100 in 18 games", eighteen, {0, 1, 2}, {100, 0, 0}, {200, 0, 0}, 17},
        {"no games", {}, {0, 1, 2}, {0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LISTE sheet;
        fillSheet(sheet, c.games);
        const PlayerStatistics s = playerStatistics(sheet);
        EXPECT_EQ(s.games, static_cast<int>(c.games.size()));
        EXPECT_EQ(s.passedIn, c.passedIn);
        for (int rank = 0; rank < 3; ++rank) {
            EXPECT_EQ(s.ranked[rank].player, c.order[rank]) << rank;
            EXPECT_EQ(s.ranked[rank].total, c.totals[rank]) << rank;
            EXPECT_EQ(s.ranked[rank].score, c.scores[rank]) << rank;
        }
    }
    LISTE sheet;
    fillSheet(sheet, SIX_GAMES);
    const PlayerStatisticsRow first = playerStatistics(sheet).ranked[1]; // column 0
    EXPECT_EQ(first.won, 2);
    EXPECT_EQ(first.lost, 1);
    EXPECT_EQ(first.points, 0);
}

// ---------------------------------------------------------------- on the forms

class RecordingShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE& message) override
    {
        commands.push_back(message.commandId);
        if (onCommand)
            onCommand(message.commandId);
    }
    void shutdown() override { }
    void showHelp(HelpPage page) override { pages.push_back(page); }
    void showAssistanceDialog() override
    {
        ++assistance;
        if (onAssistance)
            onAssistance();
    }
    std::vector<int> commands;
    int assistance = 0;
    std::function<void()> onAssistance;
    std::vector<HelpPage> pages;
    std::function<void(int)> onCommand;
};

class AidsOnTheTable : public FormTestSuite {
protected:
    void SetUp() override
    {
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        window = std::make_unique<FENSTER_SKAT>(shell);
        window->create();
        window->show();
        installTableWindows(harness.windows);
    }
    void TearDown() override
    {
        harness.table->stopGameLoop();
        window.reset();
        installTableServer(nullptr);
    }

    static QWidget* widgetOf(VORDIX_DIALOG& dialog) { return dynamic_cast<QWidget*>(dialog.implementor().get()); }
    template <class T = QAbstractButton>
    static T* control(VORDIX_DIALOG& dialog, const char* name)
    {
        return widgetOf(dialog)->findChild<T*>(name);
    }
    static QString label(VORDIX_DIALOG& dialog, const char* name) { return control<QLabel>(dialog, name)->text(); }

    // Puts the table in a state of card play with that many finished tricks.
    void position(int state, int tricks, GameType type = GAME_GRAND)
    {
        SKATTISCH_SERVER& t = *harness.table;
        t.changeState([&](TableState& changed) {
            changed.cards = SPIELKARTEN();
            changed.cards.pile.setVh(SEAT_1);
            for (int n = 0; n < tricks; ++n) {
                STICH trick;
                for (CardId id : {static_cast<CardId>(11 + n % 8), static_cast<CardId>(21 + n % 8),
                                  static_cast<CardId>(31 + n % 8)})
                    trick.addCard(id);
                changed.cards.pile.addToParty(PARTY_DECLARER, trick, SEAT_1, SEAT_1);
            }
            changed.record.SPIELART = SPIELART(type, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
            t.setCurrentIndex(state);
        });
    }
    // The game in front is a free game, or not.
    void setFreeGame(bool free)
    {
        harness.table->changeState([free](TableState& changed) { changed.modus.setFreeGame(free); });
    }

    table_test::TableHarness harness;
    RecordingShell shell;
    std::unique_ptr<FENSTER_SKAT> window;
};

// ---------------------------------------------------------------- statistics

class StatisticsDialog : public AidsOnTheTable {
protected:
    void SetUp() override
    {
        AidsOnTheTable::SetUp();
        names = USER_PREFS::instance().settings().playerNames;
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
            s.playerNames = {L"Anna", L"Bert", L"Cleo", L"Dora"};
        });
        VORDIX_FOLDER where;
        where.setPath(folder.wpath());
        highScoreFile = VORDIX_FILE(where, L"bestenliste");
        historyFile = VORDIX_FILE(where, L"Historie.skt");
        highScores.loadFrom(highScoreFile); // a first start: empty
        highScores.addEntry(310, L"Cleo", L"03.02.2026");
        highScores.addEntry(450, L"Anna", L"01.02.2026");
        highScores.addEntry(120, L"Bert", L"05.02.2026");
        server.history().withStatisticsSheet([&](LISTE& sheet) {
            fillSheet(sheet, SIX_GAMES);
            sheet.setFile(historyFile);
        });
    }
    void TearDown() override
    {
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playerNames = names; });
        AidsOnTheTable::TearDown();
    }
    STATISTICS_SOURCES sources() { return {&highScores, &highScoreMutex, &server.history()}; }
    std::string fileText(const VORDIX_FILE& file)
    {
        std::ifstream in(file.fsPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder;
    VORDIX_FILE highScoreFile;
    VORDIX_FILE historyFile;
    BESTENLISTE highScores;
    std::mutex highScoreMutex;
    SKAT_SERVER server;
    std::array<std::wstring, 4> names;
};

TEST_F(StatisticsDialog, ShowsTheBestSeriesAndThePlayersRanked)
{
    DIALOG_SPIELERSTATISTIK dialog(window.get(), sources());
    dialog.fill();
    // Three entries fill rows 1 to 3, best first; the other seven stay empty.
    EXPECT_EQ(label(dialog, "F_blist_name_base"), "Anna");
    EXPECT_EQ(label(dialog, "F_blist_score_base"), "450");
    EXPECT_EQ(label(dialog, "F_blist_date_base"), "01.02.2026");
    EXPECT_EQ(label(dialog, "F_blist_name_2"), "Cleo");
    EXPECT_EQ(label(dialog, "F_blist_score_3"), "120");
    for (int n = 4; n <= 10; ++n)
        for (const char* column : {"name", "score", "date"}) {
            const std::string name = std::string("F_blist_") + column + "_" + std::to_string(n);
            EXPECT_EQ(label(dialog, name.c_str()), "") << name;
        }
    // Ranked by the score of 36 games: Bert (column 1), Anna, Cleo.
    struct Rank {
        const char* suffix;
        const char *name, *games, *wonLost, *points, *total, *average;
    };
    for (const Rank& r :
         {Rank{"", "Bert", "1", "(1/0)", "60", "190", "1140"}, Rank{"_1", "Anna", "3", "(2/1)", "0", "90", "540"},
          Rank{"_2", "Cleo", "1", "(0/1)", "-36", "-46", "-276"}}) {
        SCOPED_TRACE(r.name);
        const auto cell = [&](const char* column) {
            return label(dialog, (std::string("F_stats_") + column + r.suffix).c_str());
        };
        EXPECT_EQ(cell("name"), r.name);
        EXPECT_EQ(cell("games"), r.games);
        EXPECT_EQ(cell("gew_verl"), r.wonLost);
        EXPECT_EQ(cell("points"), r.points);
        EXPECT_EQ(cell("tscore"), r.total);
        EXPECT_EQ(cell("average"), r.average);
    }
    EXPECT_EQ(label(dialog, "F_stats_total"), "6");
    EXPECT_EQ(label(dialog, "F_stats_eingepasst"), "1");
    EXPECT_TRUE(control(dialog, "F_blist_delete")->isEnabled());
}

TEST_F(StatisticsDialog, NamesOfFiftyCharactersShowWholeOrEndInAnEllipsisInTheirColumn)
{
    // The ranked players and the best series stand in narrow columns: a long
    // name is drawn smaller, and what still does not fit ends in an ellipsis
    // inside its column, the whole name in its tooltip. It showed its last
    // letters, cut off at the dialog's edge in the middle of a word.
    const std::array<std::wstring, 3> longNames = {L"Änne-Maria Müller-Lüdenscheidt von und zu Großößen",
                                                   L"Jürgen Weißmüller-Höß von Grünwald-Süßbach-Öllnitz",
                                                   L"Wolfgang Überall-Käßbohrer-Schmidt aus Österreichs"};
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {longNames[0], longNames[1], longNames[2], L"Dora"};
    });
    highScores.addEntry(500, longNames[1], L"06.02.2026");
    DIALOG_SPIELERSTATISTIK dialog(window.get(), sources());
    dialog.fill();
    for (const char* name : {"F_stats_name", "F_stats_name_1", "F_stats_name_2", "F_blist_name_base"}) {
        SCOPED_TRACE(name);
        const QLabel* shown = control<QLabel>(dialog, name);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(vordix::windows::labelTextFits(*shown)) << shown->text().toStdString();
        const QString whole = shown->toolTip().isEmpty() ? shown->text() : shown->toolTip();
        EXPECT_NE(std::find(longNames.begin(), longNames.end(), whole.toStdWString()), longNames.end())
            << whole.toStdString();
        if (shown->text() != whole) {
            EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
            EXPECT_TRUE(whole.startsWith(shown->text().chopped(1))) << shown->text().toStdString();
        }
    }
}

TEST_F(StatisticsDialog, DeletingAsksOnTheSheetAndOnlyYesEmptiesAndSavesBoth)
{
    DIALOG_SPIELERSTATISTIK dialog(window.get(), sources());
    dialog.fill();
    const auto games = [&] {
        int rows = -1;
        server.history().withStatisticsSheet([&](LISTE& sheet) { rows = sheet.rowCount(); });
        return rows;
    };
    struct Case {
        const char* answer; // null: the sheet is closed by its frame
        bool deleted;
    };
    for (const Case& c : {Case{"Sheet_jn_nein", false}, Case{nullptr, false}, Case{"Sheet_jn_ja", true}}) {
        SCOPED_TRACE(c.answer ? c.answer : "closed");
        QString question;
        QTimer::singleShot(0, [&] {
            question = label(*dialog.deleteQuestion(), "Sheet_jn_text");
            if (c.answer)
                control(*dialog.deleteQuestion(), c.answer)->click();
            else
                widgetOf(*dialog.deleteQuestion())->close();
        });
        dialog.onCommand(DIALOG_SPIELERSTATISTIK::DELETE);
        EXPECT_EQ(question.toStdWString(), skat::text(TextKey::Dialog_Spielerstatisik_loeschen_jn));
        EXPECT_EQ(highScores.entries().size(), c.deleted ? 0u : 3u);
        EXPECT_EQ(games(), c.deleted ? 0 : 6);
        EXPECT_EQ(label(dialog, "F_blist_name_base"), c.deleted ? "" : "Anna");
    }
    EXPECT_EQ(label(dialog, "F_stats_total"), "0");
    for (const char* average : {"F_stats_average", "F_stats_average_1", "F_stats_average_2"})
        EXPECT_EQ(label(dialog, average), "0");
    EXPECT_EQ(label(dialog, "F_stats_name"), "Anna") << "no games: the players in their order";
    EXPECT_EQ(label(dialog, "F_stats_name_2"), "Cleo");
    EXPECT_FALSE(control(dialog, "F_blist_delete")->isEnabled()) << "nothing left to delete";
    // Both files were written empty.
    const std::string saved = fileText(highScoreFile);
    EXPECT_NE(saved.find("Bestenliste"), std::string::npos);
    EXPECT_EQ(saved.find("Spieler"), std::string::npos);
    const std::string history = fileText(historyFile);
    EXPECT_NE(history.find("Spielliste"), std::string::npos);
    for (const char* game : {"<Spiel>", "<Spiel "})
        EXPECT_EQ(history.find(game), std::string::npos) << game;
}

} // namespace

namespace {

// ---------------------------------------------------------------- free game

TEST(FreeGameSeat, TheChosenPlaceIsTheUsersPlaceInTheDeal)
{
    using F = DIALOG_FREIES_SPIEL;
    SKATTISCH_SERVER table;
    const struct {
        F::Role role;
        TextKey place;
    } cases[] = {{F::ROLE_FOREHAND, TextKey::Vorhand},
                 {F::ROLE_MIDDLEHAND, TextKey::Mittelhand},
                 {F::ROLE_REARHAND, TextKey::Hinterhand}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        table.changeState([&c](TableState& state) { state.modus.setForehand(F::forehandFor(SEAT_1, c.role)); });
        // Screen place 1 is the user's seat at this program's table; the
        // bidding shows each seat's place in the deal.
        EXPECT_EQ(table_texts::seatRoleText(TableSnapshot(table), INPUT_BID, 1), skat::text(c.place));
    }
    EXPECT_EQ(F::forehandFor(SEAT_1, F::ROLE_FOREHAND), SEAT_1);
    EXPECT_EQ(F::forehandFor(SEAT_1, F::ROLE_MIDDLEHAND), SEAT_0);
    EXPECT_EQ(F::forehandFor(SEAT_1, F::ROLE_REARHAND), SEAT_2);
}

TEST_F(AidsOnTheTable, TheFreeGameDialogSetsTheAidsOnTheTableAndKeepsTheSeat)
{
    DIALOG_FREIES_SPIEL dialog(window.get());
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    c.setAllHandsOpen(true); // shown whatever the game
    c.setCourseWanted(true); // only in a free game
    setFreeGame(false);
    struct Seen {
        bool suggestions, points, otherHands, history, forehand;
    } seen{};
    QTimer::singleShot(0, [&] {
        seen = {control(dialog, "F_frei_vorschl")->isChecked(), control(dialog, "F_frei_punkte")->isChecked(),
                control(dialog, "F_frei_blattzeigen")->isChecked(), control(dialog, "F_frei_verlauf")->isChecked(),
                control(dialog, "F_frei_vh")->isChecked()};
        control(dialog, "F_frei_mh")->click();
        for (const char* aid : {"F_frei_vorschl", "F_frei_punkte", "F_frei_verlauf"})
            control(dialog, aid)->click();
        control(dialog, "F_frei_blattzeigen")->click(); // off
        control(dialog, "F_frei_start")->click();
    });
    EXPECT_EQ(dialog.run(), SEAT_0) << "middlehand: the seat before the user's leads";
    EXPECT_FALSE(seen.suggestions || seen.points || seen.history) << "not a free game: these aids are off";
    EXPECT_TRUE(seen.otherHands);
    EXPECT_TRUE(seen.forehand) << "forehand the first time";

    // The aids reached the table.
    EXPECT_TRUE(c.analysisWanted());
    EXPECT_TRUE(c.infoTextShown()) << "the suggestion waits in the status text";
    EXPECT_TRUE(window->views().pileController().pointsLabels());
    EXPECT_TRUE(c.courseWanted());
    EXPECT_FALSE(c.allHandsOpen());
    EXPECT_TRUE(window->views().handViews()[1].faceDown()) << "the other hands are turned down again";

    // In the free game the dialog shows them again with the seat kept;
    // cancelling changes nothing.
    setFreeGame(true);
    QTimer::singleShot(0, [&] {
        seen = {control(dialog, "F_frei_vorschl")->isChecked(), control(dialog, "F_frei_punkte")->isChecked(),
                control(dialog, "F_frei_blattzeigen")->isChecked(), control(dialog, "F_frei_verlauf")->isChecked(),
                control(dialog, "F_frei_mh")->isChecked()};
        control(dialog, "F_frei_punkte")->click();
        control(dialog, "F_frei_abbr")->click();
    });
    EXPECT_EQ(dialog.run(), SEAT_NONE);
    EXPECT_TRUE(seen.suggestions && seen.points && seen.history && seen.forehand);
    EXPECT_FALSE(seen.otherHands);
    EXPECT_TRUE(window->views().pileController().pointsLabels()) << "cancel leaves the aids";
}

// The aids of a free game end with it: the next game of the sheet starts
// with every aid off, a Ramsch as any other; the next free game keeps them.
TEST_F(AidsOnTheTable, EveryGameOfTheSheetStartsWithTheAidsOff)
{
    installTableWindowsFor(*window);
    LOCAL_TISCH_BEOBACHTER observer(*harness.table);
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    const TableAids all{true, true, true, true};
    struct Case {
        const char* name;
        int mode;
        bool freeGame;
        GameType type;
        bool aidsKept;
    };
    const Case cases[] = {
        {"the next game of the sheet", MODE_NEXT_OF_LIST, false, GAME_GRAND, false},
        {"a Ramsch of the sheet", MODE_NEXT_OF_LIST, false, GAME_RAMSCH, false},
        {"another free game", MODE_FREE_GAME, true, GAME_GRAND, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setFreeGame(true);
        position(STATE_KARTE_AUSSPIELEN, 2);
        applyAids(*window, all);
        ASSERT_EQ(wantedAids(*window), all);
        harness.table->changeState([&k](TableState& state) {
            testsupport::changeMode(state.modus, [&k](SPIELMODUS::Settings& mode) {
                mode.mode = k.mode;
                mode.freeGame = k.freeGame;
            });
        });
        position(STATE_NEUES_SPIEL, 0, k.type);
        observer.handleEvent(NEW_GAME);
        QTest::qWait(5);
        EXPECT_EQ(wantedAids(*window) == all, k.aidsKept);
        if (!k.aidsKept) {
            EXPECT_EQ(wantedAids(*window), TableAids{});
            EXPECT_FALSE(c.isAnalysisShown());
            EXPECT_FALSE(window->sidePanelShown()) << "no suggestion box";
            EXPECT_TRUE(window->views().handViews()[1].faceDown());
            EXPECT_TRUE(window->views().handViews()[2].faceDown());
        }
    }
    installTableWindows(harness.windows);
}

// The aids the user sets are kept with the saved running game; a free game
// read back at the start comes back with them, a game of the sheet without.
TEST_F(AidsOnTheTable, AResumedFreeGameComesBackWithItsAids)
{
    installTableWindowsFor(*window);
    LOCAL_TISCH_BEOBACHTER observer(*harness.table);
    const TableAids chosen{true, false, true, true};
    const struct {
        const char* name;
        bool freeGame;
        TableAids resumed;
    } cases[] = {
        {"free game", true, chosen},
        {"game of the sheet", false, TableAids{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFreeGame(true);
        position(STATE_KARTE_AUSSPIELEN, 2);
        applyAids(*window, chosen);
        EXPECT_EQ(aidsFromBits(harness.table->savedLearningAids()), chosen) << "kept for the saved game";
        // The next start: the window opens without aids and the game is read back.
        applyAids(*window, TableAids{});
        harness.table->saveLearningAids(aidBits(chosen));
        setFreeGame(c.freeGame);
        observer.handleEvent(GAME_RESUMED);
        QTest::qWait(5);
        EXPECT_EQ(wantedAids(*window), c.resumed);
        EXPECT_EQ(window->views().handViews()[1].faceDown(), !c.resumed.otherHands);
    }
    installTableWindows(harness.windows);
}

// ---------------------------------------------------------------- hints panel

TEST_F(AidsOnTheTable, HintsPanelOffersTheTakeBackOnlyAfterAFinishedTrick)
{
    DIALOG_HILFESTELLUNGEN panel(window.get());
    const struct {
        const char* what;
        int state, tricks;
        bool undo;
    } cases[] = {
        {"no game", STATE_NONE, 0, false},
        {"bidding", STATE_REIZEN, 0, false},
        {"first card of the game", STATE_KARTE_AUSSPIELEN, 0, false},
        {"first trick complete", STATE_STICH_ABLEGEN, 0, true},
        {"second trick", STATE_KARTE_AUSSPIELEN, 1, true},
        {"settlement", STATE_ABRECHNUNG, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        position(c.state, c.tricks);
        EXPECT_EQ(takeBackPossible(*harness.table), c.undo);
        panel.initDialog();
        EXPECT_EQ(control(panel, "F_wiz_undo")->isEnabled(), c.undo);
    }
}

// On the start screen, with no game at the table, an aid that is off cannot
// be turned on: its box is greyed and a click does nothing, as the menu's
// entries are greyed; an aid still on from the last game can be turned off.
// In a game every box is offered.
TEST_F(AidsOnTheTable, HintsPanelOffersAnAidToTurnOnOnlyInAGame)
{
    DIALOG_HILFESTELLUNGEN panel(window.get());
    panel.open();
    const char* const boxes[] = {"F_wiz_vorschlaege", "F_wiz_punktekonten", "F_wiz_spielverlauf",
                                 "F_wiz_blatt_mitspieler"};
    const struct {
        const char* what;
        int state;
        bool freeGame;
        TableAids on;
        std::array<bool, 4> offered; // in the order of boxes
    } cases[] = {
        {"start screen", STATE_NONE, false, {}, {false, false, false, false}},
        {"start screen, the other hands still open",
         STATE_NONE,
         false,
         {.otherHands = true},
         {false, false, false, true}},
        {"after a free game, its points still shown", STATE_NONE, true, {.points = true}, {false, true, false, false}},
        {"bidding of a game of the sheet", STATE_REIZEN, false, {}, {true, true, true, true}},
        {"card play of a free game", STATE_KARTE_AUSSPIELEN, true, {.history = true}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFreeGame(c.freeGame);
        position(c.state, 0);
        applyAids(*window, c.on);
        panel.initDialog();
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            SCOPED_TRACE(boxes[i]);
            QAbstractButton* box = control(panel, boxes[i]);
            EXPECT_EQ(box->isEnabled(), c.offered[i]);
            // A click reaches the menu's command only where the box is offered.
            shell.commands.clear();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            EXPECT_EQ(shell.commands.size(), c.offered[i] ? 1U : 0U);
        }
    }
}

TEST_F(AidsOnTheTable, HintsPanelSendsTheMenuCommandsAndShowsWhatTheyDid)
{
    DIALOG_HILFESTELLUNGEN panel(window.get());
    setFreeGame(true);
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    // The command decides; here it turns the aid on or off as the menu does.
    shell.onCommand = [&](int command) {
        TableAids aids = wantedAids(*window);
        if (command == 476)
            aids.points = !aids.points;
        if (command == 478)
            aids.otherHands = !aids.otherHands;
        applyAids(*window, aids);
    };
    panel.open();
    const struct {
        const char* control;
        int command;
    } cases[] = {{"F_wiz_undo", 480},
                 {"F_wiz_vorschlaege", 475},
                 {"F_wiz_punktekonten", 476},
                 {"F_wiz_blatt_mitspieler", 478},
                 {"F_wiz_spielverlauf", 477}};
    position(STATE_KARTE_AUSSPIELEN, 2);
    panel.initDialog();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.control);
        shell.commands.clear();
        control(panel, k.control)->click();
        EXPECT_EQ(shell.commands, std::vector<int>{k.command});
    }
    // Points and the other hands were turned on by their commands; the
    // suggestions and the course were refused (their commands did nothing):
    // the panel shows that, whatever the click did to the box.
    EXPECT_TRUE(control(panel, "F_wiz_punktekonten")->isChecked());
    EXPECT_TRUE(control(panel, "F_wiz_blatt_mitspieler")->isChecked());
    EXPECT_FALSE(control(panel, "F_wiz_vorschlaege")->isChecked());
    EXPECT_FALSE(control(panel, "F_wiz_spielverlauf")->isChecked());
    EXPECT_TRUE(c.allHandsOpen());
    EXPECT_TRUE(widgetOf(panel)->isVisible()) << "the panel stays open";
    // Flush right at the top of the table.
    EXPECT_EQ(widgetOf(panel)->x() + widgetOf(panel)->width(), widgetOf(panel)->parentWidget()->width());
}

// The panel opens below the bulb, its pointer's tip under the bulb's
// middle, so that the icons beside the bulb stay in view, on a small and a
// large window, windowed and in full screen (the menu bar over the top);
// every text of it keeps clear of its bubble's rounded edge.
TEST_F(AidsOnTheTable, TheHintsPanelPointsAtTheBulbFromBelowWithItsTextsInsideItsBubble)
{
    DIALOG_HILFESTELLUNGEN panel(window.get());
    const struct {
        int width, height;
        bool full;
    } windows[] = {{800, 600, false}, {800, 600, true}, {1280, 1024, false}, {1920, 1080, true}};
    // The bubble's body in its picture (the pointer rises above it to y 1,
    // at x 172), rounded by 34 px; the texts keep 6 px inside its edge.
    const QRectF body(8, 18, 292, 302);
    QPainterPath inside;
    inside.addRoundedRect(body.adjusted(6, 6, -6, -6), 28, 28);
    for (const auto& w : windows) {
        SCOPED_TRACE(testing::Message() << w.width << "x" << w.height << (w.full ? " full screen" : ""));
        window->fullScreenChanged(w.full);
        window->resize(w.width, w.height);
        QTest::qWait(10);
        VORDIX_MESSAGE resized(MESSAGE_RESIZE);
        window->onMessage(resized);
        panel.open();
        QTest::qWait(10);
        const RECTANGLE shown = panel.implementor()->placeInClient();
        ASSERT_GT(shown.width, 0);
        auto iconRect = [&](int index) {
            const SKAT_BUTTON& icon = window->buttons()[index];
            return QRect(icon.x(), icon.y(), icon.drawnWidth(), icon.image() ? icon.image()->getHeight() : 0);
        };
        const QRect bulb = iconRect(BUTTON_ASSISTANCE);
        EXPECT_NEAR(shown.x + 172, bulb.center().x(), 2) << "the pointer under the bulb";
        EXPECT_GE(shown.y + 1, bulb.bottom()) << "the pointer's tip below the bulb";
        EXPECT_LE(shown.y + 1, bulb.bottom() + 8) << "the pointer's tip at the bulb";
        const QRect bubble = body.toRect().translated(shown.x, shown.y);
        for (int index : {BUTTON_ASSISTANCE, BUTTON_HELP, BUTTON_SETTINGS, BUTTON_SCORE_SHEET})
            EXPECT_FALSE(bubble.intersects(iconRect(index))) << "icon " << index;
        EXPECT_LE(shown.x + shown.width, w.width);
        for (QWidget* control : widgetOf(panel)->findChildren<QWidget*>()) {
            const auto* text = qobject_cast<QLabel*>(control);
            if ((text && text->text().isEmpty()) || (!text && !qobject_cast<QAbstractButton*>(control)))
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(inside.contains(QRectF(control->geometry())));
            EXPECT_EQ(cutOff(control), "");
        }
        panel.implementor()->hide();
    }
    window->fullScreenChanged(false);
}

// Escape closes the panel that lies open over the table, as it closes
// every other tool window, whether the table or the panel has the keys; the
// key does nothing else (the bidding panel's keys stay with the table).
TEST_F(AidsOnTheTable, EscapeClosesTheOpenPanel)
{
    DIALOG_HILFESTELLUNGEN hints(window.get());
    DIALOG_SPIEL_ABKUERZEN shortening(window.get());
    position(STATE_KARTE_AUSSPIELEN, 1);
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    ASSERT_NE(client, nullptr);
    const struct {
        const char* what;
        VORDIX_DIALOG& panel;
        std::function<void()> open;
        bool keysInThePanel;
    } cases[] = {
        {"hints, keys at the table", hints, [&] { hints.open(); }, false},
        {"hints, keys in the panel", hints, [&] { hints.open(); }, true},
        {"shortening, keys at the table", shortening, [&] { shortening.open(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        QWidget* panel = widgetOf(c.panel);
        ASSERT_TRUE(panel->isVisible());
        QWidget* keys = client;
        if (c.keysInThePanel) {
            keys = control(c.panel, "F_wiz_punktekonten");
            keys->setFocus();
        }
        shell.commands.clear();
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(shell.commands.empty());
    }
}

// A press beside the panel lying open over the table closes it, as the
// press that closes a popup menu does: a second click on the bulb that
// opened it, or a click on the table; the press does nothing more (the
// bulb does not open the panel again, the table takes no click).
TEST_F(AidsOnTheTable, APressBesideTheOpenPanelClosesIt)
{
    DIALOG_HILFESTELLUNGEN hints(window.get());
    DIALOG_SPIEL_ABKUERZEN shortening(window.get());
    shell.onAssistance = [&] { hints.open(); };
    position(STATE_KARTE_AUSSPIELEN, 1);
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    ASSERT_NE(client, nullptr);
    const SKAT_BUTTON& bulb = window->buttons()[BUTTON_ASSISTANCE];
    const QPoint onBulb(bulb.x() + bulb.drawnWidth() / 2, bulb.y() + 10);
    const QPoint onTable(client->width() / 4, client->height() / 2);
    // The bulb opens the panel.
    QTest::mouseClick(client, Qt::LeftButton, {}, onBulb);
    EXPECT_EQ(shell.assistance, 1);
    EXPECT_TRUE(widgetOf(hints)->isVisible());
    // The settlement's panel open beside it, the pointer never in the hints.
    DIALOG_ABRECHNUNG settlement(window.get());
    settlement.implementor()->show();
    QWidget* goOn = control(settlement, "F_abr_weiter");
    ASSERT_NE(goOn, nullptr);
    const struct {
        const char* what;
        VORDIX_DIALOG& panel;
        std::function<void()> open;
        QWidget* on;
        QPoint at;
    } cases[] = {
        {"hints, the bulb again", hints, [&] { hints.open(); }, client, onBulb},
        {"hints, the table", hints, [&] { hints.open(); }, client, onTable},
        {"hints, the settlement's button", hints, [&] { hints.open(); }, goOn, goOn->rect().center()},
        {"shortening, the table", shortening, [&] { shortening.open(); }, client, onTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        QWidget* panel = widgetOf(c.panel);
        ASSERT_TRUE(panel->isVisible());
        ASSERT_FALSE(panel->geometry().contains(c.on->mapTo(panel->parentWidget(), c.at)));
        shell.assistance = 0;
        shell.commands.clear();
        QTest::mouseClick(c.on, Qt::LeftButton, {}, c.at);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(shell.assistance, 0);
        EXPECT_TRUE(shell.commands.empty());
    }
    settlement.implementor()->hide();
}

// The milliseconds a press comes after a panel showed, as the test says.
struct SettlementClock {
    static inline std::int64_t now = 1000;
    SettlementClock()
    {
        ClickThroughGuard::setClock([] { return now; });
    }
    ~SettlementClock() { ClickThroughGuard::setClock(nullptr); }
};

// The pointer in the panel (a box used) jumps out of it onto the
// settlement's "Weiter" and presses there: the panel is gone with the
// leaving, and the press is the one beside the open panel, which only
// closes it. A press after the pointer moved on acts as any press.
TEST_F(AidsOnTheTable, APressWhereThePointerLeftThePanelOnlyClosesIt)
{
    DIALOG_HILFESTELLUNGEN hints(window.get());
    position(STATE_KARTE_AUSSPIELEN, 1);
    setFreeGame(true);
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    ASSERT_NE(client, nullptr);
    // The settlement stood a while before: its buttons take presses.
    const SettlementClock clock;
    DIALOG_ABRECHNUNG settlement(window.get());
    settlement.implementor()->show();
    SettlementClock::now += 3000;
    QWidget* goOn = control(settlement, "F_abr_weiter");
    ASSERT_NE(goOn, nullptr);
    const QPoint onGoOn = goOn->rect().center();
    const QPoint onTable(client->width() / 4, client->height() / 2);
    QWidget* panel = widgetOf(hints);
    const auto leaveTo = [&](QWidget* on, QPoint at) {
        QCursor::setPos(on->mapToGlobal(at));
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(panel, &left);
    };

    hints.open();
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseClick(control(hints, "F_wiz_punktekonten"), Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    leaveTo(goOn, onGoOn);
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(goOn, Qt::LeftButton, {}, onGoOn);
    EXPECT_TRUE(widgetOf(settlement)->isVisible()) << "the press went on to the settlement";

    // Out onto the table, then on to "Weiter": its press goes on.
    hints.open();
    ASSERT_TRUE(panel->isVisible());
    leaveTo(client, onTable);
    EXPECT_FALSE(panel->isVisible());
    const QPoint there = goOn->mapToGlobal(onGoOn);
    QMouseEvent moved(QEvent::MouseMove, client->mapFromGlobal(there), there, Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(client, &moved);
    QTest::mouseClick(goOn, Qt::LeftButton, {}, onGoOn);
    EXPECT_FALSE(widgetOf(settlement)->isVisible()) << "the press did not reach the settlement";
    settlement.implementor()->hide();
}

// The pointer leaves a panel onto the settlement's "Weiter" and rests
// there: a press that comes with the leaving only closes the panel, but a
// press a while later, the panel long gone, is aimed at "Weiter" and goes
// on, however long the pointer rested there.
TEST_F(AidsOnTheTable, APressAWhileAfterThePointerLeftThePanelActs)
{
    DIALOG_HILFESTELLUNGEN hints(window.get());
    DIALOG_SPIEL_ABKUERZEN shortening(window.get());
    position(STATE_KARTE_AUSSPIELEN, 1);
    setFreeGame(true);
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    ASSERT_NE(client, nullptr);
    const SettlementClock clock;
    DIALOG_ABRECHNUNG settlement(window.get());
    QWidget* goOn = control(settlement, "F_abr_weiter");
    ASSERT_NE(goOn, nullptr);
    const QPoint onGoOn = goOn->rect().center();
    const QPoint onTable(client->width() / 4, client->height() / 2);
    const struct {
        const char* what;
        VORDIX_DIALOG& panel;
        std::function<void()> open;
        std::int64_t pause; // between the leaving and the press
        bool acts;
    } cases[] = {
        {"hints, pressed with the leaving", hints, [&] { hints.open(); }, 0, false},
        {"hints, pressed after a pause", hints, [&] { hints.open(); }, 1500, true},
        {"hints, pressed a minute later", hints, [&] { hints.open(); }, 60000, true},
        {"shortening, pressed with the leaving", shortening, [&] { shortening.open(); }, 0, false},
        {"shortening, pressed after a pause", shortening, [&] { shortening.open(); }, 1500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The settlement has stood a while, the pointer away from it.
        QCursor::setPos(client->mapToGlobal(onTable));
        if (!widgetOf(settlement)->isVisible())
            settlement.implementor()->show();
        SettlementClock::now += 3000;
        c.open();
        QWidget* panel = widgetOf(c.panel);
        ASSERT_TRUE(panel->isVisible());
        ASSERT_FALSE(panel->geometry().contains(goOn->mapTo(panel->parentWidget(), onGoOn)));
        QCursor::setPos(goOn->mapToGlobal(onGoOn));
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(panel, &left);
        ASSERT_FALSE(panel->isVisible());
        SettlementClock::now += c.pause;
        QTest::mouseClick(goOn, Qt::LeftButton, {}, onGoOn);
        EXPECT_EQ(widgetOf(settlement)->isVisible(), !c.acts)
            << (c.acts ? "the press was lost" : "the press went on to the settlement");
    }
    settlement.implementor()->hide();
}

// A box of the panel used, the pointer goes up out of it onto the bulb it
// hangs from: the panel stays there, and the next click on the bulb closes
// it (and does not open it again).
TEST_F(AidsOnTheTable, AfterABoxWasUsedTheBulbClosesThePanel)
{
    DIALOG_HILFESTELLUNGEN hints(window.get());
    shell.onAssistance = [&] { hints.open(); };
    position(STATE_KARTE_AUSSPIELEN, 1);
    setFreeGame(true);
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    ASSERT_NE(client, nullptr);
    const SKAT_BUTTON& bulb = window->buttons()[BUTTON_ASSISTANCE];
    const QPoint onBulb(bulb.x() + bulb.drawnWidth() / 2, bulb.y() + 10);
    QTest::mouseClick(client, Qt::LeftButton, {}, onBulb);
    QWidget* panel = widgetOf(hints);
    ASSERT_TRUE(panel->isVisible());
    QAbstractButton* box = control(hints, "F_wiz_punktekonten");
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    // Up out of the panel onto the bulb: the window system says it left.
    QCursor::setPos(client->mapToGlobal(onBulb));
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(panel, &left);
    EXPECT_TRUE(panel->isVisible()) << "the panel stays while the pointer is on its bulb";
    shell.assistance = 0;
    QTest::mouseClick(client, Qt::LeftButton, {}, onBulb);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shell.assistance, 0) << "the click opened the panel again";
}

// A panel lying open over the table stays open only where the pointer
// leaving it goes onto what opened it (the bulb; the shortening icon lies
// under the shortening panel's corner); anywhere else, the icons beside the
// bulb and the own hand above the shortening panel too, it goes.
TEST_F(AidsOnTheTable, APanelStaysOpenOnlyWhereThePointerGoesOntoWhatOpenedIt)
{
    DIALOG_HILFESTELLUNGEN hints(window.get());
    DIALOG_SPIEL_ABKUERZEN shortening(window.get());
    position(STATE_KARTE_AUSSPIELEN, 1);
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    ASSERT_NE(client, nullptr);
    // The middle of a table button, in the client.
    const auto on = [&](int index) {
        const RECTANGLE at = window->buttons()[index].shownRect();
        return QPoint(at.x + at.width / 2, at.y + at.height / 2);
    };
    // A point just beside the open panel, in the client.
    enum Side { ABOVE, LEFT, RIGHT, BELOW };
    const auto beside = [&](VORDIX_DIALOG& panel, Side side) {
        const RECTANGLE at = panel.implementor()->placeInClient();
        switch (side) {
        case ABOVE: return QPoint(at.x + at.width / 2, at.y - 10);
        case LEFT: return QPoint(at.x - 10, at.y + at.height / 2);
        case RIGHT: return QPoint(at.x + at.width + 10, at.y + at.height / 2);
        case BELOW: break;
        }
        return QPoint(at.x + at.width / 2, at.y + at.height + 10);
    };
    const struct {
        const char* exit;
        VORDIX_DIALOG& panel;
        std::function<QPoint()> target;
        bool staysOpen;
    } cases[] = {
        {"hints, up onto the bulb", hints, [&] { return on(BUTTON_ASSISTANCE); }, true},
        {"hints, up onto the help icon", hints, [&] { return on(BUTTON_HELP); }, false},
        {"hints, up onto the settings icon", hints, [&] { return on(BUTTON_SETTINGS); }, false},
        {"hints, left onto the table", hints, [&] { return beside(hints, LEFT); }, false},
        {"hints, down onto the table", hints, [&] { return beside(hints, BELOW); }, false},
        {"shortening, up onto the own hand", shortening, [&] { return beside(shortening, ABOVE); }, false},
        {"shortening, right onto the table", shortening, [&] { return beside(shortening, RIGHT); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        if (&c.panel == &hints)
            hints.open();
        else
            shortening.open();
        QWidget* panel = widgetOf(c.panel);
        ASSERT_TRUE(panel->isVisible());
        const QPoint target = c.target();
        ASSERT_FALSE(panel->geometry().contains(client->mapTo(panel->parentWidget(), target)));
        // The window system says the pointer left, with the pointer there.
        QCursor::setPos(client->mapToGlobal(target));
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(panel, &left);
        EXPECT_EQ(panel->isVisible(), c.staysOpen);
        panel->hide();
    }
}

// ---------------------------------------------------------------- shortening

TEST_F(AidsOnTheTable, ShorteningIsOfferedOnlyWhileTheCardsArePlayed)
{
    DIALOG_SPIEL_ABKUERZEN panel(window.get());
    const struct {
        const char* what;
        int state, tricks;
        GameType type;
        bool offered, layDown;
    } cases[] = {
        {"no game", STATE_NONE, 0, GAME_GRAND, false, false},
        {"bidding", STATE_REIZEN, 0, GAME_NONE, false, false},
        {"announcing", STATE_SPIEL_ANSAGEN, 0, GAME_NONE, false, false},
        {"first card", STATE_KARTE_AUSSPIELEN, 0, GAME_HEARTS, true, true},
        {"trick complete", STATE_STICH_ABLEGEN, 4, GAME_NULL, true, true},
        {"Ramsch", STATE_KARTE_AUSSPIELEN, 3, GAME_RAMSCH, true, false},
        {"settlement", STATE_ABRECHNUNG, 10, GAME_GRAND, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        position(c.state, c.tricks, c.type);
        EXPECT_EQ(shorteningOffered(*harness.table), c.offered);
        harness.table->requests().clearShortening();
        EXPECT_EQ(shortenGame(*harness.table, true), c.offered && c.layDown);
        EXPECT_EQ(harness.table->requests().endCardPlayRequested(), c.offered && c.layDown);
        EXPECT_EQ(shortenGame(*harness.table, false), c.offered);
        EXPECT_EQ(harness.table->requests().playTheRestRequested(), c.offered) << "no request waits for the next game";
        panel.open();
        EXPECT_EQ(widgetOf(panel)->isVisible(), c.offered);
        if (c.offered) {
            EXPECT_EQ(control(panel, "F_abk_legen")->isEnabled(), c.layDown);
        }
        widgetOf(panel)->hide();
    }
    harness.table->requests().clearShortening();
}

TEST_F(AidsOnTheTable, ShorteningPanelSendsItsCommandAndEnds)
{
    DIALOG_SPIEL_ABKUERZEN panel(window.get());
    position(STATE_KARTE_AUSSPIELEN, 1);
    for (const auto& [button, command] : {std::pair{"F_abk_legen", 481}, std::pair{"F_abk_alles_zu_mir", 482}}) {
        SCOPED_TRACE(button);
        shell.commands.clear();
        panel.open();
        ASSERT_TRUE(widgetOf(panel)->isVisible());
        // Its bottom edge lies on the window's bottom edge.
        EXPECT_EQ(widgetOf(panel)->y() + widgetOf(panel)->height(), widgetOf(panel)->parentWidget()->height());
        control(panel, button)->click();
        EXPECT_EQ(shell.commands, std::vector<int>{command});
        EXPECT_FALSE(widgetOf(panel)->isVisible());
    }
}

// The user lays the cards down at a card request, or lets them be played:
// the game ends at once given up, or is played to its end; and the request
// does not outlive the game.
TEST(ShorteningAGame, TheUsersSideGivesUpOrTheCardsArePlayedOut)
{
    for (const bool layDown : {true, false}) {
        SCOPED_TRACE(layDown ? "lay down" : "play out");
        table_test::TableHarness harness;
        harness.stopAfterGames = 1;
        harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
        ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1));
        harness.windows->holdKind = REQUEST_NONE;
        ASSERT_TRUE(shortenGame(*harness.table, layDown));
        ASSERT_TRUE(harness.table->waitForLoopEnd(20000));
        const auto records = harness.settled();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].ALSP_AUFGEGEBEN, layDown) << "the declarer's side gave up";
        EXPECT_EQ(harness.windows->cardRequests, 1) << "no further card was asked of the user";
        EXPECT_FALSE(harness.table->requests().endCardPlayRequested());
        EXPECT_FALSE(harness.table->requests().playTheRestRequested());
    }
}

// A Kontra the user called before the first card counts when the user's
// cards are then played out for the user: the card played for the user
// carries it, as a card the user plays does. The user defends in middlehand
// (a second human seat, answered by the same script, declares a grand in
// forehand), so the user's card is played for the user after the shortening.
TEST(ShorteningAGame, AKontraCalledBeforeGoesWithTheCardPlayedForTheUser)
{
    RuleSettings rules;
    rules.kontraRe = true;
    setCurrentRules(rules);
    int value[2] = {0, 0};
    for (const bool kontra : {false, true}) {
        SCOPED_TRACE(kontra ? "Kontra" : "no Kontra");
        table_test::TableHarness harness;
        harness.stopAfterGames = 1;
        harness.seatHuman(SEAT_2);
        ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1, 18));
        setCurrentRules(rules); // the harness's table started with them
        harness.windows->holdKind = REQUEST_NONE;
        ASSERT_TRUE(shortenGame(*harness.table, false, PendingCalls{kontra, false}));
        ASSERT_TRUE(harness.table->waitForLoopEnd(20000));
        const auto records = harness.settled();
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records[0].declarer(), SEAT_1);
        EXPECT_EQ(records[0].KONTRA, kontra);
        if (kontra) {
            EXPECT_EQ(records[0].KONTRA_WER, SEAT_2);
        }
        value[kontra ? 1 : 0] = records[0].SPIELWERT;
    }
    EXPECT_EQ(value[1], 2 * value[0]) << "Kontra doubles";
    setCurrentRules(RuleSettings{});
}

// ---------------------------------------------------------------- help pages

TEST_F(AidsOnTheTable, EveryHelpButtonOpensItsOwnPage)
{
    TABLE_DIALOGS& dialogs = *window->tableDialogs();
    DIALOG_REIZWERTE_KALKULATOR calculator;
    const struct {
        const char* what;
        std::function<void()> click;
        HelpPage page;
    } cases[] = {
        {"announcement after the skat", [&] { dialogs.announce->onCommand(DIALOG_SPIEL_EINFACH::HELP); },
         HelpPage::Rules},
        {"hand game announcement", [&] { dialogs.announceHand->onCommand(DIALOG_SPIEL_HAND::HELP); }, HelpPage::Rules},
        {"settlement's bubble", [&] { dialogs.settlement->onCommand(DIALOG_ABRECHNUNG::MATADOR_HELP); },
         HelpPage::BidFactor},
        {"the skat-or-hand help",
         [&] {
             // The help stands beside the choice of skat or hand.
             FENSTER_SKAT_CONTROLLER& c = *window->windowController();
             c.beginSkatOrHand();
             const SKAT_BUTTON& help = window->buttons()[BUTTON_SKAT_HELP];
             ASSERT_TRUE(help.visible());
             std::vector<HitRegion> regions;
             c.addSkatOrHandRegions(regions);
             TABLE_PRESS press;
             EXPECT_EQ(press.press(regions, help.x() + 4, help.y() + 4), "skat help");
             c.clearInput();
         },
         HelpPage::HandGame},
        {"calculator", [&] { calculator.onCommand(DIALOG_REIZWERTE_KALKULATOR::HELP); }, HelpPage::GameValues},
        {"the calculator at a joined table",
         [&] {
             SKATTISCH_CLIENT joined;
             installTableServer(std::make_shared<FixedTableAccess>(joined));
             calculator.onCommand(DIALOG_REIZWERTE_KALKULATOR::HELP);
             installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
         },
         HelpPage::GameValues},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.pages.clear();
        c.click();
        EXPECT_EQ(shell.pages, std::vector<HelpPage>{c.page});
    }
    // Each page has its file in both languages.
    for (HelpPage page : {HelpPage::Program, HelpPage::Introduction, HelpPage::Rules, HelpPage::HandGame,
                          HelpPage::GameValues, HelpPage::BidFactor})
        for (bool english : {false, true})
            EXPECT_FALSE(helpFileOf(page, english).empty());
    EXPECT_EQ(helpFileOf(HelpPage::HandGame, true), L"einfuehrung/handspiel.en.html");
    EXPECT_EQ(topicOf(HelpPage::GameValues), HelpTopic::Introduction);
}

// Another program destroys a window of the program ("xdotool windowclose"):
// the window comes back in a new native window where it stood and takes
// the click, the main window with the panel lying in it, the score sheet,
// each panel on the table alone. A later start that comes before the
// program heard of it brings the main window back first: it is there.
TEST_F(AidsOnTheTable, AWindowAnotherProgramDestroysComesBackAndTakesTheClick)
{
    TABLE_DIALOGS& dialogs = *window->tableDialogs();
    DIALOG_HILFESTELLUNGEN hints(window.get());
    DIALOG_SPIEL_ABKUERZEN shortening(window.get());
    position(STATE_KARTE_AUSSPIELEN, 1);
    LISTE sheet;
    sheet.setPlaces(3);
    sheet.setPlayerNames({L"Torvo", L"Kazzle", L"Brummo", L""});
    FENSTER_LISTE sheetWindow;
    std::vector<int> sheetCommands;
    sheetWindow.setCommandSink([&](VORDIX_MESSAGE& m) { sheetCommands.push_back(m.commandId); });
    sheetWindow.create();
    sheetWindow.attachList(&sheet);
    auto* mainWindow = dynamic_cast<WIN_HAUPTFENSTER*>(window->implementor().get());
    auto* sheetHost = dynamic_cast<WIN_FENSTER*>(sheetWindow.implementor().get());
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_NE(sheetHost, nullptr);
    const auto sheetButton = [&]() -> QAbstractButton* {
        auto* bar = sheetHost->findChild<QToolBar*>();
        auto* action = sheetHost->findChild<QAction*>(QStringLiteral("Liste_TB_Neu"));
        return bar && action ? qobject_cast<QAbstractButton*>(bar->widgetForAction(action)) : nullptr;
    };
    const SettlementClock clock;
    const struct {
        const char* what;
        std::function<void()> open;
        QWidget* lost;
        std::function<QAbstractButton*()> button;
        bool laterStartFirst = false;
    } cases[] = {
        {"the main window with the settlement in it", [&] { dialogs.settlement->implementor()->show(); }, mainWindow,
         [&] { return control(*dialogs.settlement, "F_abr_weiter"); }},
        {"the main window, a later start first", [&] { dialogs.settlement->implementor()->show(); }, mainWindow,
         [&] { return control(*dialogs.settlement, "F_abr_weiter"); }, true},
        {"the score sheet", [&] { sheetWindow.implementor()->show(); }, sheetHost, sheetButton},
        {"the settlement", [&] { dialogs.settlement->implementor()->show(); }, widgetOf(*dialogs.settlement),
         [&] { return control(*dialogs.settlement, "F_abr_weiter"); }},
        {"the passed-in notice", [&] { dialogs.passed->implementor()->show(); }, widgetOf(*dialogs.passed),
         [&] { return control(*dialogs.passed, "F_eing_weiter"); }},
        {"the announcement after the skat", [&] { dialogs.announce->implementor()->show(); },
         widgetOf(*dialogs.announce), [&] { return control(*dialogs.announce, "F_spe_help"); }},
        {"the hand game announcement", [&] { dialogs.announceHand->implementor()->show(); },
         widgetOf(*dialogs.announceHand), [&] { return control(*dialogs.announceHand, "F_sph_help"); }},
        {"the hints", [&] { hints.open(); }, widgetOf(hints), [&] { return control(hints, "F_wiz_punktekonten"); }},
        {"the shortening", [&] { shortening.open(); }, widgetOf(shortening),
         [&] { return control(shortening, "F_abk_alles_zu_mir"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        QAbstractButton* button = c.button();
        ASSERT_NE(button, nullptr);
        QWidget* panel = button->nativeParentWidget();
        ASSERT_TRUE(c.lost->isVisible());
        ASSERT_TRUE(panel->isVisible());
        const QPoint place = panel->pos();
        const WId lostBefore = c.lost->internalWinId();
        const WId panelBefore = panel->internalWinId();
        ASSERT_NE(lostBefore, 0u);
        testsupport::destroyedByAnotherProgram(*c.lost);
        if (c.laterStartFirst)
            EXPECT_EQ(WIN_HAUPTFENSTER::bringAllToFront(), 1);
        else
            QCoreApplication::processEvents();
        for (const QWidget* back : {c.lost, panel}) {
            EXPECT_TRUE(back->isVisible());
            EXPECT_NE(back->internalWinId(), 0u);
        }
        EXPECT_NE(c.lost->internalWinId(), lostBefore) << "the dead window is still drawn into";
        EXPECT_NE(panel->internalWinId(), panelBefore) << "the dead window is still drawn into";
        EXPECT_EQ(panel->pos(), place);
        // The pointer goes there as the user's would, a while later.
        SettlementClock::now += 3000;
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(clicked.count(), 1);
        QCoreApplication::processEvents();
        for (VORDIX_DIALOG* shown : std::initializer_list<VORDIX_DIALOG*>{
                 dialogs.settlement.get(), dialogs.passed.get(), dialogs.announce.get(), dialogs.announceHand.get(),
                 &hints, &shortening})
            shown->implementor()->hide();
        sheetWindow.implementor()->hide();
        shell.pages.clear();
        shell.commands.clear();
    }
    EXPECT_EQ(sheetCommands, std::vector<int>{460}) << "the score sheet's button sent its command";
    sheetWindow.attachList(nullptr);
    sheetWindow.close();
}

} // namespace

namespace {

// The course of the game shows the take-back and hint buttons: their
// pictures are bound when the window is made (the card set was loaded
// before), so they do not draw their plain fallback.
TEST_F(AidsOnTheTable, TheCourseButtonsHaveTheirPictures)
{
    for (int index : {BUTTON_TAKE_BACK, BUTTON_HINT}) {
        SCOPED_TRACE(index);
        const SKAT_BUTTON& button = window->buttons()[index];
        ASSERT_NE(button.image(), nullptr);
        EXPECT_TRUE(button.image()->isLoaded());
        ASSERT_NE(button.pictures().pressed, nullptr);
        EXPECT_TRUE(button.pictures().pressed->isLoaded());
    }
}

} // namespace
