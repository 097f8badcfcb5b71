// The built Setup program with its package, run as a user would run it
// (alone in a folder of its own too), with a private HOME; the installed
// game's menu entry and its removal.

#include "setup/InstallPlaces.h"
#include "setup/PackageInstall.h"
#include "setup/Payload.h"
#include "setup/ProductRegistry.h"
#include "setup_program_test.h"
#include "setup_test_support.h"
#include "vordix/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace setup;
using namespace setuptest;

TEST_F(SetupProgramTest, FreshInstallRepairAndUpgrade)
{
    // 1. Fresh install.
    ASSERT_EQ(run(BUILD / "Setup"), 0) << stderrText();
    std::vector<std::string> lines = log();
    const std::string command = commandOf(lines);
    EXPECT_EQ(command.rfind("\tCommandline: msiexec /I " + (folder_.path() / "temp dir").string() + "/skat-setup-", 0),
              0u)
        << command;
    EXPECT_EQ(command.substr(command.size() - 9), "/skat.msi");
    auto expected = installLog({command, "\tMsiExec.exe liefert einen Rückgabewert von 0",
                                "\tProdukt " + std::string(CODE) + " ist installiert"},
                               false);
    EXPECT_EQ(lines, expected);
    expectInstalledFiles();
    EXPECT_EQ(installedVersion(), "9.0.4.45");
    EXPECT_TRUE(fs::is_empty(folder_.path() / "temp dir")); // the package is removed
    EXPECT_TRUE(fs::is_empty(folder_.path() / "tmp"));      // and the staging folder

    // 2. The same version again repairs a missing file.
    fs::remove(installed() / "Ressourcen/PdfListe/cmuntb.ttf");
    ASSERT_EQ(run(BUILD / "Setup"), 0) << stderrText();
    lines = log();
    EXPECT_EQ(lines, installLog({"\tMsiGetProductInfo(INSTALLPROPERTY_VERSIONSTRING) liefert 9.0.4.45",
                                 "\tGleiche Version installiert -> Reparatur anbieten", commandOf(lines),
                                 "\tMsiExec.exe liefert einen Rückgabewert von 0",
                                 "\tProdukt " + std::string(CODE) + " ist installiert"},
                                true));
    expectInstalledFiles();

    // 3. An older version installed: every file is replaced.
    setInstalledVersion("9.0.3");
    writeBytes(installed() / "LIESMICH.txt", "old");
    ASSERT_EQ(run(BUILD / "Setup"), 0) << stderrText();
    lines = log();
    const std::string upgrade = "/skat.msi REINSTALL=ALL REINSTALLMODE=vomus";
    EXPECT_EQ(commandOf(lines).substr(commandOf(lines).size() - upgrade.size()), upgrade);
    EXPECT_EQ(lines, installLog({"\tMsiGetProductInfo(INSTALLPROPERTY_VERSIONSTRING) liefert 9.0.3",
                                 "\tÄltere Version installiert -> Befehlszeile ergänzen", commandOf(lines),
                                 "\tMsiExec.exe liefert einen Rückgabewert von 0",
                                 "\tProdukt " + std::string(CODE) + " ist installiert"},
                                true));
    expectInstalledFiles();
    EXPECT_EQ(installedVersion(), "9.0.4.45");
}

TEST_F(SetupProgramTest, NewerVersionInstalledIsNotReplaced)
{
    setInstalledVersion("9.1");
    EXPECT_EQ(run(BUILD / "Setup"), 1);
    EXPECT_EQ(log(), installLog({"\tMsiGetProductInfo(INSTALLPROPERTY_VERSIONSTRING) liefert 9.1",
                                 "\tNeuere Version installiert -> Abbruch"},
                                true));
    EXPECT_NE(
        stderrText().find("Die aktuellere Version 9.1 von Skat ist bereits installiert.\nDie ältere Version 9.0.4.45 "
                          "kann daher nicht installiert werden."),
        std::string::npos)
        << stderrText();
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_EQ(installedVersion(), "9.1");
    EXPECT_TRUE(fs::is_empty(folder_.path() / "temp dir"));
}

TEST_F(SetupProgramTest, OffsetQueryAndDamagedFiles)
{
    // The program alone asks for its package at 256000; the whole Setup not.
    EXPECT_EQ(run(BUILD / "Setup-program", "--OFFSET"), 0);
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "256000\n");
    EXPECT_EQ(run(BUILD / "Setup", "--offset"), 0);
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "0\n");

    const std::string program = readText(BUILD / "Setup-program");
    ASSERT_LT(program.size(), PAYLOAD_OFFSET);
    std::string exact = program;
    exact.resize(PAYLOAD_OFFSET, static_cast<char>(FILLER_BYTE));
    struct Case {
        const char* what;
        std::string bytes;
        std::string logLine;
    };
    const Case cases[] = {
        {"exactly 256000 bytes", exact, "\tFEHLER: m_dwOffset >= iMyFileSize (256000 >= 256000)"},
        {"bad magic", setupFileBytes(program, "skat.msi", "package", 0xDEADBEEF),
         "\tFEHLER: keine Paketkennung an Offset 256000"},
        {"hostile name", setupFileBytes(program, "../../home/.bashrc.msi", "package"),
         "\tFEHLER: ungültiger Name des Pakets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder_.path() / "Setup copy";
        writeBytes(file, c.bytes);
        fs::permissions(file, fs::perms::owner_all);
        EXPECT_EQ(run(file), 1);
        EXPECT_EQ(log(), (std::vector<std::string>{"Gestartet mit der Befehlszeile \"--LOG\"",
                                                   "MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT): 1033", "Normaler Lauf",
                                                   "\tMsiExec ist verfügbar", c.logLine}));
        EXPECT_TRUE(fs::is_empty(folder_.path() / "temp dir"));
        EXPECT_FALSE(fs::exists(home() / ".bashrc.msi"));
        EXPECT_FALSE(fs::exists(installed()));
    }
}

