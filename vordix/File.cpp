/*
 * Builds a file's path from its folder and name and converts it to a std::filesystem path.
 * isSameFile compares two files by their resolved paths. regularFileSize and readFileBytes report
 * failure as an empty optional, using error_code overloads and C stdio instead of exceptions.
 */
#include "vordix/File.h"

#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"

#include <algorithm>
#include <cstdio>
#include <memory>

VORDIX_FILE::VORDIX_FILE(const VORDIX_FOLDER& folder, std::wstring name) : folder_(folder), name_(std::move(name)) { }

std::wstring VORDIX_FILE::fullPath() const
{
    std::wstring folderPath = folder_.path();
    // An unset folder gives an empty result, not the bare name. For example, "/docs/" and "a.skt"
    // give "/docs/a.skt".
    return folderPath.empty() ? std::wstring() : folderPath + name_;
}

std::filesystem::path VORDIX_FILE::fsPath() const { return vordix::pathFromWide(fullPath()); }

bool VORDIX_FILE::isReadable() const { return WIN_FILEPATH::isReadable(*this); }

bool isSameFile(const VORDIX_FILE& a, const VORDIX_FILE& b)
{
    // Two files with empty names never count as the same, even against each other.
    if (a.name().empty() || b.name().empty())
        return false;
    const auto resolved = [](const VORDIX_FILE& file) {
        std::error_code error;
        // weakly_canonical resolves the existing part of the path. If it reports an error, lexical
        // normalisation is used instead, so "a/./b" and "a/b" still compare equal.
        const std::filesystem::path path = std::filesystem::weakly_canonical(file.fsPath(), error);
        return error ? file.fsPath().lexically_normal() : path;
    };
    return resolved(a) == resolved(b);
}

namespace vordix {

std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path)
{
    std::error_code error;
    // A missing path, a directory or a stat error all give nullopt.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return size;
}

std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::size_t limit)
{
    // The deleter closes the stream on every return path.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char block[1 << 14];
    while (bytes.size() < limit) {
        // Reads in blocks of at most 16384 bytes, clipped to what the limit leaves. A limit of
        // 20000 reads 16384 and then 3616. A limit of 0 reads nothing and returns an empty string.
        const std::size_t wanted = std::min(sizeof block, limit - bytes.size());
        const std::size_t got = std::fread(block, 1, wanted, in.get());
        bytes.append(block, got);
        // A short read means end of file or an error; ferror below tells the two apart.
        if (got < wanted)
            break;
    }
    // On a read error, bytes already read are discarded.
    if (std::ferror(in.get()))
        return std::nullopt;
    return bytes;
}

} // namespace vordix
