// The main game window on the offscreen platform: clicks and keys reach its
// one dispatcher, the start buttons start a list on the table server, and a
// table button shows its pressed look while it flashes.

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/LocalTischBeobachter.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"
#include "skat/net/GameMessages.h"
#include "skat/net/SkatNetworkMessage.h"
#include "skat/ui/DialogAbrechnung.h"
#include "skat/ui/DialogReizwerte.h"
#include "skat/ui/DialogSpielansage.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/LocalTableServer.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/StatusAdvice.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/TakenTricks.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/ChangeMode.h"
#include "tests/support/ChangeSettings.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/hand_cards_settle.h"
#include "tests/ui/pointer_gesture.h"
#include "tests/ui/settings_naming_services.h"
#include "tests/ui/table_access.h"
#include "tests/ui/user_may_call_kontra.h"
#include "vordix/Application.h"
#include "vordix/Area.h"
#include "vordix/Message.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"
#include "vordix/Zeichenbereich.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/WinBitmap.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinHauptfenster.h"
#include "vordix/windows/WinImageView.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QPolygonF>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// Sleeping is where a flash holds its pressed look; the test looks then.
class SleepWatchingApplication : public VORDIX_APPLICATION_imp {
public:
    void quit() override { }
    void setLanguage(bool) override { }
    unsigned processEvents(std::uint16_t, int) override { return 0; }
    void sleep(unsigned ms) override
    {
        slept.push_back(ms);
        if (onSleep)
            onSleep();
    }
    void postMessage(const PostedMessage&) override { }
    void setOwner(VORDIX_APPLICATION*) override { }
    bool isEnglish() const override { return false; }
    bool isServiceDiscoveryAvailable() const override { return false; }
    VORDIX_APPLICATION* getOwner() const override { return nullptr; }

    std::vector<unsigned> slept;
    std::function<void()> onSleep;
};

class RecordingShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE& message) override { commands.push_back(message.commandId); }
    void shutdown() override { ++shutdowns; }
    void runSettingsDialog() override { ++settings; }
    void showHelp(HelpPage page) override
    {
        ++help;
        helpPages.push_back(page);
    }
    void showAssistanceDialog() override { ++assistance; }
    void showShorteningDialog() override { ++shortening; }
    void runExerciseDialog() override { ++exercises; }
    VORDIX_APPLICATION_imp* applicationImplementor() override { return &app; }

    std::vector<int> commands;
    std::vector<HelpPage> helpPages;
    int shutdowns = 0, settings = 0, help = 0, assistance = 0, shortening = 0, exercises = 0;
    SleepWatchingApplication app;
};

class StubServer : public TABLE_SERVER_ACCESS {
public:
    SKATTISCH* currentTable() override { return withTable ? &table : nullptr; }
    bool isReady() const override { return ready; }
    void startNewSheet() override { ++newSheets; }
    void startNewGameOfList() override { ++nextGames; }

    SKATTISCH_SERVER table;
    bool withTable = true;
    bool ready = true;
    int newSheets = 0;
    int nextGames = 0;
};

// The window with every message it is handed on record.
class ObservedWindow : public FENSTER_SKAT {
public:
    using FENSTER_SKAT::FENSTER_SKAT;
    void onMessage(VORDIX_MESSAGE& message) override
    {
        seen.push_back(message);
        FENSTER_SKAT::onMessage(message);
    }
    std::vector<VORDIX_MESSAGE> seen;
};

class GameWindow : public FormTestSuite {
protected:
    void SetUp() override
    {
        savedSpeed = USER_PREFS::instance().settings().playDelayMs;
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
            s.playDelayMs = 0;
        }); // cards go to their places at once
        server = std::make_shared<StubServer>();
        installTableServer(server);
        window = std::make_unique<ObservedWindow>(shell);
        client = openTableWindow(*window);
        ASSERT_NE(client, nullptr);
        // The offscreen screen is smaller than the table; the tests use the
        // table's own size.
        window->resize(1024, 768);
        QTest::qWait(20);
        ASSERT_EQ(client->size(), QSize(1024, 768));
        ASSERT_EQ(window->geometry().originX, 0);
        ASSERT_EQ(window->geometry().originY, 0);
    }

    void TearDown() override
    {
        window.reset();
        installTableServer(nullptr);
        installTableServices(nullptr);
        testsupport::changeSettings(USER_PREFS::instance(),
                                    [&](USER_PREFS::Settings& s) { s.playDelayMs = savedSpeed; });
    }

    // A press and release at a point of the client area; the release comes
    // while a button follows the press.
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QPointer<QWidget> target = client;
        QTimer::singleShot(0, [target, at, button] {
            if (target)
                QTest::mouseRelease(target, button, {}, at);
        });
        QTest::mousePress(client, button, {}, at);
        QTest::qWait(5);
    }

    QPoint centreOf(int index) const
    {
        const SKAT_BUTTON& b = window->buttons()[index];
        if (b.text().empty())
            return {b.x() + b.image()->getWidth() / 2, b.y() + b.image()->getHeight() / 2};
        return {b.x() + b.drawnWidth() / 2, b.y() + 2 * b.fontSize()};
    }

    // Paints the whole window, overlay included, so the start buttons get
    // their labels as the user sees them.
    QImage grabbed() { return client->grab().toImage(); }

    void cardsSettle() { handCardsSettle(*window); }

    // A change the test made to the table by hand reaches the window as
    // after any event of the table: through the table's windows.
    void tableChanged() { tableWindows()->repaint(); }

    // The guest in slot 2 shows the host's table as the host's view for its
    // seat arrives over the wire (a change of the hands).
    void showAtGuest(SKATTISCH_SERVER& host, SKATTISCH_CLIENT& guest)
    {
        SKAT_NETWORKMESSAGE sent(TABLE_NOTIFICATION, L"host");
        sent.event = HANDS_CHANGED;
        sent.fillViewFromTable(host, seatOfSlot(2));
        SKAT_NETWORKMESSAGE arrived;
        ASSERT_EQ(streamFromXml(streamToXml(sent), arrived), STREAM_READ_OK);
        for (int slot = 0; slot < 3; ++slot)
            guest.setPlayer(slot, slot == 2 ? PLAYER_KIND_NETWORK_CLIENT : PLAYER_KIND_REMOTE_VIEW);
        guest.observers().add(std::make_unique<LOCAL_TISCH_BEOBACHTER>(guest));
        installTableServer(std::make_shared<FixedTableAccess>(guest));
        window->views().attachSeats();
        window->views().pileController().setMode(PILE_TRICKS);
        applyTableEvent(guest, arrived);
    }

    // The deal at the user's table, the user in seat 1 as forehand, with what
    // more a test lays on the table; nothing asked of the user, no balloon.
    void dealWithTheUserAsForehand(const std::function<void(TableState&)>& more = {})
    {
        SKATTISCH_SERVER& table = server->table;
        table.resetGame();
        table.standardSeating();
        table.changeState([&more](TableState& state) {
            table_test::dealHands(state);
            state.cards.pile.setVh(SEAT_1);
            if (more)
                more(state);
        });
        window->windowController()->clearInput();
        window->texts().balloons().clearSeatTexts();
    }

    // The window shows a guest's table (the user in slot 1) at the
    // settlement; the test serves the fixture's table again at its end.
    void showGuestsSettlement(SKATTISCH_CLIENT& guest)
    {
        for (int slot = 0; slot < 3; ++slot)
            guest.setPlayer(slot, slot == 1 ? PLAYER_KIND_NETWORK_CLIENT : PLAYER_KIND_REMOTE_VIEW);
        guest.setCurrentIndex(STATE_ABRECHNUNG);
        installTableServer(std::make_shared<FixedTableAccess>(guest));
        window->views().attachSeats();
    }

    // Calls draw for each of the two other seats (the user's, at screen
    // position 1, left out) with its position and one canvas of the size.
    void forOtherSeats(QSize size, const std::function<void(Seat, int, VORDIX_ZEICHENBEREICH&)>& draw)
    {
        VORDIX_BITMAP target;
        VORDIX_ZEICHENBEREICH area(&target, size.width(), size.height());
        area.beginPaint();
        for (Seat seat = SEAT_0; seat < 3; ++seat) {
            const int position = Seating(&server->table, -1).screenPositionOf(seat);
            if (position != 1)
                draw(seat, position, area);
        }
        area.endPaint();
    }

    int savedSpeed = 0;
    RecordingShell shell;
    std::shared_ptr<StubServer> server;
    std::unique_ptr<ObservedWindow> window;
    ClientFenster* client = nullptr;
};

TEST_F(GameWindow, BeforeCreationNothingIsPaintedAndWithoutTableNothingIsShown)
{
    RecordingShell otherShell;
    FENSTER_SKAT unopened(otherShell);
    EXPECT_EQ(unopened.windowController(), nullptr);
    VORDIX_BITMAP target;
    {
        VORDIX_ZEICHENBEREICH area(&target, 64, 64);
        area.beginPaint();
        unopened.paint(area);
        area.endPaint();
    }
    EXPECT_EQ(unopened.backgroundPaints(), 0);

    server->withTable = false;
    FENSTER_SKAT_CONTROLLER& controller = *window->windowController();
    controller.setAnalysisWanted(true);
    controller.setCourseWanted(true);
    EXPECT_FALSE(controller.hasTable());
    EXPECT_FALSE(controller.isAnalysisShown());
    EXPECT_FALSE(controller.isCourseShown());
    EXPECT_EQ(window->activeSeat(), -1);
    server->withTable = true;
    EXPECT_TRUE(controller.isCourseShown());
    EXPECT_TRUE(controller.isAnalysisShown()) << "landscape layout, a table of this program";
}

TEST_F(GameWindow, OpensWithTheLandscapeLayoutAndTheStartButtons)
{
    // Its title is the text table's.
    auto* frame = dynamic_cast<QWidget*>(window->implementor().get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdWString(), skat::text(TextKey::Fenstername_Skat));
    EXPECT_FALSE(frame->windowTitle().isEmpty());
    EXPECT_EQ(window->geometry().layout, landscapeLayout());
    EXPECT_TRUE(window->isOpen());
    grabbed();
    EXPECT_TRUE(window->buttons()[BUTTON_NEW_LIST].visible());
    EXPECT_TRUE(window->buttons()[BUTTON_EXERCISES].visible());
    EXPECT_FALSE(window->buttons()[BUTTON_NEW_LIST].text().empty());
    for (int icon : {BUTTON_SCORE_SHEET, BUTTON_SETTINGS, BUTTON_HELP, BUTTON_ASSISTANCE, BUTTON_FULL_SCREEN})
        EXPECT_TRUE(window->buttons()[icon].visible()) << icon;
    EXPECT_FALSE(window->buttons()[BUTTON_SHORTEN].visible()) << "only during card play";
}

// The start button says "Fortsetzen" where it would bring a game back: a
// sheet under way, or the own game set aside for a network table (even in
// an empty sheet) once that table is gone.
TEST_F(GameWindow, TheStartButtonContinuesAGameSetAside)
{
    grabbed();
    EXPECT_EQ(window->buttons()[BUTTON_NEW_LIST].text(), skat::text(TextKey::Button_Neues_Spiel)) << "an empty sheet";
    SavedRunningGame setAside;
    setAside.stateIndex = STATE_REIZEN;
    server->table.takeSavedGame(setAside); // the game set aside, its loop stopped
    ASSERT_TRUE(server->table.hasGameToResume());
    tableChanged();
    grabbed();
    EXPECT_EQ(window->buttons()[BUTTON_NEW_LIST].text(), skat::text(TextKey::Button_Fortsetzen));
    server->table.takeSavedGame(SavedRunningGame());
}

TEST_F(GameWindow, NewListStartsASheetOrContinuesTheCurrentOne)
{
    struct Case {
        int rows;
        int newSheets, nextGames;
    };
    // An empty or a full sheet starts anew; 1 to 35 rows continue.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{35, 0, 1}, Case{36, 1, 0}}) {
        SCOPED_TRACE(c.rows);
        server->newSheets = server->nextGames = 0;
        server->table.changeState([&c](TableState& state) {
            state.sheet.reset();
            for (int i = 0; i < c.rows; ++i)
                state.sheet.addGame(SPIELSTRUCT(), SPIELKARTEN(), true);
        });
        ASSERT_EQ(table_test::sheetRows(server->table), c.rows);
        grabbed();
        click(centreOf(BUTTON_NEW_LIST));
        EXPECT_EQ(server->newSheets, c.newSheets);
        EXPECT_EQ(server->nextGames, c.nextGames);
        EXPECT_FALSE(window->buttons()[BUTTON_NEW_LIST].pressed()) << "the window clears it before acting";
    }
}

// Return on the table while no game runs does what its start button says,
// as a click on it: a new sheet, or the next game of the sheet under way;
// nothing while the table takes no input.
TEST_F(GameWindow, ReturnPressesTheStartButton)
{
    struct Case {
        const char* what;
        int rows;
        bool ready;
        int newSheets, nextGames;
    };
    const Case cases[] = {
        {"an empty sheet", 0, true, 1, 0},
        {"a sheet under way", 3, true, 0, 1},
        {"the table takes no input", 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->newSheets = server->nextGames = 0;
        server->ready = c.ready;
        server->table.changeState([&c](TableState& state) {
            state.sheet.reset();
            for (int i = 0; i < c.rows; ++i)
                state.sheet.addGame(SPIELSTRUCT(), SPIELKARTEN(), true);
        });
        grabbed();
        ASSERT_TRUE(window->buttons()[BUTTON_NEW_LIST].visible());
        QTest::keyClick(client, Qt::Key_Return);
        EXPECT_EQ(server->newSheets, c.newSheets);
        EXPECT_EQ(server->nextGames, c.nextGames);
    }
    server->ready = true;
}

TEST_F(GameWindow, AButtonCountsOnlyWhenReleasedOverItself)
{
    struct Case {
        const char* name;
        std::vector<QPoint> moves; // with the button held, before the release
        bool releaseInside;
        int newSheets;
    };
    const QPoint inside = centreOf(BUTTON_NEW_LIST);
    const QPoint outside(inside.x(), inside.y() + 200);
    const Case cases[] = {
        {"released outside", {outside}, false, 0},
        {"moved out and back", {outside, inside}, true, 1},
        {"moved within", {inside + QPoint(10, 0)}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->newSheets = 0;
        grabbed();
        const QPoint end = c.releaseInside ? (c.moves.empty() ? inside : c.moves.back()) : outside;
        ASSERT_TRUE(pressMoveRelease(client, inside, c.moves, end));
        EXPECT_EQ(server->newSheets, c.newSheets);
        EXPECT_FALSE(window->buttons()[BUTTON_NEW_LIST].pressed());
    }
}

TEST_F(GameWindow, ClicksReachTheirTargets)
{
    grabbed();
    click(centreOf(BUTTON_EXERCISES));
    EXPECT_EQ(shell.exercises, 1);
    // The score-sheet icon, then the corner beside it where no button lies.
    click(centreOf(BUTTON_SCORE_SHEET));
    click({60, 12});
    EXPECT_EQ(shell.commands, (std::vector<int>{471, 471}));
    click(centreOf(BUTTON_SETTINGS));
    click(centreOf(BUTTON_HELP));
    click(centreOf(BUTTON_ASSISTANCE));
    EXPECT_EQ(shell.settings + shell.help + shell.assistance, 3);
    EXPECT_EQ(shell.helpPages, std::vector<HelpPage>{HelpPage::Program})
        << "the table's help icon opens the program help";
    click({400, 300});
    EXPECT_EQ(shell.commands.size(), 2u) << "the empty table sends nothing";
    EXPECT_EQ(server->newSheets, 0);
    // Every click came through the one handler as a left press.
    int presses = 0;
    for (const VORDIX_MESSAGE& m : window->seen)
        presses += m.kind == MESSAGE_MOUSE_PRESS;
    EXPECT_EQ(presses, 7);
}

TEST_F(GameWindow, NothingIsTakenWhileTheServerIsNotReadyOrHasNoTable)
{
    grabbed();
    server->ready = false;
    click(centreOf(BUTTON_NEW_LIST));
    EXPECT_EQ(server->newSheets, 0);
    server->ready = true;
    server->withTable = false;
    click(centreOf(BUTTON_NEW_LIST));
    click({20, 10});
    EXPECT_EQ(server->newSheets, 0);
    EXPECT_TRUE(shell.commands.empty());
    // Closing still reaches the application.
    VORDIX_MESSAGE close(MESSAGE_CLOSE);
    window->onMessage(close);
    EXPECT_EQ(shell.shutdowns, 1);
}

TEST_F(GameWindow, StartButtonsDoNotReactWhileAGameLoopRuns)
{
    LOCAL_TABLE_SERVER local;
    auto previous = server;
    installTableServer(std::shared_ptr<TABLE_SERVER_ACCESS>(&local, [](TABLE_SERVER_ACCESS*) {}));
    grabbed();
    click(centreOf(BUTTON_NEW_LIST));
    EXPECT_TRUE(local.table().isLoopRunning()) << "a click on new list starts a game on the table";
    const auto runId = local.table().runId();
    click(centreOf(BUTTON_NEW_LIST));
    EXPECT_EQ(local.table().runId(), runId) << "the running game is left alone";
    local.stop();
    EXPECT_FALSE(local.table().isLoopRunning());
    installTableServer(previous);
}

TEST_F(GameWindow, RightPressBelowTheHandRowOpensShorteningInCardPlayOnly)
{
    const int handRow = window->geometry().originY + landscapeLayout()[TableLayout::OWN_HAND_Y];
    struct Case {
        int state;
        int y;
        int shown;
    };
    const Case cases[] = {
        {STATE_KARTE_AUSSPIELEN, handRow + 40, 1},
        {STATE_STICH_ABLEGEN, handRow + 40, 1},
        {STATE_KARTE_AUSSPIELEN, handRow - 40, 0},
        {STATE_REIZEN, handRow + 40, 0},
    };
    for (const Case& c : cases) {
        shell.shortening = 0;
        server->table.setCurrentIndex(c.state);
        click({500, c.y}, Qt::RightButton);
        EXPECT_EQ(shell.shortening, c.shown) << c.state << " at " << c.y;
    }
    server->table.setCurrentIndex(STATE_NONE);
    bool sawRight = false;
    for (const VORDIX_MESSAGE& m : window->seen) {
        sawRight |= m.kind == FENSTER_SKAT::MESSAGE_RIGHT_PRESS;
        EXPECT_NE(static_cast<int>(m.kind), FENSTER_SKAT::MESSAGE_UNDO_REQUEST);
    }
    EXPECT_TRUE(sawRight);
}

TEST_F(GameWindow, KeysAndMenuCommandsReachTheDispatcher)
{
    QTest::keyClick(client, Qt::Key_Return);
    QTest::keyClick(client, Qt::Key_Left);
    std::vector<int> keys;
    for (const VORDIX_MESSAGE& m : window->seen)
        if (m.kind == MESSAGE_KEY)
            keys.push_back(m.keyCode);
    EXPECT_NE(std::find(keys.begin(), keys.end(), 13), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), 202), keys.end());

    // A menu action reports its id to the window, which hands it on.
    auto* host = dynamic_cast<QWidget*>(window->implementor().get());
    ASSERT_NE(host, nullptr);
    for (const char* name : {"Hil_programm", "Spi_neu", "Liste_weiter"}) {
        QAction* action = host->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    QTest::qWait(5);
    EXPECT_EQ(shell.commands, (std::vector<int>{486, 460, 462}));
}

TEST_F(GameWindow, FlashShowsThePressedLookThenTheNormalOne)
{
    const QImage before = grabbed();
    SKAT_BUTTON& button = window->buttons()[BUTTON_NEW_LIST];
    const QPoint face(button.x() + 12, button.y() + 10);
    QImage during;
    shell.app.onSleep = [&] { during = grabbed(); };
    button.flashPressed();
    shell.app.onSleep = nullptr;
    ASSERT_EQ(shell.app.slept, std::vector<unsigned>{200u});
    ASSERT_FALSE(during.isNull());
    const QImage after = grabbed();
    EXPECT_NE(during.pixel(face), before.pixel(face)) << "pressed while the flash lasts";
    EXPECT_EQ(after.pixel(face), before.pixel(face)) << "back to normal afterwards";
    EXPECT_FALSE(button.pressed());
}

} // namespace