TEST_F(SetupProgramTest, HelperFailureReachesSetupAsTheInstallersCode)
{
    // A file where the install folder's parent should be: nothing can be
    // copied, the helper ends with 1603 and shows why; Setup adds no message.
    fs::create_directories(home() / ".local");
    writeBytes(home() / ".local/opt", "in the way");
    EXPECT_EQ(run(BUILD / "Setup"), 1);
    EXPECT_EQ(log().back(), "\tMsiExec.exe liefert einen Rückgabewert von 1603");
    const std::string errors = stderrText();
    EXPECT_NE(errors.find("Schwerwiegender Fehler bei der Installation."), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Der Aufruf"), std::string::npos) << errors; // Setup's own message 144 is not shown
    // It names the file in the way, not one it would have written below it.
    EXPECT_NE(
        errors.find((home() / ".local/opt").string() + " ist eine Datei; die Installation braucht dort einen Ordner."),
        std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("/skat/Skat"), std::string::npos) << errors;
    EXPECT_EQ(readText(home() / ".local/opt"), "in the way");
    EXPECT_FALSE(fs::exists(registryFile())); // nothing recorded as installed
    EXPECT_TRUE(fs::is_empty(folder_.path() / "temp dir"));
    EXPECT_TRUE(fs::is_empty(folder_.path() / "tmp"));
}

TEST_F(SetupProgramTest, ALoneCopyInstallsTheGameWithItsMenuEntryAndTheRemovalKeepsTheUsersFiles)
{
    // Setup downloaded alone into an empty folder, nothing to be found in
    // PATH, no display, a home with a blank in its path.
    const fs::path downloads = folder_.path() / "Downloads";
    fs::create_directories(downloads);
    fs::copy_file(BUILD / "Setup", downloads / "Setup");
    environment_ = "env -i PATH=" + shellQuoted(folder_.path() / "nothing") + " HOME=" + shellQuoted(home())
                   + " TEMP=" + shellQuoted(folder_.path() / "temp dir") + " SKAT_SETUP_PER_USER=1";
    ASSERT_EQ(run(downloads / "Setup"), 0) << stderrText();
    EXPECT_EQ(log()[3], "\tMsiExec ist verfügbar");
    expectInstalledFiles();
    EXPECT_EQ(installedVersion(), "9.0.4.45");
    EXPECT_EQ(stderrText(), "");

    // The menu entry is valid and starts the installed game with its icon.
    ASSERT_TRUE(fs::exists(menuEntry()));
    const std::string validation = "desktop-file-validate " + shellQuoted(menuEntry()) + " 2>&1";
    EXPECT_EQ(std::system(validation.c_str()), 0);
    std::string exec, icon;
    for (const std::string& line : readLines(menuEntry())) {
        if (line.rfind("Exec=", 0) == 0)
            exec = line.substr(5);
        if (line.rfind("Icon=", 0) == 0)
            icon = line.substr(5);
    }
    ASSERT_GE(exec.size(), 2u);
    ASSERT_EQ(exec.front(), '"') << exec; // the home's path has a blank
    const fs::path program = exec.substr(1, exec.size() - 2);
    EXPECT_EQ(program, installed() / "bin/skat");
    EXPECT_EQ(::access(program.c_str(), X_OK), 0);
    EXPECT_EQ(readText(icon).substr(1, 3), "PNG");
    // And the launcher on the user's path.
    EXPECT_EQ(fs::read_symlink(launcherLink()), installed() / "bin/skat");

    // The user plays: sheets and settings of the game's own.
    const fs::path sheet = home() / ".local/share/SKAT/Spiellisten/Aktuell.skt";
    const fs::path settings = home() / ".config/Quorvenel/SKAT.ini";
    fs::create_directories(sheet.parent_path());
    fs::create_directories(settings.parent_path());
    writeBytes(sheet, "<Spielliste/>");
    writeBytes(settings, "[Software]\n");

    // The removal the read-me names: program, entry and launcher go.
    const std::string removal = "cd " + shellQuoted(folder_.path()) + " && " + environment_ + " "
                                + shellQuoted(installed() / "deinstallieren") + " 2>stderr.txt";
    ASSERT_EQ(std::system(removal.c_str()), 0) << stderrText();
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_FALSE(fs::exists(menuEntry()));
    EXPECT_FALSE(fs::is_symlink(launcherLink()));
    EXPECT_EQ(installedVersion(), "");
    EXPECT_EQ(readText(sheet), "<Spielliste/>");
    EXPECT_EQ(readText(settings), "[Software]\n");
    // Setup installs again after the removal.
    ASSERT_EQ(run(downloads / "Setup"), 0) << stderrText();
    expectInstalledFiles();
}

TEST_F(SetupProgramTest, AnUnreadablePackageIsToldInGermanWithoutTheTemporaryPath)
{
    const fs::path file = folder_.path() / "Setup copy";
    writeBytes(file, setupFileBytes(readText(BUILD / "Setup-program"), "skat.msi", "this is no install package"));
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(run(file), 1);
    EXPECT_EQ(log().back(), "\tMsiExec.exe liefert einen Rückgabewert von 1619");
    const std::string errors = stderrText();
    EXPECT_NE(errors.find("Fehler bei der Installation: Dieses Installationspaket konnte nicht geöffnet werden."),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("temp dir"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("skat.msi"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("could not"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_TRUE(fs::is_empty(folder_.path() / "temp dir"));
}

TEST_F(SetupProgramTest, ASuccessfulInstallIsToldOnceAndAQuietRunSaysNothing)
{
    // On a terminal: one line on standard output, nothing on standard error.
    ASSERT_EQ(run(BUILD / "Setup", ""), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"),
              "Skat ist installiert in " + installed().string()
                  + ". Starten Sie es über das Anwendungsmenü oder mit dem Befehl skat.\n");
    EXPECT_EQ(stderrText(), "");

    // Quiet runs say nothing.
    for (const char* quiet : {"/q", "--QUIET"}) {
        SCOPED_TRACE(quiet);
        ASSERT_EQ(run(BUILD / "Setup", quiet), 0) << stderrText();
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "");
        EXPECT_EQ(stderrText(), "");
    }

    // On a desktop: one message box of the desktop's dialog program, nothing
    // on the terminal.
    onDesktopRecordedBy("zenity");
    ASSERT_EQ(run(BUILD / "Setup", ""), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "");
    EXPECT_EQ(dialogArguments(),
              (std::vector<std::string>{"--info", "--title", "Installation abgeschlossen", "--text",
                                        "Skat ist installiert in " + installed().string() + ".",
                                        "Starten Sie es über das Anwendungsmenü oder mit dem Befehl skat."}));
}

TEST_F(SetupProgramTest, AFailedFirstInstallTakesBackWhatItWrote)
{
    // The menu entry cannot be written (a link to nowhere stands where its
    // folder belongs) after the program was copied.
    const fs::path applications = menuEntry().parent_path();
    fs::create_directories(home() / ".local/share");
    fs::create_symlink(folder_.path() / "nowhere", applications);
    EXPECT_EQ(run(BUILD / "Setup"), 1);
    EXPECT_EQ(log().back(), "\tMsiExec.exe liefert einen Rückgabewert von 1603");
    const std::string errors = stderrText();
    EXPECT_NE(errors.find("Der Ordner " + applications.string()
                          + " kann nicht angelegt werden: dort steht eine Verknüpfung, die ins Leere führt.\nWas "
                            "diese Installation schon geschrieben hatte, ist wieder entfernt."),
              std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(home() / ".local/opt"));              // the program and the folders made for it
    EXPECT_FALSE(fs::exists(home() / ".local/share/skat-setup")); // and the record's lock and folder
    EXPECT_TRUE(fs::is_directory(home() / ".local/share"));       // the user's own folder stays
    EXPECT_FALSE(fs::exists(launcherLink()));
    EXPECT_EQ(installedVersion(), "");
    EXPECT_EQ(fs::read_symlink(applications), folder_.path() / "nowhere");
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), ""); // no word of success

    // Over an installed version the record names what was written: the
    // removal takes it all away.
    fs::remove(applications);
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    setInstalledVersion("9.0.3");
    fs::remove_all(applications);
    fs::create_symlink(folder_.path() / "nowhere", applications);
    EXPECT_EQ(run(BUILD / "Setup"), 1);
    EXPECT_NE(stderrText().find("Die bisherige Installation bleibt eingetragen"), std::string::npos) << stderrText();
    EXPECT_EQ(installedVersion(), "9.0.3");
    const std::string removal = "cd " + shellQuoted(folder_.path()) + " && " + environment_ + " "
                                + shellQuoted(installed() / "deinstallieren") + " 2>stderr.txt";
    ASSERT_EQ(std::system(removal.c_str()), 0) << stderrText();
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_FALSE(fs::is_symlink(launcherLink()));
}

TEST_F(SetupProgramTest, LinksAtTheInstallersPlacesAreNeverWrittenThroughAndReplacedOnlyWhereItsFilesWere)
{
    const fs::path elsewhere = folder_.path() / "elsewhere";
    fs::create_directories(elsewhere / "folder");
    writeBytes(elsewhere / "program", "mine");
    writeBytes(elsewhere / "entry", "mine");
    // The user's own "skat" command stays, and Setup says so.
    fs::create_directories(launcherLink().parent_path());
    writeBytes(launcherLink(), "#!/bin/sh\necho mine\n");
    auto placeLinks = [&] {
        fs::create_directories(installed());
        fs::create_symlink(elsewhere / "program", installed() / "Skat");
        fs::create_directory_symlink(elsewhere / "folder", installed() / "Ressourcen");
        fs::create_directories(menuEntry().parent_path());
        fs::create_symlink(elsewhere / "entry", menuEntry());
    };
    auto removeLinks = [&] {
        for (const fs::path& place : {installed() / "Skat", installed() / "Ressourcen", menuEntry()})
            fs::remove_all(place);
    };
    auto expectUntouched = [&] {
        EXPECT_EQ(readText(elsewhere / "program"), "mine");
        EXPECT_EQ(readText(elsewhere / "entry"), "mine");
        EXPECT_TRUE(fs::is_empty(elsewhere / "folder"));
        EXPECT_EQ(readText(launcherLink()), "#!/bin/sh\necho mine\n");
    };

    // Links no install wrote: Setup names one and writes nothing.
    placeLinks();
    EXPECT_EQ(run(BUILD / "Setup"), 1);
    EXPECT_NE(stderrText().find(" ist eine Verknüpfung"), std::string::npos) << stderrText();
    EXPECT_NE(stderrText().find("Setup hat nichts geschrieben."), std::string::npos) << stderrText();
    expectUntouched();
    for (const fs::path& place : {installed() / "Skat", installed() / "Ressourcen", menuEntry()})
        EXPECT_TRUE(fs::is_symlink(place)) << place;
    EXPECT_FALSE(fs::exists(installed() / "LIESMICH.txt"));
    EXPECT_FALSE(fs::exists(registryFile()));

    // Links put where an install wrote its files are replaced by the next
    // run, never written through.
    removeLinks();
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    removeLinks();
    placeLinks();
    ASSERT_EQ(run(BUILD / "Setup"), 0) << stderrText();
    expectUntouched();
    for (const fs::path& place : {installed() / "Skat", installed() / "Ressourcen", menuEntry()})
        EXPECT_FALSE(fs::is_symlink(place)) << place;
    expectInstalledFiles();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"),
              "Skat ist installiert in " + installed().string() + ". Starten Sie es über das Anwendungsmenü oder mit "
                  + (installed() / "bin/skat").string()
                  + ". Der Befehl skat wurde nicht angelegt: " + launcherLink().string() + " ist eine andere Datei.\n");
}

TEST_F(SetupProgramTest, TheUsersFilesAtTheInstallersPlacesAreNeitherReplacedNorWrittenThrough)
{
    const fs::path important = home() / "important";
    const std::map<std::string, std::string> usersFiles = {{"LIESMICH.txt", "Meine Notizen\n"},
                                                           {"skat.png", "\x89PNG\r\n mein Bild"},
                                                           {"precious.txt", "kostbar"}};
    struct Case {
        const char* what;
        fs::path folder;              // where the user's files lie
        fs::path linkedInstallFolder; // a link to that folder, if any
        std::string named;            // what the message names
        bool asRoot = false;
    };
    const Case cases[] = {
        {"a linked install folder", important, installed(),
         installed().string() + " ist eine Verknüpfung; die Installation braucht dort einen eigenen Ordner"},
        {"an install folder holding the user's files", installed(), {}, "Die Datei " + installed().string() + "/"},
        {"/opt/skat as root", root_ / "opt/skat", {}, "Die Datei " + (root_ / "opt/skat").string() + "/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!freshCase(c.asRoot))
            continue;
        fs::create_directories(c.folder);
        for (const auto& [name, bytes] : usersFiles)
            writeBytes(c.folder / name, bytes);
        if (!c.linkedInstallFolder.empty()) {
            fs::create_directories(c.linkedInstallFolder.parent_path());
            fs::create_directory_symlink(c.folder, c.linkedInstallFolder);
        }

        EXPECT_EQ(run(BUILD / "Setup"), 1);
        const std::string errors = stderrText();
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_NE(errors.find("Setup hat nichts geschrieben."), std::string::npos) << errors;
        // The user's files byte for byte, and nothing beside them.
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(c.folder)) {
            ++count;
            EXPECT_EQ(readText(entry.path()), usersFiles.at(entry.path().filename().string())) << entry.path();
        }
        EXPECT_EQ(count, usersFiles.size());
        if (!c.linkedInstallFolder.empty()) {
            EXPECT_EQ(fs::read_symlink(c.linkedInstallFolder), c.folder);
        }
        // Nothing of the program anywhere, and nothing recorded.
        for (const fs::path& top : {home(), root_}) {
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator(top, error);
                 !error && it != fs::recursive_directory_iterator(); it.increment(error))
                EXPECT_TRUE(it->is_directory() || it->path().parent_path() == c.folder) << it->path();
        }
        EXPECT_TRUE(fs::is_empty(folder_.path() / "temp dir"));
    }
}

