// The table server: its queue and on-demand worker, the start-up load with
// the resume of a saved game, the history sheet and the start commands with
// scripted answers to their questions.

#include "skat/engine/SheetServices.h"
#include "skat/net/ServerDialogs.h"
#include "skat/net/SkatServer.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScratchDataHome.h"
#include "tests/support/UserNames.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <unistd.h>

using namespace table_test;
namespace fs = std::filesystem;

namespace {

// Forehand of the first game of an empty sheet is seat 2.
constexpr Seat V = SEAT_2, M = SEAT_0, H = SEAT_1;

// Answers the server's questions from a script and logs every question.
class ScriptedDialogs : public SERVER_DIALOGS {
public:
    bool askStartNewSheet(int rows) override { return answer("sheet:" + std::to_string(rows)); }
    bool askOpenSheet() override { return answer("open"); }
    bool askLeaveGame(LeaveQuestion question) override { return answer("leave:" + std::to_string(question)); }
    int runFreeGameDialog(Seat proposed) override
    {
        log("free:" + std::to_string(proposed));
        return freeGameSeat;
    }
    void notAvailable(const std::wstring&) override { log("unavailable"); }
    void refreshStartState() override { ++refreshes; }
    void currentSheetKept(const std::wstring& name, const std::wstring& path) override
    {
        log("kept:" + vordix::toUtf8(name));
        std::lock_guard lock(mutex);
        keptAt.push_back(path);
    }
    void currentSheetNotKept(const std::wstring& name) override { log("not kept:" + vordix::toUtf8(name)); }
    void networkNotice(NetworkNotice notice) override { log("notice:" + std::to_string(notice)); }

    std::vector<std::string> asked()
    {
        std::lock_guard lock(mutex);
        return questions;
    }
    std::deque<bool> answers; // missing answers are "yes"
    int freeGameSeat = -1;
    std::vector<std::wstring> keptAt;
    std::atomic<int> refreshes{0};

private:
    bool answer(const std::string& question)
    {
        log(question);
        std::lock_guard lock(mutex);
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void log(const std::string& question)
    {
        std::lock_guard lock(mutex);
        questions.push_back(question);
    }
    std::mutex mutex;
    std::vector<std::string> questions;
};

void script(Seat seat, int limit, GameType type)
{
    SeatScript& s = seatScripts()[static_cast<std::size_t>(seat)];
    s.bidLimit = limit;
    s.type = type;
    s.winLevel = WIN_LEVEL_WITH_SKAT;
}

// Forehand plays diamonds for 18; the others pass.
void scriptDiamondsGame()
{
    seatScripts() = {};
    script(V, 18, GAME_DIAMONDS);
    script(M, 0, GAME_CLUBS);
    script(H, 0, GAME_HEARTS);
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test gets a data folder of its own and a fresh server whose tables
// have computer players (or a human in slot 0 answered by nobody, which
// keeps a game loop running) and a recording observer.
class ServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        sheets = home / "SKAT" / "Spiellisten";
        installTableServices(services);
        installServerDialogs(dialogs);
        setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
        scriptDiamondsGame();
        server = std::make_unique<SKAT_SERVER>();
        server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });
    }
    void TearDown() override
    {
        server.reset();
        setComputerLogicFactory({});
        installServerDialogs(nullptr);
        installTableServices(nullptr);
    }

    void setUpTable(SKATTISCH_SERVER& table)
    {
        for (int slot = 0; slot < 3; ++slot)
            table.setPlayer(slot, slot == 0 && humanInSlot0 ? PLAYER_KIND_HUMAN : PLAYER_KIND_COMPUTER);
        table.setFixedSeed(4711);
        table.setSavesFiles(savesFiles);
        table.observers().clear();
        auto recording = std::make_unique<RecordingObserver>(table);
        observer = recording.get();
        observer->onEvent = [this, &table](int event, int) {
            if (event != GAME_FINISHED && event != ALL_PASSED)
                return;
            {
                std::lock_guard lock(mutex);
                finished.push_back(table.recordCopy());
            }
            table.stopGameLoop();
        };
        table.observers().add(std::move(recording));
    }

    // The program starts again (its start-up load) with this test's services.
    void restart()
    {
        server.reset();
        installTableServices(services);
        setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
        scriptDiamondsGame();
        server = std::make_unique<SKAT_SERVER>();
        server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });
        server->commands().loadRunningGame();
    }

    std::vector<SPIELSTRUCT> finishedGames()
    {
        std::lock_guard lock(mutex);
        return finished;
    }
    SKATTISCH_SERVER& table() { return *server->serverTable(); }

    testsupport::ScratchDataHome dataHome{std::string("skat-server-")
                                          + testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path home = dataHome.path();
    fs::path sheets;
    std::shared_ptr<TestServices> services = std::make_shared<TestServices>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<SKAT_SERVER> server;
    RecordingObserver* observer = nullptr;
    bool humanInSlot0 = false;
    bool savesFiles = false;
    std::mutex mutex;
    std::vector<SPIELSTRUCT> finished;
};

// --- queue and worker ----------------------------------------------------------

SKAT_NETWORKMESSAGE requestNumbered(int n)
{
    SKAT_NETWORKMESSAGE message(PLAYER_ACTION_REQUEST);
    message.event = n; // only a tag here: there is no table to run it
    return message;
}

TEST_F(ServerTest, WorkerRunsMessagesInOrderOneAtATimeAndStartsOnDemand)
{
    std::mutex logMutex;
    std::vector<int> order;
    std::atomic<int> inside{0}, mostInside{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server->queue().setInspector([&](const SKAT_NETWORKMESSAGE& message) {
        const int now = ++inside;
        mostInside = std::max(mostInside.load(), now);
        if (message.event == 1)
            released.wait(); // the next messages arrive while the worker is busy
        {
            std::lock_guard lock(logMutex);
            order.push_back(message.event);
        }
        --inside;
    });
    EXPECT_FALSE(server->queue().isWorkerRunning());
    EXPECT_EQ(server->queue().workersStarted(), 0); // no idle thread before the first message
    for (int n = 1; n <= 3; ++n)
        server->queue().queueMessage(requestNumbered(n));
    EXPECT_TRUE(server->queue().isWorkerRunning());
    release.set_value();
    server->queue().waitUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(server->queue().workersStarted(), 1);

    // After the worker found the queue empty, the next message starts a new one.
    server->queue().queueMessage(requestNumbered(4));
    server->queue().waitUntilIdle();
    EXPECT_EQ(server->queue().workersStarted(), 2);

    // Four threads queue at once: each one's messages keep their order and
    // never two workers run.
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                server->queue().queueMessage(requestNumbered(1000 * (t + 1) + i));
        });
    for (std::thread& sender : senders)
        sender.join();
    server->queue().waitUntilIdle();
    EXPECT_EQ(mostInside.load(), 1);
    ASSERT_EQ(order.size(), 204u);
    std::array<int, 4> last{-1, -1, -1, -1};
    for (std::size_t i = 4; i < order.size(); ++i) {
        const int thread = order[i] / 1000 - 1;
        ASSERT_GE(thread, 0);
        EXPECT_GT(order[i] % 1000, last[static_cast<std::size_t>(thread)]);
        last[static_cast<std::size_t>(thread)] = order[i] % 1000;
    }
}

// A table is replaced (here: by none, as the server ends) only after the
// worker has handled the messages queued for it.
TEST_F(ServerTest, TheTableGoesOnlyAfterTheWorkerHandledItsMessages)
{
    server->prepareLocalTable();
    SKATTISCH* const table = server->currentTable();
    ASSERT_NE(table, nullptr);
    std::atomic<bool> inside{false};
    std::vector<SKATTISCH*> seen;
    SKAT_SERVER* const ending = server.get();
    server->queue().setInspector([&, ending](const SKAT_NETWORKMESSAGE&) {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen.push_back(ending->currentTable());
    });
    server->queue().queueMessage(requestNumbered(1));
    server->queue().queueMessage(requestNumbered(2));
    ASSERT_TRUE(eventually([&] { return inside.load(); }));
    server.reset();
    EXPECT_EQ(seen, (std::vector<SKATTISCH*>{table, table}));
}

