#pragma once
// The lock that makes a process the one copy of the program for a data
// folder: an OS lock (flock) on "Skat.lock" in the folder, which ends with
// the process however it ends, a kill included.
//
// A lock file the user may not open (root's, mode 600, after a start under
// sudo with the user's home) must not switch the guard off: where no process
// holds it and the folder may be written, the file is taken back (a new one
// of the user's put in its place); where another account's process holds it,
// that account is named. Only a folder where no lock can be had at all (a
// file system without locks, a lock file that cannot be replaced) leaves the
// folder unguarded, and the caller says so.

#include <filesystem>
#include <optional>
#include <sys/types.h>

class DataFolderLock {
public:
    enum class State {
        HELD,      // this process is the one copy for the folder
        HELD_ELSE, // another process holds it
        UNGUARDED  // no lock can be had here (see error())
    };

    // Tries to take the lock (the folder is made when missing).
    explicit DataFolderLock(std::filesystem::path folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Tries again unless held: a later start that waits for the running copy
    // to end.
    State retry();

    // errno of the step that left the folder unguarded; 0 otherwise.
    int error() const { return error_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / "Skat.lock"; }

    // The account of the process that holds the folder, as far as the
    // system tells it (/proc/locks); none when nobody else holds it or it
    // cannot be told.
    std::optional<uid_t> holder() const;

    // Whether any process holds a lock on the file with that device and
    // inode, and which (0 when it is not told); for tests, the system's
    // list of locks may be given.
    static std::optional<pid_t> lockingProcess(dev_t device, ino_t inode, const char* locks = "/proc/locks");

private:
    State take();
    State lockOpened();
    State takeBack();
    State unguarded(int error);

    std::filesystem::path folder_;
    int fd_ = -1;
    State state_ = State::UNGUARDED;
    int error_ = 0;
};
