#pragma once
// The installed products, one INI section per product code:
//
//   [{6B3C1E0A-...}]
//   ProductName=Skat
//   VersionString=9.0.4.45
//   ProductLanguage=1031
//   InstallLocation=/home/user/.local/opt/skat
//
// Writers hold an exclusive lock on "<file>.lock" while they read, change
// and write, and while they take the file, its lock and their folder away;
// the file is replaced by a complete new one (temporary file, fsync,
// rename), so readers never see half a file and need no lock. The folders
// above the file are made for the lock and taken away with the last product
// only under a short lock on a folder above them that Setup never takes
// away (the anchor): two processes never make and take away the same
// folders at once, and each knows which of them it made.

#include "vordix/SafeSave.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// Folders that all lie on one path to a file, put the deepest first (the
// longer name is the deeper folder), as they are taken away.
void sortDeepestFirst(std::vector<std::filesystem::path>& folders);

struct InstalledProduct {
    std::string productCode;
    std::string productName;
    std::string versionString;
    std::string productLanguage;
    std::string installLocation;
};

class ProductRegistry {
public:
    // anchor: a folder above the file that no install makes (empty: none).
    explicit ProductRegistry(std::filesystem::path file, std::filesystem::path anchor = {});

    // A missing file is an empty registry; false when the file exists but
    // can't be read. Lines that are not "key=value" or "[section]" are
    // skipped.
    bool read(std::vector<InstalledProduct>& products) const;
    // Creates the folder when missing; fails when the file could not be
    // written completely (the old one then stays).
    vordix::SaveOutcome write(const std::vector<InstalledProduct>& products) const;

    // The file's text and back; line breaks inside a value become blanks.
    static std::vector<InstalledProduct> parse(std::string_view text);
    static std::string format(const std::vector<InstalledProduct>& products);

    const std::filesystem::path& file() const { return file_; }

    // Held while the folders above the file are made or taken away; not
    // held when there is no anchor or it can't be opened.
    class FoldersLock {
    public:
        explicit FoldersLock(const ProductRegistry& registry);
        FoldersLock(const FoldersLock&) = delete;
        FoldersLock& operator=(const FoldersLock&) = delete;
        ~FoldersLock();

    private:
        int fd_ = -1;
    };

    // Exclusive lock for a read-change-write; released by the destructor.
    class Lock {
    public:
        explicit Lock(const ProductRegistry& registry);
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();
        bool held() const { return fd_ >= 0; }
        // errno of the step that failed when it is not held.
        int error() const { return error_; }
        // Removes the lock file while it is held, so that every process that
        // waited for it starts over (with the folder, when that is gone too).
        void removeFile(const ProductRegistry& registry) const;
        // The folders made for the lock file, the deepest first.
        const std::vector<std::filesystem::path>& madeFolders() const { return made_; }
        // The folder of the lock file's path that could not be made, when
        // that is why the lock is not held.
        const std::filesystem::path& unmadeFolder() const { return unmadeFolder_; }

        // For tests: runs after the lock file was opened and before it is
        // locked, where another process may take it and its folder away.
        static void (*betweenFolderAndLock)();

    private:
        int fd_ = -1;
        int error_ = 0;
        std::vector<std::filesystem::path> made_;
        std::filesystem::path unmadeFolder_;
    };

private:
    std::filesystem::path file_;
    std::filesystem::path anchor_;
};

} // namespace setup