TEST_F(ServerTest, TableEventWithoutTableIsDroppedAndReleasesTheWaitingLoop)
{
    ASSERT_EQ(server->currentTable(), nullptr);
    SKAT_NETWORKMESSAGE event(TABLE_NOTIFICATION);
    event.event = NEW_GAME;
    // Would wait for ever if the dropped event were not counted as handled.
    EVENT_HANDOFF::instance().postAndWait(
        [&] {
            server->queue().queueMessage(event);
            return true;
        },
        [] { return false; });
    server->queue().waitUntilIdle();
    // The same for an event the local table handed over as a value; a
    // request without a table is dropped without a word.
    EVENT_HANDOFF::instance().postAndWait(
        [&] { return server->queue().queueLocal(LocalTableCall::eventOf(0, CARD_PLAYED, 1)); }, [] { return false; });
    server->queue().queueLocal(LocalTableCall::requestOf(0, 0, REQUEST_PLAY_CARD));
    server->queue().waitUntilIdle();
    EXPECT_EQ(server->currentTable(), nullptr);
}

// --- start-up ----------------------------------------------------------------------

// Plays gamesBefore + 1 diamonds games uninterrupted (their records are
// returned), then the same games again until the program shuts down in the
// fifth card request of the last one, which leaves the running game and the
// sheet with the earlier games where start-up looks for them.
std::vector<SPIELSTRUCT> saveGameInCardPlay(int gamesBefore = 0, const std::wstring& sheetName = L"Aktuell.skt")
{
    std::vector<SPIELSTRUCT> uninterrupted;
    {
        TableHarness harness;
        for (int game = 0; game <= gamesBefore; ++game)
            harness.scriptDeal(DEAL, V);
        scriptDiamondsGame();
        harness.stopAfterGames = gamesBefore + 1;
        setNextOfList(*harness.table);
        EXPECT_TRUE(harness.playToEnd());
        uninterrupted = harness.settled();
        EXPECT_EQ(uninterrupted.size(), static_cast<std::size_t>(gamesBefore + 1));
    }
    TableHarness harness;
    for (int game = 0; game <= gamesBefore; ++game)
        harness.scriptDeal(DEAL, V);
    scriptDiamondsGame();
    harness.table->setSavesFiles(true);
    harness.table->setRunningGameFile(fileInSheetsFolder(L"LfdSpiel.skt"));
    harness.table->changeState([&](TableState& state) { state.sheet.setFile(fileInSheetsFolder(sheetName)); });
    int cardStates = 0;
    harness.onStateEntered = [&](int index) {
        if (harness.gamesEnded == gamesBefore && index == STATE_KARTE_AUSSPIELEN && ++cardStates == 5) {
            harness.services->closing = true;
            harness.table->stopGameLoop();
        }
    };
    setNextOfList(*harness.table);
    EXPECT_TRUE(harness.playToEnd());
    return uninterrupted;
}

TEST_F(ServerTest, StartUpResumesAGameSavedInCardPlayWithTheSameResultAndKeepsTheEarlierRows)
{
    struct Case {
        int gamesBefore;
        std::wstring sheet; // the sheet in play at the quit: it comes back, not "Aktuell.skt"
    };
    std::vector<Case> cases = {{0, L"Aktuell.skt"}, {2, L"Aktuell.skt"}, {2, L"MeinAbend.skt"}};
    // Lists the user saved under a name as users name them.
    for (const std::wstring& name : testsupport::USER_NAMES)
        cases.push_back({1, name + L".skt"});
    // And names whose bytes are not UTF-8: the running game names them as
    // they are on disk.
    for (const std::wstring& name : testsupport::NON_UTF8_NAMES)
        cases.push_back({1, name + L".skt"});
    for (const Case& c : cases) {
        const int gamesBefore = c.gamesBefore;
        SCOPED_TRACE(testing::Message() << gamesBefore << " " << vordix::toUtf8(c.sheet));
        fs::remove_all(sheets);
        const std::vector<SPIELSTRUCT> uninterrupted = saveGameInCardPlay(gamesBefore, c.sheet);
        ASSERT_TRUE(fs::exists(sheets / "LfdSpiel.skt"));
        // The harness restored the defaults; the server runs with this test's.
        installTableServices(services);
        setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
        scriptDiamondsGame();
        {
            std::lock_guard lock(mutex);
            finished.clear();
        }
        dialogs = std::make_shared<ScriptedDialogs>();
        installServerDialogs(dialogs);
        server = std::make_unique<SKAT_SERVER>();
        server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });

        server->commands().loadRunningGame();
        EXPECT_FALSE(server->commands().noGameResumed());
        ASSERT_NE(server->serverTable(), nullptr);
        ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
        ASSERT_TRUE(table().waitForLoopEnd(20000));
        EXPECT_EQ(finishedGames()[0], uninterrupted.back());
        EXPECT_EQ(observer->codes().front(), GAME_RESUMED);
        // The sheet came from the file: no question, and the earlier games
        // stay before the resumed one.
        EXPECT_EQ(dialogs->asked(), std::vector<std::string>{});
        table().readState([&](const TableState& state) {
            EXPECT_EQ(state.sheet.file().name(), c.sheet);
            ASSERT_EQ(sheetRows(table()), gamesBefore + 1);
            for (int row = 0; row <= gamesBefore; ++row)
                EXPECT_EQ(sheetRow(table(), row).record, uninterrupted[static_cast<std::size_t>(row)]) << row;
        });
        if (c.sheet != L"Aktuell.skt") {
            EXPECT_FALSE(fs::exists(sheets / "Aktuell.skt")) << "no game went into the current sheet";
        }
    }
}

// A sheet of won games under long names with umlauts; a network table's
// sheet when network.
void writeSheet(const VORDIX_FILE& file, int games, bool network)
{
    LISTE sheet;
    if (network)
        sheet.makeNetworkSheet();
    sheet.setFile(file);
    sheet.setPlayerNames({L"Jürgen Weißenböck-Oberhäuser aus Großröhrsdorf am Bö", L"Anna-Lena", L"Zoë", L""});
    SPIELSTRUCT won;
    won.GEREIZT = 18;
    won.ALLEIN = V;
    won.SPIELART = SPIELART(GAME_DIAMONDS, WIN_LEVEL_WITH_SKAT);
    won.SPIELWERT = 18;
    for (int row = 0; row < games; ++row)
        sheet.addGame(won, SPIELKARTEN(), false);
    ASSERT_TRUE(sheet.save());
}

// The sheet in play at the quit is gone, cannot be read or is a network
// table's (the record of its evening): the user is told, the file stays as it
// was and the game goes on in the current sheet.
TEST_F(ServerTest, StartUpGoesOnWithTheCurrentSheetWhenTheSheetInPlayIsGoneOrUnreadable)
{
    struct Case {
        const char* name;
        const char* content;  // null: the file is gone
        bool network = false; // a network table's sheet is written instead
    };
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    for (const Case& c : {Case{"gone", nullptr}, Case{"unreadable", "<Spielliste"}, Case{"network", "", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sheets);
        saveGameInCardPlay(1, L"Zweite.skt");
        fs::remove(sheets / "Zweite.skt");
        if (c.network)
            writeSheet(fileInSheetsFolder(L"Zweite.skt"), 3, true);
        else if (c.content)
            std::ofstream(sheets / "Zweite.skt") << c.content;
        const std::string written = c.content ? readFile(sheets / "Zweite.skt") : std::string();
        installTableServices(services);
        setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
        scriptDiamondsGame();
        humanInSlot0 = true; // the resumed game waits for the user
        server = std::make_unique<SKAT_SERVER>();
        server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });
        sink->clear();
        server->commands().loadRunningGame();
        EXPECT_FALSE(server->commands().noGameResumed());
        const std::wstring path = fileInSheetsFolder(L"Zweite.skt").fullPath();
        const std::wstring told = c.network   ? sheetServices()->networkSheetNotPlayedOnText(L"Zweite.skt")
                                  : c.content ? sheetServices()->sheetInPlayUnreadableText(path, L"Aktuell.skt")
                                              : sheetServices()->sheetInPlayMissingText(path, L"Aktuell.skt");
        EXPECT_EQ(sink->texts, std::vector<std::wstring>{told});
        table().readState([&](const TableState& state) { EXPECT_EQ(state.sheet.file().name(), L"Aktuell.skt"); });
        table().stopGameLoop();
        if (c.content)
            EXPECT_EQ(readFile(sheets / "Zweite.skt"), written);
        else
            EXPECT_FALSE(fs::exists(sheets / "Zweite.skt"));
        EXPECT_FALSE(fs::exists(sheets / "Zweite.skt.unlesbar"));
        server.reset();
        humanInSlot0 = false;
    }
    vordix::setMessageSink(previousSink);
}

