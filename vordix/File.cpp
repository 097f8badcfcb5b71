#include "vordix/File.h"

#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"

VORDIX_FILE::VORDIX_FILE(const VORDIX_FOLDER& folder, std::wstring name) : folder_(folder), name_(std::move(name)) { }

std::wstring VORDIX_FILE::fullPath() const
{
    std::wstring folderPath = folder_.path();
    return folderPath.empty() ? std::wstring() : folderPath + name_;
}

std::filesystem::path VORDIX_FILE::fsPath() const { return vordix::pathFromWide(fullPath()); }

bool VORDIX_FILE::isReadable() const { return WIN_FILEPATH::isReadable(*this); }

bool isSameFile(const VORDIX_FILE& a, const VORDIX_FILE& b)
{
    if (a.name().empty() || b.name().empty())
        return false;
    const auto resolved = [](const VORDIX_FILE& file) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::weakly_canonical(file.fsPath(), error);
        return error ? file.fsPath().lexically_normal() : path;
    };
    return resolved(a) == resolved(b);
}
