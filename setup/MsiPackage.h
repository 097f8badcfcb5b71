#pragma once
// What the installer reads of an install package: its product code, name,
// language and version from the Property table, and its files from the
// cabinets it carries (libmsi and libgcab, see MsiLibrary.h).

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace setup {

struct MsiVersion {
    std::array<int, 4> parts{};
    std::string text;
};

struct MsiPackageInfo {
    std::string productCode;
    std::string productName;
    std::string productLanguage;
    MsiVersion version;
};

// "major.minor.build.revision": missing parts stay 0. Each part is a run of
// digits of at most 65535; false (and the rest left 0) at the first part that
// is not.
bool parseVersion(const std::string& text, MsiVersion& version);
// a older than b, part by part.
bool versionLess(const MsiVersion& a, const MsiVersion& b);
bool versionEqual(const MsiVersion& a, const MsiVersion& b);

// Product codes are GUIDs: compared without case.
bool sameProductCode(const std::string& a, const std::string& b);

// Reads "ProductCode", "ProductLanguage", "ProductName" and "ProductVersion";
// false when the package can't be opened or queried (the fields then stay
// empty).
bool readMsiPackageInfo(const std::filesystem::path& package, MsiPackageInfo& info);

// One file of a package, unpacked.
struct PackageFile {
    std::filesystem::path staged; // where it was unpacked
    std::filesystem::path target; // its place in the install folder
};

// Unpacks every file of the package's File table from the cabinets embedded
// in it into folder (a private one, under names chosen here) and gives each
// file its place below the folder "INSTALLDIR" as the Component and
// Directory tables say. False when the package can't be read (why stays
// empty); false with the reason for the user (German) in why when it names
// a place outside the install folder, can't be unpacked (a full temporary
// folder) or lacks a file.
bool unpackMsiPackage(const std::filesystem::path& package, const std::filesystem::path& folder,
                      std::vector<PackageFile>& files, std::string& why);

} // namespace setup
