// The installer layer on its own: the package the build made, the products
// file, the helper's exit codes, the menu entry and the libraries it loads.

#include "../support/RecordingMessageSink.h"
#include "setup/DesktopEntry.h"
#include "setup/DesktopMessageSink.h"
#include "setup/InstallPlaces.h"
#include "setup/MsiLibrary.h"
#include "setup/MsiPackage.h"
#include "setup/PackageInstall.h"
#include "setup/ProductRegistry.h"
#include "setup/WriteFailure.h"
#include "setup_test_support.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <thread>

using namespace setup;
using namespace setuptest;

namespace {

const fs::path BUILT_PACKAGE = fs::path(SETUP_BUILD_DIR) / "skat.msi";
const fs::path BUILT_SETUP = fs::path(SETUP_BUILD_DIR) / "Setup";

// HOME, TEMP and the system root inside a private folder.
class PrivateHome : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "SKAT_SETUP_ROOT", "SKAT_SETUP_PER_USER", "TMPDIR"})
            if (const char* v = std::getenv(name))
                saved_.emplace_back(name, v);
        fs::create_directories(folder_.path() / "Łukasz Müller");
        fs::create_directories(folder_.path() / "tmp");
        ::setenv("HOME", (folder_.path() / "Łukasz Müller").c_str(), 1);
        ::setenv("SKAT_SETUP_ROOT", (folder_.path() / "root").c_str(), 1);
        ::setenv("TMPDIR", (folder_.path() / "tmp").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("SKAT_SETUP_PER_USER");
    }
    void TearDown() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "SKAT_SETUP_ROOT", "SKAT_SETUP_PER_USER", "TMPDIR"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    // The next lock of the records runs the removal of the install in the
    // folder between making the records' folder and locking it, as a
    // removal at the same time would; otherRemovalStatus() is its status.
    static void removeBetweenFolderAndLock(const fs::path& installFolder)
    {
        otherRemoval_ = "'" + (installFolder / "deinstallieren").string() + "' /q";
        otherStatus_ = -1;
        ProductRegistry::Lock::betweenFolderAndLock = [] {
            ProductRegistry::Lock::betweenFolderAndLock = nullptr;
            otherStatus_ = std::system(otherRemoval_.c_str());
        };
    }
    static int otherRemovalStatus() { return otherStatus_; }
    static const std::string& otherRemoval() { return otherRemoval_; }
    // Nothing is left in the home nor in the system root.
    void expectHomeAndRootEmpty() const
    {
        for (const fs::path& top : {folder_.path() / "Łukasz Müller", folder_.path() / "root"}) {
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator(top, error);
                 !error && it != fs::recursive_directory_iterator(); it.increment(error))
                ADD_FAILURE() << it->path() << " is left";
        }
    }

    PrivateFolder folder_;
    std::vector<std::pair<std::string, std::string>> saved_;
    static inline std::string otherRemoval_;
    static inline int otherStatus_ = -1;
};

} // namespace

