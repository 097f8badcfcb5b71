/*
 * Answers the bootstrapper's questions from local sources: libmsi for the package's properties,
 * the products file for installed products, and a second run of the Setup program for the install
 * itself. Each product query reads the products file again, so listing n products reads it n
 * times.
 */
#include "setup/InstallerBackend.h"

#include "setup/InstallPlaces.h"
#include "setup/MsiLibrary.h"
#include "setup/PackageInstall.h"
#include "setup/ProcessRun.h"
#include "setup/ProductRegistry.h"

namespace setup {

InstallerBackend::~InstallerBackend() = default;

LocalInstaller::LocalInstaller(std::filesystem::path setupProgram) : setupProgram_(std::move(setupProgram)) { }

std::string LocalInstaller::missingPiece()
{
    std::string missing;
    // Whatever msiApi leaves in missing is the answer, and it stays empty unless msiApi writes to
    // it.
    msiApi(&missing);
    return missing;
}

bool LocalInstaller::readPackageInfo(const std::filesystem::path& package, MsiPackageInfo& info)
{
    return readMsiPackageInfo(package, info);
}

unsigned LocalInstaller::enumProducts(unsigned index, std::string& productCode)
{
    std::vector<InstalledProduct> products;
    // An unreadable products file gives ENUM_BAD_CONFIGURATION, which callers can tell apart from
    // the end of the list.
    if (!ProductRegistry(productRegistryFile()).read(products))
        return ENUM_BAD_CONFIGURATION;
    if (index >= products.size())
        return ENUM_NO_MORE_ITEMS;
    productCode = products[index].productCode;
    return ENUM_SUCCESS;
}

std::optional<std::string> LocalInstaller::productVersion(const std::string& productCode)
{
    std::vector<InstalledProduct> products;
    if (!ProductRegistry(productRegistryFile()).read(products))
        return std::nullopt;
    for (const InstalledProduct& p : products)
        if (sameProductCode(p.productCode, productCode) && !p.versionString.empty())
            return p.versionString;
    return std::nullopt;
}

std::optional<int> LocalInstaller::runInstaller(const std::vector<std::string>& arguments)
{
    // An empty path means Setup's own file was not found, which is treated like a failed start.
    if (setupProgram_.empty())
        return std::nullopt;
    const std::optional<int> status = runProgram(setupProgram_.string(), arguments);
    if (!status)
        return std::nullopt;
    // installerCodeOf turns the process status into the installer's exit code.
    return installerCodeOf(*status);
}

std::string LocalInstaller::exitCodeText(int code) { return installerExitText(code); }

} // namespace setup
