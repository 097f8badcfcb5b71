/*
 * Keeps mail attachments as files: attachments given as bytes are written into a fresh private
 * subfolder of a per-user cache folder, while existing files are referenced in place. Both kinds
 * go into the attachments map keyed by path, with a flag that is true for a written copy and false
 * for the caller's own file. clearMailCache removes cache subfolders older than a given age.
 */
#include "vordix/windows/3rdparty/MailMessage.h"

#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string cacheHome()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only an absolute XDG_CACHE_HOME is taken; otherwise $HOME/.cache is used, or /tmp/.cache
    // when HOME is unset or empty.
    if (cache && cache[0] == '/')
        return cache;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache";
}

} // namespace

std::string mailCacheFolder() { return cacheHome() + "/Skat/Mail"; }

std::string newMailCacheFolder()
{
    const std::string root = mailCacheFolder();
    if (!WIN_FILEPATH::createFolderTree(vordix::wideFromPath(root)))
        throw std::domain_error("Attachment file cannot be written!");
    std::string pattern = root + "/XXXXXX";
    // mkdtemp replaces the six X's in place and creates the folder with mode 0700, so each call
    // gets a folder of its own.
    if (!::mkdtemp(pattern.data()))
        throw std::domain_error("Attachment file cannot be written!");
    return pattern;
}

void clearMailCache(long olderThanSeconds)
{
    std::error_code error;
    const auto limit = fs::file_time_type::clock::now() - std::chrono::seconds(olderThanSeconds);
    // Errors are collected, not thrown: a missing cache folder gives an empty loop, and entries
    // whose time cannot be read are kept.
    for (const fs::directory_entry& entry : fs::directory_iterator(mailCacheFolder(), error)) {
        std::error_code timeError;
        const auto written = fs::last_write_time(entry.path(), timeError);
        if (!timeError && written < limit)
            fs::remove_all(entry.path(), timeError);
    }
}

std::string safeFileName(const std::string& shownName)
{
    // Only the last path component is kept, so "a/b:c.txt" becomes "b:c.txt" here and then
    // "b_c.txt" below.
    std::string name = fs::path(shownName).filename().string();
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == '/' || c == '\\' || c == ':' || c == '"')
            c = '_';
    // Names that would be empty or would refer to a folder itself get a fixed fallback.
    if (name.empty() || name == "." || name == "..")
        name = "Anhang";
    return name;
}

void MailMessage::addAttachmentFile(const std::string& path, const std::string& shownName)
{
    struct stat info { };
    // stat follows symbolic links, so a link to a regular file is accepted; folders and missing
    // paths throw.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw std::domain_error("Attachment file does not exist!");
    attachments[path] = {shownName, false};
}

void MailMessage::addAttachmentData(const std::string& shownName, const unsigned char* data, size_t size)
{
    const std::string path = newMailCacheFolder() + "/" + safeFileName(shownName);
    // O_EXCL and O_NOFOLLOW refuse an existing file or link at that name; the file is readable by
    // the user only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    size_t done = 0;
    // write may write fewer bytes than asked, so the loop continues from done; a result of zero or
    // less ends it as a failure.
    while (ok && done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(path.c_str());
        throw std::domain_error("Attachment file cannot be written!");
    }
    // A second attachment with the same path replaces the first entry.
    attachments[path] = {shownName, true};
}
