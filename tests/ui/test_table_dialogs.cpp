// The dialogs of a game: the level logic of the two announcement panels and
// of the bid-value calculator, the settlement's rows, and how the panels
// answer the awaited human player (and only that player's request).

#include "skat/app/PrefDefaults.h"
#include "skat/app/SheetTextsFromTable.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/EngineTexts.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/DialogAbrechnung.h"
#include "skat/ui/DialogHilfestellungen.h"
#include "skat/ui/DialogJaNein.h"
#include "skat/ui/DialogReizwerte.h"
#include "skat/ui/DialogSpielAbkuerzen.h"
#include "skat/ui/DialogSpielansage.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/FensterStiche.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/WindowServerDialogs.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "skat/windows/ResourceStringTable.h"
#include "tests/app/MemoryPreferenceStore.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TextCutOff.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/table_access.h"
#include "tests/vordix/TempFolder.h"
#include "vordix/Message.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/ClickThroughGuard.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/FittedLabel.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinHauptfenster.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using D1 = DIALOG_SPIEL_EINFACH;
using DH = DIALOG_SPIEL_HAND;
using K = DIALOG_REIZWERTE_KALKULATOR;
using A = DIALOG_ABRECHNUNG;

bool sameGame(const SPIELART& game, int type, int winLevel, int level)
{
    return game.SPIEL_TYP == type && game.GEWINN_STUFE == winLevel && game.STUFE == level;
}

// ---------------------------------------------------------------- level logic

TEST(AnnouncementLevels, PanelAfterTheSkat)
{
    struct Case {
        const char* what;
        SimpleBoxes before;
        int control;
        bool schneider, schwarz, nullOuvert;
        int type, winLevel, level;
    };
    const Case cases[] = {
        {"null ouvert", {D1::NULL_GAME, true, false, false}, D1::NULL_OUVERT, false, false, true, 7, 1, 0},
        {"a suit clears ouvert", {D1::CLUBS, true, false, false}, D1::CLUBS, false, false, false, 1, 0, 0},
        {"Schwarz brings Schneider", {D1::HEARTS, false, false, true}, D1::SCHWARZ, true, true, false, 3, 0, 2},
        {"no Schneider, no Schwarz", {D1::GRAND, false, false, true}, D1::SCHNEIDER, false, false, false, 5, 0, 0},
        {"Schneider alone", {D1::SPADES, false, true, false}, D1::SCHNEIDER, true, false, false, 2, 0, 1},
        {"no game", {0, false, false, false}, D1::OK, false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimpleBoxes boxes = c.before;
        applySimpleLevelRules(c.control, boxes);
        EXPECT_EQ(boxes.schneider, c.schneider);
        EXPECT_EQ(boxes.schwarz, c.schwarz);
        EXPECT_EQ(boxes.nullOuvert, c.nullOuvert);
        EXPECT_TRUE(sameGame(simpleGame(boxes), c.type, c.winLevel, c.level));
    }
}

TEST(AnnouncementLevels, HandGamePanel)
{
    struct Case {
        const char* what;
        HandBoxes before;
        int control;
        HandBoxes after;
        int type, winLevel, level;
    };
    const HandBoxes all{DH::CLUBS, true, true, true, true, true, true};
    // clang-format off
    const Case cases[] = {
        {"open brings every level", {DH::CLUBS, false, false, false, false, true, true}, DH::OUVERT,
         all, 1, 5, 2},
        {"no Schneider takes the rest", {DH::CLUBS, false, true, true, true, true, true}, DH::SCHNEIDER,
         {DH::CLUBS, false, false, false, false, false, true}, 1, 2, 0},
        {"Schneider announced", {DH::HEARTS, false, true, false, false, false, true}, DH::SCHNEIDER_ANNOUNCED,
         {DH::HEARTS, true, true, false, false, false, true}, 3, 3, 1},
        {"null clears and locks the levels", {DH::NULL_GAME, true, true, true, true, false, true}, DH::NULL_GAME,
         {DH::NULL_GAME, false, false, false, false, false, false}, 7, 2, 0},
        {"null open", {DH::NULL_GAME, false, false, false, false, true, true}, DH::OUVERT,
         {DH::NULL_GAME, false, false, false, false, true, false}, 7, 5, 0},
        {"grand open is grand ouvert", {DH::GRAND, false, false, false, false, true, true}, DH::OUVERT,
         {DH::GRAND, true, true, true, true, true, true}, 6, 5, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandBoxes b = c.before;
        applyHandLevelRules(c.control, b);
        EXPECT_EQ(b.schneider, c.after.schneider);
        EXPECT_EQ(b.schneiderAnnounced, c.after.schneiderAnnounced);
        EXPECT_EQ(b.schwarz, c.after.schwarz);
        EXPECT_EQ(b.schwarzAnnounced, c.after.schwarzAnnounced);
        EXPECT_EQ(b.ouvert, c.after.ouvert);
        EXPECT_EQ(b.levelsEnabled, c.after.levelsEnabled);
        EXPECT_TRUE(sameGame(handGame(b), c.type, c.winLevel, c.level));
    }
}

// A game below the bid is refused while another game of the panel reaches
// the bid; when none does (the bidding offers up to 361), any game can be
// announced, to be played and lost as overbid.
TEST(AnnouncementLevels, AGameBelowTheBidCannotBeConfirmedAndTheTableGetsNoLevel)
{
    struct Case {
        SPIELART game;
        int matadors, bid, highest;
        int value;
        bool ok, noGameReaches;
    };
    const Case cases[] = {
        {SPIELART(GAME_CLUBS, 0, 0), 1, 18, 168, 24, true, false},
        {SPIELART(GAME_DIAMONDS, 0, 0), 1, 20, 168, 18, false, false},
        {SPIELART(GAME_DIAMONDS, 0, 1), 1, 20, 168, 27, true, false}, // counting on Schneider
        {SPIELART(GAME_NULL, 0, 0), 0, 24, 168, 23, false, false},
        {SPIELART(GAME_NONE, 0, 0), 0, 18, 168, 0, false, false},
        {SPIELART(GAME_GRAND, 0, 0), 1, 168, 168, 48, false, false}, // the highest game reaches it
        {SPIELART(GAME_GRAND, 0, 0), 1, 240, 168, 48, true, true},   // no game after the skat reaches 240
        {SPIELART(GAME_NULL, 0, 0), 0, 361, 264, 23, true, true},    // nor any game at all 361
        {SPIELART(GAME_NONE, 0, 0), 0, 361, 264, 0, false, false},   // but a game is chosen first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.game.SPIEL_TYP) + " at " + std::to_string(c.bid));
        const BidCheck check = checkAgainstBid(c.game, c.matadors, c.bid, c.highest);
        EXPECT_EQ(check.value, c.value);
        EXPECT_EQ(check.okEnabled, c.ok);
        EXPECT_EQ(check.belowBid && check.noGameReaches, c.noGameReaches);
    }
    EXPECT_TRUE(sameGame(announcedForm(SPIELART(GAME_DIAMONDS, 3, 1)), GAME_DIAMONDS, 3, 0));
}

TEST(BidCalculator, LevelsFollowTheirBase)
{
    struct Case {
        const char* what;
        CalculatorBoxes before;
        int control;
        bool hand, schneider, snAng, schwarz, swAng, ouvert;
        bool schneiderEnabled, ouvertEnabled;
    };
    CalculatorBoxes grandHand;
    grandHand.typeButton = K::GRAND;
    grandHand.hand = true;
    CalculatorBoxes swAng = grandHand;
    swAng.schwarzAnnounced = true;
    CalculatorBoxes full = grandHand;
    full.schneider = full.schneiderAnnounced = full.schwarz = full.schwarzAnnounced = full.ouvert = true;
    CalculatorBoxes noSchneider = full;
    noSchneider.schneider = false;
    CalculatorBoxes nullBoxes;
    nullBoxes.typeButton = K::NULL_GAME;
    nullBoxes.schneider = nullBoxes.schwarz = true;
    // clang-format off
    const Case cases[] = {
        {"Schwarz announced brings the rest", swAng, K::SCHWARZ_ANNOUNCED, true, true, true, true, true, false, true, true},
        {"no Schneider takes the rest", noSchneider, K::SCHNEIDER, true, false, false, false, false, false, true, true},
        {"null has no Schneider", nullBoxes, K::NULL_GAME, false, false, false, false, false, false, false, true},
        {"without hand no announcements", {K::CLUBS, false, true, true, false, false, false}, K::HAND, false, true,
         false, false, false, false, true, false},
        {"ticking Hand clears Schneider", {K::CLUBS, true, true, false, true, false, false}, K::HAND, true, false,
         false, false, false, false, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalculatorBoxes b = c.before;
        applyCalculatorRules(c.control, b);
        EXPECT_EQ(b.hand, c.hand);
        EXPECT_EQ(b.schneider, c.schneider);
        EXPECT_EQ(b.schneiderAnnounced, c.snAng);
        EXPECT_EQ(b.schwarz, c.schwarz);
        EXPECT_EQ(b.schwarzAnnounced, c.swAng);
        EXPECT_EQ(b.ouvert, c.ouvert);
        EXPECT_EQ(b.schneiderEnabled, c.schneiderEnabled);
        EXPECT_EQ(b.ouvertEnabled, c.ouvertEnabled);
    }
}

TEST(BidCalculator, Values)
{
    struct Case {
        const char* what;
        CalculatorBoxes boxes;
        int matadors;
        int type, winLevel, level, value;
    };
    auto boxes = [](int type, bool hand, bool schneider, bool snAng, bool schwarz, bool swAng, bool ouvert) {
        CalculatorBoxes b;
        b.typeButton = type;
        b.hand = hand;
        b.schneider = schneider;
        b.schneiderAnnounced = snAng;
        b.schwarz = schwarz;
        b.schwarzAnnounced = swAng;
        b.ouvert = ouvert;
        return b;
    };
    const Case cases[] = {
        {"clubs with two", boxes(K::CLUBS, false, false, false, false, false, false), 2, 1, 0, 0, 36},
        {"spades without three", boxes(K::SPADES, false, false, false, false, false, false), -3, 2, 0, 0, 44},
        {"hearts hand Schneider", boxes(K::HEARTS, true, true, false, false, false, false), 1, 3, 2, 1, 40},
        {"grand hand with one", boxes(K::GRAND, true, false, false, false, false, false), 1, 5, 2, 0, 72},
        {"diamonds Schwarz announced", boxes(K::DIAMONDS, true, true, true, true, true, false), 1, 4, 4, 2, 63},
        {"null", boxes(K::NULL_GAME, false, false, false, false, false, false), 0, 7, 0, 0, 23},
        {"null ouvert", boxes(K::NULL_GAME, false, false, false, false, false, true), 0, 7, 1, 0, 46},
        {"null ouvert hand", boxes(K::NULL_GAME, true, false, false, false, false, true), 0, 7, 5, 0, 59},
        {"grand ouvert with four", boxes(K::GRAND, true, true, true, true, true, true), 4, 6, 5, 2, 264},
    };
    setCurrentRules(RuleSettings{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SPIELART game = calculatorGame(c.boxes);
        EXPECT_TRUE(sameGame(game, c.type, c.winLevel, c.level));
        EXPECT_EQ(game.gameValue(c.matadors), c.value);
    }
}

// ---------------------------------------------------------------- settlement texts

class SettlementTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WIN_FILEPATH::setProgramFolder(WIN_FILEPATH::fromFsPath(SKAT_BINARY_DIR "/skat/windows"));
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
        skat::installEngineTextsFromTable();
    }
    static void TearDownTestSuite() { WIN_FILEPATH::setProgramFolder(L""); }

    static SettlementFacts ramsch(std::array<int, 3> cards, std::array<int, 3> points, int skat, int bock = 0)
    {
        SettlementFacts f;
        f.record.SPIELART = SPIELART(GAME_RAMSCH, 0, 0);
        f.record.BOCKRUNDE_NR = bock;
        f.names = {L"Torvo", L"Du", L"Brummo"};
        f.cardsTaken = cards;
        f.pointsTaken = points;
        f.skatPoints = skat;
        return f;
    }
    static SettlementFacts suitGame(int winLevel, int matadors, int value)
    {
        SettlementFacts f;
        f.record.SPIELART = SPIELART(GAME_HEARTS, winLevel, 0);
        f.record.SPITZEN = matadors;
        f.record.SPIELWERT = value;
        f.record.GEREIZT = 18;
        f.record.ALLEIN = 1;
        f.declarerIsUser = true;
        f.hasDeclarer = true;
        f.dealtMatadors = matadors;
        f.declarerPoints = value > 0 ? 75 : 50;
        return f;
    }
    static std::wstring trimmed(std::wstring text)
    {
        while (!text.empty() && text.back() == L' ')
            text.pop_back();
        while (!text.empty() && text.front() == L' ')
            text.erase(0, 1);
        return text;
    }
};

TEST_F(SettlementTextsTest, RamschRows)
{
    struct Case {
        const char* what;
        SettlementFacts facts;
        std::wstring row1, row1Points, row2, row2Points, row3, row3Points, verdict, result, times;
    };
    const Case cases[] = {
        {"Durchmarsch", ramsch({30, 0, 0}, {120, 0, 0}, 0), L"Torvo", L"120", L"", L"", L"", L"", L"Durchmarsch!",
         L"120", L""},
        {"Durchmarsch in a Bock game", ramsch({30, 0, 0}, {120, 0, 0}, 0, 1), L"Torvo", L"120", L"", L"", L"", L"",
         L"Durchmarsch!", L"240", L"mal 2"},
        {"a tie goes to the lower seat", ramsch({9, 9, 12}, {40, 40, 30}, 10), L"Torvo", L"40", L"Du", L"40", L"Brummo",
         L"(30)", L"Verloren", L"-50", L""},
        {"Jungfrau doubles", ramsch({20, 10, 0}, {70, 40, 0}, 10), L"Torvo", L"70", L"Du", L"(40)", L"Brummo",
         L"Jungfrau", L"Verloren", L"-160", L"mal 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SettlementTexts t = buildSettlementTexts(c.facts);
        auto at = [&](int id) { return t.labels.at(id); };
        EXPECT_EQ(at(A::WHO), L"Ramsch");
        EXPECT_EQ(at(A::GAME), c.row1);
        EXPECT_EQ(at(A::GAME_VALUE), c.row1Points);
        EXPECT_EQ(at(A::WITH), c.row2);
        EXPECT_EQ(at(A::WITH_VALUE), c.row2Points);
        EXPECT_EQ(at(A::HAND), c.row3);
        EXPECT_EQ(at(A::HAND_VALUE), c.row3Points);
        EXPECT_EQ(at(A::EXTRA), L"Augen im Skat");
        EXPECT_EQ(at(A::VERDICT), c.verdict);
        EXPECT_EQ(at(A::RESULT), c.result);
        EXPECT_EQ(at(A::KONTRA_VALUE), c.times);
        EXPECT_FALSE(t.matadorHelpShown);
    }
}

TEST_F(SettlementTextsTest, SuitGameRows)
{
    // A won hand game with two matadors.
    SettlementFacts won = suitGame(WIN_LEVEL_HAND, 2, 40);
    SettlementTexts t = buildSettlementTexts(won);
    EXPECT_EQ(t.labels[A::WHO], L"Du hast gespielt:");
    EXPECT_EQ(t.labels[A::GAME], L"Herz            ");
    EXPECT_EQ(t.labels[A::GAME_VALUE], L"  10");
    EXPECT_EQ(t.labels[A::WITH], L"Mit             ");
    EXPECT_EQ(t.labels[A::WITH_VALUE], L"   2");
    EXPECT_EQ(trimmed(t.labels[A::HAND]), L"Hand");
    EXPECT_EQ(t.labels[A::HAND_VALUE], L"   4");
    EXPECT_EQ(t.labels[A::VERDICT], L"Gewonnen");
    EXPECT_EQ(t.labels[A::RESULT], L"  40");
    EXPECT_EQ(t.labels[A::LOST_HAND_NOTE], L"");

    // Lost as a hand game under the international rules.
    SettlementFacts lost = suitGame(WIN_LEVEL_HAND, 2, -80);
    t = buildSettlementTexts(lost);
    EXPECT_EQ(t.labels[A::VERDICT], L"Verloren");
    EXPECT_EQ(t.labels[A::RESULT], L" -80");
    EXPECT_EQ(t.labels[A::LOST_HAND_NOTE], skat::text(TextKey::Hinweis_International_Hand_Doppelt));

    // At a guest's table the host's rules settled it: the note explains by
    // no rules of the guest's own.
    lost.hostsRules = true;
    for (const int ruleSet : {RULESET_INTERNATIONAL, RULESET_FORMER, RULESET_PUB}) {
        lost.rules.ruleSet = ruleSet;
        EXPECT_EQ(buildSettlementTexts(lost).labels[A::LOST_HAND_NOTE],
                  skat::text(TextKey::Alert_Netzwerkspiel_Keine_Regeln))
            << ruleSet;
    }
}

// Who played, in either language: the user or another player by name.
TEST_F(SettlementTextsTest, WhoPlayedInBothLanguages)
{
    const struct {
        bool english, user;
        std::wstring who;
    } cases[] = {
        {false, true, L"Du hast gespielt:"},
        {false, false, L"Kazzle spielte:"},
        {true, true, L"You played:"},
        {true, false, L"Kazzle played:"},
    };
    for (const auto& c : cases) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), c.english));
        SettlementFacts f = suitGame(WIN_LEVEL_WITH_SKAT, 1, 20);
        f.declarerIsUser = c.user;
        f.declarerName = L"Kazzle";
        EXPECT_EQ(buildSettlementTexts(f).labels[A::WHO], c.who);
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

TEST_F(SettlementTextsTest, OverbidShowsTheSettlementLevel)
{
    SettlementFacts f = suitGame(WIN_LEVEL_WITH_SKAT, 1, -60);
    f.record.GEREIZT = 30; // hearts with one is worth 20
    f.record.STUFE_DER_ABRECHNUNG = 3;
    const SettlementTexts t = buildSettlementTexts(f);
    EXPECT_EQ(trimmed(t.labels.at(A::EXTRA)), L"Überreizt");
    EXPECT_EQ(t.labels.at(A::EXTRA_VALUE), L"   3");
}

TEST_F(SettlementTextsTest, BockWithReCountsEightTimes)
{
    struct Case {
        bool bock, kontra, re;
        std::wstring text, times;
    };
    const Case cases[] = {
        {true, true, true, L"BockrundeRe", L"mal 8"},      {false, true, true, L"Re", L"mal 4"},
        {true, true, false, L"BockrundeKontra", L"mal 4"}, {false, true, false, L"Kontra", L"mal 2"},
        {true, false, false, L"Bockrunde", L"mal 2"},      {false, false, false, L"", L""},
    };
    for (const Case& c : cases) {
        SettlementFacts f = suitGame(WIN_LEVEL_WITH_SKAT, 1, 20);
        f.record.BOCKRUNDE_NR = c.bock ? 2 : 0;
        f.record.KONTRA = c.kontra;
        f.record.RE = c.re;
        const SettlementTexts t = buildSettlementTexts(f);
        EXPECT_EQ(t.labels.at(A::KONTRA), c.text);
        EXPECT_EQ(t.labels.at(A::KONTRA_VALUE), c.times);
    }
}

// The verdict of a won Schneider game speaks of the game, in German and in
// English, whoever reads it: a defender who lost reads no praise.
TEST_F(SettlementTextsTest, TheVerdictOfAWonSchneiderGameSpeaksOfTheGame)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        for (const bool userDeclares : {true, false}) {
            SettlementFacts f = suitGame(WIN_LEVEL_WITH_SKAT, 1, 30);
            f.record.SPIELART.STUFE = LEVEL_SCHNEIDER;
            f.declarerPoints = 95;
            f.declarerIsUser = userDeclares;
            f.declarerName = L"Torvo";
            f.draw = [] { return 6; };
            EXPECT_EQ(buildSettlementTexts(f).labels.at(A::VERDICT), english ? L"Won with Schneider" : L"Gewonnen");
        }
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

TEST_F(SettlementTextsTest, MatadorHelpWhenTheSkatChangedTheCount)
{
    SettlementFacts f = suitGame(WIN_LEVEL_WITH_SKAT, 3, 40);
    EXPECT_FALSE(buildSettlementTexts(f).matadorHelpShown);
    f.dealtMatadors = 2;
    EXPECT_TRUE(buildSettlementTexts(f).matadorHelpShown);
    f = suitGame(WIN_LEVEL_WITH_SKAT, -5, 60);
    EXPECT_TRUE(buildSettlementTexts(f).matadorHelpShown);
}

// ---------------------------------------------------------------- on the forms

class NoShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE& message) override { commands.push_back(message.commandId); }
    void shutdown() override { }
    std::vector<int> commands;
};

