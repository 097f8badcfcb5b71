// The user's own table while this program hosts or joins a table: its sheet
// (in memory and in its file), its next game and the start screen are as
// they were when a host or join dialog is cancelled and when a hosted game
// ends because the guests left; then the user hears of it once. A guest who
// leaves before the game only frees the seat.

#include "skat/engine/LaufendesSpielDokument.h"
#include "skat/engine/Player.h"
#include "skat/engine/SheetServices.h"
#include "skat/engine/TableWindows.h"
#include "skat/net/ServerDialogs.h"
#include "tests/engine/test_table_support.h"
#include "tests/net/NetworkGuest.h"
#include "tests/support/ScratchDataHome.h"
#include "vordix/FileDialog.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace table_test;
using namespace nettest;
namespace fs = std::filesystem;

namespace {

class ScriptedNetworkDialogs : public SERVER_DIALOGS {
public:
    bool askStartNewSheet(int rows) override
    {
        asked.push_back("sheet:" + std::to_string(rows));
        return false;
    }
    bool askLeaveGame(LeaveQuestion question) override
    {
        asked.push_back("leave:" + std::to_string(question));
        return true;
    }
    bool hasNetworkDialogs() const override { return true; }
    bool runHostDialog() override { return hostDialog && hostDialog(); }
    bool runJoinDialog() override { return joinDialog && joinDialog(); }
    // A message box runs an event loop of its own: what arrives meanwhile
    // is handled before it is closed.
    void networkNotice(NetworkNotice notice) override
    {
        notices.push_back(notice);
        if (whileShown)
            whileShown();
    }
    void guestGone(NetworkNotice notice, const std::wstring& name) override
    {
        goneGuests.emplace_back(notice, name);
        SERVER_DIALOGS::guestGone(notice, name);
    }
    void networkSheetKept(const std::wstring& path) override { keptSheets.push_back(vordix::pathFromWide(path)); }
    std::function<bool()> hostDialog;
    std::function<bool()> joinDialog;
    std::function<void()> whileShown;
    std::vector<NetworkNotice> notices;
    std::vector<std::pair<NetworkNotice, std::wstring>> goneGuests;
    std::vector<fs::path> keptSheets;
    std::vector<std::string> asked;
};

class ClearedWindows : public TABLE_WINDOWS {
public:
    void clearTable() override { ++cleared; }
    std::atomic<int> cleared{0};
};

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int rowsInFile(const fs::path& file)
{
    const std::string all = contentOf(file);
    int rows = 0;
    for (std::size_t at = all.find("<Spiel "); at != std::string::npos; at = all.find("<Spiel ", at + 1))
        ++rows;
    return rows;
}

class OwnTable : public testing::Test {
protected:
    void SetUp() override
    {
        freePortForHosting();
        installTableServices(services);
        installServerDialogs(dialogs);
        installTableWindows(windows);
        setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
        seatScripts() = {};
        seatScripts()[SEAT_1] = SeatScript{18, GAME_DIAMONDS};
        for (Host* h : {&host, &other})
            h->server->setTableSetup([this](SKATTISCH_SERVER& table) { setUpTable(table); });
    }
    void TearDown() override
    {
        guests.clear();
        host.server.reset();
        other.server.reset();
        setComputerLogicFactory({});
        installTableWindows(nullptr);
        installServerDialogs(nullptr);
        installTableServices(nullptr);
        ::unsetenv("SKAT_NETWORK_PORT");
    }