// The kill between the running game's save at the settlement and the rename
// of the sheet's save (a window of a few milliseconds per game): the next
// start enters the game, once, and removes what interrupted saves left.
thread_local bool onGameEndThread = false;

int killAtTheSheetsRename(vordix::SaveStep step)
{
    if (step == vordix::SaveStep::Synced && onGameEndThread)
        ::kill(::getpid(), SIGKILL);
    return 0;
}

// A diamonds game dealt with V in forehand on "Aktuell.skt" as it lies on
// disk (none: a new sheet), the running game kept as the program keeps it.
void setUpAGameOnTheCurrentList(TableHarness& harness)
{
    harness.scriptDeal(DEAL, V);
    scriptDiamondsGame();
    harness.table->setSavesFiles(true);
    harness.table->setRunningGameFile(fileInSheetsFolder(L"LfdSpiel.skt"));
    harness.table->sheet().open(fileInSheetsFolder(L"Aktuell.skt"));
}

// Plays a diamonds game on "Aktuell.skt" as it lies on disk (none: a new
// sheet) and kills the process between the running game's save at the
// game's end and the rename of the sheet's save.
void killAtAGamesEnd()
{
    EXPECT_EXIT(
        {
            TableHarness harness;
            setUpAGameOnTheCurrentList(harness);
            // The statistics are saved on the game-end thread just before the sheet.
            harness.services->onSaveStatistics = [] { onGameEndThread = true; };
            vordix::setSaveStepHook(killAtTheSheetsRename);
            setNextOfList(*harness.table);
            harness.playToEnd();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
}

TEST_F(ServerTest, AKillBeforeTheSheetsRenameAtAGamesEndLeavesTheGameOnTheSheetOnce)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    std::vector<SPIELSTRUCT> uninterrupted;
    {
        TableHarness harness;
        harness.scriptDeal(DEAL, V);
        scriptDiamondsGame();
        harness.stopAfterGames = 1;
        setNextOfList(*harness.table);
        ASSERT_TRUE(harness.playToEnd());
        uninterrupted = harness.settled();
        ASSERT_EQ(uninterrupted.size(), 1u);
    }
    killAtAGamesEnd();
    ASSERT_TRUE(fs::exists(sheets / "LfdSpiel.skt"));
    EXPECT_FALSE(fs::exists(sheets / "Aktuell.skt")) << "the kill came before the sheet's rename";
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(sheets))
        if (entry.path().filename().string().rfind(".Aktuell.skt.", 0) == 0)
            left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u) << "the interrupted save's temporary file";
    // Beside it what other kills left, older, and files that are not the program's.
    const std::vector<std::string> stale = {".LfdSpiel.skt.a1B2c3", ".MeinAbend.skt.Zz9Yy8"};
    const std::vector<std::string> kept = {".Aktuell.skt.unlesbar", ".notizen.txt.ABCDEF", "Aktuell.skt.QWErty",
                                           ".Aktuell.skt.young1"};
    for (const auto& name : stale)
        std::ofstream(sheets / name) << "<Spielliste";
    for (const auto& name : kept)
        std::ofstream(sheets / name) << "x";
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const auto& name : stale)
        fs::last_write_time(sheets / name, old);
    fs::last_write_time(left[0], old);
    for (const auto& name : kept)
        if (name != ".Aktuell.skt.young1")
            fs::last_write_time(sheets / name, old);
    const std::string savedAtTheKill = readFile(sheets / "LfdSpiel.skt");

    // Starts twice: the second time as after a kill that came once the
    // sheet's save had been renamed.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        if (start == 2)
            std::ofstream(sheets / "LfdSpiel.skt", std::ios::binary | std::ios::trunc) << savedAtTheKill;
        installTableServices(services);
        setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
        scriptDiamondsGame();
        humanInSlot0 = true; // the next game waits for the user
        savesFiles = true;
        server = std::make_unique<SKAT_SERVER>();
        server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });
        server->commands().loadRunningGame();
        table().stopGameLoop();
        ASSERT_EQ(sheetRows(table()), 1);
        EXPECT_EQ(sheetRow(table(), 0).record, uninterrupted[0]);
        LISTE onDisk;
        ASSERT_EQ(onDisk.open(fileInSheetsFolder(L"Aktuell.skt")), 0);
        EXPECT_EQ(onDisk.rowCount(), 1);
        server.reset();
    }
    EXPECT_FALSE(fs::exists(left[0]));
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(sheets / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(sheets / name)) << name;
}

// Start-up enters the game a kill kept from the sheet and then deals the
// next game from the sheet with that game on it: the forehand passes on.
TEST_F(ServerTest, TheGameAfterOneKilledAtItsEndHasTheNextForehand)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    killAtAGamesEnd();
    ASSERT_FALSE(fs::exists(sheets / "Aktuell.skt")) << "the kill came before the sheet's rename";
    savesFiles = true;
    restart();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    ASSERT_EQ(sheetRows(table()), 2);
    EXPECT_EQ(sheetRow(table(), 0).deal.vhPos, V);
    EXPECT_EQ(sheetRow(table(), 1).deal.vhPos, M) << "the seat after the last forehand leads";
}

// Plays a diamonds game on "Aktuell.skt" as it lies on disk and quits the
// program while its end waits for the players' confirmations.
void quitAtAGamesEnd()
{
    TableHarness harness;
    setUpAGameOnTheCurrentList(harness);
    harness.observer->onEvent = [&harness](int event, int) {
        if (event == SETTLEMENT_STARTED || event == ALL_PASSED) {
            harness.services->closing = true;
            harness.table->stopGameLoop();
        }
    };
    setNextOfList(*harness.table);
    EXPECT_TRUE(harness.playToEnd());
}

// A list of 35 games whose 36th was quit or killed at its end: the next
// start ends the list (its result in the high scores once) and deals no
// 37th game; a start after that changes nothing.
TEST_F(ServerTest, AListWhoseLastGameEndedAtAQuitOrKillEndsAtTheNextStart)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        fs::remove_all(sheets);
        {
            LISTE sheet;
            sheet.setFile(fileInSheetsFolder(L"Aktuell.skt"));
            SPIELSTRUCT won;
            won.GEREIZT = 18;
            won.ALLEIN = V;
            won.SPIELART = SPIELART(GAME_DIAMONDS, WIN_LEVEL_WITH_SKAT);
            won.SPIELWERT = 18;
            for (int row = 1; row < LISTE::MAX_GAMES; ++row)
                sheet.addGame(won, SPIELKARTEN(), false);
            ASSERT_TRUE(sheet.save());
        }
        if (killed)
            killAtAGamesEnd();
        else
            quitAtAGamesEnd();
        const int rowsOnDisk = LISTE::rowsInFile(fileInSheetsFolder(L"Aktuell.skt"));
        EXPECT_EQ(rowsOnDisk, killed ? LISTE::MAX_GAMES - 1 : LISTE::MAX_GAMES);
        {
            std::lock_guard lock(services->mutex);
            services->highScores.clear();
        }
        finished.clear();
        savesFiles = true;
        std::vector<std::pair<std::wstring, int>> listResult;
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            restart();
            ASSERT_TRUE(table().waitForLoopEnd(20000));
            EXPECT_EQ(server->commands().noGameResumed(), start == 2);
            EXPECT_TRUE(finishedGames().empty()) << "no game past the list's end";
            for (const int code : observer->codes())
                EXPECT_NE(code, NEW_GAME);
            ASSERT_EQ(sheetRows(table()), LISTE::MAX_GAMES);
            EXPECT_EQ(LISTE::rowsInFile(fileInSheetsFolder(L"Aktuell.skt")), LISTE::MAX_GAMES);
            if (start == 1)
                table().readState([&](const TableState& state) {
                    for (const LISTE::PlayerTotal& total : state.sheet.listEndTotals())
                        listResult.emplace_back(total.name, total.total);
                });
            std::lock_guard lock(services->mutex);
            EXPECT_EQ(services->highScores, listResult) << "the list's result once";
        }
        server.reset();
    }
}

