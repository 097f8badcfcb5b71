// The host and join dialogs on their forms over the game window, with real
// connections on 127.0.0.1: the host opens its table and tells where to
// connect, guests take the seats and "Spiel starten" waits for the last;
// a guest connects by the address it typed or by a table found on the
// local network, takes a seat under a name no other seat shows, and the
// host's first game ends the dialog; "?" opens the help; cancelling either
// dialog leaves the user's own table as it was, without a game on it.

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/net/SkatServer.h"
#include "skat/ui/DialogNetzSpiel.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/HelpPages.h"
#include "skat/ui/LocalTableServer.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/WindowServerDialogs.h"
#include "tests/engine/test_table_support.h"
#include "tests/net/NetworkGuest.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TextCutOff.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/table_access.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/ipc/DnsSd.h"
#include "vordix/ipc/OfferedService.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/LostWindowWatch.h"
#include "vordix/windows/WinDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace table_test;
using namespace nettest;
using HOST = DIALOG_NETZ_SPIEL_EINLEITEN;
using JOIN = DIALOG_NETZ_SPIEL_TEILNEHMEN;

namespace {

// The user is "Anna" in every program of this test.
class NamedServices : public TestServices {
public:
    std::wstring seatName(int playerId) const override
    {
        return playerId == 0 ? ownName : TABLE_SERVICES::seatName(playerId);
    }
    std::wstring ownName = L"Anna";
};

class HelpShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE&) override { }
    void shutdown() override { }
    void showHelp(HelpPage page) override { pages.push_back(page); }
    std::vector<HelpPage> pages;
};

// A table server with a connection manager of its own whose received
// messages are handled on the GUI thread, as the program's queue does.
class GuiServer {
public:
    GuiServer()
    {
        server->setConnectionManager(&manager);
        server->setMessagePosting([target = target_](PostedMessage message) {
            std::lock_guard posting(postingMutex());
            QMetaObject::invokeMethod(
                qApp,
                [target, message = std::move(message)] {
                    {
                        std::lock_guard posted(postingMutex());
                    }
                    if (SKAT_SERVER* server = target->load()) {
                        SKAT_NETWORKMESSAGE parsed(0);
                        tableServices()->setSuppressTableCallbacks(false);
                        server->handlePosted(message, parsed);
                    }
                },
                Qt::QueuedConnection);
        });
        target_->store(server.get());
    }
    ~GuiServer() { close(); }
    void close()
    {
        target_->store(nullptr);
        server.reset();
    }

    VORDIX_IPC::CIPCServer_imp manager; // outlives the server
    std::unique_ptr<SKAT_SERVER> server = std::make_unique<SKAT_SERVER>();

private:
    // Qt hands a queued call over under locks ThreadSanitizer cannot see;
    // this one it sees, which orders the call's captures, made on the
    // receiving thread, before the GUI thread reads them.
    static std::mutex& postingMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::shared_ptr<std::atomic<SKAT_SERVER*>> target_ = std::make_shared<std::atomic<SKAT_SERVER*>>(nullptr);
};

class NetworkDialogs : public FormTestSuite {
protected:
    void SetUp() override
    {
        freePortForHosting();
        installTableServices(services);
        setComputerLogicFactory([] { return std::make_unique<ScriptedLogic>(); });
        seatScripts() = {};
        // Tables without files; the other program's plays without windows.
        own.server->setTableSetup([](SKATTISCH_SERVER& table) { table.setSavesFiles(false); });
        other.server->setTableSetup([](SKATTISCH_SERVER& table) {
            table.setSavesFiles(false);
            table.observers().clear();
        });
        access = std::make_shared<LOCAL_TABLE_SERVER>(*own.server);
        installTableServer(access);
        window = std::make_unique<FENSTER_SKAT>(shell);
        window->create();
        window->show();
        tableWindows_ = installTableWindowsFor(*window);
        hostDialog = std::make_unique<HOST>(window.get(), *own.server);
        joinDialog = std::make_unique<JOIN>(window.get(), *own.server, &stubLibrary);
        SERVER_WINDOWS windows;
        windows.hostDialog = [this] { return hostDialog->run(); };
        windows.joinDialog = [this] { return joinDialog->run(); };
        windows.networkSeatsChanged = [this] {
            hostDialog->updateSeats();
            joinDialog->fillSeatLines();
        };
        windows.endJoinDialog = [this](int) { return joinDialog->endForGame(); };
        dialogs = installWindowServerDialogs(windows);
    }
    void TearDown() override
    {
        canceller_.reset();
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
        own.server->prepareLocalTable();
        other.close();
        dialogs.reset();
        hostDialog.reset();
        joinDialog.reset();
        if (SKATTISCH_SERVER* table = own.server->serverTable())
            table->stopGameLoop();
        own.server->queue().waitUntilIdle();
        window.reset();
        installTableServer(nullptr);
        access.reset();
        own.close();
        VORDIX_IPC::installServiceRegistrar(nullptr);
        setComputerLogicFactory({});
        installTableServices(nullptr);
        ::unsetenv("SKAT_NETWORK_PORT");
    }

