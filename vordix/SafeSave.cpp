#include "vordix/SafeSave.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vordix {

namespace {

std::atomic<SaveStepHook> stepHook{nullptr};

// 0, or the error a test's hook makes the step fail with.
int reached(SaveStep step)
{
    SaveStepHook hook = stepHook.load();
    return hook ? hook(step) : 0;
}

// A symbolic link stays a link: the file it names is the one replaced. A
// link to nowhere is replaced by the file.
fs::path fileToReplace(const fs::path& target, const SaveOptions& options)
{
    std::error_code error;
    if (!options.replaceExisting || !options.followLink || !fs::is_symlink(target, error))
        return target;
    const fs::path named = fs::canonical(target, error);
    return error ? target : named;
}

SaveOutcome failed(SaveResult result, int error) { return {result, error}; }

// The temporary file beside the target: removed again unless it became the
// target.
// The temporary file of a save of "name" is ".name." and six characters.
constexpr std::string_view TEMPORARY_MARK = "XXXXXX";

bool isTemporaryName(std::string_view name, std::string_view suffix)
{
    if (name.size() < 2 + suffix.size() + 1 + TEMPORARY_MARK.size() || name.front() != '.')
        return false;
    const std::string_view unique = name.substr(name.size() - TEMPORARY_MARK.size());
    const std::string_view target = name.substr(1, name.size() - 2 - TEMPORARY_MARK.size());
    const bool alphanumeric = unique.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                              == std::string_view::npos;
    return alphanumeric && name[name.size() - TEMPORARY_MARK.size() - 1] == '.' && target.size() > suffix.size()
           && target.substr(target.size() - suffix.size()) == suffix;
}

class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target)
    {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::string pattern =
            (folder / ("." + target.filename().string() + "." + std::string(TEMPORARY_MARK))).string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0)
            path_ = pattern;
    }
    ~TemporaryFile()
    {
        closeFile();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    // The descriptor now belongs to someone else (a FILE stream).
    void handOver() { fd_ = -1; }
    bool closeFile()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    // It is the target now.
    void keep() { path_.clear(); }

private:
    int fd_ = -1;
    fs::path path_;
};

void setMode(int fd, const fs::path& target, const SaveOptions& options)
{
    struct stat old { };
    const bool replacing = options.keepExistingMode && ::stat(target.c_str(), &old) == 0;
    ::fchmod(fd, replacing ? (old.st_mode & 07777) : static_cast<mode_t>(options.mode));
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The new name must reach the disk too; a folder that cannot be synced (some
// file systems refuse) leaves the file saved as far as this process can tell.
void syncFolder(const fs::path& target)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    reached(SaveStep::FolderSynced);
}

// Gives the temporary file the target's name; without replacing, only when
// no file has that name (in one step where the file system can).
bool moveIntoPlace(const fs::path& temporary, const fs::path& target, const SaveOptions& options)
{
    if (options.replaceExisting)
        return ::rename(temporary.c_str(), target.c_str()) == 0;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a link fails as well when the name is taken.
    if (::link(temporary.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(temporary.c_str());
    return true;
}

// The last two steps, once the temporary file is complete and on the disk.
SaveOutcome replaceTarget(TemporaryFile& file, const fs::path& target, const SaveOptions& options)
{
    if (!moveIntoPlace(file.path(), target, options))
        return failed(SaveResult::NotWritten, errno);
    file.keep();
    reached(SaveStep::Replaced);
    syncFolder(target);
    return {};
}

// Where the folder refuses a new file: the content written through the
// target itself. The room for it is reserved first (beyond the end without
// growing the file where the file system can), so that a full disk fails
// before a byte changes; then the content, the old rest cut off, the sync.
// A target that is no regular file, or that may not be written either,
// fails with the folder's error.
SaveOutcome writeInPlace(const fs::path& target, std::string_view content, int folderError)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failed(SaveResult::NotCreated, folderError);
    struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return failed(SaveResult::NotCreated, folderError);
    const auto size = static_cast<off_t>(content.size());
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            return failed(SaveResult::NotWritten, errno);
        if (const int error = ::posix_fallocate(fd, 0, size))
            return failed(SaveResult::NotWritten, error);
    }
    if (!writeAll(fd, content.data(), content.size()) || ::ftruncate(fd, size) != 0)
        return failed(SaveResult::NotWritten, errno);
    if (const int error = reached(SaveStep::Written))
        return failed(SaveResult::NotWritten, error);
    if (::fsync(fd) != 0)
        return failed(SaveResult::NotWritten, errno);
    if (const int error = reached(SaveStep::Synced))
        return failed(SaveResult::NotWritten, error);
    return {};
}

} // namespace

