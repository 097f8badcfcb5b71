// The removal and the install's records where they fail as users meet it:
// records half lost, a full disk at the records, a removal that fails late,
// a missing helper, a lock that can't be made, three removals at once.

#include "setup/DesktopMessageSink.h"
#include "setup_program_test.h"
#include "setup_test_support.h"
#include "vordix/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <spawn.h>
#include <thread>

extern char** environ;

using namespace setup;
using namespace setuptest;

namespace {

constexpr const char* AS_USER = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Every file, link and folder below the folders with what it holds: a
// file's bytes, a link's target; missing folders add nothing.
std::map<fs::path, std::string> treeOf(const std::vector<fs::path>& tops)
{
    std::map<fs::path, std::string> tree;
    for (const fs::path& top : tops) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(top, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            const fs::file_status status = it->symlink_status();
            tree[it->path()] = fs::is_symlink(status)        ? "-> " + fs::read_symlink(it->path()).string()
                               : fs::is_regular_file(status) ? readText(it->path())
                                                             : "folder";
        }
    }
    return tree;
}

// What the removal says when the game still runs.
std::string removedWhileRunning(pid_t game)
{
    return "Skat ist deinstalliert. Skat läuft noch (Prozess " + std::to_string(game)
           + "). Beenden Sie es: Ohne seine Dateien kann es Kartenbilder, Klänge und Hilfeseiten nicht mehr laden.\n";
}

class SetupRemovalTest : public SetupProgramTest {
protected:
    // The places of an install for the user or, as root, for everyone.
    struct Places {
        fs::path folder, records, entry, link;
    };
    Places places(bool forEveryone) const
    {
        if (forEveryone)
            return {root_ / "opt/skat", root_ / "var/lib/skat-setup",
                    root_ / "usr/local/share/applications/quorvenel-skat.desktop", root_ / "usr/local/bin/skat"};
        return {installed(), registryFile().parent_path(), menuEntry(), launcherLink()};
    }
    std::string said() const { return readText(folder_.path() / "stdout.txt") + stderrText(); }
    // The runs that follow are the user's in a home whose name is Latin-1
    // "j\xf6rg", not UTF-8; returns that home.
    fs::path inALatin1Home()
    {
        const fs::path latin1 = folder_.path() / "j\xf6rg";
        fs::create_directories(latin1);
        environment_ = "env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(latin1)
                       + " TEMP=" + shellQuoted(folder_.path() / "temp dir")
                       + " TMPDIR=" + shellQuoted(folder_.path() / "tmp") + " SKAT_SETUP_PER_USER=1";
        return latin1;
    }
    // The runs that follow are uid 65534's, with Setup copied where that
    // user may run it.
    fs::path asAnotherUser()
    {
        fs::remove(folder_.path() / "Setup");
        const fs::path setup = setupForAnotherUser();
        environment_ = AS_USER + userEnvironment_;
        return setup;
    }
    // The installed game started (offscreen) with this home, by uid 65534
    // when asked, as a user plays it; its process id once it runs the game.
    pid_t startGame(const fs::path& program, bool asAnotherUser = false)
    {
        const std::string home = "HOME=" + this->home().string();
        const char* const environment[] = {"PATH=/usr/bin:/bin", home.c_str(), "QT_QPA_PLATFORM=offscreen", nullptr};
        const std::string path = program.string();
        std::vector<const char*> argv = {path.c_str(), nullptr};
        if (asAnotherUser)
            argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t game = 0;
        const int spawned = ::posix_spawn(&game, argv[0], &actions, nullptr, const_cast<char**>(argv.data()),
                                          const_cast<char**>(environment));
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return 0;
        // setpriv becomes the game: until then the process is not the game's.
        const fs::path exe = "/proc/" + std::to_string(game) + "/exe";
        for (std::error_code error; fs::read_symlink(exe, error).filename() != "Skat";) {
            if (::waitpid(game, nullptr, WNOHANG) == game)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return game;
    }
    static void endGame(pid_t game)
    {
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
    }
    // The runs that follow have the folder on a disk of their own (a tmpfs
    // in a mount namespace) that is full before they start.
    bool onAFullDiskAt(const fs::path& folder)
    {
        if (::geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)
            return false;
        fs::create_directories(folder);
        environment_ = "unshare -m sh -c 'mount -t tmpfs -o size=64k skat-full \"$1\" && { cat /dev/zero "
                       ">\"$1/filler\" 2>/dev/null; shift; exec \"$@\"; }' sh "
                       + shellQuoted(folder) + " " + environment_;
        return true;
    }
};

} // namespace