namespace {

TEST_F(GameWindow, BackgroundIsPaintedAgainOnlyWhenItsKeyChanges)
{
    grabbed();
    const int first = window->backgroundPaints();
    ASSERT_GE(first, 1);
    grabbed();
    grabbed();
    EXPECT_EQ(window->backgroundPaints(), first) << "nothing changed: the cache is reused";

    USER_PREFS& prefs = USER_PREFS::instance();
    const int theme = prefs.settings().tableTheme;
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = theme == 1 ? 2 : 1; });
    grabbed();
    EXPECT_EQ(window->backgroundPaints(), first + 1) << "another theme";
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = theme; });
    grabbed();
    EXPECT_EQ(window->backgroundPaints(), first + 2);

    window->resize(1100, 800);
    QTest::qWait(5);
    grabbed();
    EXPECT_EQ(window->backgroundPaints(), first + 3) << "another size";
    EXPECT_EQ(window->geometry().originX, 38) << "the landscape table stays centred";
    EXPECT_EQ(window->geometry().originY, 16);

    server->table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    tableChanged();
    grabbed();
    EXPECT_EQ(window->backgroundPaints(), first + 4) << "card play begins";
    EXPECT_TRUE(window->buttons()[BUTTON_SHORTEN].visible());
    server->table.setCurrentIndex(STATE_NONE);
}

// The window made full screen (by the window manager) takes the small
// layout, the next time the landscape layout again; a resize or leaving
// full screen keeps the small layout and otherwise takes the landscape one.
TEST_F(GameWindow, FullScreenTakesTurnsBetweenTheSmallAndTheLandscapeLayout)
{
    BILDER& images = BILDER::instance();
    VORDIX_MESSAGE full(MESSAGE_FULL_SCREEN);
    VORDIX_MESSAGE resized(MESSAGE_RESIZE);
    window->onMessage(full);
    EXPECT_EQ(window->geometry().layout, smallLayout());
    EXPECT_EQ(window->buttons()[BUTTON_FULL_SCREEN].image(), &images.uiImage(4)) << "the leave icon";
    window->onMessage(resized);
    EXPECT_EQ(window->geometry().layout, smallLayout());
    window->onMessage(full);
    EXPECT_EQ(window->geometry().layout, landscapeLayout());
    window->onMessage(resized);
    EXPECT_EQ(window->geometry().layout, landscapeLayout());
    // The portrait layout's design width is its smallest client width too.
    window->prepareImages(portraitLayout());
    window->onMessage(resized);
    EXPECT_EQ(window->geometry().layout, smallLayout());
}

TEST_F(GameWindow, TopRightCornerTogglesFullScreen)
{
    BILDER& images = BILDER::instance();
    USER_PREFS& prefs = USER_PREFS::instance();
    const bool saved = prefs.settings().fullScreen;
    ASSERT_EQ(window->buttons()[BUTTON_FULL_SCREEN].image(), &images.uiImage(3));
    click({1024 - 10, 70}); // beside the icon, still in the corner
    EXPECT_TRUE(prefs.settings().fullScreen);
    EXPECT_EQ(window->buttons()[BUTTON_FULL_SCREEN].image(), &images.uiImage(4)) << "the leave icon";
    QTest::qWait(400); // the window's own animation
    click({1024 - 10, 10});
    EXPECT_FALSE(prefs.settings().fullScreen);
    EXPECT_EQ(window->buttons()[BUTTON_FULL_SCREEN].image(), &images.uiImage(3));
    QTest::qWait(400);
    click({1024 - 40, 100}); // outside the corner
    EXPECT_FALSE(prefs.settings().fullScreen);
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.fullScreen = saved; });
}

// A human player held at a finished trick that waits for a click.
// The finished trick waits for the user: for ever when tricks are cleared
// by hand, else for the hold of the speed setting (long here), and a click
// or a key takes it away at once.
TEST_F(GameWindow, AClickOrAKeyTakesTheFinishedTrickAway)
{
    const struct {
        const char* name;
        bool byKey;
        bool clickTricks;
    } cases[] = {
        {"click, cleared by hand", false, true},
        {"key, cleared by hand", true, true},
        {"click while the trick is held", false, false},
        {"key while the trick is held", true, false},
    };
    for (const auto& c : cases) {
        const bool byKey = c.byKey;
        SCOPED_TRACE(c.name);
        table_test::TableHarness harness;
        harness.services->clickTricks = c.clickTricks;
        harness.services->trickHold = c.clickTricks ? 0 : 3600 * 1000;
        ASSERT_TRUE(harness.holdHumanAt(REQUEST_CONFIRM_TRICK, table_test::DEAL, SEAT_2));
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        ASSERT_EQ(harness.table->currentIndex(), STATE_STICH_ABLEGEN);
        ASSERT_NE(HUMAN_PLAYER::awaited(), nullptr);
        const int before = harness.observer->count(TRICK_COMPLETE);
        if (byKey)
            QTest::keyClick(client, Qt::Key_Return);
        else
            click({500, 300});
        EXPECT_TRUE(table_test::eventually([&] { return harness.observer->count(TRICK_COMPLETE) > before; }));
        installTableServer(server);
    }
}

using table_test::dealGrandWithSpadeLead;

// The stored game's commentary reads "Text 0", "Text 1" and so on.
void nameExerciseTexts(TableState& state)
{
    testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) {
        RecordTexts& texts = mode.storedGame.record.texts();
        for (int i = 0; i < RECORD_TEXT_COUNT; ++i)
            texts[i] = L"Text " + std::to_wstring(i);
    });
}

// A point on the visible strip at the left of the card at a position.
QPoint onCard(const PLAYER_EINBLATT_VIEW& hand, int position)
{
    const RECTANGLE r = hand.cardRect(position);
    return {r.x + 12, r.y + r.height / 2};
}

TEST_F(GameWindow, OwnHandIsAFanOfFacesAndTheOthersShowBacks)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    window->windowController()->updateView();
    const PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    ASSERT_EQ(own.cardViews().size(), 10u);
    const HandFan fan = own.fan();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const VORDIX_IMAGEVIEW& view = *own.cardViews()[i - 1];
        EXPECT_EQ(view.bitmap(), &BILDER::instance().cardFace(own.controller()->shownHand().cardIdAt(i)));
        EXPECT_EQ(view.rectangle(), own.cardRect(i));
        EXPECT_FLOAT_EQ(view.rotation(), fan.cardAngle(i, 10));
        EXPECT_EQ(view.shade(), 0);
    }
    EXPECT_EQ(own.controller()->shownHand().cardSet(), table_test::DEAL[1]);
    struct Side {
        int view;
        Seat seat;
        std::size_t cards;
    };
    // Seat 2 sits on the left, seat 0 (who led a card) on the right.
    for (const Side& side : {Side{1, SEAT_2, 10}, Side{2, SEAT_0, 9}}) {
        SCOPED_TRACE(side.view);
        const PLAYER_EINBLATT_VIEW& hand = window->views().handViews()[side.view];
        EXPECT_EQ(hand.controller()->shownHand().cardSet(),
                  table_test::cardStateOf(server->table).hands[side.seat].cardSet());
        ASSERT_EQ(hand.cardViews().size(), side.cards);
        for (const auto& view : hand.cardViews())
            EXPECT_EQ(view->bitmap(), &BILDER::instance().back());
    }
}

// A guest is told only how many cards the other seats hold: their hands
// show that many backs, also when the hands change while another guest,
// the declarer, announces after putting the skat away.
TEST_F(GameWindow, AGuestShowsTheOtherHandsBacksWhileAnotherGuestAnnounces)
{
    SKATTISCH_SERVER host;
    host.standardSeating();
    const Seat declarer = seatOfSlot(1);
    const Seat own = seatOfSlot(2);
    host.changeState([declarer](TableState& state) {
        table_test::dealHands(state);
        state.record.ALLEIN = declarer;
    });
    host.setCurrentIndex(STATE_SPIEL_ANSAGEN);
    SKATTISCH_CLIENT guest;
    showAtGuest(host, guest);

    const PLAYER_EINBLATT_VIEW& ownHand = window->views().ownHandView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownHand.controller()->shownHand().cardSet() == table_test::DEAL[own]; }));
    for (const Seat seat : {declarer, seatOfSlot(0)}) {
        SCOPED_TRACE(seat);
        const int position = Seating(&guest, -1).screenPositionOf(seat);
        ASSERT_NE(position, 1);
        const PLAYER_EINBLATT_VIEW& hand = window->views().handAt(position);
        EXPECT_TRUE(QTest::qWaitFor([&] { return hand.cardViews().size() == 10u; }))
            << hand.cardViews().size() << " cards shown";
        for (const auto& view : hand.cardViews())
            EXPECT_EQ(view->bitmap(), &BILDER::instance().back());
        EXPECT_EQ(hand.controller()->shownHand().cardSet() & table_test::DEAL[own], 0u) << "no card of the own hand";
    }
    guest.observers().clear();
}

// The skat a guest declarer laid away lies face down in the declarer's pile
// at the other guest too, as at the host, though its cards stay unknown.
TEST_F(GameWindow, TheOtherGuestSeesTheLaidAwaySkatInTheDeclarersPile)
{
    SKATTISCH_SERVER host;
    host.standardSeating();
    const Seat declarer = seatOfSlot(1);
    host.changeState([declarer](TableState& state) {
        table_test::dealHands(state);
        state.cards.pile.setSkat(SKAT(cardIdFromCode("P8"), cardIdFromCode("P7")));
        state.record.ALLEIN = declarer;
    });
    host.setCurrentIndex(STATE_SPIEL_ANSAGEN);
    SKATTISCH_CLIENT guest;
    showAtGuest(host, guest);

    const STAPEL_VIEW& pile = window->views().pileView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pile.stackCount(0) == 2; })) << pile.stackCount(0) << " cards drawn";
    EXPECT_EQ(pile.stackCount(1), 0);
    guest.readState([](const TableState& state) {
        EXPECT_TRUE(state.cards.pile.skat().isEmpty()) << "the skat's cards stay the declarer's";
    });
    guest.observers().clear();
}

// The computer declarer of an open game plays with its cards face up; the
// other side hand shows its backs until every hand is opened.
TEST_F(GameWindow, TheOpenDeclarersHandLiesFaceUp)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    FENSTER_SKAT_CONTROLLER& controller = *window->windowController();
    const int seat = window->views().handControllers()[1].seat();
    ASSERT_EQ(server->table.playerAtSeat(static_cast<Seat>(seat))->kind(), PLAYER_KIND_COMPUTER);
    struct Case {
        const char* name;
        int winLevel;
        bool allOpen;
        bool declarerDown, otherDown;
    };
    const Case cases[] = {
        {"a closed game", WIN_LEVEL_HAND, false, true, true},
        {"null ouvert", WIN_LEVEL_OUVERT, false, false, true},
        {"an open hand game", WIN_LEVEL_OUVERT_HAND, false, false, true},
        {"every hand open", WIN_LEVEL_WITH_SKAT, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->table.changeState([&](TableState& state) {
            state.record.ALLEIN = seat;
            state.record.SPIELART.GEWINN_STUFE = c.winLevel;
        });
        controller.setAllHandsOpen(c.allOpen);
        controller.updateView();
        EXPECT_EQ(window->views().handViews()[1].faceDown(), c.declarerDown);
        EXPECT_EQ(window->views().handViews()[2].faceDown(), c.otherDown);
        ASSERT_FALSE(window->views().handViews()[1].cardViews().empty());
        EXPECT_EQ(window->views().handViews()[1].cardViews()[0]->bitmap() == &BILDER::instance().back(),
                  c.declarerDown);
    }
}

// Once the game is announced the own hand is sorted for it: the trumps of
// a suit game stand together; in null the jacks go back to their suits. A
// hand whose game did not change keeps the order the user gave it.
TEST_F(GameWindow, TheAnnouncedGameSortsTheOwnHandAgain)
{
    dealGrandWithSpadeLead(server->table);
    SKATTISCH_SERVER& table = server->table;
    table.setCurrentIndex(STATE_REIZEN);
    table.changeState([](TableState& state) { state.record.SPIELART = SPIELART(); });
    window->views().attachSeats();
    window->windowController()->updateView();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    ASSERT_EQ(hand.shownHand().cardCount(), 10);
    hand.moveCard(1, 10);
    const EINBLATT_SORTIERBAR moved = hand.shownHand();
    window->windowController()->updateView();
    EXPECT_TRUE(hand.shownHand() == moved) << "the same game keeps the user's order";

    // Where the trumps of the game stand in the shown hand.
    auto trumpPlaces = [&](GameType type) {
        std::vector<int> places;
        for (int i = 1; i <= hand.shownHand().cardCount(); ++i)
            if (trumpMask(type) & cardMaskOfId(hand.shownHand().cardIdAt(i)))
                places.push_back(i);
        return places;
    };
    for (const GameType type : {GAME_HEARTS, GAME_DIAMONDS, GAME_GRAND, GAME_NULL}) {
        SCOPED_TRACE(type);
        table.changeState([type](TableState& state) { state.record.SPIELART = SPIELART(type, WIN_LEVEL_WITH_SKAT); });
        table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
        window->windowController()->updateView();
        EINBLATT_SORTIERBAR expected = hand.shownHand();
        hand.sortHandFor(type);
        EXPECT_TRUE(hand.shownHand() == expected) << "sorted for the announced game";
        const std::vector<int> places = trumpPlaces(type);
        if (!places.empty()) {
            EXPECT_EQ(places.back() - places.front() + 1, static_cast<int>(places.size())) << "the trumps together";
        }
        // The user's order holds while the game stays.
        hand.moveCard(1, 10);
        expected = hand.shownHand();
        window->windowController()->updateView();
        EXPECT_TRUE(hand.shownHand() == expected);
    }
}

// The fan's order is what the sorting settings make of the game and the
// cards held, so a restart shows the hand as it stood: also after the last
// cards of a suit left it, when with mixed colours the suits after it move
// to keep the colours apart. An order the user gave by hand stays while
// cards leave.
TEST_F(GameWindow, TheHandStandsAfterARestartAsBefore)
{
    const auto cards = [](std::initializer_list<const char*> codes) {
        CardSet set = 0;
        for (const char* code : codes)
            set |= cardMaskOfId(cardIdFromCode(code));
        return set;
    };
    const auto order = [](const EINBLATT_SORTIERBAR& hand) {
        std::string codes;
        for (int place = 1; place <= hand.cardCount(); ++place)
            codes += (place > 1 ? " " : "") + hand.cardAt(place)->code();
        return codes;
    };
    const CardSet dealt = cards({"PB", "HB", "KK", "KD", "K9", "K8", "PA", "P9", "CD", "C9"});
    const struct {
        const char* what;
        int suitOrder;
        int state;
        GameType type;
        CardSet before, after;
    } cases[] = {
        {"the skat's hearts put away, mixed colours", 0, STATE_SPIEL_ANSAGEN, GAME_NONE, dealt | cards({"HD", "C1"}),
         dealt},
        {"the last heart played in a clubs game, mixed colours", 0, STATE_KARTE_AUSSPIELEN, GAME_CLUBS,
         (dealt & ~cards({"C9"})) | cards({"H7"}), dealt & ~cards({"C9"})},
        {"the skat's hearts put away, clubs to diamonds", -1, STATE_SPIEL_ANSAGEN, GAME_NONE,
         dealt | cards({"HD", "C1"}), dealt},
    };
    const int savedOrder = USER_PREFS::instance().settings().suitOrder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::changeSettings(USER_PREFS::instance(),
                                    [&](USER_PREFS::Settings& s) { s.suitOrder = c.suitOrder; });
        SKATTISCH_SERVER& table = server->table;
        table.standardSeating();
        window->views().attachSeats();
        const Seat user = static_cast<Seat>(window->views().ownHand().seat());
        const auto hold = [&](CardSet held) {
            table.changeState([&](TableState& state) {
                state.cards.hands[user].setCardSet(held);
                state.record.SPIELART = SPIELART(c.type, WIN_LEVEL_WITH_SKAT);
            });
            window->windowController()->updateView();
        };
        table.setCurrentIndex(c.state);
        hold(c.before);
        hold(c.after);
        const std::string shown = order(window->views().ownHand().shownHand());

        // The next start: a new window shows the game read back.
        window = std::make_unique<ObservedWindow>(shell);
        client = openTableWindow(*window);
        ASSERT_NE(client, nullptr);
        LOCAL_TISCH_BEOBACHTER(table).handleEvent(GAME_RESUMED);
        QTest::qWait(20);
        EXPECT_EQ(order(window->views().ownHand().shownHand()), shown);

        // A card moved by hand keeps its place while another leaves.
        PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
        hand.moveCard(1, hand.shownHand().cardCount());
        const KARTE& leaving = *hand.shownHand().cardAt(hand.shownHand().cardCount() - 1);
        std::string arranged = order(hand.shownHand());
        arranged.erase(arranged.find(leaving.code()), 3);
        hold(c.after & ~cardMaskOfId(leaving.id()));
        EXPECT_EQ(order(hand.shownHand()), arranged);
    }
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.suitOrder = savedOrder; });
}

