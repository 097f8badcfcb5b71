#pragma once
// The settings file read whole, with a guard on its size. The program keeps
// a few kilobytes there; a file far larger (a stray copy, a damaged disk)
// would be read, edited and written whole at every change of a setting,
// holding up the start and the end of the program for a minute. Such a file
// is moved aside unread, as the score sheet keeps one too large to read.

#include <cstdint>
#include <filesystem>
#include <string>

namespace vordix {

// Above this a settings file is moved aside unread. The program's own stays
// far below; up to this size a start that writes settings still takes well
// under a second more.
inline constexpr std::uintmax_t MAX_SETTINGS_FILE_SIZE = 8u * 1024 * 1024;

struct SettingsFileText {
    std::string text; // the whole file; empty when there is none, it is too large or may not be read
    bool tooLarge = false;
    // The file is there, but this user may not read it (another user's, as
    // one written by a run under sudo): it is moved aside unread too, never
    // written over.
    bool notReadable = false;
    // Where a file too large or not readable now lies
    // ("<name>.unlesbar[N]"); empty when it could not be moved, and stays
    // where it is, unread.
    std::filesystem::path keptAs;
    int moveError = 0; // errno of the move that failed
};

SettingsFileText readSettingsFile(const std::filesystem::path& file);

} // namespace vordix
