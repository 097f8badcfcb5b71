#pragma once
// Where the installer layer keeps things. Run as root it installs for the
// whole system, else for the user:
//
//                      user                                 root
//   installed files    ~/.local/opt/skat                    /opt/skat
//   installed products $XDG_DATA_HOME/skat-setup/products.ini  /var/lib/skat-setup/products.ini
//                      (~/.local/share when unset)
//   menu entries       $XDG_DATA_HOME/applications          /usr/local/share/applications
//   launcher           ~/.local/bin                         /usr/local/bin
//
// SKAT_SETUP_PER_USER=1 installs for the user also when run as root.
// SKAT_SETUP_ROOT, when set, is put in front of the system paths (staged
// installs and tests that run as root).

#include <filesystem>
#include <string>

namespace setup {

bool systemWideInstall();
std::filesystem::path installFolder();
// Where an install for this user goes (~/.local/opt/skat), also as root.
std::filesystem::path userInstallFolder();
std::filesystem::path productRegistryFile();
// A folder above the products file that no install makes or takes away:
// the home for the user's, the system's root (or SKAT_SETUP_ROOT) for the
// system's records.
std::filesystem::path productRegistryAnchor();
// The files an install of a product made, one path a line, beside the
// products file.
std::filesystem::path installedFilesList(const std::string& productCode);
std::filesystem::path applicationsFolder();
std::filesystem::path launcherFolder();
// $TMPDIR, else /tmp.
std::filesystem::path temporaryBase();

} // namespace setup