// A hand the user arranged by dragging a card stands so again after a
// restart: quit through the menu (the running game saved at the end) or
// killed (the running game as it was last saved).
TEST_F(GameWindow, AHandArrangedByDragStandsSoAfterARestart)
{
    const auto order = [](const EINBLATT_SORTIERBAR& hand) {
        std::string codes;
        for (int place = 1; place <= hand.cardCount(); ++place)
            codes += (place > 1 ? " " : "") + hand.cardAt(place)->code();
        return codes;
    };
    QTemporaryDir saves;
    ASSERT_TRUE(saves.isValid());
    VORDIX_FOLDER folder;
    folder.setPath(saves.path().toStdWString() + L"/");
    SKATTISCH_SERVER& table = server->table;
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        const VORDIX_FILE file(folder, killed ? L"killed.skt" : L"quit.skt");
        table.setRunningGameFile(file);
        // Seat 0 plays a grand of a whole deal (a saved game needs one) and
        // has led the spades ace.
        table.standardSeating();
        table.changeState([](TableState& state) {
            state.cards.reset();
            state.record.reset();
            KARTENVERTEILUNG deal;
            CardSet dealt = 0;
            for (Seat seat = SEAT_0; seat < 3; ++seat) {
                deal.hands[seat].assignCards(table_test::DEAL[seat]);
                dealt |= table_test::DEAL[seat];
            }
            const CardId first = cardIdOfBit(lowestBit(~dealt));
            deal.skat = SKAT(first, cardIdOfBit(lowestBit(~dealt & ~cardMaskOfId(first))));
            deal.vhPos = SEAT_0;
            state.cards.setUpFromDeal(deal);
            state.record.SPIELART = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT);
            state.record.ALLEIN = SEAT_0;
            state.record.GEREIZT = 18;
            state.cards.AUSP = 0;
            state.cards.playCard(cardIdFromCode("PA"));
        });
        table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
        window->views().attachSeats();
        window->windowController()->updateView();
        table.saveProgress(); // as the game loop saves when card play begins
        window->windowController()->beginCardChoice(NO_CARD);

        // The user drags the first card sideways to the sixth place.
        PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
        const CardId dragged = hand.shownHand().cardIdAt(1);
        const QPoint from = onCard(window->views().ownHandView(), 1);
        const QPoint to = onCard(window->views().ownHandView(), 6);
        ASSERT_TRUE(pressMoveRelease(client, from, {from + QPoint(20, 0), to, to + QPoint(0, 1)}, to));
        ASSERT_EQ(hand.shownHand().cardCount(), 10) << "nothing was played";
        ASSERT_GT(hand.shownHand().positionOf(dragged), 1) << "the hand was reordered";
        const std::string arranged = order(hand.shownHand());
        if (!killed)
            table.saveRunningGameFile();

        // The next start reads the file, and a new window shows the game.
        table.openRunningGame(file);
        ASSERT_EQ(table.runningGame().game().stateIndex, STATE_KARTE_AUSSPIELEN);
        window = std::make_unique<ObservedWindow>(shell);
        client = openTableWindow(*window);
        ASSERT_NE(client, nullptr);
        window->resize(1024, 768);
        LOCAL_TISCH_BEOBACHTER(table).handleEvent(GAME_RESUMED);
        QTest::qWait(20);
        EXPECT_EQ(order(window->views().ownHand().shownHand()), arranged);
    }
}

TEST_F(GameWindow, AnIllegalCardDimsTheOthersAndIsNotPlayed)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    window->windowController()->beginCardChoice(NO_CARD);
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    ASSERT_EQ(hand.inputMode(), HAND_INPUT_PLAY);
    const int heartAce = hand.shownHand().positionOf(cardIdFromCode("HA"));
    const int spadeTen = hand.shownHand().positionOf(cardIdFromCode("P1"));
    ASSERT_GT(heartAce, 0);
    click(onCard(own, heartAce));
    EXPECT_EQ(hand.shownHand().cardCount(), 10) << "the heart ace may not be played";
    EXPECT_TRUE(hand.legalDisplay());
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(own.cardViews()[i - 1]->shade(), i == spadeTen ? 0 : 1) << i;
    // The legal card goes; the dimming ends with it.
    click(onCard(own, spadeTen));
    EXPECT_EQ(hand.shownHand().cardCount(), 9);
    EXPECT_EQ(hand.chosen(), cardIdFromCode("P1"));
    EXPECT_FALSE(hand.legalDisplay());
    EXPECT_EQ(hand.inputMode(), HAND_INPUT_NONE);
    for (const auto& view : own.cardViews())
        EXPECT_EQ(view->shade(), 0);
}

// A card that may not be played puts its notice where the user's own title
// line stands; another declarer's label beside its seat stays on the table.
TEST_F(GameWindow, TheIllegalCardNoticeLeavesTheOtherDeclarersLabel)
{
    SKATTISCH_SERVER& table = server->table;
    dealGrandWithSpadeLead(table);
    window->views().attachSeats();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    const Seat declarer = seatAfter(static_cast<Seat>(hand.seat()), 1);
    table.changeState([declarer](TableState& state) { state.record.ALLEIN = declarer; });
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    c.setMode(INPUT_CARD_PLAY);
    c.beginCardChoice(NO_CARD);
    const std::wstring label = table_texts::gameTitle(TableSnapshot(table), INPUT_CARD_PLAY, false, false,
                                                      USER_PREFS::instance().settings().tableTheme);
    ASSERT_FALSE(label.empty());
    // The plates over the table as the overlay paints them now.
    auto plates = [&] {
        DrawnElements::enableForTests(true);
        VORDIX_BITMAP target;
        VORDIX_ZEICHENBEREICH area(&target, 1024, 768);
        area.beginPaint();
        DrawnElements::active()->beginPass(DrawnElements::OVERLAY_PASS);
        window->texts().paintOverlayTexts(area, TableSnapshot(table), SeatText{}, -1);
        area.endPaint();
        std::set<std::string> names;
        for (const DrawnElement& e : DrawnElements::active()->all())
            if (e.kind == "plate")
                names.insert(e.name);
        DrawnElements::enableForTests(false);
        return names;
    };
    std::string labelName = vordix::toUtf8(label);
    std::replace(labelName.begin(), labelName.end(), ' ', '_');
    EXPECT_EQ(plates().count(labelName), 1u) << "the declarer's label before";
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    click(onCard(own, hand.shownHand().positionOf(cardIdFromCode("HA"))));
    ASSERT_TRUE(hand.legalDisplay()) << "the heart ace may not be played";
    const std::set<std::string> shown = plates();
    EXPECT_EQ(shown.count(labelName), 1u) << "the declarer's label with the notice";
    std::string notice = vordix::toUtf8(L" " + table_texts::illegalCardNotice(TableSnapshot(table)) + L" ");
    std::replace(notice.begin(), notice.end(), ' ', '_');
    EXPECT_EQ(shown.count(notice), 1u) << "the notice";
}

// The outline of a card widget as it is drawn on the client, its card's
// rectangle grown (or shrunk) by margin pixels.
QPolygonF drawnOutline(const WIN_IMAGEVIEW& widget, double margin)
{
    const QRectF image = widget.imageRect();
    const double diagonal = std::hypot(image.width(), image.height());
    const double scale = widget.width() / diagonal;
    const double w = image.width() * scale;
    const double h = image.height() * scale;
    const QPointF centre = QPointF(widget.geometry().topLeft()) + widget.imageOffset() * scale + QPointF(w / 2, h / 2);
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(-widget.rotation());
    return turn.map(QPolygonF(QRectF(-w / 2 - margin, -h / 2 - margin, w + 2 * margin, h + 2 * margin)));
}

// While the user puts two cards away, the skat's two places lie clear of the
// other seats' fans: no card of either fan reaches into a place, on the
// table's own size and on larger screens, in the portrait layout too, in
// every theme.
TEST_F(GameWindow, TheSkatPlacesLieClearOfTheSideFans)
{
    USER_PREFS& prefs = USER_PREFS::instance();
    const int savedTheme = prefs.settings().tableTheme;
    dealGrandWithSpadeLead(server->table);
    server->table.setCurrentIndex(STATE_SPIEL_ANSAGEN);
    window->windowController()->setMode(INPUT_PUT_AWAY);
    const struct {
        TableLayout layout;
        QSize size;
    } cases[] = {{landscapeLayout(), {1024, 768}},
                 {landscapeLayout(), {1280, 1024}},
                 {landscapeLayout(), {1920, 1080}},
                 {portraitLayout(), {800, 1024}}};
    for (const int theme :
         {USER_PREFS::THEME_MOUNTAINS, USER_PREFS::THEME_ISLAND, USER_PREFS::THEME_PUB, USER_PREFS::THEME_MONO})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "theme " << theme << ", " << c.layout.designWidth() << " design, "
                                            << c.size.width() << " wide");
            testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = theme; });
            window->resize(c.size.width(), c.size.height());
            QTest::qWait(10);
            window->prepareImages(c.layout);
            window->views().attachSeats();
            window->windowController()->updateView();
            cardsSettle();
            for (int place = 0; place < 2; ++place) {
                const RECTANGLE r = window->geometry().skatPlace(place);
                const QPolygonF rect(QRectF(r.x, r.y, r.width, r.height));
                for (const int position : {0, 2})
                    for (const auto& card : window->views().handAt(position).cardViews()) {
                        const auto* widget = dynamic_cast<WIN_IMAGEVIEW*>(card->implementor().get());
                        ASSERT_NE(widget, nullptr);
                        const QRectF common = drawnOutline(*widget, 0).intersected(rect).boundingRect();
                        EXPECT_TRUE(common.isEmpty()) << "place " << place << " under a card of position " << position
                                                      << " by " << common.width() << "x" << common.height();
                    }
            }
        }
    window->prepareImages(landscapeLayout());
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = savedTheme; });
}

// The small layout (a window made full screen by the window manager) and the
// portrait layout: every element of the table lies inside the table's area
// and none lies over another at the moments of a game that show them
// together: the bidding with a seat's word in its balloon, the choice of
// the skat, putting two cards away, and a whole trick with the piles of the
// tricks taken. The cards of one hand, and those of the trick, lie over
// one another as a fan does.
// The small layout during card play, as a window made full screen by the
// window manager shows it: the trick's cards are no larger than the own
// hand's, each other seat's role stands under its player's name, and each
// trick pile has the name of the party that took it.
TEST_F(GameWindow, TheSmallLayoutNamesEverySeatAndPileAndKeepsTheTrickToTheHandsSize)
{
    SKATTISCH_SERVER& table = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    // The user declares Grand and took the first trick; the defenders the
    // second; the third lies whole on the table.
    dealWithTheUserAsForehand([](TableState& state) {
        table_test::playGrandToItsSecondTrick(state);
        state.cards.collectTrick(GAME_GRAND, SEAT_2);
        for (const char* code : {"HK", "C9", "K9"})
            state.cards.playCard(cardIdFromCode(code));
    });
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    c.setMode(INPUT_CARD_PLAY);
    window->resize(800, 600);
    QTest::qWait(10);
    window->prepareImages(smallLayout());
    window->views().attachSeats();
    c.updateView();
    cardsSettle();
    DrawnElements::enableForTests(true);
    grabbed();
    // The texts over the table, as the overlay paints them while a game
    // runs, with the user's input in the mode given.
    auto paintOverlay = [&](InputMode mode) {
        c.setMode(mode);
        VORDIX_BITMAP target;
        VORDIX_ZEICHENBEREICH area(&target, 800, 600);
        area.beginPaint();
        DrawnElements::active()->beginPass(DrawnElements::OVERLAY_PASS);
        window->texts().paintOverlayTexts(area, TableSnapshot(table), SeatText{}, -1);
        area.endPaint();
        return DrawnElements::active()->all();
    };
    std::vector<DrawnElement> drawn = paintOverlay(INPUT_CARD_PLAY);
    auto plateOf = [&](const std::wstring& text) -> const DrawnElement* {
        std::string name = vordix::toUtf8(text);
        std::replace(name.begin(), name.end(), ' ', '_');
        for (const DrawnElement& e : drawn)
            if (e.kind == "plate" && e.name == name)
                return &e;
        return nullptr;
    };
    int handWidth = 0, handHeight = 0, trickCards = 0;
    for (const DrawnElement& e : drawn)
        if (e.kind == "hand") {
            handWidth = std::max(handWidth, e.rect.width);
            handHeight = std::max(handHeight, e.rect.height);
        }
    ASSERT_GT(handWidth, 0);
    for (const DrawnElement& e : drawn)
        if (e.kind == "trick") {
            ++trickCards;
            EXPECT_LE(e.rect.width, handWidth) << "trick card " << e.name;
            EXPECT_LE(e.rect.height, handHeight) << "trick card " << e.name;
        }
    EXPECT_EQ(trickCards, 3);
    const TableSnapshot shown(table);
    for (const int position : {0, 2}) {
        SCOPED_TRACE(position);
        const Seat seat = static_cast<Seat>(Seating(&table, -1).seatAt(position));
        const DrawnElement* name = plateOf(table.playerAtSeat(seat)->name());
        ASSERT_NE(name, nullptr) << "the seat's name";
        const std::wstring roleText = table_texts::seatRoleText(shown, INPUT_CARD_PLAY, position);
        if (roleText.empty())
            continue;
        const DrawnElement* role = plateOf(roleText);
        ASSERT_NE(role, nullptr) << "the seat's role";
        EXPECT_LE(name->rect.y + name->rect.height, role->rect.y) << "the name above the role";
    }
    EXPECT_NE(plateOf(table.playerAtSeat(SEAT_1)->name()), nullptr) << "the declarer's pile";
    EXPECT_NE(plateOf(table.playerAtSeat(SEAT_2)->name() + L" " + skat::text(TextKey::Element_und) + L" "
                      + table.playerAtSeat(SEAT_0)->name()),
              nullptr)
        << "the defenders' pile";

    // While the others bid, each role stands under its player's name.
    drawn = paintOverlay(INPUT_OTHERS_BID);
    for (const int position : {0, 2}) {
        SCOPED_TRACE(position);
        const Seat seat = static_cast<Seat>(Seating(&table, -1).seatAt(position));
        const DrawnElement* name = plateOf(table.playerAtSeat(seat)->name());
        const DrawnElement* role = plateOf(table_texts::seatRoleText(shown, INPUT_OTHERS_BID, position));
        ASSERT_NE(name, nullptr) << "the seat's name";
        ASSERT_NE(role, nullptr) << "the seat's role";
        EXPECT_LE(name->rect.y + name->rect.height, role->rect.y) << "the name above the role";
    }
    DrawnElements::enableForTests(false);
    window->prepareImages(landscapeLayout());
}

// The other two seats named with 50 characters (as many as the settings
// take): during the bidding each name stays on its side of the table, apart
// from the other and clear of the bidding's buttons, smaller or cut short
// with an ellipsis.
TEST_F(GameWindow, LongNamesAtTheSidesStayApartAndClearOfTheBiddingButtons)
{
    const auto savedNames = USER_PREFS::instance().settings().playerNames;
    const std::wstring left = L"Maximilian-Alexander von Hohenzollern-Sigmaringen!";
    const std::wstring right = L"Friederike Charlotte Wilhelmine Schwarzenbergerin!";
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {s.playerNames[0], left, right, L""};
    });
    installTableServices(std::make_shared<NamingServices>()); // the players take the settings' names
    SKATTISCH_SERVER& table = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    dealWithTheUserAsForehand();
    table.setCurrentIndex(STATE_REIZEN);
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->resize(size.width(), size.height());
        QTest::qWait(10);
        window->prepareImages(landscapeLayout());
        window->views().attachSeats();
        c.setMode(INPUT_BID);
        window->views().biddingController().offerBid(L"", REIZEN_CONTROLLER::MODE_NAME, 0);
        c.updateView();
        window->arrangeControls(true); // no panel of an earlier test stands over the table
        grabbed();
        DrawnElements::enableForTests(true);
        VORDIX_BITMAP target;
        VORDIX_ZEICHENBEREICH area(&target, size.width(), size.height());
        area.beginPaint();
        DrawnElements::active()->beginPass(DrawnElements::OVERLAY_PASS);
        window->texts().paintOverlayTexts(area, TableSnapshot(table), SeatText{}, -1);
        area.endPaint();
        std::vector<RECTANGLE> names;
        for (const DrawnElement& e : DrawnElements::active()->all())
            if (e.kind == "plate" && e.rect.width > 0
                && (e.name.starts_with("Maximilian") || e.name.starts_with("Friederike")))
                names.push_back(e.rect);
        DrawnElements::enableForTests(false);
        ASSERT_EQ(names.size(), 2u) << "both names are drawn";
        EXPECT_FALSE(TABLE_VIEW_HOST::overlap(names[0], names[1])) << "the two names run into one another";
        const REIZEN_VIEW& bidding = window->views().biddingView();
        for (const SKAT_BUTTON* button : {&bidding.bidButton(), &bidding.passButton()})
            for (const RECTANGLE& name : names)
                EXPECT_FALSE(TABLE_VIEW_HOST::overlap(name, button->shownRect()))
                    << "a name over a button of the bidding";
    }
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playerNames = savedNames; });
}

// Every seat named with 50 characters: during card play the parties' names
// under the trick piles keep to their side of the own fan and on the table,
// smaller or cut short with an ellipsis, the "und" between the defenders'
// names whole.
TEST_F(GameWindow, LongNamesUnderThePilesKeepBesideTheOwnFan)
{
    const auto savedNames = USER_PREFS::instance().settings().playerNames;
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {L"Jürgen-Maximilian Großkopf-Übelhör von Sigmaringen",
                         L"Maximilian-Alexander von Hohenzollern-Sigmaringen!",
                         L"Friederike Charlotte Wilhelmine Schwarzenbergerin!", L""};
    });
    installTableServices(std::make_shared<NamingServices>());
    SKATTISCH_SERVER& table = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    // The user declares Grand and took the first trick, the defenders the second.
    dealWithTheUserAsForehand([](TableState& state) {
        table_test::playGrandToItsSecondTrick(state);
        state.cards.collectTrick(GAME_GRAND, SEAT_2);
    });
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    const std::wstring und = L" " + skat::text(TextKey::Element_und) + L" ";
    const struct {
        TableLayout layout;
        QSize size;
    } cases[] = {{smallLayout(), {800, 600}}, {landscapeLayout(), {1024, 768}}, {landscapeLayout(), {1280, 1024}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.size.width()) + "x" + std::to_string(k.size.height()));
        window->resize(k.size.width(), k.size.height());
        QTest::qWait(10);
        window->prepareImages(k.layout);
        window->views().attachSeats();
        c.setMode(INPUT_CARD_PLAY);
        c.updateView();
        cardsSettle();
        const STAPEL_VIEW& piles = window->views().pileView();
        const RECTANGLE table = window->geometry().tableArea();
        int names = 0;
        for (const STAPEL_VIEW::Label& label : piles.labels()) {
            const RECTANGLE box = piles.labelBox(label);
            SCOPED_TRACE(vordix::toUtf8(label.text));
            if (label.stack == 1) {
                EXPECT_NE(label.text.find(und), std::wstring::npos) << "both defenders named";
                EXPECT_NE(label.text.find(L"\u2026"), std::wstring::npos) << "cut short";
            }
            ++names;
            EXPECT_GE(box.x, table.x);
            EXPECT_LE(box.x + box.width, table.x + table.width);
            const QPolygonF plate(QRectF(box.x, box.y, box.width, box.height));
            for (const auto& card : window->views().ownHandView().cardViews()) {
                const auto* widget = dynamic_cast<WIN_IMAGEVIEW*>(card->implementor().get());
                ASSERT_NE(widget, nullptr);
                EXPECT_TRUE(drawnOutline(*widget, 0).intersected(plate).boundingRect().isEmpty())
                    << "a name under the own hand's cards";
            }
        }
        EXPECT_EQ(names, 2) << "both parties' names";
    }
    window->prepareImages(landscapeLayout());
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playerNames = savedNames; });
}