TEST(MessageBoxText, LongLinesBreakOnlyBetweenTheWordsAndNeverInsideAPath)
{
    // Folders on the disk whose names hold blanks.
    const PrivateFolder folder;
    fs::create_directories(folder.path() / "Jürgen Müller");
    fs::create_directories(folder.path() / "Jean de la Fontaine");
    const std::wstring onDisk = vordix::fromUtf8((folder.path() / "Jürgen Müller").string());
    const std::wstring installed =
        vordix::fromUtf8((folder.path() / "Jean de la Fontaine").string()) + L"/.local/opt/skat.";
    struct Case {
        std::wstring text;
        std::size_t width;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"", 10, L""},
        {L"short line\nand more", 10, L"short line\nand more"},
        {L"Die Datei kann nicht", 10, L"Die Datei\nkann nicht"},
        {L"Caption\n\nfirst second third", 12, L"Caption\n\nfirst second\nthird"},
        // A path longer than the box is broken after a '/'; a word longer
        // than that stands whole on its own line.
        {L"Datei /home/a/b/c.desktop fehlt", 10, L"Datei\n/home/a/b/\nc.desktop\nfehlt"},
        {L"Installationsprogramm", 10, L"Installationsprogramm"},
        // A path keeps its blanks and the letters beyond Latin-1.
        {L"Skat ist installiert in /home/Łukasz Müller/.local/opt/skat. Starten Sie es", 40,
         L"Skat ist installiert in\n/home/Łukasz Müller/.local/opt/skat.\nStarten Sie es"},
        {L"Der Aufruf \"/tmp/Ærø Sønderby/日本語 x/skat.msi\" schlug fehl.", 36,
         L"Der Aufruf\n\"/tmp/Ærø Sønderby/日本語 x/skat.msi\"\nschlug fehl."},
        {L"Die Datei /home/Jean d'Aubigné/.local/bin/skat ist eine andere Datei", 40,
         L"Die Datei\n/home/Jean d'Aubigné/.local/bin/skat ist\neine andere Datei"},
        // A last name with a blank, known as one by the disk.
        {L"Der Ordner " + onDisk + L" bleibt: Er enthält Dateien", onDisk.size(),
         L"Der Ordner\n" + onDisk + L"\nbleibt: Er enthält Dateien"},
        {L"Der Ordner " + onDisk + L". Weiter", onDisk.size() + 19, L"Der Ordner " + onDisk + L". Weiter"},
        // A folder name of four words with the path going on after it,
        // whole on a line it fits.
        {L"Skat ist installiert in " + installed + L" Starten Sie es", installed.size(),
         L"Skat ist installiert in\n" + installed + L"\nStarten Sie es"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrappedLines(c.text, c.width), c.expected) << vordix::toUtf8(c.text);
    // A path on a line of its own is whole with every blank, the file there
    // or not; in a sentence it runs on to the longest name on the disk.
    std::ofstream(folder.path() / "Jürgen Müller" / "Aktuell 2026-12-15 03.08.skt").put('x');
    const std::wstring file = onDisk + L"/Aktuell 2026-12-15 03.08.skt";
    const Case paths[] = {
        {L"Die Datei\n/home/a b/Meine Liste 2.skt\nfehlt", 30, L"Die Datei\n/home/a b/Meine Liste 2.skt\nfehlt"},
        {L"Liste " + file + L" weiter", file.size() + 1, L"Liste\n" + file + L"\nweiter"},
        {L"Liste " + file + L": ist da", file.size() + 1, L"Liste\n" + file + L":\nist da"},
    };
    for (const Case& c : paths)
        EXPECT_EQ(wrappedLines(c.text, c.width), c.expected) << vordix::toUtf8(c.text);
    // The box of a failed menu entry at an 800x600 screen keeps its end.
    const std::wstring failed = L"Die Datei /root/.local/share/applications/quorvenel-skat.desktop kann nicht "
                                L"geschrieben werden.";
    const std::wstring shown = wrappedLines(failed, messageBoxWidth);
    EXPECT_EQ(shown, L"Die Datei /root/.local/share/applications/quorvenel-skat.desktop kann\nnicht geschrieben "
                     L"werden.");
}