    // Computer players that stop the loop after each game.
    void setUpTable(SKATTISCH_SERVER& table)
    {
        for (int slot = 0; slot < 3; ++slot)
            table.setPlayer(slot, PLAYER_KIND_COMPUTER);
        table.setFixedSeed(4711);
        table.observers().clear();
        auto recording = std::make_unique<RecordingObserver>(table);
        recording->onEvent = [this, &table](int event, int) {
            if (event == GAME_FINISHED || event == ALL_PASSED) {
                ++games;
                table.stopGameLoop();
            }
        };
        table.observers().add(std::move(recording));
    }
    void playOwnGames(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int before = games;
            host.server->commands().startNewGameOfList();
            ASSERT_TRUE(host.pumpUntil([&] { return games > before; }));
            ASSERT_TRUE(host.table().waitForLoopEnd(20000));
        }
    }
    // Hands both programs' messages on until the predicate holds.
    template <class Predicate>
    bool pumpBoth(Predicate predicate)
    {
        // A bound for a test that fails, not a time the work is given: a
        // sanitizer build on a busy machine takes many times as long.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!predicate() && std::chrono::steady_clock::now() < end) {
            host.pumpFor(std::chrono::milliseconds(10));
            other.pumpFor(std::chrono::milliseconds(10));
        }
        return predicate();
    }
    Guest& addGuest(const std::wstring& id, const std::wstring& name)
    {
        guests.push_back(std::make_unique<Guest>(id));
        Guest& guest = *guests.back();
        EXPECT_TRUE(guest.connect(host.port()) && guest.join(name));
        return guest;
    }
    // The host dialog as two guests take the seats beside a computer host.
    void hostWithAnnaAndBert()
    {
        dialogs->hostDialog = [this] {
            host.table().setPlayer(0, PLAYER_KIND_COMPUTER);
            Guest& a = addGuest(L"guest-a", L"Anna");
            EXPECT_TRUE(host.pumpUntil([&] { return a.ownSlot() == 1; }));
            Guest& b = addGuest(L"guest-b", L"Bert");
            return host.pumpUntil([&] { return b.ownSlot() == 2; });
        };
    }
    // The other program hosts beside its computer player; Anna (a guest of
    // the test's) and this program take the seats. Anna's guest.
    Guest& seatAnnaAndThisProgramAtTheOther()
    {
        EXPECT_TRUE(other.server->openNetworkTable(0));
        other.table().setPlayer(0, PLAYER_KIND_COMPUTER);
        guests.push_back(std::make_unique<Guest>(L"guest-a"));
        Guest& anna = *guests.back();
        EXPECT_TRUE(anna.connect(other.port()) && anna.join(L"Anna"));
        EXPECT_TRUE(other.pumpUntil([&] { return anna.ownSlot() == 1; }));
        EXPECT_TRUE(host.server->connectToTable(L"127.0.0.1", other.port()) && host.server->requestSeat());
        EXPECT_TRUE(pumpBoth([&] { return host.server->ownSlot() == 2; }));
        return anna;
    }
    void expectOwnTableAsItWas(const SKATTISCH* own, int rows)
    {
        SKATTISCH_SERVER* table = host.server->serverTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table, own);
        EXPECT_FALSE(host.server->isHosting());
        EXPECT_FALSE(table->isNetworkGame());
        EXPECT_EQ(sheetRows(*table), rows);
        EXPECT_TRUE(table->mayStartNextOfList());
        EXPECT_FALSE(table->isLoopRunning());
        EXPECT_EQ(rowsInFile(sheetFile()), rows);
    }
    fs::path sheetFile() const { return home / "SKAT" / "Spiellisten" / "Aktuell.skt"; }
    // The files network tables' sheets are kept in, by name.
    std::vector<fs::path> networkSheetFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(home / "SKAT" / "Spiellisten"))
            if (entry.path().filename().string().rfind("Netzwerk ", 0) == 0)
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The paths the user was told network tables' games are kept in.
    std::vector<fs::path> toldKeptSheets() const
    {
        std::vector<fs::path> told;
        for (const fs::path& path : dialogs->keptSheets)
            told.push_back(fs::weakly_canonical(path));
        std::sort(told.begin(), told.end());
        return told;
    }
    fs::path runningGameFile() const { return home / "SKAT" / "Spiellisten" / "LfdSpiel.skt"; }
    // The state the running game's file was saved at (0: no game).
    int savedStateInFile() const
    {
        VORDIX_FOLDER folder;
        folder.setPath(vordix::wideFromPath(runningGameFile().parent_path()) + L"/");
        LAUFENDES_SPIEL_DOKUMENT saved;
        saved.open(VORDIX_FILE(folder, vordix::wideFromPath(runningGameFile().filename())));
        return saved.game().stateIndex;
    }
    // The own table's game waits for the user (seat 0, whom nobody answers).
    void startOwnGameThatWaits()
    {
        host.table().setPlayer(0, PLAYER_KIND_HUMAN);
        host.server->commands().startNewGameOfList();
        ASSERT_TRUE(host.pumpUntil([] { return HUMAN_PLAYER::awaited() != nullptr; }));
    }
    std::array<CardSet, 3> ownHands()
    {
        return host.table().readState([](const TableState& state) {
            return std::array<CardSet, 3>{state.cards.hands[0].cardSet(), state.cards.hands[1].cardSet(),
                                          state.cards.hands[2].cardSet()};
        });
    }

    testsupport::ScratchDataHome dataHome{"skat-own-table"};
    const fs::path home = dataHome.path();
    std::shared_ptr<TestServices> services = std::make_shared<TestServices>();
    std::shared_ptr<ScriptedNetworkDialogs> dialogs = std::make_shared<ScriptedNetworkDialogs>();
    std::shared_ptr<ClearedWindows> windows = std::make_shared<ClearedWindows>();
    Host host;
    Host other; // a second program, whose table the user joins
    std::vector<std::unique_ptr<Guest>> guests;
    std::atomic<int> games{0};
};