    // The open dialog's form (the modal one).
    static QWidget* form()
    {
        QWidget* open = QApplication::activeModalWidget();
        EXPECT_NE(open, nullptr);
        return open;
    }
    template <class T = QWidget>
    static T* control(int id)
    {
        QWidget* open = form();
        return open ? open->findChild<T*>(ControlIds::qNameOf(id)) : nullptr;
    }
    static std::wstring textOf(int id)
    {
        if (auto* label = control<QLabel>(id))
            return label->text().toStdWString();
        if (auto* edit = control<QLineEdit>(id))
            return edit->text().toStdWString();
        return {};
    }
    static void click(int id) { control<QAbstractButton>(id)->click(); }
    // "Abbrechen" (its id is every dialog's cancel id, its name the form's own).
    static void cancel()
    {
        for (QAbstractButton* button : form()->findChildren<QAbstractButton*>())
            if (ControlIds::idOf(button->objectName()) == 2) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no cancel button";
    }
    static bool enabled(int id) { return control(id)->isEnabled(); }
    // However a test's timer leaves (a failed assertion returns at once),
    // the dialog it drives is cancelled: now when it is open, else as soon
    // as it opens, so that the command that runs it returns; the question
    // before a table with guests closes is answered "Ja". Call it at the
    // start of the timer's work and keep the result until its end.
    [[nodiscard]] auto cancelOnTheWayOut(const char* formName)
    {
        return qScopeGuard([this, name = QString::fromLatin1(formName)] {
            canceller_ = std::make_unique<QTimer>();
            QObject::connect(canceller_.get(), &QTimer::timeout, canceller_.get(), [name] {
                QWidget* open = QApplication::activeModalWidget();
                if (open && open->objectName() == QStringLiteral("F_ja_nein"))
                    open->findChild<QAbstractButton*>("F_jn_ja")->click();
                else if (open && open->objectName() == name)
                    cancel();
            });
            canceller_->start(10);
        });
    }
    // Runs a dialog by its command with the test's work on it, done once the
    // dialog is open; the dialog, unless the work ended it, is cancelled on
    // every way out of the work (a failed assertion leaves it at once), so
    // that the command returns. Whether the work ended without a fatal
    // failure.
    bool drive(const char* formName, const std::function<void()>& command, const std::function<void()>& work)
    {
        bool done = false;
        QTimer::singleShot(0, [&] {
            const auto cancelled = cancelOnTheWayOut(formName);
            work();
            done = !HasFatalFailure();
        });
        command();
        canceller_.reset(); // nothing is left to cancel once the command returned
        return done;
    }
    bool driveHostDialog(const std::function<void()>& work)
    {
        return drive(
            "F_netz_spiel_einleiten", [this] { own.server->commands().hostNetworkGame(); }, work);
    }
    bool driveJoinDialog(const std::function<void()>& work)
    {
        return drive(
            "F_netz_spiel_teilnehmen", [this] { own.server->commands().joinNetworkGame(); }, work);
    }
    // The join dialog tells that nothing answered at 127.0.0.1 as a Skat
    // table: already when it is filled while the connection's end waits to
    // be handled on this thread (any command or news of the list fills it),
    // and once it was handled, with one message.
    void expectNoSkatTableTold(const testsupport::RecordingMessageSink& sink)
    {
        const QDeadlineTimer deadline(20000);
        while (own.server->isJoined() && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        joinDialog->fillSeatLines();
        EXPECT_EQ(textOf(JOIN::STATUS), skat::text(TextKey::Status_Netzwerkspiel_Kein_Skattisch))
            << "before the end was handled";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sink.texts.empty(); }, 10000));
        EXPECT_EQ(sink.texts, std::vector<std::wstring>{
                                  skat::formatText(TextKey::Alert_Netzwerkspiel_Kein_Skattisch, {L"127.0.0.1"})});
        EXPECT_EQ(textOf(JOIN::STATUS), skat::text(TextKey::Status_Netzwerkspiel_Kein_Skattisch));
        EXPECT_TRUE(enabled(JOIN::CONNECT));
        EXPECT_FALSE(enabled(JOIN::JOIN));
        EXPECT_FALSE(own.server->isJoined());
    }
    // A few rows on the user's own sheet.
    SKATTISCH_SERVER& ownTableWithRows(int rows)
    {
        SKATTISCH_SERVER& table = *own.server->serverTable();
        table.changeState([rows](TableState& state) {
            for (int i = 0; i < rows; ++i)
                state.sheet.addGame(SPIELSTRUCT(), SPIELKARTEN(), true);
        });
        return table;
    }
    // A game at the user's own table that waits for the user.
    void startOwnGameWaitingForTheUser()
    {
        own.server->commands().startNewGameOfList();
        ASSERT_TRUE(QTest::qWaitFor([&] { return HUMAN_PLAYER::awaited() != nullptr; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowController()->input().mode != INPUT_NONE; }));
    }
    void expectOwnTableWithoutGame(const SKATTISCH* table, int rows)
    {
        EXPECT_EQ(own.server->currentTable(), table);
        ASSERT_NE(own.server->serverTable(), nullptr);
        EXPECT_FALSE(own.server->serverTable()->isLoopRunning());
        EXPECT_FALSE(own.server->serverTable()->isNetworkGame());
        EXPECT_EQ(sheetRows(*own.server->serverTable()), rows);
        EXPECT_TRUE(own.server->serverTable()->mayStartNextOfList());
        QTest::qWait(50);
        EXPECT_EQ(window->windowController()->input().mode, INPUT_NONE);
        EXPECT_EQ(window->views().biddingController().mode(), REIZEN_CONTROLLER::MODE_IDLE);
    }

    std::shared_ptr<NamedServices> services = std::make_shared<NamedServices>();
    VORDIX_IPC::CDnsSdLibrary stubLibrary{SKAT_STUB_DNSSD};
    GuiServer own;
    GuiServer other; // another program on this computer
    std::shared_ptr<LOCAL_TABLE_SERVER> access;
    HelpShell shell;
    std::unique_ptr<FENSTER_SKAT> window;
    std::shared_ptr<FENSTER_SKAT_TABLE_WINDOWS> tableWindows_;
    std::unique_ptr<HOST> hostDialog;
    std::unique_ptr<JOIN> joinDialog;
    std::shared_ptr<void> dialogs;
    std::unique_ptr<QTimer> canceller_; // see cancelOnTheWayOut
};

TEST_F(NetworkDialogs, HostDialogTellsWhereToConnectSeatsTheGuestsAndStartsOnceAllSit)
{
    Guest anna(L"guest-a"), bert(L"guest-b");
    const auto work = [&] {
        ASSERT_EQ(form()->objectName(), QStringLiteral("F_netz_spiel_einleiten"));
        ASSERT_TRUE(own.server->isHosting());
        const std::uint16_t port = own.server->hostingPort();
        // Where to connect: this computer's addresses and the port.
        const std::wstring status = textOf(HOST::STATUS);
        EXPECT_EQ(status.substr(0, status.find(L'\n')),
                  skat::text(TextKey::Status_Netzwerkspiel_Server_Laeuft_Warte_auf_Mitspieler));
        EXPECT_NE(status.find(L"Port " + std::to_wstring(port)), std::wstring::npos) << status;
        EXPECT_NE(status.find(own.server->hostAddresses().front()), std::wstring::npos) << status;
        EXPECT_EQ(textOf(HOST::NAME[0]), L"Anna");
        EXPECT_EQ(textOf(HOST::ADDRESS[0]), skat::text(TextKey::Lokaler_Spieler));
        EXPECT_FALSE(enabled(HOST::START));
        // "?": the help on playing over the network.
        click(HOST::HELP);
        EXPECT_EQ(shell.pages, std::vector<HelpPage>{HelpPage::Network});

        // Both seats played by the computer: the game could start at once.
        const auto choose = [](int slot, TextKey entry) {
            auto* popup = control<QComboBox>(HOST::POPUP[slot]);
            popup->setCurrentIndex(popup->findText(QString::fromStdWString(skat::text(entry))));
        };
        for (int slot : {1, 2})
            choose(slot, TextKey::Computer);
        EXPECT_TRUE(enabled(HOST::START));
        EXPECT_EQ(textOf(HOST::STATUS).substr(0, textOf(HOST::STATUS).find(L'\n')),
                  skat::text(TextKey::Status_Netzwerkspiel_Tisch_ist_komplett));
        for (int slot : {1, 2})
            choose(slot, TextKey::Netzwerkspieler);
        EXPECT_FALSE(enabled(HOST::START));

        // The first guest is called Anna too: the table tells the two apart.
        ASSERT_TRUE(anna.connect(port) && anna.join(L"Anna"));
        EXPECT_TRUE(QTest::qWaitFor([] { return textOf(HOST::NAME[1]) == L"Anna (2)"; }, 10000))
            << textOf(HOST::NAME[1]);
        EXPECT_NE(textOf(HOST::ADDRESS[1]).find(L"127.0.0.1"), std::wstring::npos);
        EXPECT_FALSE(enabled(HOST::POPUP[1])) << "a guest sits there";
        EXPECT_FALSE(enabled(HOST::START));
        ASSERT_TRUE(bert.connect(port) && bert.join(L"Bert"));
        EXPECT_TRUE(QTest::qWaitFor([] { return enabled(HOST::START); }, 10000));
        EXPECT_EQ(textOf(HOST::NAME[2]), L"Bert");
        EXPECT_EQ(textOf(HOST::STATUS).substr(0, textOf(HOST::STATUS).find(L'\n')),
                  skat::text(TextKey::Status_Netzwerkspiel_Tisch_ist_komplett));
        click(HOST::START);
    };
    ASSERT_TRUE(driveHostDialog(work));
    ASSERT_NE(own.server->serverTable(), nullptr);
    EXPECT_TRUE(own.server->serverTable()->isLoopRunning()) << "the hosted game began";
    EXPECT_TRUE(QTest::qWaitFor([&] { return anna.ownSlot() == 1 && bert.ownSlot() == 2; }, 10000));
}