// Beside a network table's settlement the corner's title ("Netzwerkspiel
// (Teilnehmer)") is cut where the panel begins, not left out under it.
TEST_F(GameWindow, ANetworkTablesTitleBesideTheSettlementIsCutNotLeftOut)
{
    SKATTISCH_CLIENT guest;
    showGuestsSettlement(guest);
    DIALOG_ABRECHNUNG& settlement = *window->tableDialogs()->settlement;
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->resize(size.width(), size.height());
        QTest::qWait(10);
        settlement.implementor()->show();
        ASSERT_GT(window->openPanel().width, 0) << "the settlement stands";
        DrawnElements::enableForTests(true);
        VORDIX_BITMAP target;
        VORDIX_ZEICHENBEREICH area(&target, size.width(), size.height());
        area.beginPaint();
        DrawnElements::active()->beginPass(DrawnElements::OVERLAY_PASS);
        window->texts().paintOverlayTexts(area, TableSnapshot(guest), SeatText{}, -1);
        area.endPaint();
        bool titled = false;
        for (const DrawnElement& e : DrawnElements::active()->all())
            if (e.kind == "panel" && e.name == "info") {
                titled = true;
                EXPECT_FALSE(window->underOpenPanel(e.rect)) << "the title lies beside the panel";
            }
        DrawnElements::enableForTests(false);
        EXPECT_TRUE(titled) << "the title in the corner";
        settlement.implementor()->hide();
    }
    installTableServer(server);
    window->views().attachSeats();
}

// What the screen shows of the table once the user answered the settlement
// at a guest (the table then waits for the host) is the table as it is
// now, not only the panel's place painted anew beside what was painted
// while the panel stood: in the landscape layout of 1024x768 the title cut
// beside the panel comes back whole, not its cut start with the end of the
// whole one beside it ("Netzwerkspie…ehmer)"); on a small screen the strip
// left of the panel (the title, the names of the totals, the left pile)
// shows again, and the icons that stood down the right edge beside the
// panel are back in their row.
TEST_F(GameWindow, TheTableStandsWholeOnceTheSettlementIsAnswered)
{
    SKATTISCH_CLIENT guest;
    showGuestsSettlement(guest);
    auto* main = dynamic_cast<WIN_HAUPTFENSTER*>(window->implementor().get());
    ASSERT_NE(main, nullptr);
    TABLE_DIALOGS& dialogs = *window->tableDialogs();
    auto* panel = dynamic_cast<QWidget*>(dialogs.settlement->implementor().get());
    ASSERT_NE(panel, nullptr);
    QAbstractButton* next = panel->findChild<QAbstractButton*>("F_abr_weiter");
    ASSERT_NE(next, nullptr);
    auto fullScreen = [&](bool on) {
        if (main->isInFullScreen() != on)
            main->toggleFullScreen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->isInFullScreen() == on; }));
        window->fullScreenChanged(on);
    };
    // A window of 1024x768 (on a screen of 1920x1080), and the whole small
    // screen (the test's, as the program's of 800x600).
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "window");
        fullScreen(full);
        const RECTANGLE help = window->buttons()[BUTTON_HELP].shownRect();
        const RECTANGLE title = window->texts().cornerPanel().lineRect(TableSnapshot(guest));
        dialogs.staged = TablePanel::Settlement;
        window->invalidate();
        QTest::qWait(20);
        ASSERT_TRUE(panel->isVisible()) << "the settlement stands";
        EXPECT_TRUE(window->underOpenPanel(help) || window->underOpenPanel(title))
            << "the panel covers the icons' row or the title's room";
        // The user answers; the table waits for the host meanwhile.
        dialogs.staged = TablePanel::None;
        next->click();
        QTest::qWait(20);
        ASSERT_FALSE(panel->isVisible());
        const RECTANGLE helpNow = window->buttons()[BUTTON_HELP].shownRect();
        EXPECT_EQ(std::pair(helpNow.x, helpNow.y), std::pair(help.x, help.y)) << "the help icon in its row";
        // The screen as the window last painted it, against a paint of the
        // whole table now.
        const QPoint at = client->mapTo(client->window(), QPoint(0, 0));
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(client->window()->winId())
                                  .toImage()
                                  .copy(QRect(at, client->size()))
                                  .convertToFormat(QImage::Format_RGB32);
        const QImage now = grabbed().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen.size(), now.size());
        int stale = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                stale += screen.pixel(x, y) != now.pixel(x, y);
        EXPECT_EQ(stale, 0) << "pixels of the paint while the panel stood";
    }
    fullScreen(false);
    window->prepareImages(landscapeLayout());
    installTableServer(server);
    window->views().attachSeats();
}

TEST_F(GameWindow, SmallAndPortraitLayoutsKeepEveryElementApart)
{
    struct Shape {
        std::string name;
        int group;
        QPolygonF outline;
    };
    auto box = [](const RECTANGLE& r) { return QPolygonF(QRectF(r.x, r.y, r.width, r.height)); };
    enum Moment { BIDDING, SKAT_OR_HAND, PUT_AWAY, TRICK };
    const struct {
        const char* name;
        TableLayout layout;
        QSize size;
    } layouts[] = {{"small", smallLayout(), {800, 600}}, {"portrait", portraitLayout(), {800, 1024}}};
    SKATTISCH_SERVER& table = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    for (const auto& layout : layouts)
        for (const Moment moment : {BIDDING, SKAT_OR_HAND, PUT_AWAY, TRICK}) {
            SCOPED_TRACE(testing::Message() << layout.name << ", moment " << moment);
            // The deal, the user in seat 1 as forehand.
            dealWithTheUserAsForehand();
            window->views().biddingController().refresh();
            std::wstring ownLine = L" " + skat::text(TextKey::Vorhand) + L" ";
            switch (moment) {
            case BIDDING:
                table.setCurrentIndex(STATE_REIZEN);
                c.setMode(INPUT_BID);
                window->views().biddingController().offerBid(L"", REIZEN_CONTROLLER::MODE_NAME, 0);
                window->texts().balloons().showSeatText(SEAT_2, skat::text(TextKey::Button_Passe));
                break;
            case SKAT_OR_HAND:
                table.setCurrentIndex(STATE_SPIEL_ANSAGEN);
                table.changeState([](TableState& state) { state.record.ALLEIN = SEAT_1; });
                c.setMode(INPUT_SKAT_OR_HAND);
                break;
            case PUT_AWAY: {
                table.setCurrentIndex(STATE_SPIEL_ANSAGEN);
                table.changeState([](TableState& state) {
                    state.record.ALLEIN = SEAT_1;
                    state.cards.hands[SEAT_1].setCardSet(table_test::DEAL[1] | cardMaskOfId(cardIdFromCode("P8"))
                                                         | cardMaskOfId(cardIdFromCode("P7")));
                });
                TableInputState staged;
                staged.mode = INPUT_PUT_AWAY;
                staged.skatPlaces = SKAT(cardIdFromCode("P8"), NO_CARD);
                c.stageInput(staged);
                break;
            }
            case TRICK:
                // One trick taken by the declarer (the user), the next one whole on the table.
                table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                table.changeState([](TableState& state) { table_test::playGrandToItsSecondTrick(state); });
                c.setMode(INPUT_CARD_PLAY);
                ownLine = L" Du spielst Grand ";
                break;
            }
            window->resize(layout.size.width(), layout.size.height());
            QTest::qWait(10);
            window->prepareImages(layout.layout);
            window->views().attachSeats();
            c.updateView();
            cardsSettle();
            grabbed(); // the buttons are placed and shown as the user sees them

            std::vector<Shape> shapes;
            int group = 0;
            for (const int position : {0, 1, 2}) {
                ++group;
                for (const auto& card : window->views().handAt(position).cardViews())
                    shapes.push_back({"hand " + std::to_string(position), group,
                                      drawnOutline(*dynamic_cast<WIN_IMAGEVIEW*>(card->implementor().get()), 0)});
            }
            ++group;
            for (int slot = 0; slot < 3; ++slot)
                if (const VORDIX_IMAGEVIEW* card = window->views().trickCards().view(slot))
                    shapes.push_back({"trick card", group,
                                      drawnOutline(*dynamic_cast<WIN_IMAGEVIEW*>(card->implementor().get()), 0)});
            if (moment == PUT_AWAY)
                for (int place = 0; place < 2; ++place)
                    shapes.push_back({"skat place", ++group, box(window->geometry().skatPlace(place))});
            if (moment == SKAT_OR_HAND) {
                const VORDIX_BITMAP& skat = BILDER::instance().tableImage(7);
                ASSERT_TRUE(skat.isLoaded());
                const auto& at = window->placement().skatPicture;
                shapes.push_back({"skat lying", ++group, box({at.x, at.y, skat.getWidth(), skat.getHeight()})});
            }
            auto addButton = [&](const SKAT_BUTTON& b, const std::string& name) {
                if (!b.visible())
                    return;
                const int w = b.text().empty() ? (b.image() ? b.image()->getWidth() : 0) : b.drawnWidth();
                const int h = b.text().empty() ? (b.image() ? b.image()->getHeight() : 0) : 4 * b.fontSize() - 3;
                shapes.push_back({name, ++group, box({b.x(), b.y(), w, h})});
            };
            for (int index : {BUTTON_SKAT_HELP, BUTTON_TAKE_BACK, BUTTON_HINT, BUTTON_KONTRA, BUTTON_RE,
                              BUTTON_PUT_AWAY, BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND})
                addButton(window->buttons()[index], "button " + std::to_string(index));
            addButton(window->views().biddingView().bidButton(), "bid");
            addButton(window->views().biddingView().passButton(), "pass");
            addButton(window->views().biddingView().calculatorButton(), "calculator");
            for (int stack = 0; stack < 2; ++stack)
                if (const RECTANGLE pile = window->views().pileView().trickPileRect(stack); pile.width > 0)
                    shapes.push_back({"trick pile", ++group, box(pile)});
            VORDIX_BITMAP target;
            VORDIX_ZEICHENBEREICH area(&target, layout.size.width(), layout.size.height());
            area.beginPaint();
            for (const int position : {0, 2}) {
                VORDIX_TEXT role;
                role.size = 13;
                role.text = table_texts::seatRoleText(TableSnapshot(table), c.input().mode, position);
                const Seat seat = position == 0 ? SEAT_0 : SEAT_2;
                if (!role.text.empty())
                    shapes.push_back({"role " + std::to_string(position), ++group,
                                      box(window->texts().labels().drawSeatLabel(TableSnapshot(server->table), role,
                                                                                 seat, area, 0))});
                if (window->texts().balloons().seatTexts()[seat].shown)
                    shapes.push_back(
                        {"balloon " + std::to_string(position), ++group,
                         box(window->texts().paintBalloon(TableSnapshot(server->table), area,
                                                          window->texts().balloons().seatTexts()[seat], true))});
            }
            VORDIX_TEXT line;
            line.text = ownLine;
            shapes.push_back({"own line", ++group, box(window->texts().labels().drawCentredBoxedText(line, area))});
            area.endPaint();

            const RECTANGLE inside = window->geometry().tableArea();
            const QRectF tableRect(inside.x - 1, inside.y - 1, inside.width + 2, inside.height + 2);
            for (const Shape& shape : shapes)
                EXPECT_TRUE(tableRect.contains(shape.outline.boundingRect()))
                    << shape.name << " at " << shape.outline.boundingRect().x() << ","
                    << shape.outline.boundingRect().y() << " " << shape.outline.boundingRect().width() << "x"
                    << shape.outline.boundingRect().height() << " leaves the table";
            for (std::size_t i = 0; i < shapes.size(); ++i)
                for (std::size_t j = i + 1; j < shapes.size(); ++j) {
                    if (shapes[i].group == shapes[j].group)
                        continue;
                    const QRectF common = shapes[i].outline.intersected(shapes[j].outline).boundingRect();
                    EXPECT_TRUE(common.width() < 1.0 || common.height() < 1.0)
                        << shapes[i].name << " and " << shapes[j].name << " overlap at " << common.x() << ","
                        << common.y() << " by " << common.width() << "x" << common.height();
                }
        }
    window->prepareImages(landscapeLayout());
}

// A press on the fanned, overlapping hand takes the card the user sees under
// the pointer: the topmost card as the card widgets are drawn and stacked.
TEST_F(GameWindow, APressOnTheFanTakesTheTopmostCardDrawnThere)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        dealGrandWithSpadeLead(server->table);
        server->table.setCurrentIndex(STATE_REIZEN); // a press chooses a card and plays nothing
        window->resize(size.width(), size.height());
        QTest::qWait(20);
        window->views().attachSeats();
        window->windowController()->updateView();
        PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
        PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
        hand.setInputMode(HAND_INPUT_PRESS);
        hand.setHighlightedCard(hand.shownHand().cardIdAt(4)); // one card stands raised
        QTest::qWait(300);                                     // the cards reach their places
        ASSERT_EQ(own.cardViews().size(), 10u);
        // The card widgets in the order they are stacked, bottom first.
        std::vector<std::pair<CardId, const WIN_IMAGEVIEW*>> stacked;
        auto widgetOf = [&](int i) {
            return dynamic_cast<WIN_IMAGEVIEW*>(own.cardViews()[i - 1]->implementor().get());
        };
        for (QObject* child : client->children())
            for (int i = 1; i <= 10; ++i)
                if (child == widgetOf(i))
                    stacked.emplace_back(hand.shownHand().cardIdAt(i), widgetOf(i));
        ASSERT_EQ(stacked.size(), 10u);
        // The topmost card whose outline (grown or shrunk by the margin) holds the point.
        auto topmost = [&](QPointF p, double margin) {
            CardId card = NO_CARD;
            for (const auto& [id, widget] : stacked)
                if (drawnOutline(*widget, margin).containsPoint(p, Qt::OddEvenFill))
                    card = id;
            return card;
        };
        QRectF area;
        for (const auto& entry : stacked)
            area = area.united(drawnOutline(*entry.second, 0).boundingRect());
        HitRegion region = own.cardRegion(std::make_shared<const TableSnapshot>(server->table));
        int checked = 0;
        for (int py = static_cast<int>(area.top()) - 4; py <= area.bottom() + 4; py += 5)
            for (int px = static_cast<int>(area.left()) - 4; px <= area.right() + 4; px += 3) {
                const QPointF p(px, py);
                const CardId seen = topmost(p, 0);
                // Points within two pixels of an outline may go either way.
                if (topmost(p, 2) != seen || topmost(p, -2) != seen)
                    continue;
                ++checked;
                hand.choose(NO_CARD);
                if (region.covers(px, py))
                    if (std::optional<PressFollower> follower = region.pressed(px, py); follower && follower->released)
                        follower->released(px, py);
                ASSERT_EQ(hand.chosen(), seen) << "press at " << px << "," << py;
            }
        EXPECT_GT(checked, 1000);
    }
}

// With every hand open (a free game with "Blatt der Mitspieler") the two
// other hands fan their faces out to the sides: every card stays inside the
// window, at the table's own size and on a wide screen, in every theme.
TEST_F(GameWindow, OpenSideHandsStayInsideTheWindow)
{
    USER_PREFS& prefs = USER_PREFS::instance();
    const int savedTheme = prefs.settings().tableTheme;
    for (const int theme : {USER_PREFS::THEME_PUB, USER_PREFS::THEME_ISLAND, USER_PREFS::THEME_MONO})
        for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
            SCOPED_TRACE(testing::Message() << "theme " << theme << ", " << size.width());
            testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = theme; });
            dealGrandWithSpadeLead(server->table);
            window->resize(size.width(), size.height());
            QTest::qWait(20);
            window->views().attachSeats();
            window->windowController()->setAllHandsOpen(true);
            window->windowController()->updateView();
            QTest::qWait(300); // the cards reach their places
            const QRectF inside(0, 0, size.width(), size.height());
            for (int view : {1, 2}) {
                const PLAYER_EINBLATT_VIEW& hand = window->views().handViews()[view];
                ASSERT_FALSE(hand.faceDown());
                ASSERT_GE(hand.cardViews().size(), 9u);
                for (const auto& card : hand.cardViews()) {
                    const auto* widget = dynamic_cast<WIN_IMAGEVIEW*>(card->implementor().get());
                    ASSERT_NE(widget, nullptr);
                    const QRectF drawn = drawnOutline(*widget, 0).boundingRect();
                    EXPECT_TRUE(inside.contains(drawn))
                        << "view " << view << ": " << drawn.left() << ".." << drawn.right();
                }
            }
            window->windowController()->setAllHandsOpen(false);
        }
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = savedTheme; });
}

// With the game course shown the tricks taken lie behind the trick, each
// older one higher and smaller: late in a game the oldest still lie on the
// cloth, not over the table's rim (where the menu bar of full screen is).
// The cloth's top is found in the painted picture, beside the lamp that
// hangs over the table's middle on a wide screen.
TEST_F(GameWindow, OlderTricksOfTheCourseStayOnTheCloth)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size.width(), size.height());
        QTest::qWait(20);
        const QImage picture = grabbed(); // no game yet: the bare table
        const int middle = size.width() / 2 + 150;
        int cloth = -1;
        for (int y = 0; y < picture.height() && cloth < 0; ++y) {
            const QColor c = picture.pixelColor(middle, y);
            if (c.green() > c.red() + 40)
                cloth = y;
        }
        ASSERT_GT(cloth, 100) << picture.width() << "x" << picture.height();
        for (int count = 1; count <= 10; ++count)
            for (int age = 1; age <= count; ++age)
                for (int j = 0; j < 3; ++j)
                    for (int position = 0; position < 3; ++position)
                        EXPECT_GE(takenCardRect(window->geometry(), age, count, j, position).y, cloth - 2)
                            << age << " of " << count << ", card " << j;
        // Early in a game the tricks lie as they always did: the last one
        // some 52 pixels above the trick's place.
        const int place = window->geometry().originY + window->geometry().layout[TableLayout::MIDDLE_Y] - 38;
        EXPECT_NEAR(takenCardRect(window->geometry(), 1, 1, 0, 1).y, place - 52, 1);
    }
}

// A hand shakes a little between press and release: the pressed card is
// chosen and the hand keeps its order; only a pointer that went further is a
// drag, which chooses nothing when the card ends back in the row.
TEST_F(GameWindow, AClickThatShakesAFewPixelsChoosesThePressedCard)
{
    dealGrandWithSpadeLead(server->table);
    server->table.setCurrentIndex(STATE_REIZEN); // a press chooses a card and plays nothing
    window->views().attachSeats();
    window->windowController()->updateView();
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    hand.setInputMode(HAND_INPUT_PRESS);
    QTest::qWait(300); // the cards reach their places
    struct Case {
        const char* name;
        std::vector<QPoint> moves; // offsets from the press, the last one is the release
        bool chosen;
    };
    const Case cases[] = {
        {"one pixel left", {{-1, 0}}, true},
        {"one pixel right", {{1, 0}}, true},
        {"a few pixels about", {{-2, 1}, {-4, 3}, {-3, -2}}, true},
        {"to the slack's corner", {{-9, 9}}, true},
        {"up and right", {{8, -9}}, true},
        {"out and back", {{-30, 0}, {-2, 0}}, false},
    };
    const EINBLATT_SORTIERBAR before = hand.shownHand();
    for (const Case& c : cases)
        for (int position : {2, 5, 9}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(position));
            // A drag out and back may have reordered the hand: each card
            // goes back to its place.
            for (int place = 1; place <= before.cardCount(); ++place)
                hand.moveCard(hand.shownHand().positionOf(before.cardIdAt(place)), place);
            own.rebuildCardViews();
            hand.choose(NO_CARD);
            const CardId pressed = hand.shownHand().cardIdAt(position);
            const QPoint at = onCard(own, position);
            HitRegion region = own.cardRegion(std::make_shared<const TableSnapshot>(server->table));
            ASSERT_TRUE(region.covers(at.x(), at.y()));
            std::optional<PressFollower> follower = region.pressed(at.x(), at.y());
            ASSERT_TRUE(follower);
            for (const QPoint& offset : c.moves)
                follower->moved(at.x() + offset.x(), at.y() + offset.y());
            const QPoint end = at + c.moves.back();
            follower->released(end.x(), end.y());
            EXPECT_EQ(hand.chosen(), c.chosen ? pressed : NO_CARD);
            if (c.chosen) {
                EXPECT_TRUE(hand.shownHand() == before) << "a click does not reorder the hand";
            }
        }
}