// "Sichern..." in the middle of a game: the running game names the list
// saved at once, so that a kill before the game's next step brings the
// game back with that list, not with the one it left.
TEST_F(ServerTest, AListSavedUnderANewNameIsTheListInPlayAtOnce)
{
    savesFiles = true;
    humanInSlot0 = true; // the game waits for the user's bid
    server->commands().loadRunningGame();
    server->commands().startNewGameOfList();
    ASSERT_TRUE(eventually([&] { return table().openRequestSerial(0, REQUEST_BID) != 0; }));
    const std::wstring name = L"Mein Abend im Café.skt";
    vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool save) {
        EXPECT_TRUE(save);
        file = fileInSheetsFolder(name);
        return true;
    });
    server->saveSheetWithDialog();
    vordix::setFileDialogHandler({});
    ASSERT_TRUE(fs::exists(fileInSheetsFolder(name).fsPath()));
    // Killed now: what lies on disk is what the next start finds.
    const std::string savedAtTheKill = readFile(sheets / "LfdSpiel.skt");
    server.reset();
    std::ofstream(sheets / "LfdSpiel.skt", std::ios::binary | std::ios::trunc) << savedAtTheKill;
    restart();
    EXPECT_FALSE(server->commands().noGameResumed());
    EXPECT_EQ(table().readState([](const TableState& state) { return state.sheet.file().name(); }), name);
    table().stopGameLoop();
}

// The running game's file handed over to be opened (a second start, the
// command line) while its game runs, in another spelling of its path: it is
// refused before anything is asked or stopped, and the game goes on with its
// file as it was.
TEST_F(ServerTest, TheRunningGamesFileHandedOverWhileItsGameRunsIsRefusedFirst)
{
    savesFiles = true;
    humanInSlot0 = true; // the game waits for the user's bid
    server->commands().loadRunningGame();
    server->commands().startNewGameOfList();
    ASSERT_TRUE(eventually([&] { return table().openRequestSerial(0, REQUEST_BID) != 0; }));
    const std::string running = readFile(sheets / "LfdSpiel.skt");
    ASSERT_NE(running.find("ZUSTANDINDEX"), std::string::npos);
    VORDIX_FOLDER roundabout;
    roundabout.setPath(vordix::wideFromPath(sheets) + L"/../Spiellisten/");
    server->commands().openList(VORDIX_FILE(roundabout, L"LfdSpiel.skt"));
    EXPECT_EQ(dialogs->asked(),
              std::vector<std::string>{"notice:" + std::to_string(SERVER_DIALOGS::NOTICE_NOT_OPENED_RUNNING_GAME)});
    EXPECT_TRUE(table().isLoopRunning()) << "the running game goes on";
    EXPECT_NE(table().openRequestSerial(0, REQUEST_BID), 0u);
    EXPECT_EQ(readFile(sheets / "LfdSpiel.skt"), running);
    table().stopGameLoop();
}

// A list the user may not read, opened by name (handed over) or from the
// open dialog: the user is told it is kept aside, and so it is, byte for
// byte, and a new list begins in its place; the current list is left alone.
TEST_F(ServerTest, AListTheUserMayNotReadIsKeptAsideWhenOpenedNeverReplaced)
{
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    savesFiles = true;
    for (const bool fromTheDialog : {false, true}) {
        SCOPED_TRACE(fromTheDialog ? "chosen in the open dialog" : "handed over");
        fs::remove_all(sheets);
        fs::create_directories(sheets);
        writeSheet(fileInSheetsFolder(L"Aktuell.skt"), 1, false);
        writeSheet(fileInSheetsFolder(L"Abend bei Jürgen.skt"), 2, false);
        const std::string current = readFile(sheets / "Aktuell.skt");
        const std::string theirs = readFile(sheets / "Abend bei Jürgen.skt");
        testsupport::giveToUser(home);
        testsupport::closeToUser(sheets / "Abend bei Jürgen.skt");
        dialogs->answers = {true}; // the current list's game is left for the one opened
        const VORDIX_FILE chosen = fileInSheetsFolder(L"Abend bei Jürgen.skt");
        vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool) {
            file = chosen;
            return true;
        });
        server = std::make_unique<SKAT_SERVER>();
        server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });
        {
            const testsupport::AsOtherUser user;
            server->commands().loadRunningGame();
            sink->clear();
            server->commands().openList(fromTheDialog ? VORDIX_FILE() : chosen);
        }
        vordix::setFileDialogHandler({});
        EXPECT_EQ(sink->texts, std::vector<std::wstring>{sheetServices()->unreadableSheetText(
                                   chosen.fullPath(), L"Abend bei Jürgen.skt.unlesbar")});
        table().readState([&](const TableState& state) {
            EXPECT_EQ(state.sheet.file().name(), L"Abend bei Jürgen.skt");
            EXPECT_EQ(state.sheet.rowCount(), 0);
        });
        testsupport::openAgain(sheets / "Abend bei Jürgen.skt.unlesbar");
        EXPECT_EQ(readFile(sheets / "Abend bei Jürgen.skt.unlesbar"), theirs);
        EXPECT_EQ(readFile(sheets / "Aktuell.skt"), current);
        server.reset();
    }
    vordix::setMessageSink(previousSink);
}

thread_local int saveFailsWith = 0;
int failTheUsersSave(vordix::SaveStep step) { return step == vordix::SaveStep::Written ? saveFailsWith : 0; }

// "Sichern..." that fails (a full disk, a read-only disk or folder) changes
// nothing: the list in play and the running game's list stay the old ones,
// the message speaks of no content kept of a file that never was, and the
// next start goes on with the old list without a word.
TEST_F(ServerTest, AListSavedUnderANewNameThatFailedChangesNothing)
{
    struct Case {
        const char* what;
        int error;
        int code;
    };
    const Case cases[] = {{"a full disk", ENOSPC, DOCUMENT_DISK_FULL},
                          {"a read-only disk", EROFS, DOCUMENT_READ_ONLY},
                          {"a read-only folder", EACCES, DOCUMENT_NO_WRITE_RIGHT}};
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    const vordix::SaveStepHook previousHook = vordix::setSaveStepHook(&failTheUsersSave);
    savesFiles = true;
    humanInSlot0 = true; // the game waits for the user's bid
    const std::wstring name = L"Mein Abend im Café.skt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(sheets);
        restart();
        server->commands().startNewGameOfList();
        ASSERT_TRUE(eventually([&] { return table().openRequestSerial(0, REQUEST_BID) != 0; }));
        sink->clear();
        vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool) {
            file = fileInSheetsFolder(name);
            return true;
        });
        saveFailsWith = c.error;
        server->saveSheetWithDialog();
        saveFailsWith = 0;
        vordix::setFileDialogHandler({});
        EXPECT_FALSE(fs::exists(fileInSheetsFolder(name).fsPath()));
        EXPECT_EQ(sink->texts,
                  std::vector<std::wstring>{VORDIX_DOKUMENT::errorText(c.code, fileInSheetsFolder(name).fullPath())});
        EXPECT_EQ(table().readState([](const TableState& state) { return state.sheet.file().name(); }), L"Aktuell.skt");
        EXPECT_EQ(readFile(sheets / "LfdSpiel.skt").find("Caf"), std::string::npos);
        // Killed now: the next start goes on with the list in play, as it is.
        const std::string savedAtTheKill = readFile(sheets / "LfdSpiel.skt");
        server.reset();
        std::ofstream(sheets / "LfdSpiel.skt", std::ios::binary | std::ios::trunc) << savedAtTheKill;
        sink->clear();
        restart();
        EXPECT_TRUE(sink->texts.empty());
        EXPECT_FALSE(server->commands().noGameResumed());
        EXPECT_EQ(table().readState([](const TableState& state) { return state.sheet.file().name(); }), L"Aktuell.skt");
        table().stopGameLoop();
    }
    vordix::setSaveStepHook(previousHook);
    vordix::setMessageSink(previousSink);
}

// Finished games go to the server's history sheet, as in the program.
class ServerStatistics : public TestServices {
public:
    explicit ServerStatistics(SKAT_SERVER& server) : server_(server) { }
    void addToStatisticsSheet(const SPIELSTRUCT& record, const SPIELKARTEN& cards) override
    {
        adding = true;
        server_.history().addToStatisticsSheet(record, cards);
    }
    std::atomic<bool> adding{false};
    void saveStatisticsSheet() override { server_.history().saveStatisticsSheet(); }

private:
    SKAT_SERVER& server_;
};