TEST_F(SetupProgramTest, TheRemovalTakesOnlyWhatTheInstallWroteAndStillHoldsWhatItWrote)
{
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    // The user changes the read-me and keeps files of their own in the folders.
    writeBytes(installed() / "LIESMICH.txt", "Meine Notizen\n");
    writeBytes(installed() / "mein Bild.png", "mine");
    writeBytes(installed() / "Ressourcen/Spiellisten/Meine.skt", "<Spielliste/>");

    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_EQ(readText(installed() / "LIESMICH.txt"), "Meine Notizen\n");
    EXPECT_EQ(readText(installed() / "mein Bild.png"), "mine");
    EXPECT_EQ(readText(installed() / "Ressourcen/Spiellisten/Meine.skt"), "<Spielliste/>");
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(installed()))
        left.push_back(fs::relative(entry.path(), installed()));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<fs::path>{"LIESMICH.txt", "Ressourcen", "Ressourcen/Spiellisten",
                                           "Ressourcen/Spiellisten/Meine.skt", "mein Bild.png"}));
    EXPECT_FALSE(fs::exists(menuEntry()));
    EXPECT_FALSE(fs::is_symlink(launcherLink()));
    EXPECT_FALSE(fs::exists(registryFile()));
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"),
              "Skat ist deinstalliert. Der Ordner " + installed().string()
                  + " bleibt: Er enthält Dateien, die nicht von der Installation stammen oder seitdem geändert "
                    "wurden.\n");
}