class TableDialogForms : public FormTestSuite {
protected:
    void SetUp() override
    {
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        window = std::make_unique<FENSTER_SKAT>(shell);
        window->create();
        window->show();
        // The harness answers through its own windows; the panels are ours.
        installTableWindows(harness.windows);
    }
    void TearDown() override
    {
        editorCatcher.reset();
        harness.table->stopGameLoop();
        window.reset();
        installTableServer(nullptr);
    }

    // The request the panel answered is no longer awaited. The harness holds
    // every request of its kind, so the next game's may already be waiting:
    // "nothing awaited" is a moment a loaded machine can miss.
    static bool answered(PlayerRequest kind, std::uint32_t serial)
    {
        return table_test::eventually([=] { return !stillAwaited(kind, serial); });
    }
    static QWidget* widgetOf(VORDIX_DIALOG& dialog) { return dynamic_cast<QWidget*>(dialog.implementor().get()); }
    // Quitting asks, with the note on what becomes of the game, whole; the
    // user goes back to the game.
    void expectQuitQuestionWithNote(TextKey key)
    {
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QWidget* form = QApplication::activeModalWidget();
            ASSERT_NE(form, nullptr);
            auto* note = form->findChild<QLabel*>("label_2");
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text().toStdWString(), skat::text(key));
            EXPECT_LE(note->heightForWidth(note->width()), note->height()) << "cut off";
            asked = true;
            form->findChild<QAbstractButton*>("F_abbr_abr")->click();
        });
        EXPECT_FALSE(confirmQuit(window.get())) << "the user went back to the game";
        EXPECT_TRUE(asked);
    }
    static QAbstractButton* button(VORDIX_DIALOG& dialog, const char* name)
    {
        return widgetOf(dialog)->findChild<QAbstractButton*>(name);
    }
    // The user in seat 1 won a grand of the scripted deal: the settlement
    // panel shows it and answers the table's request. Null when the table
    // never got there.
    DIALOG_ABRECHNUNG* showSettlementOfAGrand()
    {
        harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
        if (!harness.holdHumanAt(REQUEST_CONFIRM_SETTLEMENT, table_test::DEAL, SEAT_1))
            return nullptr;
        DIALOG_ABRECHNUNG& panel = *window->tableDialogs()->settlement;
        panel.setRecord(harness.table->recordCopy());
        panel.ask(awaitedRequestSerial(REQUEST_CONFIRM_SETTLEMENT));
        panel.implementor()->show();
        return &panel;
    }
    // The settlement of showSettlementOfAGrand with its history opened from
    // the clock; deals the history hands to the editor land in edited.
    // Null when the table never got there.
    DIALOG_ABRECHNUNG* showHistoryOfTheSettlement(std::vector<KARTENVERTEILUNG>& edited)
    {
        SERVER_WINDOWS windows;
        windows.editDeal = [&edited](const KARTENVERTEILUNG& deal) { edited.push_back(deal); };
        editorCatcher = installWindowServerDialogs(windows);
        DIALOG_ABRECHNUNG* panel = showSettlementOfAGrand();
        if (panel)
            button(*panel, "F_abr_verlaufzeigen")->click();
        return panel;
    }
    std::shared_ptr<void> editorCatcher;
    // The window shows the guest's table, whose user sits in slot 2; the
    // table's steps reach the panels as in the program.
    std::shared_ptr<FENSTER_SKAT_TABLE_WINDOWS> serveGuest(SKATTISCH_CLIENT& guest)
    {
        for (int slot = 0; slot < 3; ++slot)
            guest.setPlayer(slot, slot == 2 ? PLAYER_KIND_NETWORK_CLIENT : PLAYER_KIND_REMOTE_VIEW);
        installTableServer(std::make_shared<FixedTableAccess>(guest));
        return installTableWindowsFor(*window);
    }
    // The announcement panel gets the hand of seat 1 and the skat, as the
    // table's step does.
    void setHandAndSkatOfSeat1(DIALOG_SPIEL_EINFACH& panel)
    {
        const SPIELKARTEN cards = table_test::cardStateOf(*harness.table);
        panel.setHandAndSkat(cards.hands[1].cardSet(), cards.skat);
    }

    table_test::TableHarness harness;
    NoShell shell;
    std::unique_ptr<FENSTER_SKAT> window;
};

