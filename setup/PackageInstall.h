#pragma once
// The installer helper ("msiexec"): installs a package for the user (or, as
// root, for the system), and removes an installed product again.
//
//   msiexec /I <package> [REINSTALL=ALL] [REINSTALLMODE=<mode>] [/q]
//   msiexec /X <product code> [/q]
//
// Installing unpacks the package's files into a private staging folder
// (mkdtemp, mode 0700) and copies them into place one by one (temporary
// file and rename). A first install and REINSTALL=ALL copy every file; the
// same version again repairs: it copies back only files that are missing or
// whose content differs. Another version without REINSTALL=ALL is refused.
// With the files go a copy of the helper (bin/msiexec in the install folder,
// for the removal), the game's menu entry and a launcher "skat" on the
// user's path (see InstallPlaces.h). The helper records every file it wrote,
// with the digest of its content, and every folder it made, beside the
// installed products. It never replaces a file (or link) that an install of
// the product did not write: finding one at a place of its own, it stops
// before writing anything and names it. The removal takes away the recorded
// files that still hold what was written, then the recorded folders that
// are empty, and says when it is done (not with /q). The user's own files
// (score sheets, settings, anything else) stay.

#include <filesystem>
#include <string>
#include <vector>

namespace setup {

// The installer's exit codes.
enum InstallerExitCode : int {
    INSTALL_SUCCESS = 0,
    INSTALL_USER_EXIT = 1602,
    INSTALL_FAILURE = 1603,
    INSTALL_UNKNOWN_PRODUCT = 1605,
    INSTALL_PACKAGE_OPEN_FAILED = 1619,
    INSTALL_PRODUCT_VERSION = 1638,
    INSTALL_INVALID_COMMAND_LINE = 1639,
    INSTALL_SUCCESS_REBOOT_INITIATED = 1641,
    INSTALL_SUCCESS_REBOOT_REQUIRED = 3010,
};

// A process ends with 8 bits of status, too few for the installer's codes:
// the helper ends with a small status that stands for its code (0 for 0,
// 2 for 1602, 3 for 1603, 5 for 1605, 19 for 1619, 38 for 1638, 39 for
// 1639, 41 for 1641, 10 for 3010; any other code as 3), and the caller reads
// it back.
int processStatusOf(int installerCode);
int installerCodeOf(int processStatus);

// The installer's text for an exit code, German like the rest of Setup.
std::string installerExitText(int code);

// The helper is Setup itself, started under this name.
inline constexpr const char* HELPER_NAME = "msiexec";

// Whether the helper's arguments ask for a quiet run (/q, /qn, --QUIET):
// no message box at all, its failures on standard error alone.
bool quietHelperRun(const std::vector<std::string>& arguments);

// Runs the helper on its arguments (without the program name); a failure is
// shown through the message sink. helperProgram is the file that is kept in
// the install folder as the helper for the removal (Setup's own file, of
// which only the program is kept). Returns an exit code above.
int runInstallerHelper(const std::vector<std::string>& arguments, const std::filesystem::path& helperProgram);

} // namespace setup