// The record of the install's files lost beside the products, the products
// kept: the removal reads the copy in the install folder and takes only
// what it shows the install wrote; with the copy lost too it removes nothing
// and says what to do, and doing it (Setup again, then the removal) keeps
// the read-me the user changed and leaves no empty folder.
TEST_F(SetupRemovalTest, WithTheRecordOfFilesLostTheRemovalTakesOnlyWhatItCanShowItWrote)
{
    struct Case {
        const char* what;
        bool forEveryone;
        bool copyLost;
    };
    const Case cases[] = {
        {"for the user", false, false},
        {"for everyone", true, false},
        {"for the user, the copy lost too", false, true},
        {"for everyone, the copy lost too", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!freshCase(c.forEveryone))
            continue;
        const Places at = places(c.forEveryone);
        ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
        fs::remove(at.records / (std::string(CODE) + ".files"));
        if (c.copyLost)
            fs::remove(at.folder / "bin/msiexec.files");
        // The user's note, folder and changed read-me in the install folder.
        writeBytes(at.folder / "Notiz.txt", "meine Notiz\n");
        fs::create_directories(at.folder / "Meine Listen");
        writeBytes(at.folder / "Meine Listen/Aktuell.skt", "<Spielliste/>");
        writeBytes(at.folder / "LIESMICH.txt", "Meine Notizen\n");
        const std::map<fs::path, std::string> before = treeOf({home(), root_});

        if (c.copyLost) {
            EXPECT_EQ(removal(at.folder / "deinstallieren"), processStatusOf(INSTALL_FAILURE));
            EXPECT_EQ(treeOf({home(), root_}), before) << said();
            EXPECT_NE(said().find("Es wurde nichts entfernt. Führen Sie das Setup dieser Version erneut aus"),
                      std::string::npos)
                << said();
            EXPECT_EQ(said().find("deinstalliert."), std::string::npos) << said();
            // As the message says: Setup takes the install up again, the
            // read-me as the user changed it; then the removal.
            ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
            EXPECT_EQ(readText(at.folder / "LIESMICH.txt"), "Meine Notizen\n");
        }
        ASSERT_EQ(removal(at.folder / "deinstallieren"), 0) << said();
        EXPECT_EQ(readText(at.folder / "Notiz.txt"), "meine Notiz\n");
        EXPECT_EQ(readText(at.folder / "Meine Listen/Aktuell.skt"), "<Spielliste/>");
        EXPECT_EQ(readText(at.folder / "LIESMICH.txt"), "Meine Notizen\n");
        EXPECT_FALSE(fs::exists(at.folder / "Skat"));
        EXPECT_FALSE(fs::exists(at.folder / "Ressourcen"));
        EXPECT_FALSE(fs::exists(at.folder / "bin"));
        EXPECT_FALSE(fs::exists(at.entry));
        EXPECT_FALSE(fs::exists(fs::symlink_status(at.link)));
        EXPECT_FALSE(fs::exists(at.records));
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"),
                  "Skat ist deinstalliert. Der Ordner " + at.folder.string()
                      + " bleibt: Er enthält Dateien, die nicht von der Installation stammen oder seitdem geändert "
                        "wurden.\n");
        // No folder the install made for its places is left empty.
        if (!c.forEveryone) {
            EXPECT_FALSE(fs::exists(home() / ".local/bin"));
            EXPECT_FALSE(fs::exists(home() / ".local/share"));
        }
    }
}