TEST_F(TableDialogForms, OnlyTheButtonsAnswersAreGiven)
{
    const DIALOG_ABRECHNUNG& settlement = *window->tableDialogs()->settlement;
    EXPECT_EQ(settlement.answerFor(A::NEXT), CONFIRM_NEXT_GAME);
    EXPECT_EQ(settlement.answerFor(A::REPEAT), CONFIRM_REPEAT_DEAL);
    EXPECT_EQ(settlement.answerFor(A::HISTORY), CONFIRM_NEXT_GAME);
    EXPECT_EQ(settlement.answerFor(DIALOG_EINGEPASST::REPEAT), CONFIRM_NEXT_GAME) << "another form's repeat";
    const DIALOG_EINGEPASST& passed = *window->tableDialogs()->passed;
    EXPECT_EQ(passed.answerFor(DIALOG_EINGEPASST::NEXT), CONFIRM_NEXT_GAME);
    EXPECT_EQ(passed.answerFor(DIALOG_EINGEPASST::REPEAT), CONFIRM_REPEAT_DEAL);
    EXPECT_EQ(passed.answerFor(DIALOG_EINGEPASST::HISTORY), CONFIRM_NEXT_GAME);
}

TEST_F(TableDialogForms, ClosingTheAnnouncementPanelByItsFrameAnnouncesTheGameItHolds)
{
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_ANNOUNCE, table_test::DEAL, SEAT_1));
    DIALOG_SPIEL_EINFACH& panel = *window->tableDialogs()->announce;
    panel.ask(awaitedRequestSerial(REQUEST_ANNOUNCE));
    setHandAndSkatOfSeat1(panel);
    panel.implementor()->show();
    QWidget* widget = widgetOf(panel);
    ASSERT_TRUE(widget->isVisible());

    // OK reaching the panel with a game below the bid announces nothing
    // while another game reaches the bid.
    const int highest = panel.highestValue();
    harness.table->changeState([highest](TableState& state) { state.record.GEREIZT = highest; });
    panel.initDialog(); // shown again: it reads the bid anew
    ASSERT_EQ(panel.bid(), highest);
    button(panel, "F_spe_grand")->click();
    ASSERT_LT(panel.selectedGame().gameValue(panel.matadorsFor(GAME_GRAND)), highest);
    panel.onCommand(D1::OK);
    EXPECT_FALSE(panel.implementor()->isDone());
    EXPECT_NE(HUMAN_PLAYER::awaited(), nullptr);
    EXPECT_TRUE(widget->isVisible());

    // The panel holds the game last confirmed (spades); a choice made after
    // it (clubs) is not confirmed. The frame's close announces the held game
    // at once, without a level, and the panel goes.
    harness.table->changeState([](TableState& state) { state.record.GEREIZT = 18; });
    panel.initDialog();
    button(panel, "F_spe_pik")->click();
    panel.onCommand(D1::OK);
    ASSERT_TRUE(panel.implementor()->isDone());
    EXPECT_EQ(panel.chosenGame().SPIEL_TYP, GAME_SPADES);
    panel.implementor()->setDone(false);
    button(panel, "F_spe_kreuz")->click();
    EXPECT_NE(HUMAN_PLAYER::awaited(), nullptr);
    widget->close();
    EXPECT_TRUE(answered(REQUEST_ANNOUNCE, panel.answersSerial()));
    EXPECT_FALSE(widget->isVisible());
    // The game as it was settled.
    ASSERT_TRUE(table_test::eventually([&] { return !harness.settled().empty(); }));
    const SPIELSTRUCT played = harness.settled().front();
    EXPECT_EQ(played.SPIELART.SPIEL_TYP, GAME_SPADES);
    EXPECT_EQ(played.SPIELART.GEWINN_STUFE, WIN_LEVEL_WITH_SKAT);
}

// Bid to 361 (or to a value no game after the skat reaches), the declarer
// still announces a game: each panel offers OK for any game, says that it is
// lost as overbid (a note that fits its place), and the game is played and
// settled as lost and overbid. The table never stands still.
TEST_F(TableDialogForms, WhenNoGameReachesTheBidAnyGameIsAnnouncedAndLostAsOverbid)
{
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_ANNOUNCE, table_test::DEAL, SEAT_1));
    // The user in seat 1 held 361.
    const auto bidTo = [&](int bid) {
        harness.table->changeState([bid](TableState& state) {
            state.record.GEREIZT = bid;
            state.record.GEREIZTBIS[SEAT_1] = bid;
        });
    };
    bidTo(361);
    DIALOG_SPIEL_HAND& hand = *window->tableDialogs()->announceHand;
    DIALOG_SPIEL_EINFACH& panel = *window->tableDialogs()->announce;
    const SPIELKARTEN cards = table_test::cardStateOf(*harness.table);
    hand.setHand(cards.hands[1].cardSet());
    panel.ask(awaitedRequestSerial(REQUEST_ANNOUNCE));
    setHandAndSkatOfSeat1(panel);
    const std::pair<AnnouncementPanel*, const char*> panels[] = {{&hand, "F_sph_grand"}, {&panel, "F_spe_grand"}};
    for (const bool english : {false, true})
        for (const auto& [shown, grand] : panels) {
            SCOPED_TRACE(std::string(grand) + (english ? ", English" : ", German"));
            SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
            shown->implementor()->show();
            shown->initDialog();
            ASSERT_EQ(shown->bid(), 361);
            EXPECT_LT(shown->highestValue(), 361);
            auto* ok = widgetOf(*shown)->findChild<QAbstractButton*>(shown == &hand ? "F_sph_ok" : "F_spe_ok");
            ASSERT_NE(ok, nullptr);
            EXPECT_FALSE(ok->isEnabled()) << "no game chosen yet";
            button(*shown, grand)->click();
            EXPECT_TRUE(ok->isEnabled());
            QLabel* warning = nullptr;
            for (auto* label : widgetOf(*shown)->findChildren<QLabel*>())
                if (label->objectName().endsWith("_warnung"))
                    warning = label;
            ASSERT_NE(warning, nullptr);
            EXPECT_TRUE(warning->isVisible());
            EXPECT_EQ(warning->text().toStdWString(), skat::text(TextKey::Warnung_Kein_Spiel_erreicht_Reizwert));
            warning->ensurePolished();
            EXPECT_LE(warning->heightForWidth(warning->width()), warning->height()) << "cut off";
            // A picture of the panel, when asked for.
            if (const char* folder = std::getenv("SKAT_SCREENSHOT_DIR"))
                widgetOf(*shown)->grab().save(QString::fromStdString(std::string(folder) + "/game-announcement-overbid"
                                                                     + (shown == &hand ? "-hand" : "")
                                                                     + (english ? "-en" : "") + ".png"));
            if (shown == &hand)
                shown->implementor()->hide();
        }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());

    // At a bid another game reaches, the form's own warning is back and a
    // game below the bid is refused.
    const auto bidOf = [&](int bid) {
        bidTo(bid);
        panel.initDialog();
        button(panel, "F_spe_grand")->click();
    };
    bidOf(panel.highestValue());
    EXPECT_FALSE(button(panel, "F_spe_ok")->isEnabled());
    const auto* warning = widgetOf(panel)->findChild<QLabel*>("F_spe_warnung");
    EXPECT_TRUE(warning->isVisible());
    EXPECT_NE(warning->text().toStdWString(), skat::text(TextKey::Warnung_Kein_Spiel_erreicht_Reizwert));
    EXPECT_TRUE(warning->text().startsWith(QStringLiteral("Der Spielwert"))) << warning->text().toStdString();

    // Bid to 361, the grand is announced, played and lost as overbid.
    bidOf(361);
    button(panel, "F_spe_ok")->click();
    EXPECT_TRUE(answered(REQUEST_ANNOUNCE, panel.answersSerial()));
    EXPECT_EQ(panel.chosenGame().SPIEL_TYP, GAME_GRAND);
    ASSERT_TRUE(table_test::eventually([&] { return !harness.settled().empty(); }));
    const SPIELSTRUCT played = harness.settled().front();
    EXPECT_EQ(played.SPIELART.SPIEL_TYP, GAME_GRAND);
    EXPECT_EQ(played.GEREIZT, 361);
    EXPECT_TRUE(played.isOverbid(currentRules()));
    EXPECT_TRUE(played.isLost());
}

TEST_F(TableDialogForms, TheSettlementPanelAnswersOnlyItsOwnRequest)
{
    harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_CONFIRM_SETTLEMENT, table_test::DEAL, SEAT_1));
    DIALOG_ABRECHNUNG& panel = *window->tableDialogs()->settlement;
    panel.setRecord(harness.table->recordCopy());
    const std::uint32_t serial = awaitedRequestSerial(REQUEST_CONFIRM_SETTLEMENT);
    // A panel left over from an earlier request clicks in vain.
    panel.ask(serial + 1);
    panel.implementor()->show();
    button(panel, "F_abr_weiter")->click();
    QTest::qWait(20);
    EXPECT_NE(HUMAN_PLAYER::awaited(), nullptr);
    EXPECT_FALSE(stillAwaited(REQUEST_ANNOUNCE, serial));

    panel.ask(serial);
    panel.implementor()->show();
    EXPECT_TRUE(button(panel, "F_abr_wiederholen")->isEnabled());
    const int before = harness.gamesEnded;
    button(panel, "F_abr_weiter")->click();
    EXPECT_TRUE(answered(REQUEST_CONFIRM_SETTLEMENT, serial));
    EXPECT_TRUE(table_test::eventually([&] { return harness.gamesEnded > before; }));
}

TEST_F(TableDialogForms, ClosingTheSettlementByItsFrameGoesOnWithTheNextGame)
{
    DIALOG_ABRECHNUNG* shown = showSettlementOfAGrand();
    ASSERT_NE(shown, nullptr);
    DIALOG_ABRECHNUNG& panel = *shown;
    QWidget* widget = widgetOf(panel);
    ASSERT_TRUE(widget->isVisible());
    const int before = harness.gamesEnded;
    widget->close();
    EXPECT_TRUE(answered(REQUEST_CONFIRM_SETTLEMENT, panel.answersSerial()));
    EXPECT_TRUE(table_test::eventually([&] { return harness.gamesEnded > before; }));
    QTest::qWait(20);
    EXPECT_FALSE(widget->isVisible()) << "the panel does not come back";
    EXPECT_FALSE(table_test::modusOf(*harness.table).repeatFlag()) << "the next game, not the same deal again";
}

// The history the settlement panel opens hands the game's deal to the
// card-deal editor ("Verteilung ändern"), as the tricks window does.
TEST_F(TableDialogForms, TheSettlementsHistoryOpensTheDealInTheEditor)
{
    std::vector<KARTENVERTEILUNG> edited;
    DIALOG_ABRECHNUNG* shown = showHistoryOfTheSettlement(edited);
    ASSERT_NE(shown, nullptr);
    DIALOG_ABRECHNUNG& panel = *shown;
    FENSTER_STICHE* history = panel.historyWindow();
    ASSERT_NE(history, nullptr);
    VORDIX_MESSAGE command(MESSAGE_COMMAND);
    command.commandId = FENSTER_STICHE::ACTION_EDITOR;
    history->onMessage(command);
    ASSERT_EQ(edited.size(), 1u);
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        EXPECT_EQ(edited[0].hands[seat].cardSet(), table_test::DEAL[seat]) << seat;
    button(panel, "F_abr_weiter")->click();
}

// The milliseconds a click comes after a panel showed, as the test says.
struct FakeClock {
    static inline std::int64_t now = 1000;
    FakeClock()
    {
        ClickThroughGuard::setClock([] { return now; });
    }
    ~FakeClock() { ClickThroughGuard::setClock(nullptr); }
};

// The user clicks on the table (the last card, the row of tricks taken) as
// the settlement comes up under the pointer: that click and the next ones
// where the pointer rests deal no game again. Moved onto "Wiederholen" on
// purpose, the pointer deals it again as ever.
TEST_F(TableDialogForms, ClicksMeantForTheTableDoNotDealTheGameAgain)
{
    const FakeClock clock;
    DIALOG_ABRECHNUNG* shown = showSettlementOfAGrand();
    ASSERT_NE(shown, nullptr);
    DIALOG_ABRECHNUNG& panel = *shown;
    QAbstractButton* repeat = button(panel, "F_abr_wiederholen");
    const QPoint resting = repeat->mapToGlobal(repeat->rect().center());
    // It comes up (again) with the pointer resting on "Wiederholen".
    panel.implementor()->hide();
    QCursor::setPos(resting);
    QApplication::processEvents();
    panel.implementor()->show();
    ASSERT_TRUE(widgetOf(panel)->isVisible());
    // Raised over the table, the panel hears of the pointer crossing into it:
    // the window system says it left what lay under it, the pointer stays.
    QEvent crossing(QEvent::Leave);
    QApplication::sendEvent(repeat, &crossing);
    const QPoint there = repeat->mapFromGlobal(resting);
    QTest::mouseClick(repeat, Qt::LeftButton, {}, there);
    FakeClock::now += 3000;
    QTest::mouseClick(repeat, Qt::LeftButton, {}, there);
    QTest::mouseDClick(repeat, Qt::LeftButton, {}, there);
    QTest::qWait(20);
    EXPECT_TRUE(widgetOf(panel)->isVisible()) << "the panel is still there";
    EXPECT_TRUE(stillAwaited(REQUEST_CONFIRM_SETTLEMENT, panel.answersSerial())) << "not answered";

    const QPoint aimed = there + QPoint(30, 0);
    QTest::mouseMove(repeat, aimed);
    QTest::mouseClick(repeat, Qt::LeftButton, {}, aimed);
    EXPECT_TRUE(answered(REQUEST_CONFIRM_SETTLEMENT, panel.answersSerial()));
    // The game's end is reported before the table takes up the answer.
    EXPECT_TRUE(table_test::eventually([&] { return table_test::modusOf(*harness.table).repeatFlag(); }))
        << "the same deal again";
}