// xmessage's box is 7/10 of the screen: a line has room for 92 characters
// at 800 pixels, 118 at 1024. A path longer than that is broken after a
// '/' instead of cut off at the box's edge; a byte that is not UTF-8 is
// shown as "\xf6".
TEST(MessageBoxText, APathLongerThanALineIsBrokenAfterASlashAndStrayBytesAreShown)
{
    EXPECT_EQ(boxColumnsFor(800), 92u);
    EXPECT_EQ(boxColumnsFor(1024), 118u);
    const std::wstring home = L"/home/Familie Jean de la Fontaine und Freunde aus München-Schwabing";
    const std::wstring file = home + L"/.local/opt/skat/Ressourcen/Kartensets/Franzoesisch/Kreuz_Bube.png";
    ASSERT_GT(file.size(), 92u);
    EXPECT_EQ(wrappedLines(L"Die Datei\n" + file + L"\nkann nicht entfernt werden.", 92),
              L"Die Datei\n" + home
                  + L"/.local/opt/skat/\nRessourcen/Kartensets/Franzoesisch/Kreuz_Bube.png\nkann "
                    L"nicht entfernt werden.");
    // Inside a sentence too, and again where the rest is still too long.
    EXPECT_EQ(wrappedLines(L"Die Datei /a/bb/ccc/dddd/eeeee fehlt.", 8),
              L"Die\nDatei\n/a/bb/\nccc/\ndddd/\neeeee\nfehlt.");
    // A word without '/' stays whole; a part of a path longer than a line
    // is broken where the line ends, since the box would cut it off.
    EXPECT_EQ(wrappedLines(L"Installationsprogramm", 10), L"Installationsprogramm");
    EXPECT_EQ(wrappedLines(L"/abcdefghij", 5), L"/abcd\nefghi\nj");
    EXPECT_EQ(wrappedLines(L"/ab/cdefghijkl/m", 5), L"/ab/\ncdefg\nhijkl\n/m");
    // The byte counts as the four characters shown.
    const std::wstring latin1 = vordix::fromUtf8Bytes("/home/j\xf6rg/.local/opt/skat");
    EXPECT_EQ(visibleText(latin1), L"/home/j\\xf6rg/.local/opt/skat");
    EXPECT_EQ(visibleText(wrappedLines(latin1, 15)), L"/home/j\\xf6rg/\n.local/opt/skat");
}