// By keys alone: Return, wherever the dialog had the keys, starts the game
// once the table is complete, instead of "Abbrechen" and the question
// whether to close the table.
TEST_F(NetworkDialogs, ReturnStartsTheGameOnceTheHostsTableIsComplete)
{
    Guest anna(L"guest-a"), bert(L"guest-b");
    const auto work = [&] {
        const std::uint16_t port = own.server->hostingPort();
        ASSERT_TRUE(anna.connect(port) && anna.join(L"Anna"));
        ASSERT_TRUE(bert.connect(port) && bert.join(L"Bert"));
        form()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form()));
        ASSERT_TRUE(QTest::qWaitFor([] { return enabled(HOST::START); }, 10000));
        QWidget* keys = form()->focusWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, Qt::Key_Return);
    };
    ASSERT_TRUE(driveHostDialog(work));
    ASSERT_NE(own.server->serverTable(), nullptr);
    EXPECT_TRUE(own.server->serverTable()->isLoopRunning()) << "the hosted game began";
    EXPECT_TRUE(own.server->isHosting());
}

// Every text the two dialogs show while a table fills is whole, with the
// longest values they meet: a computer with five addresses, names of fifty
// characters (a guest of the host's name gets a number after it), in German
// and in English. A name too long for its column ends in an ellipsis inside
// it, and its tooltip shows it whole.
TEST_F(NetworkDialogs, TheNetworkDialogsShowEveryTextWholeWithTheLongestValues)
{
    const std::wstring longName = L"Maximiliane-Alexandra Grünwald-Hohenzollern Sigmar";
    const std::wstring otherName = L"Bartholomäus von Zweibrücken-Hinterstoißer Großkop";
    ASSERT_EQ(longName.size(), MAX_NAME_LENGTH);
    ASSERT_EQ(otherName.size(), MAX_NAME_LENGTH);
    services->ownName = longName;
    for (GuiServer* side : {&own, &other})
        side->server->setLocalAddresses([] {
            return std::vector<std::string>{"192.168.178.123", "172.217.255.254", "100.115.222.201", "169.254.123.234",
                                            "192.168.122.201"};
        });
    std::vector<std::string> faults;
    auto measure = [&](const char* moment) {
        QCoreApplication::processEvents();
        for (QWidget* control : form()->findChildren<QWidget*>()) {
            if (!control->isVisible())
                continue;
            if (const std::string fault = cutOff(control); !fault.empty())
                faults.push_back(std::string(moment) + ": " + control->objectName().toStdString() + " \""
                                 + control->property("text").toString().toStdString() + "\" needs " + fault);
        }
    };
    // The name a seat's label shows: whole, or shortened with the whole in its tooltip.
    const auto showsName = [](int id, const std::wstring& name) {
        auto* label = control<QLabel>(id);
        if (!label)
            return false;
        const QString whole = QString::fromStdWString(name);
        return label->text() == whole
               || (label->text().endsWith(QChar(0x2026)) && label->toolTip() == whole
                   && whole.startsWith(label->text().chopped(1)));
    };
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        QTranslator translator;
        if (english) {
            ASSERT_TRUE(translator.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        hostDialog = std::make_unique<HOST>(window.get(), *own.server);
        joinDialog = std::make_unique<JOIN>(window.get(), *own.server, &stubLibrary);

        // Hosting: waiting, one guest seated, the table full.
        const auto hosting = [&] {
            measure("host, waiting");
            Guest first(L"guest-a"), second(L"guest-b");
            const std::uint16_t port = own.server->hostingPort();
            ASSERT_TRUE(first.connect(port) && first.join(longName));
            ASSERT_TRUE(QTest::qWaitFor([] { return enabled(HOST::POPUP[1]) == false; }, 10000));
            measure("host, one guest");
            ASSERT_TRUE(second.connect(port) && second.join(otherName));
            ASSERT_TRUE(QTest::qWaitFor([] { return enabled(HOST::START); }, 10000));
            measure("host, table full");
            EXPECT_TRUE(showsName(HOST::NAME[0], longName));
            EXPECT_TRUE(showsName(HOST::NAME[1], longName.substr(0, MAX_NAME_LENGTH - 4) + L" (2)"));
            EXPECT_TRUE(showsName(HOST::NAME[2], otherName));
        };
        EXPECT_TRUE(driveHostDialog(hosting));
        own.server->prepareLocalTable();

        // Joining another program's table (on a port of its own: the one
        // just hosted on may still be held): connected, seated.
        ASSERT_TRUE(other.server->openNetworkTable(0));
        const auto joining = [&] {
            measure("join, not connected");
            ::setenv("SKAT_NETWORK_PORT", std::to_string(other.server->hostingPort()).c_str(), 1);
            control<QLineEdit>(JOIN::HOST)->setText(QStringLiteral("127.0.0.1:39371"));
            click(JOIN::CONNECT);
            measure("join, an address with a port");
            control<QLineEdit>(JOIN::HOST)->setText(QStringLiteral("127.0.0.1"));
            click(JOIN::CONNECT);
            ASSERT_TRUE(QTest::qWaitFor([] { return enabled(JOIN::JOIN); }, 10000));
            measure("join, connected");
            click(JOIN::JOIN);
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return textOf(JOIN::ADDRESS[1]) == skat::text(TextKey::Eigener_Platz_Lokal); }, 10000));
            measure("join, seated");
            EXPECT_TRUE(showsName(JOIN::NAME[0], longName));
            EXPECT_TRUE(showsName(JOIN::NAME[1], longName.substr(0, MAX_NAME_LENGTH - 4) + L" (2)"));
        };
        EXPECT_TRUE(driveJoinDialog(joining));
        other.server->prepareLocalTable();
        // The next language hosts on a free port again.
        freePortForHosting();
        QCoreApplication::removeTranslator(&translator);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
        faults.clear();
    }
    SKAT_TEXT::installInstance(nullptr);
}