TEST_F(ServerTest, ResumedGameSettledWhileTheDataLoadsDoesNotDeadlock)
{
    saveGameInCardPlay();
    auto statistics = std::make_shared<ServerStatistics>(*server);
    installTableServices(statistics);
    setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
    scriptDiamondsGame();
    VORDIX_FOLDER folder;
    folder.setPath(vordix::wideFromPath(home) + L"/");
    {
        LISTE shipped; // an empty shipped history, so that the load completes
        shipped.setFile(VORDIX_FILE(folder, L"Shipped.skt"));
        ASSERT_TRUE(shipped.save());
    }
    server->history().setHistoryFiles(VORDIX_FILE(folder, L"Historie.skt"), VORDIX_FILE(folder, L"Shipped.skt"));
    // The profiles are built slowly: the resumed game settles meanwhile and
    // its statistics wait for the data lock.
    server->history().setProfileFeeder([&](const LISTE&) {
        for (int i = 0; i < 500 && !statistics->adding; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    // The start-state refresh stands for the GUI thread, which may be busy
    // reading the history sheet (the statistics dialog) when it comes: it
    // must not come while the data lock is held.
    std::atomic<int> refreshFailures{0};
    struct Refresh : ScriptedDialogs {
        SKAT_SERVER* server = nullptr;
        std::atomic<int>* failures = nullptr;
        void refreshStartState() override
        {
            if (!server->history().dataLoaded())
                return;
            auto read = std::make_shared<std::promise<void>>();
            std::future<void> done = read->get_future();
            std::thread([s = server, read] {
                s->history().withStatisticsSheet([](LISTE&) {});
                read->set_value();
            }).detach();
            if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
                ++*failures;
        }
    };
    auto refresh = std::make_shared<Refresh>();
    refresh->server = server.get();
    refresh->failures = &refreshFailures;
    installServerDialogs(refresh);

    server->history().startDataLoading();
    server->commands().loadRunningGame();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    server->history().joinDataLoading();
    EXPECT_TRUE(server->history().dataLoaded());
    EXPECT_EQ(refreshFailures.load(), 0);
    int rows = 0;
    server->history().withStatisticsSheet([&](LISTE& sheet) { rows = sheet.rowCount(); });
    EXPECT_EQ(rows, 1);
}

TEST_F(ServerTest, StartUpWithoutSavedGameWaitsAndKeepsAnUnreadableSheetAside)
{
    struct Case {
        const char* name;
        const char* content; // null: no file
        bool keptAside;
        bool anotherUsers = false; // root's, mode 600, as after a run under sudo
    };
    const std::string twoGames = [&] {
        fs::create_directories(sheets);
        writeSheet(fileInSheetsFolder(L"Zwei.skt"), 2, false);
        return readFile(sheets / "Zwei.skt");
    }();
    const Case cases[] = {
        {"missing", nullptr, false},
        {"damaged", "<Spielliste", true},
        {"newer", "<?xml version=\"1.0\"?><Spielliste DokumentVersion=\"99\"/>", true},
        {"foreign", "<?xml version=\"1.0\"?><Kartenverteilung/>", true},
        {"another user's", twoGames.c_str(), true, true},
    };
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->clear();
        server = std::make_unique<SKAT_SERVER>();
        server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });
        savesFiles = true;
        fs::remove_all(sheets);
        fs::create_directories(sheets);
        if (c.content)
            std::ofstream(sheets / "Aktuell.skt") << c.content;
        const int refreshesBefore = dialogs->refreshes;
        if (c.anotherUsers) {
            testsupport::giveToUser(home);
            testsupport::closeToUser(sheets / "Aktuell.skt");
            const testsupport::AsOtherUser user;
            server->commands().loadRunningGame();
            // As the message says: kept aside, not written over.
            EXPECT_EQ(sink->texts, std::vector<std::wstring>{sheetServices()->unreadableSheetText(
                                       fileInSheetsFolder(L"Aktuell.skt").fullPath(), L"Aktuell.skt.unlesbar")});
            testsupport::openAgain(sheets / "Aktuell.skt.unlesbar");
        } else {
            server->commands().loadRunningGame();
        }
        EXPECT_TRUE(server->commands().noGameResumed());
        EXPECT_FALSE(table().isLoopRunning());
        EXPECT_GT(dialogs->refreshes.load(), refreshesBefore);
        EXPECT_EQ(sheetRows(table()), 0);
        // The sheet file exists afterwards; an unreadable one was not overwritten.
        EXPECT_TRUE(fs::exists(sheets / "Aktuell.skt"));
        bool aside = false;
        for (const auto& entry : fs::directory_iterator(sheets))
            if (entry.path().filename().string().rfind("Aktuell.skt.", 0) == 0) {
                aside = true;
                EXPECT_EQ(readFile(entry.path()), c.content);
            }
        EXPECT_EQ(aside, c.keptAside);
        // The user is told about a file that was kept aside, and only then.
        EXPECT_EQ(!sink->texts.empty(), c.keptAside);
        for (const std::wstring& text : sink->texts)
            EXPECT_NE(text.find(L"Aktuell.skt"), std::wstring::npos);
    }
    vordix::setMessageSink(previousSink);
}

// A history that cannot be read (damaged, or written by a newer program) is
// told to the user once the data lock is free again, and kept aside by the
// next save instead of being overwritten.
TEST_F(ServerTest, AnUnreadableOrNewerHistoryIsToldAfterTheLoadAndKeptAside)
{
    struct ProbingSink : testsupport::RecordingMessageSink {
        SKAT_SERVER* server = nullptr;
        std::atomic<int> shownUnderLock{0};
        vordix::MessageAnswer show(vordix::MessageKind kind, const std::wstring& caption, const std::wstring& text,
                                   vordix::MessageButtons buttons) override
        {
            auto read = std::make_shared<std::promise<void>>();
            std::future<void> done = read->get_future();
            std::thread([s = server, read] {
                s->history().withStatisticsSheet([](LISTE&) {});
                read->set_value();
            }).detach();
            if (done.wait_for(std::chrono::seconds(2)) != std::future_status::ready)
                ++shownUnderLock;
            return RecordingMessageSink::show(kind, caption, text, buttons);
        }
    };
    const char* contents[] = {"<Spielliste", "<?xml version=\"1.0\"?><Spielliste DokumentVersion=\"99\"/>"};
    VORDIX_FOLDER folder;
    folder.setPath(vordix::wideFromPath(home) + L"/");
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        fs::remove_all(home / "user");
        fs::create_directories(home / "user");
        VORDIX_FOLDER userFolder;
        userFolder.setPath(vordix::wideFromPath(home / "user") + L"/");
        std::ofstream(home / "user" / "Historie.skt") << content;
        server = std::make_unique<SKAT_SERVER>();
        auto sink = std::make_shared<ProbingSink>();
        sink->server = server.get();
        const auto previousSink = vordix::setMessageSink(sink);
        server->history().setHistoryFiles(VORDIX_FILE(userFolder, L"Historie.skt"),
                                          VORDIX_FILE(folder, L"missing.skt"));
        server->history().startDataLoading();
        server->history().joinDataLoading();
        vordix::setMessageSink(previousSink);
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_NE(sink->texts[0].find(L"Historie.skt"), std::wstring::npos);
        EXPECT_EQ(sink->shownUnderLock.load(), 0);
        server->history().addToStatisticsSheet(SPIELSTRUCT{}, SPIELKARTEN{});
        ASSERT_TRUE(server->history().saveStatisticsSheet());
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(home / "user"))
            if (entry.path().filename() != "Historie.skt")
                aside.push_back(readFile(entry.path()));
        EXPECT_EQ(aside, std::vector<std::string>{content});
    }
}

// --- history sheet -------------------------------------------------------------------

