#pragma once
// Files the user may not read, and a folder the user may not write in, as
// they are met: a list or a settings file written by a run under sudo (owned
// by root, mode 600), a folder made read-only. Tests run as root here and
// there: root reads and writes everything, so while an AsOtherUser lives the
// calling thread reaches files as the user "nobody" (65534) does, without
// root's rights over files. Run as any other user, the thread stays that
// user, and the files are closed to it by their mode alone.

#include <filesystem>
#include <sys/fsuid.h>
#include <system_error>
#include <unistd.h>

namespace testsupport {

inline constexpr unsigned OTHER_USER_ID = 65534;

inline bool runAsRoot() { return ::geteuid() == 0; }

// Only for the calling thread, as the file system ids are each thread's own.
class AsOtherUser {
public:
    AsOtherUser()
    {
        if (!runAsRoot())
            return;
        ::setfsgid(OTHER_USER_ID);
        ::setfsuid(OTHER_USER_ID);
    }
    ~AsOtherUser()
    {
        if (!runAsRoot())
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    AsOtherUser(const AsOtherUser&) = delete;
    AsOtherUser& operator=(const AsOtherUser&) = delete;
};

// Hands the folder and all in it to the user (as root; else it is the
// user's already), with the folders above it open to pass through.
inline void giveToUser(const std::filesystem::path& folder)
{
    if (!runAsRoot())
        return;
    std::error_code error;
    for (std::filesystem::path up = folder.parent_path(); up.has_relative_path(); up = up.parent_path())
        std::filesystem::permissions(up, std::filesystem::perms::others_exec, std::filesystem::perm_options::add,
                                     error);
    (void)::chown(folder.c_str(), OTHER_USER_ID, OTHER_USER_ID);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        (void)::lchown(entry.path().c_str(), OTHER_USER_ID, OTHER_USER_ID);
}

// The file as one written by a run under sudo: root's, mode 600 (run as
// another user: the user's own with no rights at all, which closes it the
// same way).
inline void closeToUser(const std::filesystem::path& file)
{
    using std::filesystem::perms;
    if (runAsRoot()) {
        (void)::chown(file.c_str(), 0, 0);
        std::filesystem::permissions(file, perms::owner_read | perms::owner_write,
                                     std::filesystem::perm_options::replace);
    } else {
        std::filesystem::permissions(file, perms::none, std::filesystem::perm_options::replace);
    }
}

// Opens the file to everyone again, so the test can read what became of it
// and remove it.
inline void openAgain(const std::filesystem::path& file)
{
    using std::filesystem::perms;
    std::error_code error;
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write, std::filesystem::perm_options::add,
                                 error);
}

} // namespace testsupport
