// The save helper: a process killed at any step of a save leaves the old
// file or the new one whole; a save that fails leaves the old file and no
// temporary file behind.

#include "TempFolder.h"

#include "tests/support/OtherUser.h"
#include "vordix/SafeSave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vordix::SaveResult;
using vordix::SaveStep;

namespace {

// Returns the file's whole content as bytes.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the text as bytes, truncating any old content.
void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Counts the folder's entries; the tests use the count to show that no temporary file is left
// behind.
int filesIn(const fs::path& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

// The step at which the child process kills itself.
SaveStep killAt = SaveStep::TemporaryCreated;
// The save-step hook. It kills the process when the save reaches the step in killAt, and otherwise
// returns 0 so the save goes on. The parent sets killAt before EXPECT_EXIT, and the forked child
// inherits it.
int killAtStep(SaveStep step)
{
    if (step == killAt)
        ::raise(SIGKILL);
    return 0;
}

// The three ways of handing over the content.
enum class Way { Bytes, Stream, Path };
const char* nameOf(Way way) { return way == Way::Bytes ? "bytes" : way == Way::Stream ? "stream" : "path"; }

// Hands the content over as bytes, through a FILE* writer, or through a writer that fills the
// temporary path. Each writer reports success as a bool. The empty outcome after the switch is
// reached only for a Way outside the enum.
vordix::SaveOutcome save(Way way, const fs::path& target, const std::string& content)
{
    switch (way) {
    case Way::Bytes: return vordix::saveFile(target, content);
    case Way::Stream:
        return vordix::saveFile(
            target, [&](std::FILE* f) { return std::fwrite(content.data(), 1, content.size(), f) == content.size(); });
    case Way::Path:
        return vordix::saveFileByPath(target, [&](const fs::path& temporary) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << content;
            return static_cast<bool>(out);
        });
    }
    return {};
}

struct KillCase {
    SaveStep step;
    bool newFileExpected; // the rename had happened
};
// From Replaced on, the rename has happened, so the target holds the new text. At earlier steps it
// still holds the old text.
const KillCase KILL_CASES[] = {
    {SaveStep::TemporaryCreated, false}, {SaveStep::PartlyWritten, false}, {SaveStep::Written, false},
    {SaveStep::Synced, false},           {SaveStep::Replaced, true},       {SaveStep::FolderSynced, true},
};

} // namespace

TEST(SafeSave, AKillAtAnyStepLeavesTheOldOrTheNewFileWhole)
{
    // The fast style forks without a re-exec, so the child sees the same folder and the same
    // killAt.
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    const std::string oldText(10000, 'o');
    const std::string newText = std::string(7000, 'n') + "end";
    for (Way way : {Way::Bytes, Way::Stream, Way::Path}) {
        for (const KillCase& c : KILL_CASES) {
            // PartlyWritten is reached only by byte content.
            if (c.step == SaveStep::PartlyWritten && way != Way::Bytes)
                continue; // only a byte content is written in two parts
            SCOPED_TRACE(testing::Message() << nameOf(way) << ", killed at step " << static_cast<int>(c.step));
            TempFolder folder;
            const fs::path target = folder.path() / "Aktuell.skt";
            put(target, oldText);
            killAt = c.step;
            // The child must die by SIGKILL. If the hook never fired, the child reaches _Exit(0)
            // and the expectation fails.
            EXPECT_EXIT(
                {
                    vordix::setSaveStepHook(killAtStep);
                    save(way, target, newText);
                    std::_Exit(0);
                },
                testing::KilledBySignal(SIGKILL), "");
            // The target must hold the whole old or the whole new text. A new file cut short would
            // lack the closing "end" and fail the comparison.
            EXPECT_EQ(slurp(target), c.newFileExpected ? newText : oldText);
        }
    }
}

TEST(SafeSave, AKilledFirstSaveLeavesNoFileOrTheWholeFile)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const KillCase& c : KILL_CASES) {
        SCOPED_TRACE(static_cast<int>(c.step));
        TempFolder folder;
        const fs::path target = folder.path() / "LfdSpiel.skt";
        killAt = c.step;
        EXPECT_EXIT(
            {
                vordix::setSaveStepHook(killAtStep);
                vordix::saveFile(target, std::string("<Spielliste/>"));
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGKILL), "");
        // Without an old file, a kill before the rename leaves no target at all.
        if (c.newFileExpected)
            EXPECT_EQ(slurp(target), "<Spielliste/>");
        else
            EXPECT_FALSE(fs::exists(target));
    }
}

