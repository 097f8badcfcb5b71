#pragma once
// Why the installer could not write, read or remove a place, told in German
// like the rest of Setup: the file that stands where a folder has to be, or
// the system's cause (no permission, a full disk).

#include <filesystem>
#include <string>

namespace setup {

// The file (or link to nowhere) standing at a place above `path` where a
// folder has to be; empty when every place above it is a folder or missing.
std::filesystem::path fileWhereAFolderGoes(const std::filesystem::path& path);

// ": " and the cause of a failed call on `path` with errno `errorNumber`,
// ready to stand before the sentence's full stop; empty when nothing is
// known (errorNumber 0 and no file in the way).
std::string causeOf(const std::filesystem::path& path, int errorNumber);

} // namespace setup