// The disk fills while the records are written (their folder on a full
// disk of its own, the files in the install folder fit): a first install
// takes back everything it wrote, the copy of the record too; a records'
// folder the user may not write ends alike.
TEST_F(SetupRemovalTest, AFailureToWriteTheRecordsTakesBackEverythingTheInstallWrote)
{
    struct Case {
        const char* what;
        bool forEveryone;
        bool readOnly; // else full
        const char* cause;
    };
    const Case cases[] = {
        {"for the user, full", false, false, ": der Datenträger ist voll.\n"},
        {"for everyone, full", true, false, ": der Datenträger ist voll.\n"},
        {"for the user, read-only", false, true, ": keine Berechtigung.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!freshCase(c.forEveryone))
            continue;
        const Places at = places(c.forEveryone);
        fs::path setup = BUILD / "Setup";
        if (c.readOnly) {
            if (::geteuid() != 0)
                continue;
            setup = asAnotherUser();
            ASSERT_FALSE(setup.empty());
            // The lock may be taken, the records may not be written.
            fs::create_directories(at.records);
            writeBytes(at.records / "products.ini.lock", "");
            ASSERT_EQ(std::system(("chown -R 65534:65534 " + shellQuoted(home())).c_str()), 0);
            fs::permissions(at.records, fs::perms::owner_read | fs::perms::owner_exec);
        } else if (!onAFullDiskAt(at.records)) {
            continue;
        }
        const std::map<fs::path, std::string> before = treeOf({home(), root_});
        EXPECT_EQ(run(setup, "/q"), 1);
        fs::permissions(at.records, fs::perms::owner_all);
        const std::string errors = stderrText();
        EXPECT_NE(errors.find("Die Datei " + (at.records / CODE).string() + ".files kann nicht geschrieben werden"
                              + c.cause + "Was diese Installation schon geschrieben hatte, ist wieder entfernt."),
                  std::string::npos)
            << errors;
        EXPECT_EQ(treeOf({home(), root_}), before);
    }
}

// A removal that fails late (the list of products not writable, the menu's
// folder read-only): the removal's helper and script stay, the message says
// how to finish, and the removal run again once the cause is gone finishes.
TEST_F(SetupRemovalTest, ARemovalThatFailsLateKeepsItsHelperAndFinishesWhenRunAgain)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs the removal as another user";
    struct Case {
        const char* what;
        std::function<fs::path()> readOnly; // the folder made read-only
        std::string named;
    };
    const Case cases[] = {
        {"products.ini not writable", [&] { return registryFile().parent_path(); },
         "Die Datei " + registryFile().string() + " kann nicht geschrieben werden: keine Berechtigung."},
        {"the menu's folder read-only", [&] { return menuEntry().parent_path(); },
         "Die Datei " + menuEntry().string() + " kann nicht entfernt werden: keine Berechtigung."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshCase(false);
        const fs::path setup = asAnotherUser();
        ASSERT_FALSE(setup.empty());
        ASSERT_EQ(run(setup, "/q"), 0) << stderrText();
        const fs::path folder = c.readOnly();
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

        EXPECT_EQ(removal(installed() / "deinstallieren"), processStatusOf(INSTALL_FAILURE));
        const std::string errors = stderrText();
        EXPECT_NE(errors.find("Schwerwiegender Fehler bei der Deinstallation.\n" + c.named
                              + "\nSkat ist erst zum Teil entfernt. Beheben Sie die Ursache und führen Sie "
                              + (installed() / "deinstallieren").string() + " erneut aus; es entfernt den Rest."),
                  std::string::npos)
            << errors;
        EXPECT_TRUE(fs::exists(installed() / "deinstallieren"));
        EXPECT_TRUE(fs::exists(installed() / "bin/msiexec"));

        // As the message says: the cause gone, the removal again.
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "Skat ist deinstalliert.\n");
        EXPECT_FALSE(fs::exists(home() / ".local/opt"));
        EXPECT_FALSE(fs::exists(menuEntry()));
        EXPECT_FALSE(fs::exists(fs::symlink_status(launcherLink())));
        EXPECT_FALSE(fs::exists(registryFile().parent_path()));
    }
}