// Setup's messages about what is in the way begin with its path. The words
// after it go on lines that fit the box, a link there or one to nowhere
// alike: nothing of the message is cut off at the box's edge. A folder
// name longer than a line is broken where the line ends. A path that fits
// a line (118 letters at 1024x768) stands whole on it.
TEST(MessageBoxText, WordsAfterAPathThatBeginsALineGoOnOnLinesThatFit)
{
    const PrivateFolder folder;
    const fs::path opt = folder.path() / "Jürgen Müller/.local/opt";
    const fs::path deep = folder.path() / "Familie Jean de la Fontaine und Freunde aus München-Schwabing/.local/opt";
    for (const fs::path& f : {opt, deep})
        fs::create_directories(f);
    fs::create_directory_symlink(folder.path(), opt / "skat");
    fs::create_directory_symlink(folder.path(), deep / "skat");
    fs::create_symlink(folder.path() / "nowhere", opt / "nowhere");
    std::wstring name;
    while (name.size() < 121)
        name += L"Skatrunde";
    name.resize(121);
    fs::create_directories(folder.path() / vordix::pathFromWide(name) / ".local");
    writeBytes(folder.path() / vordix::pathFromWide(name) / ".local/opt", "mine");
    const auto shown = [](const fs::path& p) { return vordix::fromUtf8(p.string()); };
    const std::wstring link =
        L" ist eine Verknüpfung; die Installation braucht dort einen eigenen Ordner und schreibt nicht durch "
        L"Verknüpfungen.";
    const std::wstring file = L" ist eine Datei; die Installation braucht dort einen Ordner.";
    struct Case {
        std::wstring path;
        std::wstring after;
        std::size_t width;
    };
    const std::wstring inTheWay = shown(folder.path()) + L"/" + name + L"/.local/opt";
    const Case cases[] = {
        {shown(opt / "skat"), link, 92},
        {shown(opt / "skat"), link, 118},
        {shown(opt / "nowhere"), link, 92},
        {shown(deep / "skat"), link, 92},
        {shown(deep / "skat"), link, 118},
        {inTheWay, file, 92},
        {inTheWay, file, 118},
        // Widths about the path's own length: where the clone lies decides
        // how long the test's paths are, so every case is met everywhere.
        {shown(opt / "nowhere"), link, shown(opt / "nowhere").size() - 1},
        {shown(opt / "nowhere"), link, shown(opt / "nowhere").size()},
        {shown(opt / "nowhere"), link, shown(opt / "nowhere").size() + 1},
        {shown(opt / "nowhere"), link, shown(opt / "nowhere").size() + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vordix::toUtf8(c.path) + " at " + std::to_string(c.width));
        const std::wstring wrapped = wrappedLines(c.path + c.after, c.width);
        std::vector<std::wstring> lines;
        for (std::size_t at = 0; at <= wrapped.size();) {
            const std::size_t end = std::min(wrapped.find(L'\n', at), wrapped.size());
            lines.push_back(wrapped.substr(at, end - at));
            at = end + 1;
        }
        for (const std::wstring& line : lines)
            EXPECT_LE(line.size(), c.width) << vordix::toUtf8(line);
        // The path over the first lines, broken only at their ends; the
        // words after it whole, on its last line and those that follow.
        std::wstring path;
        std::size_t line = 0, column = 0;
        for (;; ++line) {
            ASSERT_LT(line, lines.size());
            const std::wstring part = lines[line].substr(0, c.path.size() - path.size());
            path += part;
            column = part.size();
            if (path.size() == c.path.size())
                break;
        }
        EXPECT_EQ(path, c.path);
        std::wstring words = lines[line].substr(column);
        while (++line < lines.size())
            words += L" " + lines[line];
        EXPECT_EQ(words, c.after);
        // A path that fits on a line is not broken, whatever room it leaves.
        if (c.path.size() <= c.width) {
            EXPECT_EQ(lines[0].substr(0, c.path.size()), c.path);
            if (lines[0].size() > c.path.size()) {
                EXPECT_EQ(lines[0][c.path.size()], L' ');
            }
        }
    }
    // The folder name of 121 letters, at 800x600: the reason after it stands
    // whole on a line of its own (the folders before it, as deep as the
    // clone lies, are broken as the table above checks).
    const std::wstring nameAndReason =
        L"/\n" + name.substr(0, 92) + L"\n" + name.substr(92) + L"/.local/opt\n" + file.substr(1);
    const std::wstring wrapped = wrappedLines(inTheWay + file, 92);
    ASSERT_GE(wrapped.size(), nameAndReason.size());
    EXPECT_EQ(wrapped.substr(wrapped.size() - nameAndReason.size()), nameAndReason);
    // A width just wider than the path: the first words go on its line.
    const std::wstring skat = shown(opt / "skat");
    EXPECT_EQ(wrappedLines(skat + link, skat.size() + 30),
              skat
                  + L" ist eine Verknüpfung; die\nInstallation braucht dort einen eigenen Ordner und schreibt nicht "
                    L"durch Verknüpfungen.");
}

TEST(MsiPackage, LibmsiReadsThePackageTheBuildMade)
{
    MsiPackageInfo info;
    ASSERT_TRUE(readMsiPackageInfo(BUILT_PACKAGE, info));
    EXPECT_EQ(info.productCode, "{6B3C1E0A-5D2F-4C8B-9A71-2E4F8D0C9B15}");
    EXPECT_EQ(info.productName, "Skat");
    EXPECT_EQ(info.productLanguage, "1031");
    EXPECT_EQ(info.version.text, "9.0.4.45");
    EXPECT_EQ(info.version.parts, (std::array<int, 4>{9, 0, 4, 45}));

    const PrivateFolder folder;
    writeBytes(folder.path() / "not.msi", "this is no package");
    EXPECT_FALSE(readMsiPackageInfo(folder.path() / "not.msi", info));
    EXPECT_TRUE(info.productCode.empty());
    EXPECT_FALSE(readMsiPackageInfo(folder.path() / "missing.msi", info));
}