// The running game goes aside with the sheet while the table is offered,
// and on where it stood once the dialog is cancelled.
TEST_F(NetworkDialogs, CancellingTheHostDialogLeavesTheOwnTableAsItWas)
{
    SKATTISCH_SERVER& table = ownTableWithRows(3);
    table.setPlayer(1, PLAYER_KIND_COMPUTER);
    table.setPlayer(2, PLAYER_KIND_COMPUTER);
    startOwnGameWaitingForTheUser();
    const int state = table.currentIndex();
    const auto hands = [&] {
        return table.readState([](const TableState& s) {
            return std::array<CardSet, 3>{s.cards.hands[0].cardSet(), s.cards.hands[1].cardSet(),
                                          s.cards.hands[2].cardSet()};
        });
    };
    const std::array<CardSet, 3> dealt = hands();
    Guest anna(L"guest-a");
    // Each step returns to the dialog that runs it: "Ja" to the question
    // (set the running game aside), which the question's own loop then
    // ends; once the host dialog is open (however long stopping the game
    // takes), a guest takes a seat and the dialog is cancelled.
    bool driven = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* open = QApplication::activeModalWidget();
        if (open && open->objectName() == QStringLiteral("F_ja_nein")) {
            open->findChild<QAbstractButton*>("F_jn_ja")->click();
            return;
        }
        if (!open || open->objectName() != QStringLiteral("F_netz_spiel_einleiten"))
            return;
        driver.stop();
        const auto cancelled = cancelOnTheWayOut("F_netz_spiel_einleiten");
        ASSERT_TRUE(anna.connect(own.server->hostingPort()) && anna.join(L"Bert"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return anna.ownSlot() == 1; }, 60000));
        driven = true;
    });
    driver.start(10);
    own.server->commands().hostNetworkGame();
    driver.stop();
    EXPECT_TRUE(driven) << "the host dialog was shown";
    EXPECT_EQ(own.server->currentTable(), &table);
    EXPECT_FALSE(own.server->isHosting());
    EXPECT_FALSE(table.isNetworkGame());
    EXPECT_EQ(sheetRows(table), 3);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return table.isLoopRunning() && table.currentIndex() == state && HUMAN_PLAYER::awaited() != nullptr
                   && window->windowController()->input().mode != INPUT_NONE;
        },
        20000))
        << "the game goes on where it stood";
    EXPECT_EQ(hands(), dealt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return anna.closed(); }, 10000)) << "the guest was let go";
}

// The host's table is closed, and the guest was let go hearing that the
// host closed it.
void expectTableClosedWithTheGuestTold(const SKAT_SERVER& server, Guest& guest)
{
    EXPECT_FALSE(server.isHosting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return guest.closed(); }, 10000)) << "the guest was let go";
    const auto got = guest.received();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().first.reply, 4) << "the guest hears that the host closed the table";
}

// Leaving the host dialog without a start while a guest sits at the table
// (Return on "Abbrechen", Escape) asks first: "Nein" keeps the table and the
// guest at it, "Ja" closes it and the guest is told the host closed it.
TEST_F(NetworkDialogs, LeavingTheHostDialogWithAGuestAtTheTableAsksFirst)
{
    Guest anna(L"guest-a");
    std::vector<std::wstring> asked;
    QWidget* hostForm = nullptr;
    bool keptAfterNo = false;
    const QDeadlineTimer deadline(120000);
    // Each step returns to the dialog that runs it.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* open = QApplication::activeModalWidget();
        if (!open)
            return;
        if (open->objectName() == QStringLiteral("F_ja_nein")) {
            std::wstring text;
            for (QLabel* label : open->findChildren<QLabel*>())
                text += label->text().toStdWString();
            asked.push_back(text);
            open->findChild<QAbstractButton*>(asked.size() == 1 ? "F_jn_nein" : "F_jn_ja")->click();
            return;
        }
        if (open->objectName() != QStringLiteral("F_netz_spiel_einleiten"))
            return;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the steps took too long";
            asked.resize(1);
            QTest::keyClick(open, Qt::Key_Escape);
        } else if (!hostForm) {
            hostForm = open;
            ASSERT_TRUE(anna.connect(own.server->hostingPort()) && anna.join(L"Bert"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return anna.ownSlot() == 1; }, 60000));
            // Return on "Abbrechen", where the focus is.
            for (QAbstractButton* button : open->findChildren<QAbstractButton*>())
                if (ControlIds::idOf(button->objectName()) == 2)
                    QTest::keyClick(button, Qt::Key_Return);
        } else if (asked.size() == 1 && !keptAfterNo) {
            keptAfterNo = true;
            EXPECT_EQ(open, hostForm);
            EXPECT_TRUE(own.server->isHosting());
            EXPECT_FALSE(anna.closed());
            QTest::keyClick(open, Qt::Key_Escape);
        }
    });
    driver.start(10);
    own.server->commands().hostNetworkGame();
    driver.stop();
    EXPECT_TRUE(keptAfterNo) << "the dialog stayed after \"Nein\"";
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find(skat::text(TextKey::Dialog_Tisch_mit_Gaesten_schliessen).substr(0, 20)), std::wstring::npos)
        << asked[0];
    expectTableClosedWithTheGuestTold(*own.server, anna);
}

// Another program destroys the host dialog's window ("xdotool windowclose"
// does, as X lets any client) while a guest sits at the table: the host is
// asked as after "Abbrechen"; "Nein" brings the dialog back in a new window,
// "Ja" closes the table, the guest is told, and nothing modal is left that
// would keep the keys from the game window.
TEST_F(NetworkDialogs, AHostDialogWhoseWindowIsDestroyedAsksAndNeverLeavesTheHostBlocked)
{
    Guest anna(L"guest-a");
    std::vector<WId> lost;
    int questions = 0;
    bool cameBack = false;
    const QDeadlineTimer deadline(60000);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* open = QApplication::activeModalWidget();
        if (!open)
            return;
        if (open->objectName() == QStringLiteral("F_ja_nein")) {
            ++questions;
            open->findChild<QAbstractButton*>(questions == 1 ? "F_jn_nein" : "F_jn_ja")->click();
            return;
        }
        if (open->objectName() != QStringLiteral("F_netz_spiel_einleiten"))
            return;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the dialog whose window was lost still waits";
            questions = 1; // "Ja" to what comes
            QTest::keyClick(open, Qt::Key_Escape);
            return;
        }
        if (static_cast<int>(lost.size()) > questions)
            return;
        if (lost.empty()) {
            ASSERT_TRUE(anna.connect(own.server->hostingPort()) && anna.join(L"Bert"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return anna.ownSlot() == 1; }, 60000));
        } else {
            cameBack = open->isVisible() && open->internalWinId() != 0 && open->internalWinId() != lost[0];
            EXPECT_TRUE(own.server->isHosting());
            EXPECT_FALSE(anna.closed());
        }
        lost.push_back(open->internalWinId());
        auto* watch = open->findChild<LostWindowWatch*>();
        ASSERT_NE(watch, nullptr);
        watch->windowLost();
    });
    driver.start(10);
    own.server->commands().hostNetworkGame();
    driver.stop();
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(cameBack) << "after \"Nein\" the dialog stands again, in a new window";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "the game window takes keys";
    expectTableClosedWithTheGuestTold(*own.server, anna);
}

