#include "vordix/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace vordix {

namespace {

// Renames the file to the first free "<name>.unlesbar[N]", never over
// another file; the new path, or empty and why.
fs::path moveAside(const fs::path& file, int& why)
{
    for (int n = 0; n < 1000; ++n) {
        fs::path aside = file;
        aside += ".unlesbar" + (n ? std::to_string(n) : std::string());
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS) {
            why = errno;
            return {};
        }
        // A file system that cannot refuse to replace: look first.
        std::error_code error;
        if (fs::exists(aside, error))
            continue;
        fs::rename(file, aside, error);
        why = error.value();
        return error ? fs::path() : aside;
    }
    why = EEXIST;
    return {};
}

} // namespace

SettingsFileText readSettingsFile(const fs::path& file)
{
    SettingsFileText read;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        std::error_code error;
        if (errno != ENOENT && errno != ENOTDIR && fs::exists(fs::symlink_status(file, error))) {
            read.notReadable = true;
            read.keptAs = moveAside(file, read.moveError);
        }
        return read;
    }
    struct stat info { };
    if (::fstat(::fileno(in.get()), &info) != 0 || info.st_size <= 0)
        return read;
    if (static_cast<std::uintmax_t>(info.st_size) > MAX_SETTINGS_FILE_SIZE) {
        read.tooLarge = true;
        read.keptAs = moveAside(file, read.moveError);
        return read;
    }
    // In one read: a large file is read once, quickly.
    read.text.resize(static_cast<std::size_t>(info.st_size));
    read.text.resize(std::fread(read.text.data(), 1, read.text.size(), in.get()));
    return read;
}

} // namespace vordix
