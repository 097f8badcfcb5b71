#include "setup/PackageInstall.h"

#include "setup/DesktopEntry.h"
#include "setup/InstallPlaces.h"
#include "setup/MsiLibrary.h"
#include "setup/MsiPackage.h"
#include "setup/Payload.h"
#include "setup/ProductRegistry.h"
#include "setup/SetupTexts.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace setup {

namespace {

struct Request {
    enum Kind { NONE, INSTALL, REMOVE } kind = NONE;
    fs::path package;        // /I
    std::string productCode; // /X
    bool reinstallAll = false;
};

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool parseArguments(const std::vector<std::string>& arguments, Request& request)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string a = upper(arguments[i]);
        if ((a == "/I" || a == "/X") && i + 1 < arguments.size() && request.kind == Request::NONE) {
            if (a == "/I") {
                request.kind = Request::INSTALL;
                request.package = arguments[++i];
            } else {
                request.kind = Request::REMOVE;
                request.productCode = arguments[++i];
            }
        } else if (a == "REINSTALL=ALL" && request.kind != Request::REMOVE) {
            request.reinstallAll = true;
        } else if (a.rfind("REINSTALLMODE=", 0) == 0 && request.kind != Request::REMOVE) {
            // Every file is copied on a reinstall whatever the mode says.
        } else {
            return false;
        }
    }
    return request.kind == Request::INSTALL ? !request.package.empty()
                                            : request.kind == Request::REMOVE && !request.productCode.empty();
}

// A private folder that removes itself.
class StagingFolder {
public:
    StagingFolder()
    {
        std::string pattern = (temporaryBase() / "skat-install-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~StagingFolder()
    {
        std::error_code error;
        if (!path_.empty())
            fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Programs and scripts keep their execute bits, which the package format
// does not carry.
bool looksExecutable(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return (in.gcount() >= 2 && head[0] == '#' && head[1] == '!')
           || (in.gcount() == 4
               && std::memcmp(head,
                              "\x7f"
                              "ELF",
                              4)
                      == 0);
}

// The installer's own files replace a link standing at their place; they
// never write through it into a file elsewhere.
constexpr vordix::SaveOptions OWN_FILE = {.keepExistingMode = false, .followLink = false};

bool copyInto(const fs::path& source, const fs::path& target)
{
    const bool executable = looksExecutable(source);
    vordix::SaveOptions options = OWN_FILE;
    options.mode = executable ? 0755u : 0644u;
    return static_cast<bool>(vordix::saveFileByPath(
        target,
        [&](const fs::path& temporary) {
            std::error_code copyError;
            fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, copyError);
            return !copyError;
        },
        options));
}

// The helper's program for the removal: Setup's own file up to its package,
// or the whole file of a helper that carries none.
bool keepHelper(const fs::path& helperProgram, const fs::path& target)
{
    std::ifstream in(helperProgram, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string bytes = whole.str();
    PayloadHeader header;
    if (bytes.size() > PAYLOAD_OFFSET
        && header.parse(reinterpret_cast<const unsigned char*>(bytes.data()) + PAYLOAD_OFFSET,
                        bytes.size() - PAYLOAD_OFFSET)
               != PayloadHeader::Result::BadMagic)
        bytes.resize(PAYLOAD_OFFSET);
    if (bytes.empty())
        return false;
    vordix::SaveOptions options = OWN_FILE;
    options.mode = 0755;
    return static_cast<bool>(vordix::saveFile(target, bytes, options));
}

// Whether a path lies inside a folder.
bool inside(const fs::path& path, const fs::path& folder) { return path.string().rfind(folder.string() + "/", 0) == 0; }

// Whether a link is ours: it leads into the install folder.
bool leadsInto(const fs::path& link, const fs::path& folder)
{
    std::error_code error;
    const fs::path to = fs::read_symlink(link, error);
    return !error && inside(to, folder);
}

// The launcher "skat" on the user's path: a link to the installed one, made
// only where no other file of that name is (a link of ours is renewed).
bool linkLauncher(const fs::path& link, const fs::path& installed, const fs::path& folder)
{
    std::error_code error;
    if (fs::is_symlink(link, error)) {
        if (!leadsInto(link, folder))
            return false;
        fs::remove(link, error);
    } else if (fs::exists(link, error)) {
        return false;
    }
    fs::create_directories(link.parent_path(), error);
    fs::create_symlink(installed, link, error);
    return !error;
}

std::vector<fs::path> readFileList(const fs::path& list)
{
    std::vector<fs::path> paths;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '/')
            paths.emplace_back(line);
    return paths;
}

bool writeFileList(const fs::path& list, const std::set<fs::path>& paths)
{
    std::string text;
    for (const fs::path& p : paths)
        text += p.string() + "\n";
    return static_cast<bool>(vordix::saveFile(list, text, OWN_FILE));
}

// What an install wrote that was not there before (files and the folders
// made for them), so that a failed install can take it back.
class WrittenByThisRun {
public:
    // The folders down to folder exist as folders: a link standing where the
    // install folder has one of its own folders is replaced by a folder
    // (nothing is written through it). Below the install folder only.
    bool makeFolders(const fs::path& folder, const fs::path& installFolder)
    {
        std::vector<fs::path> chain;
        for (fs::path f = folder; !f.empty() && f != f.parent_path(); f = f.parent_path())
            chain.push_back(f);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            std::error_code error;
            if (inside(*it, installFolder) && fs::is_symlink(*it, error))
                fs::remove(*it, error);
            if (fs::is_directory(*it, error))
                continue;
            if (!fs::create_directory(*it, error) || error)
                return false;
            folders_.push_back(*it);
        }
        return true;
    }
    // Called before a file is written: remembered when it is new.
    void willWrite(const fs::path& file)
    {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(file, error)))
            files_.push_back(file);
    }
    // Removes the new files and the folders made for them, the deepest first.
    void takeBack() const
    {
        std::error_code error;
        for (const fs::path& file : files_)
            fs::remove(file, error);
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
            if (fs::is_empty(*it, error))
                fs::remove(*it, error);
    }

private:
    std::vector<fs::path> files_;
    std::vector<fs::path> folders_;
};

