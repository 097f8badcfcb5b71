#include "vordix/windows/ProgramRun.h"

#include "vordix/Application.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/MessageSink.h"
#include "vordix/Screen.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/WorkerThreads.h"
#include "vordix/windows/DisplayCheck.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/MessageFenster.h"
#include "vordix/windows/MessageQueue.h"
#include "vordix/windows/ProgramTranslators.h"
#include "vordix/windows/QtMessageSink.h"
#include "vordix/windows/RunningCopy.h"
#include "vordix/windows/TerminationSignals.h"
#include "vordix/windows/WinApplication.h"
#include "vordix/windows/WinDialog.h"
#include "vordix/windows/WinHauptfenster.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include "vordix/FileDialog.h"

#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vordix::windows {

void applyStyleSheet(bool reportMode)
{
    QFile file(reportMode ? QStringLiteral(":/styles/ErrorReport.qss") : QStringLiteral(":/styles/Skat.qss"));
    // A missing style sheet leaves the default look; nothing to report.
    if (file.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromLatin1(file.readAll()));
}

namespace {

void applyWindowIcon()
{
    QIcon icon;
    for (const char* name :
         {":/icons/Skat_256.png", ":/icons/Skat_48.png", ":/icons/Skat_32.png", ":/icons/Skat_16.png"})
        if (QFile::exists(QString::fromLatin1(name)))
            icon.addFile(QString::fromLatin1(name));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

// Runs f when the scope ends, also when it is left by an exception.
template <class F>
struct AtScopeEnd {
    F f;
    ~AtScopeEnd() { f(); }
};
template <class F>
AtScopeEnd(F) -> AtScopeEnd<F>;

void call(const std::function<void()>& f)
{
    if (f)
        f();
}

constexpr int CANCEL_ID = 2; // in every dialog

// The end of the session: every dialog and message box ends unanswered, as
// its Cancel would end it.
void endModalDialogs()
{
    vordix::cancelFileDialogs();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible() || !dialog->isModal())
            continue;
        if (auto* own = qobject_cast<WIN_DIALOG*>(dialog))
            own->endDialog(CANCEL_ID);
        else
            dialog->done(QDialog::Rejected);
    }
}

// The main window closes as the session end closes it (the game saved,
// nothing asked) once the loops of the dialogs that were open are left: the
// code that waited for them goes on first. Should one stay (a wait that is
// no dialog's), the window closes from within it after some rounds.
constexpr int CLOSE_ROUNDS = 300;
constexpr int CLOSE_ROUND_MS = 10;

void closeOnceLoopsAreLeft(int roundsLeft)
{
    endModalDialogs();
    if (QThread::currentThread()->loopLevel() > 1 && roundsLeft > 0) {
        QTimer::singleShot(CLOSE_ROUND_MS, qApp, [roundsLeft] { closeOnceLoopsAreLeft(roundsLeft - 1); });
        return;
    }
    // Closing the main window saves the game and quits; without one, quit.
    if (WIN_HAUPTFENSTER::endSession() == 0)
        QCoreApplication::quit();
}

} // namespace

void endSessionWithoutWaiting()
{
    vordix::setSessionEnding(true);
    closeOnceLoopsAreLeft(CLOSE_ROUNDS);
}

namespace {

// While the copy starts, the requests of later starts wait for the start's end.
struct LaterStarts {
    bool starting = false;
    std::vector<StartRequest> held;
};

LaterStarts& laterStarts()
{
    static LaterStarts later;
    return later;
}

// A start's request: the files it names that do not exist are told, once
// the loop runs (the main window behind the box), and its file is opened.
void carryOut(const StartRequest& request)
{
    if (const std::wstring missing = missingFilesMessage(request); !missing.empty())
        QTimer::singleShot(0, qApp, [missing] { showMessage(MessageKind::Error, missing); });
    if (request.hasFileToOpen())
        MessageFenster::instance()->postOpenFile(request.mode, request.path);
}

// The dialog the user is in is answered first: a file handed over meanwhile
// is opened once no modal dialog waits. Opened at once, its own question
// ("abandon the running game?") would stand over that dialog and could
// leave it asking about a game that is gone.
constexpr int DIALOG_LOOK_MS = 200;

void carryOutOnceNoDialogWaits(const StartRequest& request)
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(DIALOG_LOOK_MS, qApp, [request] { carryOutOnceNoDialogWaits(request); });
        return;
    }
    carryOut(request);
}

} // namespace

