#pragma once
// SHA-256 of bytes and of a file's content, as 64 lower-case hex digits: how
// the installer tells whether a file it wrote still holds what it wrote.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vordix {

std::string contentDigest(std::string_view bytes);

// The digest of the file's content (a link is followed); none when the file
// cannot be read.
std::optional<std::string> fileDigest(const std::filesystem::path& file);

} // namespace vordix
