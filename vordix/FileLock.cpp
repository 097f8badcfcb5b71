#include "vordix/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vordix {

FileLock::FileLock(std::filesystem::path lockFile, On on) : file_(std::move(lockFile)), on_(on)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // flock needs no right to write: a file that is there is only read.
        fd_ = on_ == On::NewLockFile ? ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)
                                     : ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
        struct stat held {
        }, named{};
        if (::fstat(fd_, &held) == 0 && ::stat(file_.c_str(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            error_ = 0;
            return;
        }
        // The holder before removed (or replaced) the file meanwhile.
        ::close(fd_);
        fd_ = -1;
    }
    error_ = EAGAIN;
}

FileLock::~FileLock()
{
    if (fd_ < 0)
        return;
    if (on_ == On::NewLockFile)
        ::unlink(file_.c_str());
    ::close(fd_);
}

} // namespace vordix
