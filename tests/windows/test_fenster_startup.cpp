// The program's run: start-up with an application object, the file named on
// the command line, the display check, the end of the session and the
// ordered teardown.
#include "guithread_support.h"
#include "test_dialog_forms.h"
#include "tests/support/OtherAccountProcess.h"
#include "tests/support/RecordingMessageSink.h"

#include "vordix/Application.h"
#include "vordix/CommandLine.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8Path.h"
#include "vordix/WorkerThreads.h"
#include "vordix/windows/DisplayCheck.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/ProgramRun.h"
#include "vordix/windows/QtMessageSink.h"
#include "vordix/windows/RunningCopy.h"
#include "vordix/windows/TerminationSignals.h"
#include "vordix/windows/WinHauptfenster.h"
#include "vordix/windows/WinPreference.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <vector>

using namespace testforms;
using guitest::pumpUntil;
using vordix::StartRequest;
using vordix::windows::ProgramRun;
using vordix::windows::ProgramServices;

namespace {

std::vector<std::string> events;

class TestApplication;

class TestMainWindow : public RecordingWindow<VORDIX_HAUPTFENSTER> {
public:
    explicit TestMainWindow(TestApplication& app) : app_(app) { }
    void onMessage(VORDIX_MESSAGE& message) override;

private:
    TestApplication& app_;
};

// An application object as the game's is: it builds its main window, may
// run a worker that keeps calling the GUI thread, and quits on close.
class TestApplication : public VORDIX_APPLICATION {
public:
    explicit TestApplication(bool withWorker) : withWorker_(withWorker), window(*this) { }
    ~TestApplication() override { events.push_back("application deleted"); }

    bool initialize() override
    {
        events.push_back("initialize");
        window.mainImplementor()->createMenuBar(WINDOW_FORM);
        window.markOpen();
        window.show();
        if (withWorker_) {
            vordix::WorkerThreads::start("redraw", [this](std::stop_token stop) {
                while (!stop.stop_requested())
                    runOnGuiThread([this] { window.updateRect(0, 0, -1, -1); });
                events.push_back("worker stopped");
            });
        }
        return true;
    }
    void shutdown() override
    {
        events.push_back("shutdown");
        if (duringShutdown)
            duringShutdown();
        // As the game's shutdown: its windows close before it quits.
        if (window.implementor())
            window.implementor()->hide();
        if (implementor())
            implementor()->quit();
    }
    bool executeCommand(const VORDIX_MESSAGE& message) override
    {
        commands.push_back(message);
        return true;
    }
    void afterMessage() override { ++afterMessages; }
    void dispatchMessage(const PostedMessage&) override { }

    bool withWorker_;
    std::function<void()> duringShutdown; // what the game's shutdown may say
    TestMainWindow window;
    std::vector<VORDIX_MESSAGE> commands;
    int afterMessages = 0;
};

void TestMainWindow::onMessage(VORDIX_MESSAGE& message)
{
    messages.push_back(message);
    if (message.kind == MESSAGE_CLOSE)
        app_.shutdown();
}

using RecordingSink = testsupport::RecordingMessageSink;

class StartupTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        events.clear();
        sink = std::make_shared<RecordingSink>();
        previousSink = vordix::setMessageSink(sink);
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QFile liste(folder.filePath("Liste.skt"));
        liste.open(QIODevice::WriteOnly);
    }
    void TearDown() override
    {
        QDir::setCurrent(previousDir);
        vordix::setMessageSink(previousSink);
        vordix::windows::refuseGuiCalls(false);
        vordix::setSessionEnding(false); // a test's end of the session is over
        FormsTest::TearDown();
    }

    ProgramServices services(bool withWorker = false)
    {
        ProgramServices s;
        s.installCrashHandler = [] { events.push_back("crash handler installed"); };
        s.removeCrashHandler = [] { events.push_back("crash handler removed"); };
        s.createApplication = [this, withWorker]() -> VORDIX_APPLICATION* {
            ++created;
            application = new TestApplication(withWorker);
            return application;
        };
        s.deleteGameSingletons = [] { events.push_back("singletons deleted"); };
        s.screenSize = [this] { return screen; };
        return s;
    }

    static StartRequest parse(std::vector<std::string> args)
    {
        args.insert(args.begin(), "Skat");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        StartRequest request;
        vordix::parseCommandLine(static_cast<int>(argv.size()), argv.data(), request);
        return request;
    }

    QTemporaryDir folder;
    QString previousDir;
    std::shared_ptr<RecordingSink> sink;
    std::shared_ptr<vordix::MessageSink> previousSink;
    RECTANGLE screen{0, 0, 1280, 1024};
    TestApplication* application = nullptr;
    int created = 0;
};

} // namespace