TEST_F(OwnTable, HostingOrJoiningAndCancellingKeepsTheSheetAndItsNextGame)
{
    playOwnGames(2);
    const SKATTISCH* own = host.server->currentTable();
    ASSERT_EQ(rowsInFile(sheetFile()), 2);

    // Host, a guest takes a seat, cancelled.
    dialogs->hostDialog = [&] {
        Guest& guest = addGuest(L"guest-a", L"Anna");
        EXPECT_TRUE(host.pumpUntil([&] { return guest.ownSlot() == 1; }));
        return false;
    };
    windows->cleared = 0;
    host.server->commands().hostNetworkGame();
    expectOwnTableAsItWas(own, 2);
    EXPECT_GE(windows->cleared.load(), 1);

    // Join another program's table, take a seat, cancelled.
    ASSERT_TRUE(other.server->openNetworkTable(0));
    dialogs->joinDialog = [&] {
        EXPECT_TRUE(host.server->connectToTable(L"127.0.0.1", other.port()) && host.server->requestSeat());
        EXPECT_TRUE(pumpBoth([&] { return host.server->ownSlot() == 1; }));
        return false;
    };
    windows->cleared = 0;
    host.server->commands().joinNetworkGame();
    expectOwnTableAsItWas(own, 2);
    EXPECT_GE(windows->cleared.load(), 1);
    // The host hears that its guest left: the seat waits again.
    ASSERT_TRUE(pumpBoth([&] { return !other.table().playerInSlot(1)->isRemote()->connection().isConnected(); }));

    // A new sheet still asks before the two games go.
    host.server->commands().startNewSheet();
    EXPECT_EQ(dialogs->asked, std::vector<std::string>{"sheet:2"});
    EXPECT_EQ(dialogs->notices.size(), 0u);
}

TEST_F(OwnTable, AHostedGameLeavesTheSheetAloneAndTheGuestsLeavingIsToldOnce)
{
    playOwnGames(2);
    const SKATTISCH* own = host.server->currentTable();
    hostWithAnnaAndBert();
    host.server->commands().hostNetworkGame();
    ASSERT_TRUE(host.server->isHosting());
    ASSERT_TRUE(host.pumpUntil([&] { return games.load() == 3; }));
    ASSERT_TRUE(host.table().waitForLoopEnd(20000));
    EXPECT_EQ(sheetRows(host.table()), 1) << "the hosted game is on the hosted table's sheet";
    EXPECT_EQ(rowsInFile(sheetFile()), 2);

    // Both guests go; what arrives while the message is shown is handled then.
    dialogs->whileShown = [&] { host.pumpFor(std::chrono::milliseconds(500)); };
    windows->cleared = 0;
    ASSERT_TRUE(guests[0]->sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, L"guest-a"))));
    guests[0]->stop();
    guests[1]->stop();
    ASSERT_TRUE(host.pumpUntil([&] { return !dialogs->notices.empty(); }));
    host.pumpFor(std::chrono::milliseconds(500));
    // Whichever end the host saw first is told, and nothing after it.
    ASSERT_EQ(dialogs->notices.size(), 1u);
    EXPECT_TRUE(dialogs->notices[0] == SERVER_DIALOGS::NOTICE_CLIENT_LEFT
                || dialogs->notices[0] == SERVER_DIALOGS::NOTICE_CLIENT_CONNECTION_ENDED);
    expectOwnTableAsItWas(own, 2);
    EXPECT_GE(windows->cleared.load(), 1);

    // The own list goes on where it was.
    playOwnGames(1);
    EXPECT_EQ(sheetRows(host.table()), 3);
    EXPECT_EQ(rowsInFile(sheetFile()), 3);
}

// One guest's connection ends during the hosted game: the one message
// names that guest.
TEST_F(OwnTable, TheMessageAboutALostConnectionNamesTheGuest)
{
    hostWithAnnaAndBert();
    host.server->commands().hostNetworkGame();
    ASSERT_TRUE(host.server->isHosting());
    ASSERT_TRUE(host.pumpUntil([&] { return games.load() == 1; }));
    ASSERT_TRUE(host.table().waitForLoopEnd(20000));

    guests[1]->stop();
    ASSERT_TRUE(host.pumpUntil([&] { return !dialogs->notices.empty(); }));
    host.pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(dialogs->notices,
              std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_CLIENT_CONNECTION_ENDED});
    using Gone = std::pair<SERVER_DIALOGS::NetworkNotice, std::wstring>;
    EXPECT_EQ(dialogs->goneGuests, (std::vector<Gone>{{SERVER_DIALOGS::NOTICE_CLIENT_CONNECTION_ENDED, L"Bert"}}));
}