// The caption of the helper's failures: an install's or a removal's.
int failureCaption = TEXT_CAPTION;

// The helper's failures are shown like the installer's own messages.
int fail(int code, const std::string& detail = {})
{
    std::string text = installerExitText(code);
    if (!detail.empty())
        text += "|" + detail;
    vordix::messageSink().show(vordix::MessageKind::Error, vordix::fromUtf8(setupText(failureCaption)),
                               vordix::fromUtf8(text), vordix::MessageButtons::Ok);
    return code;
}

std::string cannotWrite(const fs::path& file)
{
    return "Die Datei " + file.string() + " kann nicht geschrieben werden.";
}

// The list of installed products for a read-change-write: read under the
// registry's lock, which is held until the object goes.
class LockedProductList {
public:
    LockedProductList() : registry_(productRegistryFile()), lock_(registry_)
    {
        readable_ = lock_.held() && registry_.read(products);
    }

    bool readable() const { return readable_; }
    // Tells the user the list could not be read; the exit code.
    int failUnreadable() const
    {
        return fail(INSTALL_FAILURE, "Die Liste der installierten Programme " + registry_.file().string()
                                         + " kann nicht gelesen werden.");
    }
    // The product's entry, or null when it is not installed.
    InstalledProduct* find(const std::string& productCode)
    {
        const auto entry = std::find_if(products.begin(), products.end(), [&](const InstalledProduct& p) {
            return sameProductCode(p.productCode, productCode);
        });
        return entry == products.end() ? nullptr : &*entry;
    }
    // Replaces the product's entry, or adds it.
    void record(const InstalledProduct& product)
    {
        if (InstalledProduct* entry = find(product.productCode))
            *entry = product;
        else
            products.push_back(product);
    }
    void remove(const InstalledProduct* entry) { products.erase(products.begin() + (entry - products.data())); }
    // Writes the list back: INSTALL_SUCCESS, or the failure told to the user.
    int write() const { return writeQuietly() ? INSTALL_SUCCESS : fail(INSTALL_FAILURE, cannotWrite(file())); }
    bool writeQuietly() const { return registry_.write(products); }
    const fs::path& file() const { return registry_.file(); }

private:
    std::vector<InstalledProduct> products;
    const ProductRegistry registry_;
    const ProductRegistry::Lock lock_;
    bool readable_ = false;
};