// The history opens from the settlement's clock with its toolbar under the
// pointer: the second click of a double click on the clock presses no
// button there; the pointer moved onto one, it does.
TEST_F(TableDialogForms, TheHistoryTakesNoClickMeantForTheSettlementsClock)
{
    const FakeClock clock;
    std::vector<KARTENVERTEILUNG> edited;
    DIALOG_ABRECHNUNG* shown = showHistoryOfTheSettlement(edited);
    ASSERT_NE(shown, nullptr);
    DIALOG_ABRECHNUNG& panel = *shown;
    ASSERT_NE(panel.historyWindow(), nullptr);
    auto* history = dynamic_cast<QWidget*>(panel.historyWindow()->implementor().get());
    ASSERT_NE(history, nullptr);
    auto* action = history->findChild<QAction*>("Verlauf_TB_Editor");
    auto* toolbar = history->findChild<QToolBar*>();
    ASSERT_TRUE(action && toolbar);
    QWidget* editor = toolbar->widgetForAction(action);
    ASSERT_NE(editor, nullptr);
    const QPoint resting = editor->mapToGlobal(editor->rect().center());
    // It opens (again) with the pointer resting on "Verteilung ändern".
    history->hide();
    QCursor::setPos(resting);
    QApplication::processEvents();
    button(panel, "F_abr_verlaufzeigen")->click();
    ASSERT_TRUE(history->isVisible());
    FakeClock::now += 3000;
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->mapFromGlobal(resting));
    EXPECT_TRUE(edited.empty()) << "pressed where the pointer rested";
    const QPoint aimed = editor->mapFromGlobal(resting) + QPoint(10, 0);
    QTest::mouseMove(editor, aimed);
    QTest::mouseClick(editor, Qt::LeftButton, {}, aimed);
    EXPECT_EQ(edited.size(), 1u) << "aimed at";
    button(panel, "F_abr_weiter")->click();
}

// Which clicks press a button of the panels after a game: not one too soon
// after the panel showed to be aimed at it, nor one where the pointer
// rested as the panel came until it moved; every other.
TEST_F(TableDialogForms, APanelAfterTheGameTakesOnlyClicksAimedAtIt)
{
    const FakeClock clock;
    struct Case {
        const char* what;
        bool restsOnRepeat; // else on the panel beside the buttons
        bool clicksRepeat;  // else "Weiter"
        int msAfterShowing;
        int movedBy; // pixels, before the click
        bool pressed;
    };
    const Case cases[] = {
        {"where the pointer rested", true, true, 3000, 0, false},
        {"as far as a double click may wander", true, true, 3000, 4, false},
        {"moved onto it on purpose", true, true, 3000, 30, true},
        {"the other button, too soon", true, false, 100, 0, false},
        {"the other button, in time", true, false, 600, 0, true},
        {"beside the buttons, too soon", false, true, 499, 0, false},
        {"beside the buttons, in time", false, true, 500, 0, true},
    };
    struct Form {
        const char* repeat;
        const char* next;
    };
    for (const bool settlement : {true, false}) {
        const Form form =
            settlement ? Form{"F_abr_wiederholen", "F_abr_weiter"} : Form{"F_eing_wiederholen", "F_eing_weiter"};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(settlement ? "settlement, " : "all passed, ") + c.what);
            std::unique_ptr<GameEndPanel> panel;
            if (settlement)
                panel = std::make_unique<DIALOG_ABRECHNUNG>(window.get());
            else
                panel = std::make_unique<DIALOG_EINGEPASST>(window.get());
            panel->implementor()->show();
            QWidget* shown = widgetOf(*panel);
            QAbstractButton* repeat = button(*panel, form.repeat);
            QAbstractButton* clicked = c.clicksRepeat ? repeat : button(*panel, form.next);
            ASSERT_TRUE(repeat && clicked);
            panel->implementor()->hide();
            const QPoint resting =
                c.restsOnRepeat ? repeat->mapToGlobal(repeat->rect().center()) : shown->mapToGlobal(QPoint(20, 20));
            QCursor::setPos(resting);
            QApplication::processEvents();
            panel->implementor()->show();
            FakeClock::now += c.msAfterShowing;
            QPoint at =
                clicked == repeat && c.restsOnRepeat ? clicked->mapFromGlobal(resting) : clicked->rect().center();
            if (c.movedBy) {
                at += QPoint(c.movedBy, 0);
                QTest::mouseMove(clicked, at);
            }
            QSignalSpy pressed(clicked, &QAbstractButton::clicked);
            QTest::mouseClick(clicked, Qt::LeftButton, {}, at);
            EXPECT_EQ(pressed.size(), c.pressed ? 1 : 0);
            EXPECT_EQ(shown->isVisible(), !c.pressed);
            panel->implementor()->hide();
            // An unanswered panel is still the table's open one: it goes now.
            if (activeTableDialog == panel.get())
                activeTableDialog = nullptr;
        }
    }
}

// The settlement panel lies at the top of the table: the menu bar stays
// free above it, in a window and in full screen (where the bar lies over the
// client area), also when full screen comes or goes while it is shown.
TEST_F(TableDialogForms, TheSettlementPanelLeavesTheMenuBarFree)
{
    harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_CONFIRM_SETTLEMENT, table_test::DEAL, SEAT_1));
    DIALOG_ABRECHNUNG& panel = *window->tableDialogs()->settlement;
    panel.setRecord(harness.table->recordCopy());
    panel.ask(awaitedRequestSerial(REQUEST_CONFIRM_SETTLEMENT));
    auto* main = dynamic_cast<WIN_HAUPTFENSTER*>(window->implementor().get());
    ASSERT_NE(main, nullptr);
    QWidget* widget = widgetOf(panel);
    auto menuRect = [&] {
        QMenuBar* bar = main->currentMenuBar();
        return bar ? QRect(bar->mapTo(main, QPoint(0, 0)), bar->size()) : QRect();
    };
    auto expectFree = [&](const char* when) {
        SCOPED_TRACE(when);
        const QRect menu = menuRect();
        ASSERT_FALSE(menu.isEmpty());
        EXPECT_FALSE(widget->geometry().intersects(menu))
            << "menu " << menu.bottom() << ", panel " << widget->geometry().top();
        EXPECT_EQ(widget->x(), (main->width() - widget->width()) / 2) << "centred";
    };
    panel.implementor()->show();
    ASSERT_TRUE(widget->isVisible());
    expectFree("in a window");
    main->toggleFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isInFullScreen(); }));
    expectFree("full screen came while the panel was shown");
    panel.implementor()->hide();
    panel.implementor()->show();
    expectFree("shown in full screen");
    main->toggleFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isInFullScreen(); }));
    expectFree("back in a window");
    widget->close();
    EXPECT_TRUE(answered(REQUEST_CONFIRM_SETTLEMENT, panel.answersSerial()));
}

// A game that ends without its last answer (a network table went, the
// user's own table came back) leaves no panel and no input behind.
TEST_F(TableDialogForms, ClearingTheTableClosesTheOpenPanelAndEndsTheInput)
{
    harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_CONFIRM_SETTLEMENT, table_test::DEAL, SEAT_1));
    FENSTER_SKAT_TABLE_WINDOWS windows(*window);
    windows.showSettlement(*harness.table, harness.table->recordCopy());
    QWidget* panel = widgetOf(*window->tableDialogs()->settlement);
    ASSERT_TRUE(panel->isVisible());
    FENSTER_SKAT_CONTROLLER& controller = *window->windowController();
    window->views().biddingController().offerBid(L"", REIZEN_CONTROLLER::MODE_NAME, 0);
    harness.table->stopGameLoop();

    windows.clearTable();
    QTest::qWait(20);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(activeTableDialog, nullptr);
    EXPECT_EQ(controller.input().mode, INPUT_NONE);
    EXPECT_EQ(window->views().biddingController().mode(), REIZEN_CONTROLLER::MODE_IDLE);
}

// A panel shown over the table and then gone (one the window made for a
// moment, as a form of its own) leaves no open panel behind: the window,
// laid out again as the user resizes it, places none.
TEST_F(TableDialogForms, APanelThatIsGoneIsNoLongerTheTablesOpenOne)
{
    using Make = std::function<std::unique_ptr<VORDIX_DIALOG>(VORDIX_FENSTER*)>;
    const struct {
        const char* name;
        Make make;
    } panels[] = {
        {"settlement", [](VORDIX_FENSTER* p) { return std::make_unique<DIALOG_ABRECHNUNG>(p); }},
        {"all passed", [](VORDIX_FENSTER* p) { return std::make_unique<DIALOG_EINGEPASST>(p); }},
        {"announcement", [](VORDIX_FENSTER* p) { return std::make_unique<DIALOG_SPIEL_EINFACH>(p); }},
        {"hand announcement", [](VORDIX_FENSTER* p) { return std::make_unique<DIALOG_SPIEL_HAND>(p); }},
    };
    int width = 1024;
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        {
            std::unique_ptr<VORDIX_DIALOG> shown = panel.make(window.get());
            shown->implementor()->show();
            ASSERT_EQ(activeTableDialog, shown.get()) << "the panel is the table's open one while shown";
        }
        ASSERT_EQ(activeTableDialog, nullptr);
        width = width == 1024 ? 900 : 1024;
        window->resize(width, 700);
        VORDIX_MESSAGE resized(MESSAGE_RESIZE);
        window->onMessage(resized);
    }
}

// The announcement panels are the user's own speech balloon: their pointer
// points down at the user's hand, not at the right-hand opponent, at every
// window size.
TEST_F(TableDialogForms, TheAnnouncementPanelPointsAtTheOwnHand)
{
    const QImage picture(QStringLiteral(":/dialogues/Sprechblase-Spielansage.png"));
    ASSERT_FALSE(picture.isNull());
    // The pointer's tip: the middle of the lowest row the picture covers.
    int tipX = -1;
    for (int y = picture.height() - 1; y >= 0 && tipX < 0; --y) {
        int sum = 0, count = 0;
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 128) {
                sum += x;
                ++count;
            }
        if (count > 0)
            tipX = sum / count;
    }
    ASSERT_GE(tipX, 0);
    auto* main = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size.width(), size.height());
        QTest::qWait(20);
        for (VORDIX_DIALOG* panel : std::initializer_list<VORDIX_DIALOG*>{window->tableDialogs()->announce.get(),
                                                                          window->tableDialogs()->announceHand.get()}) {
            panel->implementor()->show();
            QWidget* widget = widgetOf(*panel);
            ASSERT_TRUE(widget->isVisible());
            const int tip = widget->mapTo(main, QPoint(tipX, 0)).x();
            const PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
            const int handMiddle = own.x() + own.width() / 2;
            EXPECT_LT(std::abs(tip - handMiddle), 120) << "tip " << tip << ", hand " << handMiddle;
            panel->implementor()->hide();
        }
    }
}

TEST_F(TableDialogForms, YesNoAndQuitDialogsReportTheirButton)
{
    struct Case {
        const char* button;
        bool yes;
    };
    for (const Case& c : {Case{"F_jn_ja", true}, Case{"F_jn_nein", false}}) {
        DIALOG_JA_NEIN question(window.get());
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(widgetOf(question)->findChild<QLabel*>("F_jn_text")->text(), QString("Neue Liste?"));
            button(question, c.button)->click();
        });
        EXPECT_EQ(question.ask(L"Neue Liste?"), c.yes);
    }
    {
        DIALOG_JA_NEIN question(window.get());
        QTimer::singleShot(0, [&] { widgetOf(question)->close(); });
        EXPECT_FALSE(question.ask(L"Neue Liste?")) << "any other close counts as no";
    }
    for (const Case& c : {Case{"F_abbr_ende", true}, Case{"F_abbr_abr", false}}) {
        DIALOG_ABBRUCH quit(window.get());
        QTimer::singleShot(0, [&] { button(quit, c.button)->click(); });
        EXPECT_EQ(quit.confirm(), c.yes);
    }
}

