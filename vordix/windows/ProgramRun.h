#pragma once
// The program's run from the command line to the ordered teardown, with the
// game-side parts plugged in: the form tables, the application object, the
// game's singletons and the crash-report mode. main() only fills the
// services and calls runProgram.

#include "vordix/CommandLine.h"
#include "vordix/Rectangle.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class VORDIX_APPLICATION;
class RunningCopy;
class TerminationSignals;

namespace vordix::windows {

// What a start has to say about the one copy per data folder.
struct RunningCopyNotice {
    enum class Kind {
        NOT_ANSWERED,  // a later start: the running copy did not take its request in time
        OTHER_ACCOUNT, // a later start: another account's copy holds the folder (`account`)
        UNGUARDED,     // no lock can be had on the folder (`file`, `error`)
        UNREACHABLE    // later starts cannot reach this copy (`file`, `error`)
    };
    Kind kind = Kind::NOT_ANSWERED;
    bool english = false; // the user's language; a later start has no texts of its own yet
    std::wstring folder;
    std::wstring file;
    std::wstring account;
    int error = 0;
};

struct ProgramServices {
    // Control ids, forms and resource strings: filled before the Qt
    // application exists, cleared after it is gone.
    std::function<void()> registerTables;
    std::function<void()> unregisterTables;
    // The report files of a crash report: prepared in every mode, removed at the end.
    std::function<void(bool reportMode)> prepareReport;
    std::function<void()> removeReport;
    // The crash-report mode ("DISPLAY_DLG"): its dialogs, then the end.
    std::function<void()> runReportMode;
    // Normal run only.
    std::function<void()> installCrashHandler;
    std::function<void()> removeCrashHandler;
    std::function<VORDIX_APPLICATION*()> createApplication; // owned by the run
    std::function<void()> deleteGameSingletons;             // after the application object
    // The screen size for the display check; by default the platform screen's.
    std::function<RECTANGLE()> screenSize;
    // The folder whose files one copy of the program keeps (its data): a
    // second start for it hands its command line to the running copy and
    // ends. None: no such check.
    std::function<std::filesystem::path()> dataFolder;
    // The text of a notice about the running copy.
    std::function<std::wstring(const RunningCopyNotice&)> runningCopyText;
    // How long a later start waits for the running copy (none: some 15 s).
    std::optional<std::chrono::milliseconds> laterStartWait;
};

// One normal run on an existing Qt application.
class ProgramRun {
public:
    explicit ProgramRun(ProgramServices services);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Crash handler, display check, platform application, application object
    // and its initialisation; names missing files to the user and hands the
    // file to open to the GUI thread. False when the display check or the
    // application object's initialisation stopped the start, or when
    // another copy runs for the data folder (it was handed the request).
    bool start(const StartRequest& request);

    // After the event loop: worker threads stop and are joined, then the
    // application object, the game's singletons, the screen, the factory and
    // the message queue are deleted, and the crash handler is removed.
    void teardown();

    // The application object's initialisation failed (start returned false).
    bool initializationFailed() const { return initializationFailed_; }
    // Another copy holds the data folder and did not take this start's
    // request (start returned false; the user was told).
    bool laterStartRefused() const { return laterStartRefused_; }

    // A later start's request, handed over by its process: the main window
    // comes to the front (with the dialog the user is in over it) and opens
    // the file named once no modal dialog waits for the user. While this
    // copy is still starting (a box of its start waits for the user) the box
    // comes to the front and the request is carried out once the start is
    // done. False (not taken) while no main window stands or the session ends.
    static bool takeLaterStart(const StartRequest& request);

private:
    bool displayIsUsable();
    // False when another copy runs for the data folder (it has the request,
    // or the user was told that it runs).
    bool claimDataFolder(const StartRequest& request);
    void tell(RunningCopyNotice::Kind kind, int error = 0);
    // Shown once the event loop runs, with the main window behind it.
    void tellOnceStarted(RunningCopyNotice::Kind kind, int error);

    ProgramServices services_;
    VORDIX_APPLICATION* application_ = nullptr;
    std::unique_ptr<RunningCopy> runningCopy_;
    std::unique_ptr<TerminationSignals> signals_;
    bool crashHandlerInstalled_ = false;
    bool tornDown_ = false;
    bool initializationFailed_ = false;
    bool laterStartRefused_ = false;
};

// The desktop ends the session (SIGTERM, SIGHUP): nothing waits for the
// user from now on (no message box shows, open dialogs end unanswered), and
// the main window closes as the session end closes it: the game is saved,
// nothing asked.
void endSessionWithoutWaiting();

// The crash-report mode (after a crash), in the program's language.
void runReportMode(const ProgramServices& services);

// The whole program: returns its exit code (0; 1 when the start failed or
// the running copy did not take this start's request).
int runProgram(int argc, char** argv, const ProgramServices& services);

// The application's style sheet of normal operation, or of the crash-report
// mode; it decides the look and the fonts of every form.
void applyStyleSheet(bool reportMode);

// The message that names files given on the command line that do not exist.
std::wstring missingFilesMessage(const StartRequest& request);

} // namespace vordix::windows