TEST(SafeSave, EachWayWritesTheContentAndLeavesNothingElse)
{
    for (Way way : {Way::Bytes, Way::Stream, Way::Path}) {
        SCOPED_TRACE(nameOf(way));
        TempFolder folder;
        const fs::path target = folder.path() / "Historie.skt";
        // The texts include an empty one. One entry after each save shows the temporary file did
        // not stay.
        for (const std::string text : {"first", "", "second, longer than the first"}) {
            ASSERT_TRUE(save(way, target, text));
            EXPECT_EQ(slurp(target), text);
            EXPECT_EQ(filesIn(folder.path()), 1);
        }
    }
}

TEST(SafeSave, AFailedWriterLeavesTheOldFileAndNoTemporaryFile)
{
    TempFolder folder;
    const fs::path target = folder.path() / "Charakter_Log0";
    put(target, "old");
    // The writer puts "half" into the file and then reports failure. The save must give NotWritten
    // and leave "old" untouched.
    const auto stream = vordix::saveFile(target, [](std::FILE* f) {
        std::fputs("half", f);
        return false;
    });
    EXPECT_EQ(stream.result, SaveResult::NotWritten);
    const auto path = vordix::saveFileByPath(target, [](const fs::path&) { return false; });
    EXPECT_EQ(path.result, SaveResult::NotWritten);
    // An exception from the path writer comes out of saveFileByPath. Afterwards only the target is
    // left, still holding "old".
    EXPECT_THROW(vordix::saveFileByPath(target, [](const fs::path&) -> bool { throw std::runtime_error("PDF"); }),
                 std::runtime_error);
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(SafeSave, ATargetThatCannotBeReplacedOrAMissingFolderFailsWithItsCause)
{
    TempFolder folder;
    fs::create_directory(folder.path() / "Spiellisten");
    // A folder at the target is not replaced: the save gives NotWritten with a non-zero errno, and
    // the folder stays.
    const auto onFolder = vordix::saveFile(folder.path() / "Spiellisten", std::string("x"));
    EXPECT_EQ(onFolder.result, SaveResult::NotWritten);
    EXPECT_NE(onFolder.error, 0);
    EXPECT_TRUE(fs::is_directory(folder.path() / "Spiellisten"));
    // A missing parent folder fails before anything is created, with ENOENT. The one entry left is
    // the Spiellisten folder.
    const auto nowhere = vordix::saveFile(folder.path() / "missing" / "Aktuell.skt", std::string("x"));
    EXPECT_EQ(nowhere.result, SaveResult::NotCreated);
    EXPECT_EQ(nowhere.error, ENOENT);
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(SafeSave, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    TempFolder folder;
    const fs::path target = folder.path() / "bestenliste";
    // mode sets the mode of a new file. An existing file keeps its own mode (0600 after the chmod)
    // unless keepExistingMode is false.
    ASSERT_TRUE(vordix::saveFile(target, std::string("new"), {.mode = 0640}));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, static_cast<fs::perms>(0640));
    ::chmod(target.c_str(), 0600);
    ASSERT_TRUE(vordix::saveFile(target, std::string("again")));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, static_cast<fs::perms>(0600));
    ASSERT_TRUE(vordix::saveFile(target, std::string("exact"), {.mode = 0755, .keepExistingMode = false}));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, static_cast<fs::perms>(0755));

    const fs::path link = folder.path() / "Aktuell.skt";
    fs::create_symlink(target, link);
    // A save through a symlink writes the file it points to, and the link stays a link.
    ASSERT_TRUE(vordix::saveFile(link, std::string("through the link")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(target), "through the link");
}

TEST(SafeSave, WithoutReplacingAnExistingFileOrLinkStaysAndTheSaveFailsWithEexist)
{
    TempFolder folder;
    const fs::path target = folder.path() / "Fehlerbericht.zip";
    const fs::path link = folder.path() / "link.zip";
    put(target, "old");
    fs::create_symlink(folder.path() / "nowhere", link);
    // The installer's own files neither follow a link nor replace it.
    for (const bool followLink : {true, false})
        for (const fs::path& taken : {target, link}) {
            SCOPED_TRACE(taken.filename().string() + (followLink ? "" : ", the link not followed"));
            const auto outcome =
                vordix::saveFile(taken, std::string("new"), {.replaceExisting = false, .followLink = followLink});
            EXPECT_EQ(outcome.result, SaveResult::NotWritten);
            EXPECT_EQ(outcome.error, EEXIST);
        }
    EXPECT_EQ(slurp(target), "old");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(filesIn(folder.path()), 2);
    // A free name saves as usual.
    ASSERT_TRUE(vordix::saveFile(folder.path() / "neu.zip", std::string("new"), {.replaceExisting = false}));
    EXPECT_EQ(slurp(folder.path() / "neu.zip"), "new");
}