// A guest who leaves the running game, or whose connection ends, is named
// at the host and at the other guest, who hears from the host why its table
// closed (not that the host ended the game). The leaving is told as such
// even when the end of the guest's connection was seen before it was read.
TEST_F(OwnTable, AGuestGoneMidGameIsNamedAtTheHostAndAtTheOtherGuest)
{
    using Gone = std::pair<SERVER_DIALOGS::NetworkNotice, std::wstring>;
    struct Case {
        bool leaves;
        SERVER_DIALOGS::NetworkNotice atHost;
        SERVER_DIALOGS::NetworkNotice atOtherGuest;
    };
    for (const Case& c :
         {Case{true, SERVER_DIALOGS::NOTICE_CLIENT_LEFT, SERVER_DIALOGS::NOTICE_OTHER_GUEST_LEFT},
          Case{false, SERVER_DIALOGS::NOTICE_CLIENT_CONNECTION_ENDED, SERVER_DIALOGS::NOTICE_OTHER_GUEST_LOST}}) {
        SCOPED_TRACE(c.leaves ? "Anna leaves" : "Anna's connection ends");
        dialogs->goneGuests.clear();
        dialogs->notices.clear();
        // The other program hosts; Anna and this program (Bert) take the seats.
        Guest& anna = seatAnnaAndThisProgramAtTheOther();
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(other.server->startNetworkGame());
        ASSERT_TRUE(pumpBoth([&] { return host.server->clientTable()->currentIndex() != STATE_NONE; }));

        if (c.leaves) {
            ASSERT_TRUE(anna.sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, L"guest-a"))));
        }
        anna.stop();
        // The host has seen the connection end before it reads anything.
        const auto server = other.server->ipcServer();
        for (int i = 0; i < 500 && server->clients().size() > 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(server->clients().size(), 1u);
        ASSERT_TRUE(pumpBoth([&] { return dialogs->goneGuests.size() >= 2; }));
        // Whatever else arrives meanwhile is handled too.
        host.pumpFor(std::chrono::milliseconds(300));
        other.pumpFor(std::chrono::milliseconds(300));

        EXPECT_EQ(dialogs->goneGuests, (std::vector<Gone>{{c.atHost, L"Anna"}, {c.atOtherGuest, L"Anna"}}));
        EXPECT_EQ(dialogs->notices, (std::vector<SERVER_DIALOGS::NetworkNotice>{c.atHost, c.atOtherGuest}))
            << "nothing else is told, no closing by the host and no lost host";
        EXPECT_FALSE(other.server->isHosting());
        EXPECT_FALSE(host.server->isJoined());
    }
}

// The hosted table's sheet is the network's: it goes by no file of the
// user's, and saving it never replaces the user's list, whatever name the
// user picks; under a name of its own it is saved.
TEST_F(OwnTable, TheNetworkSheetIsNeverSavedOverTheUsersList)
{
    playOwnGames(2);
    dialogs->hostDialog = [&] {
        host.table().setPlayer(0, PLAYER_KIND_COMPUTER);
        host.table().setPlayer(1, PLAYER_KIND_COMPUTER);
        Guest& a = addGuest(L"guest-a", L"Anna");
        return host.pumpUntil([&] { return a.ownSlot() == 2; });
    };
    host.server->commands().hostNetworkGame();
    ASSERT_TRUE(host.server->isHosting());
    ASSERT_TRUE(host.pumpUntil([&] { return games.load() == 3; }));
    ASSERT_TRUE(host.table().waitForLoopEnd(20000));
    host.table().readState([](const TableState& state) {
        EXPECT_TRUE(state.sheet.isNetworkSheet());
        EXPECT_EQ(state.sheet.file().name().rfind(L"Netzwerk ", 0), 0u) << "a file of its own, not the user's list";
    });

    fs::path offered;
    fs::path chosen;
    vordix::setFileDialogHandler(
        [&](VORDIX_FENSTER*, int kind, VORDIX_FILE& file, const std::wstring& caption, bool save) {
            EXPECT_TRUE(save);
            // The score sheet's own save dialog, whichever window asked for it.
            EXPECT_EQ(kind, vordix::FILE_KIND_GAME_LISTS);
            EXPECT_EQ(caption, L"Spielliste speichern");
            offered = file.fsPath();
            VORDIX_FOLDER folder;
            folder.setPath(vordix::wideFromPath(chosen.parent_path()));
            file = VORDIX_FILE(folder, vordix::wideFromPath(chosen.filename()));
            return true;
        });
    struct Case {
        fs::path chosen;
        bool saved;
    };
    const fs::path folder = home / "SKAT" / "Spiellisten";
    for (const Case& c :
         {Case{sheetFile(), false}, Case{folder / "." / "Aktuell.skt", false}, Case{folder / "Netzwerk.skt", true}}) {
        SCOPED_TRACE(c.chosen.string());
        chosen = c.chosen;
        dialogs->notices.clear();
        host.server->saveSheetWithDialog();
        EXPECT_EQ(offered.filename().string().rfind("Netzwerk ", 0), 0u) << "the dialog offers the sheet's own file";
        EXPECT_EQ(dialogs->notices.size(), c.saved ? 0u : 1u);
        EXPECT_EQ(rowsInFile(sheetFile()), 2) << "the user's list is untouched";
        if (c.saved) {
            EXPECT_EQ(rowsInFile(c.chosen), 1);
        }
    }
    vordix::setFileDialogHandler({});
}