TEST_F(TableDialogForms, ListCompleteShowsTheResultsAndOffersTheHighScores)
{
    for (const LISTE::PlayerTotal& standing : harness.table->listEndStandings())
        EXPECT_EQ(standing.total, 0) << "an empty sheet";
    DIALOG_LISTE_KOMPLETT done(window.get(), {{L"Torvo", L"Du", L"Brummo"}, {120, -40, 310}, 0});
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(openListCompleteDialog, &done);
        EXPECT_EQ(widgetOf(done)->findChild<QLabel*>("F_lkp_brummo_punkte")->text(), QString("310"));
        EXPECT_EQ(widgetOf(done)->findChild<QLabel*>("F_lkp_kazzle_name")->text(), QString("Du"));
        button(done, "F_lkp_zeigen")->click();
    });
    done.implementor()->show();
    EXPECT_EQ(openListCompleteDialog, nullptr);
    ASSERT_EQ(shell.commands.size(), 1u);
    EXPECT_EQ(shell.commands[0], 472);
}

} // namespace

namespace {

TEST_F(TableDialogForms, KeysChooseAndAnnounceAGameOnThePanel)
{
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_ANNOUNCE, table_test::DEAL, SEAT_1));
    DIALOG_SPIEL_EINFACH& panel = *window->tableDialogs()->announce;
    panel.ask(awaitedRequestSerial(REQUEST_ANNOUNCE));
    setHandAndSkatOfSeat1(panel);
    panel.implementor()->show();
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    // Left from no game is null, then grand; Up counts on Schneider only
    // while its box is offered (below the bid).
    QTest::keyClick(client, Qt::Key_Left);
    EXPECT_EQ(panel.selectedGame().SPIEL_TYP, GAME_NULL);
    QTest::keyClick(client, Qt::Key_Left);
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_TRUE(sameGame(panel.selectedGame(), GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE));
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_TRUE(answered(REQUEST_ANNOUNCE, panel.answersSerial()));
    EXPECT_EQ(panel.chosenGame().SPIEL_TYP, GAME_GRAND);
}

// Return on a table panel gives its default answer, after an arrow key as
// well, wherever the keys were: at the table, moved on by a Tab, or where a
// press on the panel's default button left them as the panel came up (the
// press swallowed, as one meant for the table). Arrow keys never take them
// off the panel to where Return does nothing, nor onto "Wiederholen". The
// settlement's "Wiederholen" is disabled, as at a guest's table, but once.
TEST_F(TableDialogForms, ReturnAnswersEveryPanelOnceAfterAnyArrowKey)
{
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;
    } sequences[] = {
        {"Return", {Qt::Key_Return}},
        {"Left, Return", {Qt::Key_Left, Qt::Key_Return}},
        {"Down, Return", {Qt::Key_Down, Qt::Key_Return}},
        {"Up, Return", {Qt::Key_Up, Qt::Key_Return}},
    };
    enum Start { AT_THE_TABLE, AFTER_A_TAB, AFTER_A_PRESS_AS_IT_CAME_UP };
    const struct {
        const char* name;
        PlayerRequest request;
        Start start;
        bool repeatOffered = false;
    } panels[] = {
        {"settlement, keys at the table", REQUEST_CONFIRM_SETTLEMENT, AT_THE_TABLE},
        {"settlement, after a Tab", REQUEST_CONFIRM_SETTLEMENT, AFTER_A_TAB},
        {"settlement, after a press as it came up", REQUEST_CONFIRM_SETTLEMENT, AFTER_A_PRESS_AS_IT_CAME_UP},
        {"settlement at the own table, after a press as it came up", REQUEST_CONFIRM_SETTLEMENT,
         AFTER_A_PRESS_AS_IT_CAME_UP, true},
        {"announcement, keys at the table", REQUEST_ANNOUNCE, AT_THE_TABLE},
        {"announcement, after a Tab", REQUEST_ANNOUNCE, AFTER_A_TAB},
        {"announcement, after a press as it came up", REQUEST_ANNOUNCE, AFTER_A_PRESS_AS_IT_CAME_UP},
    };
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    // The keys go where the window system sends them: to the widget that
    // has the focus.
    const auto press = [&](Qt::Key key) {
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : client;
        QTest::keyClick(keys, key);
    };
    const FakeClock clock;
    for (const auto& p : panels)
        for (const auto& sequence : sequences) {
            SCOPED_TRACE(std::string(p.name) + ": " + sequence.name);
            harness.table->stopGameLoop();
            client->setFocus();
            VORDIX_DIALOG* panel = nullptr;
            std::uint32_t serial = 0;
            const char* answer = nullptr;
            if (p.request == REQUEST_CONFIRM_SETTLEMENT) {
                DIALOG_ABRECHNUNG* shown = showSettlementOfAGrand();
                ASSERT_NE(shown, nullptr);
                if (!p.repeatOffered)
                    shown->implementor()->setControlState(A::REPEAT, VORDIX_DIALOG::OB_DISABLED);
                panel = shown;
                serial = shown->answersSerial();
                answer = "F_abr_weiter";
            } else {
                ASSERT_TRUE(harness.holdHumanAt(REQUEST_ANNOUNCE, table_test::DEAL, SEAT_1));
                DIALOG_SPIEL_EINFACH& announce = *window->tableDialogs()->announce;
                announce.ask(awaitedRequestSerial(REQUEST_ANNOUNCE));
                setHandAndSkatOfSeat1(announce);
                announce.implementor()->show();
                // A game that reaches the bid is chosen.
                button(announce, "F_spe_grand")->click();
                panel = &announce;
                serial = announce.answersSerial();
                answer = "F_spe_ok";
            }
            ASSERT_TRUE(widgetOf(*panel)->isVisible());
            ASSERT_TRUE(button(*panel, answer)->isEnabled());
            if (p.start == AFTER_A_PRESS_AS_IT_CAME_UP) {
                QAbstractButton* pressed = button(*panel, answer);
                QTest::mouseClick(pressed, Qt::LeftButton);
                ASSERT_TRUE(widgetOf(*panel)->isVisible()) << "the press came too soon";
                // On screen the press gives the keys to a button that takes
                // them by a click, swallowed or not.
                if (pressed->focusPolicy() & Qt::ClickFocus)
                    pressed->setFocus(Qt::MouseFocusReason);
            }
            FakeClock::now += 3000;
            if (p.start == AFTER_A_TAB)
                press(Qt::Key_Tab);
            for (const Qt::Key key : sequence.keys)
                press(key);
            EXPECT_TRUE(answered(p.request, serial));
            EXPECT_FALSE(widgetOf(*panel)->isVisible());
            if (p.request == REQUEST_CONFIRM_SETTLEMENT) {
                EXPECT_FALSE(table_test::modusOf(*harness.table).repeatFlag()) << "the next game";
            }
            widgetOf(*panel)->hide();
        }
}

// Every button and text of a panel as it stands, shown or not: whether it
// shows, may be pressed and is checked, and its text.
std::string controlStates(QWidget& panel)
{
    std::string states;
    for (QWidget* control : panel.findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* label = qobject_cast<QLabel*>(control);
        if (!button && !label)
            continue;
        states += control->objectName().toStdString() + (control->isVisibleTo(&panel) ? " shown" : " hidden")
                  + (control->isEnabled() ? " enabled" : " disabled");
        if (button && button->isCheckable())
            states += button->isChecked() ? " checked" : " clear";
        states += " \"" + (button ? button->text() : label->text()).toStdString() + "\"\n";
    }
    return states;
}

std::string gameText(const SPIELART& game)
{
    return std::to_string(game.SPIEL_TYP) + "/" + std::to_string(game.GEWINN_STUFE) + "/" + std::to_string(game.STUFE);
}

// The game the visible controls of an announcement panel describe: a box
// the user cannot see counts for nothing.
SPIELART shownGame(AnnouncementPanel& panel)
{
    QWidget& form = *dynamic_cast<QWidget*>(panel.implementor().get());
    const auto shownChecked = [&](const char* name) {
        auto* box = form.findChild<QAbstractButton*>(name);
        return box && box->isVisibleTo(&form) && box->isChecked();
    };
    const bool hand = dynamic_cast<DIALOG_SPIEL_HAND*>(&panel) != nullptr;
    static constexpr const char* handTypes[] = {"F_sph_kreuz", "F_sph_pik",   "F_sph_herz",
                                                "F_sph_karo",  "F_sph_grand", "F_sph_null"};
    static constexpr const char* simpleTypes[] = {"F_spe_kreuz", "F_spe_pik",   "F_spe_herz",
                                                  "F_spe_karo",  "F_spe_grand", "F_spe_null"};
    int type = 0;
    for (int i = 0; i < 6; ++i)
        if (shownChecked(hand ? handTypes[i] : simpleTypes[i]))
            type = (hand ? int{DH::CLUBS} : int{D1::CLUBS}) + i;
    if (hand) {
        HandBoxes boxes;
        boxes.typeButton = type;
        boxes.schneider = shownChecked("F_sph_schneider");
        boxes.schneiderAnnounced = shownChecked("F_sph_sn_ang");
        boxes.schwarz = shownChecked("F_sph_schwarz");
        boxes.schwarzAnnounced = shownChecked("F_sph_sw_ang");
        boxes.ouvert = shownChecked("F_sph_offen");
        return handGame(boxes);
    }
    SimpleBoxes boxes;
    boxes.typeButton = type;
    boxes.nullOuvert = shownChecked("F_spe_nulloffen");
    boxes.schneider = shownChecked("F_spe_schneider_calc");
    boxes.schwarz = shownChecked("F_spe_schwarz_calc");
    return simpleGame(boxes);
}