TEST_F(SetupProgramTest, TheRemovalSaysOnceThatItIsDone)
{
    // On a terminal: one line on standard output, nothing on standard error.
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "Skat ist deinstalliert.\n");
    EXPECT_EQ(stderrText(), "");

    // Quiet: nothing.
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    ASSERT_EQ(removal(installed() / "deinstallieren", "/q"), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "");
    EXPECT_EQ(stderrText(), "");
    EXPECT_FALSE(fs::exists(installed()));

    // On a desktop: one message box, nothing on the terminal.
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    onDesktopRecordedBy("zenity");
    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "");
    EXPECT_EQ(dialogArguments(), (std::vector<std::string>{"--info", "--title", "Deinstallation abgeschlossen",
                                                           "--text", "Skat ist deinstalliert."}));
}

TEST_F(SetupProgramTest, TheRemovalTakesTheFoldersTheInstallMadeAndLeavesThoseThatWereThere)
{
    struct Case {
        const char* what;
        bool asRoot;
        std::vector<fs::path> there; // before the install
        std::vector<fs::path> made;  // by the install
        fs::path removalScript;
    };
    const Case cases[] = {
        {"for the user",
         false,
         {home() / ".local/share"},
         {home() / ".local/bin", home() / ".local/opt", home() / ".local/share/applications",
          home() / ".local/share/skat-setup"},
         installed() / "deinstallieren"},
        {"as root",
         true,
         {root_ / "opt", root_ / "usr/local/bin", root_ / "var/lib"},
         {root_ / "opt/skat", root_ / "usr/local/share/applications", root_ / "usr/local/share",
          root_ / "var/lib/skat-setup"},
         root_ / "opt/skat/deinstallieren"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!freshCase(c.asRoot))
            continue;
        for (const fs::path& folder : c.there)
            fs::create_directories(folder);
        ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
        for (const fs::path& folder : c.made)
            EXPECT_TRUE(fs::is_directory(folder)) << folder;

        ASSERT_EQ(removal(c.removalScript), 0) << stderrText();
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "Skat ist deinstalliert.\n");
        for (const fs::path& folder : c.made)
            EXPECT_FALSE(fs::exists(folder)) << folder;
        for (const fs::path& folder : c.there) {
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
            EXPECT_TRUE(fs::is_empty(folder)) << folder;
        }
    }
}

TEST_F(SetupProgramTest, ErrorsShowTheirUmlautsAndLineBreaksAsWritten)
{
    setInstalledVersion("9.1");
    // On a desktop with only xmessage, which reads its text in a UTF-8 locale.
    const fs::path programs = folder_.path() / "programs";
    fs::create_directories(programs);
    writeBytes(programs / "xmessage",
               "#!/bin/sh\nfor a; do text=$a; done; printf '%s' \"$text\" >\"$HOME/xmessage.txt\"\n");
    fs::permissions(programs / "xmessage", fs::perms::owner_all);
    environment_ += " DISPLAY=:67 PATH=" + shellQuoted(programs);
    EXPECT_EQ(run(BUILD / "Setup"), 1);
    EXPECT_EQ(readText(home() / "xmessage.txt"),
              "Fehler bei der Installation\n\nDie aktuellere Version 9.1 von Skat ist bereits installiert.\nDie "
              "ältere Version 9.0.4.45 kann daher nicht installiert werden.");
    // On the terminal the lines break where the text breaks them.
    EXPECT_EQ(stderrText(), "Fehler bei der Installation: Die aktuellere Version 9.1 von Skat ist bereits "
                            "installiert.\nDie ältere Version 9.0.4.45 kann daher nicht installiert werden.\n");
}