// The save dialog of the network sheet ends with the network game: a guest
// who leaves while it is open closes the table, and the dialog is cancelled;
// an answer the dialog gives all the same saves nothing (the table it was
// opened for is gone).
TEST_F(OwnTable, TheNetworkSheetsSaveDialogEndsWithTheNetworkGame)
{
    playOwnGames(2);
    hostWithAnnaAndBert();
    host.server->commands().hostNetworkGame();
    ASSERT_TRUE(host.server->isHosting());
    ASSERT_TRUE(host.pumpUntil([&] { return games.load() == 3; }));

    int cancelled = 0;
    const auto previous = vordix::setFileDialogCanceller([&] { ++cancelled; });
    const fs::path chosen = home / "SKAT" / "Spiellisten" / "Netzwerk.skt";
    vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool) {
        // While the dialog is open Anna leaves; then the user saves.
        EXPECT_TRUE(guests[0]->sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, L"guest-a"))));
        EXPECT_TRUE(host.pumpUntil([&] { return !host.server->isHosting() && !dialogs->notices.empty(); }));
        VORDIX_FOLDER folder;
        folder.setPath(vordix::wideFromPath(chosen.parent_path()));
        file = VORDIX_FILE(folder, vordix::wideFromPath(chosen.filename()));
        return true;
    });
    host.server->saveSheetWithDialog();
    vordix::setFileDialogHandler({});
    vordix::setFileDialogCanceller(previous);

    EXPECT_EQ(cancelled, 1) << "the dialog closes with the network table";
    EXPECT_FALSE(fs::exists(chosen)) << "nothing is saved for a table that is gone";
    EXPECT_EQ(rowsInFile(sheetFile()), 2) << "the user's list is untouched";
    EXPECT_EQ(dialogs->goneGuests.size(), 1u);
}

// No sheet is saved over the running game's file, whatever name the user
// gives it: neither the user's list nor a network table's sheet.
TEST_F(OwnTable, NoSheetIsSavedOverTheRunningGamesFile)
{
    playOwnGames(1);
    const std::string runningGame = contentOf(runningGameFile());
    ASSERT_FALSE(runningGame.empty());
    fs::path chosen;
    vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool) {
        VORDIX_FOLDER folder;
        folder.setPath(vordix::wideFromPath(chosen.parent_path()));
        file = VORDIX_FILE(folder, vordix::wideFromPath(chosen.filename()));
        return true;
    });
    const fs::path folder = home / "SKAT" / "Spiellisten";
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "the network table's sheet" : "the user's list");
        if (network) {
            hostWithAnnaAndBert();
            host.server->commands().hostNetworkGame();
            ASSERT_TRUE(host.server->isHosting());
            ASSERT_TRUE(host.pumpUntil([&] { return games.load() == 2; }));
            ASSERT_TRUE(host.table().waitForLoopEnd(20000));
        }
        for (const fs::path& typed : {runningGameFile(), folder / "." / "LfdSpiel.skt"}) {
            SCOPED_TRACE(typed.string());
            chosen = typed;
            dialogs->notices.clear();
            host.server->saveSheetWithDialog();
            EXPECT_EQ(dialogs->notices,
                      std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_NOT_OVER_RUNNING_GAME});
            EXPECT_EQ(contentOf(runningGameFile()), runningGame);
        }
    }
    vordix::setFileDialogHandler({});
    EXPECT_EQ(rowsInFile(sheetFile()), 1);
}