namespace {

// A folder the user may not make files in, as the user meets it: its files
// (and the folder) the user's, the folder read and entered only.
struct ClosedFolder {
    // Hands the folder to the other user and leaves its owner only read and enter rights. The
    // destructor gives back all owner rights, so the folder can be written again afterwards.
    explicit ClosedFolder(const fs::path& folder) : path(folder)
    {
        testsupport::giveToUser(path);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    }
    ~ClosedFolder() { fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace); }
    fs::path path;
};

// Saves while an AsOtherUser object is alive, allowing the write in place.
vordix::SaveOutcome saveInPlace(const fs::path& target, const std::string& content)
{
    const testsupport::AsOtherUser user;
    return vordix::saveFile(target, content, {.inPlaceWhenFolderRefuses = true});
}

} // namespace

// The settings kept writable in a folder closed to new files: the content
// goes into the file itself, longer or shorter, and the file stays the same
// file; a file that may not be written, or one that is not there, fails as
// the folder refuses; without being asked nothing is written in place.
TEST(SafeSave, InAFolderClosedToNewFilesAWritableFileIsWrittenInPlaceWhenAsked)
{
    TempFolder folder;
    const fs::path target = folder.path() / "SKAT.ini";
    const fs::path locked = folder.path() / "gesperrt.ini";
    put(target, "[Software]\nalt=1\n");
    put(locked, "fest");
    const ClosedFolder closed(folder.path());
    ::chmod(locked.c_str(), 0444);
    struct stat before { };
    ASSERT_EQ(::stat(target.c_str(), &before), 0);

    // Without being asked, the save cannot make its temporary file: it fails with NotCreated and
    // EACCES, and the content stays.
    const auto unasked = [&] {
        const testsupport::AsOtherUser user;
        return vordix::saveFile(target, std::string("ungefragt"));
    }();
    EXPECT_EQ(unasked.result, SaveResult::NotCreated);
    EXPECT_EQ(unasked.error, EACCES);
    EXPECT_EQ(slurp(target), "[Software]\nalt=1\n");

    // The content is longer, shorter, empty and 70000 bytes in turn, and each one must replace the
    // last exactly.
    for (const std::string& text : {std::string("[Software]\nJürgen=länger als zuvor\n"), std::string("[S]\n"),
                                    std::string(), std::string(70000, 'x')}) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(saveInPlace(target, text));
        EXPECT_EQ(slurp(target), text);
    }
    struct stat after { };
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The same inode and mode show the file was rewritten where it is, not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);

    // A read-only file and a missing file both fail as the folder refuses. Afterwards the folder
    // still holds two files.
    const auto notWritable = saveInPlace(locked, "neu");
    EXPECT_EQ(notWritable.result, SaveResult::NotCreated);
    EXPECT_EQ(notWritable.error, EACCES);
    EXPECT_EQ(slurp(locked), "fest");
    const auto missing = saveInPlace(folder.path() / "neu.ini", "neu");
    EXPECT_EQ(missing.result, SaveResult::NotCreated);
    EXPECT_EQ(missing.error, EACCES);
    EXPECT_EQ(filesIn(folder.path()), 2);
}

// In a child process: a small disk of its own, full, mounted at the
// folder; the user's file in it, written in place.
void writeInPlaceOnAFullDisk(const fs::path& disk)
{
    const auto fail = [](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::_Exit(1);
    };
    // Gives the child its own mount namespace and makes "/" private recursively. It then mounts a
    // 64 KiB tmpfs over the folder.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("skat-full", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        fail("no disk of its own");
    const fs::path target = disk / "SKAT.ini";
    const std::string oldText = "[Software]\nalt=1\n";
    put(target, oldText);
    {
        // Writes up to 64 blocks of 4096 bytes, 256 KiB in all, which is more than the disk holds.
        // It stops once the stream fails, leaving the disk full.
        std::ofstream filler(disk / "voll", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler; ++i) {
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
            filler.flush();
        }
    }
    const ClosedFolder closed(disk);
    // In the child, failures are reported through the exit code and stderr. The in-place write
    // must fail with NotWritten and ENOSPC and leave the old text.
    const auto outcome = saveInPlace(target, std::string(20000, 'n'));
    if (outcome.result != SaveResult::NotWritten || outcome.error != ENOSPC)
        fail("not failed as a full disk");
    if (slurp(target) != oldText)
        fail("the old file changed");
    std::_Exit(0);
}

// On a full disk the write in place fails before a byte of the file changes.
TEST(SafeSave, AWriteInPlaceOnAFullDiskLeavesTheOldFile)
{
    // Skips without root or without mount namespaces.
    if (!testsupport::runAsRoot() || std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "a small disk of its own needs root and a mount namespace";
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    const fs::path disk = folder.path() / "Stick";
    fs::create_directory(disk);
    // Exit code 0 means every check in the child passed.
    EXPECT_EXIT(writeInPlaceOnAFullDisk(disk), testing::ExitedWithCode(0), "");
}
