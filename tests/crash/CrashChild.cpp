/*
 * Runs as the child process of the crash tests. With "--crash-child", a kind and a folder, it
 * installs a CrashHandler whose dump and report paths, dump type and restart command come from
 * those arguments. It then writes facts.txt and thread.txt into the folder and crashes the way the
 * kind names. With "DISPLAY_DLG" and a folder, which are the restartArguments the handler is
 * given, it writes its arguments and SKAT_CRASH_REPORT_DIR into restarted.txt in that folder and
 * returns 0.
 */
#include "CrashChild.h"

#include "vordix/ThreadHooks.h"
#include "vordix/Utf8Path.h"
#include "vordix/windows/3rdparty/CrashHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Volatile, so every read happens when its line runs: the division, the null write and the
// recursion's stop test all see these values at run time.
volatile int g_zero = 0;
volatile int g_thousand = 1000;
volatile int* volatile g_null = nullptr;
// Nothing in this file sets this to false, so recurse() goes deeper until the stack runs out.
volatile bool g_keepGoing = true;

// The facts the test compares with the dump, written before the crash.
void noteFacts(const std::string& folder)
{
    // facts.txt gets three lines: the pid, the executable's path, and the start of the first
    // mapping in /proc/self/maps whose line holds that path, which is the text before the '-'.
    std::ofstream out(folder + "/facts.txt");
    char exe[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the size minus one keep exe terminated.
    // When readlink fails, exe is empty, and find("") matches the first maps line.
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) < 0)
        exe[0] = '\0';
    std::ifstream maps("/proc/self/maps");
    std::string line, base;
    while (std::getline(maps, line))
        if (line.find(exe) != std::string::npos) {
            base = line.substr(0, line.find('-'));
            break;
        }
    out << "pid " << getpid() << "\nexe " << exe << "\nbase " << base << "\n";
}

void noteThread(const std::string& folder)
{
    std::ofstream out(folder + "/thread.txt");
    // The kernel id of the thread about to crash, taken from gettid through syscall.
    out << syscall(SYS_gettid) << "\n";
}

int recurse(int depth)
{
    // Each level holds a 1024-byte frame, and frame[0] is added after the inner call returns, so
    // each call keeps its frame and the depth grows until the stack overflows.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (!g_keepGoing)
        return frame[0];
    return recurse(depth + 1) + frame[0];
}

[[noreturn]] void crashNow(const std::string& kind, const std::string& folder)
{
    if (kind == "threadrecursion") {
        // The hooks are set before the worker starts, so the ThreadScope made inside it works with
        // CrashHandler's prepareThread and releaseThread.
        vordix::setThreadHooks(&CrashHandler::prepareThread, &CrashHandler::releaseThread);
        std::thread worker([&] {
            const vordix::ThreadScope scope;
            noteThread(folder);
            std::printf("%d\n", recurse(0));
        });
        worker.join();
    }
    // The same worker crash without thread hooks: a null write on a thread other than main.
    if (kind == "thread") {
        std::thread worker([&] {
            noteThread(folder);
            *g_null = 1;
        });
        worker.join();
    }
    // Every kind handled below notes the main thread's id, because the crash happens there.
    noteThread(folder);
    // The three missing-file kinds crash exactly like "nullwrite"; they differ only in the paths
    // set in runCrashTestRole.
    if (kind == "nullwrite" || kind == "fullmemory" || kind == "nodumpfile" || kind == "nologfile" || kind == "nofiles")
        *g_null = 1;
    if (kind == "divide")
        std::printf("%d\n", g_thousand / g_zero);
    if (kind == "trap")
        __builtin_trap();
    if (kind == "abort")
        std::abort();
    if (kind == "recursion")
        std::printf("%d\n", recurse(0));
    if (kind == "exception")
        throw std::runtime_error("nobody catches this");
    // Calls the handler's unhandled-exception entry directly with null arguments; exit code 3
    // shows that the call returned.
    if (kind == "noexception") {
        CrashHandler::onUnhandledException(nullptr, nullptr);
        _exit(3);
    }
    // Exit code 4 means the kind matched nothing, or its crash did not end the process.
    _exit(4);
}

} // namespace

int runCrashTestRole(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "DISPLAY_DLG") == 0) {
        // Written aside and renamed, so that the test never reads half of it.
        const std::string note = std::string(argv[2]) + "/restarted.txt";
        {
            std::ofstream out(note + ".part");
            for (int i = 1; i < argc; ++i)
                out << argv[i] << "\n";
            const char* folder = std::getenv("SKAT_CRASH_REPORT_DIR");
            out << "env " << (folder ? folder : "") << "\n";
        }
        std::rename((note + ".part").c_str(), note.c_str());
        return 0;
    }
    // -1 tells the caller that the arguments name no crash-test role.
    if (argc < 4 || std::strcmp(argv[1], "--crash-child") != 0)
        return -1;
    const std::string kind = argv[2];
    const std::string folder = argv[3];
    CrashHandlerOptions options;
    const std::wstring wideFolder = vordix::wideFromPath(folder);
    // "nodumpfile", "nologfile" and "nofiles" crash like "nullwrite" with files that cannot be created.
    options.dumpPath = wideFolder + (kind == "nodumpfile" || kind == "nofiles" ? L"/missing/Skat.dmp" : L"/Skat.dmp");
    options.reportPath = wideFolder + (kind == "nologfile" || kind == "nofiles" ? L"/missing/Skat.log" : L"/Skat.log");
    // "fullmemory" asks for dump type 2, and every other kind asks for 0.
    options.dumpType = kind == "fullmemory" ? 2 : 0;
    options.restartArguments = {"DISPLAY_DLG", folder};
    options.restartEnvironment = {"SKAT_CRASH_REPORT_DIR=" + folder};
    options.programVersion[0] = 1;
    options.programVersion[1] = 2;
    options.programVersion[2] = 3;
    options.programVersion[3] = 7;
    options.programProductVersion[0] = 1;
    options.programProductVersion[1] = 2;
    // The handler stays in place until the process dies, because crashNow never returns.
    CrashHandler handler(options);
    noteFacts(folder);
    crashNow(kind, folder);
}