TEST_F(StartupTest, FileOnTheCommandLineReachesTheCommandHandlerWithItsAbsolutePath)
{
    struct Case {
        std::vector<std::string> args;
        int batchWord;
    };
    const Case cases[] = {{{"--OPEN", "Liste.skt"}, 0}, {{"--batch", "./Liste.skt"}, 1}, {{"Liste.skt"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ProgramRun run(services());
        ASSERT_TRUE(run.start(parse(c.args)));
        ASSERT_NE(application, nullptr);
        EXPECT_TRUE(application->commands.empty()); // only once the loop runs
        ASSERT_TRUE(pumpUntil([&] { return !application->commands.empty(); }));
        const VORDIX_MESSAGE& message = application->commands.front();
        EXPECT_EQ(message.kind, MESSAGE_OPEN_FILE);
        EXPECT_EQ(message.value, c.batchWord);
        EXPECT_EQ(QString::fromStdWString(message.file.fullPath()), QDir(folder.path()).absoluteFilePath("Liste.skt"));
        EXPECT_EQ(message.file.name(), L"Liste.skt");
        EXPECT_GE(application->afterMessages, 1); // main asks once; window events add more
        run.teardown();
    }
    EXPECT_TRUE(sink->texts.empty());
}

TEST_F(StartupTest, MissingFileIsNamedAndNothingIsOpened)
{
    ProgramRun run(services());
    ASSERT_TRUE(run.start(parse({"--OPEN", "Fehlt.skt"})));
    ASSERT_TRUE(pumpUntil([&] { return !sink->texts.empty(); }));
    EXPECT_EQ(sink->texts[0], L"Die Datei|Fehlt.skt|wurde nicht gefunden.");
    QCoreApplication::processEvents();
    EXPECT_TRUE(application->commands.empty());
    run.teardown();
}

TEST_F(StartupTest, SmallScreenExplainsWhyAndStartsNoWindow)
{
    screen = {0, 0, 640, 480};
    const auto visibleBefore = QApplication::topLevelWidgets().size();
    ProgramRun run(services());
    EXPECT_FALSE(run.start(parse({"--OPEN", "Liste.skt"})));
    EXPECT_EQ(created, 0);
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Error);
    EXPECT_NE(sink->texts[0].find(L"800 x 600"), std::wstring::npos);
    EXPECT_TRUE(sink->texts[0].ends_with(L"SKAT kann deshalb nicht starten."));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), visibleBefore);
    run.teardown();
    EXPECT_EQ(events,
              (std::vector<std::string>{"crash handler installed", "singletons deleted", "crash handler removed"}));
}

// The check comes before the program's texts are installed with the
// platform application; its refusal still speaks the language chosen.
TEST_F(StartupTest, APortraitScreenIsRefusedInTheChosenLanguage)
{
    const QString built = QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm");
    if (!QFile::exists(built))
        GTEST_SKIP() << "the English texts are not built";
    // The program finds its texts beside itself.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/Skat.en.qm");
    QFile::remove(beside);
    ASSERT_TRUE(QFile::copy(built, beside));
    struct Case {
        const wchar_t* language;
        const wchar_t* reason;
        const wchar_t* ending;
    };
    const Case cases[] = {
        {L"English", L"The screen resolution is lower than 800 x 600 pixels.", L"SKAT therefore cannot start."},
        {L"Deutsch", L"Die aktuelle Bildschirmauflösung ist geringer als 800 x 600 Pixel.",
         L"SKAT kann deshalb nicht starten."},
    };
    screen = {0, 0, 768, 1024};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.language).toStdString());
        ASSERT_TRUE(writePreferenceString(LANGUAGE_VALUE, c.language));
        sink->texts.clear();
        ProgramRun run(services());
        EXPECT_FALSE(run.start(parse({})));
        EXPECT_EQ(created, 0);
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_NE(sink->texts[0].find(c.reason), std::wstring::npos)
            << QString::fromStdWString(sink->texts[0]).toStdString();
        EXPECT_TRUE(sink->texts[0].ends_with(c.ending));
        run.teardown();
    }
    // The translation was the check's alone: nothing else is translated now.
    EXPECT_EQ(QCoreApplication::translate("Skat", "SKAT kann deshalb nicht starten."),
              QStringLiteral("SKAT kann deshalb nicht starten."));
    QFile::remove(beside);
}

