#include "setup/ProductRegistry.h"

#include "vordix/SafeSave.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace setup {

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Values are written on one line: line breaks would start a new key.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

void sortDeepestFirst(std::vector<fs::path>& folders)
{
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
}

ProductRegistry::ProductRegistry(fs::path file, fs::path anchor)
    : file_(std::move(file))
    , anchor_(std::move(anchor)) { }

ProductRegistry::FoldersLock::FoldersLock(const ProductRegistry& registry)
{
    if (registry.anchor_.empty())
        return;
    fd_ = ::open(registry.anchor_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
        }
}

ProductRegistry::FoldersLock::~FoldersLock()
{
    if (fd_ >= 0)
        ::close(fd_); // unlocks
}

bool ProductRegistry::read(std::vector<InstalledProduct>& products) const
{
    products.clear();
    std::error_code error;
    if (!fs::exists(file_, error))
        return !error;
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    products = parse(text.str());
    return true;
}

std::vector<InstalledProduct> ProductRegistry::parse(std::string_view text)
{
    std::vector<InstalledProduct> products;
    InstalledProduct* current = nullptr;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string line = trimmed(std::string(text.substr(at, end - at)));
        at = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            products.push_back({});
            current = &products.back();
            current->productCode = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (!current || equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (key == "ProductName")
            current->productName = value;
        else if (key == "VersionString")
            current->versionString = value;
        else if (key == "ProductLanguage")
            current->productLanguage = value;
        else if (key == "InstallLocation")
            current->installLocation = value;
    }
    return products;
}

std::string ProductRegistry::format(const std::vector<InstalledProduct>& products)
{
    std::ostringstream text;
    for (const InstalledProduct& p : products) {
        text << '[' << oneLine(p.productCode) << "]\n"
             << "ProductName=" << oneLine(p.productName) << '\n'
             << "VersionString=" << oneLine(p.versionString) << '\n'
             << "ProductLanguage=" << oneLine(p.productLanguage) << '\n'
             << "InstallLocation=" << oneLine(p.installLocation) << "\n\n";
    }
    return text.str();
}

vordix::SaveOutcome ProductRegistry::write(const std::vector<InstalledProduct>& products) const
{
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    return vordix::saveFile(file_, format(products));
}

void (*ProductRegistry::Lock::betweenFolderAndLock)() = nullptr;

ProductRegistry::Lock::Lock(const ProductRegistry& registry)
{
    // A removal that ends takes the lock file and its folder away while it
    // holds the lock: another process may find the folder gone before it
    // opens the file, or wait for a lock on a file that no longer has its
    // name. Either starts over with the file that stands there now.
    const std::string lockFile = registry.file().string() + ".lock";
    for (int attempt = 0; attempt < 100; ++attempt) {
        {
            const FoldersLock folders(registry);
            std::error_code error;
            std::vector<fs::path> missing;
            for (fs::path folder = registry.file().parent_path();
                 !folder.empty() && folder != folder.parent_path() && !fs::exists(fs::symlink_status(folder, error));
                 folder = folder.parent_path())
                missing.push_back(folder);
            // Made one by one, the outermost first: made_ names exactly the
            // folders this lock made, also those of an attempt before that
            // another process left when it took the lock file away, the
            // deepest first also when an attempt makes more of them than the
            // one before.
            for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
                if (fs::create_directory(*it, error) && std::find(made_.begin(), made_.end(), *it) == made_.end()) {
                    made_.push_back(*it);
                    sortDeepestFirst(made_);
                }
                // A folder that cannot be made (a home the user may not
                // write) is told as such; only a folder another process
                // took away meanwhile (ENOENT) starts over.
                if (error && error.value() != ENOENT) {
                    error_ = error.value();
                    unmadeFolder_ = *it;
                    return;
                }
                if (error)
                    break;
            }
            fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd_ < 0) {
                error_ = errno;
                if (error_ == ENOENT)
                    continue;
                return;
            }
        }
        if (betweenFolderAndLock)
            betweenFolderAndLock();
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
        if (::fstat(fd_, &held) == 0 && ::stat(lockFile.c_str(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            error_ = 0;
            return;
        }
        error_ = ENOENT;
        ::close(fd_);
        fd_ = -1;
    }
}

void ProductRegistry::Lock::removeFile(const ProductRegistry& registry) const
{
    if (fd_ >= 0)
        ::unlink((registry.file().string() + ".lock").c_str());
}

ProductRegistry::Lock::~Lock()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

} // namespace setup