std::wstring missingFilesMessage(const StartRequest& request)
{
    if (request.missingFiles.empty())
        return {};
    std::wstring text = request.missingFiles.size() == 1 ? L"Die Datei" : L"Die Dateien";
    for (const std::wstring& name : request.missingFiles)
        text += L"|" + name;
    text += request.missingFiles.size() == 1 ? L"|wurde nicht gefunden." : L"|wurden nicht gefunden.";
    return text;
}

ProgramRun::ProgramRun(ProgramServices services) : services_(std::move(services)) { }

ProgramRun::~ProgramRun() { teardown(); }

bool ProgramRun::displayIsUsable()
{
    // The platform application, which installs the program's texts in the
    // chosen language, comes after the check: its message needs them now.
    const ProgramTranslators translators(WIN_APPLICATION::englishChosen());
    if (!services_.screenSize)
        return checkDisplayRequirements();
    const RECTANGLE size = services_.screenSize();
    auto* screen = QGuiApplication::primaryScreen();
    const DisplayCheckResult verdict = evaluateDisplay(size.width, size.height, screen ? screen->depth() : 0);
    if (!verdict.message.empty())
        showMessage(verdict.ok ? MessageKind::Warning : MessageKind::Error, verdict.message);
    return verdict.ok;
}

bool ProgramRun::start(const StartRequest& request)
{
    tornDown_ = false;
    if (services_.dataFolder && !claimDataFolder(request))
        return false;
    // Later starts are taken from here on; what they ask waits for the start.
    laterStarts().starting = true;
    AtScopeEnd started{[] {
        laterStarts().starting = false;
        laterStarts().held.clear();
    }};
    call(services_.installCrashHandler);
    crashHandlerInstalled_ = true;
    WIN_IMPLEMENTORFACTORY::installDefault();
    if (!displayIsUsable())
        return false;

    WIN_APPLICATION::instance();
    MessageFenster::instance();
    if (services_.createApplication)
        application_ = services_.createApplication();
    if (application_) {
        // A start that failed has said why; the program ends without its loop.
        if (!application_->initialize()) {
            initializationFailed_ = true;
            return false;
        }
        application_->afterMessage();
    }

    carryOut(request);
    for (const StartRequest& later : std::exchange(laterStarts().held, {})) {
        WIN_HAUPTFENSTER::bringAllToFront();
        carryOut(later);
    }
    signals_ = std::make_unique<TerminationSignals>([](int) { endSessionWithoutWaiting(); });
    return true;
}

bool ProgramRun::claimDataFolder(const StartRequest& request)
{
    runningCopy_ = std::make_unique<RunningCopy>(services_.dataFolder());
    if (runningCopy_->otherCopyRuns()) {
        const RunningCopy::HandOver outcome =
            runningCopy_->handOver(request, services_.laterStartWait.value_or(RunningCopy::HAND_OVER_WAIT));
        switch (outcome) {
        case RunningCopy::HandOver::LOCK_FREE: break;
        case RunningCopy::HandOver::TAKEN: runningCopy_.reset(); return false;
        case RunningCopy::HandOver::NOT_ANSWERED:
        case RunningCopy::HandOver::OTHER_ACCOUNT:
            tell(outcome == RunningCopy::HandOver::NOT_ANSWERED ? RunningCopyNotice::Kind::NOT_ANSWERED
                                                                : RunningCopyNotice::Kind::OTHER_ACCOUNT);
            laterStartRefused_ = true;
            runningCopy_.reset();
            return false;
        }
    }
    const DataFolderLock& lock = runningCopy_->lock();
    if (lock.state() == DataFolderLock::State::UNGUARDED) {
        // Where nothing can be saved, a second copy overwrites nothing; the
        // saves say themselves that they fail.
        if (::access(lock.folder().c_str(), W_OK) == 0)
            tellOnceStarted(RunningCopyNotice::Kind::UNGUARDED, lock.error());
    } else if (!runningCopy_->listen(takeLaterStart)) {
        tellOnceStarted(RunningCopyNotice::Kind::UNREACHABLE, runningCopy_->listenError());
    }
    return true;
}