TEST_F(StartupTest, ClosingTheMainWindowTearsDownInOrderWithoutHanging)
{
    ProgramRun run(services(/*withWorker=*/true));
    ASSERT_TRUE(run.start(parse({})));
    auto* window = dynamic_cast<WIN_HAUPTFENSTER*>(application->window.implementor().get());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QTimer::singleShot(20, window, [window] { window->QWidget::close(); });
    QApplication::exec();
    events.push_back("loop ended");
    run.teardown();
    EXPECT_EQ(events, (std::vector<std::string>{"crash handler installed", "initialize", "shutdown", "loop ended",
                                                "worker stopped", "application deleted", "singletons deleted",
                                                "crash handler removed"}));
}

TEST_F(StartupTest, EndOfSessionClosesTheMainWindowSoTheGameIsSaved)
{
    ProgramRun run(services());
    ASSERT_TRUE(run.start(parse({})));
    std::raise(SIGTERM);
    ASSERT_TRUE(pumpUntil([&] { return !application->window.ofKind(MESSAGE_CLOSE).empty(); }));
    EXPECT_EQ(events.back(), "shutdown");
    run.teardown();
}

// A later start hands over its file: the running copy opens it as a file
// named on its own command line.
TEST_F(StartupTest, TheFileOfALaterStartIsOpenedByTheRunningCopy)
{
    ProgramRun run(services());
    ASSERT_TRUE(run.start(parse({})));
    EXPECT_TRUE(ProgramRun::takeLaterStart(parse({"--OPEN", "Liste.skt"})));
    ASSERT_TRUE(pumpUntil([&] { return !application->commands.empty(); }));
    EXPECT_EQ(application->commands.front().kind, MESSAGE_OPEN_FILE);
    EXPECT_EQ(QString::fromStdWString(application->commands.front().file.fullPath()),
              QDir(folder.path()).absoluteFilePath("Liste.skt"));
    ProgramRun::takeLaterStart(parse({"--OPEN", "Fehlt.skt"}));
    ASSERT_TRUE(pumpUntil([&] { return !sink->texts.empty(); }));
    EXPECT_EQ(sink->texts[0], L"Die Datei|Fehlt.skt|wurde nicht gefunden.");
    run.teardown();
}

namespace {

// The order in which the program's windows were raised (raise() tells each
// by a ZOrderChange): without a window manager the last stands on top.
struct RaisedWindows : QObject {
    RaisedWindows() { qApp->installEventFilter(this); }
    ~RaisedWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::ZOrderChange && window && window->isWindow())
            order.push_back(window);
        return false;
    }
    std::vector<QPointer<QWidget>> order;
};

} // namespace

