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

// Whether the process handles SIGTERM: the game does once its window is up.
bool handlesTermination(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// What stands in a folder, below it too, as paths relative to it.
std::vector<std::string> contentOf(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(fs::relative(entry.path(), folder).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

struct Name {
    const char* test;
    const char* home;
};
void PrintTo(const Name& name, std::ostream* out) { *out << name.home; }

class LettersInTheHome : public testing::TestWithParam<std::tuple<Name, bool>> {
protected:
    void SetUp() override
    {
        home_ = folder_.path() / std::get<0>(GetParam()).home;
        forEveryone_ = std::get<1>(GetParam());
        if (forEveryone_ && ::geteuid() != 0)
            GTEST_SKIP() << "only root installs for everyone";
        fs::create_directories(home_ / "Downloads");
        fs::create_directories(folder_.path() / "work");
        // No display, no locale: the program's messages go to the terminal.
        environment_ = {"PATH=/usr/bin:/bin", "HOME=" + home_.string(), "QT_QPA_PLATFORM=offscreen"};
        if (forEveryone_)
            environment_.push_back("SKAT_SETUP_ROOT=" + (home_ / "system").string());
        else
            environment_.push_back("SKAT_SETUP_PER_USER=1");
    }

    RunResult run(const std::vector<std::string>& arguments, const std::function<bool(pid_t)>& ready = {})
    {
        return Spawned(arguments, environment_, folder_.path() / "work").wait(ready);
    }
    fs::path system() const { return home_ / "system"; }
    fs::path installed() const { return forEveryone_ ? system() / "opt/skat" : home_ / ".local/opt/skat"; }
    fs::path recordFolder() const
    {
        return forEveryone_ ? system() / "var/lib/skat-setup" : home_ / ".local/share/skat-setup";
    }
    fs::path menuEntry() const
    {
        return (forEveryone_ ? system() / "usr/local/share/applications" : home_ / ".local/share/applications")
               / DESKTOP_ENTRY_FILE;
    }
    fs::path launcher() const { return forEveryone_ ? system() / "usr/local/bin/skat" : home_ / ".local/bin/skat"; }

    PrivateFolder folder_;
    fs::path home_;
    bool forEveryone_ = false;
    std::vector<std::string> environment_;
};

// The value of a key of the menu entry.
std::string entryValue(const fs::path& entry, const std::string& key)
{
    for (const std::string& line : readLines(entry))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

} // namespace

TEST_P(LettersInTheHome, InstallFirstStartAndRemovalKeepThePathAsWritten)
{
    // A lone copy of Setup downloaded into the home.
    const fs::path setupFile = home_ / "Downloads/Setup";
    fs::copy_file(BUILD / "Setup", setupFile);
    const RunResult install = run({setupFile.string()});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(install.err, "");
    EXPECT_EQ(install.out.rfind("Skat ist installiert in " + installed().string() + ". Starten Sie es", 0), 0u)
        << install.out;
    EXPECT_TRUE(fs::is_regular_file(installed() / "Skat"));
    EXPECT_TRUE(fs::is_regular_file(installed() / "Ressourcen/Skat_Text.xml"));

    // The record and the list of files name the folder byte for byte.
    std::vector<InstalledProduct> products;
    ASSERT_TRUE(ProductRegistry(recordFolder() / "products.ini").read(products));
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].installLocation, installed().string());
    const std::vector<std::string> files = readLines(recordFolder() / (products[0].productCode + ".files"));
    ASSERT_GT(files.size(), 7u);
    for (const std::string& line :
         {std::string(" ") + installed().string() + "/Skat", " " + (installed() / "Ressourcen/Skat_Text.xml").string(),
          " " + menuEntry().string()}) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) {
            return f.size() >= line.size() && f.compare(f.size() - line.size(), line.size(), line) == 0;
        })) << line;
    }

    // The menu entry starts the installed game, with its icon.
    ASSERT_TRUE(fs::exists(menuEntry()));
    EXPECT_EQ(Spawned({"/usr/bin/desktop-file-validate", menuEntry().string()}, environment_, folder_.path() / "work")
                  .wait()
                  .exitCode,
              0);
    EXPECT_EQ(entryValue(menuEntry(), "Exec"), stringValue(execArgument((installed() / "bin/skat").string())));
    EXPECT_EQ(entryValue(menuEntry(), "TryExec"), (installed() / "bin/skat").string());
    EXPECT_EQ(entryValue(menuEntry(), "Icon"), (installed() / "skat.png").string());
    EXPECT_EQ(fs::read_symlink(launcher()), installed() / "bin/skat");

    // The first start of the installed game: its window comes up, and it
    // ends cleanly with the session, its settings and lists in the home.
    const RunResult start = run({(installed() / "bin/skat").string()}, handlesTermination);
    EXPECT_EQ(start.exitCode, 0) << start.out << start.err;
    EXPECT_TRUE(fs::exists(home_ / ".config/Quorvenel/SKAT.ini"));
    EXPECT_TRUE(fs::is_directory(home_ / ".local/share/SKAT"));
    const std::vector<std::string> homeAfterStart = contentOf(home_);
    EXPECT_TRUE(std::none_of(homeAfterStart.begin(), homeAfterStart.end(), [](const std::string& entry) {
        return entry.find("Skat.dmp") != std::string::npos;
    })) << "a crash report";

    // The removal takes everything of the program; the user's files (the
    // lists, the settings and the game's own temporary folder) stay.
    const RunResult removal = run({(installed() / "deinstallieren").string()});
    ASSERT_EQ(removal.exitCode, 0) << removal.err;
    EXPECT_EQ(removal.out, "Skat ist deinstalliert.\n");
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_FALSE(fs::exists(menuEntry()));
    EXPECT_FALSE(fs::is_symlink(launcher()));
    EXPECT_FALSE(fs::exists(recordFolder()));
    if (forEveryone_ && fs::exists(system())) {
        EXPECT_EQ(contentOf(system()), std::vector<std::string>{});
    }
    for (const std::string& entry : contentOf(home_))
        EXPECT_TRUE(entry.rfind(".config", 0) == 0 || entry.rfind(".local/share/SKAT", 0) == 0
                    || entry.rfind(".cache", 0) == 0 || entry == ".local/share" || entry == ".local"
                    || entry.rfind("Downloads", 0) == 0 || entry.rfind("system", 0) == 0)
            << entry;
}

