#include "setup/PackageInstall.h"

#include "setup/DesktopEntry.h"
#include "setup/InstallPlaces.h"
#include "setup/MsiLibrary.h"
#include "setup/MsiPackage.h"
#include "setup/Payload.h"
#include "setup/ProductRegistry.h"
#include "setup/SetupTexts.h"
#include "vordix/ContentDigest.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace setup {

namespace {

struct Request {
    enum Kind { NONE, INSTALL, REMOVE } kind = NONE;
    fs::path package;        // /I
    std::string productCode; // /X
    bool reinstallAll = false;
    bool quiet = false; // /q: a removal does not say it is done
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
        } else if (a == "/Q" || a == "/QN" || a == "--QUIET") {
            request.quiet = true;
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

// The installer's own files: a file of the target's name is replaced only
// where the record says an install of the product wrote it (and then a link
// standing there is replaced, never written through); elsewhere the save
// fails rather than replace what appeared meanwhile.
vordix::SaveOptions ownFile(unsigned mode, bool replace)
{
    return {.mode = mode, .keepExistingMode = false, .replaceExisting = replace, .followLink = false};
}

bool copyInto(const fs::path& source, const fs::path& target, bool replace)
{
    return static_cast<bool>(vordix::saveFileByPath(
        target,
        [&](const fs::path& temporary) {
            std::error_code copyError;
            fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, copyError);
            return !copyError;
        },
        ownFile(looksExecutable(source) ? 0755u : 0644u, replace)));
}

// The helper's program for the removal: Setup's own file up to its package,
// or the whole file of a helper that carries none.
std::string helperBytes(const fs::path& helperProgram)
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
    return bytes;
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

std::string linkDigest(const fs::path& link)
{
    std::error_code error;
    const fs::path to = fs::read_symlink(link, error);
    return error ? std::string() : vordix::contentDigest(to.string());
}

// What installs of a product wrote, kept beside the products file, one place
// a line: "file <digest> <path>" (the digest of the content written), "link
// <digest> <path>" (of the path the link names), "folder - <path>" (a folder
// the install made), or a bare path (written by an install before digests
// were kept; its content was not recorded).
struct RecordedPlace {
    enum Kind { FILE, LINK, FOLDER, UNCHECKED } kind = UNCHECKED;
    std::string digest;
};
using InstallRecord = std::map<fs::path, RecordedPlace>;

constexpr const char* KIND_NAMES[] = {"file", "link", "folder"};

InstallRecord readRecord(const fs::path& list)
{
    InstallRecord record;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '/') {
            record[line] = {};
            continue;
        }
        const std::size_t afterKind = line.find(' ');
        const std::size_t afterDigest = afterKind == std::string::npos ? afterKind : line.find(' ', afterKind + 1);
        if (afterDigest == std::string::npos || line.compare(afterDigest + 1, 1, "/") != 0)
            continue;
        for (int kind = RecordedPlace::FILE; kind <= RecordedPlace::FOLDER; ++kind)
            if (line.compare(0, afterKind, KIND_NAMES[kind]) == 0)
                record[line.substr(afterDigest + 1)] = {static_cast<RecordedPlace::Kind>(kind),
                                                        line.substr(afterKind + 1, afterDigest - afterKind - 1)};
    }
    return record;
}

bool writeRecord(const fs::path& list, const InstallRecord& record)
{
    std::string text;
    for (const auto& [path, place] : record) {
        if (place.kind != RecordedPlace::UNCHECKED)
            text += std::string(KIND_NAMES[place.kind]) + " " + (place.digest.empty() ? "-" : place.digest) + " ";
        text += path.string() + "\n";
    }
    return static_cast<bool>(vordix::saveFile(list, text, ownFile(0644, true)));
}

// The record of an installed product. An install from before the helper
// kept one: the files in its install folder.
InstallRecord recordOf(const InstalledProduct& product)
{
    InstallRecord record = readRecord(installedFilesList(product.productCode));
    const fs::path folder = product.installLocation;
    std::error_code error;
    if (record.empty() && folder.is_absolute() && folder.has_relative_path())
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (!it->is_directory())
                record[it->path()] = {};
    return record;
}