// The running game's file is never opened as a list, chosen in the open
// dialog or handed over as a file to open, in any spelling of its path: the
// user is told, the list in use and both files stay as they were, nothing is
// set aside as unreadable, and the next game goes into the list.
TEST_F(OwnTable, TheRunningGamesFileIsNeverOpenedAsAList)
{
    playOwnGames(1);
    const std::string runningGame = contentOf(runningGameFile());
    const std::string list = contentOf(sheetFile());
    ASSERT_FALSE(runningGame.empty());
    const auto fileOf = [](const fs::path& path) {
        VORDIX_FOLDER folder;
        folder.setPath(vordix::wideFromPath(path.parent_path()));
        return VORDIX_FILE(folder, vordix::wideFromPath(path.filename()));
    };
    fs::path chosen;
    vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool) {
        file = fileOf(chosen);
        return true;
    });
    const fs::path folder = home / "SKAT" / "Spiellisten";
    for (const bool withDialog : {true, false})
        for (const fs::path& typed : {runningGameFile(), folder / "." / "LfdSpiel.skt"}) {
            SCOPED_TRACE(typed.string() + (withDialog ? " (open dialog)" : " (file to open)"));
            chosen = typed;
            dialogs->notices.clear();
            host.server->commands().openList(withDialog ? VORDIX_FILE() : fileOf(typed));
            EXPECT_EQ(dialogs->notices,
                      std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_NOT_OPENED_RUNNING_GAME});
            EXPECT_TRUE(fs::equivalent(vordix::pathFromWide(host.table().readState(
                                           [](const TableState& s) { return s.sheet.file().fullPath(); })),
                                       sheetFile()));
            EXPECT_EQ(sheetRows(host.table()), 1);
            EXPECT_EQ(contentOf(runningGameFile()), runningGame);
            EXPECT_EQ(contentOf(sheetFile()), list);
        }
    vordix::setFileDialogHandler({});
    playOwnGames(1);
    EXPECT_EQ(rowsInFile(sheetFile()), 2);
    EXPECT_TRUE(fs::equivalent(vordix::pathFromWide(host.table().runningGameFile().fullPath()), runningGameFile()));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".unlesbar"), std::string::npos) << entry.path();
}

// The games of a hosted table are kept in a file of their own beside the
// user's lists, written as each is booked (never the user's list nor the
// running game's file); when the table closes the host is told where, and
// the file reads as a network game's list.
TEST_F(OwnTable, AHostedTablesGamesAreKeptInAFileOfTheirOwnAndTheHostIsToldWhere)
{
    playOwnGames(2);
    const SKATTISCH* own = host.server->currentTable();
    const std::string runningGame = contentOf(runningGameFile());
    hostWithAnnaAndBert();
    host.server->commands().hostNetworkGame();
    ASSERT_TRUE(host.server->isHosting());
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        if (game > 1) {
            ASSERT_TRUE(host.server->startNetworkGame());
        }
        ASSERT_TRUE(host.pumpUntil([&] { return games.load() == 2 + game; }));
        ASSERT_TRUE(host.table().waitForLoopEnd(20000));
        const std::vector<fs::path> kept = networkSheetFiles();
        ASSERT_EQ(kept.size(), 1u) << "one file, written as each game is booked";
        EXPECT_EQ(rowsInFile(kept[0]), game);
    }
    EXPECT_EQ(rowsInFile(sheetFile()), 2);
    EXPECT_EQ(contentOf(runningGameFile()), runningGame);
    EXPECT_TRUE(dialogs->keptSheets.empty()) << "told when the table closes";

    dialogs->whileShown = [&] { host.pumpFor(std::chrono::milliseconds(300)); };
    for (auto& guest : guests)
        guest->stop();
    ASSERT_TRUE(host.pumpUntil([&] { return !dialogs->keptSheets.empty(); }));
    host.pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(toldKeptSheets(), networkSheetFiles()) << "told once, with the file's path";
    expectOwnTableAsItWas(own, 2);
    LISTE kept;
    ASSERT_EQ(kept.open(fileInSheetsFolder(vordix::wideFromPath(networkSheetFiles()[0].filename()))), 0);
    EXPECT_EQ(kept.rowCount(), 2);
    EXPECT_TRUE(kept.isNetworkSheet());
}

// A guest keeps the sheet it is shown in a file of its own as the host books
// each game (so that a guest whose program ends loses none), its own list
// untouched; when the table closes it is told where. The host and a guest
// of the same user on one computer keep a file each, neither over the other.
TEST_F(OwnTable, AGuestKeepsTheGamesInAFileOfItsOwnAndIsToldWhere)
{
    playOwnGames(1);
    // This program's user passes and plays the card offered.
    auto answering = std::make_shared<ScriptedWindows>();
    installTableWindows(answering);
    Guest& anna = seatAnnaAndThisProgramAtTheOther();
    ASSERT_FALSE(HasFailure());
    const auto keptAtGuest = [&]() -> std::optional<fs::path> {
        const std::optional<VORDIX_FILE> kept = host.server->currentTable()->sheet().keptNetworkSheet();
        return kept ? std::optional<fs::path>(kept->fsPath()) : std::nullopt;
    };
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(other.server->startNetworkGame());
        ASSERT_TRUE(pumpBoth([&] {
            const std::optional<fs::path> kept = keptAtGuest();
            return kept && rowsInFile(*kept) == game;
        }));
        // The guest keeps the game when it is booked, before the host asks
        // the seats to confirm it: the host's loop ends only with the
        // guests' answers, which reach it through its queue.
        ASSERT_TRUE(pumpBoth([&] { return !other.table().isLoopRunning(); }));
    }
    const fs::path atGuest = *keptAtGuest();
    ASSERT_EQ(networkSheetFiles().size(), 2u) << "the host's and the guest's";
    for (const fs::path& file : networkSheetFiles())
        EXPECT_EQ(rowsInFile(file), 2) << file;
    EXPECT_EQ(rowsInFile(sheetFile()), 1);

    // Anna leaves: the host closes the table, and both are told where their games are.
    ASSERT_TRUE(anna.sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, L"guest-a"))));
    anna.stop();
    ASSERT_TRUE(pumpBoth([&] { return dialogs->keptSheets.size() >= 2; }));
    host.pumpFor(std::chrono::milliseconds(300));
    other.pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(toldKeptSheets(), networkSheetFiles()) << "the guest's file is " << atGuest;
    EXPECT_FALSE(host.server->isJoined());
    EXPECT_FALSE(host.server->currentTable()->isNetworkGame());
    EXPECT_EQ(rowsInFile(sheetFile()), 1);
    installTableWindows(windows);
}