// The very last step fails: the removal's own script can't be removed (a
// mount over it keeps it in use). The install stays recorded with its
// script and helper, the message says how to finish, and the removal run
// again once the cause is gone leaves nothing.
TEST_F(SetupRemovalTest, ARemovalWhoseLastStepFailsSaysHowToFinish)
{
    if (::geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "a mount over the script needs root and a mount namespace";
    for (const bool forEveryone : {false, true}) {
        SCOPED_TRACE(forEveryone ? "for everyone" : "for the user");
        freshCase(forEveryone);
        const Places at = places(forEveryone);
        const fs::path script = at.folder / "deinstallieren";
        ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
        const std::string environment = environment_;
        environment_ = "unshare -m sh -c 'mount --bind \"$1\" \"$1\" && shift && exec \"$@\"' sh " + shellQuoted(script)
                       + " " + environment_;
        EXPECT_EQ(removal(script), processStatusOf(INSTALL_FAILURE));
        EXPECT_NE(stderrText().find("Die Datei " + script.string()
                                    + " kann nicht entfernt werden: die Datei ist in Gebrauch.\nSkat ist erst zum Teil "
                                      "entfernt. Beheben Sie die Ursache und führen Sie "
                                    + script.string() + " erneut aus; es entfernt den Rest."),
                  std::string::npos)
            << stderrText();
        std::vector<InstalledProduct> products;
        EXPECT_TRUE(ProductRegistry(at.records / "products.ini").read(products));
        EXPECT_EQ(products.size(), 1u);
        // Of the install's files only the two are left, with the copy of
        // the record; nothing of them was moved aside.
        std::vector<fs::path> files;
        for (const auto& [path, what] : treeOf({at.folder}))
            if (what != "folder")
                files.push_back(path);
        EXPECT_EQ(files, (std::vector<fs::path>{at.folder / "bin/msiexec", at.folder / "bin/msiexec.files", script}));
        EXPECT_TRUE(fs::is_directory(at.folder / "Ressourcen"));

        environment_ = environment;
        ASSERT_EQ(removal(script), 0) << stderrText();
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "Skat ist deinstalliert.\n");
        EXPECT_EQ(treeOf({home(), root_}), (std::map<fs::path, std::string>{}));
    }
}

// The removal's helper lost: the script says so in German, as the helper's
// failures are told (on the desktop in a box), and what to do; doing that
// removes the game.
TEST_F(SetupRemovalTest, ARemovalWithoutItsHelperSaysWhatToDo)
{
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    fs::remove(installed() / "bin/msiexec");
    const std::string environment = environment_;
    onDesktopRecordedBy("zenity");
    EXPECT_EQ(removal(installed() / "deinstallieren"), processStatusOf(INSTALL_FAILURE));
    const std::string text = "Schwerwiegender Fehler bei der Deinstallation.\nDas Hilfsprogramm "
                             + (installed() / "bin/msiexec").string()
                             + " fehlt; ohne es wird nichts entfernt.\nFühren Sie das Setup dieser Version erneut aus; "
                               "es legt das Hilfsprogramm wieder an. Danach entfernt "
                             + (installed() / "deinstallieren").string() + " das Spiel.";
    EXPECT_EQ(stderrText(), "Fehler bei der Deinstallation: " + text + "\n");
    // The recording writes each line of an argument as a line.
    std::vector<std::string> box = {"--error", "--title", "Fehler bei der Deinstallation", "--text"};
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        box.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    EXPECT_EQ(dialogArguments(), box);
    EXPECT_TRUE(fs::exists(installed() / "Skat"));

    environment_ = environment;
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_FALSE(fs::exists(home() / ".local/opt"));
}

