/*
 * Derives every install location from the effective user, the home folder and a few environment
 * variables. An install is system-wide when run with effective uid 0, unless SKAT_SETUP_PER_USER
 * is "1". SKAT_SETUP_ROOT, when set, is put in front of each system path.
 */
#include "setup/InstallPlaces.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace setup {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give "", so callers treat them the same way.
    return value ? value : "";
}

fs::path home()
{
    // The home folder comes from $HOME, else from the password entry, else /tmp.
    std::string h = variable("HOME");
    if (h.empty())
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            h = entry->pw_dir;
    return h.empty() ? fs::path("/tmp") : fs::path(h);
}

fs::path systemPath(const char* path)
{
    const std::string root = variable("SKAT_SETUP_ROOT");
    // relative_path drops the leading '/', so "/opt/skat" under the root "/stage" becomes
    // "/stage/opt/skat". Appending the absolute path directly would replace the root instead.
    return root.empty() ? fs::path(path) : fs::path(root) / fs::path(path).relative_path();
}

// $XDG_DATA_HOME, else ~/.local/share.
fs::path userDataFolder()
{
    const std::string data = variable("XDG_DATA_HOME");
    // A relative $XDG_DATA_HOME is ignored.
    return !data.empty() && data.front() == '/' ? fs::path(data) : home() / ".local" / "share";
}

} // namespace

bool systemWideInstall() { return geteuid() == 0 && variable("SKAT_SETUP_PER_USER") != "1"; }

fs::path installFolder() { return systemWideInstall() ? systemPath("/opt/skat") : userInstallFolder(); }

fs::path userInstallFolder() { return home() / ".local" / "opt" / "skat"; }

fs::path productRegistryFile()
{
    if (systemWideInstall())
        return systemPath("/var/lib/skat-setup/products.ini");
    return userDataFolder() / "skat-setup" / "products.ini";
}

fs::path productRegistryAnchor()
{
    if (systemWideInstall())
        return systemPath("/");
    const fs::path records = productRegistryFile();
    const std::string h = home().string();
    // This is a prefix test. Records kept under the home folder are anchored at home; records kept
    // elsewhere (XDG_DATA_HOME=/data/x) are anchored at their root, "/".
    return records.string().rfind(h + "/", 0) == 0 ? home() : records.root_path();
}

fs::path installedFilesList(const std::string& productCode)
{
    return productRegistryFile().parent_path() / (productCode + ".files");
}

fs::path applicationsFolder()
{
    return systemWideInstall() ? systemPath("/usr/local/share/applications") : userDataFolder() / "applications";
}

fs::path launcherFolder() { return systemWideInstall() ? systemPath("/usr/local/bin") : home() / ".local" / "bin"; }

fs::path temporaryBase()
{
    const std::string tmp = variable("TMPDIR");
    return !tmp.empty() && tmp.front() == '/' ? fs::path(tmp) : fs::path("/tmp");
}

} // namespace setup