int installProduct(const Request& request, const fs::path& helperProgram)
{
    std::string missing;
    if (!msiApi(&missing))
        return fail(INSTALL_FAILURE, "Auf diesem System fehlt " + missing + ".");
    MsiPackageInfo info;
    // The package's path is a temporary one of Setup's: not named.
    if (!readMsiPackageInfo(request.package, info) || info.productCode.empty())
        return fail(INSTALL_PACKAGE_OPEN_FAILED);

    LockedProductList registered;
    if (!registered.readable())
        return registered.failUnreadable();
    const auto installed = registered.find(info.productCode);
    bool repair = false;
    if (installed && !request.reinstallAll) {
        MsiVersion version;
        parseVersion(installed->versionString, version);
        if (!versionEqual(version, info.version))
            return fail(INSTALL_PRODUCT_VERSION, "Installiert ist die Version " + installed->versionString + ".");
        repair = true;
    }

    const StagingFolder staging;
    if (staging.path().empty())
        return fail(INSTALL_FAILURE,
                    "Im Ordner " + temporaryBase().string() + " kann kein Ordner zum Auspacken angelegt werden.");
    std::vector<PackageFile> files;
    std::string why;
    if (!unpackMsiPackage(request.package, staging.path(), files, why))
        return why.empty() ? fail(INSTALL_PACKAGE_OPEN_FAILED) : fail(INSTALL_FAILURE, why);

    const fs::path target = installFolder();
    std::set<fs::path> made;
    for (const fs::path& earlier : readFileList(installedFilesList(info.productCode)))
        made.insert(earlier);
    const bool firstInstall = installed == nullptr;
    WrittenByThisRun written;
    // A failure after the first file: a first install takes back what it
    // wrote; over an installed version the record names every file so that
    // the removal takes them away.
    auto failWriting = [&](const fs::path& file) {
        std::string detail = cannotWrite(file);
        if (firstInstall) {
            written.takeBack();
            detail += "|Was diese Installation schon geschrieben hatte, ist wieder entfernt.";
        } else if (writeFileList(installedFilesList(info.productCode), made)) {
            detail += "|Die bisherige Installation bleibt eingetragen; ihre Entfernung nimmt auch die schon "
                      "geschriebenen Dateien mit.";
        }
        return fail(INSTALL_FAILURE, detail);
    };
    auto writeOwnFile = [&](const fs::path& file, const std::function<bool()>& write) {
        made.insert(file);
        if (!written.makeFolders(file.parent_path(), target))
            return false;
        written.willWrite(file);
        return write();
    };
    for (const PackageFile& file : files) {
        const fs::path destination = target / file.target;
        if (repair) {
            made.insert(destination);
            std::error_code there, staged;
            if (!fs::is_symlink(destination, there)
                && fs::file_size(destination, there) == fs::file_size(file.staged, staged) && !there && !staged)
                continue;
        }
        if (!writeOwnFile(destination, [&] { return copyInto(file.staged, destination); }))
            return failWriting(destination);
    }

    // The helper for the removal, the menu entry and the launcher.
    const fs::path helper = target / "bin" / HELPER_NAME;
    if (!writeOwnFile(helper, [&] { return keepHelper(helperProgram, helper); }))
        return failWriting(helper);
    const fs::path launcher = target / LAUNCHER_IN_INSTALL_FOLDER;
    std::error_code error;
    if (fs::exists(launcher, error)) {
        const fs::path entry = applicationsFolder() / DESKTOP_ENTRY_FILE;
        if (!writeOwnFile(
                entry, [&] { return static_cast<bool>(vordix::saveFile(entry, desktopEntryText(target), OWN_FILE)); }))
            return failWriting(entry);
        const fs::path link = launcherFolder() / "skat";
        written.willWrite(link);
        if (linkLauncher(link, launcher, target))
            made.insert(link);
    }

    const fs::path list = installedFilesList(info.productCode);
    written.willWrite(list);
    if (!writeFileList(list, made))
        return failWriting(list);
    InstalledProduct record{info.productCode, info.productName, info.version.text, info.productLanguage,
                            target.string()};
    registered.record(record);
    if (!registered.writeQuietly())
        return failWriting(registered.file());
    return INSTALL_SUCCESS;
}