namespace {

// A private X server on a display Xvfb picks itself; no name without one.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "800x600x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~PrivateDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};

// Columns of a grey picture (P5) that are a checkerboard stipple over more
// than a third of its height, as a scroll bar is: the rows of a text make
// only a few such 2x2 squares in any one column. -1: no picture.
int stippledColumns(const std::string& pgm)
{
    std::istringstream in(pgm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P5" || width <= 0 || height <= 0 || !in)
        return -1;
    const std::string pixels = pgm.substr(static_cast<std::size_t>(in.tellg()));
    if (pixels.size() < static_cast<std::size_t>(width) * height)
        return -1;
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    int columns = 0;
    for (int x = 0; x + 1 < width; ++x) {
        int squares = 0;
        for (int y = 0; y + 1 < height; ++y)
            if (at(x, y) != at(x + 1, y) && at(x, y) == at(x + 1, y + 1) && at(x + 1, y) == at(x, y + 1))
                ++squares;
        if (squares * 3 > height)
            ++columns;
    }
    return columns;
}

} // namespace

// The dialog program of last resort: the first letters of its text stood
// under a scroll bar ("ehler bei der Installation"), and its button read
// "okay" under a German text.
TEST_F(SetupProgramTest, TheFallbackBoxShowsItsTextWholeAndAButtonInTheInstallersLanguage)
{
    // The box's arguments: its button.
    onDesktopRecordedBy("xmessage", true);
    ASSERT_EQ(run(BUILD / "Setup", ""), 0) << stderrText();
    const std::vector<std::string> arguments = dialogArguments();
    const auto buttons = std::find(arguments.begin(), arguments.end(), "-buttons");
    ASSERT_NE(buttons, arguments.end()) << "okay";
    ASSERT_NE(buttons + 1, arguments.end());
    EXPECT_EQ(buttons[1], "OK");

    // The real box on a screen of its own.
    if (std::system("for p in xmessage xdotool import convert; do command -v $p || exit 1; done >/dev/null") != 0)
        GTEST_SKIP() << "xmessage, xdotool or ImageMagick is not installed";
    const PrivateDisplay display;
    if (display.name().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    setInstalledVersion("9.1");
    environment_ = userEnvironment_ + " DISPLAY=" + display.name();
    int exitCode = -1;
    std::thread setup([&] { exitCode = run(BUILD / "Setup"); });
    const std::string onDisplay = "cd " + shellQuoted(folder_.path()) + " && DISPLAY=" + display.name() + " ";
    std::system((onDisplay + "timeout 30 xdotool search --sync --onlyvisible --class xmessage >box.txt").c_str());
    const std::vector<std::string> windows = readLines(folder_.path() / "box.txt");
    std::string picture;
    // Until it is drawn.
    for (int tries = 0; !windows.empty() && tries < 100; ++tries) {
        std::system((onDisplay + "import -window " + windows[0] + " box.png && convert box.png -colorspace Gray "
                     + "-depth 8 pgm:box.pgm")
                        .c_str());
        picture = readText(folder_.path() / "box.pgm");
        if (picture.find('\0') != std::string::npos)
            break;
        ::usleep(100000);
    }
    if (!windows.empty())
        std::system((onDisplay + "xdotool windowkill " + windows[0]).c_str());
    setup.join();
    ASSERT_FALSE(windows.empty()) << "no box";
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(stippledColumns(picture), 0); // no scroll bar over the text
}

// At 800x600 the box of last resort cuts off what is longer than a line of
// 92 letters. The messages that begin with the path of what is in the way
// (a link where the install folder goes, links at the places of the menu
// entry and the read-me, a file where a folder goes below a folder name of
// 121 letters) go on after the path on lines that fit: the box shows every
// letter of the message as standard error has it.
TEST_F(SetupProgramTest, MessagesThatBeginWithAPathFitTheBoxAt800x600)
{
    std::string longName;
    while (longName.size() < 121)
        longName += "Skatrunde";
    longName.resize(121);
    const fs::path longHome = folder_.path() / longName;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string said;
    };
    const Case cases[] = {
        {"~/.local/opt/skat a link",
         [&] {
             fs::create_directories(installed().parent_path());
             fs::create_directory_symlink(home(), installed());
         },
         installed().string()
             + " ist eine Verknüpfung; die Installation braucht dort einen eigenen Ordner und schreibt nicht durch "
               "Verknüpfungen."},
        {"the menu entry and the read-me links",
         [&] {
             fs::create_directories(installed());
             fs::create_directories(menuEntry().parent_path());
             fs::create_symlink(home() / "mine.txt", installed() / "LIESMICH.txt");
             fs::create_symlink(home() / "mine.desktop", menuEntry());
         },
         menuEntry().string()
             + " ist eine Verknüpfung, die nicht von dieser Installation stammt; Setup ersetzt sie "
               "nicht."},
        {"~/.local/opt a file below a folder name of 121 letters",
         [&] {
             plainFileWhereAFolderBelongs(longHome / ".local/opt");
             environment_.replace(environment_.find("HOME=" + shellQuoted(home())),
                                  ("HOME=" + shellQuoted(home())).size(), "HOME=" + shellQuoted(longHome));
         },
         (longHome / ".local/opt").string() + " ist eine Datei; die Installation braucht dort einen Ordner."},
    };
    // The text without its blanks and line breaks, to compare what the box
    // shows with what was said.
    const auto letters = [](std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshCase(false);
        fs::remove_all(longHome);
        fs::remove(folder_.path() / "dialog.txt");
        c.prepare();
        onDesktopRecordedBy("xmessage", true);
        writeBytes(folder_.path() / "programs/xwininfo", "#!/bin/sh\necho '  Width: 800'\n");
        fs::permissions(folder_.path() / "programs/xwininfo", fs::perms::owner_all);
        EXPECT_EQ(run(BUILD / "Setup", ""), 1);
        const std::string errors = stderrText();
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
        const std::vector<std::string> arguments = dialogArguments();
        auto line = std::find(arguments.begin(), arguments.end(), "*message.scrollHorizontal: never");
        ASSERT_NE(line, arguments.end());
        std::string box;
        for (++line; line != arguments.end(); ++line) {
            EXPECT_LE(vordix::fromUtf8(*line).size(), 92u) << *line;
            box += *line + "\n";
        }
        const std::string caption = "Fehler bei der Installation: ";
        ASSERT_EQ(errors.rfind(caption, 0), 0u) << errors;
        EXPECT_EQ(letters(box), letters("Fehler bei der Installation" + errors.substr(caption.size())));
    }
}

// A '|' in a path (a home "Anna|Bert") is a letter of the path, not a line
// break: the notice on the terminal, the lines of a box and an error on
// standard error name the path that is there.
TEST_F(SetupProgramTest, AVerticalBarInAPathStaysInThePath)
{
    const fs::path home = folder_.path() / "Anna|Bert";
    const fs::path folder = home / ".local/opt/skat";
    fs::create_directories(home);
    environment_.replace(environment_.find("HOME=" + shellQuoted(this->home())),
                         ("HOME=" + shellQuoted(this->home())).size(), "HOME=" + shellQuoted(home));
    const std::string noDesktop = environment_;
    ASSERT_EQ(run(BUILD / "Setup", ""), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"),
              "Skat ist installiert in " + folder.string()
                  + ". Starten Sie es über das Anwendungsmenü oder mit dem Befehl skat.\n");

    // The removal leaves the folder with the user's note in it, and says so.
    writeBytes(folder / "Notiz.txt", "meine Notiz\n");
    onDesktopRecordedBy("zenity");
    ASSERT_EQ(removal(folder / "deinstallieren"), 0) << stderrText();
    const std::vector<std::string> box = dialogArguments();
    EXPECT_NE(std::find(box.begin(), box.end(),
                        "Der Ordner " + folder.string()
                            + " bleibt: Er enthält Dateien, die nicht von der Installation stammen oder seitdem "
                              "geändert wurden."),
              box.end())
        << testing::PrintToString(box);

    // Setup finds a link where its folder goes.
    fs::remove_all(folder);
    fs::create_directory_symlink(home, folder);
    environment_ = noDesktop;
    EXPECT_EQ(run(BUILD / "Setup", ""), 1);
    EXPECT_NE(stderrText().find("\n" + folder.string() + " ist eine Verknüpfung;"), std::string::npos) << stderrText();
}

TEST_F(SetupProgramTest, TheRemovalOfAnInstallForTheUserKnowsItIsOneAndTakesItsEmptyFolders)
{
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    const fs::path helper = folder_.path() / "msiexec";
    fs::copy_file(installed() / "bin/msiexec", helper);
    fs::permissions(helper, fs::perms::owner_all);
    // The removal as the read-me names it, without the variable that made
    // root install for the user.
    std::string environment = environment_;
    environment.erase(environment.find(" SKAT_SETUP_PER_USER=1"));
    const std::string removal = "cd " + shellQuoted(folder_.path()) + " && " + environment + " "
                                + shellQuoted(installed() / "deinstallieren") + " 2>stderr.txt";
    ASSERT_EQ(std::system(removal.c_str()), 0) << stderrText();
    EXPECT_FALSE(fs::exists(home() / ".local/opt"));
    EXPECT_FALSE(fs::exists(registryFile().parent_path()));
    EXPECT_FALSE(fs::exists(menuEntry()));
    EXPECT_FALSE(fs::is_symlink(launcherLink()));

    // A removal that finds nothing to remove says it is one.
    const std::string again = "cd " + shellQuoted(folder_.path()) + " && " + environment + " " + shellQuoted(helper)
                              + " /X '" + CODE + "' 2>stderr.txt";
    const int status = std::system(again.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 5);
    EXPECT_EQ(stderrText().rfind("Fehler bei der Deinstallation: Diese Aktion ist nur für Produkte gültig", 0), 0u)
        << stderrText();
}

TEST_F(SetupProgramTest, AnInstallRecordedBeforeDigestsWereKeptIsStillRemovedWhole)
{
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    // The record as installs wrote it before: the paths of the files alone.
    const fs::path list = registryFile().parent_path() / (std::string(CODE) + ".files");
    std::string paths;
    for (const std::string& line : readLines(list))
        if (line.rfind("folder ", 0) != 0)
            paths += line.substr(line.find(" /") + 1) + "\n";
    ASSERT_NE(paths.find(installed().string() + "/Skat\n"), std::string::npos) << paths;
    writeBytes(list, paths);

    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_FALSE(fs::exists(menuEntry()));
    EXPECT_FALSE(fs::is_symlink(launcherLink()));
    EXPECT_FALSE(fs::exists(registryFile()));
}

// An unattended install never waits for a click: a quiet run that fails
// opens no box, says why on standard error and ends with a failure.
TEST_F(SetupProgramTest, AQuietRunThatFailsOpensNoBoxAndSaysWhyOnStandardError)
{
    struct Case {
        const char* what;
        bool asRoot;
        bool removal;          // deinstallieren, else Setup
        const char* arguments; // the quiet option
    };
    const Case cases[] = {
        {"Setup /q", false, false, "/q"},
        {"Setup --QUIET", false, false, "--QUIET"},
        {"Setup /q as root", true, false, "/q"},
        {"deinstallieren /q", false, true, "/q"},
        {"deinstallieren --QUIET", false, true, "--QUIET"},
        {"deinstallieren /q as root", true, true, "/q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!freshCase(c.asRoot))
            continue;
        const fs::path folder = c.asRoot ? root_ / "opt/skat" : installed();
        const fs::path records = c.asRoot ? root_ / "var/lib/skat-setup" : registryFile().parent_path();
        if (c.removal) {
            // Nothing recorded of the install any more.
            ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
            fs::remove_all(records);
        } else {
            // A plain file where the install folder's parent belongs.
            plainFileWhereAFolderBelongs(folder.parent_path());
        }
        fs::remove(folder_.path() / "dialog.txt");
        onDesktopRecordedBy("zenity");
        const int status =
            c.removal ? removal(folder / "deinstallieren", c.arguments) : run(BUILD / "Setup", c.arguments);
        EXPECT_NE(status, 0);
        EXPECT_EQ(dialogArguments(), std::vector<std::string>{}) << "a box waits for a click";
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "");
        const std::string errors = stderrText();
        EXPECT_NE(errors.find(c.removal ? folder.string() : folder.parent_path().string()), std::string::npos)
            << errors;
    }
}

// The records of an install lost (its list of products, or the whole folder
// with the record of its files): the removal still takes it all, or says
// to run Setup again, which takes the install up again.
TEST_F(SetupProgramTest, AnInstallWhoseRecordsAreLostIsStillRemovedWhole)
{
    struct Case {
        const char* what;
        bool asRoot;
        bool wholeFolder;
    };
    const Case cases[] = {
        {"products.ini lost", false, false},
        {"the whole record folder lost", false, true},
        {"products.ini lost as root", true, false},
        {"the whole record folder lost as root", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!freshCase(c.asRoot))
            continue;
        const fs::path folder = c.asRoot ? root_ / "opt/skat" : installed();
        const fs::path records = c.asRoot ? root_ / "var/lib/skat-setup" : registryFile().parent_path();
        ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
        if (c.wholeFolder)
            fs::remove_all(records);
        else
            fs::remove(records / "products.ini");
        if (c.wholeFolder) {
            // The removal says what to do; Setup takes the install up again.
            EXPECT_EQ(removal(folder / "deinstallieren"), processStatusOf(INSTALL_UNKNOWN_PRODUCT));
            const std::string errors = stderrText();
            EXPECT_NE(errors.find("Führen Sie das Setup dieser Version erneut aus"), std::string::npos) << errors;
            EXPECT_NE(errors.find((folder / "deinstallieren").string() + " sie ganz."), std::string::npos) << errors;
            // It does not begin by saying that nothing is installed.
            EXPECT_EQ(errors.find("nur für Produkte gültig, die zurzeit installiert sind"), std::string::npos)
                << errors;
            EXPECT_FALSE(fs::exists(records)); // not even the lock of the list
            ASSERT_EQ(run(BUILD / "Setup"), 0) << stderrText();
        }
        ASSERT_EQ(removal(folder / "deinstallieren"), 0) << stderrText();
        EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "Skat ist deinstalliert.\n");
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_FALSE(fs::exists(records));
        // Not even the folders the first install made (~/.local and those
        // in it, /opt, ...): they were empty before it.
        for (const fs::path& top : {home(), root_}) {
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator(top, error);
                 !error && it != fs::recursive_directory_iterator(); it.increment(error))
                ADD_FAILURE() << it->path() << " is left";
        }
    }
}