TEST_F(PrivateHome, PlacesFollowTheUser)
{
    if (systemWideInstall()) {
        EXPECT_EQ(installFolder(), folder_.path() / "root" / "opt" / "skat");
        EXPECT_EQ(productRegistryFile(), folder_.path() / "root" / "var/lib/skat-setup/products.ini");
    } else {
        EXPECT_EQ(installFolder(), folder_.path() / "Łukasz Müller" / ".local/opt/skat");
        EXPECT_EQ(productRegistryFile(), folder_.path() / "Łukasz Müller" / ".local/share/skat-setup/products.ini");
    }
    EXPECT_EQ(temporaryBase(), folder_.path() / "tmp");
    // Asked to, root installs for itself alone.
    ::setenv("SKAT_SETUP_PER_USER", "1", 1);
    EXPECT_FALSE(systemWideInstall());
    EXPECT_EQ(installFolder(), folder_.path() / "Łukasz Müller" / ".local/opt/skat");
    ::unsetenv("SKAT_SETUP_PER_USER");
}

TEST_F(PrivateHome, ProductRegistryRoundTripAndLockedWriters)
{
    const ProductRegistry registry(folder_.path() / "data" / "products.ini");
    std::vector<InstalledProduct> products;
    EXPECT_TRUE(registry.read(products)); // no file yet: no products
    EXPECT_TRUE(products.empty());
    products = {{"{A}", "Skat", "9.0.3", "1031", "/opt/skat"}, {"{B}", "Line\nbreak", "1.0", "1033", "/x"}};
    ASSERT_TRUE(registry.write(products));
    std::vector<InstalledProduct> back;
    ASSERT_TRUE(registry.read(back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].versionString, "9.0.3");
    EXPECT_EQ(back[0].installLocation, "/opt/skat");
    EXPECT_EQ(back[1].productName, "Line break"); // a value can't start a new key
    EXPECT_EQ(back[1].versionString, "1.0");

    // Writers that each add their products under the lock lose none.
    auto writer = [&](char tag) {
        for (int i = 0; i < 20; ++i) {
            const ProductRegistry::Lock lock(registry);
            ASSERT_TRUE(lock.held());
            std::vector<InstalledProduct> now;
            ASSERT_TRUE(registry.read(now));
            now.push_back({std::string("{") + tag + std::to_string(i) + "}", "p", "1", "0", "/"});
            ASSERT_TRUE(registry.write(now));
        }
    };
    std::thread first(writer, 'X'), second(writer, 'Y');
    first.join();
    second.join();
    ASSERT_TRUE(registry.read(back));
    EXPECT_EQ(back.size(), 42u);
    // Only the file and its lock remain: no temporary files.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(folder_.path() / "data")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

// Two removals at once, the second between making the records' folder and
// opening its lock when the first ends and takes folder and lock away: both
// end with the game removed.
TEST_F(PrivateHome, ARemovalWhoseRecordsFolderGoesBeforeItLocksEndsWithTheGameRemoved)
{
    ASSERT_EQ(runInstallerHelper({"/I", BUILT_PACKAGE.string(), "/q"}, BUILT_SETUP), INSTALL_SUCCESS);
    const fs::path folder = installFolder();
    ASSERT_TRUE(fs::exists(folder / "deinstallieren"));
    removeBetweenFolderAndLock(folder);
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    auto previous = vordix::setMessageSink(sink);
    const int code =
        runInstallerHelper({"/X", "{6B3C1E0A-5D2F-4C8B-9A71-2E4F8D0C9B15}", "/q"}, folder / "bin" / HELPER_NAME);
    vordix::setMessageSink(previous);
    ProductRegistry::Lock::betweenFolderAndLock = nullptr;

    EXPECT_EQ(otherRemovalStatus(), 0);
    EXPECT_EQ(code, INSTALL_SUCCESS);
    EXPECT_EQ(sink->texts, std::vector<std::wstring>{});
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(productRegistryFile().parent_path()));
    // Nor the folders above the records, made anew for the lock.
    expectHomeAndRootEmpty();
}

