// The lock between the program's processes, held by a lock file of its own
// or by a file that is there: while it is held no other open of the file
// gets it; released, the lock file is gone and a file that was there stays.

#include "TempFolder.h"

#include "vordix/FileLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether another open of the file could take the lock now.
bool lockable(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

} // namespace

TEST(FileLock, HeldByItsOwnLockFileOrByAFileThatIsThere)
{
    TempFolder folder;
    const fs::path settings = folder.path() / "SKAT.ini";
    std::ofstream(settings) << "[Software]\n";
    {
        const vordix::FileLock lock(fs::path(settings) += ".lock");
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(lockable(fs::path(settings) += ".lock"));
    }
    EXPECT_FALSE(fs::exists(fs::path(settings) += ".lock"));
    {
        const vordix::FileLock lock(settings, vordix::FileLock::On::ExistingFile);
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(lockable(settings));
    }
    EXPECT_TRUE(lockable(settings));
    EXPECT_TRUE(fs::exists(settings));
    const vordix::FileLock none(folder.path() / "fehlt.ini", vordix::FileLock::On::ExistingFile);
    EXPECT_FALSE(none.held());
    EXPECT_EQ(none.error(), ENOENT);
    EXPECT_FALSE(fs::exists(folder.path() / "fehlt.ini"));
}