// Removes a folder and the folders above it up to and with stop while they
// are empty.
void removeEmptyFolders(fs::path folder, const fs::path& stop)
{
    std::error_code error;
    while (!folder.empty() && folder.string().rfind(stop.string(), 0) == 0 && fs::is_empty(folder, error) && !error) {
        fs::remove(folder, error);
        if (error || folder == stop)
            break;
        folder = folder.parent_path();
    }
}

int removeProduct(const Request& request)
{
    LockedProductList registered;
    if (!registered.readable())
        return registered.failUnreadable();
    const auto installed = registered.find(request.productCode);
    if (!installed)
        return fail(INSTALL_UNKNOWN_PRODUCT);
    const fs::path folder = installed->installLocation;
    const fs::path list = installedFilesList(installed->productCode);
    std::vector<fs::path> paths = readFileList(list);
    std::error_code error;
    if (paths.empty() && folder.is_absolute() && folder.has_relative_path()) {
        // Installed before the helper kept a list: the install folder is the product's.
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (!it->is_directory())
                paths.push_back(it->path());
    }
    for (const fs::path& path : paths) {
        // A link is taken away only while it leads into the install folder.
        if (fs::is_symlink(path, error)) {
            if (!leadsInto(path, folder))
                continue;
        } else if (!fs::is_regular_file(path, error)) {
            continue;
        }
        if (!fs::remove(path, error) && error)
            return fail(INSTALL_FAILURE, "Die Datei " + path.string() + " kann nicht entfernt werden.");
        if (inside(path, folder))
            removeEmptyFolders(path.parent_path(), folder);
    }
    removeEmptyFolders(folder, folder);
    fs::remove(list, error);
    registered.remove(installed);
    return registered.write();
}

// After the last product went: the folders the installs made for their
// record and, for the user, the one above the install folder, when nothing
// else is in them.
void removeEmptySetupFolders()
{
    const ProductRegistry registry(productRegistryFile());
    std::vector<InstalledProduct> products;
    std::error_code error;
    if (registry.read(products) && products.empty()) {
        fs::remove(registry.file(), error);
        fs::remove(registry.file().string() + ".lock", error);
        if (fs::is_empty(registry.file().parent_path(), error))
            fs::remove(registry.file().parent_path(), error);
    }
    if (!systemWideInstall() && fs::is_empty(installFolder().parent_path(), error))
        fs::remove(installFolder().parent_path(), error);
}

// The folders above `file` that are not there yet, the deepest first.
std::vector<fs::path> missingFoldersAbove(const fs::path& file)
{
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path f = file.parent_path(); !f.empty() && f != f.parent_path() && !fs::exists(f, error);
         f = f.parent_path())
        missing.push_back(f);
    return missing;
}

// A failed install that left no record takes back the record's lock file
// and the folders made for it while they are empty.
void takeBackUnusedRecordPlace(const std::vector<fs::path>& madeFolders)
{
    const ProductRegistry registry(productRegistryFile());
    std::error_code error;
    if (fs::exists(registry.file(), error) || error)
        return;
    fs::remove(registry.file().string() + ".lock", error);
    for (const fs::path& folder : madeFolders)
        if (fs::is_empty(folder, error) && !error)
            fs::remove(folder, error);
}

