#pragma once
// A framework file: a folder plus a file name inside it. A value: reading
// and writing open their own streams.

#include "vordix/Folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

class VORDIX_FILE {
public:
    VORDIX_FILE() = default;
    VORDIX_FILE(const VORDIX_FOLDER& folder, std::wstring name);

    const VORDIX_FOLDER& folder() const { return folder_; }
    const std::wstring& name() const { return name_; }
    void setFolder(const VORDIX_FOLDER& folder) { folder_ = folder; }
    void setName(std::wstring name) { name_ = std::move(name); }

    // The folder's path followed by name; empty when the folder has no
    // platform path.
    std::wstring fullPath() const;
    std::filesystem::path fsPath() const;

    // Whether the file can be opened for reading.
    bool isReadable() const;

private:
    VORDIX_FOLDER folder_;
    std::wstring name_;
};

// Whether two files are one on disk, however their paths are spelt (false
// when either has no name).
bool isSameFile(const VORDIX_FILE& a, const VORDIX_FILE& b);

namespace vordix {

// The size of a regular file; nothing when there is none at the path (a
// pipe or a device has no size to go by, and may never end).
std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path);

// The bytes of a file, at most limit of them from its start; nothing when it
// cannot be opened or read. The path's bytes go to the system as they are,
// whatever a toolkit would make of a name that is not UTF-8.
std::optional<std::string> readFileBytes(const std::filesystem::path& path,
                                         std::size_t limit = std::numeric_limits<std::size_t>::max());

} // namespace vordix
