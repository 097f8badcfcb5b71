/*
 * Tests how folders and files resolve and behave on disk. Standard folders come from HOME and the
 * XDG variables and are created on demand. Folder paths change one step at a time, and files are
 * listed, copied, removed and read through the WIN_FILEPATH static helpers. Each fixture points
 * HOME into a scratch TempFolder, and ScopedEnvironment puts back every variable it touched when
 * the fixture ends. VORDIX_FOLDER and VORDIX_FILE hold the paths, and the static helpers take them
 * as arguments. The last test installs no factory and checks that a folder then uses the
 * WIN_FILEPATH implementor.
 */
#include "TempFolder.h"

#include "tests/support/UserNames.h"
#include "vordix/File.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    // Changes one variable for the test. A nullopt value unsets it instead of setting it to an
    // empty string.
    void set(const char* name, const std::optional<std::string>& value)
    {
        // Only the first set of a name saves anything. This way a test that sets HOME again still
        // gets back the value from before the test, not the one SetUp put in.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // A variable that was absent is saved as nullopt, so the destructor unsets it rather
            // than leaving it set.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Each name is saved once, so the order the map gives does not change what is restored.
    ~ScopedEnvironment()
    {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // Maps each touched variable to its value before the test. Nullopt means the variable was not
    // set.
    std::map<std::string, std::optional<std::string>> saved_;
};

// Applies one changeFolder step to a path set with setPath and returns the result, for the table
// in ChangeFolder.
std::wstring folderPath(const std::wstring& start, const std::wstring& change)
{
    WIN_FILEPATH folder;
    folder.setPath(start);
    folder.changeFolder(change);
    return folder.path();
}

} // namespace

class StandardFolders : public ::testing::Test {
protected:
    // With HOME in the scratch folder and no XDG variables, every standard folder falls back to
    // its default under that home unless a test sets a variable again.
    void SetUp() override
    {
        env.set("HOME", (dir.path() / "home").string());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            env.set(name, std::nullopt);
    }
    // The EXPECT records a failure but still returns the path, so the caller's comparison shows
    // what came back.
    std::wstring standard(unsigned kind)
    {
        VORDIX_FOLDER folder;
        folder.setStandardFolder(kind);
        EXPECT_TRUE(folder.isSet());
        return folder.path();
    }
    // Folder paths carry a trailing separator, as the ChangeFolder cases show, so the expected
    // paths get one too.
    std::wstring under(const std::string& relative) const { return vordix::wideFromPath(dir.path() / relative) + L"/"; }

    // Members are destroyed in reverse order, so the environment is restored before the scratch
    // folder is removed.
    TempFolder dir;
    ScopedEnvironment env;
};

// With no XDG variables, documents go to home/Documents and application data to home/.local/share.
// The temporary folder is a fixed-named folder under home/.cache, and all three are created.
TEST_F(StandardFolders, AreCreatedUnderTheUsersHome)
{
    EXPECT_EQ(standard(FOLDER_DOCUMENTS), under("home/Documents"));
    EXPECT_EQ(standard(FOLDER_APPDATA), under("home/.local/share"));
    const std::wstring temp = standard(FOLDER_TEMP);
    EXPECT_EQ(temp, under("home/.cache/{B0545B95-CCD9-4079-A981-8A6F373C3B3C}"));
    for (const char* made :
         {"home/Documents", "home/.local/share", "home/.cache/{B0545B95-CCD9-4079-A981-8A6F373C3B3C}"})
        EXPECT_TRUE(fs::is_directory(dir.path() / made)) << made;

    // Only the permission bits are compared. The temporary folder must have mode 0700, so only its
    // owner can read, write or enter it.
    struct stat info { };
    ASSERT_EQ(::stat(WIN_FILEPATH::toFsPath(temp).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the temporary folder is private";
}

// A home folder, a subfolder and a file named as users name them: the
// standard folders under that home, the file's path on disk in UTF-8, and
// every file operation on it, under the "C" locale the program keeps.
TEST_F(StandardFolders, AUsersNameInTheHomeAndTheFilesNames)
{
    // Each name from the shared list serves as the home folder, the subfolder and the file's base
    // name, so one pass covers that name in all three places.
    for (const std::wstring& name : testsupport::USER_NAMES) {
        const std::string utf8 = vordix::toUtf8(name);
        SCOPED_TRACE(utf8);
        const fs::path home = dir.path() / utf8;
        // HOME changes on every pass. The value restored at the end is still the one saved before
        // SetUp, because set saves a name only once.
        env.set("HOME", home.string());
        VORDIX_FOLDER folder;
        folder.setStandardFolder(FOLDER_DOCUMENTS);
        EXPECT_TRUE(fs::is_directory(home / "Documents"));
        // createSubfolder also moves folder into the new subfolder, so the file below lies in
        // home/Documents/<name>/.
        ASSERT_TRUE(folder.createSubfolder(name));
        const VORDIX_FILE file(folder, name + L".skt");
        // The path on disk must be the UTF-8 bytes of the wide names. These are the bytes the
        // expected path is built from.
        EXPECT_EQ(file.fsPath(), home / "Documents" / utf8 / (utf8 + ".skt"));
        ASSERT_TRUE(vordix::saveFile(file.fsPath(), "Liste"));
        EXPECT_TRUE(file.isReadable());
        EXPECT_EQ(WIN_FILEPATH::getFullPath(file), file.fsPath().native());
        std::vector<VORDIX_FILE> listed;
        // Depth 1 lists only the folder itself, which at this point holds just the saved file.
        WIN_FILEPATH::listFolder(folder, 1, listed);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].name(), name + L".skt");
        // copies starts at folder and then steps into a subfolder of the same name, so the copy
        // goes to a different folder than its source.
        VORDIX_FOLDER copies(folder);
        ASSERT_TRUE(copies.createSubfolder(name));
        WIN_FILEPATH::copyFile(file, copies);
        EXPECT_TRUE(VORDIX_FILE(copies, name + L".skt").isReadable());
        WIN_FILEPATH::removeFile(file);
        EXPECT_FALSE(fs::exists(file.fsPath()));
    }
}