// A card dragged up goes no higher than the skat places, where it can be
// put down; a hand that only chooses keeps it close above its row.
TEST_F(GameWindow, ADraggedCardStopsAtTheSkatPlacesOrCloseAboveTheRow)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    window->windowController()->updateView();
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    const struct {
        HandInputMode mode;
        int top;
    } cases[] = {
        {HAND_INPUT_PLAY, window->geometry().skatPlace(0).y},
        {HAND_INPUT_PRESS, own.y() - HAND_DRAG_ABOVE_ROW},
    };
    for (const auto& c : cases) {
        hand.setInputMode(c.mode);
        const QPoint at = onCard(own, 5);
        own.beginDrag(5, at.x(), at.y());
        own.dragTo(at.x(), 0);
        EXPECT_EQ(own.dragged().rect.y, c.top) << c.mode;
        own.cancelDrag();
    }
}

// A card dragged in card play passes over the trick's cards on its way,
// not under them, wherever it lay in the fan; let go, it lies in the fan
// again.
TEST_F(GameWindow, ADraggedCardPassesOverTheTricksCards)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    window->windowController()->updateView();
    window->views().trickCards().layout(false);
    ASSERT_NE(window->views().trickCards().view(0), nullptr) << "the card led";
    auto* trick = dynamic_cast<QWidget*>(window->views().trickCards().view(0)->implementor().get());
    ASSERT_NE(trick, nullptr);
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    hand.setInputMode(HAND_INPUT_PLAY);
    auto widgetAt = [&](int position) {
        return dynamic_cast<QWidget*>(own.cardViews()[position - 1]->implementor().get());
    };
    auto stackedOver = [](QWidget* upper, QWidget* lower) {
        const QList<QWidget*> siblings = upper->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return siblings.indexOf(upper) > siblings.indexOf(lower);
    };
    for (const int position : {1, 5, 10}) {
        SCOPED_TRACE(position);
        const QPoint at = onCard(own, position);
        own.beginDrag(position, at.x(), at.y());
        own.dragTo(at.x(), at.y() - 120);
        QTest::qWait(10);
        EXPECT_TRUE(stackedOver(widgetAt(position), trick)) << "the held card passes under the trick";
        own.cancelDrag();
        QTest::qWait(10);
        for (int i = 2; i <= 10; ++i)
            EXPECT_TRUE(stackedOver(widgetAt(i), widgetAt(i - 1))) << "card " << i << " lies under the one before";
    }
}

TEST_F(GameWindow, LeftAndRightMoveTheHighlightWithinTheHand)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    window->windowController()->updateView();
    QTest::keyClick(client, Qt::Key_Right);
    EXPECT_EQ(hand.highlighted(), NO_CARD) << "keys do nothing while the hand takes no input";
    window->windowController()->beginCardChoice(NO_CARD);
    struct Case {
        const char* name;
        int from; // highlighted position before, 0: none
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {"Right without a highlight takes the first", 0, Qt::Key_Right, 1},
        {"Left without a highlight takes the last", 0, Qt::Key_Left, 10},
        {"Right moves on", 4, Qt::Key_Right, 5},
        {"Left moves back", 4, Qt::Key_Left, 3},
        {"Left stays on the first", 1, Qt::Key_Left, 1},
        {"Right stays on the last", 10, Qt::Key_Right, 10},
        {"Down changes nothing", 6, Qt::Key_Down, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hand.setHighlightedCard(c.from ? hand.shownHand().cardIdAt(c.from) : NO_CARD);
        QTest::keyClick(client, c.key);
        EXPECT_EQ(hand.highlighted(), hand.shownHand().cardIdAt(c.to));
    }
    // The raised card stands higher than the row.
    hand.setHighlightedCard(hand.shownHand().cardIdAt(5));
    const PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    EXPECT_EQ(own.cardViews()[4]->rectangle().y,
              own.fan().cardY(5, 10) + own.rowTop() - static_cast<int>(10 * own.scale()));
    EXPECT_EQ(own.cardViews()[3]->rectangle().y, own.fan().cardY(4, 10) + own.rowTop());
    // A card the hand does not hold clears the highlight.
    hand.setHighlightedCard(cardIdFromCode("KB"));
    EXPECT_EQ(hand.highlighted(), NO_CARD);
}

// The human in seat 1 leads the first trick; the card chosen in the window
// reaches the game.
TEST_F(GameWindow, AClickOrEnterPlaysTheCardForTheWaitingHuman)
{
    for (bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "keys" : "click");
        table_test::TableHarness harness;
        ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1));
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        window->views().attachSeats();
        window->windowController()->beginCardChoice(NO_CARD);
        PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
        ASSERT_EQ(hand.shownHand().cardCount(), 10);
        const CardId card = hand.shownHand().cardIdAt(2);
        if (byKeys) {
            QTest::keyClick(client, Qt::Key_Right);
            QTest::keyClick(client, Qt::Key_Right);
            QTest::keyClick(client, Qt::Key_Return);
        } else {
            click(onCard(window->views().ownHandView(), 2));
        }
        EXPECT_TRUE(
            table_test::eventually([&] { return !table_test::cardStateOf(*harness.table).hands[1].hasCard(card); }));
        // The table still shows the game (names, piles, title) while the
        // others play and while a trick the card finished is held.
        EXPECT_EQ(window->windowController()->input().mode, INPUT_OTHERS_PLAY);
        installTableServer(server);
        window->views().attachSeats();
    }
}

// A click reads the table once, at its press: the release plays the card
// the press saw, stands it in its place in the trick and answers the table
// without reading the table again. Here it could not: another thread holds
// the table's lock from the press until the release is done.
TEST_F(GameWindow, AClickReadsTheTableOnceAtItsPress)
{
    table_test::TableHarness harness;
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1));
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
    window->views().attachSeats();
    window->windowController()->beginCardChoice(NO_CARD);
    const CardId card = window->views().ownHand().shownHand().cardIdAt(2);
    const QPoint at = onCard(window->views().ownHandView(), 2);
    QTest::mousePress(client, Qt::LeftButton, {}, at);

    std::promise<void> held;
    std::promise<void> released;
    bool gaveUp = false;
    std::thread holder([&] {
        harness.table->readState([&](const TableState&) {
            held.set_value();
            // Long enough for a release that waits for the lock to show as one.
            gaveUp = released.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready;
        });
    });
    held.get_future().wait();
    QTest::mouseRelease(client, Qt::LeftButton, {}, at);
    released.set_value();
    holder.join();
    EXPECT_FALSE(gaveUp) << "the release waited for the table's lock";
    EXPECT_EQ(window->views().trickCards().card(0), card);
    EXPECT_EQ(window->views().ownHand().shownHand().positionOf(card), -1);
    EXPECT_TRUE(
        table_test::eventually([&] { return !table_test::cardStateOf(*harness.table).hands[1].hasCard(card); }));
    installTableServer(server);
    window->views().attachSeats();
}

// The window's own table windows, with the user's bids answered at once.
class WindowAfterTheBidding : public FENSTER_SKAT_TABLE_WINDOWS {
public:
    using FENSTER_SKAT_TABLE_WINDOWS::FENSTER_SKAT_TABLE_WINDOWS;
    void offerBid(SKATTISCH&, int, const std::wstring&) override { HUMAN_PLAYER::answerBid(true); }
};

// The user in seat 1 wins the bidding and handles the skat on the table:
// keys choose to take it, a press puts a card on a skat place, a press on
// the place takes it back, a drag in the fan only reorders the hand, the
// Down key takes nothing back, and "Drücken" sends the two cards away; the
// announcement panel follows and its game is the table's.
TEST_F(GameWindow, TheSkatIsTakenAndTwoCardsArePutAwayOnTheTable)
{
    table_test::TableHarness harness;
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
    installTableWindows(std::make_shared<WindowAfterTheBidding>(*window));
    harness.scriptDeal(table_test::DEAL, SEAT_1);
    harness.seatHuman(SEAT_1);
    table_test::setNextOfList(*harness.table);
    window->views().attachSeats();
    harness.table->startLoopThread();
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    const TableInputState& input = c.input();
    PLAYER_EINBLATT_CONTROLLER& own = window->views().ownHand();
    ASSERT_TRUE(QTest::qWaitFor([&] { return input.mode == INPUT_SKAT_OR_HAND; }, 10000));

    // Skat or hand: Enter needs a choice first; the keys mark one.
    QTest::keyClick(client, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(input.mode, INPUT_SKAT_OR_HAND);
    QTest::keyClick(client, Qt::Key_Right);
    EXPECT_TRUE(window->buttons()[BUTTON_PLAY_HAND].pressed());
    QTest::keyClick(client, Qt::Key_Left);
    EXPECT_TRUE(window->buttons()[BUTTON_TAKE_SKAT].pressed());
    EXPECT_FALSE(window->buttons()[BUTTON_PLAY_HAND].pressed());
    QTest::keyClick(client, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return input.mode == INPUT_PUT_AWAY && own.shownHand().cardCount() == 12; }, 10000));
    EXPECT_EQ(own.inputMode(), HAND_INPUT_PLAY);

    auto placeCentre = [&](int place) {
        const RECTANGLE r = window->geometry().skatPlace(place);
        return QPoint(r.x + r.width / 2, r.y + r.height / 2);
    };
    // A press on a card puts it on the first place; Down takes nothing back.
    const CardId first = own.shownHand().cardIdAt(3);
    click(onCard(window->views().ownHandView(), 3));
    EXPECT_EQ(input.skatPlaces.cardId(1), first);
    EXPECT_EQ(own.shownHand().cardCount(), 11);
    QTest::keyClick(client, Qt::Key_Down);
    EXPECT_EQ(input.skatPlaces.cardId(1), first) << "a key never takes a card back";
    EXPECT_EQ(own.shownHand().cardCount(), 11);
    // A press on the place takes it back.
    click(placeCentre(0));
    EXPECT_EQ(input.skatPlaces.cardId(1), NO_CARD);
    EXPECT_TRUE(own.shownHand().positionOf(first) >= 1);

    // A drag sideways in the fan moves the card and puts nothing away.
    const CardId dragged = own.shownHand().cardIdAt(1);
    const QPoint from = onCard(window->views().ownHandView(), 1);
    const QPoint to = onCard(window->views().ownHandView(), 6);
    ASSERT_TRUE(pressMoveRelease(client, from, {from + QPoint(20, 0), to, to + QPoint(0, 1)}, to));
    EXPECT_EQ(input.skatPlaces.cardId(1), NO_CARD);
    EXPECT_EQ(own.shownHand().cardCount(), 12);
    EXPECT_GT(own.shownHand().positionOf(dragged), 1) << "the hand was reordered";

    // A card dragged up onto the first place is put away there; a press on
    // the place takes it back.
    for (const int place : {0, 1}) {
        SCOPED_TRACE(place);
        const CardId up = own.shownHand().cardIdAt(4);
        const QPoint start = onCard(window->views().ownHandView(), 4);
        ASSERT_TRUE(pressMoveRelease(client, start, {start + QPoint(0, -30), placeCentre(place)}, placeCentre(place)));
        EXPECT_EQ(input.skatPlaces.cardId(1), up);
        EXPECT_EQ(own.shownHand().cardCount(), 11);
        click(placeCentre(0));
        ASSERT_EQ(input.skatPlaces.cardId(1), NO_CARD);
        ASSERT_EQ(own.shownHand().cardCount(), 12);
    }
    // Enter puts the raised card away once, not twice.
    ASSERT_NE(own.highlighted(), NO_CARD);
    const CardId raised = own.highlighted();
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_EQ(input.skatPlaces.cardId(1), raised);
    EXPECT_EQ(input.skatPlaces.cardId(2), NO_CARD);
    click(placeCentre(0));
    ASSERT_EQ(own.shownHand().cardCount(), 12);
    own.setHighlightedCard(NO_CARD);

    // Two presses fill both places; only then "Drücken" takes a press.
    const CardId a = own.shownHand().cardIdAt(2);
    click(onCard(window->views().ownHandView(), 2));
    EXPECT_FALSE(input.skatPlaces.isComplete());
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_EQ(input.mode, INPUT_PUT_AWAY) << "one place filled: Enter does nothing";
    const CardId b = own.shownHand().cardIdAt(5);
    click(onCard(window->views().ownHandView(), 5));
    ASSERT_TRUE(input.skatPlaces.isComplete());
    EXPECT_EQ(input.skatPlaces.cardId(1), a);
    EXPECT_EQ(input.skatPlaces.cardId(2), b);
    // Both places full, a card lifted a little, a pixel aside, and let go
    // keeps its place in the hand.
    {
        const CardId lifted = own.shownHand().cardIdAt(4);
        const QPoint start = onCard(window->views().ownHandView(), 4);
        const QPoint end = start + QPoint(-1, -25);
        ASSERT_TRUE(pressMoveRelease(client, start, {start + QPoint(0, -15), end}, end));
        EXPECT_EQ(own.shownHand().positionOf(lifted), 4);
        EXPECT_EQ(own.shownHand().cardCount(), 10);
    }
    QTest::qWait(10);
    grabbed(); // the button is placed and drawn as the user sees it
    click(centreOf(BUTTON_PUT_AWAY));

    // The table has the two cards; the announcement follows.
    DIALOG_SPIEL_EINFACH& panel = *window->tableDialogs()->announce;
    QWidget* panelWidget = dynamic_cast<QWidget*>(panel.implementor().get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelWidget->isVisible(); }, 10000));
    {
        const SPIELKARTEN cards = table_test::cardStateOf(*harness.table);
        EXPECT_EQ(cards.skat, SKAT(a, b));
        EXPECT_EQ(cards.hands[SEAT_1].cardCount(), 10);
        EXPECT_FALSE(cards.hands[SEAT_1].hasCard(a) || cards.hands[SEAT_1].hasCard(b));
    }
    panelWidget->findChild<QAbstractButton*>("F_spe_grand")->click();
    panelWidget->findChild<QAbstractButton*>("F_spe_ok")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.table->recordCopy().SPIELART.SPIEL_TYP == GAME_GRAND; }, 10000));
    EXPECT_FALSE(panelWidget->isVisible());
    harness.table->stopGameLoop();
    installTableWindowsFor(*window);
    installTableServer(server);
    window->views().attachSeats();
}

// Counts the paints of every widget of the program.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// The buttons stand as the table is from the moment it changes, before any
// paint: the start buttons go once a game runs, Kontra stands while the
// user may call it, answers a click at once and goes with it.
TEST_F(GameWindow, TheButtonsStandAsTheTableIsBeforeAnyPaint)
{
    grabbed();
    ASSERT_TRUE(window->buttons()[BUTTON_NEW_LIST].visible()) << "no game runs";
    table_test::TableHarness harness;
    ASSERT_TRUE(holdUserWhoMayCallKontra(harness));
    const PaintCounter counter;
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
    window->views().attachSeats();
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    c.beginCardChoice(NO_CARD);
    for (int index : {BUTTON_NEW_LIST, BUTTON_EXERCISES})
        EXPECT_FALSE(window->buttons()[index].visible()) << index;
    ASSERT_TRUE(window->buttons()[BUTTON_KONTRA].visible());
    EXPECT_EQ(counter.paints, 0) << "no paint came in between";
    // The press and the release as the platform hands them on, with no
    // turn of the event loop (which would paint) before the press.
    const QPoint kontra = centreOf(BUTTON_KONTRA);
    for (FrameworkMessageKind kind : {MESSAGE_MOUSE_PRESS, MESSAGE_MOUSE_RELEASE}) {
        VORDIX_MESSAGE message(kind);
        message.x = kontra.x();
        message.y = kontra.y();
        window->onMessage(message);
    }
    EXPECT_TRUE(c.input().kontraCalled);
    EXPECT_FALSE(window->buttons()[BUTTON_KONTRA].visible());
    harness.table->stopGameLoop();
    installTableServer(server);
    window->views().attachSeats();
    setCurrentRules(RuleSettings{});
}

// A press finds the buttons as the table is at that press, not as the last
// change the window heard of left them: the table's step may still be on
// its way. The shortening button stands only while cards are played.
TEST_F(GameWindow, APressFindsTheButtonsAsTheTableIsAtThatPress)
{
    struct Case {
        const char* what;
        int heard;   // the table's state when the window last heard of it
        int pressed; // its state at the press
        bool opens;
    };
    const Case cases[] = {
        {"card play, heard of", STATE_KARTE_AUSSPIELEN, STATE_KARTE_AUSSPIELEN, true},
        {"the game is settled, not yet heard of", STATE_KARTE_AUSSPIELEN, STATE_ABRECHNUNG, false},
        {"a trick is taken after the bidding, not yet heard of", STATE_REIZEN, STATE_STICH_ABLEGEN, true},
    };
    const QPoint shorten = centreOf(BUTTON_SHORTEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->table.setCurrentIndex(c.heard);
        tableChanged();
        ASSERT_EQ(window->buttons()[BUTTON_SHORTEN].visible(), c.heard == STATE_KARTE_AUSSPIELEN);
        server->table.setCurrentIndex(c.pressed);
        shell.shortening = 0;
        // The press and the release as the platform hands them on, with no
        // turn of the event loop before the press.
        for (FrameworkMessageKind kind : {MESSAGE_MOUSE_PRESS, MESSAGE_MOUSE_RELEASE}) {
            VORDIX_MESSAGE message(kind);
            message.x = shorten.x();
            message.y = shorten.y();
            window->onMessage(message);
        }
        EXPECT_EQ(shell.shortening, c.opens ? 1 : 0);
        EXPECT_EQ(window->buttons()[BUTTON_SHORTEN].visible(), c.opens) << "the button stands as the press found it";
    }
    server->table.setCurrentIndex(STATE_NONE);
    tableChanged();
}