// The same in the box of last resort, which cuts off what is longer than
// its screen has room for: the text is broken to fit, counting letters, not
// bytes; a path after a '/', a folder name longer than a line where the
// line ends; and nothing of it is lost. A path that fits a line stands
// whole on it, also with its umlauts.
TEST_F(SetupRemovalTest, ARemovalWithoutItsHelperShowsItsTextWholeInTheBoxOfLastResort)
{
    std::string longName;
    while (longName.size() < 121)
        longName += "Skatrunde";
    longName.resize(121);
    const auto withoutBlanks = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    for (const fs::path& home : {home(), folder_.path() / longName}) {
        SCOPED_TRACE(home.string());
        fs::create_directories(home);
        environment_ = userEnvironment_;
        environment_.replace(environment_.find("HOME=" + shellQuoted(this->home())),
                             ("HOME=" + shellQuoted(this->home())).size(), "HOME=" + shellQuoted(home));
        ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
        const fs::path folder = home / ".local/opt/skat";
        fs::remove(folder / "bin/msiexec");
        onDesktopRecordedBy("xmessage", true);
        const std::string helper = (folder / "bin/msiexec").string();
        struct Case {
            int screenWidth; // 0: the width can't be learnt
            std::size_t columns;
        };
        // A screen just wide enough for the helper's path on a line.
        Case exact{0, vordix::fromUtf8(helper).size()};
        while (boxColumnsFor(exact.screenWidth) < exact.columns)
            ++exact.screenWidth;
        for (const Case c : {Case{0, 72}, Case{800, 92}, Case{400, 45}, exact}) {
            SCOPED_TRACE(c.screenWidth);
            fs::remove(folder_.path() / "programs/xwininfo");
            if (c.screenWidth > 0) {
                writeBytes(folder_.path() / "programs/xwininfo",
                           "#!/bin/sh\necho '  Width: " + std::to_string(c.screenWidth) + "'\n");
                fs::permissions(folder_.path() / "programs/xwininfo", fs::perms::owner_all);
            }
            fs::remove(folder_.path() / "dialog.txt");
            EXPECT_EQ(removal(folder / "deinstallieren"), processStatusOf(INSTALL_FAILURE));
            const std::vector<std::string> arguments = dialogArguments();
            auto line = std::find(arguments.begin(), arguments.end(), "*message.scrollHorizontal: never");
            ASSERT_NE(line, arguments.end());
            // Lines ending in '/' go on with the path; the others with a word.
            std::string joined;
            bool helperWhole = false;
            for (++line; line != arguments.end(); ++line) {
                EXPECT_LE(vordix::fromUtf8(*line).size(), c.columns) << *line;
                joined += *line + (line->empty() || line->back() == '/' ? "" : " ");
                helperWhole = helperWhole || *line == helper;
            }
            const std::string text = "Fehler bei der Deinstallation Schwerwiegender Fehler bei der Deinstallation. Das "
                                     "Hilfsprogramm "
                                     + helper
                                     + " fehlt; ohne es wird nichts entfernt. Führen Sie das Setup dieser Version "
                                       "erneut aus; es legt das Hilfsprogramm wieder an. Danach entfernt "
                                     + (folder / "deinstallieren").string() + " das Spiel. ";
            if (home == this->home()) {
                EXPECT_EQ(joined, text);
            } else {
                EXPECT_EQ(withoutBlanks(joined), withoutBlanks(text)); // a name broken where the line ends
            }
            EXPECT_EQ(helperWhole, vordix::fromUtf8(helper).size() <= c.columns) << joined;
        }
        EXPECT_TRUE(fs::exists(folder / "Skat"));
    }
}