// What stands in the way of writing `file`: a file (or link) at its place
// or where a folder above it has to be that no install of the product
// wrote. Inside the install folder links count as files (they are never
// written through); above it folders may be links.
struct Blocker {
    fs::path path;
    bool whereAFolderGoes = false;
    bool link = false;
    explicit operator bool() const { return !path.empty(); }
};

Blocker blockerOf(const fs::path& file, const fs::path& installFolder, const InstallRecord& record)
{
    std::vector<fs::path> chain;
    for (fs::path f = file; !f.empty() && f != f.parent_path(); f = f.parent_path())
        chain.push_back(f);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const bool last = it + 1 == chain.rend();
        const bool ownPlace = last || *it == installFolder || inside(*it, installFolder);
        std::error_code error;
        const fs::file_status status = ownPlace ? fs::symlink_status(*it, error) : fs::status(*it, error);
        if (!fs::exists(status))
            return {};
        if (!last && fs::is_directory(status))
            continue;
        if (record.count(*it)) // replaced as the install's own
            return {};
        return {*it, !last, fs::is_symlink(status)};
    }
    return {};
}

std::string blockerText(const Blocker& blocker)
{
    const std::string path = blocker.path.string();
    std::string text;
    if (blocker.whereAFolderGoes && blocker.link)
        text = path
               + " ist eine Verknüpfung; die Installation braucht dort einen eigenen Ordner und schreibt nicht "
                 "durch Verknüpfungen.";
    else if (blocker.whereAFolderGoes)
        text = path + " ist eine Datei; die Installation braucht dort einen Ordner.";
    else if (blocker.link)
        text = path + " ist eine Verknüpfung, die nicht von dieser Installation stammt; Setup ersetzt sie nicht.";
    else
        text = "Die Datei " + path + " stammt nicht von dieser Installation; Setup ersetzt sie nicht.";
    return text + "|Setup hat nichts geschrieben. Verschieben Sie sie und führen Sie Setup erneut aus.";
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
    fs::create_symlink(installed, link, error);
    return !error;
}