// An arrow key on a panel on the table moves a choice the panel shows (the
// game, on the announcement panels; a count on Schneider or Schwarz while
// its box shows) or does nothing: it never announces a Schneider or Schwarz
// unseen, and Return then announces, and the table plays, the game the
// panel shows. The panels after the game and the aids look the same after
// any arrow key, and Return goes on with the next game.
TEST_F(TableDialogForms, AnArrowKeyChangesNothingThePanelDoesNotShow)
{
    enum Panel { HAND, HAND_NO_GAME_YET, AFTER_SKAT, AFTER_SKAT_BELOW_BID, SETTLEMENT, PASSED, SHORTENING, HINTS };
    const struct {
        const char* name;
        Panel panel;
        const char* chosen = nullptr; // the game chosen before the key
    } panels[] = {
        {"hand game, clubs chosen", HAND, "F_sph_kreuz"},
        {"hand game, no game chosen yet (then Right)", HAND_NO_GAME_YET},
        {"after the skat, grand chosen", AFTER_SKAT, "F_spe_grand"},
        {"after the skat, hearts below the bid", AFTER_SKAT_BELOW_BID, "F_spe_herz"},
        {"settlement", SETTLEMENT},
        {"all passed", PASSED},
        {"shortening", SHORTENING},
        {"hints", HINTS},
    };
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_Up, "Up"},
                                                    {Qt::Key_Down, "Down"},
                                                    {Qt::Key_Left, "Left"},
                                                    {Qt::Key_Right, "Right"}};
    QWidget* client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    DIALOG_SPIEL_ABKUERZEN shortening(window.get());
    DIALOG_HILFESTELLUNGEN hints(window.get());
    const FakeClock clock;
    for (const auto& p : panels)
        for (const auto& [key, keyName] : keys) {
            SCOPED_TRACE(std::string(p.name) + ", " + keyName);
            harness.table->stopGameLoop();
            // The request held in the row before is not this row's.
            harness.windows->heldKind = REQUEST_NONE;
            client->setFocus();
            VORDIX_DIALOG* panel = nullptr;
            AnnouncementPanel* announcement = nullptr;
            PlayerRequest request = REQUEST_NONE;
            switch (p.panel) {
            case HAND:
            case HAND_NO_GAME_YET:
                harness.windows->game = SPIELART(GAME_CLUBS, WIN_LEVEL_HAND, LEVEL_NONE);
                request = REQUEST_ANNOUNCE_HAND;
                announcement = window->tableDialogs()->announceHand.get();
                break;
            case AFTER_SKAT:
            case AFTER_SKAT_BELOW_BID:
                harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
                request = REQUEST_ANNOUNCE;
                announcement = window->tableDialogs()->announce.get();
                break;
            case SETTLEMENT:
                panel = showSettlementOfAGrand();
                ASSERT_NE(panel, nullptr);
                request = REQUEST_CONFIRM_SETTLEMENT;
                break;
            case PASSED: {
                // Nobody bids.
                request = REQUEST_CONFIRM_PASSED;
                ASSERT_TRUE(harness.holdHumanAt(request, table_test::DEAL, SEAT_1, 0));
                DIALOG_EINGEPASST& passed = *window->tableDialogs()->passed;
                passed.ask(awaitedRequestSerial(request));
                passed.implementor()->show();
                panel = &passed;
                break;
            }
            case SHORTENING:
            case HINTS:
                harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
                ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1));
                if (p.panel == SHORTENING) {
                    shortening.open();
                    panel = &shortening;
                } else {
                    hints.open();
                    panel = &hints;
                }
                break;
            }
            if (announcement) {
                ASSERT_TRUE(harness.holdHumanAt(request, table_test::DEAL, SEAT_1));
                announcement->ask(awaitedRequestSerial(request));
                const SPIELKARTEN cards = table_test::cardStateOf(*harness.table);
                // The hand game is announced before the skat is seen.
                if (request == REQUEST_ANNOUNCE_HAND)
                    announcement->setHand(cards.hands[1].cardSet());
                else
                    announcement->setHandAndSkat(cards.hands[1].cardSet(), cards.skat);
                announcement->implementor()->show();
                if (p.chosen)
                    button(*announcement, p.chosen)->click();
                if (p.panel == AFTER_SKAT_BELOW_BID) {
                    // Bid one above hearts: the boxes that count on
                    // Schneider and Schwarz show.
                    const int bid = announcement->selectedGame().gameValue(announcement->matadorsFor(GAME_HEARTS)) + 1;
                    harness.table->changeState([bid](TableState& state) { state.record.GEREIZT = bid; });
                    announcement->initDialog();
                    button(*announcement, p.chosen)->click();
                    ASSERT_TRUE(button(*announcement, "F_spe_schneider_calc")->isVisible());
                }
            }
            if (announcement)
                panel = announcement;
            QWidget* form = widgetOf(*panel);
            ASSERT_TRUE(form->isVisible());
            FakeClock::now += 3000;
            const std::uint32_t serial = request == REQUEST_NONE ? 0 : awaitedRequestSerial(request);
            const std::string before = controlStates(*form);
            const SPIELART held = announcement ? announcement->selectedGame() : SPIELART();
            shell.commands.clear();
            const std::size_t played = harness.settled().size();

            QTest::keyClick(client, key);
            if (p.panel == HAND_NO_GAME_YET && key != Qt::Key_Right)
                QTest::keyClick(client, Qt::Key_Right);

            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(shell.commands.empty()) << "a command of the panel";
            if (!announcement) {
                EXPECT_EQ(controlStates(*form), before);
            } else {
                const SPIELART now = announcement->selectedGame();
                const SPIELART shown = shownGame(*announcement);
                EXPECT_EQ(gameText(now), gameText(shown)) << "the panel holds a game it does not show";
                EXPECT_EQ(now.GEWINN_STUFE, held.GEWINN_STUFE) << "announced by an arrow key";
                if (p.panel != HAND_NO_GAME_YET && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                    EXPECT_EQ(now.SPIEL_TYP, held.SPIEL_TYP);
                    // The count on Schneider or Schwarz, where its box shows.
                    EXPECT_EQ(now.STUFE != held.STUFE, p.panel == AFTER_SKAT_BELOW_BID);
                }
            }
            if (p.panel == SHORTENING || p.panel == HINTS) {
                panel->implementor()->hide();
                continue;
            }

            // Return confirms what the panel shows.
            const SPIELART shown = announcement ? shownGame(*announcement) : SPIELART();
            const char* ok = !announcement                                    ? nullptr
                             : dynamic_cast<DIALOG_SPIEL_HAND*>(announcement) ? "F_sph_ok"
                                                                              : "F_spe_ok";
            const bool confirmable = !ok || button(*panel, ok)->isEnabled();
            QTest::keyClick(client, Qt::Key_Return);
            if (!confirmable) {
                EXPECT_TRUE(form->isVisible()) << "a game the panel refuses";
                form->hide();
                activeTableDialog = nullptr;
                continue;
            }
            EXPECT_TRUE(answered(request, serial));
            EXPECT_FALSE(form->isVisible());
            if (!announcement) {
                EXPECT_FALSE(table_test::modusOf(*harness.table).repeatFlag()) << "the next game";
                continue;
            }
            EXPECT_EQ(gameText(announcement->chosenGame()), gameText(shown));
            if (!table_test::eventually([&] { return harness.settled().size() > played; })) {
                ADD_FAILURE() << "the game was not played";
                continue;
            }
            const SPIELSTRUCT game = harness.settled()[played];
            EXPECT_EQ(game.SPIELART.SPIEL_TYP, shown.SPIEL_TYP);
            EXPECT_EQ(game.SPIELART.GEWINN_STUFE, shown.GEWINN_STUFE) << "the game played";
        }
}

// The below-bid warning is the panels' longest text: its wrapped lines fit the
// label's height, so the last words are not cut off.
TEST_F(TableDialogForms, TheBelowBidWarningFitsItsLabel)
{
    for (VORDIX_DIALOG* panel : std::initializer_list<VORDIX_DIALOG*>{window->tableDialogs()->announce.get(),
                                                                      window->tableDialogs()->announceHand.get()}) {
        panel->implementor()->show();
        for (auto* label : widgetOf(*panel)->findChildren<QLabel*>()) {
            if (!label->objectName().endsWith("_warnung"))
                continue;
            SCOPED_TRACE(label->objectName().toStdString());
            label->ensurePolished();
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        }
        panel->implementor()->hide();
    }
}

// The texts on the panels' white bubble are dark enough to read.
TEST_F(TableDialogForms, PanelTextsAreDarkOnTheBubble)
{
    const struct {
        VORDIX_DIALOG* panel;
        std::vector<const char*> labels;
    } panels[] = {
        {window->tableDialogs()->announce.get(),
         {"F_spe_text_gereizt_bis", "F_spe_text_sitzposition", "F_spe_text1", "F_spe_warnung"}},
        {window->tableDialogs()->announceHand.get(),
         {"F_sph_text_gereizt_bis", "F_sph_text_sitzposition", "F_sph_text1", "F_sph_warnung"}},
    };
    for (const auto& p : panels) {
        p.panel->implementor()->show();
        for (const char* name : p.labels) {
            SCOPED_TRACE(name);
            auto* label = widgetOf(*p.panel)->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr);
            label->ensurePolished();
            EXPECT_LT(label->palette().color(QPalette::WindowText).lightness(), 100);
        }
        p.panel->implementor()->hide();
    }
}

// The value line of a chosen game is in the program's language.
TEST_F(TableDialogForms, TheValueLineFollowsTheLanguage)
{
    installSheetServices(std::make_shared<TABLE_SHEET_SERVICES>());
    skat::installEngineTextsFromTable();
    DIALOG_SPIEL_EINFACH& panel = *window->tableDialogs()->announce;
    setHandAndSkatOfSeat1(panel);
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        panel.implementor()->show();
        button(panel, "F_spe_grand")->click();
        button(panel, "F_spe_null")->click();
        const QString line = widgetOf(panel)->findChild<QLabel*>("F_spe_text1")->text();
        EXPECT_EQ(line.contains(QStringLiteral("Grundwert 23, 1 Stufe")), !english) << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("base value 23, 1 level")), english) << line.toStdString();
        panel.implementor()->hide();
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
    installEngineTexts(nullptr);
    installSheetServices(nullptr);
}

// The four suit buttons of both panels show the suit pictures of the
// chosen card set.
TEST_F(TableDialogForms, SuitButtonsShowThePicturesOfTheCardSet)
{
    registerResourceStrings();
    auto values = std::make_shared<PreferenceValues>();
    USER_PREFS::installInstance(std::make_unique<USER_PREFS>(std::make_unique<MemoryPreferenceStore>(values)));
    const struct {
        std::wstring cardSet;
        std::array<const char*, 4> pictures;
    } sets[] = {
        {skat::frenchCardSetName(),
         {":/dialogues/Kreuz.png", ":/dialogues/Pik.png", ":/dialogues/Coeur.png", ":/dialogues/Karo.png"}},
        {skat::text(TextKey::Kartenset_Deutsch),
         {":/dialogues/Eichel.png", ":/dialogues/Gruen.png", ":/dialogues/Herz.png", ":/dialogues/Schellen.png"}},
    };
    const struct {
        VORDIX_DIALOG* panel;
        std::array<const char*, 4> buttons;
    } panels[] = {
        {window->tableDialogs()->announce.get(), {"F_spe_kreuz", "F_spe_pik", "F_spe_herz", "F_spe_karo"}},
        {window->tableDialogs()->announceHand.get(), {"F_sph_kreuz", "F_sph_pik", "F_sph_herz", "F_sph_karo"}},
    };
    for (const auto& set : sets) {
        (*values)[PREF_CARD_SET] = set.cardSet;
        for (const auto& p : panels) {
            p.panel->implementor()->show();
            for (std::size_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(set.pictures[i]);
                const QImage expected(QString::fromLatin1(set.pictures[i]));
                ASSERT_FALSE(expected.isNull());
                const QIcon icon = button(*p.panel, p.buttons[i])->icon();
                EXPECT_TRUE(icon.pixmap(expected.size()).toImage().convertToFormat(expected.format()) == expected)
                    << p.buttons[i] << " does not show its suit";
            }
            p.panel->implementor()->hide();
        }
    }
    USER_PREFS::destroyInstance();
}

// The calculator names each suit alike on its button and in its overview
// table, in the language and the card set chosen when it opens: the card set
// changes between two openings here.
TEST_F(TableDialogForms, TheCalculatorNamesTheSuitsAlikeOnBothTabs)
{
    registerResourceStrings();
    auto values = std::make_shared<PreferenceValues>();
    USER_PREFS::installInstance(std::make_unique<USER_PREFS>(std::make_unique<MemoryPreferenceStore>(values)));
    const struct {
        bool english;
        std::wstring cardSet;
        std::array<const wchar_t*, 4> suits; // clubs to diamonds
    } cases[] = {
        {false, skat::frenchCardSetName(), {L"Kreuz", L"Pik", L"Herz", L"Karo"}},
        {false, skat::text(TextKey::Kartenset_Deutsch), {L"Eichel", L"Grün", L"Rot", L"Schellen"}},
        {true, skat::text(TextKey::Kartenset_Deutsch), {L"Acorns", L"Leaves", L"Hearts", L"Bells"}},
        {true, skat::frenchCardSetName(), {L"Clubs", L"Spades", L"Hearts", L"Diamonds"}},
    };
    const std::array<const char*, 4> buttons = {"F_rwk_kreuz", "F_rwk_pik", "F_rwk_herz", "F_rwk_karo"};
    const std::array<const char*, 4> rows = {"F_rwk_kreuz_text", "F_rwk_pik_text", "F_rwk_herz_text",
                                             "F_rwk_karo_text"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), c.english));
        (*values)[PREF_CARD_SET] = c.cardSet;
        window->tableDialogs()->openCalculator(0);
        QWidget* calculator = widgetOf(*window->tableDialogs()->calculator);
        ASSERT_TRUE(calculator->isVisible());
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(rows[i]);
            auto* button = calculator->findChild<QAbstractButton*>(buttons[i]);
            auto* row = calculator->findChild<QLabel*>(rows[i]);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(row, nullptr) << "the overview's suit";
            EXPECT_EQ(button->text().toStdWString(), c.suits[i]);
            EXPECT_EQ(row->text().toStdWString(), c.suits[i]);
            EXPECT_TRUE(vordix::windows::labelTextFits(*row)) << row->text().toStdString();
            // Every suit in the overview's own size: none made smaller to fit.
            EXPECT_EQ(row->font().pointSize(), 10) << row->text().toStdString();
        }
        // A picture of the overview with the German cards, when asked for.
        if (const char* folder = std::getenv("SKAT_SCREENSHOT_DIR"); folder && c.cardSet != skat::frenchCardSetName())
            calculator->grab().save(QString::fromStdString(std::string(folder) + "/calculator-overview-german-cards"
                                                           + (c.english ? "-en" : "") + ".png"));
        calculator->hide();
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
    USER_PREFS::destroyInstance();
}

// The question before quitting in the middle of a game tells the truth (the
// game is kept and goes on at the next start) and its texts fit their labels
// in both languages.
TEST_F(TableDialogForms, TheQuitQuestionSaysTheGameIsKeptAndFits)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        DIALOG_ABBRUCH quit(window.get());
        QTimer::singleShot(0, [&] {
            QWidget* form = widgetOf(quit);
            const std::pair<const char*, TextKey> labels[] = {{"label", TextKey::Dialog_Abbruch_Frage},
                                                              {"label_2", TextKey::Dialog_Abbruch_Hinweis}};
            for (const auto& [name, key] : labels) {
                SCOPED_TRACE(name);
                auto* label = form->findChild<QLabel*>(name);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text().toStdWString(), skat::text(key));
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "cut off";
                EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
            }
            const QString note = form->findChild<QLabel*>("label_2")->text();
            EXPECT_FALSE(note.contains(english ? QStringLiteral("lost") : QStringLiteral("verloren")));
            button(quit, "F_abbr_abr")->click();
        });
        EXPECT_FALSE(quit.confirm());
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