// The lock of the records can't be made or opened: the message names the
// lock file or its folder, not a list of products that is not there.
TEST_F(SetupRemovalTest, ALockThatCannotBeMadeIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs Setup as another user";
    struct Case {
        const char* what;
        bool lockFileThere; // root's, for root alone
        std::string named;
    };
    const fs::path records = registryFile().parent_path();
    const Case cases[] = {
        {"the records' folder read-only", false,
         "Im Ordner " + records.string()
             + " kann die Sperrdatei products.ini.lock nicht angelegt werden: keine Berechtigung."},
        {"root's lock file", true,
         "Die Sperrdatei " + records.string() + "/products.ini.lock kann nicht geöffnet werden: keine Berechtigung."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshCase(false);
        const fs::path setup = asAnotherUser();
        ASSERT_FALSE(setup.empty());
        fs::create_directories(records);
        ASSERT_EQ(std::system(("chown -R 65534:65534 " + shellQuoted(home())).c_str()), 0);
        if (c.lockFileThere) {
            writeBytes(records / "products.ini.lock", "");
            fs::permissions(records / "products.ini.lock", fs::perms::owner_read | fs::perms::owner_write);
        } else {
            fs::permissions(records, fs::perms::owner_read | fs::perms::owner_exec);
        }
        EXPECT_EQ(run(setup, "/q"), 1);
        fs::permissions(records, fs::perms::owner_all);
        const std::string errors = stderrText();
        EXPECT_NE(errors.find(c.named + "\nSetup hat nichts geschrieben."), std::string::npos) << errors;
        EXPECT_EQ(errors.find("products.ini kann nicht gelesen werden"), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(installed()));
    }
}

// The command skat can't be made (its folder read-only): the notice says why.
TEST_F(SetupRemovalTest, ACommandThatCannotBeMadeIsToldWithItsCause)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs Setup as another user";
    const fs::path setup = asAnotherUser();
    ASSERT_FALSE(setup.empty());
    fs::create_directories(launcherLink().parent_path());
    ASSERT_EQ(std::system(("chown -R 65534:65534 " + shellQuoted(home())).c_str()), 0);
    fs::permissions(launcherLink().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_EQ(run(setup, ""), 0) << stderrText();
    fs::permissions(launcherLink().parent_path(), fs::perms::owner_all);
    EXPECT_NE(readText(folder_.path() / "stdout.txt")
                  .find("Der Befehl " + launcherLink().string()
                        + " konnte nicht angelegt werden: keine Berechtigung (im Ordner "
                        + launcherLink().parent_path().string() + ").\n"),
              std::string::npos)
        << readText(folder_.path() / "stdout.txt");
}

// Three removals at once, again and again: each ends with the game removed,
// and no folder the install or a lock made is left.
TEST_F(SetupRemovalTest, ThreeRemovalsAtOnceLeaveNothing)
{
    for (const bool forEveryone : {false, true}) {
        SCOPED_TRACE(forEveryone ? "for everyone" : "for the user");
        if (!freshCase(forEveryone))
            continue;
        const Places at = places(forEveryone);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
            int status[3] = {-1, -1, -1};
            std::vector<std::thread> removals;
            for (int i = 0; i < 3; ++i)
                removals.emplace_back([&, i] {
                    const std::string command = "cd " + shellQuoted(folder_.path()) + " && " + environment_ + " "
                                                + shellQuoted(at.folder / "deinstallieren") + " /q 2>stderr"
                                                + std::to_string(i) + ".txt";
                    const int s = std::system(command.c_str());
                    status[i] = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
                });
            for (std::thread& removal : removals)
                removal.join();
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(status[i], 0) << readText(folder_.path() / ("stderr" + std::to_string(i) + ".txt"));
            EXPECT_EQ(treeOf({home(), root_}), (std::map<fs::path, std::string>{}));
            // The staged root, made by the install, is the folder the
            // removals take turns by: it stays.
            if (forEveryone) {
                EXPECT_TRUE(fs::is_directory(root_));
            }
        }
    }
}

// The package can't be written to a full $TEMP: the message names the
// folder and the cause.
TEST_F(SetupRemovalTest, AFullTemporaryFolderIsNamedWithItsCause)
{
    const fs::path temp = folder_.path() / "temp dir";
    if (!onAFullDiskAt(temp))
        GTEST_SKIP() << "a small disk of its own needs root and a mount namespace";
    EXPECT_EQ(run(BUILD / "Setup", "/q"), 1);
    const std::string errors = stderrText();
    EXPECT_NE(errors.find("Die Installation kann daher nicht fortgesetzt werden.\nIm Ordner " + temp.string()
                          + " kann das Installationspaket nicht "),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find(": der Datenträger ist voll.\n"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(installed()));
}

// The folder the installer unpacks the package in ($TMPDIR) can't be
// written: the message names it with the cause.
TEST_F(SetupRemovalTest, ATemporaryFolderThatCannotBeWrittenIsNamedWithItsCause)
{
    struct Case {
        const char* what;
        std::string tmpdir;
        bool readOnly; // for uid 65534
        std::string cause;
    };
    const fs::path tmp = folder_.path() / "tmp";
    const Case cases[] = {
        {"read-only", tmp.string(), true, ": keine Berechtigung."},
        {"a file", (folder_.path() / "tmp file").string(), false,
         ": " + (folder_.path() / "tmp file").string() + " ist eine Datei, wo ein Ordner sein muss."},
        {"not there", (folder_.path() / "gone").string(), false, ": die Datei oder ein Ordner darüber fehlt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshCase(false);
        fs::path setup = BUILD / "Setup";
        if (c.readOnly) {
            if (::geteuid() != 0)
                continue;
            setup = asAnotherUser();
            ASSERT_FALSE(setup.empty());
            fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_exec);
        }
        writeBytes(folder_.path() / "tmp file", "mine");
        environment_.replace(environment_.find("TMPDIR=" + shellQuoted(tmp)), ("TMPDIR=" + shellQuoted(tmp)).size(),
                             "TMPDIR=" + shellQuoted(c.tmpdir));
        EXPECT_EQ(run(setup, "/q"), 1);
        fs::permissions(tmp, fs::perms::owner_all);
        EXPECT_NE(
            stderrText().find("Im Ordner " + c.tmpdir + " kann kein Ordner zum Auspacken angelegt werden" + c.cause),
            std::string::npos)
            << stderrText();
        EXPECT_FALSE(fs::exists(installed()));
    }
}

// A home whose name is not UTF-8 (Latin-1 "j\xf6rg"): the messages show the
// byte as "\xf6", as the path is on the disk, not as a letter it is not.
TEST_F(SetupRemovalTest, AByteThatIsNotUtf8IsShownAsItIs)
{
    const fs::path latin1 = inALatin1Home();
    ASSERT_EQ(run(BUILD / "Setup", ""), 0) << stderrText();
    const std::string shown = (folder_.path() / "j\\xf6rg/.local/opt/skat").string();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"),
              "Skat ist installiert in " + shown
                  + ". Starten Sie es über das Anwendungsmenü oder mit dem Befehl skat.\n");
    ASSERT_EQ(removal(latin1 / ".local/opt/skat/deinstallieren"), 0) << stderrText();
    EXPECT_FALSE(fs::exists(latin1 / ".local"));
}