// The session ends (SIGTERM, the desktop's logout) while the host dialog
// stands with a guest at the table: the dialog ends unanswered, as the
// session end ends every dialog, and the table closes at once with the
// guest told: nothing is asked of a user who is leaving, and no question
// comes back each time the session end ends it.
TEST_F(NetworkDialogs, TheSessionEndClosesTheHostsTableWithoutAsking)
{
    Guest anna(L"guest-a");
    int questions = 0;
    bool ended = false;
    const auto notEnding = qScopeGuard([] { vordix::setSessionEnding(false); });
    const QDeadlineTimer deadline(60000);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* open = qobject_cast<WIN_DIALOG*>(QApplication::activeModalWidget());
        if (!open)
            return;
        if (open->objectName() == QStringLiteral("F_ja_nein"))
            ++questions;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the session end still waits on " << open->objectName().toStdString();
            if (auto* yes = open->findChild<QAbstractButton*>("F_jn_ja"))
                yes->click();
            else
                QTest::keyClick(open, Qt::Key_Escape);
            return;
        }
        if (!ended) {
            ASSERT_TRUE(anna.connect(own.server->hostingPort()) && anna.join(L"Bert"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return anna.ownSlot() == 1; }, 60000));
            ended = true;
            vordix::setSessionEnding(true);
        }
        // As the session end does, each round, with whatever dialog stands.
        open->endDialog(2);
    });
    driver.start(10);
    own.server->commands().hostNetworkGame();
    driver.stop();
    EXPECT_TRUE(ended);
    EXPECT_EQ(questions, 0) << "nothing is asked";
    expectTableClosedWithTheGuestTold(*own.server, anna);
}

// A guest who only looks at the seats (greeted, not seated) is asked about
// as well, in words that fit it as they fit a seated one, in German and in
// English.
TEST_F(NetworkDialogs, TheQuestionBeforeClosingFitsAGuestWhoOnlyLooksAtTheSeats)
{
    struct Words {
        bool english;
        std::vector<std::wstring> said;
    };
    for (const Words& row : {Words{false, {L"sitzt", L"schaut"}}, Words{true, {L"sits", L"looking"}}}) {
        SCOPED_TRACE(row.english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), row.english));
        Guest looking(L"guest-look");
        std::wstring asked;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* open = QApplication::activeModalWidget();
            if (open && open->objectName() == QStringLiteral("F_ja_nein")) {
                for (QLabel* label : open->findChildren<QLabel*>())
                    asked += label->text().toStdWString();
                open->findChild<QAbstractButton*>("F_jn_ja")->click();
            } else if (open && open->objectName() == QStringLiteral("F_netz_spiel_einleiten") && asked.empty()) {
                driver.stop();
                EXPECT_TRUE(looking.connect(own.server->hostingPort())
                            && looking.sendXml(streamToXml(SKAT_NETWORKMESSAGE(CLIENT_HELLO, L"guest-look"))));
                EXPECT_TRUE(QTest::qWaitFor([&] { return own.server->hasGuestsAtTable(); }, 60000));
                driver.start(10);
                cancel();
            }
        });
        driver.start(10);
        own.server->commands().hostNetworkGame();
        driver.stop();
        EXPECT_NE(asked.find(skat::text(TextKey::Dialog_Tisch_mit_Gaesten_schliessen)), std::wstring::npos)
            << vordix::toUtf8(asked);
        for (const std::wstring& word : row.said)
            EXPECT_NE(asked.find(word), std::wstring::npos) << vordix::toUtf8(asked);
        EXPECT_TRUE(QTest::qWaitFor([&] { return looking.closed(); }, 10000)) << "the guest was let go";
    }
    SKAT_TEXT::installInstance(nullptr);
}

// Each opening of the host dialog shows the new table: after a session
// with a guest and both boxes set to the computer, cancelled, the next one
// waits for its guests, its boxes say who sits there, and a choice in a box
// changes the seat.
TEST_F(NetworkDialogs, TheHostDialogOpenedAgainShowsTheNewTable)
{
    const auto choose = [](int slot, TextKey entry) {
        auto* popup = control<QComboBox>(HOST::POPUP[slot]);
        popup->setCurrentIndex(popup->findText(QString::fromStdWString(skat::text(entry))));
    };
    const auto boxText = [](int slot) { return control<QComboBox>(HOST::POPUP[slot])->currentText().toStdWString(); };
    const auto firstLine = [] {
        const std::wstring status = textOf(HOST::STATUS);
        return status.substr(0, status.find(L'\n'));
    };
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        Guest anna(L"guest-a");
        const auto work = [&] {
            ASSERT_EQ(form()->objectName(), QStringLiteral("F_netz_spiel_einleiten"));
            EXPECT_EQ(firstLine(), skat::text(TextKey::Status_Netzwerkspiel_Server_Laeuft_Warte_auf_Mitspieler));
            EXPECT_FALSE(enabled(HOST::START));
            for (int slot : {1, 2}) {
                EXPECT_EQ(textOf(HOST::NAME[slot]), skat::text(TextKey::Warte_auf_Verbindung));
                EXPECT_EQ(boxText(slot), skat::text(TextKey::Netzwerkspieler));
                EXPECT_TRUE(enabled(HOST::POPUP[slot]));
            }
            ASSERT_TRUE(anna.connect(own.server->hostingPort()) && anna.join(L"Bert"));
            EXPECT_TRUE(QTest::qWaitFor([] { return textOf(HOST::NAME[1]) == L"Bert"; }, 10000));
            // The second seat to the computer, then back to a guest's seat.
            choose(2, TextKey::Computer);
            const auto kindAt2 = [&] { return own.server->serverTable()->playerInSlot(2)->kind(); };
            EXPECT_EQ(kindAt2(), PLAYER_KIND_COMPUTER);
            EXPECT_EQ(textOf(HOST::ADDRESS[2]), skat::text(TextKey::Computer));
            EXPECT_TRUE(enabled(HOST::START));
            EXPECT_EQ(firstLine(), skat::text(TextKey::Status_Netzwerkspiel_Tisch_ist_komplett));
            if (opening == 1) {
                choose(2, TextKey::Netzwerkspieler);
                EXPECT_EQ(kindAt2(), PLAYER_KIND_REMOTE);
                EXPECT_EQ(boxText(2), skat::text(TextKey::Netzwerkspieler));
                EXPECT_FALSE(enabled(HOST::START));
            }
        };
        ASSERT_TRUE(driveHostDialog(work));
        EXPECT_FALSE(own.server->isHosting());
        EXPECT_TRUE(QTest::qWaitFor([&] { return anna.closed(); }, 10000)) << "the guest was let go";
    }
}

