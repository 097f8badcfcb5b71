#pragma once
// The menu entry of the installed game (freedesktop.org desktop entry): the
// desktop's menus and launchers start the game through it, with its icon.

#include <filesystem>
#include <string>

namespace setup {

// The entry's file name in the applications folder (vendor prefix first, as
// freedesktop.org's menu rules ask).
inline constexpr const char* DESKTOP_ENTRY_FILE = "quorvenel-skat.desktop";
// The program the entry starts and its icon, inside the install folder.
inline constexpr const char* LAUNCHER_IN_INSTALL_FOLDER = "bin/skat";
inline constexpr const char* ICON_IN_INSTALL_FOLDER = "skat.png";

// The entry for a game installed in installFolder.
std::string desktopEntryText(const std::filesystem::path& installFolder);

// A path as the one argument of an Exec key: quoted when it holds a
// reserved character, with '"', '`', '$' and '\' escaped inside the quotes
// and '%' doubled.
std::string execArgument(const std::string& path);
// The Exec value that starts the program: its path as the one argument,
// or, where the path cannot stand in the entry (not UTF-8, or holding '%'),
// a shell that is given the path's bytes as printf escapes.
std::string execLine(const std::string& program);
// A text as a value of type string: '\' and the line breaks escaped.
std::string stringValue(const std::string& text);

} // namespace setup