INSTANTIATE_TEST_SUITE_P(
    Names, LettersInTheHome,
    testing::Combine(testing::Values(Name{"JuergenMueller", "Jürgen Müller"}, Name{"Lukasz", "Łukasz"},
                                     Name{"AeroSonderby", "Ærø Sønderby"}, Name{"Japanese", "日本語"},
                                     Name{"BlankAndApostrophe", "Jean d'Aubigné"}),
                     testing::Bool()),
    [](const testing::TestParamInfo<LettersInTheHome::ParamType>& info) {
        return std::string(std::get<0>(info.param).test) + (std::get<1>(info.param) ? "ForEveryone" : "ForTheUser");
    });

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
    // A path longer than a line (the folder of a clone deep down) goes on
    // after a '/' on the next; no line is longer than the box.
    const std::string text = readText(folder.path() / "text.txt");
    std::string joined;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        EXPECT_LE(vordix::fromUtf8(line).size(), messageBoxWidth) << line;
        joined += line + ((!line.empty() && line.back() == '/') || end == text.size() ? "" : "\n");
        at = end + 1;
    }
    EXPECT_EQ(joined, "Installation abgeschlossen\n\nSkat ist installiert in\n" + path
                          + ".\nStarten Sie es über das Anwendungsmenü oder mit dem Befehl skat.");
    const std::vector<std::string> arguments = readLines(folder.path() / "arguments.txt");
    EXPECT_EQ(arguments.at(0), "LC_ALL=C.UTF-8");
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "*international: true"), arguments.end());
}