namespace {

std::wstring accountName(uid_t account)
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(account, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return vordix::fromUtf8(found->pw_name);
    return std::to_wstring(account);
}

} // namespace

void ProgramRun::tell(RunningCopyNotice::Kind kind, int error)
{
    if (!services_.runningCopyText || !runningCopy_)
        return;
    RunningCopyNotice notice;
    notice.kind = kind;
    notice.english = WIN_APPLICATION::englishChosen();
    std::filesystem::path folder = runningCopy_->lock().folder();
    if (!folder.has_filename())
        folder = folder.parent_path(); // shown without its trailing '/'
    notice.folder = vordix::wideFromPath(folder);
    const bool aboutTheLock = kind == RunningCopyNotice::Kind::UNGUARDED;
    notice.file = vordix::wideFromPath(aboutTheLock ? runningCopy_->lock().file()
                                                    : RunningCopy::socketFile(runningCopy_->lock().folder()));
    if (kind == RunningCopyNotice::Kind::OTHER_ACCOUNT)
        notice.account = accountName(runningCopy_->otherAccount());
    notice.error = error;
    // Before the platform application exists the box's buttons speak the
    // user's language all the same.
    const ProgramTranslators translators(notice.english);
    showMessage(MessageKind::Warning, services_.runningCopyText(notice));
}

void ProgramRun::tellOnceStarted(RunningCopyNotice::Kind kind, int error)
{
    QTimer::singleShot(0, qApp, [this, kind, error] { tell(kind, error); });
}

bool ProgramRun::takeLaterStart(const StartRequest& request)
{
    if (vordix::sessionEnding())
        return false;
    if (laterStarts().starting) {
        // A box of the start waits for the user: it is what comes to the front.
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->raise();
            box->activateWindow();
        }
        laterStarts().held.push_back(request);
        return true;
    }
    if (WIN_HAUPTFENSTER::bringAllToFront() == 0)
        return false;
    carryOutOnceNoDialogWaits(request);
    return true;
}

void ProgramRun::teardown()
{
    if (tornDown_)
        return;
    tornDown_ = true;
    signals_.reset();
    runningCopy_.reset();
    // Workers waiting for the GUI thread are let go, then joined, before
    // anything they might still touch is deleted.
    refuseGuiCalls(true);
    WorkerThreads::stopAll();
    delete application_;
    application_ = nullptr;
    call(services_.deleteGameSingletons);
    VORDIX_SCREEN::destroyInstance();
    VORDIX_IMPLEMENTORFACTORY::deleteInstance();
    CCustomMessageQueue::destroy();
    if (crashHandlerInstalled_)
        call(services_.removeCrashHandler);
    crashHandlerInstalled_ = false;
}

void runReportMode(const ProgramServices& services)
{
    // No platform application in this mode: its dialogs (the report's
    // forms, Qt's save dialog) speak the program's language all the same.
    const ProgramTranslators translators(WIN_APPLICATION::englishChosen());
    call(services.runReportMode);
}

int runProgram(int argc, char** argv, const ProgramServices& services)
{
    call(services.registerTables);
    AtScopeEnd unregister{[&] { call(services.unregisterTables); }};

    std::optional<QApplication> app;
    app.emplace(argc, argv); // takes the toolkit's own options out of argv
    setMessageSink(std::make_shared<QtMessageSink>());

    StartRequest request;
    parseCommandLine(argc, argv, request);
    const bool reportMode = request.mode == StartRequest::Report;
    applyStyleSheet(reportMode);
    applyWindowIcon();
    if (services.prepareReport)
        services.prepareReport(reportMode);

    int exitCode = 0;
    if (reportMode) {
        runReportMode(services);
    } else {
        ProgramRun run(services);
        if (run.start(request))
            QApplication::exec();
        run.teardown();
        if (run.initializationFailed() || run.laterStartRefused())
            exitCode = 1;
    }
    call(services.removeReport);
    setMessageSink(nullptr);
    app.reset();
    return exitCode;
}

} // namespace vordix::windows