namespace {

// A display number that no X server of this machine has taken.
std::string unreachableDisplay()
{
    int number = 16990;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    return ":" + std::to_string(number);
}

} // namespace

// A DISPLAY left over from a closed session: the dialog program can't show
// its box, and the notice goes to the terminal instead of nowhere.
TEST_F(SetupProgramTest, NoticesForAScreenThatCannotBeReachedGoToTheTerminal)
{
    if (std::system("command -v xmessage >/dev/null || command -v zenity >/dev/null") != 0)
        GTEST_SKIP() << "no dialog program is installed";
    environment_ += " DISPLAY=" + unreachableDisplay();
    ASSERT_EQ(run(BUILD / "Setup", ""), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"),
              "Skat ist installiert in " + installed().string()
                  + ". Starten Sie es über das Anwendungsmenü oder mit dem Befehl skat.\n");
    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "Skat ist deinstalliert.\n");
}

// Each message names what is in the way (all of it at once) with the cause,
// and says only what happened.
TEST_F(SetupProgramTest, MessagesNameWhatIsInTheWayAndWhatHappened)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool removal;
        const char* arguments;
        int exitCode;
        std::vector<std::string> said; // on standard output or error
        std::vector<std::string> unsaid;
    };
    const std::string home = this->home().string();
    const Case cases[] = {
        {"~/.local/bin a plain file",
         [&] { plainFileWhereAFolderBelongs(this->home() / ".local/bin"); },
         false,
         "",
         0,
         {"Der Befehl skat wurde nicht angelegt: " + home + "/.local/bin ist eine Datei, wo ein Ordner sein muss."},
         {"skat ist eine andere Datei"}},
        {"~/.local/share/skat-setup a plain file",
         [&] { plainFileWhereAFolderBelongs(this->home() / ".local/share/skat-setup"); },
         false,
         "",
         1,
         {home
          + "/.local/share/skat-setup ist eine Datei, wo ein Ordner sein muss.\nSetup hat nichts "
            "geschrieben. Verschieben Sie die Datei und führen Sie Setup erneut aus."},
         {"Was diese Installation"}},
        {"the records' folder a plain file at the removal",
         [&] {
             ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
             fs::remove_all(registryFile().parent_path());
             writeBytes(registryFile().parent_path(), "mine");
         },
         true,
         "",
         3,
         {"Fehler bei der Deinstallation: Schwerwiegender Fehler bei der Deinstallation.\n",
          home + "/.local/share/skat-setup ist eine Datei, wo ein Ordner sein muss.\nEs wurde nichts entfernt."},
         {"bei der Installation", "No such", "Not a directory"}},
        {"three of the user's files under the installer's names",
         [&] {
             fs::create_directories(installed());
             for (const char* name : {"Skat", "LIESMICH.txt", "skat.png"})
                 writeBytes(installed() / name, "mine");
         },
         false,
         "",
         1,
         {"Die Datei " + installed().string() + "/Skat stammt nicht",
          "Die Datei " + installed().string() + "/LIESMICH.txt stammt nicht",
          "Die Datei " + installed().string() + "/skat.png stammt nicht", "Verschieben Sie sie alle"},
         {}},
        {"a link to nowhere where the first folder goes",
         [&] {
             fs::create_directories(this->home() / ".local");
             fs::create_symlink(this->home() / "nowhere", this->home() / ".local/opt");
         },
         false,
         "",
         1,
         {"Der Ordner " + home
          + "/.local/opt kann nicht angelegt werden: dort steht eine Verknüpfung, die ins Leere "
            "führt.\nSetup hat nichts geschrieben."},
         {"Was diese Installation"}},
        {"a menu entry the user changed",
         [&] {
             ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
             writeBytes(menuEntry(), "[Desktop Entry]\nName=Mein Skat\n");
         },
         true,
         "",
         0,
         {"Skat ist deinstalliert. Die Datei " + menuEntry().string()
          + " bleibt: Sie wurde seit der Installation geändert. Mit ihr bleibt der Ordner "
          + menuEntry().parent_path().string() + ".\n"},
         {}},
        {"deinstallieren --help",
         [&] { ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText(); },
         true,
         "--help",
         0,
         {"Aufruf: deinstallieren [/q]\nEntfernt Skat"},
         {"msiexec", "Fehler bei"}},
        {"Setup --help", [] {}, false, "--help", 0, {"Aufruf: Setup [/q | --QUIET] [--LOG]\n"}, {"ist installiert"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshCase(false);
        c.prepare();
        const int status =
            c.removal ? removal(installed() / "deinstallieren", c.arguments) : run(BUILD / "Setup", c.arguments);
        EXPECT_EQ(status, c.exitCode);
        const std::string said = readText(folder_.path() / "stdout.txt") + stderrText();
        for (const std::string& text : c.said)
            EXPECT_NE(said.find(text), std::string::npos) << said;
        for (const std::string& text : c.unsaid)
            EXPECT_EQ(said.find(text), std::string::npos) << said;
        if (std::string(c.arguments) == "--help") {
            EXPECT_EQ(fs::exists(installed() / "Skat"), c.removal); // installs nothing, removes nothing
        }
    }
}

// The install folder deleted by hand: Setup makes it anew and says how the
// game is removed for good.
TEST_F(SetupProgramTest, AnInstallFolderDeletedByHandIsMadeAgainAndToldHowToRemoveIt)
{
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    fs::remove_all(installed());
    ASSERT_EQ(run(BUILD / "Setup", ""), 0) << stderrText();
    EXPECT_NE(readText(folder_.path() / "stdout.txt")
                  .find("Der Ordner " + installed().string()
                        + " fehlte und ist wieder angelegt. Entfernt wird das "
                          "Spiel mit "
                        + (installed() / "deinstallieren").string() + ".\n"),
              std::string::npos)
        << readText(folder_.path() / "stdout.txt");
    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_FALSE(fs::exists(home() / ".local/opt"));
    EXPECT_FALSE(fs::is_symlink(launcherLink()));
    EXPECT_FALSE(fs::exists(menuEntry()));
}

// Root running a user's removal (with root's own home): the install is the
// user's, and it is removed as the user would, leaving nothing of root's.
TEST_F(SetupProgramTest, RootRunningAUsersRemovalRemovesItAndLeavesNothingBehind)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root runs another user's removal";
    fs::create_directories(folder_.path() / "root home");
    const fs::path setup = setupForAnotherUser();
    ASSERT_FALSE(setup.empty());
    const std::string user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string asUser = userEnvironment_;
    environment_ = user + asUser;
    ASSERT_EQ(run(setup, "/q"), 0) << stderrText();
    ASSERT_TRUE(fs::exists(installed() / "Skat"));
    // Root, with a home of its own, runs the removal the read-me names.
    environment_ = asUser;
    environment_.erase(environment_.find(" SKAT_SETUP_PER_USER=1"));
    environment_.replace(environment_.find("HOME=" + shellQuoted(home())), ("HOME=" + shellQuoted(home())).size(),
                         "HOME=" + shellQuoted(folder_.path() / "root home"));
    ASSERT_EQ(removal(installed() / "deinstallieren"), 0) << stderrText();
    EXPECT_EQ(readText(folder_.path() / "stdout.txt"), "Skat ist deinstalliert.\n");
    EXPECT_FALSE(fs::exists(home() / ".local/opt"));
    EXPECT_FALSE(fs::exists(registryFile().parent_path()));
    EXPECT_FALSE(fs::exists(root_ / "var/lib/skat-setup"));
    EXPECT_TRUE(fs::is_empty(folder_.path() / "root home"));
}