// An install over the game while a removal runs, the removal first: it
// takes the records' folders away before the install locks them, and the
// install makes them anew. Those are the install's own: its removal takes
// them away again and leaves nothing.
TEST_F(PrivateHome, FoldersAnInstallMakesAgainAfterARemovalAtTheSameTimeGoWithItsRemoval)
{
    for (const bool forTheUser : {true, false}) {
        SCOPED_TRACE(forTheUser ? "for the user" : "as run (for everyone as root)");
        if (forTheUser)
            ::setenv("SKAT_SETUP_PER_USER", "1", 1);
        else
            ::unsetenv("SKAT_SETUP_PER_USER");
        ASSERT_EQ(runInstallerHelper({"/I", BUILT_PACKAGE.string(), "/q"}, BUILT_SETUP), INSTALL_SUCCESS);
        const fs::path folder = installFolder();
        removeBetweenFolderAndLock(folder);
        const int installed = runInstallerHelper({"/I", BUILT_PACKAGE.string(), "/q"}, BUILT_SETUP);
        ProductRegistry::Lock::betweenFolderAndLock = nullptr;
        EXPECT_EQ(otherRemovalStatus(), 0);
        ASSERT_EQ(installed, INSTALL_SUCCESS);
        ASSERT_TRUE(fs::exists(folder / "deinstallieren"));

        EXPECT_EQ(std::system(otherRemoval().c_str()), 0);
        expectHomeAndRootEmpty();
    }
}

// A lock that starts over after another process took its folders away makes
// more of them the second time: it names them the deepest first, so that
// taking them back leaves none (an outer folder first would still hold the
// inner one).
TEST_F(PrivateHome, FoldersMadeAgainForTheLockAreNamedTheDeepestFirst)
{
    const fs::path top = folder_.path() / "anchor";
    fs::create_directories(top / "a");
    const ProductRegistry registry(top / "a" / "b" / "products.ini", top);
    static fs::path outer;
    outer = top / "a";
    ProductRegistry::Lock::betweenFolderAndLock = [] {
        ProductRegistry::Lock::betweenFolderAndLock = nullptr;
        fs::remove_all(outer);
    };
    const ProductRegistry::Lock lock(registry);
    ProductRegistry::Lock::betweenFolderAndLock = nullptr;
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(lock.madeFolders(), (std::vector<fs::path>{top / "a" / "b", top / "a"}));
}

TEST_F(PrivateHome, HelperExitCodes)
{
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"no arguments", {}, INSTALL_INVALID_COMMAND_LINE},
        {"unknown option", {"/Q", BUILT_PACKAGE.string()}, INSTALL_INVALID_COMMAND_LINE},
        {"install and remove at once", {"/I", BUILT_PACKAGE.string(), "/X", "{A}"}, INSTALL_INVALID_COMMAND_LINE},
        {"removal of a product not installed",
         {"/x", "{6B3C1E0A-5D2F-4C8B-9A71-2E4F8D0C9B15}"},
         INSTALL_UNKNOWN_PRODUCT},
        {"missing package", {"/I", (folder_.path() / "none.msi").string()}, INSTALL_PACKAGE_OPEN_FAILED},
        {"first install", {"/i", BUILT_PACKAGE.string()}, INSTALL_SUCCESS},
        {"repair", {"/I", BUILT_PACKAGE.string()}, INSTALL_SUCCESS},
    };
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    auto previous = vordix::setMessageSink(sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink->clear();
        EXPECT_EQ(runInstallerHelper(c.arguments, BUILT_SETUP), c.exitCode);
        // Like the installer it stands for, the helper shows its failures.
        EXPECT_EQ(sink->texts.size(), c.exitCode == INSTALL_SUCCESS ? 0u : 1u);
    }
    vordix::setMessageSink(previous);
    // Another version installed and no REINSTALL=ALL: refused, files untouched.
    const ProductRegistry registry(productRegistryFile());
    std::vector<InstalledProduct> products;
    ASSERT_TRUE(registry.read(products));
    ASSERT_EQ(products.size(), 1u);
    products[0].versionString = "9.0.3";
    ASSERT_TRUE(registry.write(products));
    EXPECT_EQ(runInstallerHelper({"/I", BUILT_PACKAGE.string()}, BUILT_SETUP), INSTALL_PRODUCT_VERSION);
    EXPECT_EQ(runInstallerHelper({"/I", BUILT_PACKAGE.string(), "REINSTALL=ALL", "REINSTALLMODE=vomus"}, BUILT_SETUP),
              INSTALL_SUCCESS);
    ASSERT_TRUE(registry.read(products));
    EXPECT_EQ(products[0].versionString, "9.0.4.45");
    // The staging folders are gone.
    EXPECT_TRUE(fs::is_empty(folder_.path() / "tmp"));
    EXPECT_EQ(installerExitText(INSTALL_USER_EXIT), "Die Installation wurde vom Benutzer abgebrochen.");
}