// The same removal without its helper: the text of its box holds no byte
// that is not UTF-8 (the box then shows no text at all), and its message
// shows the byte as the helper's messages do.
TEST_F(SetupRemovalTest, ARemovalWithoutItsHelperShowsAByteThatIsNotUtf8AsItIs)
{
    const fs::path latin1 = inALatin1Home();
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    const fs::path folder = latin1 / ".local/opt/skat";
    fs::remove(folder / "bin/msiexec");
    onDesktopRecordedBy("xmessage", true);
    EXPECT_EQ(removal(folder / "deinstallieren"), processStatusOf(INSTALL_FAILURE));
    const std::string shown = (folder_.path() / "j\\xf6rg/.local/opt/skat").string();
    EXPECT_NE(stderrText().find("Das Hilfsprogramm " + shown + "/bin/msiexec fehlt;"), std::string::npos)
        << stderrText();
    // The box's lines, a path broken after a '/' joined again.
    std::string box;
    for (const std::string& line : dialogArguments())
        box += line + (!line.empty() && line.back() == '/' ? "" : "\n");
    EXPECT_NE(box.find("\n" + shown + "/bin/msiexec\n"), std::string::npos) << box;
    EXPECT_EQ(box.find('\xf6'), std::string::npos) << box;
    EXPECT_TRUE(fs::exists(folder / "Skat"));
}

// A removal while the installed game runs says so.
TEST_F(SetupRemovalTest, ARemovalWhileTheGameRunsSaysSo)
{
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    const pid_t game = startGame(installed() / "Skat");
    ASSERT_NE(game, 0);
    const int status = removal(installed() / "deinstallieren");
    endGame(game);
    ASSERT_EQ(status, 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), removedWhileRunning(game));
}