// A later start hands its request over while the user is in a dialog of
// the running copy: the main window comes to the front, and the dialog the
// user was in stands over it again with the keys. Without a window manager
// nobody else puts it there: hidden behind the window it would keep the
// keys, and a modal one would leave the window taking no click.
TEST_F(StartupTest, ALaterStartLeavesTheDialogTheUserIsInOnTopWithTheKeys)
{
    ProgramRun run(services());
    ASSERT_TRUE(run.start(parse({})));
    auto* window = dynamic_cast<QWidget*>(application->window.implementor().get());
    ASSERT_NE(window, nullptr);
    RaisedWindows raised;
    // What the user is in, while the later start comes; the main window
    // when that is nothing.
    const auto laterStart = [&](QWidget* user, const std::vector<QWidget*>& alsoOver) {
        ASSERT_NE(user, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == user; })) << "the user is in it";
        raised.order.clear();
        EXPECT_TRUE(ProgramRun::takeLaterStart(parse({})));
        QCoreApplication::processEvents();
        const auto at = [&](const QWidget* w) {
            return std::find(raised.order.begin(), raised.order.end(), w) - raised.order.begin();
        };
        ASSERT_FALSE(raised.order.empty());
        EXPECT_EQ(raised.order.back(), user) << "on top";
        EXPECT_EQ(QApplication::activeWindow(), user) << "with the keys";
        EXPECT_LT(at(window), static_cast<std::ptrdiff_t>(raised.order.size())) << "the main window came forward";
        for (const QWidget* over : alsoOver)
            EXPECT_GT(at(over), at(window)) << "a dialog under the one in front went behind the window";
    };
    RecordingDialog free(DIALOG_FORM);
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"nothing open", [&] { laterStart(window, {}); }},
        {"a message box",
         [&] {
             QTimer::singleShot(0, [&] {
                 auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 laterStart(box, {});
                 if (box)
                     box->button(QMessageBox::Ok)->click();
             });
             QtMessageSink().show(vordix::MessageKind::Information, L"SKAT", L"Hinweis", vordix::MessageButtons::Ok);
         }},
        {"a modal dialog over the window",
         [&] {
             RecordingDialog modal(&application->window, DIALOG_FORM);
             QTimer::singleShot(0, [&] {
                 laterStart(modal.win(), {});
                 modal.implementor()->endDialog(2);
             });
             modal.implementor()->show();
         }},
        {"a free dialog",
         [&] {
             free.implementor()->show();
             laterStart(free.win(), {});
             free.implementor()->hide();
         }},
        {"a modal dialog over a free one",
         [&] {
             free.implementor()->show();
             RecordingDialog over(&free, DIALOG_FORM);
             QTimer::singleShot(0, [&] {
                 laterStart(over.win(), {free.win()});
                 over.implementor()->endDialog(2);
             });
             over.implementor()->show();
             free.implementor()->hide();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == window; }));
        c.run();
    }
    run.teardown();
}

// A file handed over while a modal dialog of the running copy waits for the
// user (the quit question) opens once that dialog is answered: its own
// question would stand over the dialog and could leave it asking about a
// game that is gone.
TEST_F(StartupTest, AFileHandedOverWhileADialogWaitsOpensOnceItIsAnswered)
{
    ProgramRun run(services());
    ASSERT_TRUE(run.start(parse({})));
    QMessageBox question(QMessageBox::Question, "SKAT", "Willst Du wirklich mitten im Spiel aufhören?",
                         QMessageBox::Yes | QMessageBox::No);
    bool openedOverTheQuestion = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(ProgramRun::takeLaterStart(parse({"--OPEN", "Liste.skt"})));
        // Some rounds of the question's loop: nothing opens over it.
        pumpUntil([&] { return !application->commands.empty(); }, 1000);
        openedOverTheQuestion = !application->commands.empty();
        question.done(QMessageBox::No);
    });
    question.exec();
    EXPECT_FALSE(openedOverTheQuestion);
    ASSERT_TRUE(pumpUntil([&] { return !application->commands.empty(); }));
    EXPECT_EQ(application->commands.front().kind, MESSAGE_OPEN_FILE);
    run.teardown();
}

namespace {

// The program's message boxes as the user meets them, each box noted: a box
// shown is a box that waits for the user.
struct WatchedBoxes {
    WatchedBoxes()
        : previous(vordix::setMessageSink(
            std::make_shared<QtMessageSink>([this](vordix::MessageKind kind, const QString& caption,
                                                   const QString& text, vordix::MessageButtons buttons) {
                shown.push_back(text);
                return QtMessageSink::showMessageBox(kind, caption, text, buttons);
            })))
    {
    }
    ~WatchedBoxes()
    {
        vordix::setMessageSink(previous);
        vordix::setSessionEnding(false);
    }
    std::shared_ptr<vordix::MessageSink> previous;
    QStringList shown;
};

// Ends the test's event loop should the program's wait for the user never
// end: a guard against a hang, not a timing claim.
struct HangGuard {
    HangGuard()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            hung = true;
            QCoreApplication::exit(1);
        });
        timer.start(60000);
    }
    QTimer timer;
    bool hung = false;
};

} // namespace

