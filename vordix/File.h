#pragma once
// A framework file: a folder plus a file name inside it. A value: reading
// and writing open their own streams.

#include "vordix/Folder.h"

#include <filesystem>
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