// The game's panels stand as the table asks, from the moment it changes and
// before any paint: a panel's step shows it while the table asks its
// request, another change of the table keeps it, a game that stops (left,
// ended for a new one) takes it with the next change, and the step coming
// late, after its request is gone, opens nothing.
TEST_F(GameWindow, ThePanelsStandWhileTheTableAsksForThem)
{
    struct Case {
        const char* what;
        PlayerRequest request;
        bool handGame;
        int limit;
        std::function<void(TABLE_WINDOWS&, SKATTISCH&)> step;
        VORDIX_DIALOG* panel;
    };
    TABLE_DIALOGS& dialogs = *window->tableDialogs();
    const Case cases[] = {
        {"the announcement", REQUEST_ANNOUNCE, false, 18,
         [](TABLE_WINDOWS& w, SKATTISCH& t) { w.openAnnounceDialog(t, table_test::DEAL[SEAT_1], SKAT()); },
         dialogs.announce.get()},
        {"the hand game's announcement", REQUEST_ANNOUNCE_HAND, true, 18,
         [](TABLE_WINDOWS& w, SKATTISCH& t) { w.openHandGameDialog(t, table_test::DEAL[SEAT_1]); },
         dialogs.announceHand.get()},
        {"the settlement", REQUEST_CONFIRM_SETTLEMENT, false, 18,
         [](TABLE_WINDOWS& w, SKATTISCH& t) { w.showSettlement(t, t.recordCopy()); }, dialogs.settlement.get()},
        {"all passed", REQUEST_CONFIRM_PASSED, false, 0, [](TABLE_WINDOWS& w, SKATTISCH& t) { w.showPassedGame(t); },
         dialogs.passed.get()},
    };
    const VORDIX_DIALOG* all[] = {dialogs.announce.get(), dialogs.announceHand.get(), dialogs.settlement.get(),
                                  dialogs.passed.get()};
    auto shown = [&] {
        std::vector<const VORDIX_DIALOG*> open;
        for (const VORDIX_DIALOG* panel : all)
            if (dynamic_cast<QWidget*>(panel->implementor().get())->isVisible())
                open.push_back(panel);
        return open;
    };
    using Panels = std::vector<const VORDIX_DIALOG*>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table_test::TableHarness harness;
        if (c.handGame)
            harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_HAND, LEVEL_NONE);
        ASSERT_TRUE(harness.holdHumanAt(c.request, table_test::DEAL, SEAT_1, c.limit));
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        window->views().attachSeats();
        FENSTER_SKAT_TABLE_WINDOWS windows(*window);
        const PaintCounter counter;

        c.step(windows, *harness.table);
        EXPECT_EQ(shown(), Panels{c.panel}) << "the table asks";
        EXPECT_EQ(activeTableDialog, c.panel);
        windows.repaint();
        EXPECT_EQ(shown(), Panels{c.panel}) << "the table still asks";
        EXPECT_EQ(counter.paints, 0) << "no paint came in between";

        harness.table->stopGameLoop();
        windows.repaint();
        EXPECT_EQ(shown(), Panels{}) << "the game stopped";
        EXPECT_EQ(activeTableDialog, nullptr);
        c.step(windows, *harness.table);
        EXPECT_EQ(shown(), Panels{}) << "the step came after its request was gone";

        installTableServer(server);
        window->views().attachSeats();
    }
}

// The user's Kontra shows the moment it is pressed: the button goes and
// the game line says "Kontra von <user>" before the user's card is played;
// the table gets the Kontra with that card.
TEST_F(GameWindow, TheUsersKontraShowsInTheGameLineAtOnce)
{
    table_test::TableHarness harness;
    ASSERT_TRUE(holdUserWhoMayCallKontra(harness));
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
    window->views().attachSeats();
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    c.beginCardChoice(NO_CARD);
    ASSERT_EQ(harness.table->recordCopy().declarer(), SEAT_0);
    grabbed();
    ASSERT_TRUE(window->buttons()[BUTTON_KONTRA].visible());
    table_texts::InfoLineContext context;
    context.inputMode = c.input().mode;
    const std::wstring kontraBy = skat::text(TextKey::Element_Kontra) + L" " + skat::text(TextKey::Element_von) + L" "
                                  + harness.playerAt(SEAT_1).name();
    std::optional<TableSnapshot> taken;
    EXPECT_EQ(table_texts::gameInfoLine(*window->shownTable(taken), context).find(kontraBy), std::wstring::npos);
    click(centreOf(BUTTON_KONTRA));
    grabbed();
    EXPECT_FALSE(window->buttons()[BUTTON_KONTRA].visible());
    taken.reset();
    EXPECT_NE(table_texts::gameInfoLine(*window->shownTable(taken), context).find(kontraBy), std::wstring::npos);
    EXPECT_FALSE(harness.table->recordCopy().KONTRA) << "the table gets it with the card";
    click(onCard(window->views().ownHandView(), 1));
    EXPECT_TRUE(table_test::eventually([&] { return harness.table->recordCopy().KONTRA; }));
    EXPECT_EQ(harness.table->recordCopy().KONTRA_WER, SEAT_1);
    harness.table->stopGameLoop();
    installTableServer(server);
    window->views().attachSeats();
    setCurrentRules(RuleSettings{});
}

// With hints on, the suggestion box beside the table only shows its text:
// a click in it shows no text cursor and leaves the table its keys, and at
// every size of the window it leaves the table's buttons free (the
// shortening button in the bottom-left corner among them).
TEST_F(GameWindow, TheSuggestionBoxIsReadOnlyAndLeavesTheButtonsFree)
{
    auto* box = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->findChild<QTextEdit*>("Skat_Wizzard_TextView");
    ASSERT_NE(box, nullptr);
    const std::wstring advice = L"Du kannst bis 30 reizen und Herz Hand spielen.";
    window->implementor()->setControlText(FENSTER_SKAT::TUTOR_TEXT_CONTROL, advice);
    window->implementor()->showControl(FENSTER_SKAT::TUTOR_TEXT_CONTROL);
    client->setFocus();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClicks(box, "xyz");
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText().toStdWString(), advice);
    EXPECT_FALSE(box->textInteractionFlags() & Qt::TextEditable);
    // Without the focus no text cursor shows, and the keys stay the table's.
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(box->hasFocus());

    const int textButtons[] = {BUTTON_KONTRA, BUTTON_RE, BUTTON_PUT_AWAY, BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND};
    const int imageButtons[] = {BUTTON_FULL_SCREEN, BUTTON_SKAT_HELP, BUTTON_TAKE_BACK,  BUTTON_HINT,   BUTTON_SETTINGS,
                                BUTTON_SCORE_SHEET, BUTTON_HELP,      BUTTON_ASSISTANCE, BUTTON_SHORTEN};
    for (const QSize size : {QSize(1024, 768), QSize(800, 600), QSize(1280, 1024), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        window->resize(size.width(), size.height());
        QTest::qWait(10);
        grabbed();
        const QRect shown = box->geometry();
        auto apart = [&](int index, const QRect& button) {
            EXPECT_FALSE(shown.intersects(button)) << "button " << index << " at " << button.x() << "," << button.y();
        };
        for (const int index : imageButtons) {
            const SKAT_BUTTON& b = window->buttons()[index];
            ASSERT_TRUE(b.image() && b.image()->isLoaded()) << index;
            apart(index, QRect(b.x(), b.y(), b.image()->getWidth(), b.image()->getHeight()));
        }
        for (const int index : textButtons) {
            const SKAT_BUTTON& b = window->buttons()[index];
            apart(index, QRect(b.x(), b.y(), b.drawnWidth(), 4 * 13));
        }
    }
    window->resize(1024, 768);
    window->implementor()->hideControl(FENSTER_SKAT::TUTOR_TEXT_CONTROL);
}

// An exercise still on its stored play shows which cards its game put
// away, hints or not: the first of them stands raised in the hand.
TEST_F(GameWindow, AnExerciseOnItsStoredPlayShowsWhatToPutAway)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    PLAYER_EINBLATT_CONTROLLER& own = window->views().ownHand();
    const CardId first = own.shownHand().cardIdAt(4);
    for (const bool exercise : {false, true}) {
        SCOPED_TRACE(exercise ? "exercise" : "free game");
        server->table.changeState([exercise](TableState& state) {
            state.modus = SPIELMODUS();
            if (exercise)
                state.modus.setExercise(EIN_SPIEL());
        });
        own.setHighlightedCard(NO_CARD);
        TableInputState staged = c.input();
        staged.discardProposal = SKAT(first, own.shownHand().cardIdAt(5));
        c.stageInput(staged);
        c.beginDiscard();
        EXPECT_EQ(own.highlighted() == first, exercise);
    }
    server->table.changeState([](TableState& state) { state.modus = SPIELMODUS(); });
}

// The bidding advice speaks of the user's own hand, never of another
// seat's: in a game of the card-deal editor the user sits in forehand and
// the two other seats would advise otherwise.
TEST_F(GameWindow, TheBiddingAdviceReadsOnlyTheUsersOwnHand)
{
    table_test::TableHarness harness;
    auto& scripts = table_test::seatScripts();
    scripts[SEAT_0] = {20, GAME_DIAMONDS};
    scripts[SEAT_1] = {44, GAME_SPADES, WIN_LEVEL_HAND};
    scripts[SEAT_2] = {30, GAME_CLUBS};
    harness.seatHuman(SEAT_1);
    harness.windows->holdKind = REQUEST_BID;
    KARTENVERTEILUNG deal;
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        deal.hands[seat].assignCards(table_test::DEAL[seat]);
    deal.skat = SKAT(cardIdFromCode("P8"), cardIdFromCode("P7"));
    deal.vhPos = SEAT_1;
    harness.table->changeState([&deal](TableState& state) { state.modus.setDistribution(deal); });
    harness.table->startLoopThread();
    ASSERT_TRUE(table_test::eventually([&] { return harness.windows->heldKind == REQUEST_BID; }));
    installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
    window->views().attachSeats();
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    c.setAnalysisShown(true);
    ASSERT_TRUE(c.isAnalysisShown());
    const TableSnapshot shown(*harness.table);
    const std::wstring advice =
        window->texts().status().composeStatusText(shown, window->windowController()->isAnalysisShown());
    const std::wstring own = status_advice::biddingAdvice(harness.playerAt(SEAT_1), shown);
    EXPECT_EQ(advice, own);
    EXPECT_NE(own.find(L"44"), std::wstring::npos);
    for (const Seat other : {SEAT_0, SEAT_2})
        EXPECT_NE(advice, status_advice::biddingAdvice(harness.playerAt(other), shown)) << other;
    c.setAnalysisShown(false);
    harness.table->stopGameLoop();
    installTableServer(server);
    window->views().attachSeats();
}

// At the settlement of a null game the box tells who won or lost it; a
// suit game's or grand's settlement says nothing there: the row of the
// tricks taken lies along the bottom where the box would stand.
TEST_F(GameWindow, TheSettlementOfANullGameTellsItsOutcome)
{
    const struct {
        const char* what;
        Seat declarer;
        GameType type;
    } cases[] = {
        {"the user's null", SEAT_1, GAME_NULL},
        {"another's null", SEAT_0, GAME_NULL},
        {"another's clubs", SEAT_0, GAME_CLUBS},
        {"the user's grand", SEAT_1, GAME_GRAND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table_test::TableHarness harness;
        auto& scripts = table_test::seatScripts();
        scripts = {};
        scripts[SEAT_0] = {c.declarer == SEAT_0 ? 59 : 0, c.type};
        harness.windows->game = SPIELART(c.type, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
        ASSERT_TRUE(
            harness.holdHumanAt(REQUEST_CONFIRM_SETTLEMENT, table_test::DEAL, SEAT_1, c.declarer == SEAT_1 ? 59 : 0));
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        window->views().attachSeats();
        window->windowController()->setAnalysisShown(true);
        const TableSnapshot shown(*harness.table);
        ASSERT_EQ(shown.currentIndex(), STATE_ABRECHNUNG);
        ASSERT_EQ(shown.record().declarer(), c.declarer);
        ASSERT_EQ(shown.record().SPIELART.SPIEL_TYP, c.type);
        const bool lost = shown.record().isLost();
        std::wstring outcome;
        if (c.type == GAME_NULL && c.declarer == SEAT_1)
            outcome = skat::text(lost ? TextKey::Status_Du_verlierst : TextKey::Status_Du_gewinnst);
        else if (c.type == GAME_NULL)
            outcome = skat::formatText(lost ? TextKey::Status_Name_verliert : TextKey::Status_Name_gewinnt,
                                       {harness.playerAt(c.declarer).name()});
        EXPECT_EQ(window->texts().status().composeStatusText(shown, true), outcome);
        window->windowController()->setAnalysisShown(false);
        harness.table->stopGameLoop();
        installTableServer(server);
        window->views().attachSeats();
    }
    table_test::seatScripts() = {};
}

// With the game course shown, its hint button (there once a trick was
// taken) plays the card the hint proposed for the user; without the course
// it does nothing.
TEST_F(GameWindow, TheCourseHintButtonPlaysTheProposedCard)
{
    for (bool course : {false, true}) {
        SCOPED_TRACE(course ? "course shown" : "no course");
        table_test::TableHarness harness;
        // The user's second card is asked with the first trick on a pile
        // (and every later one is left to the window too).
        std::atomic<CardId> proposed{NO_CARD};
        harness.windows->onCard = [&proposed](SKATTISCH&, CardId hint, int request) {
            if (request == 2)
                proposed = hint;
            return request >= 2;
        };
        harness.scriptDeal(table_test::DEAL, SEAT_1);
        harness.seatHuman(SEAT_1);
        harness.windows->holdUpTo = 18;
        table_test::setNextOfList(*harness.table);
        harness.table->startLoopThread();
        ASSERT_TRUE(table_test::eventually([&] { return proposed != NO_CARD; }));
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        window->views().attachSeats();
        window->windowController()->setCourseWanted(course);
        window->windowController()->beginCardChoice(NO_CARD);
        window->windowController()->beginCardChoice(proposed);
        ASSERT_EQ(window->buttons()[BUTTON_HINT].visible(), course);
        click(centreOf(BUTTON_HINT));
        auto played = [&] { return !table_test::cardStateOf(*harness.table).hands[1].hasCard(proposed); };
        if (course)
            EXPECT_TRUE(table_test::eventually(played));
        else
            EXPECT_FALSE(played());
        window->windowController()->setCourseWanted(false);
        installTableServer(server);
        window->views().attachSeats();
    }
}

// While the user plays every seat, the seat asked for a card comes to the
// bottom: its hand is the own hand, takes the click and plays the card for
// that seat. A table with one human puts every seat back at its number.
TEST_F(GameWindow, PlayingEverySeatBringsTheSeatAskedToTheBottom)
{
    for (Seat asked : {SEAT_0, SEAT_2}) {
        SCOPED_TRACE(asked);
        table_test::TableHarness harness;
        for (Seat seat = SEAT_0; seat < 3; ++seat)
            harness.seatHuman(seat);
        ASSERT_TRUE(harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, asked));
        installTableServer(std::make_shared<FixedTableAccess>(*harness.table));
        FENSTER_SKAT_TABLE_WINDOWS windows(*window);
        windows.beginCardChoice(*harness.table, NO_CARD); // on this thread: at once
        for (int seat = 0; seat < 3; ++seat)
            EXPECT_EQ(window->windowController()->seating().screenPositionOf(seat), (seat - asked + 4) % 3) << seat;
        // What the paint reads of the table turns the seats the same way.
        std::optional<TableSnapshot> taken;
        const TableSnapshot* shown = window->shownTable(taken);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->seating().localSeat(), asked);
        PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
        EXPECT_EQ(hand.seat(), asked);
        const CardSet held = table_test::cardStateOf(*harness.table).hands[asked].cardSet();
        ASSERT_EQ(hand.shownHand().cardSet(), held);
        const CardId card = hand.shownHand().cardIdAt(2);
        click(onCard(window->views().ownHandView(), 2));
        EXPECT_TRUE(table_test::eventually(
            [&] { return !table_test::cardStateOf(*harness.table).hands[asked].hasCard(card); }));

        installTableServer(server);
        window->windowController()->updateView();
        EXPECT_EQ(window->windowController()->facedSeat(), -1);
        for (int seat = 0; seat < 3; ++seat)
            EXPECT_EQ(window->windowController()->seating().screenPositionOf(seat), seat);
        EXPECT_EQ(window->views().ownHand().seat(), SEAT_1);
    }
}

// Once the table has the user's card it is no longer on its way: a later deal
// that gives the same card to the hand again must not show it in the trick.
TEST_F(GameWindow, APlayedCardStopsBeingOnItsWayWhenTheTableHasIt)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    const CardId card = hand.shownHand().cardIdAt(1);
    // As left by the last card the user played in the game before.
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    TableInputState onItsWay = c.input();
    onItsWay.ownCardOnItsWay = true;
    hand.choose(card);
    c.stageInput(onItsWay);
    tableWindows()->animateCardToTrick(static_cast<Seat>(hand.seat()), card, 0);
    QTest::qWait(10);
    EXPECT_EQ(hand.chosen(), NO_CARD);
    EXPECT_FALSE(window->windowController()->input().ownCardOnItsWay);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NE(window->views().trickCards().card(slot), card) << slot;
    // A game that ended before its table took the card (cut short, or a
    // null game lost at once): the next game ends it, whether its cards are
    // cut and dealt or the same deal is played again ("Wiederholen": the
    // table sends no cut, only the new game and the hands).
    struct Case {
        const char* name;
        std::function<void()> nextGame;
    };
    const Case cases[] = {
        {"a new deal", [] { tableWindows()->dealCards(0); }},
        {"the deal repeated",
         [] {
             tableWindows()->setInputMode(INPUT_NEW_GAME);
             tableWindows()->updateView();
         }},
    };
    for (const Case& next : cases) {
        SCOPED_TRACE(next.name);
        hand.choose(card);
        c.stageInput(onItsWay);
        next.nextGame();
        QTest::qWait(10);
        EXPECT_EQ(hand.chosen(), NO_CARD);
        EXPECT_FALSE(window->windowController()->input().ownCardOnItsWay);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_NE(window->views().trickCards().card(slot), card) << "no card of the game before lies in the trick";
    }
}

// The table's threads hand work to the window without waiting for the GUI
// thread (which may be joining them), and work for a window that is gone
// is dropped.
TEST_F(GameWindow, TableRequestsNeverWaitForTheGuiThread)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    std::shared_ptr<TABLE_WINDOWS> windows = tableWindows();
    std::thread worker([&] {
        windows->refreshMainWindow(server->table);
        windows->beginCardChoice(server->table, NO_CARD);
    });
    worker.join(); // would hang if the worker waited for this thread
    EXPECT_EQ(window->views().ownHand().inputMode(), HAND_INPUT_NONE) << "not yet run";
    QTest::qWait(10);
    EXPECT_EQ(window->views().ownHand().inputMode(), HAND_INPUT_PLAY);
    EXPECT_EQ(window->views().ownHandView().cardViews().size(), 10u);

    std::thread late([&] { windows->refreshMainWindow(server->table); });
    late.join();
    window.reset();
    EXPECT_EQ(tableWindows().get() == windows.get(), false) << "the window uninstalls itself";
    QTest::qWait(10); // the queued refresh finds no window
}