// Quitting in the middle of a game promises only what happens: the user's
// own game is saved to go on at the next start; a hosted network game,
// which is never saved, ends for everyone.
TEST_F(TableDialogForms, TheQuitQuestionSaysWhatBecomesOfTheGame)
{
    harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1));
    const struct {
        const char* name;
        bool savesFiles;
        TextKey note;
    } cases[] = {
        {"the user's own table", true, TextKey::Dialog_Abbruch_Hinweis},
        {"a hosted network table", false, TextKey::Dialog_Abbruch_Hinweis_Netzwerkspiel},
    };
    for (const bool english : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (english ? ", English" : ", German"));
            SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
            harness.table->setSavesFiles(c.savesFiles);
            expectQuitQuestionWithNote(c.note);
            harness.table->setSavesFiles(false);
        }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

int noRightToWrite(vordix::SaveStep step) { return step == vordix::SaveStep::TemporaryCreated ? EACCES : 0; }

// Where the sheet or the running game could not be saved, the quit promises
// no save: the note says what cannot be saved, each file's path whole on a
// line of its own, and what is saved; the dialog grows to show it all.
TEST_F(TableDialogForms, TheQuitQuestionSaysWhatCannotBeSavedAndWhere)
{
    harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1));
    // The paths are measured on the screen: a short fixed folder, not the
    // clone's temporary folder, however deep that lies.
    TempFolder home("/tmp");
    const fs::path lists = home.path() / "Jürgen Müller" / ".local" / "share" / "SKAT" / "Spiellisten";
    fs::create_directories(lists);
    VORDIX_FOLDER folder;
    folder.setPath(vordix::wideFromPath(lists) + L"/");
    const VORDIX_FILE sheet(folder, L"Aktuell.skt"), game(folder, L"LfdSpiel.skt");
    harness.table->changeState([&](TableState& state) { state.sheet.setFile(sheet); });
    harness.table->setRunningGameFile(game);
    harness.table->setSavesFiles(true);
    auto messages = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(messages);
    const struct {
        const char* name;
        bool sheetFails, gameFails;
        std::vector<TextKey> lines;
    } cases[] = {
        {"neither can be saved",
         true,
         true,
         {TextKey::Dialog_Abbruch_Hinweis_Liste_nicht_gespeichert,
          TextKey::Dialog_Abbruch_Hinweis_Spiel_nicht_gespeichert}},
        {"the sheet cannot be saved",
         true,
         false,
         {TextKey::Dialog_Abbruch_Hinweis_Liste_nicht_gespeichert,
          TextKey::Dialog_Abbruch_Hinweis_Spiel_wird_gespeichert}},
        {"the running game cannot be saved",
         false,
         true,
         {TextKey::Dialog_Abbruch_Hinweis_Spiel_nicht_gespeichert,
          TextKey::Dialog_Abbruch_Hinweis_Liste_ist_gespeichert}},
    };
    for (const bool english : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (english ? ", English" : ", German"));
            SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
            ASSERT_TRUE(harness.table->sheet().save());
            harness.table->saveRunningGameFile();
            const vordix::SaveStepHook previousHook = vordix::setSaveStepHook(&noRightToWrite);
            if (c.sheetFails)
                harness.table->sheet().save();
            if (c.gameFails)
                harness.table->saveRunningGameFile();
            vordix::setSaveStepHook(previousHook);
            bool asked = false;
            QTimer::singleShot(0, [&] {
                QWidget* form = QApplication::activeModalWidget();
                ASSERT_NE(form, nullptr);
                auto* note = form->findChild<QLabel*>("label_2");
                ASSERT_NE(note, nullptr);
                const QString shown = note->text();
                EXPECT_FALSE(shown.contains(QString::fromStdWString(skat::text(TextKey::Dialog_Abbruch_Hinweis))));
                for (const TextKey line : c.lines) {
                    const QString first = QString::fromStdWString(skat::text(line)).section(QLatin1Char('|'), 0, 0);
                    EXPECT_TRUE(shown.contains(first.toHtmlEscaped())) << first.toStdString();
                }
                for (const auto& [fails, file] : {std::pair{c.sheetFails, sheet}, std::pair{c.gameFails, game}}) {
                    const QString path = QString::fromStdWString(file.fullPath());
                    EXPECT_EQ(shown.contains(QStringLiteral("<nobr>%1</nobr>").arg(path.toHtmlEscaped())), fails);
                    if (fails) {
                        EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(path)) << "the path is cut";
                    }
                }
                EXPECT_LE(note->heightForWidth(note->width()), note->height()) << "cut off";
                EXPECT_LE(note->geometry().right(), note->parentWidget()->width());
                // The question stands on one line across the grown box.
                auto* question = form->findChild<QLabel*>("label");
                ASSERT_NE(question, nullptr);
                EXPECT_EQ(question->geometry().right(), note->geometry().right());
                EXPECT_LE(question->fontMetrics().horizontalAdvance(question->text()), question->contentsRect().width())
                    << "the question is wrapped";
                auto* back = form->findChild<QAbstractButton*>("F_abbr_abr");
                EXPECT_LE(back->geometry().bottom(), form->height());
                asked = true;
                back->click();
            });
            EXPECT_FALSE(confirmQuit(window.get())) << "the user went back to the game";
            EXPECT_TRUE(asked);
        }
    vordix::setMessageSink(previousSink);
    harness.table->setSavesFiles(false);
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

// A guest quitting in the middle of a network game is asked as a host is:
// the game ends for everyone; at the all-passed panel the passed-in game is
// on the sheet already, and the note says so; between games it is not asked.
TEST_F(TableDialogForms, AGuestIsAskedBeforeQuittingInTheMiddleOfTheGame)
{
    SKATTISCH_CLIENT guest;
    for (int slot = 0; slot < 3; ++slot)
        guest.setPlayer(slot, slot == 2 ? PLAYER_KIND_NETWORK_CLIENT : PLAYER_KIND_REMOTE_VIEW);
    installTableServer(std::make_shared<FixedTableAccess>(guest));
    for (const int state : {STATE_REIZEN, STATE_KARTE_AUSSPIELEN}) {
        SCOPED_TRACE(state);
        guest.setCurrentIndex(state);
        expectQuitQuestionWithNote(TextKey::Dialog_Abbruch_Hinweis_Netzwerkspiel);
    }
    guest.setCurrentIndex(STATE_EINGEPASST);
    expectQuitQuestionWithNote(TextKey::Dialog_Abbruch_Hinweis_Netzwerkspiel_Eingepasst);
    for (const int state : {STATE_NONE, STATE_ABRECHNUNG}) {
        SCOPED_TRACE(state);
        guest.setCurrentIndex(state);
        EXPECT_TRUE(confirmQuit(window.get())) << "no game to leave";
    }
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
}

// All passed, the panel advises turning Ramsch on only where the user's
// own rules apply: at a guest's table the host's do.
TEST_F(TableDialogForms, TheAllPassedPanelAdvisesRamschOnlyUnderTheUsersOwnRules)
{
    SKATTISCH_CLIENT guest;
    for (int slot = 0; slot < 3; ++slot)
        guest.setPlayer(slot, slot == 2 ? PLAYER_KIND_NETWORK_CLIENT : PLAYER_KIND_REMOTE_VIEW);
    setCurrentRules(RuleSettings{});
    for (const bool atGuest : {false, true}) {
        SCOPED_TRACE(atGuest ? "a guest" : "the user's own table");
        if (atGuest)
            installTableServer(std::make_shared<FixedTableAccess>(guest));
        DIALOG_EINGEPASST passed(window.get());
        passed.implementor()->show();
        auto* note = widgetOf(passed)->findChild<QLabel*>("F_eing_hinweis_ramsch");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), !atGuest);
        passed.implementor()->hide();
        if (activeTableDialog == &passed)
            activeTableDialog = nullptr;
    }
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
}

// The table server's questions come over the game window in the program's
// own yes/no dialog with the text-table texts, not in a message box.
TEST_F(TableDialogForms, TheServersQuestionsUseTheYesNoDialogOverTheWindow)
{
    WINDOW_SERVER_DIALOGS dialogs;
    const struct {
        const char* name;
        std::function<bool()> ask;
        std::function<std::wstring()> text;
        const char* button;
    } cases[] = {
        {"new sheet, yes", [&] { return dialogs.askStartNewSheet(3); },
         [] { return skat::text(TextKey::Dialog_aktuelle_Liste_loeschen); }, "F_jn_ja"},
        {"full sheet, no", [&] { return dialogs.askStartNewSheet(36); },
         [] { return skat::text(TextKey::Dialog_48_spiel_zuende); }, "F_jn_nein"},
        {"leave the game, yes", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_GAME); },
         [] { return skat::text(TextKey::Dialog_aktuelles_Spiel_loeschen); }, "F_jn_ja"},
        {"leave the network game, no", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_NETWORK_GAME); },
         networkGameLeaveQuestion, "F_jn_nein"},
    };
    for (const bool english : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (english ? ", English" : ", German"));
            SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
            QString shownText;
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->objectName(), QStringLiteral("F_ja_nein"));
                auto* label = dialog->findChild<QLabel*>("F_jn_text");
                shownText = label->text();
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "cut off";
                // A picture of the longest question, when asked for.
                if (const char* folder = std::getenv("SKAT_SCREENSHOT_DIR");
                    folder && std::string(c.button) == "F_jn_nein")
                    dialog->grab().save(QString::fromStdString(std::string(folder) + "/question-leave-network-game"
                                                               + (english ? "-en" : "") + ".png"));
                dialog->findChild<QAbstractButton*>(c.button)->click();
            });
            EXPECT_EQ(c.ask(), std::string(c.button) == "F_jn_ja");
            EXPECT_EQ(shownText.toStdWString(), c.text());
        }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

// A question of a head and a body ("|" between them) shows the head in bold
// over the body, never the "|" itself: the question "Öffnen" asks.
TEST_F(TableDialogForms, AQuestionShowsItsHeadInBoldOverItsBody)
{
    WINDOW_SERVER_DIALOGS dialogs;
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        QTranslator forms; // the buttons in the program's language
        if (english) {
            ASSERT_TRUE(forms.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")));
            QCoreApplication::installTranslator(&forms);
        }
        const QString question = QString::fromStdWString(skat::text(TextKey::Dialog_andere_Liste_oeffnen));
        const qsizetype bar = question.indexOf(QLatin1Char('|'));
        ASSERT_GT(bar, 0);
        QTextDocument shown;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* label = dialog->findChild<QLabel*>("F_jn_text");
            shown.setHtml(label->text());
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "cut off";
            if (const char* folder = std::getenv("SKAT_SCREENSHOT_DIR"))
                dialog->grab().save(QString::fromStdString(std::string(folder) + "/open-list-question-"
                                                           + (english ? "en" : "de") + ".png"));
            dialog->findChild<QAbstractButton*>("F_jn_ja")->click();
        });
        EXPECT_TRUE(dialogs.askOpenSheet());
        EXPECT_EQ(shown.toPlainText(), question.left(bar) + QLatin1Char('\n') + question.mid(bar + 1));
        const auto boldAt = [&](qsizetype at) {
            QTextCursor cursor(&shown);
            cursor.setPosition(static_cast<int>(at) + 1);
            return cursor.charFormat().fontWeight() >= QFont::Bold;
        };
        EXPECT_TRUE(boldAt(0)) << "the head";
        EXPECT_FALSE(boldAt(bar + 1)) << "the body";
        QCoreApplication::removeTranslator(&forms);
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

// At the end of a list the table waits until the user has closed the
// list-complete dialog; closing it lets the table go on (and end the loop).
TEST_F(TableDialogForms, TheTableWaitsUntilTheListCompleteDialogIsClosed)
{
    table_test::fillSheetButItsLastGame(*harness.table);
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_CONFIRM_LIST_END, table_test::DEAL, SEAT_1));
    QTest::qWait(50);
    EXPECT_NE(HUMAN_PLAYER::awaited(), nullptr);
    EXPECT_TRUE(harness.table->isLoopRunning()) << "the table went on without the user";

    DIALOG_LISTE_KOMPLETT done(window.get(), {{}, {}, awaitedRequestSerial(REQUEST_CONFIRM_LIST_END)});
    QTimer::singleShot(0, [&] { button(done, "F_lkp_ok")->click(); });
    done.implementor()->show();
    EXPECT_TRUE(table_test::eventually([] { return HUMAN_PLAYER::awaited() == nullptr; }));
    EXPECT_TRUE(harness.table->waitForLoopEnd(20000));
    EXPECT_EQ(table_test::sheetRows(*harness.table), LISTE::MAX_GAMES);
}