// The ways of reaching an install through a link: the removal's own link on
// the desktop (absolute or relative), a home or a ~/.local/opt that is a
// link to another disk; the removal run by the user and by root. Each
// removes everything of the program, as run directly, and says that the
// game still runs.
TEST_F(SetupRemovalTest, TheRemovalWorksThroughLinksAsItDoesDirectly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "installs as another user and removes as root";
    enum Way { OWN_LINK, OWN_RELATIVE_LINK, LINKED_HOME, LINKED_OPT };
    enum By { USER, ROOT, ROOT_FOR_EVERYONE };
    struct Case {
        const char* what;
        Way way;
        By by;
    };
    const Case cases[] = {
        {"the removal's link on the desktop, by the user", OWN_LINK, USER},
        {"the removal's relative link on the desktop, by the user", OWN_RELATIVE_LINK, USER},
        {"the removal's link on the user's desktop, by root", OWN_LINK, ROOT},
        {"root's link to the removal of the install for everyone", OWN_RELATIVE_LINK, ROOT_FOR_EVERYONE},
        {"a linked home, by the user", LINKED_HOME, USER},
        {"a linked home, by root", LINKED_HOME, ROOT},
        {"a linked ~/.local/opt, by the user", LINKED_OPT, USER},
        {"a linked ~/.local/opt, by root", LINKED_OPT, ROOT},
    };
    const fs::path disk = folder_.path() / "andere Platte";
    const fs::path rootHome = folder_.path() / "root home";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshCase(c.by == ROOT_FOR_EVERYONE);
        fs::remove_all(disk);
        fs::remove_all(rootHome);
        fs::create_directories(disk);
        fs::create_directories(rootHome);
        if (c.way == LINKED_HOME) {
            fs::remove(home());
            fs::create_directories(disk / "Jürgen Müller");
            fs::create_directory_symlink(disk / "Jürgen Müller", home());
        } else if (c.way == LINKED_OPT) {
            fs::create_directories(home() / ".local");
            fs::create_directories(disk / "opt");
            fs::create_directory_symlink(disk / "opt", home() / ".local/opt");
        }
        const fs::path setup = asAnotherUser();
        ASSERT_FALSE(setup.empty());
        ASSERT_EQ(std::system(("chown -R 65534:65534 " + shellQuoted(disk)).c_str()), 0);
        // Root with a home of its own.
        std::string asRoot = userEnvironment_;
        asRoot.erase(asRoot.find(" SKAT_SETUP_PER_USER=1"));
        asRoot.replace(asRoot.find("HOME=" + shellQuoted(home())), ("HOME=" + shellQuoted(home())).size(),
                       "HOME=" + shellQuoted(rootHome));
        // The install, its desktop and the game the user plays.
        if (c.by == ROOT_FOR_EVERYONE)
            environment_ = asRoot;
        ASSERT_EQ(run(setup, "/q"), 0) << stderrText();
        const Places at = places(c.by == ROOT_FOR_EVERYONE);
        const fs::path desktop = (c.by == ROOT_FOR_EVERYONE ? rootHome : home()) / "Schreibtisch";
        fs::create_directories(desktop);
        if (c.way == OWN_LINK)
            fs::create_symlink(at.folder / "deinstallieren", desktop / "Skat entfernen");
        else if (c.way == OWN_RELATIVE_LINK)
            fs::create_symlink(fs::relative(at.folder / "deinstallieren", desktop), desktop / "Skat entfernen");
        const pid_t game = startGame(at.folder / "bin/skat", true);
        ASSERT_NE(game, 0);
        // Held where it is: a game that loads its pictures makes its
        // program's folder anew when it is gone.
        ::kill(game, SIGSTOP);

        const fs::path script =
            c.way == OWN_LINK || c.way == OWN_RELATIVE_LINK ? desktop / "Skat entfernen" : at.folder / "deinstallieren";
        environment_ = c.by == USER ? AS_USER + userEnvironment_ : asRoot;
        const int status = removal(script);
        endGame(game);
        EXPECT_EQ(status, 0) << said();
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"), removedWhileRunning(game));
        EXPECT_FALSE(fs::exists(at.folder));
        EXPECT_FALSE(fs::exists(at.entry));
        EXPECT_FALSE(fs::exists(fs::symlink_status(at.link)));
        EXPECT_FALSE(fs::exists(at.records));
        if (c.by == ROOT_FOR_EVERYONE) {
            EXPECT_EQ(treeOf({root_}), (std::map<fs::path, std::string>{}));
        } else {
            EXPECT_FALSE(fs::exists(home() / ".local/bin"));
            EXPECT_FALSE(fs::exists(home() / ".local/share/applications"));
            // Root's own places got nothing.
            EXPECT_FALSE(fs::exists(root_));
            EXPECT_TRUE(fs::is_empty(rootHome));
        }
        // The user's links stay as they were.
        if (c.way == LINKED_HOME) {
            EXPECT_EQ(fs::read_symlink(home()), disk / "Jürgen Müller");
        } else if (c.way == LINKED_OPT) {
            EXPECT_EQ(fs::read_symlink(home() / ".local/opt"), disk / "opt");
            EXPECT_TRUE(fs::is_empty(disk / "opt"));
        } else {
            EXPECT_TRUE(fs::is_symlink(desktop / "Skat entfernen"));
        }
    }
}
