// Setup, the installed game's first start and the removal in a home whose
// name holds letters beyond ASCII, a blank or an apostrophe: the record, the
// list of files, the menu entry and the messages keep such paths byte for
// byte (UTF-8, whatever the locale).

#include "setup/DesktopEntry.h"
#include "setup/DesktopMessageSink.h"
#include "setup/ProductRegistry.h"
#include "setup_test_support.h"
#include "vordix/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace setup;
using namespace setuptest;

namespace {

const fs::path BUILD = SETUP_BUILD_DIR;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A program run with exactly the given environment in `folder`, its output
// kept; in a process group of its own, which is ended when `ready` says so
// (or when it takes longer than a minute).
class Spawned {
public:
    Spawned(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const fs::path& folder)
        : folder_(folder)
    {
        std::vector<char*> argv, envp;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
            pid_ = 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Spawned() { end(); }

    // Waits for the end, or until `ready` holds and then sends the signal.
    RunResult wait(const std::function<bool(pid_t)>& ready = {}, int signal = SIGTERM)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int status = 0;
        bool signalled = false;
        while (pid_ > 0) {
            const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
            if (ended == pid_) {
                result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (!signalled && ready && ready(pid_)) {
                ::kill(pid_, signal);
                signalled = true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                end();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        result_.out = readText(folder_ / "out.txt");
        result_.err = readText(folder_ / "err.txt");
        return result_;
    }

private:
    // Whatever of the group is left (a report mode a crash started).
    void end()
    {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    fs::path folder_;
    pid_t pid_ = 0;
    RunResult result_;
};

} // namespace

// The box of last resort on a desktop: its text is the message as written
// (UTF-8, read by xmessage in a UTF-8 locale whatever the user's), with a
// line broken before the path and not inside it.
TEST(FallbackBox, ShowsThePathWithEveryLetterAndWhole)
{
    const PrivateFolder folder;
    const fs::path home = folder.path() / "Łukasz Müller";
    const fs::path programs = folder.path() / "programs";
    fs::create_directories(home / "Downloads");
    fs::create_directories(programs);
    writeBytes(programs / "xmessage", "#!/bin/sh\n"
                                      "printf '%s\\n' \"LC_ALL=$LC_ALL\" \"$@\" >\"$HOME/../arguments.txt\"\n"
                                      "for a; do text=$a; done; printf '%s' \"$text\" >\"$HOME/../text.txt\"\n");
    fs::permissions(programs / "xmessage", fs::perms::owner_all);
    fs::copy_file(BUILD / "Setup", home / "Downloads/Setup");
    const RunResult install = Spawned({(home / "Downloads/Setup").string()},
                                      {"PATH=" + programs.string(), "HOME=" + home.string(), "DISPLAY=:67",
                                       "LANG=de_DE.ISO-8859-1", "SKAT_SETUP_PER_USER=1"},
                                      folder.path())
                                  .wait();
    ASSERT_EQ(install.exitCode, 0) << install.err;
    const std::string path = (home / ".local/opt/skat").string();
    ASSERT_GT(vordix::fromUtf8("Skat ist installiert in " + path + ".").size(), messageBoxWidth);
    EXPECT_EQ(readText(folder.path() / "text.txt"),
              "Installation abgeschlossen\n\nSkat ist installiert in\n" + path
                  + ".\nStarten Sie es über das Anwendungsmenü oder mit dem Befehl skat.");
    const std::vector<std::string> arguments = readLines(folder.path() / "arguments.txt");
    EXPECT_EQ(arguments.at(0), "LC_ALL=C.UTF-8");
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "*international: true"), arguments.end());
}