// The end of the session (a logout, a shut down) waits for nobody: what the
// shutdown has to say (where a network game's games are kept) is not shown,
// and the program ends with its saves done.
TEST_F(StartupTest, TheSessionEndShowsNoMessageOfTheShutdown)
{
    WatchedBoxes boxes;
    ProgramRun run(services());
    ASSERT_TRUE(run.start(parse({})));
    application->duringShutdown = [] {
        vordix::showMessage(vordix::MessageKind::Information, L"Die Spiele sind gespeichert.");
        events.push_back("saved");
    };
    const HangGuard guard;
    QTimer::singleShot(0, qApp, [] { std::raise(SIGTERM); });
    QApplication::exec();
    EXPECT_FALSE(guard.hung);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(" / ").toStdString();
    EXPECT_EQ(std::count(events.begin(), events.end(), "saved"), 1);
    run.teardown();
}

// Whatever dialog or message box stands when the session ends ends
// unanswered (as by its Cancel), then the program saves and ends.
TEST_F(StartupTest, TheSessionEndEndsAnOpenDialogUnansweredAndSaves)
{
    struct Case {
        const char* name;
        std::function<std::string()> open; // opens it modally; what it was answered
    };
    const Case cases[] = {
        {"a question",
         [] {
             const auto answer =
                 vordix::showMessage(vordix::MessageKind::Question, L"Wirklich?", vordix::MessageButtons::YesNo);
             return std::string(answer == vordix::MessageAnswer::No ? "No" : "not No");
         }},
        {"a notice",
         [] {
             vordix::showMessage(vordix::MessageKind::Information, L"Hinweis");
             return std::string("Ok");
         }},
        {"a dialog",
         [this] {
             RecordingDialog dialog(&application->window, DIALOG_FORM);
             dialog.implementor()->show(); // its own loop
             return std::to_string(dialog.implementor()->resultId());
         }},
    };
    const std::string expected[] = {"No", "Ok", "2"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        events.clear();
        WatchedBoxes boxes;
        ProgramRun run(services());
        ASSERT_TRUE(run.start(parse({})));
        std::string answered;
        QTimer::singleShot(0, qApp, [&] {
            answered = c.open();
            events.push_back("answered");
        });
        // Once it stands, the session ends.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            if (QApplication::activeModalWidget()) {
                poll.stop();
                std::raise(SIGTERM);
            }
        });
        poll.start(5);
        const HangGuard guard;
        QApplication::exec();
        EXPECT_FALSE(guard.hung);
        EXPECT_EQ(answered, expected[i]);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{"crash handler installed", "initialize", "answered", "shutdown"}))
            << "the dialog's caller goes on first, then the window closes";
        run.teardown();
    }
}

TEST(TerminationSignals, SignalArrivesOnTheGuiThread)
{
    std::vector<int> received;
    {
        TerminationSignals watcher([&](int signal) { received.push_back(signal); });
        std::raise(SIGHUP);
        EXPECT_TRUE(received.empty()); // the handler only notes it
        ASSERT_TRUE(pumpUntil([&] { return !received.empty(); }));
        EXPECT_EQ(received, std::vector<int>{SIGHUP});
    }
    struct sigaction current { };
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL); // the previous handling is back
}