// A command that leaves a network game under way ends it for everyone, the
// host's as a guest's: the question says so, and "Ja" closes the table.
TEST_F(OwnTable, LeavingANetworkGameUnderWayIsAskedAsItsEndForEveryone)
{
    using Leave = SERVER_DIALOGS::LeaveQuestion;
    const std::string networkGameEnds = "leave:" + std::to_string(Leave::LEAVE_NETWORK_GAME);
    struct Case {
        const char* name;
        std::function<void(SKAT_SERVER&)> command;
    };
    const Case cases[] = {
        {"Spiel, Abbrechen", [](SKAT_SERVER& s) { s.stopRunningGame(); }},
        {"Wiederholen", [](SKAT_SERVER& s) { s.commands().repeatGame(); }},
        {"a new list", [](SKAT_SERVER& s) { s.commands().startNewSheet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("at a guest");
            // The host's game waits for this program's user, whom nobody answers.
            seatAnnaAndThisProgramAtTheOther();
            ASSERT_FALSE(HasFailure());
            ASSERT_TRUE(other.server->startNetworkGame());
            ASSERT_TRUE(pumpBoth([&] { return host.server->isBusy(); }));
            dialogs->asked.clear();
            c.command(*host.server);
            EXPECT_EQ(dialogs->asked, std::vector<std::string>{networkGameEnds});
            EXPECT_FALSE(host.server->isJoined());
            ASSERT_TRUE(pumpBoth([&] { return !other.server->isHosting(); })) << "the host closed the table";
            guests.clear();
        }
        {
            SCOPED_TRACE("at the host");
            // The hosted game waits for the host's user, whom nobody answers.
            dialogs->hostDialog = [this] {
                Guest& a = addGuest(L"guest-a", L"Anna");
                EXPECT_TRUE(host.pumpUntil([&] { return a.ownSlot() == 1; }));
                Guest& b = addGuest(L"guest-b", L"Bert");
                return host.pumpUntil([&] { return b.ownSlot() == 2; });
            };
            host.server->commands().hostNetworkGame();
            ASSERT_TRUE(host.server->isHosting());
            ASSERT_TRUE(host.pumpUntil([] { return HUMAN_PLAYER::awaited() != nullptr; }));
            dialogs->asked.clear();
            c.command(*host.server);
            EXPECT_EQ(dialogs->asked, std::vector<std::string>{networkGameEnds});
            EXPECT_FALSE(host.server->isHosting());
            for (auto& guest : guests)
                EXPECT_TRUE(host.pumpUntil([&] { return guest->lastReply() == 4; }));
            guests.clear();
            dialogs->hostDialog = {};
        }
        host.server->prepareLocalTable();
        host.table().stopGameLoop();
    }
}

TEST_F(OwnTable, AGuestWhoLeavesBeforeTheGameFreesItsSeat)
{
    ASSERT_TRUE(host.server->openNetworkTable(0));
    Guest& a = addGuest(L"guest-a", L"Anna");
    ASSERT_TRUE(host.pumpUntil([&] { return a.ownSlot() == 1; }));
    Guest& b = addGuest(L"guest-b", L"Bert");
    ASSERT_TRUE(host.pumpUntil([&] { return b.ownSlot() == 2; }));
    ASSERT_TRUE(a.sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_LEAVING, L"guest-a"))));
    a.stop();
    ASSERT_TRUE(host.pumpUntil([&] { return !host.table().allSeatsReady(); }));
    host.pumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(host.server->isHosting());
    EXPECT_TRUE(dialogs->notices.empty());
    EXPECT_FALSE(b.closed());
    // The other guest sees the seat waiting; a new guest takes it.
    ASSERT_TRUE(host.pumpUntil([&] {
        const auto got = b.received();
        return !got.empty() && got.back().first.seatPlayers[1] && !got.back().first.seatPlayers[1]->connected;
    }));
    Guest& c = addGuest(L"guest-c", L"Carl");
    ASSERT_TRUE(host.pumpUntil([&] { return c.ownSlot() == 1; }));
    EXPECT_TRUE(host.table().allSeatsReady());
}