TEST_F(ServerTest, HistorySheetWaitsForTheDataLoadAndAnUnreadableOneIsKept)
{
    const fs::path user = home / "Historie.skt";
    const fs::path shipped = home / "shipped" / "Historie.skt";
    std::ofstream(user) << "not a sheet";
    VORDIX_FOLDER userFolder, shippedFolder;
    userFolder.setPath(vordix::wideFromPath(home) + L"/");
    shippedFolder.setPath(vordix::wideFromPath(home / "shipped") + L"/");
    server->history().setHistoryFiles(VORDIX_FILE(userFolder, L"Historie.skt"),
                                      VORDIX_FILE(shippedFolder, L"Historie.skt"));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> fed{0};
    server->history().setProfileFeeder([&](const LISTE&) {
        ++fed;
        released.wait();
    });
    // A shipped sheet with one game, made through the server itself.
    {
        SKAT_SERVER maker;
        fs::create_directories(home / "shipped");
        maker.history().setHistoryFiles(VORDIX_FILE(shippedFolder, L"Historie.skt"), {});
        maker.history().loadData();
        SPIELSTRUCT record;
        SPIELKARTEN cards;
        maker.history().addToStatisticsSheet(record, cards);
        ASSERT_TRUE(maker.history().saveStatisticsSheet());
    }
    ASSERT_TRUE(fs::exists(shipped));

    server->history().startDataLoading();
    ASSERT_TRUE(eventually([&] { return fed.load() == 1; })); // the shipped sheet; the user's was unreadable
    std::atomic<bool> added{false};
    std::thread bookkeeping([&] {
        server->history().addToStatisticsSheet(SPIELSTRUCT{}, SPIELKARTEN{});
        added = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(added.load()); // waits for the load to finish
    EXPECT_FALSE(server->history().dataLoaded());
    release.set_value();
    bookkeeping.join();
    server->history().joinDataLoading();
    EXPECT_TRUE(server->history().dataLoaded());
    int rows = -1;
    server->history().withStatisticsSheet([&](LISTE& sheet) { rows = sheet.rowCount(); });
    EXPECT_EQ(rows, 1);
    ASSERT_TRUE(server->history().saveStatisticsSheet());
    // The unreadable history was moved aside, not overwritten.
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(home))
        if (entry.path().filename().string().rfind("Historie.skt.", 0) == 0)
            aside = readFile(entry.path()) == "not a sheet";
    EXPECT_TRUE(aside);
    server->history().resetStatisticsSheet();
    server->history().withStatisticsSheet([&](LISTE& sheet) { rows = sheet.rowCount(); });
    EXPECT_EQ(rows, 0);
}

// --- commands ------------------------------------------------------------------------

// The deal of the diamonds game as a stored row of a sheet.
EIN_SPIEL storedDeal()
{
    EIN_SPIEL game;
    CardSet all = 0;
    for (Seat s = SEAT_0; s < 3; ++s) {
        game.deal.hands[s].assignCards(DEAL[static_cast<std::size_t>(s)]);
        all |= DEAL[static_cast<std::size_t>(s)];
    }
    const CardId first = cardIdOfBit(lowestBit(~all));
    game.deal.skat = SKAT(first, cardIdOfBit(lowestBit(~all & ~cardMaskOfId(first))));
    game.deal.vhPos = V;
    game.pile.setVh(V);
    return game;
}

TEST_F(ServerTest, CommandsAskBeforeLeavingARunningGameAndRestartTheTable)
{
    humanInSlot0 = true; // the human is asked and nobody answers: the loop keeps running
    const EIN_SPIEL stored = storedDeal();
    struct Case {
        const char* name;
        std::function<void(SKAT_SERVER&)> command;
        std::vector<bool> answers;
        std::vector<std::string> asked;
        bool restarted;
    };
    const Case cases[] = {
        {"new game, stay", [](SKAT_SERVER& s) { s.commands().startNewGameOfList(); }, {false}, {"leave:1"}, false},
        {"new game, leave", [](SKAT_SERVER& s) { s.commands().startNewGameOfList(); }, {true}, {"leave:1"}, true},
        // The sheet has no rows, so only leaving is asked.
        {"new sheet, leave", [](SKAT_SERVER& s) { s.commands().startNewSheet(); }, {true}, {"leave:1"}, true},
        {"replay, leave", [](SKAT_SERVER& s) { s.commands().replayGame(SPIELKARTEN{}); }, {true}, {"leave:1"}, true},
        {"free game, dialog closed",
         [](SKAT_SERVER& s) { s.commands().startFreeGame(); },
         {true},
         {"leave:1", "free:2"},
         false},
        {"repeat, leave", [](SKAT_SERVER& s) { s.commands().repeatGame(); }, {true}, {"leave:1"}, true},
        {"given game, leave",
         [&](SKAT_SERVER& s) { s.commands().playGivenGame(stored, 0); },
         {true},
         {"leave:1"},
         true},
        {"exercise, stay", [&](SKAT_SERVER& s) { s.commands().playExerciseGame(stored); }, {false}, {"leave:1"}, false},
        {"exercise, leave", [&](SKAT_SERVER& s) { s.commands().playExerciseGame(stored); }, {true}, {"leave:1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs = std::make_shared<ScriptedDialogs>();
        installServerDialogs(dialogs);
        server->commands().startNewGameOfList();
        ASSERT_TRUE(table().isLoopRunning());
        const std::uint32_t run = table().runId();
        dialogs->answers.assign(c.answers.begin(), c.answers.end());
        c.command(*server);
        EXPECT_EQ(dialogs->asked(), c.asked);
        if (c.restarted) {
            EXPECT_TRUE(table().isLoopRunning());
            EXPECT_NE(table().runId(), run);
        } else if (c.answers.front()) {
            EXPECT_FALSE(table().isLoopRunning()); // left, then nothing started
        } else {
            EXPECT_TRUE(table().isLoopRunning());
            EXPECT_EQ(table().runId(), run);
        }
        server->shutdown();
    }
}

// The question before leaving names what runs: a game of the sheet or a
// free game, a repeated game, an exercise, another stored game or a deal.
TEST_F(ServerTest, TheLeaveQuestionNamesTheRunningGame)
{
    humanInSlot0 = true; // the human is asked and nobody answers: the loop keeps running
    const EIN_SPIEL stored = storedDeal();
    struct Case {
        const char* name;
        std::function<void(SKAT_SERVER&)> start;
        std::string asked;
    };
    const Case cases[] = {
        {"a game of the sheet", [](SKAT_SERVER& s) { s.commands().startNewGameOfList(); }, "leave:1"},
        {"a repeated game", [](SKAT_SERVER& s) { s.commands().repeatGame(); }, "leave:0"},
        {"an exercise", [&](SKAT_SERVER& s) { s.commands().playExerciseGame(stored); }, "leave:4"},
        {"a stored game", [&](SKAT_SERVER& s) { s.commands().playGivenGame(stored, 0); }, "leave:2"},
        {"a deal", [&](SKAT_SERVER& s) { s.commands().playDistribution(stored.deal); }, "leave:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->commands().startNewGameOfList();
        dialogs->answers = {true};
        c.start(*server);
        ASSERT_TRUE(table().isLoopRunning());
        dialogs = std::make_shared<ScriptedDialogs>();
        installServerDialogs(dialogs);
        dialogs->answers = {false};
        server->commands().startNewGameOfList();
        EXPECT_EQ(dialogs->asked(), std::vector<std::string>{c.asked});
        EXPECT_TRUE(table().isLoopRunning()) << "the running game goes on";
        server->shutdown();
    }
}

TEST_F(ServerTest, FreeGameStartsWithTheChosenForehandOnlyFromTheDialog)
{
    dialogs->freeGameSeat = 1;
    savesFiles = false;
    server->commands().startFreeGame();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
    EXPECT_TRUE(modusOf(table()).freeGame());
    EXPECT_EQ(modusOf(table()).forehand(), 1);
    EXPECT_EQ(dialogs->asked(), (std::vector<std::string>{"free:1"}));
    server->shutdown();
    // Then the next game of the sheet is no free game.
    server->commands().startNewGameOfList();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 2; }));
    EXPECT_FALSE(modusOf(table()).freeGame());
}

TEST_F(ServerTest, SheetQuestionsOnlyForSheetsWithRows)
{
    savesFiles = true;
    server->commands().startNewSheet(); // an empty sheet: no question; one game is played
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    ASSERT_EQ(sheetRows(table()), 1);
    EXPECT_EQ(dialogs->asked(), std::vector<std::string>{});

    // Declined: the sheet and its file stay as they are.
    const std::string saved = readFile(sheets / "Aktuell.skt");
    dialogs->answers = {false};
    server->commands().startNewSheet();
    dialogs->answers = {false};
    server->commands().openList(VORDIX_FILE{});
    EXPECT_EQ(dialogs->asked(), (std::vector<std::string>{"sheet:1", "open"}));
    EXPECT_EQ(sheetRows(table()), 1);
    EXPECT_FALSE(table().isLoopRunning());
    EXPECT_EQ(readFile(sheets / "Aktuell.skt"), saved);

    // Agreed: emptied, saved, and the first game of the new sheet starts.
    dialogs->answers = {true};
    server->commands().startNewSheet();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 2; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    EXPECT_EQ(sheetRows(table()), 1);
}

// A list the user opened and played in ("Abend.skt") stays on disk as it
// was when the user agrees to a new sheet, or opens another list: the new
// sheet is the current list ("Aktuell.skt"), and its games go there; opening
// another list writes over the current list neither.
TEST_F(ServerTest, ANewSheetLeavesTheListTheUserOpenedAsItWas)
{
    savesFiles = true;
    struct Case {
        const char* name;
        std::function<void(SKAT_SERVER&, const VORDIX_FILE&)> command;
        bool playsAGame;
    };
    const Case cases[] = {
        {"Neu", [](SKAT_SERVER& s, const VORDIX_FILE&) { s.commands().startNewSheet(); }, true},
        {"another list opened", [](SKAT_SERVER& s, const VORDIX_FILE& other) { s.commands().openList(other); }, false},
    };
    VORDIX_FOLDER folder;
    folder.setPath(vordix::wideFromPath(home) + L"/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        fs::remove(home / "Abend.skt");
        fs::remove(home / "Morgen.skt");
        const auto currentList = [&] {
            return fs::exists(sheets / "Aktuell.skt") ? readFile(sheets / "Aktuell.skt") : std::string("none");
        };
        const std::string current = currentList();
        // The user opens a list, answers yes to leaving the current one,
        // and plays a game into it.
        server->commands().openList(VORDIX_FILE(folder, L"Abend.skt"));
        server->commands().startNewGameOfList();
        ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
        ASSERT_TRUE(table().waitForLoopEnd(20000));
        ASSERT_EQ(sheetRows(table()), 1);
        const std::string kept = readFile(home / "Abend.skt");
        ASSERT_NE(kept.find("<Spiel"), std::string::npos) << "the game is in the opened list";

        dialogs = std::make_shared<ScriptedDialogs>();
        installServerDialogs(dialogs);
        dialogs->answers = {true};
        c.command(*server, VORDIX_FILE(folder, L"Morgen.skt"));
        if (!c.playsAGame) {
            EXPECT_EQ(currentList(), current) << "opening a list wrote over the current list";
        }
        EXPECT_EQ(dialogs->asked(), std::vector<std::string>{c.playsAGame ? "sheet:1" : "open"});
        if (c.playsAGame) {
            ASSERT_TRUE(eventually([&] { return finishedGames().size() == 2; }));
            ASSERT_TRUE(table().waitForLoopEnd(20000));
            EXPECT_EQ(sheetRows(table()), 1) << "the new sheet holds the game played since";
            EXPECT_EQ(table().readState([](const TableState& state) { return state.sheet.file().name(); }),
                      L"Aktuell.skt");
        }
        EXPECT_EQ(readFile(home / "Abend.skt"), kept) << "the opened list was written over";
        server->shutdown();
    }
}

// "Neu" with a list opened by name in front: the games "Aktuell.skt" holds
// then are in no other file and were not asked about, so they are kept in
// a file of their own (the user is told where) before the current list
// begins anew; when that cannot be kept, nothing is begun. With the current
// list in front its games end as the user agreed.
TEST_F(ServerTest, ANewListKeepsTheGamesOfTheCurrentListInAFileOfItsOwn)
{
    savesFiles = true;
    fs::create_directories(sheets);
    const VORDIX_FILE current = fileInSheetsFolder(L"Aktuell.skt");
    const VORDIX_FILE other = fileInSheetsFolder(L"Zweite Liste für Jürgen.skt");
    {
        LISTE sheet;
        SPIELSTRUCT won;
        won.GEREIZT = 18;
        won.ALLEIN = V;
        won.SPIELART = SPIELART(GAME_DIAMONDS, WIN_LEVEL_WITH_SKAT);
        won.SPIELWERT = 18;
        for (const auto& [file, rows] : {std::pair{current, 5}, std::pair{other, 2}}) {
            sheet.reset();
            sheet.setFile(file);
            for (int row = 0; row < rows; ++row)
                sheet.addGame(won, SPIELKARTEN(), false);
            ASSERT_TRUE(sheet.save());
        }
    }
    const std::string fiveGames = readFile(current.fsPath());
    const std::string twoGames = readFile(other.fsPath());
    const auto keptFiles = [&] {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(sheets)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Aktuell ", 0) == 0 && entry.path().extension() == ".skt")
                kept.push_back(entry.path());
        }
        return kept;
    };
    server->commands().loadRunningGame();
    ASSERT_EQ(sheetRows(table()), 5);
    server->commands().openList(other);
    ASSERT_EQ(sheetRows(table()), 2);
    EXPECT_EQ(readFile(current.fsPath()), fiveGames);

    // The copy cannot be written: no new list, and nothing is lost.
    vordix::setSaveStepHook([](vordix::SaveStep) { return EIO; });
    server->commands().startNewSheet();
    vordix::setSaveStepHook(nullptr);
    EXPECT_FALSE(table().isLoopRunning());
    EXPECT_EQ(sheetRows(table()), 2);
    EXPECT_EQ(readFile(current.fsPath()), fiveGames);
    EXPECT_TRUE(keptFiles().empty());

    server->commands().startNewSheet();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    EXPECT_EQ(dialogs->asked(),
              (std::vector<std::string>{"open", "sheet:2", "not kept:Aktuell.skt", "sheet:2", "kept:Aktuell.skt"}));
    const std::vector<fs::path> kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), fiveGames) << "the five games, as they were";
    ASSERT_EQ(dialogs->keptAt.size(), 1u);
    EXPECT_TRUE(fs::equivalent(fs::path(vordix::toUtf8(dialogs->keptAt[0])), kept[0])) << "the user is told where";
    EXPECT_EQ(readFile(other.fsPath()), twoGames);
    EXPECT_EQ(LISTE::rowsInFile(current), 1) << "the new list holds the game played since";

    // The current list in front: its games end as the user agreed.
    server->commands().startNewSheet();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 2; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    EXPECT_EQ(keptFiles().size(), 1u);
    EXPECT_EQ(dialogs->asked().back(), "sheet:1");
}