namespace {

// Whether the process has its own handler for the signal (Linux /proc).
bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

// The program itself: it starts, opens its window and ends cleanly (exit
// code 0, no abort from a thread left running) when the session ends.
TEST(SkatProgram, StartsAndEndsCleanlyWhenTheSessionEnds)
{
    const QString program = QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat");
    if (!QFile::exists(program))
        GTEST_SKIP() << "Skat is not built";
    QTemporaryDir config;
    QProcess skat;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("XDG_DATA_HOME", config.path() + "/data"); // a data folder of its own: one copy runs per folder
    skat.setProcessEnvironment(env);
    skat.setProcessChannelMode(QProcess::MergedChannels);
    skat.start(program, {});
    ASSERT_TRUE(skat.waitForStarted(30000));
    // Its handler stands once the main window is up.
    ASSERT_TRUE(pumpUntil([&] { return catchesSignal(skat.processId(), SIGTERM); }, 60000));
    skat.terminate();
    ASSERT_TRUE(skat.waitForFinished(60000)) << skat.readAll().toStdString();
    EXPECT_EQ(skat.exitStatus(), QProcess::NormalExit) << skat.readAll().toStdString();
    EXPECT_EQ(skat.exitCode(), 0);
}

namespace {

// A virtual X server of its own (1024x768: the program goes to full screen
// on a screen that low) and Skat started on it with an empty configuration.
class SkatOnXvfb {
public:
    // Empty when the tools are missing or Skat is not built (the test is skipped).
    static QString missing()
    {
        if (!QFile::exists(program()))
            return QStringLiteral("Skat is not built");
        for (const char* tool : {"Xvfb", "xwininfo", "xprop", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        return {};
    }

    // Starts both; false (with the reason in `failure`) when either did not come up.
    bool start()
    {
        // -displayfd picks a free display and writes its number once it is ready.
        server_.start(QStandardPaths::findExecutable("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(10000) || !pumpUntil([&] { return server_.canReadLine(); }, 30000)) {
            failure = server_.readAllStandardError().toStdString();
            return false;
        }
        display = ":" + QString::fromLatin1(server_.readLine()).trimmed();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_CONFIG_HOME", config_.path());
        env.insert("XDG_DATA_HOME", config_.path() + "/data");
        skat.setProcessEnvironment(env);
        skat.setProcessChannelMode(QProcess::MergedChannels);
        skat.start(program(), {});
        // Its handler stands once the main window is up.
        if (!skat.waitForStarted(30000)
            || !pumpUntil([&] { return catchesSignal(skat.processId(), SIGTERM); }, 60000)) {
            failure = skat.readAll().toStdString();
            return false;
        }
        return true;
    }

    ~SkatOnXvfb()
    {
        if (skat.state() != QProcess::NotRunning) {
            skat.kill();
            skat.waitForFinished(10000);
        }
        server_.terminate();
        server_.waitForFinished(10000);
    }

    // What an X tool prints about this display.
    QString query(const QString& tool, QStringList arguments) const
    {
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        process.setProcessEnvironment(env);
        process.start(QStandardPaths::findExecutable(tool), arguments);
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    // The top-level windows of class Skat at least that large, as the X
    // server sees them (the whole tree when there are none, in `tree`).
    QStringList windowsAtLeast(int width, int height, QString& tree) const
    {
        static const QRegularExpression skatWindow(
            QStringLiteral(R"((0x[0-9a-f]+) .*\("Skat" "Skat"\)\s+(\d+)x(\d+))"));
        tree = query("xwininfo", {"-root", "-children"});
        QStringList found;
        for (const auto& m : skatWindow.globalMatch(tree))
            if (m.captured(2).toInt() >= width && m.captured(3).toInt() >= height)
                found << m.captured(1);
        return found;
    }

    // Asks the X server again every 100 ms until the condition holds.
    static bool askUntil(const std::function<bool()>& condition, int guardMs)
    {
        return pumpUntil(
            [&] {
                if (condition())
                    return true;
                QThread::msleep(100);
                return false;
            },
            guardMs);
    }

    QString display;
    QProcess skat;
    std::string failure;

private:
    static QString program() { return QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat"); }

    QProcess server_;
    QTemporaryDir config_;
};

} // namespace

// The same under a real X server: the main window is mapped on the virtual
// screen at a usable size (a refusing message box would be far smaller).
TEST(SkatProgram, StartsUnderXvfbWithItsMainWindow)
{
    if (const QString missing = SkatOnXvfb::missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    SkatOnXvfb run;
    ASSERT_TRUE(run.start()) << run.failure;

    QString tree;
    const bool mapped = SkatOnXvfb::askUntil([&] { return !run.windowsAtLeast(800, 500, tree).isEmpty(); }, 30000);
    EXPECT_TRUE(mapped) << tree.toStdString();

    run.skat.terminate();
    ASSERT_TRUE(run.skat.waitForFinished(60000)) << run.skat.readAll().toStdString();
    EXPECT_EQ(run.skat.exitStatus(), QProcess::NormalExit) << run.skat.readAll().toStdString();
    EXPECT_EQ(run.skat.exitCode(), 0);
}

// Going to full screen shows the main window anew without a frame. With no
// window manager to hand it the focus, the keys went to nobody after that,
// and a Ctrl+N typed right after the start was lost: the window has the
// keys again once it stands frameless on the whole screen.
TEST(SkatProgram, KeepsTheKeysWhenItGoesToFullScreenUnderXvfb)
{
    if (const QString missing = SkatOnXvfb::missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    SkatOnXvfb run;
    ASSERT_TRUE(run.start()) << run.failure;

    QString tree;
    QString window;
    // Frameless: the Motif hints ask for no decorations (their third value).
    const QRegularExpression frameless(QStringLiteral(R"(_MOTIF_WM_HINTS = 0x[0-9a-f]+, 0x[0-9a-f]+, 0x0\b)"));
    const bool fullScreen = SkatOnXvfb::askUntil(
        [&] {
            for (const QString& candidate : run.windowsAtLeast(1024, 768, tree))
                if (run.query("xwininfo", {"-id", candidate}).contains("IsViewable")
                    && frameless.match(run.query("xprop", {"-notype", "-id", candidate, "_MOTIF_WM_HINTS"}))
                           .hasMatch()) {
                    window = candidate;
                    return true;
                }
            return false;
        },
        60000);
    ASSERT_TRUE(fullScreen) << tree.toStdString();

    const QString expected = QString::number(window.toULongLong(nullptr, 16));
    QString focused;
    const bool hasKeys = SkatOnXvfb::askUntil(
        [&] {
            focused = run.query("xdotool", {"getwindowfocus"}).trimmed();
            return focused == expected;
        },
        30000);
    EXPECT_TRUE(hasKeys) << "the keys go to window " << focused.toStdString() << ", not to the main window "
                         << expected.toStdString();
}

namespace {

// The notices about the running copy that a run gave, each told as its kind.
struct RecordedNotices {
    std::vector<vordix::windows::RunningCopyNotice> notices;
    std::function<std::wstring(const vordix::windows::RunningCopyNotice&)> text()
    {
        return [this](const vordix::windows::RunningCopyNotice& notice) {
            notices.push_back(notice);
            return L"notice " + std::to_wstring(static_cast<int>(notice.kind));
        };
    }
};

using NoticeKind = vordix::windows::RunningCopyNotice::Kind;

} // namespace

// A later start whose running copy does not take its request (it hangs,
// here: this thread runs no loop while the later start waits), or whose
// folder another account's copy holds: told in the user's language, which
// no text of the program is read in yet, and nothing starts.
TEST_F(StartupTest, ALaterStartThatIsNotTakenSaysWhyInTheUsersLanguageAndStartsNothing)
{
    const std::filesystem::path data = std::filesystem::path(folder.path().toStdString()) / "Jürgen Müller/SKAT";
    struct Row {
        const wchar_t* language;
        bool otherAccount;
    };
    const Row rows[] = {{L"English", false}, {L"Deutsch", false}, {L"English", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromWCharArray(row.language).toStdString() + (row.otherAccount ? ", root's copy" : ""));
        if (row.otherAccount && !testsupport::runAsRoot())
            continue; // another account needs root to be played
        ASSERT_TRUE(writePreferenceString(LANGUAGE_VALUE, row.language));
        std::optional<RunningCopy> first;
        std::optional<testsupport::OtherAccountProcess> other;
        if (row.otherAccount) {
            // The folder the user's copy has never seen, held by a copy of another account.
            std::filesystem::create_directories(data);
            testsupport::giveToUser(data);
            other.emplace([lock = data / "Skat.lock"](int ready, int) {
                const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    (void)!::write(ready, "1", 1);
            });
            ASSERT_TRUE(other->ready());
        } else {
            first.emplace(data);
            ASSERT_TRUE(first->listen([](const StartRequest&) { return true; }));
        }
        sink->texts.clear();
        sink->kinds.clear();
        RecordedNotices told;
        ProgramServices s = services();
        s.dataFolder = [data] { return data; };
        s.runningCopyText = told.text();
        s.laterStartWait = std::chrono::milliseconds(1000);
        ProgramRun run(s);
        EXPECT_FALSE(run.start(parse({"--OPEN", "Liste.skt"})));
        EXPECT_TRUE(run.laterStartRefused()) << "so the program ends with 1";
        EXPECT_EQ(created, 0);
        ASSERT_EQ(told.notices.size(), 1u);
        const auto& notice = told.notices[0];
        EXPECT_EQ(notice.kind, row.otherAccount ? NoticeKind::OTHER_ACCOUNT : NoticeKind::NOT_ANSWERED);
        EXPECT_EQ(notice.english, std::wstring(row.language) == L"English");
        EXPECT_EQ(notice.folder, vordix::wideFromPath(data));
        if (row.otherAccount) {
            EXPECT_EQ(notice.account, L"nobody");
        }
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Warning);
        run.teardown();
    }
    ASSERT_TRUE(writePreferenceString(LANGUAGE_VALUE, L"Deutsch"));
}

// While the running copy still starts (a box of its start waits for the
// user), a later start is taken: the box comes to the front, and the file
// opens once the start is done.
TEST_F(StartupTest, ALaterStartWhileTheFirstStillStartsIsCarriedOutOnceItHasStarted)
{
    const std::filesystem::path data = std::filesystem::path(folder.path().toStdString()) / "Łukasz/SKAT";
    ProgramServices s = services();
    s.dataFolder = [data] { return data; };
    std::optional<RunningCopy::HandOver> outcome;
    std::thread later;
    s.createApplication = [&]() -> VORDIX_APPLICATION* {
        ++created;
        application = new TestApplication(false);
        // Its start shows a box; meanwhile the user starts the program again.
        later = std::thread([&] {
            RunningCopy copy(data);
            StartRequest request;
            request.mode = StartRequest::Open;
            request.path = QDir(folder.path()).absoluteFilePath("Liste.skt").toStdWString();
            outcome = copy.handOver(request, std::chrono::minutes(2));
        });
        QTimer::singleShot(0, qApp, [&] {
            pumpUntil([&] { return outcome.has_value(); }, 120000);
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        QMessageBox box(QMessageBox::Warning, "SKAT", "Die Einstellungsdatei ist beschädigt.");
        box.exec();
        return application;
    };
    ProgramRun run(s);
    ASSERT_TRUE(run.start(parse({})));
    later.join();
    EXPECT_EQ(outcome, RunningCopy::HandOver::TAKEN);
    ASSERT_TRUE(pumpUntil([&] { return !application->commands.empty(); }));
    EXPECT_EQ(application->commands.front().kind, MESSAGE_OPEN_FILE);
    EXPECT_EQ(QString::fromStdWString(application->commands.front().file.fullPath()),
              QDir(folder.path()).absoluteFilePath("Liste.skt"));
    run.teardown();
}

// A copy that cannot guard its folder (no lock can be had), or that later
// starts cannot reach (the folder holds no socket, the abstract name is
// taken), says so once it has started; it starts all the same.
TEST_F(StartupTest, ACopyThatCannotGuardOrBeReachedSaysSoOnceStarted)
{
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path& data, int& taken)> prepare;
        NoticeKind kind;
        std::filesystem::path file; // relative to the data folder
        int error;
    };
    const Row rows[] = {
        {"a folder in the lock file's place",
         [](const std::filesystem::path& data, int&) { std::filesystem::create_directories(data / "Skat.lock"); },
         NoticeKind::UNGUARDED, "Skat.lock", EISDIR},
        {"no socket in the folder, the abstract name taken",
         [](const std::filesystem::path& data, int& taken) {
             std::filesystem::create_directories(data);
             std::ofstream(RunningCopy::socketFile(data)) << "no socket";
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray name = RunningCopy::serverName(data).toUtf8();
             std::memcpy(address.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
             taken = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             ASSERT_EQ(::bind(taken, reinterpret_cast<const sockaddr*>(&address),
                              static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
                       0);
         },
         NoticeKind::UNREACHABLE, "Skat.socket", EADDRINUSE},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path data =
            std::filesystem::path(folder.path().toStdString()) / ("Ærø " + std::to_string(++n)) / "SKAT";
        int taken = -1;
        row.prepare(data, taken);
        RecordedNotices told;
        ProgramServices s = services();
        s.dataFolder = [data] { return data; };
        s.runningCopyText = told.text();
        ProgramRun run(s);
        ASSERT_TRUE(run.start(parse({})));
        EXPECT_TRUE(told.notices.empty()) << "only once the window stands";
        ASSERT_TRUE(pumpUntil([&] { return !told.notices.empty(); }));
        EXPECT_EQ(told.notices[0].kind, row.kind);
        EXPECT_EQ(told.notices[0].file, vordix::wideFromPath(data / row.file));
        EXPECT_EQ(told.notices[0].error, row.error);
        run.teardown();
        if (taken >= 0)
            ::close(taken);
    }
}