// A list begun from another's sheet (the sample list's "Spieler 1" to
// "Spieler 3") ends under the names of those who played it at this table,
// in the high scores and in the list-end notice alike.
TEST_F(TableDialogForms, TheHighScoresAndTheListEndNoticeNameTheTablesPlayers)
{
    harness.services->names = {L"Jürgen", L"Kazzle", L"Brummo"};
    harness.table->changeState([](TableState& state) {
        state.sheet.setPlayerNames({L"Spieler 1", L"Spieler 2", L"Spieler 3", L""});
    });
    table_test::fillSheetButItsLastGame(*harness.table);
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_CONFIRM_LIST_END, table_test::DEAL, SEAT_1));
    std::vector<std::pair<std::wstring, int>> entered;
    {
        std::lock_guard lock(harness.services->mutex);
        entered = harness.services->highScores;
    }
    ASSERT_EQ(entered.size(), 3u);

    // The notice the game window shows at the list's end.
    std::vector<std::pair<std::wstring, int>> told;
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* notice = QApplication::activeModalWidget();
        if (!notice || !notice->findChild<QLabel*>("F_lkp_torvo_name"))
            return;
        poll.stop();
        for (const auto& [name, points] : {std::pair{"F_lkp_torvo_name", "F_lkp_torvo_punkte"},
                                           std::pair{"F_lkp_kazzle_name", "F_lkp_kazzle_punkte"},
                                           std::pair{"F_lkp_brummo_name", "F_lkp_brummo_punkte"}})
            told.emplace_back(notice->findChild<QLabel*>(name)->text().toStdWString(),
                              notice->findChild<QLabel*>(points)->text().toInt());
        notice->findChild<QAbstractButton*>("F_lkp_ok")->click();
        closed = true;
    });
    poll.start(10);
    FENSTER_SKAT_TABLE_WINDOWS windows(*window);
    windows.showListComplete(*harness.table);
    EXPECT_TRUE(table_test::eventually([&] {
        QCoreApplication::processEvents();
        return closed;
    }));
    EXPECT_EQ(told, entered);
    const std::vector<std::wstring> players = {L"Jürgen", L"Kazzle", L"Brummo"};
    for (std::size_t column = 0; column < players.size(); ++column)
        EXPECT_EQ(entered[column].first, players[column]);
    EXPECT_TRUE(harness.table->waitForLoopEnd(20000));
}

// The dark panels after a game: light texts, the lost-hand note below the
// rows instead of across them, the matador bubble's dark text whole on its
// bubble, and the hand-game button wide enough for its text, in German and
// English (the forms' English comes from the program's translation).
// The settlement's row for the game's extra (Schneider, overbid, Ramsch's
// points in the skat) shows each of its texts whole in both languages.
TEST_F(TableDialogForms, TheSettlementsExtraRowShowsEachTextWhole)
{
    const TextKey extras[] = {TextKey::Abr_Augen_im_Skat, TextKey::Dialog_Abr_Ueberreizt,
                              TextKey::Element_schneider, TextKey::Element_schneider_ang,
                              TextKey::Element_schwarz,   TextKey::Element_schwarz_ang,
                              TextKey::Element_Ouvert};
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        DIALOG_ABRECHNUNG settlement(window.get());
        settlement.implementor()->show();
        auto* row = widgetOf(settlement)->findChild<QLabel*>("F_abr_schneider");
        ASSERT_NE(row, nullptr);
        for (const TextKey key : extras) {
            row->setText(QString::fromStdWString(skat::text(key)));
            EXPECT_EQ(cutOff(row), "") << row->text().toStdString();
        }
        settlement.implementor()->hide();
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

// The settlement's head with a declarer of 50 characters: the name grows
// smaller, then ends in an ellipsis, "spielte:" ("played:") stays whole and
// the head keeps clear of the history button beside it.
TEST_F(TableDialogForms, TheSettlementsHeadCutsALongDeclarersNameNotItsVerb)
{
    const std::wstring fifty = L"Maximilian-Alexander von Hohenzollern-Sigmaringen!";
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        DIALOG_ABRECHNUNG settlement(window.get());
        settlement.implementor()->show();
        const std::wstring verb = skat::text(TextKey::Dialog_Abr_spielte);
        settlement.implementor()->setControlText(DIALOG_ABRECHNUNG::WHO, fifty + L" " + verb);
        auto* head = widgetOf(settlement)->findChild<QLabel*>("F_abr_du");
        auto* history = widgetOf(settlement)->findChild<QWidget*>("F_abr_verlaufzeigen");
        ASSERT_NE(head, nullptr);
        ASSERT_NE(history, nullptr);
        EXPECT_TRUE(head->text().endsWith(QChar(0x2026) + QString::fromStdWString(L" " + verb)))
            << head->text().toStdString();
        EXPECT_EQ(cutOff(head), "") << head->text().toStdString();
        EXPECT_FALSE(head->geometry().intersects(history->geometry()));
        settlement.implementor()->hide();
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

// In an 800×600 window the settlement's panel would cover the icons along
// the top edge: the bulb, the help and the settings stand beside it down the
// right edge while it is open, inside the window and clear of it.
TEST_F(TableDialogForms, TheIconsStandBesideASettlementThatWouldCoverThem)
{
    window->resize(800, 600);
    QTest::qWait(20);
    VORDIX_MESSAGE resized(MESSAGE_RESIZE);
    window->onMessage(resized);
    ASSERT_NE(showSettlementOfAGrand(), nullptr);
    window->arrangeControls(true);
    const RECTANGLE open = window->openPanel();
    ASSERT_GT(open.width, 0) << "the settlement stands";
    const RECTANGLE client = window->clientRect();
    for (const int index : {BUTTON_ASSISTANCE, BUTTON_HELP, BUTTON_SETTINGS}) {
        SCOPED_TRACE(index);
        const RECTANGLE icon = window->buttons()[index].shownRect();
        EXPECT_FALSE(TABLE_VIEW_HOST::overlap(open, icon)) << "under the panel";
        EXPECT_GE(icon.x, 0);
        EXPECT_GE(icon.y, 0);
        EXPECT_LE(icon.x + icon.width, client.width);
        EXPECT_LE(icon.y + icon.height, client.height);
    }
}

TEST_F(TableDialogForms, TextsOnTheDarkPanelsAreLightWholeAndApart)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        QTranslator translator;
        if (english) {
            ASSERT_TRUE(translator.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        DIALOG_ABRECHNUNG settlement(window.get());
        DIALOG_EINGEPASST passed(window.get());
        DIALOG_SPIEL_HAND hand(window.get());
        for (VORDIX_DIALOG* dialog : std::initializer_list<VORDIX_DIALOG*>{&settlement, &passed, &hand})
            widgetOf(*dialog)->ensurePolished();
        auto label = [&](VORDIX_DIALOG& d, const char* name) {
            auto* found = widgetOf(d)->findChild<QLabel*>(name);
            EXPECT_NE(found, nullptr) << name;
            if (found)
                found->ensurePolished();
            return found;
        };
        auto lightness = [](QLabel* l) { return l ? l->palette().color(QPalette::WindowText).lightness() : -1; };
        for (const char* name : {"F_abr_du", "F_abr_spiel", "F_abr_hand", "F_abr_gewonnen", "F_abr_ergibt2"})
            EXPECT_GT(lightness(label(settlement, name)), 200) << name;
        EXPECT_GT(lightness(label(passed, "F_jn_text")), 200);
        EXPECT_GT(lightness(label(passed, "F_eing_hinweis_ramsch")), 150);
        QLabel* note = label(settlement, "F_abr_hinweis_verlorenes_hand");
        ASSERT_NE(note, nullptr);
        EXPECT_GT(lightness(note), 150);
        // The note below the rows and the help bubble beside the value
        // column cover none of the rows.
        QWidget* help = widgetOf(settlement)->findChild<QWidget*>("F_abr_show_help_spitzen");
        ASSERT_NE(help, nullptr);
        for (QWidget* apart : {static_cast<QWidget*>(note), help}) {
            for (QLabel* row : widgetOf(settlement)->findChildren<QLabel*>()) {
                if (row != apart && row->parentWidget() == apart->parentWidget()) {
                    EXPECT_FALSE(row->geometry().intersects(apart->geometry()))
                        << row->objectName().toStdString() << " under " << apart->objectName().toStdString();
                }
            }
        }
        EXPECT_LE(note->heightForWidth(note->width()), note->height());
        QLabel* bubble = help->findChild<QLabel*>();
        ASSERT_NE(bubble, nullptr);
        bubble->ensurePolished();
        EXPECT_LT(lightness(bubble), 100);
        EXPECT_LE(bubble->heightForWidth(bubble->width()), bubble->height()) << "the bubble's text is cut off";
        QAbstractButton* announce = button(hand, "F_sph_ok");
        EXPECT_LE(announce->sizeHint().width(), announce->width()) << announce->text().toStdString();
        QCoreApplication::removeTranslator(&translator);
    }
}

// A guest is asked over the wire: its settlement panel opens for the
// request it answers, with that request's game, never before the game is
// given to it (the game before, or none at the first settlement).
TEST_F(TableDialogForms, AGuestsSettlementShowsTheGameItAnswers)
{
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), false));
    SKATTISCH_CLIENT guest;
    const auto windows = serveGuest(guest);
    const std::array<std::wstring, 3> names = {L"Bert", L"Hanna", L"Anna"}; // by seat; Hanna hosts in slot 0
    DIALOG_ABRECHNUNG& panel = *window->tableDialogs()->settlement;
    QWidget* widget = widgetOf(panel);
    auto label = [&](const char* name) {
        auto* shown = widget->findChild<QLabel*>(name);
        return shown ? shown->text().trimmed().toStdWString() : std::wstring(L"(none)");
    };
    struct Game {
        int declarerSlot;
        GameType type;
        int value;
    };
    const Game games[] = {{0, GAME_GRAND, 48}, {2, GAME_HEARTS, -40}, {1, GAME_NULL, 23}};
    for (const Game& game : games) {
        SCOPED_TRACE(game.declarerSlot);
        SPIELSTRUCT record;
        record.ALLEIN = seatOfSlot(game.declarerSlot);
        record.SPIELART = SPIELART(game.type, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
        record.SPIELWERT = game.value;
        PlayerRequestArrival request;
        request.slot = 2;
        request.kind = REQUEST_CONFIRM_SETTLEMENT;
        request.stateIndex = STATE_ABRECHNUNG;
        request.record = &record;
        request.seatNames = &names;
        guest.performPlayerRequest(request);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }));
        const std::wstring who = game.declarerSlot == 2 ? skat::text(TextKey::Dialog_Abr_Du_hast_gespielt)
                                                        : names[seatOfSlot(game.declarerSlot)] + L" "
                                                              + skat::text(TextKey::Dialog_Abr_spielte);
        EXPECT_EQ(label("F_abr_du"), who);
        EXPECT_EQ(label("F_abr_spiel"), SKAT_TEXT::instance().gameTypeName(game.type));
        EXPECT_EQ(label("F_abr_ergibt2"), std::to_wstring(game.value));
        button(panel, "F_abr_weiter")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !widget->isVisible(); }));
    }
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

// Looking back at the game, like dealing it again, is for games at this
// program's own table: a guest's panels after the game offer neither, and
// the history's clock says so: grey, where the one that can be pressed has
// its colours.
TEST_F(TableDialogForms, AGuestsPanelsAfterTheGameOfferNoHistory)
{
    // Whether the clock's middle shows any colour.
    const auto coloured = [](QWidget* button) {
        const QImage shot = button->grab().toImage();
        for (int y = 8; y < 22; ++y)
            for (int x = 8; x < 22; ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 12)
                    return true;
            }
        return false;
    };
    SKATTISCH_CLIENT guest;
    const auto windows = serveGuest(guest);
    struct Case {
        PlayerRequest request;
        VORDIX_DIALOG* panel;
        const char *history, *repeat, *next;
    };
    const Case cases[] = {
        {REQUEST_CONFIRM_SETTLEMENT, window->tableDialogs()->settlement.get(), "F_abr_verlaufzeigen",
         "F_abr_wiederholen", "F_abr_weiter"},
        {REQUEST_CONFIRM_PASSED, window->tableDialogs()->passed.get(), "F_eing_verlaufzeigen", "F_eing_wiederholen",
         "F_eing_weiter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        PlayerRequestArrival request;
        request.slot = 2;
        request.kind = c.request;
        request.stateIndex = c.request == REQUEST_CONFIRM_PASSED ? STATE_EINGEPASST : STATE_ABRECHNUNG;
        guest.performPlayerRequest(request);
        QWidget* widget = widgetOf(*c.panel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }));
        EXPECT_FALSE(button(*c.panel, c.history)->isEnabled());
        EXPECT_FALSE(button(*c.panel, c.repeat)->isEnabled());
        EXPECT_FALSE(coloured(button(*c.panel, c.history))) << "the clock that cannot be pressed looks plain";
        button(*c.panel, c.history)->setEnabled(true);
        EXPECT_TRUE(coloured(button(*c.panel, c.history)));
        button(*c.panel, c.next)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !widget->isVisible(); }));
    }
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
}

} // namespace