TEST_F(GameWindow, TrickCardsLieAtTheSeatsScreenPositions)
{
    struct Case {
        const char* name;
        const TableLayout& layout;
        int position;
        RECTANGLE rect;
    };
    const Case cases[] = {
        {"landscape, right", landscapeLayout(), 0, {512, 314, 144, 216}},
        // Above the own hand's fan where that comes up to it (by a few pixels).
        {"landscape, own seat",
         landscapeLayout(),
         1,
         {464, std::min(336, window->geometry().ownHandTop - SKAT_PLACE_GAP - 216), 144, 216}},
        {"landscape, left", landscapeLayout(), 2, {424, 292, 144, 216}},
        {"portrait, own seat", portraitLayout(), 1, {336, 460, 144, 216}},
        {"small, right", smallLayout(), 0, {219, 76, 91, 136}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableGeometry where = window->geometry();
        where.layout = c.layout;
        EXPECT_EQ(where.trickCard(c.position), c.rect);
    }
    // At this program's own table every seat keeps its number.
    for (int seat = 0; seat < 3; ++seat)
        EXPECT_EQ(Seating(&server->table, -1).screenPositionOf(seat), seat);
}

TEST_F(GameWindow, BiddingPanelOffersTheValueAndTakesKeysAndClicks)
{
    EXPECT_EQ(bidLabel(18), L"  18 ");
    EXPECT_EQ(bidLabel(240), L" 240 ");
    REIZEN_CONTROLLER& bidding = window->views().biddingController();
    REIZEN_VIEW& panel = window->views().biddingView();
    struct Offer {
        const char* name;
        int mode, index;
        int expectedMode, value;
        std::wstring text;
    };
    const Offer offers[] = {
        {"naming offers the next value", 1, 0, 1, 18, L"  18 "},
        {"naming after 22", 1, 3, 1, 23, L"  23 "},
        {"answering holds the value named", 2, 3, 2, 22, L"Ja"},
        {"another mode changes nothing", 5, 3, 0, 0, L""},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.name);
        bidding.refresh();
        bidding.offerBid(L"", o.mode, o.index);
        EXPECT_EQ(bidding.mode(), o.expectedMode);
        EXPECT_EQ(bidding.value(), o.value);
        EXPECT_EQ(bidding.bidText(), o.text);
    }
    bidding.refresh();
    grabbed();
    EXPECT_FALSE(panel.bidButton().visible()) << "idle: nothing is drawn";
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_FALSE(panel.bidButton().pressed()) << "idle: keys are ignored";

    bidding.offerBid(L"", 1, 0);
    grabbed();
    EXPECT_TRUE(panel.bidButton().visible());
    EXPECT_TRUE(panel.passButton().visible());
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_EQ(bidding.mode(), 1) << "Enter with no button chosen does nothing";
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_TRUE(panel.bidButton().pressed());
    QTest::keyClick(client, Qt::Key_Down);
    EXPECT_TRUE(panel.passButton().pressed());
    EXPECT_FALSE(panel.bidButton().pressed());
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_EQ(bidding.mode(), 0) << "decided";

    bidding.offerBid(L"", 2, 1);
    grabbed();
    click({panel.passButton().x() + 40, panel.passButton().y() + 26});
    EXPECT_EQ(bidding.mode(), 0) << "a click on pass decides";
}

} // namespace

// A card played by key leaves no card of the hand stacked against the view
// of the card that went (it used to point at the freed view).
TEST_F(GameWindow, APlayedCardLeavesNoStackingReferenceBehind)
{
    // The user leads, so the first card of the hand may be played.
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    table.changeState([](TableState& state) {
        table_test::dealGrand(state);
        state.cards.AUSP = 1;
    });
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    window->views().attachSeats();
    window->windowController()->beginCardChoice(NO_CARD);
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    hand.setHighlightedCard(hand.shownHand().cardIdAt(1));
    QTest::keyClick(client, Qt::Key_Return);
    ASSERT_EQ(hand.shownHand().cardCount(), 9);
    auto isCurrent = [&](const VORDIX_IMAGEVIEW* view) {
        for (const auto& other : own.cardViews())
            if (other.get() == view)
                return true;
        return false;
    };
    for (const auto& view : own.cardViews())
        EXPECT_TRUE(view->referenceView() == nullptr || isCurrent(view->referenceView()));
    // The views are rebuilt from the table's hand; the first one stacks on nothing.
    window->windowController()->updateView();
    EXPECT_EQ(own.cardViews().front()->referenceView(), nullptr);
    for (const auto& view : own.cardViews())
        EXPECT_TRUE(view->referenceView() == nullptr || isCurrent(view->referenceView()));
}

// The row of the cards a side took at the settlement: the declarer's skat
// pair first, set well apart, then the tricks in groups of three, the cards
// of a group overlapping; centred on the window, from its left edge when the
// row is wider than the window.
TEST_F(GameWindow, TheSettlementTrickRowGroupsTheSkatAndTheTricks)
{
    dealGrandWithSpadeLead(server->table);
    server->table.changeState([](TableState& state) { state.record.ALLEIN = 1; });
    STAPEL pile;
    pile.setSkat(SKAT(cardIdFromCode("K7"), cardIdFromCode("K8")));
    std::vector<CardId> cards;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 8; ++rank)
            if (suit * 10 + rank != cardIdFromCode("K7") && suit * 10 + rank != cardIdFromCode("K8"))
                cards.push_back(static_cast<CardId>(suit * 10 + rank));
    auto pileOf = [&](int declarerTricks, int defenderTricks) {
        STAPEL p;
        p.setSkat(pile.skat());
        std::size_t k = 0;
        for (int t = 0; t < declarerTricks + defenderTricks; ++t, k += 3) {
            STICH trick;
            for (std::size_t j = 0; j < 3; ++j)
                trick.addCard(cards[k + j]);
            p.addToParty(t < declarerTricks ? 0 : 1, trick, SEAT_0, SEAT_1);
        }
        return p;
    };
    constexpr int SMALL = 48, BIG = 80; // 24 and 40, times the window's scale 2
    window->resize(1024, 768);
    QTest::qWait(10);
    const int cardWidth = 2 * static_cast<int>(window->views().ownHandView().scale() * 120.0 * 0.5);

    // The declarer's side with three tricks: the skat, 250 pixels, the tricks.
    window->texts().takenCards().prepareTrickDisplay(0, pileOf(3, 2));
    ASSERT_EQ(window->texts().takenCards().trickDisplayCards().size(), 11u);
    EXPECT_EQ(window->texts().takenCards().trickDisplayCards()[0], cardIdFromCode("K7"));
    const int steps[] = {SMALL, 3 * BIG + 10, SMALL, SMALL, BIG, SMALL, SMALL, BIG, SMALL, SMALL};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(window->texts().takenCards().trickDisplayX(i + 1) - window->texts().takenCards().trickDisplayX(i),
                  steps[i])
            << i;
    EXPECT_EQ(window->texts().takenCards().trickDisplayX(0), (1024 - (5 * BIG + 7 * SMALL) - cardWidth) / 2)
        << "centred";

    // The defenders with two tricks: no skat, two groups.
    window->texts().takenCards().prepareTrickDisplay(1, pileOf(3, 2));
    ASSERT_EQ(window->texts().takenCards().trickDisplayCards().size(), 6u);
    const int defenderSteps[] = {SMALL, SMALL, BIG, SMALL, SMALL};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window->texts().takenCards().trickDisplayX(i + 1) - window->texts().takenCards().trickDisplayX(i),
                  defenderSteps[i])
            << i;
    EXPECT_EQ(window->texts().takenCards().trickDisplayX(0), (1024 - (BIG + 4 * SMALL) - cardWidth) / 2);

    // All ten tricks would be wider than the window: the row is pushed
    // together until it fits, every card showing at least its corner.
    window->texts().takenCards().prepareTrickDisplay(0, pileOf(10, 0));
    EXPECT_EQ(window->texts().takenCards().trickDisplayCards().size(), 32u);
    EXPECT_GE(window->texts().takenCards().trickDisplayX(0), 0);
    const int shrunk = window->texts().takenCards().trickDisplayCardWidth();
    EXPECT_LE(shrunk, cardWidth);
    EXPECT_LE(window->texts().takenCards().trickDisplayX(31) + shrunk, 1024);
    for (int i = 0; i < 31; ++i)
        EXPECT_GE(window->texts().takenCards().trickDisplayX(i + 1) - window->texts().takenCards().trickDisplayX(i),
                  shrunk / 4)
            << i;

    // A defenders' side without a trick shows no card; a declarer without
    // one still shows the skat.
    window->texts().takenCards().prepareTrickDisplay(1, pileOf(10, 0));
    EXPECT_TRUE(window->texts().takenCards().trickDisplayCards().empty());
    window->texts().takenCards().prepareTrickDisplay(0, pileOf(0, 10));
    EXPECT_EQ(window->texts().takenCards().trickDisplayCards().size(), 2u);
}

// The settlement holds the game a moment so that the row of tricks shows
// before the panel: play delay / 100 + 10 ms, none in Ramsch (no row).
TEST_F(GameWindow, TheSettlementPausesForTheRowOfTricks)
{
    class SleepRecording : public TABLE_SERVICES {
    public:
        void sleepMs(int ms) override { slept.push_back(ms); }
        std::vector<int> slept;
    };
    auto services = std::make_shared<SleepRecording>();
    installTableServices(services);
    dealGrandWithSpadeLead(server->table);
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 1000; });
    std::shared_ptr<TABLE_WINDOWS> windows = tableWindows();
    std::thread([&] { windows->onSettlement(); }).join();
    EXPECT_EQ(services->slept, std::vector<int>{20});
    services->slept.clear();
    server->table.changeState([](TableState& state) { state.record.SPIELART.SPIEL_TYP = GAME_RAMSCH; });
    std::thread([&] { windows->onSettlement(); }).join();
    EXPECT_TRUE(services->slept.empty());
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 0; });
    QTest::qWait(10);
    installTableServices(nullptr);
}

namespace {

// A pile of a game cut short: the skat and one trick for the declarer (35
// points), one trick for the defenders (21).
STAPEL pileOf35To21()
{
    STAPEL pile;
    pile.setSkat(SKAT(cardIdFromCode("K1"), cardIdFromCode("K7"))); // 10 points
    STICH taken;
    for (const char* code : {"PA", "P1", "PK"}) // 25 points for the declarer
        taken.addCard(cardIdFromCode(code));
    pile.addToParty(PARTY_DECLARER, taken, SEAT_0, SEAT_1);
    STICH lost;
    for (const char* code : {"HA", "H1", "H7"}) // 21 points for the defenders
        lost.addCard(cardIdFromCode(code));
    pile.addToParty(PARTY_DEFENDERS, lost, SEAT_1, SEAT_2);
    return pile;
}

} // namespace

// The row names the card points of both sides; null and Ramsch games keep
// their piles instead of the row.
TEST_F(GameWindow, TheSettlementRowShowsTheCardPointsOutsideNullAndRamsch)
{
    dealGrandWithSpadeLead(server->table);
    SKATTISCH_SERVER& table = server->table;
    table.changeState([](TableState& state) { state.record.ALLEIN = 1; });
    const STAPEL pile = pileOf35To21();
    table.setCurrentIndex(STATE_ABRECHNUNG);
    const std::wstring points = skat::text(TextKey::Stapel_Punkte);
    window->texts().takenCards().prepareTrickDisplay(0, pile);
    EXPECT_NE(window->texts().takenCards().trickDisplayCaption(TableSnapshot(table)).find(L"35 : 21 " + points),
              std::wstring::npos)
        << "the declarer's side first";
    window->texts().takenCards().prepareTrickDisplay(1, pile);
    EXPECT_NE(window->texts().takenCards().trickDisplayCaption(TableSnapshot(table)).find(L"21 : 35 " + points),
              std::wstring::npos);

    const struct {
        GameType type;
        int state;
        bool row;
    } cases[] = {
        {GAME_GRAND, STATE_ABRECHNUNG, true},        {GAME_HEARTS, STATE_ABRECHNUNG, true},
        {GAME_NULL, STATE_ABRECHNUNG, false},        {GAME_RAMSCH, STATE_ABRECHNUNG, false},
        {GAME_GRAND, STATE_KARTE_AUSSPIELEN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        table.changeState([&c](TableState& state) { state.record.SPIELART.SPIEL_TYP = c.type; });
        table.setCurrentIndex(c.state);
        EXPECT_EQ(window->texts().takenCards().settlementRowShown(TableSnapshot(table)), c.row);
    }
}

// A side that gave the game up ("Schenken/Legen") left every trick still to
// come to the other side: the row's caption counts the cards no trick took
// (left in the hands or in the trick cut short) to that side, so that both
// sides make the deck's 120, as the settlement's Schneider and Schwarz of a
// given-up game read (the value was Schwarz beside "0 : 20").
TEST_F(GameWindow, AfterGivingUpTheCardsLeftCountForTheOtherSide)
{
    dealGrandWithSpadeLead(server->table);
    SKATTISCH_SERVER& table = server->table;
    const STAPEL pile = pileOf35To21();
    const std::wstring points = skat::text(TextKey::Stapel_Punkte);
    const struct {
        const char* name;
        bool declarerGaveUp;
        bool defendersGaveUp;
        const wchar_t* declarerRow; // the declarer's side first
        const wchar_t* defendersRow;
    } cases[] = {
        {"played to its end", false, false, L"35 : 21 ", L"21 : 35 "},
        {"the declarer gave up", true, false, L"35 : 85 ", L"85 : 35 "},
        {"the defenders gave up", false, true, L"99 : 21 ", L"21 : 99 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table.changeState([&c](TableState& state) {
            state.record.ALLEIN = 1;
            state.record.ALSP_AUFGEGEBEN = c.declarerGaveUp;
            state.record.GEGNER_AUFGEGEBEN = c.defendersGaveUp;
        });
        table.setCurrentIndex(STATE_ABRECHNUNG);
        for (const int party : {0, 1}) {
            window->texts().takenCards().prepareTrickDisplay(party, pile);
            const std::wstring caption = window->texts().takenCards().trickDisplayCaption(TableSnapshot(table));
            EXPECT_NE(caption.find((party == 0 ? c.declarerRow : c.defendersRow) + points), std::wstring::npos)
                << vordix::toUtf8(caption);
        }
    }
}

// A game cut short ("Schenken", laying the cards down) is settled with
// cards left in every hand and, cut short in a trick, a card in it: the row
// of taken cards lies where the own hand does and the settlement's panel
// over the middle, so no hand and no card of the unfinished trick shows
// while the row does (a null game has no row and keeps the hands; its
// trick lies under the panel and is not drawn). Whatever starts the next
// game shows the hands again.
TEST_F(GameWindow, HandsLeftAtASettlementHideBehindTheRowUntilTheNextGame)
{
    SKATTISCH_SERVER& table = server->table;
    std::shared_ptr<TABLE_WINDOWS> windows = tableWindows();
    auto shown = [](const VORDIX_IMAGEVIEW* card) {
        const auto* widget = card ? dynamic_cast<const QWidget*>(card->implementor().get()) : nullptr;
        return widget && widget->isVisible();
    };
    auto shownCards = [&](int view) {
        int count = 0;
        for (const auto& card : window->views().handViews()[view].cardViews())
            count += shown(card.get()) ? 1 : 0;
        return count;
    };
    // The spade ace the right seat led.
    auto trickCardShown = [&] { return shown(window->views().trickCards().view(0)); };
    auto settle = [&](GameType type) {
        dealGrandWithSpadeLead(table);
        window->views().attachSeats();
        window->windowController()->updateView();
        ASSERT_TRUE(trickCardShown()) << "the trick's first card on the table";
        table.changeState([type](TableState& state) {
            state.record.SPIELART.SPIEL_TYP = type;
            state.record.ALLEIN = SEAT_1;
        });
        table.setCurrentIndex(STATE_ABRECHNUNG);
        std::thread([&] { windows->onSettlement(); }).join();
        QTest::qWait(10);
    };
    struct NextGame {
        const char* name;
        std::function<void()> start;
    };
    const NextGame nextGames[] = {
        {"a new deal", [&] { windows->dealCards(0); }},
        // ("Wiederholen": no cut, the new game and then the hands.)
        {"the deal repeated",
         [&] {
             table.setCurrentIndex(STATE_NEUES_SPIEL);
             windows->setInputMode(INPUT_NEW_GAME);
             windows->updateView();
             for (Seat seat = SEAT_0; seat < 3; ++seat)
                 windows->setHand(seat, table_test::DEAL[seat]);
         }},
    };
    for (const NextGame& next : nextGames) {
        SCOPED_TRACE(next.name);
        settle(GAME_GRAND);
        for (int view = 0; view < 3; ++view) {
            EXPECT_GT(window->views().handViews()[view].cardViews().size(), 0u) << view;
            EXPECT_EQ(shownCards(view), 0) << view;
        }
        EXPECT_FALSE(trickCardShown()) << "the unfinished trick's card";
        next.start();
        QTest::qWait(10);
        for (int view = 0; view < 3; ++view) {
            EXPECT_GT(shownCards(view), 0) << view;
            EXPECT_EQ(shownCards(view), static_cast<int>(window->views().handViews()[view].cardViews().size())) << view;
        }
    }
    settle(GAME_NULL);
    for (int view = 0; view < 3; ++view)
        EXPECT_GT(shownCards(view), 0) << "a null game's settlement shows no row, view " << view;
    EXPECT_FALSE(trickCardShown()) << "under the settlement's panel";
}

// Seat labels, the centred box and balloons keep inside the client area,
// sized from their measured text.
TEST_F(GameWindow, TableTextsKeepInsideTheWindow)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    VORDIX_BITMAP target;
    VORDIX_ZEICHENBEREICH area(&target, 1024, 768);
    area.beginPaint();
    auto inside = [](const RECTANGLE& r) {
        return r.width > 0 && r.x >= 4 && r.y >= 0 && r.x + r.width <= 1020 && r.y + r.height <= 768;
    };
    const std::wstring longText = L"Ein sehr langer Name, der weit über den Rand hinaus reichen würde";
    for (Seat seat = SEAT_0; seat < 3; ++seat) {
        SCOPED_TRACE(seat);
        VORDIX_TEXT label;
        label.text = longText;
        label.size = 17;
        EXPECT_TRUE(
            inside(window->texts().labels().drawSeatLabel(TableSnapshot(server->table), label, seat, area, -20)));
        SeatText balloon;
        balloon.shown = true;
        balloon.seat = seat;
        balloon.text = longText;
        const RECTANGLE box = window->texts().paintBalloon(TableSnapshot(server->table), area, balloon, true);
        EXPECT_TRUE(inside(box));
        EXPECT_GE(box.height, 20 * 3 + 34) << "three wrapped lines at least";
    }
    VORDIX_TEXT line;
    line.text = L" Du spielst Grand Hand Schneider angesagt Kontra von Torvo, Re ";
    const RECTANGLE box = window->texts().labels().drawCentredBoxedText(line, area);
    EXPECT_TRUE(inside(box));
    EXPECT_EQ(line.red, 500) << "the boxed text is always grey";
    area.endPaint();
}