// The removal kept in an install for the user knows it is one, also when
// root runs it.
void removeAsInstalled(const fs::path& helperProgram)
{
    std::error_code error;
    const fs::path userFolder = fs::weakly_canonical(userInstallFolder(), error);
    if (systemWideInstall() && !error && inside(helperProgram, userFolder))
        ::setenv("SKAT_SETUP_PER_USER", "1", 1);
}

const std::pair<int, int> STATUS_OF_CODE[] = {
    {INSTALL_SUCCESS, 0},
    {INSTALL_USER_EXIT, 2},
    {INSTALL_FAILURE, 3},
    {INSTALL_UNKNOWN_PRODUCT, 5},
    {INSTALL_PACKAGE_OPEN_FAILED, 19},
    {INSTALL_PRODUCT_VERSION, 38},
    {INSTALL_INVALID_COMMAND_LINE, 39},
    {INSTALL_SUCCESS_REBOOT_INITIATED, 41},
    {INSTALL_SUCCESS_REBOOT_REQUIRED, 10},
};

} // namespace

int processStatusOf(int installerCode)
{
    for (const auto& [code, status] : STATUS_OF_CODE)
        if (code == installerCode)
            return status;
    return processStatusOf(INSTALL_FAILURE);
}

int installerCodeOf(int processStatus)
{
    for (const auto& [code, status] : STATUS_OF_CODE)
        if (status == processStatus)
            return code;
    return INSTALL_FAILURE;
}

std::string installerExitText(int code)
{
    switch (code) {
    case INSTALL_SUCCESS: return "Der Vorgang wurde erfolgreich beendet.";
    case INSTALL_USER_EXIT: return "Die Installation wurde vom Benutzer abgebrochen.";
    case INSTALL_FAILURE: return "Schwerwiegender Fehler bei der Installation.";
    case INSTALL_UNKNOWN_PRODUCT: return "Diese Aktion ist nur für Produkte gültig, die zurzeit installiert sind.";
    case INSTALL_PACKAGE_OPEN_FAILED:
        return "Dieses Installationspaket konnte nicht geöffnet werden. Stellen Sie sicher, dass das Paket "
               "vorhanden ist und dass Sie darauf zugreifen können.";
    case INSTALL_PRODUCT_VERSION:
        return "Eine andere Version dieses Produkts ist bereits installiert. Die Installation dieser Version kann "
               "nicht fortgesetzt werden.";
    case INSTALL_INVALID_COMMAND_LINE: return "Ungültiges Befehlszeilenargument.";
    case INSTALL_SUCCESS_REBOOT_INITIATED: return "Das Installationsprogramm hat einen Neustart eingeleitet.";
    case INSTALL_SUCCESS_REBOOT_REQUIRED: return "Ein Neustart ist erforderlich, um die Installation abzuschließen.";
    default: return "Fehler " + std::to_string(code) + ".";
    }
}

int runInstallerHelper(const std::vector<std::string>& arguments, const fs::path& helperProgram)
{
    Request request;
    if (!parseArguments(arguments, request))
        return fail(INSTALL_INVALID_COMMAND_LINE, "msiexec /I <Paket> [REINSTALL=ALL] [REINSTALLMODE=<Modus>]|"
                                                  "msiexec /X <Produktcode>");
    if (request.kind == Request::INSTALL) {
        const std::vector<fs::path> recordFolders = missingFoldersAbove(productRegistryFile());
        const int result = installProduct(request, helperProgram);
        if (result != INSTALL_SUCCESS)
            takeBackUnusedRecordPlace(recordFolders);
        return result;
    }
    failureCaption = TEXT_REMOVAL_CAPTION;
    removeAsInstalled(helperProgram);
    const int result = removeProduct(request);
    if (result == INSTALL_SUCCESS)
        removeEmptySetupFolders();
    return result;
}

} // namespace setup
