// The lock of the data folder holds when its file is not the user's: a
// lock file of root's (a start under sudo with the user's home) is taken
// back where nobody holds it, and root's copy that holds it keeps the
// folder. Only where no lock can be had is the folder left unguarded.
#include "tests/support/OtherUser.h"

#include "vordix/windows/DataFolderLock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;
using State = DataFolderLock::State;
using testsupport::AsOtherUser;

namespace {

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string contents(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the test compares before and after: the inode tells whether the file was replaced, the
// owner whether it was handed to the user.
struct Status {
    ino_t inode = 0;
    uid_t owner = 0;
    bool regular = false;
};

Status statusOf(const fs::path& file)
{
    struct stat status { };
    // lstat does not follow a link, so a symlink in the lock's place counts as not regular; on
    // failure every field keeps its zero default.
    if (::lstat(file.c_str(), &status) != 0)
        return {};
    return {status.st_ino, status.st_uid, S_ISREG(status.st_mode)};
}

} // namespace

TEST(DataFolderLock, ALockFileTheUserMayNotOpenStillKeepsToOneCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path base = fs::path(dir.path().toStdString());
    struct Row {
        const char* name;
        // Puts the lock file in place; may hold it (a copy of root's runs).
        std::function<void(const fs::path& folder, const fs::path& lock, int& heldFd)> prepare;
        // False makes the folder one the other user may only enter and read, where no lock file
        // can be made.
        bool folderIsTheUsers;
        State first;
        bool takenBack; // the lock file is the user's own afterwards
    };
    // A lock file made by the test process and closed to the user, as a file of root's would be.
    const auto rootsFile = [](const fs::path&, const fs::path& lock, int&) {
        std::ofstream(lock) << "";
        testsupport::closeToUser(lock);
    };
    const Row rows[] = {
        {"the user's own lock file",
         [](const fs::path&, const fs::path& lock, int&) {
             std::ofstream(lock) << "";
             testsupport::giveToUser(lock);
         },
         true, State::HELD, true},
        {"root's lock file, no copy holds it", rootsFile, true, State::HELD, true},
        {"root's lock file, root's copy holds it",
         [&](const fs::path& folder, const fs::path& lock, int& heldFd) {
             std::ofstream(lock) << "";
             heldFd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
             // An exclusive non-blocking flock held on its own descriptor stands for root's
             // running copy; heldFd is closed at the end of the row.
             ASSERT_EQ(::flock(heldFd, LOCK_EX | LOCK_NB), 0);
             rootsFile(folder, lock, heldFd);
         },
         true, State::HELD_ELSE, false},
        {"a link in the lock file's place",
         [&](const fs::path& folder, const fs::path& lock, int&) {
             std::ofstream(folder.parent_path() / "elsewhere") << "not the program's";
             // A symlink to a file outside the folder sits where the lock belongs; the row checks
             // that its target keeps its text and that a regular lock file takes its place.
             fs::create_symlink(folder.parent_path() / "elsewhere", lock);
         },
         true, State::HELD, true},
        {"root's lock file in a folder the user may not write", rootsFile, false, State::UNGUARDED, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own numbered folder under a name with ü, so rows never share a lock
        // file.
        const fs::path folder = base / ("Jürgen " + std::to_string(++n)) / "SKAT";
        fs::create_directories(folder);
        // The folder is the user's, or one the user may only read.
        if (row.folderIsTheUsers)
            testsupport::giveToUser(folder.parent_path());
        else
            for (fs::path up = folder; up.has_relative_path(); up = up.parent_path())
                fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
        const fs::path lock = folder / "Skat.lock";
        int heldFd = -1;
        row.prepare(folder, lock, heldFd);
        if (!row.folderIsTheUsers && !testsupport::runAsRoot())
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        // Taken before the lock runs, so rows that must leave the file alone can compare inodes.
        const Status before = statusOf(lock);
        {
            AsOtherUser user;
            // The optional lets the first lock be dropped mid-scope to see whether a later start
            // takes the folder.
            std::optional<DataFolderLock> first(std::in_place, folder);
            EXPECT_EQ(first->state(), row.first);
            if (row.first == State::HELD) {
                EXPECT_EQ(DataFolderLock(folder).state(), State::HELD_ELSE) << "a second start";
                first.reset();
                // While the first lock holds, a second one in the same process gets HELD_ELSE;
                // once the first is reset, a new one gets HELD.
                EXPECT_EQ(DataFolderLock(folder).state(), State::HELD) << "the next start after the first";
            }
            // Only a root run has a copy of root's, so only there must the holder be uid 0.
            if (row.first == State::HELD_ELSE && testsupport::runAsRoot()) {
                EXPECT_EQ(first->holder(), std::optional<uid_t>(0)) << "root's copy";
            }
            if (row.first == State::UNGUARDED) {
                // error() keeps the errno of the failed attempt, here EACCES for the folder that
                // cannot be written.
                EXPECT_EQ(first->error(), EACCES);
            }
        }
        const Status after = statusOf(lock);
        // A file taken back is regular and, in a root run, owned by the other user; otherwise an
        // unchanged inode shows the file was left in place.
        if (row.takenBack) {
            EXPECT_TRUE(after.regular);
            if (testsupport::runAsRoot()) {
                EXPECT_EQ(after.owner, testsupport::OTHER_USER_ID);
            }
        } else {
            EXPECT_EQ(after.inode, before.inode) << "left as it was";
        }
        if (fs::exists(folder.parent_path() / "elsewhere")) {
            EXPECT_EQ(contents(folder.parent_path() / "elsewhere"), "not the program's");
        }
        // Only the lock file remains in the folder: no extra file stays behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "nothing left beside";
        if (heldFd >= 0)
            ::close(heldFd);
        // The owner rights come back so the folder can be removed with the temporary directory.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    }
}

// The system's list of locks as /proc/locks gives it: a waiter holds nothing.
TEST(DataFolderLock, TheHolderOfALockIsFoundInTheSystemsList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path locks = fs::path(dir.path().toStdString()) / "locks";
    // The lines follow /proc/locks: id, class, mode, access, pid, then major:minor:inode with the
    // device in hex; the line with -> is a process waiting on lock 2.
    std::ofstream(locks) << "1: POSIX  ADVISORY  WRITE 812 08:01:1234 0 EOF\n"
                            "2: FLOCK  ADVISORY  WRITE 23340 fe:00:5384121 0 EOF\n"
                            "2: -> FLOCK  ADVISORY  WRITE 23341 fe:00:777 0 EOF\n";
    // Device fe:00 with inode 5384121 gives pid 23340, and 08:01 with 1234 gives 812; inode 777
    // appears only on the waiter's line, so no pid, and device 8:2 does not match 08:01.
    EXPECT_EQ(DataFolderLock::lockingProcess(makedev(0xfe, 0), 5384121, locks.c_str()), std::optional<pid_t>(23340));
    EXPECT_EQ(DataFolderLock::lockingProcess(makedev(8, 1), 1234, locks.c_str()), std::optional<pid_t>(812));
    EXPECT_EQ(DataFolderLock::lockingProcess(makedev(0xfe, 0), 777, locks.c_str()), std::nullopt) << "a waiter";
    EXPECT_EQ(DataFolderLock::lockingProcess(makedev(8, 2), 1234, locks.c_str()), std::nullopt) << "another disk";
}