// A host that closes its table before the game: whoever sees the table, a
// guest seated or one still looking at its seats in the join dialog, is told
// the host closed it, never that the connection was lost.
TEST_F(OwnTable, AGuestIsToldTheHostClosedTheTable)
{
    for (const bool seated : {false, true}) {
        SCOPED_TRACE(seated ? "seated" : "looking at the seats");
        dialogs->notices.clear();
        ASSERT_TRUE(other.server->openNetworkTable(0));
        EXPECT_FALSE(other.server->hasGuestsAtTable());
        ASSERT_TRUE(host.server->connectToTable(L"127.0.0.1", other.port()));
        ASSERT_TRUE(pumpBoth([&] { return host.server->hasHostSeating(); }));
        if (seated) {
            ASSERT_TRUE(host.server->requestSeat());
            ASSERT_TRUE(pumpBoth([&] { return host.server->ownSlot() == 1; }));
        }
        ASSERT_TRUE(pumpBoth([&] { return other.server->hasGuestsAtTable(); }));
        other.server->closeNetworkTable();
        other.server->prepareLocalTable();
        ASSERT_TRUE(
            pumpBoth([&] { return !dialogs->notices.empty() && !host.server->currentTable()->isClientTable(); }));
        host.pumpFor(std::chrono::milliseconds(300));
        EXPECT_EQ(dialogs->notices, std::vector<SERVER_DIALOGS::NetworkNotice>{SERVER_DIALOGS::NOTICE_TABLE_CLOSED});
    }
}

// The user's own game, running when a network table is hosted or joined,
// goes aside with the sheet (the question says so) and keeps its save; it
// goes on where it stood when the dialog is cancelled, and after a hosted
// game that the guests ended with "Fortsetzen", never as a new deal.
TEST_F(OwnTable, TheRunningGameGoesAsideForANetworkTableAndComesBack)
{
    playOwnGames(1);
    const SKATTISCH* own = host.server->currentTable();
    ASSERT_TRUE(other.server->openNetworkTable(0));
    struct Case {
        const char* name;
        std::function<void()> openAndLeave;
    };
    int savedWhileAway = 0;
    const Case cases[] = {
        {"host, cancelled",
         [&] {
             dialogs->hostDialog = [&] {
                 savedWhileAway = savedStateInFile();
                 return false;
             };
             host.server->commands().hostNetworkGame();
         }},
        {"join, cancelled",
         [&] {
             dialogs->joinDialog = [&] {
                 EXPECT_TRUE(host.server->connectToTable(L"127.0.0.1", other.port()) && host.server->requestSeat());
                 EXPECT_TRUE(pumpBoth([&] { return host.server->ownSlot() == 1; }));
                 savedWhileAway = savedStateInFile();
                 return false;
             };
             host.server->commands().joinNetworkGame();
         }},
        {"a hosted game the guests end, then Fortsetzen",
         [&] {
             hostWithAnnaAndBert();
             const int before = games;
             host.server->commands().hostNetworkGame();
             EXPECT_TRUE(host.server->isHosting());
             EXPECT_TRUE(host.pumpUntil([&] { return games > before; }));
             savedWhileAway = savedStateInFile();
             for (auto& guest : guests)
                 guest->stop();
             EXPECT_TRUE(host.pumpUntil([&] { return !dialogs->notices.empty(); }));
             guests.clear();
             EXPECT_EQ(host.server->currentTable(), own);
             EXPECT_FALSE(host.table().isLoopRunning()) << "the user's own start screen";
             host.server->commands().startNewGameOfList();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOwnGameThatWaits();
        const int state = host.table().currentIndex();
        const std::array<CardSet, 3> hands = ownHands();
        ASSERT_EQ(savedStateInFile(), state);
        dialogs->asked.clear();
        dialogs->notices.clear();
        savedWhileAway = -1;
        c.openAndLeave();
        EXPECT_EQ(dialogs->asked, std::vector<std::string>{"leave:3"}) << "the question says the game goes aside";
        EXPECT_EQ(savedWhileAway, state) << "its save is kept while the network table is in front";
        EXPECT_EQ(host.server->currentTable(), own);
        ASSERT_TRUE(host.pumpUntil([&] {
            return host.table().isLoopRunning() && host.table().currentIndex() == state
                   && HUMAN_PLAYER::awaited() != nullptr;
        })) << "it goes on where it stood";
        EXPECT_EQ(ownHands(), hands) << "with its own cards";
        EXPECT_EQ(sheetRows(host.table()), 1);
        host.table().stopGameLoop();
        host.table().setPlayer(0, PLAYER_KIND_COMPUTER);
    }
}

} // namespace