// While the user chooses between the skat and a hand game, and while putting
// cards away, the other seats' names and roles stand clear of the buttons
// below them.
TEST_F(GameWindow, SeatLabelsClearTheTakeSkatButtons)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    const struct {
        InputMode mode;
        std::vector<int> buttons;
    } cases[] = {{INPUT_SKAT_OR_HAND, {BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND}}, {INPUT_PUT_AWAY, {BUTTON_PUT_AWAY}}};
    for (const auto& c : cases)
        for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
            SCOPED_TRACE(c.mode);
            SCOPED_TRACE(size.width());
            window->windowController()->setMode(c.mode);
            window->resize(size.width(), size.height());
            QTest::qWait(10);
            forOtherSeats(size, [&](Seat seat, int position, VORDIX_ZEICHENBEREICH& area) {
                SCOPED_TRACE(seat);
                VORDIX_TEXT role;
                role.size = 13;
                role.text = table_texts::seatRoleText(TableSnapshot(server->table), c.mode, position);
                ASSERT_FALSE(role.text.empty());
                const RECTANGLE box =
                    window->texts().labels().drawSeatLabel(TableSnapshot(server->table), role, seat, area, 0);
                for (int index : c.buttons) {
                    const SKAT_BUTTON& b = window->buttons()[index];
                    const bool apart =
                        box.x + box.width <= b.x() || b.x() + b.drawnWidth() <= box.x || box.y + box.height <= b.y();
                    EXPECT_TRUE(apart) << "button " << index << " at " << b.x() << "," << b.y() << " under the role at "
                                       << box.x << "," << box.y << " " << box.width << "x" << box.height;
                }
            });
        }
}

// The two other players' names stand below their fans, whole: no card of
// the seat's fan lies over its name, in the themes with name labels, on the
// table's own size and on a wide screen.
TEST_F(GameWindow, SeatNamesStandClearOfTheirFans)
{
    USER_PREFS& prefs = USER_PREFS::instance();
    const int savedTheme = prefs.settings().tableTheme;
    dealGrandWithSpadeLead(server->table);
    window->windowController()->setMode(INPUT_CARD_PLAY);
    for (const int theme : {USER_PREFS::THEME_MOUNTAINS, USER_PREFS::THEME_ISLAND, USER_PREFS::THEME_PUB})
        for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
            SCOPED_TRACE(testing::Message() << "theme " << theme << ", " << size.width());
            testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = theme; });
            window->resize(size.width(), size.height());
            QTest::qWait(10);
            window->views().attachSeats();
            window->windowController()->updateView();
            QTest::qWait(300); // the cards reach their places
            forOtherSeats(size, [&](Seat seat, int position, VORDIX_ZEICHENBEREICH& area) {
                VORDIX_TEXT name;
                name.size = 17;
                name.styleBits = VORDIX_TEXT::BOLD;
                name.text = server->table.playerAtSeat(seat)->name();
                const RECTANGLE box =
                    window->texts().labels().drawSeatLabel(TableSnapshot(server->table), name, seat, area, -20);
                const QPolygonF label(QRectF(box.x, box.y, box.width, box.height));
                for (const auto& card : window->views().handAt(position).cardViews()) {
                    const auto* widget = dynamic_cast<WIN_IMAGEVIEW*>(card->implementor().get());
                    ASSERT_NE(widget, nullptr);
                    EXPECT_FALSE(drawnOutline(*widget, 0).intersects(label))
                        << "seat " << seat << ": the name at " << box.x << "," << box.y << " under a card";
                }
            });
        }
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = savedTheme; });
}

// In the island theme the names are pale yellow: they stand on a dark
// plate, so that they read on the light cloth: the contrast between the
// name's colour and its plate is at least 3 to 1 (relative luminance) for
// the seats' large bold names, 4.5 to 1 for the smaller names under the
// trick piles.
TEST_F(GameWindow, IslandNamesStandOnADarkPlate)
{
    auto luminance = [](double r, double g, double b) { // of 0..1 components
        auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    USER_PREFS& prefs = USER_PREFS::instance();
    const int savedTheme = prefs.settings().tableTheme;
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = USER_PREFS::THEME_ISLAND; });
    prefs.applyThemeColours();
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    window->windowController()->setMode(INPUT_CARD_PLAY);
    const ThemeColour ink = prefs.themeColours();
    const double inkLuminance = luminance(ink.red / 999.0, ink.green / 999.0, ink.blue / 999.0);
    // The island's cloth where the names stand.
    VORDIX_BITMAP target;
    VORDIX_ZEICHENBEREICH area(&target, 1024, 768);
    area.beginPaint();
    VORDIX_AREA cloth;
    cloth.setColor(110, 525, 510);
    cloth.fillRect(area, {0, 0, 1024, 768});
    std::vector<std::pair<RECTANGLE, double>> boxes; // with the contrast needed
    for (Seat seat = SEAT_0; seat < 3; ++seat) {
        if (Seating(&server->table, -1).screenPositionOf(seat) == 1)
            continue;
        VORDIX_TEXT name;
        name.size = 17;
        name.styleBits = VORDIX_TEXT::BOLD;
        name.setColor(ink.red, ink.green, ink.blue);
        name.text = server->table.playerAtSeat(seat)->name();
        boxes.push_back(
            {window->texts().labels().drawSeatLabel(TableSnapshot(server->table), name, seat, area, -20), 3.0});
    }
    boxes.push_back(
        {window->views().pileView().drawLabel(area, {server->table.playerAtSeat(SEAT_1)->name(), 180, 660}), 4.5});
    area.endPaint();
    auto* platform = dynamic_cast<WIN_BITMAP*>(target.implementor());
    ASSERT_TRUE(platform && platform->image());
    const QImage picture = *platform->image();
    for (const auto& [box, needed] : boxes) {
        // The plate: the darker quarter of the box's pixels (the rest may be the name).
        std::vector<double> plate;
        for (int y = box.y + 1; y < box.y + box.height - 1; ++y)
            for (int x = box.x + 1; x < box.x + box.width - 1; ++x) {
                const QColor c = picture.pixelColor(x, y);
                plate.push_back(luminance(c.redF(), c.greenF(), c.blueF()));
            }
        ASSERT_FALSE(plate.empty());
        std::sort(plate.begin(), plate.end());
        const double under = plate[plate.size() / 4];
        EXPECT_GE((inkLuminance + 0.05) / (under + 0.05), needed) << "name " << inkLuminance << ", plate " << under;
    }
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.tableTheme = savedTheme; });
    prefs.applyThemeColours();
}

// What a seat says shows in its balloon, sent from the table's worker;
// hiding the talk clears the balloons and the message in the middle.
TEST_F(GameWindow, TableTalkShowsInTheSeatsBalloonsAndGoes)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    std::shared_ptr<TABLE_WINDOWS> windows = tableWindows();
    std::thread([&] {
        windows->showOverlay(L"kontra", SEAT_0, 0, false);
        windows->showOverlay(L"ramsch", SEAT_NONE, 0, true);
    }).join();
    QTest::qWait(10);
    EXPECT_TRUE(window->texts().balloons().seatTexts()[0].shown);
    EXPECT_EQ(window->texts().balloons().seatTexts()[0].text, skat::text(TextKey::Sprechblase_Kontra));
    EXPECT_FALSE(window->texts().balloons().seatTexts()[1].shown);
    EXPECT_TRUE(window->windowController()->overlayMessage().shown);
    std::thread([&] { windows->hideOverlay(); }).join();
    QTest::qWait(10);
    EXPECT_FALSE(window->texts().balloons().seatTexts()[0].shown);
    EXPECT_FALSE(window->windowController()->overlayMessage().shown);
}

// The others' last words of the bidding ("Ich bin weg!") stand beside their
// hands, over the skat's places: they go when the user takes up the skat,
// and stay gone while the two cards are put away.
TEST_F(GameWindow, TheBiddingBalloonsGoWhenTheUserTakesUpTheSkat)
{
    dealGrandWithSpadeLead(server->table);
    window->views().attachSeats();
    for (const int seat : {0, 2})
        window->texts().balloons().showSeatText(seat, skat::text(TextKey::Sprechblase_IchBinWeg));
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    c.takeUpSkat(SKAT());
    for (const SeatText& balloon : window->texts().balloons().seatTexts())
        EXPECT_FALSE(balloon.shown) << balloon.seat;
    window->texts().balloons().showSeatText(0, skat::text(TextKey::Sprechblase_IchBinWeg));
    c.beginDiscard();
    EXPECT_EQ(c.input().mode, INPUT_PUT_AWAY);
    for (const SeatText& balloon : window->texts().balloons().seatTexts())
        EXPECT_FALSE(balloon.shown) << balloon.seat;
}

// The status text beside the table: an exercise's commentary by phase and
// trick; an ordinary game without the analysis shows nothing.
TEST_F(GameWindow, TheStatusTextFollowsTheExerciseCommentary)
{
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    table.changeState([](TableState& state) {
        nameExerciseTexts(state);
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) {
            mode.exerciseFlag = true;
            mode.deviationIndex = -1;
        });
    });
    const struct {
        int state;
        int deviation;
        std::wstring text;
    } cases[] = {
        {STATE_REIZEN, -1, L"Text 3"},    {STATE_SPIEL_ANSAGEN, -1, L"Text 4"}, {STATE_KARTE_AUSSPIELEN, -1, L"Text 5"},
        {STATE_KARTE_AUSSPIELEN, 0, L""}, {STATE_ABRECHNUNG, -1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        table.setCurrentIndex(c.state);
        table.changeState([&c](TableState& state) {
            testsupport::changeMode(state.modus,
                                    [&c](SPIELMODUS::Settings& mode) { mode.deviationIndex = c.deviation; });
        });
        EXPECT_EQ(window->texts().status().composeStatusText(TableSnapshot(table),
                                                             window->windowController()->isAnalysisShown()),
                  c.text);
    }
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) { mode.exerciseFlag = false; });
    });
    table.setCurrentIndex(STATE_REIZEN);
    window->windowController()->setAnalysisShown(false);
    window->texts().status().setStatusText(L"earlier");
    window->updateInfoText();
    EXPECT_EQ(
        window->texts().status().composeStatusText(TableSnapshot(table), window->windowController()->isAnalysisShown()),
        L"");
    EXPECT_EQ(window->texts().status().statusText(), L"earlier") << "the stored text is left as it was";
}

// While the status text is shown (an exercise's commentary) the tutor's
// figure stands behind it at the window's bottom left and looks over it;
// without a text it is not there.
TEST_F(GameWindow, TheTutorsPictureStandsBehindTheStatusText)
{
    BILDER::instance().loadAssistantImages(); // as the program's start does
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    table.changeState(nameExerciseTexts);
    table.setCurrentIndex(STATE_REIZEN);
    auto cornerAboveTheText = [&] {
        window->invalidate();
        QTest::qWait(20);
        return grabbed().copy(4, 768 - 204, 130, 204 - 127);
    };
    const QImage without = cornerAboveTheText();
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) { mode.exerciseFlag = true; });
    });
    window->windowController()->setInfoTextShown(true);
    window->updateInfoText();
    ASSERT_FALSE(window->texts().status().statusText().empty());
    const QImage with = cornerAboveTheText();
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            changed += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changed, 1000) << "the figure's head and hat over the text";
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) { mode.exerciseFlag = false; });
    });
    window->windowController()->setInfoTextShown(false);
    window->texts().status().setStatusText(L"");
    EXPECT_EQ(cornerAboveTheText(), without);
}

// A game read back at the next start comes back with what stood beside the
// table: an exercise on its stored play with its commentary and the tutor's
// figure, as when it was started; one that left its stored play, or a free
// game, without them.
TEST_F(GameWindow, AResumedExerciseBringsBackItsCommentaryAndTheTutor)
{
    BILDER::instance().loadAssistantImages();
    DrawnElements::enableForTests(true);
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    LOCAL_TISCH_BEOBACHTER observer(table);
    const struct {
        const char* name;
        bool exercise;
        int deviation;
        int state;
        bool shown;
    } cases[] = {
        {"exercise in the bidding", true, -1, STATE_REIZEN, true},
        {"exercise in card play", true, -1, STATE_KARTE_AUSSPIELEN, true},
        {"exercise off its stored play", true, 0, STATE_KARTE_AUSSPIELEN, false},
        {"free game", false, -1, STATE_KARTE_AUSSPIELEN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window as the program's start opens it: nothing beside the table.
        window->windowController()->setInfoTextShown(false);
        window->texts().status().setStatusText(L"");
        table.changeState([&c](TableState& state) {
            nameExerciseTexts(state);
            testsupport::changeMode(state.modus, [&c](SPIELMODUS::Settings& mode) {
                mode.exerciseFlag = c.exercise;
                mode.freeGame = true;
                mode.deviationIndex = c.deviation;
            });
        });
        table.setCurrentIndex(c.state);
        observer.handleEvent(GAME_RESUMED);
        QTest::qWait(20);
        window->invalidate();
        QTest::qWait(20);
        EXPECT_EQ(window->sidePanelShown(), c.shown);
        EXPECT_EQ(!window->texts().status().statusText().empty(), c.shown) << "the commentary";
        const std::vector<DrawnElement> drawn = DrawnElements::active()->all();
        const bool tutor = std::any_of(drawn.begin(), drawn.end(),
                                       [](const DrawnElement& e) { return e.kind == "panel" && e.name == "tutor"; });
        EXPECT_EQ(tutor, c.shown) << "the tutor's figure";
    }
    DrawnElements::enableForTests(false);
}

// Kontra and Re stand beside the declarer's label, inside the client area,
// for a declarer at every place of the table.
TEST_F(GameWindow, KontraAndReStandInsideTheWindowBesideTheDeclarer)
{
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    for (Seat declarer = SEAT_0; declarer < 3; ++declarer) {
        table.changeState([declarer](TableState& state) { state.record.ALLEIN = declarer; });
        for (int index : {BUTTON_KONTRA, BUTTON_RE}) {
            SCOPED_TRACE(declarer * 100 + index);
            window->texts().labels().placeKontraRe(TableSnapshot(table), index);
            const SKAT_BUTTON& button = window->buttons()[index];
            EXPECT_GE(button.x(), 4);
            EXPECT_LE(button.x() + button.drawnWidth(), 1020);
            EXPECT_GE(button.y(), 4);
            EXPECT_LE(button.y(), 768 - 20);
        }
    }
    // A declarer opposite the user puts Kontra 40 pixels left of its label offset.
    table.changeState([](TableState& state) { state.record.ALLEIN = 0; });
    window->texts().labels().placeKontraRe(TableSnapshot(table), BUTTON_KONTRA);
    EXPECT_EQ(window->buttons()[BUTTON_KONTRA].x(),
              window->texts().labels().promptButtonOffsetX(TableSnapshot(table), 0)
                  + window->geometry().layout[TableLayout::MIDDLE_X] + window->geometry().originX - 40);
}

// Help in a game of the sheet asks first, with the change-game-state
// question over the window, whether the game may become a free game; only
// "Weiter" makes it one (by pub rules), and a free game is not asked again.
TEST_F(GameWindow, TheFreeGameWarningIsTheChangeOfGameStateQuestion)
{
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previous = vordix::setMessageSink(sink);
    SKATTISCH_SERVER& table = server->table;
    const struct {
        const char* button; // null: closed by its frame
        bool free;
    } cases[] = {{"F_wfs_weiter", true}, {"F_wfs_abbr", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "closed");
        table.changeState([](TableState& state) {
            testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) {
                mode.mode = MODE_NEXT_OF_LIST;
                mode.freeGame = false;
            });
            state.record.ruleSet = RULESET_INTERNATIONAL;
        });
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* question = QApplication::activeModalWidget();
            if (!question)
                return;
            title = question->windowTitle();
            if (c.button)
                question->findChild<QAbstractButton*>(c.button)->click();
            else
                question->close();
        });
        table.confirmInterruption();
        EXPECT_EQ(title, QString::fromUtf8("Spielstatus ändern"));
        EXPECT_EQ(table_test::modusOf(table).freeGame(), c.free);
        EXPECT_EQ(table.recordCopy().ruleSet == RULESET_PUB, c.free);
    }
    table.changeState([](TableState& state) { state.modus.setFreeGame(true); });
    bool asked = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* question = QApplication::activeModalWidget()) {
            asked = true;
            question->close();
        }
    });
    table.confirmInterruption();
    EXPECT_FALSE(asked) << "a free game is not asked again";
    vordix::setMessageSink(previous);
    EXPECT_TRUE(sink->texts.empty()) << "no message box besides the question";
}

// In a network game the announcement panels keep their proposal button; a
// press on it, or on the calculator's, is refused with the message that a
// network game has no aids, and the game stays as it was.
TEST_F(GameWindow, TheProposalIsRefusedWithAWordInANetworkGame)
{
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    table.setPlayer(2, PLAYER_KIND_REMOTE);
    ASSERT_TRUE(table.isNetworkGame());
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previous = vordix::setMessageSink(sink);
    for (VORDIX_DIALOG* panel : std::initializer_list<VORDIX_DIALOG*>{window->tableDialogs()->announce.get(),
                                                                      window->tableDialogs()->announceHand.get()}) {
        const int proposal = panel == window->tableDialogs()->announce.get() ? int{DIALOG_SPIEL_EINFACH::PROPOSAL}
                                                                             : int{DIALOG_SPIEL_HAND::PROPOSAL};
        panel->implementor()->show();
        auto* widget = dynamic_cast<QWidget*>(panel->implementor().get());
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : widget->findChildren<QAbstractButton*>())
            if (ControlIds::idOf(b->objectName()) == proposal)
                button = b;
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        sink->clear();
        button->click();
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->texts[0], skat::text(TextKey::Alert_Netzwerkspiel_Keine_Hilfestellungen));
        EXPECT_FALSE(table_test::modusOf(table).freeGame());
        panel->implementor()->hide();
    }
    DIALOG_REIZWERTE_KALKULATOR calculator;
    sink->clear();
    calculator.onCommand(DIALOG_REIZWERTE_KALKULATOR::PROPOSAL);
    EXPECT_EQ(sink->texts.size(), 1u);
    EXPECT_FALSE(table_test::modusOf(table).freeGame());
    vordix::setMessageSink(previous);
    table.standardSeating();
}

// The calculator's proposal asks the same question; hints come only when the
// game became a free game.
TEST_F(GameWindow, TheCalculatorsProposalShowsHintsOnlyInAFreeGame)
{
    SKATTISCH_SERVER& table = server->table;
    DIALOG_REIZWERTE_KALKULATOR calculator;
    // In a game of the list the user is asked; "Weiter" makes it free.
    table.setCurrentIndex(STATE_REIZEN);
    for (const auto& [button, free] : {std::pair{"F_wfs_weiter", true}, std::pair{"F_wfs_abbr", false}}) {
        SCOPED_TRACE(button);
        table.changeState([](TableState& state) {
            testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) {
                mode.mode = MODE_NEXT_OF_LIST;
                mode.freeGame = false;
            });
        });
        window->windowController()->setAnalysisShown(false);
        QTimer::singleShot(0, [button = button] {
            if (QWidget* question = QApplication::activeModalWidget())
                question->findChild<QAbstractButton*>(button)->click();
        });
        calculator.onCommand(DIALOG_REIZWERTE_KALKULATOR::PROPOSAL);
        EXPECT_EQ(table_test::modusOf(table).freeGame(), free);
        EXPECT_EQ(window->windowController()->isAnalysisShown(), free);
    }
    // Between games nothing could become free: nobody is asked.
    table.setCurrentIndex(STATE_NONE);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (QWidget* question = QApplication::activeModalWidget()) {
            asked = true;
            question->findChild<QAbstractButton*>("F_wfs_abbr")->click();
        }
    });
    calculator.onCommand(DIALOG_REIZWERTE_KALKULATOR::PROPOSAL);
    QTest::qWait(20);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(table_test::modusOf(table).freeGame());
    EXPECT_FALSE(window->windowController()->isAnalysisShown());
}
