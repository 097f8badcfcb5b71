#pragma once
// Conversions between the program's wide paths and std::filesystem, always
// as UTF-8 and never through a locale: std::filesystem::path(std::wstring)
// converts through the C++ global locale, which the program leaves "C", and
// so throws on the first letter beyond ASCII. Every wide path meets the file
// system through this pair.
//
// A file name on disk need not be UTF-8; a byte that is not part of valid
// UTF-8 becomes a lone low surrogate (U+DC80 + byte) and turns back into
// that byte, so that a listed file can always be opened again.

#include <filesystem>
#include <string>
#include <string_view>

namespace vordix {

std::filesystem::path pathFromWide(std::wstring_view path);
std::wstring wideFromPath(const std::filesystem::path& path);

} // namespace vordix