// A network table's kept sheet is the record of its evening: opened, by name
// or through the dialog, it is shown; dealing a game onto it is refused with a
// message and nothing is dealt, so the evening's file stays as it was. "Neu"
// then keeps the games of the current list as after any other opened list,
// and another list opened is played on.
TEST_F(ServerTest, ANetworkTablesSheetIsShownWhenOpenedButNotPlayedOn)
{
    savesFiles = true;
    fs::create_directories(sheets);
    const VORDIX_FILE current = fileInSheetsFolder(L"Aktuell.skt");
    const VORDIX_FILE evening = fileInSheetsFolder(L"Netzwerk 2026-12-14 20.15.skt");
    writeSheet(current, 2, false);
    writeSheet(evening, 3, true);
    const std::string kept = readFile(evening.fsPath());
    const std::string twoGames = readFile(current.fsPath());
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    server->commands().loadRunningGame();
    ASSERT_EQ(sheetRows(table()), 2);
    const std::wstring told = sheetServices()->networkSheetNotPlayedOnText(evening.name());

    vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool) {
        file = evening;
        return true;
    });
    for (const bool byDialog : {false, true}) {
        SCOPED_TRACE(byDialog ? "through the dialog" : "by name");
        sink->texts.clear();
        server->commands().openList(byDialog ? VORDIX_FILE{} : evening);
        EXPECT_TRUE(sink->texts.empty());
        EXPECT_EQ(sheetRows(table()), 3);
        table().readState([&](const TableState& state) {
            EXPECT_TRUE(state.sheet.isNetworkSheet());
            EXPECT_EQ(state.sheet.file().name(), evening.name());
        });
        server->commands().startNewGameOfList();
        EXPECT_EQ(sink->texts, std::vector<std::wstring>{told});
        EXPECT_FALSE(table().isLoopRunning());
        EXPECT_EQ(sheetRows(table()), 3);
    }
    vordix::setFileDialogHandler({});
    EXPECT_EQ(readFile(evening.fsPath()), kept) << "the evening's record changed";
    EXPECT_EQ(readFile(current.fsPath()), twoGames);

    server->commands().startNewSheet();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    EXPECT_EQ(dialogs->asked(), (std::vector<std::string>{"open", "open", "sheet:3", "kept:Aktuell.skt"}));
    ASSERT_EQ(dialogs->keptAt.size(), 1u);
    EXPECT_EQ(readFile(fs::path(vordix::toUtf8(dialogs->keptAt[0]))), twoGames) << "the two games, as they were";
    EXPECT_EQ(LISTE::rowsInFile(current), 1) << "the new list holds the game played since";
    EXPECT_FALSE(table().readState([](const TableState& state) { return state.sheet.isNetworkSheet(); }));

    server->commands().openList(evening);
    server->commands().openList(current);
    server->commands().startNewGameOfList();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 2; }));
    ASSERT_TRUE(table().waitForLoopEnd(20000));
    EXPECT_EQ(LISTE::rowsInFile(current), 2) << "the game is booked into the list opened";
    EXPECT_EQ(readFile(evening.fsPath()), kept) << "the evening's record changed";
    vordix::setMessageSink(previousSink);
}