SaveStepHook setSaveStepHook(SaveStepHook hook) { return stepHook.exchange(hook); }

SaveCause saveCauseOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return SaveCause::DiskFull;
    case EROFS: return SaveCause::ReadOnlyDisk;
    case EACCES:
    case EPERM: return SaveCause::NoWriteRight;
    case ENOENT:
    case ENOTDIR: return SaveCause::NoFolder;
    default: return SaveCause::Other;
    }
}

SaveOutcome saveFile(const fs::path& requested, std::string_view content, const SaveOptions& options)
{
    const fs::path target = fileToReplace(requested, options);
    TemporaryFile file(target);
    if (file.fd() < 0) {
        const int error = errno;
        if (options.inPlaceWhenFolderRefuses && options.replaceExisting && (error == EACCES || error == EPERM))
            return writeInPlace(target, content, error);
        return failed(SaveResult::NotCreated, error);
    }
    setMode(file.fd(), target, options);
    if (const int error = reached(SaveStep::TemporaryCreated))
        return failed(SaveResult::NotWritten, error);
    const std::size_t half = content.size() / 2;
    if (!writeAll(file.fd(), content.data(), half))
        return failed(SaveResult::NotWritten, errno);
    if (const int error = reached(SaveStep::PartlyWritten))
        return failed(SaveResult::NotWritten, error);
    if (!writeAll(file.fd(), content.data() + half, content.size() - half))
        return failed(SaveResult::NotWritten, errno);
    if (const int error = reached(SaveStep::Written))
        return failed(SaveResult::NotWritten, error);
    if (::fsync(file.fd()) != 0)
        return failed(SaveResult::NotWritten, errno);
    if (const int error = reached(SaveStep::Synced))
        return failed(SaveResult::NotWritten, error);
    if (!file.closeFile())
        return failed(SaveResult::NotWritten, errno);
    return replaceTarget(file, target, options);
}

SaveOutcome saveFile(const fs::path& requested, const StreamWriter& write, const SaveOptions& options)
{
    const fs::path target = fileToReplace(requested, options);
    TemporaryFile file(target);
    if (file.fd() < 0)
        return failed(SaveResult::NotCreated, errno);
    setMode(file.fd(), target, options);
    std::FILE* stream = ::fdopen(file.fd(), "wb");
    if (stream == nullptr)
        return failed(SaveResult::NotCreated, errno);
    file.handOver();
    int error = reached(SaveStep::TemporaryCreated);
    bool written = error == 0 && write(stream);
    if (!written && error == 0)
        error = errno;
    written = written && std::fflush(stream) == 0 && !std::ferror(stream);
    if (written && (error = reached(SaveStep::Written)) != 0)
        written = false;
    written = written && ::fsync(::fileno(stream)) == 0;
    if (written && (error = reached(SaveStep::Synced)) != 0)
        written = false;
    if (!written && error == 0)
        error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!written || !closed)
        return failed(SaveResult::NotWritten, written ? errno : error);
    return replaceTarget(file, target, options);
}

SaveOutcome saveFileByPath(const fs::path& requested, const PathWriter& write, const SaveOptions& options)
{
    const fs::path target = fileToReplace(requested, options);
    TemporaryFile file(target);
    if (file.fd() < 0)
        return failed(SaveResult::NotCreated, errno);
    file.closeFile();
    if (const int error = reached(SaveStep::TemporaryCreated))
        return failed(SaveResult::NotWritten, error);
    if (!write(file.path()))
        return failed(SaveResult::NotWritten, 0);
    if (const int error = reached(SaveStep::Written))
        return failed(SaveResult::NotWritten, error);
    // The writer may have made a new file at the path and given it modes of
    // its own (a copy takes the source's): sync and set what lies there now.
    const int fd = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(SaveResult::NotWritten, errno);
    setMode(fd, target, options);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced)
        return failed(SaveResult::NotWritten, error);
    if (const int failure = reached(SaveStep::Synced))
        return failed(SaveResult::NotWritten, failure);
    return replaceTarget(file, target, options);
}

int removeInterruptedSaves(const fs::path& folder, std::string_view suffix, fs::file_time_type::duration minimumAge)
{
    int removed = 0;
    std::error_code error;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code entryError;
        if (!isTemporaryName(entry->path().filename().string(), suffix) || !entry->is_regular_file(entryError))
            continue;
        const fs::file_time_type written = entry->last_write_time(entryError);
        if (!entryError && now - written >= minimumAge && fs::remove(entry->path(), entryError))
            ++removed;
    }
    return removed;
}

} // namespace vordix