// A package that opens but cannot be unpacked (here: files may not grow
// beyond 64 KB, as on a nearly full temporary folder) is told as what it
// is, not as a package that cannot be opened; nothing is installed.
TEST_F(PrivateHome, APackageThatCannotBeUnpackedSaysSo)
{
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    auto previous = vordix::setMessageSink(sink);
    struct rlimit old { };
    getrlimit(RLIMIT_FSIZE, &old);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const int code = runInstallerHelper({"/I", BUILT_PACKAGE.string()}, BUILT_SETUP);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    vordix::setMessageSink(previous);

    EXPECT_EQ(code, INSTALL_FAILURE);
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->texts[0], L"Schwerwiegender Fehler bei der Installation.\nDas Paket kann im Ordner "
                                  + vordix::wideFromPath(folder_.path() / "tmp") + L" nicht ausgepackt werden.");
    EXPECT_FALSE(fs::exists(installFolder()));
    EXPECT_TRUE(fs::is_empty(folder_.path() / "tmp"));
}

TEST(InstallerExitCodes, SurviveTheEightBitProcessStatus)
{
    for (int code : {0, 1602, 1603, 1605, 1619, 1638, 1639, 1641, 3010}) {
        SCOPED_TRACE(code);
        const int status = processStatusOf(code);
        EXPECT_GE(status, 0);
        EXPECT_LT(status, 126); // below the shell's own codes
        EXPECT_EQ(installerCodeOf(status), code);
    }
    EXPECT_EQ(installerCodeOf(processStatusOf(4711)), INSTALL_FAILURE);
    EXPECT_EQ(installerCodeOf(1), INSTALL_FAILURE);
    EXPECT_EQ(installerCodeOf(127), INSTALL_FAILURE); // "command not found"
}

TEST(DesktopEntry, ExecQuotesTheProgramsPathAsTheRulesAsk)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/home/anna/.local/opt/skat/bin/skat", "/home/anna/.local/opt/skat/bin/skat"},
        {"/home/anna maria/skat", "\"/home/anna maria/skat\""},
        {"/home/$x/\"q\"/skat", "\"/home/\\$x/\\\"q\\\"/skat\""},
        {"/home/a\\b/skat", "\"/home/a\\\\b/skat\""},
        {"/home/100%/skat", "/home/100%%/skat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(execArgument(c.path), c.exec);
    }
    // In the file a backslash is escaped once more.
    EXPECT_EQ(stringValue("\"/a\\\\b\""), "\"/a\\\\\\\\b\"");
    const std::string entry = desktopEntryText("/opt/skat");
    EXPECT_NE(entry.find("\nExec=/opt/skat/bin/skat\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=/opt/skat/skat.png\n"), std::string::npos) << entry;
}