// Quit with a network table's sheet in front and no game on it: the next
// start shows that sheet again and tells nothing (nothing was asked for);
// the refusal comes with the user's command to deal onto it.
TEST_F(ServerTest, AStartWithANetworkSheetInFrontRefusesNothingBeforeACommand)
{
    savesFiles = true;
    fs::create_directories(sheets);
    const VORDIX_FILE evening = fileInSheetsFolder(L"Netzwerk 2026-12-14 20.15.skt");
    writeSheet(fileInSheetsFolder(L"Aktuell.skt"), 2, false);
    writeSheet(evening, 3, true);
    const std::string kept = readFile(evening.fsPath());
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    server->commands().loadRunningGame();
    server->commands().openList(evening);
    table().saveRunningGameFile(); // as the quit does
    sink->clear();

    restart();
    EXPECT_EQ(sink->texts, std::vector<std::wstring>{}) << "nothing told at the start";
    EXPECT_TRUE(server->commands().noGameResumed());
    table().readState([&](const TableState& state) {
        EXPECT_TRUE(state.sheet.isNetworkSheet());
        EXPECT_EQ(state.sheet.file().name(), evening.name());
    });
    EXPECT_EQ(sheetRows(table()), 3);
    server->commands().startNewGameOfList();
    EXPECT_EQ(sink->texts, std::vector<std::wstring>{sheetServices()->networkSheetNotPlayedOnText(evening.name())});
    EXPECT_FALSE(table().isLoopRunning());
    EXPECT_EQ(readFile(evening.fsPath()), kept) << "the evening's record changed";
    vordix::setMessageSink(previousSink);
}

class FreeGamesOnTheSheet : public SHEET_SERVICES {
public:
    bool enterFreeGames() const override { return true; }
};

// Every way of dealing a game at the user's own table asks the one question
// whether the sheet in front is a network table's: with that evening's sheet
// opened (and free games entered on the sheet), each is refused with the
// message before anything else is asked, nothing is dealt and the evening's
// file stays as it was.
TEST_F(ServerTest, EveryWayOfDealingOntoANetworkTablesSheetIsRefused)
{
    savesFiles = true;
    installSheetServices(std::make_shared<FreeGamesOnTheSheet>());
    fs::create_directories(sheets);
    const VORDIX_FILE evening = fileInSheetsFolder(L"Netzwerk 2026-12-14 20.15.skt");
    writeSheet(evening, 3, true);
    const std::string kept = readFile(evening.fsPath());
    const EIN_SPIEL stored = storedDeal();
    SPIELKARTEN shown;
    shown.setUpFromGame(stored.storedCards());
    struct Case {
        const char* name;
        std::function<void(SERVER_COMMANDS&)> deal;
    };
    const Case cases[] = {
        {"the start button, \"Fortsetzen\"", [](SERVER_COMMANDS& c) { c.startNewGameOfList(); }},
        {"\"Freies Spiel\"", [](SERVER_COMMANDS& c) { c.startFreeGame(); }},
        {"an exercise", [&](SERVER_COMMANDS& c) { c.playExerciseGame(stored); }},
        {"the history's repeat", [](SERVER_COMMANDS& c) { c.repeatGame(); }},
        {"a game of the history dealt again", [&](SERVER_COMMANDS& c) { c.replayGame(shown); }},
        {"a game of the history replayed", [&](SERVER_COMMANDS& c) { c.playGivenGame(stored, 0); }},
        {"the card editor's deal", [&](SERVER_COMMANDS& c) { EXPECT_FALSE(c.playDistribution(stored.deal)); }},
        {"the card editor's deal, the user at every seat",
         [&](SERVER_COMMANDS& c) { EXPECT_FALSE(c.playDistributionByUser(stored.deal)); }},
    };
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    server->commands().loadRunningGame();
    server->commands().openList(evening);
    ASSERT_EQ(sheetRows(table()), 3);
    const std::wstring told = sheetServices()->networkSheetNotPlayedOnText(evening.name());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->freeGameSeat = 1;
        installServerDialogs(dialogs);
        sink->clear();
        c.deal(server->commands());
        EXPECT_EQ(sink->texts, std::vector<std::wstring>{told});
        EXPECT_EQ(dialogs->asked(), std::vector<std::string>{});
        EXPECT_FALSE(table().isLoopRunning()) << "a game was dealt";
        table().waitForLoopEnd(20000);
        EXPECT_EQ(sheetRows(table()), 3);
        EXPECT_EQ(readFile(evening.fsPath()), kept) << "the evening's record changed";
        server->shutdown();
    }
    vordix::setMessageSink(previousSink);
    installSheetServices(nullptr);
}

TEST_F(ServerTest, NetworkCommandsAreNotAvailableAndLeaveTheTable)
{
    server->commands().startNewGameOfList();
    ASSERT_TRUE(eventually([&] { return finishedGames().size() == 1; }));
    SKATTISCH* before = server->currentTable();
    server->commands().hostNetworkGame();
    server->commands().joinNetworkGame();
    EXPECT_EQ(dialogs->asked(), (std::vector<std::string>{"unavailable", "unavailable"}));
    EXPECT_EQ(server->currentTable(), before);
}

} // namespace

namespace {

TEST_F(ServerTest, DistributionCommandsDealTheEditorsCardsToTheirPlayers)
{
    humanInSlot0 = true; // the game then waits for the user's bid
    KARTENVERTEILUNG deal;
    CardSet all = 0;
    for (Seat s = SEAT_0; s < 3; ++s) {
        deal.hands[s].assignCards(DEAL[static_cast<std::size_t>(s)]);
        all |= DEAL[static_cast<std::size_t>(s)];
    }
    const CardId first = cardIdOfBit(lowestBit(~all));
    deal.skat = SKAT(first, cardIdOfBit(lowestBit(~all & ~cardMaskOfId(first))));
    deal.vhPos = H;
    struct Case {
        const char* name;
        bool byUser;
        std::array<int, 3> kinds; // by slot
    };
    const Case cases[] = {
        {"current players", false, {PLAYER_KIND_HUMAN, PLAYER_KIND_COMPUTER, PLAYER_KIND_COMPUTER}},
        {"the user plays all hands", true, {PLAYER_KIND_HUMAN, PLAYER_KIND_HUMAN, PLAYER_KIND_HUMAN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.byUser ? server->commands().playDistributionByUser(deal)
                             : server->commands().playDistribution(deal));
        EXPECT_TRUE(table().isLoopRunning());
        EXPECT_EQ(modusOf(table()).mode(), MODE_DISTRIBUTION);
        EXPECT_TRUE(modusOf(table()).freeGame());
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(table().playerInSlot(slot)->kind(), c.kinds[static_cast<std::size_t>(slot)]);
        EXPECT_TRUE(eventually([&] {
            const SPIELKARTEN cards = cardStateOf(table());
            for (Seat s = SEAT_0; s < 3; ++s)
                if (cards.hands[static_cast<std::size_t>(s)].cardSet() != DEAL[static_cast<std::size_t>(s)])
                    return false;
            return true;
        }));
        dialogs->answers = {true}; // leave this game for the next case
    }
    // The user who keeps the running game is told so: the deal is not played.
    dialogs->answers = {false, false};
    for (const bool byUser : {false, true})
        EXPECT_FALSE(byUser ? server->commands().playDistributionByUser(deal)
                            : server->commands().playDistribution(deal));
    EXPECT_TRUE(table().isLoopRunning()) << "the running game goes on";
    // Leaving the running distribution game was asked with the question for special games.
    EXPECT_EQ(dialogs->asked(), (std::vector<std::string>{"leave:2", "leave:2", "leave:2"}));
}

} // namespace
