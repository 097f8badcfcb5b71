/*
 * Passes wide paths to and from std::filesystem as raw bytes, keeping non-UTF-8 name bytes as
 * escapes both ways.
 */
#include "vordix/Utf8Path.h"

#include "vordix/Utf8.h"

namespace vordix {

std::filesystem::path pathFromWide(std::wstring_view path) { return std::filesystem::path(toUtf8Bytes(path)); }

std::wstring wideFromPath(const std::filesystem::path& path) { return fromUtf8Bytes(path.native()); }

} // namespace vordix