// Homes whose path cannot stand in a menu entry as it is (not UTF-8, a '%'
// GLib looks for as it is): the entry is valid by the rules all the same,
// and the desktop's launcher starts the game through it.
TEST(DesktopEntry, StartsTheGameFromAHomeWhosePathCannotStandInIt)
{
    const PrivateFolder folder;
    const bool validator = std::system("command -v desktop-file-validate >/dev/null") == 0;
    const bool launcher = std::system("command -v gio >/dev/null") == 0;
    for (const std::string home : {"Anna Maria", "j\xf6rg", "100%", "J\xfcrgen 100% \"$x\" it's"}) {
        SCOPED_TRACE(home);
        const fs::path installed = folder.path() / home / ".local/opt/skat";
        fs::create_directories(installed / "bin");
        const fs::path started = folder.path() / "started";
        fs::remove(started);
        writeBytes(installed / "bin/skat", "#!/bin/sh\necho \"$0\" >'" + started.string() + "'\n");
        fs::permissions(installed / "bin/skat", fs::perms::owner_all);
        const std::string entry = desktopEntryText(installed);
        EXPECT_EQ(vordix::toUtf8(vordix::fromUtf8(entry)), entry) << "not UTF-8";
        const fs::path file = folder.path() / "applications" / DESKTOP_ENTRY_FILE;
        fs::create_directories(file.parent_path());
        writeBytes(file, entry);
        if (validator) {
            const std::string validate = "desktop-file-validate '" + file.string() + "' >validate.txt 2>&1";
            EXPECT_EQ(std::system(validate.c_str()), 0) << readText("validate.txt") << entry;
            EXPECT_EQ(readText("validate.txt"), "") << entry;
        }
        if (!launcher)
            continue;
        const std::string launch = "env -u DISPLAY -u WAYLAND_DISPLAY gio launch '" + file.string() + "' 2>launch.txt";
        EXPECT_EQ(std::system(launch.c_str()), 0) << readText("launch.txt") << entry;
        // The launcher does not wait for the program it started.
        for (int i = 0; i < 2000 && readText(started).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(readText(started), (installed / "bin/skat").string() + "\n") << entry;
    }
    if (!validator || !launcher)
        GTEST_SKIP() << "desktop-file-validate or gio is not installed";
}

TEST(InstallerLibraries, AMissingLibraryIsNamedWithItsPackage)
{
    MsiApi api{};
    EXPECT_EQ(loadInstallerLibraries({{"libgibtesnicht.so.7", "libgibtesnicht7"}}, api),
              "libgibtesnicht.so.7 (Debian-Paket libgibtesnicht7)");
    // A library without the entry points asked for.
    EXPECT_EQ(loadInstallerLibraries({{"libc.so.6", "libc6"}, {"libm.so.6", "libc6"}}, api),
              "libc.so.6 (Debian-Paket libc6)");
    std::string missing = "?";
    EXPECT_NE(msiApi(&missing), nullptr);
    EXPECT_EQ(missing, "");
}

// A failure names its cause: what stands where a folder has to be, else
// the system's reason in the installer's language.
TEST(WriteFailure, TheCauseIsToldInGerman)
{
    const PrivateFolder folder;
    writeBytes(folder.path() / "file", "mine");
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling");
    struct Case {
        fs::path path;
        int error;
        std::string cause;
    };
    const Case cases[] = {
        {folder.path() / "x", EACCES, ": keine Berechtigung"},
        {folder.path() / "x", EPERM, ": keine Berechtigung"},
        {folder.path() / "x", ENOSPC, ": der Datenträger ist voll"},
        {folder.path() / "x", EDQUOT, ": der Datenträger ist voll"},
        {folder.path() / "x", EROFS, ": das Dateisystem ist nur lesbar"},
        {folder.path() / "x", 0, ""},
        {folder.path() / "x", ENOENT, ": die Datei oder ein Ordner darüber fehlt"},
        // Never the system's English text inside the German sentence.
        {folder.path() / "x", EPROTO, ": Systemfehler " + std::to_string(EPROTO)},
        {folder.path() / "dangling", EEXIST, ": dort steht eine Verknüpfung, die ins Leere führt"},
        {folder.path() / "file/sub/x", ENOTDIR,
         ": " + (folder.path() / "file").string() + " ist eine Datei, wo ein Ordner sein muss"},
        {folder.path() / "dangling/x", ENOENT,
         ": " + (folder.path() / "dangling").string()
             + " ist eine Verknüpfung, die ins Leere führt, wo ein Ordner sein muss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " " + std::to_string(c.error));
        EXPECT_EQ(causeOf(c.path, c.error), c.cause);
    }
}
