#pragma once
// An exclusive lock between the program's processes: a lock file beside
// the file it guards ("SKAT.ini.lock"), held by flock and named by its
// bytes, so that a folder whose name is not UTF-8 is locked where it lies.
// The lock file is removed before the lock is released, as QLockFile (which
// took the same name in earlier versions) does; a waiter that got a file no
// longer named so starts over, and a QLockFile never removes one that is
// held. Where the folder refuses a new file, the guarded file itself can be
// locked instead: a file that is written in place there (vordix/SafeSave.h)
// stays the same file for every process that locks it so.

#include <filesystem>

namespace vordix {

class FileLock {
public:
    // What the lock is held by: a lock file made for it and removed again,
    // or a file that is there and stays as it is.
    enum class On { NewLockFile, ExistingFile };
    // Waits until the lock is held, or until it cannot be had.
    explicit FileLock(std::filesystem::path lockFile, On on = On::NewLockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // errno of the step that failed; 0 while held.
    int error() const { return error_; }

private:
    std::filesystem::path file_;
    On on_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace vordix