// What an install wrote that was not there before (files and the folders
// made for them), so that a failed install can take it back.
class WrittenByThisRun {
public:
    // The folders down to folder exist as folders: a link standing where
    // the install folder has one of its own folders (one the record names)
    // is replaced by a folder. False with the folder that could not be made.
    bool makeFolders(const fs::path& folder, const fs::path& installFolder, fs::path& failed)
    {
        std::vector<fs::path> chain;
        for (fs::path f = folder; !f.empty() && f != f.parent_path(); f = f.parent_path())
            chain.push_back(f);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            std::error_code error;
            if ((*it == installFolder || inside(*it, installFolder)) && fs::is_symlink(*it, error))
                fs::remove(*it, error);
            if (fs::is_directory(*it, error))
                continue;
            if (!fs::create_directory(*it, error) || error) {
                failed = *it;
                return false;
            }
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
    const std::vector<fs::path>& folders() const { return folders_; }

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

// A file the install puts in place and what it holds.
struct OwnFile {
    fs::path destination;
    std::string digest;
    std::function<bool(bool replace)> write;
};

int installProduct(const Request& request, const fs::path& helperProgram, const std::vector<fs::path>& recordFolders)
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
    // Only what an earlier install of this product wrote is replaced.
    InstallRecord record = installed ? recordOf(*installed) : InstallRecord();

    // Every file to put in place: the package's, the helper for the removal
    // and the menu entry.
    std::vector<OwnFile> own;
    for (const PackageFile& file : files) {
        const fs::path destination = target / file.target;
        own.push_back(
            {destination, vordix::fileDigest(file.staged).value_or(""),
             [staged = file.staged, destination](bool replace) { return copyInto(staged, destination, replace); }});
    }
    const std::string helper = helperBytes(helperProgram);
    if (helper.empty())
        return fail(INSTALL_FAILURE, cannotWrite(target / "bin" / HELPER_NAME));
    own.push_back({target / "bin" / HELPER_NAME, vordix::contentDigest(helper), [&](bool replace) {
                       return static_cast<bool>(
                           vordix::saveFile(target / "bin" / HELPER_NAME, helper, ownFile(0755, replace)));
                   }});
    const bool withLauncher = std::any_of(
        files.begin(), files.end(), [](const PackageFile& file) { return file.target == LAUNCHER_IN_INSTALL_FOLDER; });
    const std::string entryText = desktopEntryText(target);
    const fs::path entry = applicationsFolder() / DESKTOP_ENTRY_FILE;
    if (withLauncher)
        own.push_back({entry, vordix::contentDigest(entryText), [&](bool replace) {
                           return static_cast<bool>(vordix::saveFile(entry, entryText, ownFile(0644, replace)));
                       }});

    // Nothing is written while anything stands in the way.
    for (const OwnFile& file : own)
        if (const Blocker blocker = blockerOf(file.destination, target, record))
            return fail(INSTALL_FAILURE, blockerText(blocker));

    const bool firstInstall = installed == nullptr;
    WrittenByThisRun written;
    // A failure after the first file: a first install takes back what it
    // wrote; over an installed version the record names every file so that
    // the removal takes them away.
    auto failWriting = [&](const std::string& detail) {
        if (firstInstall) {
            written.takeBack();
            return fail(INSTALL_FAILURE,
                        detail + "|Was diese Installation schon geschrieben hatte, ist wieder entfernt.");
        }
        for (const fs::path& folder : written.folders())
            record[folder] = {RecordedPlace::FOLDER, {}};
        if (writeRecord(installedFilesList(info.productCode), record))
            return fail(INSTALL_FAILURE, detail
                                             + "|Die bisherige Installation bleibt eingetragen; ihre Entfernung nimmt "
                                               "auch die schon geschriebenen Dateien mit.");
        return fail(INSTALL_FAILURE, detail);
    };
    for (const OwnFile& file : own) {
        const bool ours = record.count(file.destination) > 0;
        std::error_code error;
        if (repair && ours && fs::is_regular_file(fs::symlink_status(file.destination, error))
            && vordix::fileDigest(file.destination) == file.digest) {
            record[file.destination] = {RecordedPlace::FILE, file.digest};
            continue;
        }
        fs::path folderFailed;
        if (!written.makeFolders(file.destination.parent_path(), target, folderFailed))
            return failWriting("Der Ordner " + folderFailed.string() + " kann nicht angelegt werden.");
        written.willWrite(file.destination);
        if (!file.write(ours))
            return failWriting(cannotWrite(file.destination));
        record[file.destination] = {RecordedPlace::FILE, file.digest};
    }

    // The launcher on the user's path, where no other file has its name.
    const fs::path launcher = target / LAUNCHER_IN_INSTALL_FOLDER;
    const fs::path link = launcherFolder() / "skat";
    fs::path folderFailed;
    if (withLauncher && written.makeFolders(link.parent_path(), target, folderFailed)) {
        written.willWrite(link);
        if (linkLauncher(link, launcher, target))
            record[link] = {RecordedPlace::LINK, linkDigest(link)};
    }

    for (const fs::path& folder : written.folders())
        record[folder] = {RecordedPlace::FOLDER, {}};
    for (const fs::path& folder : recordFolders)
        record[folder] = {RecordedPlace::FOLDER, {}};
    const fs::path list = installedFilesList(info.productCode);
    written.willWrite(list);
    if (!writeRecord(list, record))
        return failWriting(cannotWrite(list));
    InstalledProduct product{info.productCode, info.productName, info.version.text, info.productLanguage,
                             target.string()};
    registered.record(product);
    if (!registered.writeQuietly())
        return failWriting(cannotWrite(registered.file()));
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

// What a removal took away and left.
struct Removal {
    std::string productName;
    fs::path installFolder;
    // The folders the installs made, to be taken away when they are empty;
    // none in a record from before folders were kept.
    std::vector<fs::path> folders;
};

// Whether a recorded file still is what the install wrote.
bool stillAsWritten(const fs::path& path, const RecordedPlace& place, const fs::path& installFolder)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    switch (place.kind) {
    case RecordedPlace::FILE: return fs::is_regular_file(status) && vordix::fileDigest(path) == place.digest;
    case RecordedPlace::LINK: return fs::is_symlink(status) && linkDigest(path) == place.digest;
    case RecordedPlace::UNCHECKED:
        // A link only while it leads into the install folder.
        return fs::is_symlink(status) ? leadsInto(path, installFolder) : fs::is_regular_file(status);
    case RecordedPlace::FOLDER: break;
    }
    return false;
}

int removeProduct(const Request& request, Removal& removal)
{
    LockedProductList registered;
    if (!registered.readable())
        return registered.failUnreadable();
    const auto installed = registered.find(request.productCode);
    if (!installed)
        return fail(INSTALL_UNKNOWN_PRODUCT);
    const fs::path folder = installed->installLocation;
    removal.productName = installed->productName.empty() ? "Skat" : installed->productName;
    removal.installFolder = folder;
    const InstallRecord record = recordOf(*installed);
    for (const auto& [path, place] : record)
        if (place.kind == RecordedPlace::FOLDER)
            removal.folders.push_back(path);
    // A record from before the folders were kept: the empty folders of the
    // install folder go, as they went then.
    const bool foldersKnown = !removal.folders.empty();
    std::error_code error;
    for (const auto& [path, place] : record) {
        // A file changed since, or put in its place by someone else, stays.
        if (place.kind == RecordedPlace::FOLDER || !stillAsWritten(path, place, folder))
            continue;
        if (!fs::remove(path, error) && error)
            return fail(INSTALL_FAILURE, "Die Datei " + path.string() + " kann nicht entfernt werden.");
        if (!foldersKnown && inside(path, folder))
            removeEmptyFolders(path.parent_path(), folder);
    }
    if (!foldersKnown)
        removeEmptyFolders(folder, folder);
    fs::remove(installedFilesList(installed->productCode), error);
    registered.remove(installed);
    return registered.write();
}

// After the last product went: the folders the installs made for their
// record and, for the user, the one above the install folder, when nothing
// else is in them. Then the folders the removed install made, the deepest
// first, while they are empty; a record without them (from before they were
// kept) leaves the folder above a user's install folder to the rule above.
void removeEmptySetupFolders(const Removal& removal)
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
    if (removal.folders.empty() && !systemWideInstall() && fs::is_empty(installFolder().parent_path(), error))
        fs::remove(installFolder().parent_path(), error);
    for (auto it = removal.folders.rbegin(); it != removal.folders.rend(); ++it)
        if (fs::is_directory(fs::symlink_status(*it, error)) && fs::is_empty(*it, error) && !error)
            fs::remove(*it, error);
}

// A removal says once that it is done, as an install does.
void tellRemoved(const Removal& removal)
{
    std::string text = fillPlaces(setupText(TEXT_REMOVED), {removal.productName});
    std::error_code error;
    if (fs::exists(removal.installFolder, error) && !fs::is_empty(removal.installFolder, error))
        text += "|" + fillPlaces(setupText(TEXT_REMOVED_FOLDER_KEPT), {removal.installFolder.string()});
    vordix::messageSink().show(vordix::MessageKind::Information, vordix::fromUtf8(setupText(TEXT_REMOVED_CAPTION)),
                               vordix::fromUtf8(text), vordix::MessageButtons::Ok);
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
        const int result = installProduct(request, helperProgram, recordFolders);
        if (result != INSTALL_SUCCESS)
            takeBackUnusedRecordPlace(recordFolders);
        return result;
    }
    failureCaption = TEXT_REMOVAL_CAPTION;
    removeAsInstalled(helperProgram);
    Removal removal;
    const int result = removeProduct(request, removal);
    if (result != INSTALL_SUCCESS)
        return result;
    removeEmptySetupFolders(removal);
    if (!request.quiet)
        tellRemoved(removal);
    return result;
}

} // namespace setup