// A guest who took a seat and cancelled opens the dialog unconnected and
// joins again; each seat shows what sits there (the host's computer is a
// computer); when the host closes its table the dialog says so.
TEST_F(NetworkDialogs, AGuestWhoCancelledJoinsAgainAndSeesTheHostClose)
{
    ASSERT_TRUE(other.server->openNetworkTable(gamePort()));
    ASSERT_TRUE(other.server->seating().setHostSeatKind(2, false));
    const auto seatedAtHost = [&] {
        const REMOTE_PLAYER* remote = other.server->serverTable()->playerInSlot(1)->isRemote();
        return remote && remote->connection().isConnected();
    };
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        const auto work = [&] {
            EXPECT_EQ(textOf(JOIN::STATUS), skat::text(TextKey::Status_Netzwerkspiel_Nicht_verbunden));
            EXPECT_TRUE(enabled(JOIN::CONNECT));
            EXPECT_FALSE(enabled(JOIN::JOIN));
            for (int slot = 0; slot < 3; ++slot)
                EXPECT_EQ(textOf(JOIN::NAME[slot]), L"") << slot;
            control<QLineEdit>(JOIN::HOST)->setText(QStringLiteral("127.0.0.1"));
            click(JOIN::CONNECT);
            // The host's seating: its user, a free seat, its computer.
            EXPECT_TRUE(QTest::qWaitFor(
                [] {
                    return enabled(JOIN::JOIN) && textOf(JOIN::NAME[1]) == skat::text(TextKey::Warte_auf_Verbindung);
                },
                10000));
            // Each seat says what sits there.
            EXPECT_EQ(textOf(JOIN::TYPE[0]), skat::text(TextKey::Netzwerkspieler));
            EXPECT_EQ(textOf(JOIN::TYPE[1]), skat::text(TextKey::Netzwerkspieler));
            EXPECT_EQ(textOf(JOIN::TYPE[2]), skat::text(TextKey::Computer));
            click(JOIN::JOIN);
            EXPECT_TRUE(QTest::qWaitFor(
                [] { return textOf(JOIN::ADDRESS[1]) == skat::text(TextKey::Eigener_Platz_Lokal); }, 10000));
            EXPECT_TRUE(QTest::qWaitFor(seatedAtHost, 10000));
            if (opening == 1) {
                other.server->closeNetworkTable();
                EXPECT_TRUE(QTest::qWaitFor(
                    [] { return textOf(JOIN::STATUS) == skat::text(TextKey::Status_Netzwerkspiel_Nicht_verbunden); },
                    10000))
                    << textOf(JOIN::STATUS);
                EXPECT_TRUE(enabled(JOIN::CONNECT));
                EXPECT_FALSE(enabled(JOIN::JOIN));
            }
        };
        ASSERT_TRUE(driveJoinDialog(work));
        if (opening == 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !seatedAtHost(); }, 10000)) << "the seat waits again";
        }
    }
}

TEST_F(NetworkDialogs, JoinDialogConnectsToTheTypedAddressAndTakesASeatUnderAnOwnName)
{
    const SKATTISCH* ownTable = &ownTableWithRows(2);
    ASSERT_TRUE(other.server->openNetworkTable(gamePort()));
    const auto work = [&] {
        ASSERT_EQ(form()->objectName(), QStringLiteral("F_netz_spiel_teilnehmen"));
        // The address is typed where the dialog opens, beside "Verbinden".
        QLineEdit* address = control<QLineEdit>(JOIN::HOST);
        ASSERT_NE(address, nullptr);
        EXPECT_TRUE(address->isVisible());
        EXPECT_EQ(textOf(JOIN::STATUS), skat::text(TextKey::Status_Netzwerkspiel_Nicht_verbunden));
        EXPECT_FALSE(enabled(JOIN::JOIN));
        click(JOIN::HELP);
        EXPECT_EQ(shell.pages, std::vector<HelpPage>{HelpPage::Network});

        // Nobody there: nothing is connected.
        address->setText(QStringLiteral("127.0.0.2"));
        ::setenv("SKAT_NETWORK_PORT", "1", 1);
        click(JOIN::CONNECT);
        EXPECT_EQ(textOf(JOIN::STATUS), skat::text(TextKey::Status_Netzwerkspiel_Kein_Server_gefunden));
        EXPECT_FALSE(enabled(JOIN::JOIN));
        ::setenv("SKAT_NETWORK_PORT", std::to_string(other.server->hostingPort()).c_str(), 1);

        address->setText(QStringLiteral("127.0.0.1"));
        click(JOIN::CONNECT);
        // A seat can be asked for once the host has answered.
        EXPECT_EQ(textOf(JOIN::STATUS),
                  skat::formatText(TextKey::Status_Netzwerkspiel_Warte_auf_Gastgeber, {L"127.0.0.1"}));
        EXPECT_FALSE(enabled(JOIN::JOIN));
        // The host's seating: its user, two free seats.
        EXPECT_TRUE(
            QTest::qWaitFor([] { return textOf(JOIN::NAME[1]) == skat::text(TextKey::Warte_auf_Verbindung); }, 10000));
        EXPECT_EQ(textOf(JOIN::NAME[0]), L"Anna");
        EXPECT_EQ(textOf(JOIN::STATUS), skat::formatText(TextKey::Status_Netzwerkspiel_Verbunden_Mit, {L"127.0.0.1"}));
        EXPECT_TRUE(enabled(JOIN::JOIN));
        EXPECT_FALSE(enabled(JOIN::CONNECT));

        // Seated: the host's user is Anna as well, so this one is told apart.
        click(JOIN::JOIN);
        EXPECT_TRUE(QTest::qWaitFor([] { return textOf(JOIN::ADDRESS[1]) == skat::text(TextKey::Eigener_Platz_Lokal); },
                                    10000));
        EXPECT_EQ(textOf(JOIN::NAME[1]), L"Anna (2)");
        EXPECT_EQ(textOf(JOIN::NAME[0]), L"Anna");
        EXPECT_FALSE(enabled(JOIN::JOIN));
        EXPECT_FALSE(enabled(JOIN::CONNECT));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const PLAYER* guest = other.server->serverTable()->playerInSlot(1);
            return guest && guest->name() == L"Anna (2)";
        }));
    };
    ASSERT_TRUE(driveJoinDialog(work));
    expectOwnTableWithoutGame(ownTable, 2);
    // The host sees its guest go: the seat waits again.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !other.server->serverTable()->playerInSlot(1)->isRemote()->connection().isConnected(); }, 10000));
}