// The user-dirs.dirs file under XDG_CONFIG_HOME sets the documents folder, with $HOME expanded.
// The comment line and the desktop entry are not asked for.
TEST_F(StandardFolders, FollowXdgVariables)
{
    fs::create_directories(dir.path() / "conf");
    std::ofstream(dir.path() / "conf/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    env.set("XDG_CONFIG_HOME", (dir.path() / "conf").string());
    env.set("XDG_DATA_HOME", (dir.path() / "data").string());
    // With XDG_RUNTIME_DIR set, the temporary folder is made under it instead of under the cache
    // folder.
    env.set("XDG_RUNTIME_DIR", (dir.path() / "run").string());
    EXPECT_EQ(standard(FOLDER_DOCUMENTS), under("home/Dokumente"));
    EXPECT_EQ(standard(FOLDER_APPDATA), under("data"));
    EXPECT_EQ(standard(FOLDER_TEMP), under("run/{B0545B95-CCD9-4079-A981-8A6F373C3B3C}"));

    // Relative XDG paths are invalid and ignored; the cache folder takes the
    // temporary folder when there is no runtime folder.
    env.set("XDG_DATA_HOME", "relativ/data");
    // XDG_DATA_HOME now holds a relative path, and the runtime folder is removed.
    env.set("XDG_RUNTIME_DIR", std::nullopt);
    env.set("XDG_CACHE_HOME", (dir.path() / "cache").string());
    // The relative data path is dropped, so application data goes back to the default under HOME.
    EXPECT_EQ(standard(FOLDER_APPDATA), under("home/.local/share"));
    EXPECT_EQ(standard(FOLDER_TEMP), under("cache/{B0545B95-CCD9-4079-A981-8A6F373C3B3C}"));
}

TEST_F(StandardFolders, ProgramFolderAndUnknownKind)
{
    // Setting a standard folder creates it: the program folder lies in the scratch folder.
    WIN_FILEPATH::setProgramFolder(vordix::wideFromPath(dir.path() / "opt/skat"));
    EXPECT_EQ(standard(FOLDER_PROGRAM), under("opt/skat"));
    // An empty path clears the program folder that was set, so the next lookup uses the default.
    WIN_FILEPATH::setProgramFolder(L"");
    EXPECT_FALSE(standard(FOLDER_PROGRAM).empty()) << "defaults to the executable's folder";

    VORDIX_FOLDER folder;
    folder.setPath(L"/bleibt");
    // 17 is not a known kind, so the folder keeps the path it already had.
    folder.setStandardFolder(17);
    EXPECT_EQ(folder.path(), L"/bleibt/");
}

TEST(FolderPath, ChangeFolder)
{
    // Each row gives a start path, one changeFolder argument and the expected result. ".." at the
    // root stays at "/", and a name with a space is appended as it is, followed by a slash.
    const struct {
        const wchar_t* start;
        const wchar_t* name;
        const wchar_t* result;
    } cases[] = {{L"/a/b/", L"..", L"/a/"},
                 {L"/a/", L"..", L"/"},
                 {L"/", L"..", L"/"},
                 {L"/a/", L"x", L"/a/x/"},
                 {L"/a/", L"Spiel Listen", L"/a/Spiel Listen/"}};
    for (const auto& c : cases)
        EXPECT_EQ(folderPath(c.start, c.name), c.result) << c.start << " " << c.name;

    // ".." on a path without a separator has no parent to go to, so the path becomes empty.
    WIN_FILEPATH relative;
    relative.setPath(L"a");
    relative.changeFolder(L"..");
    EXPECT_EQ(relative.path(), L"") << "a path without a separator becomes empty";
    EXPECT_FALSE(relative.setPath(L""));
}

TEST(FolderPath, CreateSubfolderAndTree)
{
    TempFolder dir;
    VORDIX_FOLDER folder;
    folder.setPath(dir.wpath());
    // Each createSubfolder creates the folder and steps into it, so the second call nests under
    // the first: SKAT/Spiellisten.
    EXPECT_TRUE(folder.createSubfolder(L"SKAT"));
    EXPECT_TRUE(folder.createSubfolder(L"Spiellisten"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "SKAT/Spiellisten"));
    EXPECT_EQ(folder.path(), dir.wpath() + L"SKAT/Spiellisten/");

    // All missing folders along the path are created in one call.
    EXPECT_TRUE(WIN_FILEPATH::createFolderTree(dir.wpath() + L"x/y/z"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "x/y/z"));
    // An empty path creates nothing and reports failure.
    EXPECT_FALSE(WIN_FILEPATH::createFolderTree(L""));
    std::ofstream(dir.path() / "datei") << "x";
    // A regular file named "datei" is in the way, so the folder under it cannot be made.
    EXPECT_FALSE(WIN_FILEPATH::createFolderTree(dir.wpath() + L"datei/unter"));

    WIN_FILEPATH root;
    root.setPath(L"/");
    // ".." is refused as a subfolder name, even from the root.
    EXPECT_FALSE(root.createSubfolder(L".."));
}

class FileOperations : public ::testing::Test {
protected:
    // Layout used by the tests: a.skt at the top, b.skt in sub, and c.skt in sub/tief, one file
    // per level.
    void SetUp() override
    {
        folder.setPath(dir.wpath());
        fs::create_directories(dir.path() / "sub/tief");
        std::ofstream(dir.path() / "a.skt") << "A";
        std::ofstream(dir.path() / "sub/b.skt") << "B";
        std::ofstream(dir.path() / "sub/tief/c.skt") << "C";
    }
    // Returns paths relative to the scratch folder.
    std::vector<std::wstring> list(int depth)
    {
        std::vector<VORDIX_FILE> files;
        WIN_FILEPATH::listFolder(folder, depth, files);
        std::vector<std::wstring> paths;
        for (const auto& f : files)
            paths.push_back(f.fullPath().substr(dir.wpath().size()));
        // Sorted, so the comparisons do not depend on the order listFolder returns entries.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    TempFolder dir;
    VORDIX_FOLDER folder;
};

// Depth 0 goes down without limit and lists only files. Depth n lists n levels and shows the
// folders at the last level as entries. For example, depth 1 gives a.skt and sub, and depth 2
// gives sub/b.skt and sub/tief.
TEST_F(FileOperations, ListFolderByDepth)
{
    EXPECT_EQ(list(1), (std::vector<std::wstring>{L"a.skt", L"sub"}));
    EXPECT_EQ(list(0), (std::vector<std::wstring>{L"a.skt", L"sub/b.skt", L"sub/tief/c.skt"}));
    EXPECT_EQ(list(2), (std::vector<std::wstring>{L"a.skt", L"sub/b.skt", L"sub/tief"}));
    VORDIX_FOLDER missing;
    missing.setPath(dir.wpath() + L"fehlt");
    std::vector<VORDIX_FILE> files;
    // A folder that does not exist gives an empty list, with no error raised.
    WIN_FILEPATH::listFolder(missing, 0, files);
    EXPECT_TRUE(files.empty());
}

TEST_F(FileOperations, ReadableCopyRemoveAndFullPath)
{
    VORDIX_FILE a(folder, L"a.skt");
    EXPECT_TRUE(a.isReadable());
    EXPECT_FALSE(VORDIX_FILE(folder, L"fehlt.skt").isReadable());
    // isReadable is false for a path that names a folder.
    EXPECT_FALSE(VORDIX_FILE(folder, L"sub").isReadable()) << "a folder is not a readable file";
    EXPECT_EQ(WIN_FILEPATH::getFullPath(a), (dir.path() / "a.skt").string());

    // The copy overwrites and is writable even when the source is read-only.
    VORDIX_FOLDER sub(folder);
    sub.changeFolder(L"sub");
    // A file already at the target checks that the copy overwrites it.
    std::ofstream(dir.path() / "sub/a.skt") << "alt";
    // The source keeps only owner_read, so its missing write bit would show up if the copy took
    // the source's permissions.
    fs::permissions(dir.path() / "a.skt", fs::perms::owner_read, fs::perm_options::replace);
    WIN_FILEPATH::copyFile(a, sub);
    std::ifstream copied(dir.path() / "sub/a.skt");
    std::string text;
    copied >> text;
    EXPECT_EQ(text, "A");
    // The copy has the owner's write bit even though the source lacked it.
    EXPECT_NE(fs::status(dir.path() / "sub/a.skt").permissions() & fs::perms::owner_write, fs::perms::none);

    WIN_FILEPATH::removeFile(a);
    EXPECT_FALSE(fs::exists(dir.path() / "a.skt"));
    EXPECT_FALSE(a.isReadable());

    // A file whose folder has no path yields an empty full path, even with a name set.
    VORDIX_FILE unset;
    unset.setName(L"x");
    EXPECT_EQ(unset.fullPath(), L"");
}

// A name on disk that is not UTF-8 (an old Latin-1 file) is listed and can be
// opened and removed under the name the listing gave.
TEST_F(FileOperations, AListedNameThatIsNotUtf8OpensAsListed)
{
    // The fixture's files are removed so the listing holds only the one file made below.
    fs::remove_all(dir.path() / "sub");
    fs::remove(dir.path() / "a.skt");
    // The name is written as raw narrow bytes, so the name on disk keeps the byte that is not
    // UTF-8.
    std::ofstream(dir.path() / "J\xFCrgen.skt") << "L";
    std::vector<VORDIX_FILE> files;
    WIN_FILEPATH::listFolder(folder, 1, files);
    ASSERT_EQ(files.size(), 1u);
    // The listed object must lead back to the same bytes on disk, or opening and removing it would
    // fail.
    EXPECT_TRUE(files[0].isReadable());
    WIN_FILEPATH::removeFile(files[0]);
    EXPECT_FALSE(fs::exists(dir.path() / "J\xFCrgen.skt"));
}

TEST_F(FileOperations, ReadBytesInChunks)
{
    // The byte pattern i*7, cut to a char, makes any read of the wrong range show up as a
    // mismatch.
    std::string data(40000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    std::ofstream(dir.path() / "gross.bin", std::ios::binary).write(data.data(), 40000);
    const struct {
        size_t request;
        size_t expected;
    } cases[] = {{0, 0}, {100, 100}, {16384, 16384}, {40000, 40000}, {50000, 40000}, {70000, 40000}};
    for (const auto& c : cases) {
        // Each case opens a fresh stream, so every read starts at offset 0.
        FILE* stream = std::fopen((dir.path() / "gross.bin").c_str(), "rb");
        std::string buffer(c.request, '\0');
        EXPECT_EQ(WIN_FILEPATH::readBytes(c.request, buffer.data(), stream), c.expected) << c.request;
        // Only the returned prefix is compared. Bytes past it keep the buffer's zeros.
        EXPECT_EQ(buffer.substr(0, c.expected), data.substr(0, c.expected)) << c.request;
        std::fclose(stream);
    }
}

// Another test in the same process may have installed a factory, so this test only runs when none
// is present.
TEST(FolderBridge, WithoutFactoryUsesPlatformPath)
{
    if (VORDIX_IMPLEMENTORFACTORY::instance())
        GTEST_SKIP() << "a factory is installed";
    VORDIX_FOLDER folder;
    // Without a factory, the folder's implementor is the platform WIN_FILEPATH.
    EXPECT_NE(dynamic_cast<WIN_FILEPATH*>(folder.imp()), nullptr);
    // The path is given without a trailing slash, and the copy below reads it back with one.
    EXPECT_TRUE(folder.setPath(L"/srv/skat"));
    VORDIX_FOLDER copy(folder);
    EXPECT_EQ(copy.path(), L"/srv/skat/");
    VORDIX_FILE file(copy, L"Aktuell.skt");
    VORDIX_FILE other;
    // Copy assignment keeps both the folder path and the name.
    other = file;
    EXPECT_EQ(other.fullPath(), L"/srv/skat/Aktuell.skt");
}
