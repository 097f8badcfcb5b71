#include "vordix/windows/DataFolderLock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// Taking a foreign lock file back is done by one start at a time, under a
// lock on the folder itself. Anyone who may read the folder may hold that
// one, so it is waited for this long at most.
constexpr int TAKE_BACK_ROUNDS = 40;
constexpr auto TAKE_BACK_PAUSE = std::chrono::milliseconds(50);

// A lock file that is not the user's to open: another account's, or a link
// put in its place.
bool notOurs(int error) { return error == EACCES || error == EPERM || error == ELOOP; }

int openFile(const std::filesystem::path& file, int flags)
{
    return ::open(file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool regularFile(int fd)
{
    struct stat status { };
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

void closeFile(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

std::optional<pid_t> lockOnFile(const std::filesystem::path& file)
{
    struct stat status { };
    if (::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    return DataFolderLock::lockingProcess(status.st_dev, status.st_ino);
}

} // namespace

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder_(std::move(folder))
{
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    state_ = take();
}

DataFolderLock::~DataFolderLock() { closeFile(fd_); } // the lock goes with it

DataFolderLock::State DataFolderLock::retry()
{
    if (state_ == State::HELD)
        return state_;
    // The file may have been replaced meanwhile (taken back by another start).
    struct stat opened {
    }, named{};
    if (fd_ >= 0
        && (::fstat(fd_, &opened) != 0 || ::stat(file().c_str(), &named) != 0 || opened.st_ino != named.st_ino
            || opened.st_dev != named.st_dev))
        closeFile(fd_);
    error_ = 0;
    state_ = take();
    return state_;
}

DataFolderLock::State DataFolderLock::take()
{
    if (fd_ < 0) {
        fd_ = openFile(file(), O_RDWR | O_CREAT);
        int error = errno;
        if (fd_ < 0 && notOurs(error)) {
            // Another account's file that the user may read locks all the same.
            fd_ = openFile(file(), O_RDONLY);
            if (fd_ < 0 && errno != ENOENT)
                error = errno;
        }
        if (fd_ < 0)
            return notOurs(error) ? takeBack() : unguarded(error);
        if (!regularFile(fd_)) {
            closeFile(fd_);
            return takeBack();
        }
    }
    return lockOpened();
}

DataFolderLock::State DataFolderLock::lockOpened()
{
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return State::HELD;
    return errno == EWOULDBLOCK ? State::HELD_ELSE : unguarded(errno);
}

DataFolderLock::State DataFolderLock::takeBack()
{
    // A copy of another account holds it: that copy keeps the folder.
    if (lockOnFile(file()))
        return State::HELD_ELSE;
    int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return unguarded(errno);
    int error = 0;
    for (int round = 0; round < TAKE_BACK_ROUNDS; ++round) {
        if (round > 0)
            std::this_thread::sleep_for(TAKE_BACK_PAUSE);
        error = ::flock(folderFd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (error != EWOULDBLOCK)
            break;
    }
    if (error != 0) {
        closeFile(folderFd);
        return unguarded(error);
    }

    State result = State::UNGUARDED;
    // Another start may have taken it back meanwhile: then it is the user's.
    fd_ = openFile(file(), O_RDWR);
    if (fd_ >= 0 && regularFile(fd_)) {
        result = lockOpened();
    } else if (closeFile(fd_); lockOnFile(file())) {
        result = State::HELD_ELSE;
    } else {
        // A new lock file of the user's, held before it takes the name; one
        // start at a time makes it (the folder's lock), so one name serves.
        const std::filesystem::path fresh = folder_ / "Skat.lock.neu";
        ::unlink(fresh.c_str()); // left by a start that was killed here
        int freshFd = openFile(fresh, O_RDWR | O_CREAT | O_EXCL);
        if (freshFd < 0) {
            result = unguarded(errno);
        } else if (::flock(freshFd, LOCK_EX | LOCK_NB) != 0 || ::rename(fresh.c_str(), file().c_str()) != 0) {
            result = unguarded(errno);
            ::unlink(fresh.c_str());
            closeFile(freshFd);
        } else {
            fd_ = freshFd;
            result = State::HELD;
        }
    }
    closeFile(folderFd); // lets the next start look
    return result;
}

DataFolderLock::State DataFolderLock::unguarded(int error)
{
    error_ = error;
    return State::UNGUARDED;
}

std::optional<uid_t> DataFolderLock::holder() const
{
    if (state_ != State::HELD_ELSE)
        return std::nullopt;
    const std::optional<pid_t> pid = lockOnFile(file());
    if (!pid || *pid <= 0)
        return std::nullopt;
    // "Uid:" with the real, effective, saved and file system ids.
    std::ifstream status("/proc/" + std::to_string(*pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) != 0)
            continue;
        std::istringstream ids(line.substr(4));
        unsigned long real = 0, effective = 0;
        if (ids >> real >> effective)
            return static_cast<uid_t>(effective);
    }
    return std::nullopt;
}

std::optional<pid_t> DataFolderLock::lockingProcess(dev_t device, ino_t inode, const char* locks)
{
    // Lines such as "1: FLOCK  ADVISORY  WRITE 23340 fe:00:5384121 0 EOF";
    // those with "->" wait for a lock and hold none.
    std::ifstream list(locks);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, where;
        long pid = 0;
        fields >> number >> kind;
        if (kind == "->")
            continue;
        fields >> advisory >> mode >> pid >> where;
        unsigned major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &node) == 3 && node == inode
            && major == ::major(device) && minor == ::minor(device))
            return static_cast<pid_t>(pid);
    }
    return std::nullopt;
}
