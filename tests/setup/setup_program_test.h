#pragma once
// The fixture of the tests that run the built Setup program with its
// package as a user would (alone in a folder of its own too), with a private
// HOME and system root; the installed game's menu entry and its removal.

#include "setup/InstallPlaces.h"
#include "setup/PackageInstall.h"
#include "setup/Payload.h"
#include "setup/ProductRegistry.h"
#include "setup_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace setuptest {

using namespace setup;

inline const fs::path BUILD = SETUP_BUILD_DIR;
inline constexpr const char* CODE = "{6B3C1E0A-5D2F-4C8B-9A71-2E4F8D0C9B15}";

inline std::string shellQuoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The user's own plain file where the installer wants a folder.
inline void plainFileWhereAFolderBelongs(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    writeBytes(file, "mine");
}

class SetupProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* sub : {"Jürgen Müller", "temp dir", "tmp"})
            fs::create_directories(folder_.path() / sub);
        root_ = fs::path(folder_.path()) / "root";
        // The run sees only these variables (no display: messages go to
        // standard error). The home's name holds umlauts and a blank, and
        // the package goes below a folder with a blank.
        environment_ = "env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(home()) + " TEMP="
                       + shellQuoted(folder_.path() / "temp dir") + " TMPDIR=" + shellQuoted(folder_.path() / "tmp")
                       + " SKAT_SETUP_ROOT=" + shellQuoted(root_) + " SKAT_SETUP_PER_USER=1";
        userEnvironment_ = environment_;
    }

    // A fresh home and system root for a case of a table, run for the user
    // or by root for everyone; false when the case can't run here.
    bool freshCase(bool forEveryone)
    {
        if (forEveryone && ::geteuid() != 0)
            return false; // only root installs for everyone
        fs::remove_all(home());
        fs::remove_all(root_);
        fs::create_directories(home());
        environment_ = userEnvironment_;
        if (forEveryone)
            environment_.erase(environment_.find(" SKAT_SETUP_PER_USER=1"));
        return true;
    }

    // On a desktop whose dialog program is a script that writes each of
    // its arguments as a line of dialogArguments(); the system's programs
    // are found after it unless PATH is to hold it alone.
    void onDesktopRecordedBy(const std::string& program, bool alone = false)
    {
        const fs::path programs = folder_.path() / "programs";
        fs::create_directories(programs);
        writeBytes(programs / program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >>\"$HOME/../dialog.txt\"\n");
        fs::permissions(programs / program, fs::perms::owner_all);
        environment_ += " DISPLAY=:67 PATH=" + shellQuoted(programs) + (alone ? "" : ":/usr/bin:/bin");
    }
    std::vector<std::string> dialogArguments() const { return readLines(folder_.path() / "dialog.txt"); }

    fs::path home() const { return folder_.path() / "Jürgen Müller"; }
    // Where the helper installs for this user (root too installs per user here).
    fs::path installed() const { return home() / ".local/opt/skat"; }
    fs::path registryFile() const { return home() / ".local/share/skat-setup/products.ini"; }

    int run(const fs::path& setupFile, const std::string& arguments = "--LOG")
    {
        const std::string command = "cd " + shellQuoted(folder_.path()) + " && " + environment_ + " "
                                    + shellQuoted(setupFile) + " " + arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The removal script of an install, run like Setup.
    int removal(const fs::path& script, const std::string& arguments = "")
    {
        const std::string command = "cd " + shellQuoted(folder_.path()) + " && " + environment_ + " "
                                    + shellQuoted(script) + " " + arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> log() const { return readLines(folder_.path() / "SetupBootstrapper.log"); }
    std::string stderrText() const { return readText(folder_.path() / "stderr.txt"); }
    // Setup copied where uid 65534 may run it, with the home and the
    // temporary folders given to that user; empty when they could not be.
    fs::path setupForAnotherUser()
    {
        fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                            | fs::perms::others_read | fs::perms::others_exec);
        const fs::path setup = folder_.path() / "Setup";
        fs::copy_file(BUILD / "Setup", setup);
        fs::permissions(setup, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const std::string chown = "chown -R 65534:65534 " + shellQuoted(home()) + " "
                                  + shellQuoted(folder_.path() / "tmp") + " "
                                  + shellQuoted(folder_.path() / "temp dir");
        return std::system(chown.c_str()) == 0 ? setup : fs::path();
    }
    void setInstalledVersion(const std::string& version)
    {
        const ProductRegistry registry(registryFile());
        ASSERT_TRUE(registry.write({{CODE, "Skat", version, "1031", installed().string()}}));
    }
    std::string installedVersion() const
    {
        std::vector<InstalledProduct> products;
        EXPECT_TRUE(ProductRegistry(registryFile()).read(products));
        return products.size() == 1 ? products[0].versionString : "";
    }
    // Every file of the package is installed as it was built: the program,
    // its launcher and read-me and the whole resource folder.
    void expectInstalledFiles() const
    {
        const fs::path stage = BUILD / "package";
        std::vector<fs::path> files = {"Skat", "bin/skat", "LIESMICH.txt", "skat.png", "deinstallieren"};
        const fs::path resources = fs::canonical(stage / "Ressourcen");
        for (const auto& entry : fs::recursive_directory_iterator(resources))
            if (entry.is_regular_file())
                files.push_back("Ressourcen" / fs::relative(entry.path(), resources));
        ASSERT_GT(files.size(), 7u);
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            ASSERT_TRUE(fs::exists(installed() / file));
            EXPECT_EQ(readText(installed() / file), readText(stage / file));
        }
        EXPECT_TRUE(fs::exists(installed() / "Ressourcen/PdfListe/cmunss.ttf"));
        EXPECT_TRUE(fs::exists(installed() / "Ressourcen/Skat_Text.xml"));
        // The English texts lie where the program looks for them: beside
        // itself, the very file the build made.
        ASSERT_TRUE(fs::exists(installed() / "Skat.en.qm"));
        EXPECT_EQ(readText(installed() / "Skat.en.qm"), readText(SKAT_TRANSLATION));
        EXPECT_EQ(fs::status(installed() / "bin/skat").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
        EXPECT_EQ(fs::status(installed() / "Skat").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
        // The helper for the removal: Setup's program without the package.
        EXPECT_EQ(readText(installed() / "bin/msiexec"), readText(BUILD / "Setup").substr(0, PAYLOAD_OFFSET));
        EXPECT_EQ(fs::status(installed() / "bin/msiexec").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    }
    fs::path menuEntry() const { return home() / ".local/share/applications/quorvenel-skat.desktop"; }
    fs::path launcherLink() const { return home() / ".local/bin/skat"; }
    std::vector<std::string> installLog(const std::vector<std::string>& decision, bool installedBefore) const
    {
        const std::string notInstalled =
            "\tProdukt " + std::string(CODE)
            + " ist NICHT installiert, der letzte Aufruf von MsiEnumProducts() liefert 259";
        const std::string isInstalled = "\tProdukt " + std::string(CODE) + " ist installiert";
        std::vector<std::string> lines = {"Gestartet mit der Befehlszeile \"--LOG\"",
                                          "MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT): 1033", "Normaler Lauf",
                                          "\tMsiExec ist verfügbar", installedBefore ? isInstalled : notInstalled};
        lines.insert(lines.end(), decision.begin(), decision.end());
        return lines;
    }
    // The command line logged for the package extracted into $TEMP.
    std::string commandOf(const std::vector<std::string>& lines) const
    {
        for (const std::string& line : lines)
            if (line.rfind("\tCommandline: ", 0) == 0)
                return line;
        return {};
    }

    PrivateFolder folder_;
    fs::path root_;
    std::string environment_;
    std::string userEnvironment_;
};

} // namespace setuptest