// By keys alone: Return in the address field connects, and once the host
// has answered, Return takes the seat.
TEST_F(NetworkDialogs, ReturnConnectsAndThenTakesTheSeat)
{
    ASSERT_TRUE(other.server->openNetworkTable(gamePort()));
    const auto work = [&] {
        // The keys are in the address field as the dialog opens.
        form()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form()));
        QWidget* keys = form()->focusWidget();
        ASSERT_EQ(keys, control<QLineEdit>(JOIN::HOST));
        QTest::keyClick(keys, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return enabled(JOIN::JOIN); }, 10000));
        keys = form()->focusWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, Qt::Key_Return);
        EXPECT_TRUE(
            QTest::qWaitFor([] { return textOf(JOIN::ADDRESS[1]) == skat::text(TextKey::Eigener_Platz_Lokal); }, 10000))
            << "not seated";
    };
    ASSERT_TRUE(driveJoinDialog(work));
}

TEST_F(NetworkDialogs, JoinDialogListsTheTablesFoundAndConnectsToTheChosenOne)
{
    ASSERT_TRUE(stubLibrary.isLoaded());
    ASSERT_TRUE(other.server->openNetworkTable(0));
    VORDIX_IPC::CDnsSdRegistrar registrar(stubLibrary);
    auto advertised = registrar.registerService(other.server->hostingPort(), L"Bert", L"skat");
    ::setenv("SKAT_NETWORK_PORT", "1", 1); // only the found table's own port leads there
    const auto work = [&] {
        auto* list = control<QTableWidget>(JOIN::SERVER_LIST);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list->rowCount() == 1 && list->item(0, 0)->text().startsWith("Bert"); }, 10000));
        EXPECT_TRUE(joinDialog->discoveryAvailable());
        control<QLineEdit>(JOIN::HOST)->clear();
        // Choosing the table resolves it and fills in where it is.
        list->selectRow(0);
        click(JOIN::HELP); // any command takes the chosen row
        EXPECT_TRUE(QTest::qWaitFor([] { return textOf(JOIN::HOST) == L"127.0.0.1"; }, 10000)) << textOf(JOIN::HOST);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return list->item(0, 0)->text().contains(QString::number(other.server->hostingPort())); }));
        click(JOIN::CONNECT);
        EXPECT_TRUE(QTest::qWaitFor([] { return textOf(JOIN::NAME[0]) == L"Anna"; }, 10000));
        EXPECT_EQ(textOf(JOIN::STATUS), skat::formatText(TextKey::Status_Netzwerkspiel_Verbunden_Mit, {L"127.0.0.1"}));
    };
    EXPECT_TRUE(driveJoinDialog(work));
}

TEST_F(NetworkDialogs, TheHostsFirstGameEndsTheJoinDialogAndIsNotShownTwice)
{
    ASSERT_TRUE(other.server->openNetworkTable(gamePort()));
    SKATTISCH_SERVER& host = *other.server->serverTable();
    host.setPlayer(0, PLAYER_KIND_COMPUTER);
    ASSERT_TRUE(other.server->seating().setHostSeatKind(2, false));
    RecordingObserver* seen = nullptr;
    const auto work = [&] {
        control<QLineEdit>(JOIN::HOST)->setText(QStringLiteral("127.0.0.1"));
        click(JOIN::CONNECT);
        ASSERT_NE(own.server->clientTable(), nullptr);
        auto recording = std::make_unique<RecordingObserver>(*own.server->clientTable());
        seen = recording.get();
        own.server->clientTable()->observers().add(std::move(recording));
        // "Teilnehmen" once the host has answered.
        EXPECT_TRUE(QTest::qWaitFor([] { return enabled(JOIN::JOIN); }, 10000));
        click(JOIN::JOIN);
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.allSeatsReady(); }, 10000));
        ASSERT_TRUE(other.server->startNetworkGame());
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000))
            << "the host's first game ends the dialog";
    };
    EXPECT_TRUE(driveJoinDialog(work));
    ASSERT_NE(seen, nullptr);
    // The game goes on at the joined table; its first event only ended the dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen->count(SCORE_SHEET_CHANGED) >= 1; }, 10000));
    EXPECT_EQ(seen->count(NEW_GAME), 0);
    EXPECT_NE(own.server->clientTable(), nullptr);
}

// Another program on this computer: it listens on a port of its own and
// accepts every connection, but speaks no Skat.
class OtherProgram {
public:
    OtherProgram()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 4) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~OtherProgram()
    {
        if (peer_ >= 0)
            ::close(peer_);
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    // Whether the connection it accepted has been closed by the other side.
    bool peerHasClosed()
    {
        if (peer_ < 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                return false;
            peer_ = ::accept(fd_, nullptr, nullptr);
        }
        if (peer_ < 0)
            return false;
        // What the other side sent is read and dropped, up to its end.
        char bytes[4096];
        for (;;) {
            const ssize_t got = ::recv(peer_, bytes, sizeof bytes, MSG_DONTWAIT);
            if (got == 0)
                return true;
            if (got < 0)
                return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }

private:
    int fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int peer_ = -1;
    std::uint16_t port_ = 0;
};

// At an address where something takes the connection but no Skat table
// answers, no seat is shown; after a few seconds the connection is closed
// and the user is told that no Skat table answered there.
TEST_F(NetworkDialogs, AnAddressWhereNoSkatTableAnswersIsClosedAndTold)
{
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    vordix::setMessageSink(sink);
    OtherProgram other;
    ASSERT_NE(other.port(), 0);
    ::setenv("SKAT_NETWORK_PORT", std::to_string(other.port()).c_str(), 1);
    own.server->setAnswerTimeout(std::chrono::milliseconds(500));
    const auto work = [&] {
        control<QLineEdit>(JOIN::HOST)->setText(QStringLiteral("127.0.0.1"));
        click(JOIN::CONNECT);
        // Connected, but no seat can be asked for before a host answered.
        EXPECT_EQ(textOf(JOIN::STATUS),
                  skat::formatText(TextKey::Status_Netzwerkspiel_Warte_auf_Gastgeber, {L"127.0.0.1"}));
        EXPECT_FALSE(enabled(JOIN::JOIN));
        QTest::qWait(100);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(textOf(JOIN::NAME[slot]), L"") << "no seat before the host told one";
            EXPECT_EQ(textOf(JOIN::TYPE[slot]), L"") << slot;
        }
        expectNoSkatTableTold(*sink);
        EXPECT_TRUE(QTest::qWaitFor([&] { return other.peerHasClosed(); }, 10000));
    };
    EXPECT_TRUE(driveJoinDialog(work));
    vordix::setMessageSink(nullptr);
}

// A service of another kind on a port of its own: it takes one connection
// and answers as it would (a web server's reply to what it could not read,
// an SSH banner and then its end at a stranger's bytes), or closes it at once.
class ServiceOfAnotherKind {
public:
    enum Kind { WEB_SERVER, SSH_SERVER, CLOSES_AT_ONCE };
    explicit ServiceOfAnotherKind(Kind kind)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 4) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        serving_ = std::thread([this, kind] { serve(kind); });
    }
    ~ServiceOfAnotherKind()
    {
        stop_ = true;
        serving_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }

private:
    // Waits for the descriptor to be readable until told to stop.
    bool readable(int fd) const
    {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0)
                return true;
        }
        return false;
    }
    void serve(Kind kind)
    {
        if (!readable(fd_))
            return;
        const int peer = ::accept(fd_, nullptr, nullptr);
        if (peer < 0)
            return;
        const auto say = [peer](const std::string& text) {
            (void)::send(peer, text.data(), text.size(), MSG_NOSIGNAL);
        };
        char bytes[4096];
        if (kind == SSH_SERVER)
            say("SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n");
        if (kind != CLOSES_AT_ONCE && readable(peer) && ::recv(peer, bytes, sizeof bytes, 0) > 0)
            say(kind == WEB_SERVER ? "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                   : "Invalid SSH identification string.\r\n");
        ::close(peer);
    }

    int fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread serving_;
};

// A service that answers but is no Skat host, or a connection that ends
// before the host's first setup reply, is told as an address where no Skat
// table answered, at once, not as a lost connection to a host.
TEST_F(NetworkDialogs, AServiceOfAnotherKindIsToldAsNoSkatTable)
{
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    vordix::setMessageSink(sink);
    // Longer than the test may wait: what tells it is the end of the connection.
    own.server->setAnswerTimeout(std::chrono::minutes(10));
    const struct {
        const char* name;
        ServiceOfAnotherKind::Kind kind;
    } cases[] = {
        {"web server", ServiceOfAnotherKind::WEB_SERVER},
        {"SSH server", ServiceOfAnotherKind::SSH_SERVER},
        {"closes at once", ServiceOfAnotherKind::CLOSES_AT_ONCE},
    };
    const auto work = [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            sink->clear();
            ServiceOfAnotherKind service(c.kind);
            ASSERT_NE(service.port(), 0);
            ::setenv("SKAT_NETWORK_PORT", std::to_string(service.port()).c_str(), 1);
            control<QLineEdit>(JOIN::HOST)->setText(QStringLiteral("127.0.0.1"));
            click(JOIN::CONNECT);
            expectNoSkatTableTold(*sink);
        }
    };
    EXPECT_TRUE(driveJoinDialog(work));
    vordix::setMessageSink(nullptr);
}

// The address field takes no port: one typed there is told, and nothing is
// tried; an IPv6 address is told as one the program does not speak; a value
// of SKAT_NETWORK_PORT that is no port is told and nothing is joined or
// hosted; a port another program has is told as such.
TEST_F(NetworkDialogs, BadNetworkInputIsToldForWhatItIs)
{
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    vordix::setMessageSink(sink);
    ASSERT_TRUE(other.server->openNetworkTable(gamePort()));
    const std::wstring withoutPort =
        skat::formatText(TextKey::Status_Netzwerkspiel_Adresse_Ohne_Port, {int{gamePort()}});
    const auto work = [&] {
        const std::wstring ipv4Only = skat::text(TextKey::Status_Netzwerkspiel_Nur_IPv4);
        const struct {
            const char* address;
            const std::wstring& told;
        } cases[] = {
            {"127.0.0.1:39371", withoutPort},
            {"[::1]:39371", withoutPort},
            {"tisch.local:80", withoutPort},
            {"::1", ipv4Only},
            {"fe80::1", ipv4Only},
            {"[::1]", ipv4Only},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.address);
            control<QLineEdit>(JOIN::HOST)->setText(QString::fromLatin1(c.address));
            click(JOIN::CONNECT);
            EXPECT_EQ(textOf(JOIN::STATUS), c.told);
            EXPECT_FALSE(own.server->isJoined());
        }
        EXPECT_TRUE(sink->texts.empty());
        ::setenv("SKAT_NETWORK_PORT", "70000", 1);
        control<QLineEdit>(JOIN::HOST)->setText(QStringLiteral("127.0.0.1"));
        click(JOIN::CONNECT);
        EXPECT_FALSE(own.server->isJoined());
        EXPECT_EQ(sink->texts,
                  std::vector<std::wstring>{skat::formatText(TextKey::Alert_Netzwerkspiel_Port_Ungueltig, {L"70000"})});
    };
    ASSERT_TRUE(driveJoinDialog(work));

    // Hosting with that value: told, and no table is offered (a host
    // dialog that opened all the same is closed).
    const auto closeHostDialog = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* open = QApplication::activeModalWidget();
                open && open->objectName() == QStringLiteral("F_netz_spiel_einleiten"))
                open->close();
        });
    };
    sink->clear();
    closeHostDialog();
    own.server->commands().hostNetworkGame();
    EXPECT_FALSE(own.server->isHosting());
    EXPECT_EQ(sink->texts,
              std::vector<std::wstring>{skat::formatText(TextKey::Alert_Netzwerkspiel_Port_Ungueltig, {L"70000"})});

    // The port is held by another program: told as such.
    sink->clear();
    OtherProgram holder;
    ::setenv("SKAT_NETWORK_PORT", std::to_string(holder.port()).c_str(), 1);
    closeHostDialog();
    own.server->commands().hostNetworkGame();
    EXPECT_FALSE(own.server->isHosting());
    EXPECT_EQ(sink->texts, std::vector<std::wstring>{skat::formatText(TextKey::Alert_Netzwerkspiel_Port_Nicht_Geoeffnet,
                                                                      {std::to_wstring(holder.port())})});
    vordix::setMessageSink(nullptr);
}

class JoinedTableWindow : public FormTestSuite { };

// Whose turn it is glows where that seat sits on the screen: at a joined
// table, whose own seat is at the bottom, not where its number would put it.
TEST_F(JoinedTableWindow, TheSeatToActGlowsWhereItSits)
{
    for (const int ownSlot : {1, 2}) {
        SCOPED_TRACE(ownSlot);
        SKATTISCH_CLIENT guest;
        for (int slot = 0; slot < 3; ++slot)
            guest.setPlayer(slot, slot == ownSlot ? PLAYER_KIND_NETWORK_CLIENT : PLAYER_KIND_REMOTE_VIEW);
        guest.setCurrentIndex(STATE_REIZEN);
        installTableServer(std::make_shared<FixedTableAccess>(guest));
        HelpShell shell;
        FENSTER_SKAT window(shell);
        window.create();
        window.show();
        for (const Seat toBid : {SEAT_0, SEAT_1, SEAT_2}) {
            guest.changeState([toBid](TableState& state) { state.record.REIZEN_DRAN = toBid; });
            const int position = Seating(&guest, -1).screenPositionOf(toBid);
            EXPECT_EQ(Seating(&guest, -1).glowPosition(window.activeSeat()), position == 1 ? -1 : position)
                << "seat " << toBid;
        }
        installTableServer(nullptr);
    }
}

} // namespace