// A home the user may not write: Setup names the folder it cannot make and
// why, not a list of installed programs that is missing.
TEST_F(SetupProgramTest, AHomeTheUserMayNotWriteIsToldAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs Setup as another user";
    const fs::path setup = setupForAnotherUser();
    ASSERT_FALSE(setup.empty());
    fs::permissions(home(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    environment_ = "setpriv --reuid=65534 --regid=65534 --clear-groups " + userEnvironment_;
    EXPECT_EQ(run(setup, "/q"), 1);
    fs::permissions(home(), fs::perms::owner_all);
    const std::string errors = stderrText();
    EXPECT_NE(errors.find("Der Ordner " + (home() / ".local").string()
                          + " kann nicht angelegt werden: keine Berechtigung.\nSetup hat nichts geschrieben."),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("fehlt"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_empty(home()));
}

// A user who runs the removal of the install for everyone is told that it
// takes root; nothing is written in the user's home, and the user's own
// install stays as it was.
TEST_F(SetupProgramTest, AUserRunningTheRemovalForEveryoneIsToldItNeedsRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root installs for everyone";
    const fs::path setup = setupForAnotherUser();
    ASSERT_FALSE(setup.empty());
    const std::string asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups " + userEnvironment_;
    std::string forEveryone = userEnvironment_;
    forEveryone.erase(forEveryone.find(" SKAT_SETUP_PER_USER=1"));
    const fs::path system = root_ / "opt/skat";
    environment_ = forEveryone;
    ASSERT_EQ(run(setup, "/q"), 0) << stderrText();
    ASSERT_TRUE(fs::exists(system / "Skat"));
    for (const bool userInstall : {false, true}) {
        SCOPED_TRACE(userInstall ? "beside the user's own install" : "the user has none");
        environment_ = asUser;
        if (userInstall) {
            ASSERT_EQ(run(setup, "/q"), 0) << stderrText();
        }
        const std::string before =
            std::to_string(std::system(("ls -laR " + shellQuoted(home()) + " >before.txt").c_str()))
            + readText(folder_.path() / "before.txt");
        fs::remove(folder_.path() / "stdout.txt");
        EXPECT_EQ(removal(system / "deinstallieren"), processStatusOf(INSTALL_FAILURE));
        const std::string errors = stderrText();
        EXPECT_NE(errors.find("Skat ist für alle Benutzer in " + system.string()
                              + " installiert; entfernen kann es nur root, z. B. mit sudo "
                              + (system / "deinstallieren").string() + ".\nEs wurde nichts entfernt."),
                  std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("Setup"), std::string::npos) << errors; // not "run Setup again"
        const std::string after =
            std::to_string(std::system(("ls -laR " + shellQuoted(home()) + " >after.txt").c_str()))
            + readText(folder_.path() / "after.txt");
        EXPECT_EQ(after, before);
        EXPECT_TRUE(fs::exists(system / "Skat"));
        EXPECT_EQ(fs::exists(installed() / "Skat"), userInstall);
    }
    // Root removes it; the user's own install stays.
    environment_ = forEveryone;
    ASSERT_EQ(removal(system / "deinstallieren"), 0) << stderrText();
    EXPECT_FALSE(fs::exists(root_ / "opt"));
    EXPECT_TRUE(fs::exists(installed() / "Skat"));
    EXPECT_TRUE(fs::exists(menuEntry()));
}

// A home on a disk that fills while the package's files are copied: the
// failure names the full disk, and what was written is taken back.
TEST_F(SetupProgramTest, ADiskThatFillsWhileThePackageIsCopiedIsToldAsFull)
{
    if (::geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "a small disk of its own needs root and a mount namespace";
    const std::string onSmallDisk = "unshare -m sh -c 'mount -t tmpfs -o size=1m skat-full \"$1\" && shift && exec "
                                    "\"$@\"' sh "
                                    + shellQuoted(home()) + " ";
    environment_ = onSmallDisk + environment_;
    EXPECT_EQ(run(BUILD / "Setup", "/q"), 1);
    const std::string errors = stderrText();
    EXPECT_NE(errors.find(" kann nicht geschrieben werden: der Datenträger ist voll.\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Ein-/Ausgabefehler"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Was diese Installation schon geschrieben hatte, ist wieder entfernt."), std::string::npos)
        << errors;
}

namespace {

// How many other processes hold the file open.
int processesHolding(const fs::path& file)
{
    int count = 0;
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        if (process.path().filename() == std::to_string(::getpid()))
            continue;
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == file) {
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace

// Two removals started at once: the first removes the game, the second
// finds it gone and says it is removed, instead of "not installed".
TEST_F(SetupProgramTest, TwoRemovalsAtOnceBothEndWithTheGameRemoved)
{
    ASSERT_EQ(run(BUILD / "Setup", "/q"), 0) << stderrText();
    // Both wait for the list's lock before either goes on.
    const ProductRegistry registry(registryFile());
    auto lock = std::make_unique<ProductRegistry::Lock>(registry);
    ASSERT_TRUE(lock->held());
    int status[2] = {-1, -1};
    std::atomic<int> ended{0};
    std::vector<std::thread> removals;
    for (int i = 0; i < 2; ++i)
        removals.emplace_back([&, i] {
            const std::string command = "cd " + shellQuoted(folder_.path()) + " && " + environment_ + " "
                                        + shellQuoted(installed() / "deinstallieren") + " >stdout" + std::to_string(i)
                                        + ".txt 2>stderr" + std::to_string(i) + ".txt";
            const int s = std::system(command.c_str());
            status[i] = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
            ++ended;
        });
    while (ended == 0 && processesHolding(registry.file().string() + ".lock") < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lock.reset();
    for (std::thread& removal : removals)
        removal.join();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status[i], 0) << readText(folder_.path() / ("stderr" + std::to_string(i) + ".txt"));
        EXPECT_EQ(readText(folder_.path() / ("stdout" + std::to_string(i) + ".txt")), "Skat ist deinstalliert.\n");
    }
    EXPECT_FALSE(fs::exists(home() / ".local/opt"));
    EXPECT_FALSE(fs::exists(registryFile().parent_path()));
}
