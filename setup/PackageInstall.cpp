#include "setup/PackageInstall.h"

#include "setup/DesktopEntry.h"
#include "setup/InstallPlaces.h"
#include "setup/MsiLibrary.h"
#include "setup/MsiPackage.h"
#include "setup/Payload.h"
#include "setup/ProductRegistry.h"
#include "setup/SetupTexts.h"
#include "setup/WriteFailure.h"
#include "vordix/ContentDigest.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace setup {

namespace {

struct Request {
    enum Kind { NONE, INSTALL, REMOVE } kind = NONE;
    bool help = false;       // --help: the usage, nothing done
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
        } else if (a == "--HELP" || a == "-H" || a == "/?") {
            request.help = true;
        } else if (quietHelperRun({a})) {
            request.quiet = true;
        } else if (a == "REINSTALL=ALL" && request.kind != Request::REMOVE) {
            request.reinstallAll = true;
        } else if (a.rfind("REINSTALLMODE=", 0) == 0 && request.kind != Request::REMOVE) {
            // Every file is copied on a reinstall whatever the mode says.
        } else {
            return false;
        }
    }
    return request.help
           || (request.kind == Request::INSTALL ? !request.package.empty()
                                                : request.kind == Request::REMOVE && !request.productCode.empty());
}

// A private folder that removes itself.
class StagingFolder {
public:
    StagingFolder()
    {
        std::string pattern = (temporaryBase() / "skat-install-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            error_ = errno;
    }
    ~StagingFolder()
    {
        std::error_code error;
        if (!path_.empty())
            fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }
    // Why it could not be made (errno).
    int error() const { return error_; }

private:
    fs::path path_;
    int error_ = 0;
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

// The bytes of source into the file at target: 0, or errno of the read or
// write that failed (a copy of the library tells a disk that fills up on
// the way as an input/output error).
int copyBytes(const fs::path& source, const fs::path& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(1 << 16);
    while (error == 0) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                error = put < 0 ? errno : ENOSPC;
            else
                done += put;
        }
    }
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    return error;
}

vordix::SaveOutcome copyInto(const fs::path& source, const fs::path& target, bool replace)
{
    int copyError = 0;
    vordix::SaveOutcome outcome = vordix::saveFileByPath(
        target,
        [&](const fs::path& temporary) {
            copyError = copyBytes(source, temporary);
            return copyError == 0;
        },
        ownFile(looksExecutable(source) ? 0755u : 0644u, replace));
    if (!outcome && outcome.error == 0)
        outcome.error = copyError; // a full disk shows here
    return outcome;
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

// A copy of the record kept in the install folder: with the records lost,
// Setup taking the install up again learns from it which folders the first
// install made, so that the removal takes them away too.
constexpr const char* RECORD_COPY_IN_INSTALL_FOLDER = "bin/msiexec.files";

vordix::SaveOutcome writeRecord(const fs::path& list, const InstallRecord& record)
{
    std::string text;
    for (const auto& [path, place] : record) {
        if (place.kind != RecordedPlace::UNCHECKED)
            text += std::string(KIND_NAMES[place.kind]) + " " + (place.digest.empty() ? "-" : place.digest) + " ";
        text += path.string() + "\n";
    }
    return vordix::saveFile(list, text, ownFile(0644, true));
}

// The record beside the products and its copy in the install folder (the
// copy is a help only: a failure to write it is not one of the install).
vordix::SaveOutcome saveRecord(const fs::path& list, const fs::path& installFolder, const InstallRecord& record)
{
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(installFolder / "bin", error)))
        writeRecord(installFolder / RECORD_COPY_IN_INSTALL_FOLDER, record);
    return writeRecord(list, record);
}

// The record of an installed product: the one beside the list of products,
// else its copy in the install folder. Empty when neither tells: what lies
// in the folder then is no proof of what the install wrote.
InstallRecord recordOf(const InstalledProduct& product)
{
    InstallRecord record = readRecord(installedFilesList(product.productCode));
    const fs::path folder = product.installLocation;
    if (record.empty() && folder.is_absolute() && folder.has_relative_path())
        record = readRecord(folder / RECORD_COPY_IN_INSTALL_FOLDER);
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
    if (blocker.whereAFolderGoes && blocker.link)
        return path
               + " ist eine Verknüpfung; die Installation braucht dort einen eigenen Ordner und schreibt nicht "
                 "durch Verknüpfungen.";
    if (blocker.whereAFolderGoes)
        return path + " ist eine Datei; die Installation braucht dort einen Ordner.";
    if (blocker.link)
        return path + " ist eine Verknüpfung, die nicht von dieser Installation stammt; Setup ersetzt sie nicht.";
    return "Die Datei " + path + " stammt nicht von dieser Installation; Setup ersetzt sie nicht.";
}

// Every file in the way at once, so that one run names all there are to
// move (the first ones where there are very many).
std::string blockersText(const std::vector<Blocker>& blockers)
{
    constexpr std::size_t named = 12;
    std::string text;
    for (std::size_t i = 0; i < blockers.size() && i < named; ++i)
        text += blockerText(blockers[i]) + "\n";
    if (blockers.size() > named)
        text +=
            "Dazu " + std::to_string(blockers.size() - named) + " weitere Dateien an den Plätzen der Installation.\n";
    return text + "Setup hat nichts geschrieben. Verschieben Sie " + (blockers.size() == 1 ? "sie" : "sie alle")
           + " und führen Sie Setup erneut aus.";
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
    bool makeFolders(const fs::path& folder, const fs::path& installFolder, fs::path& failed, int& why)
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
                why = error ? error.value() : EEXIST;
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
    bool wroteAnything() const { return !files_.empty() || !folders_.empty(); }

private:
    std::vector<fs::path> files_;
    std::vector<fs::path> folders_;
};

// The caption of the helper's failures: an install's or a removal's.
int failureCaption = TEXT_CAPTION;

// A failure whose text says all there is to say.
int failSaying(int code, const std::string& text)
{
    vordix::messageSink().show(vordix::MessageKind::Error, vordix::fromUtf8(setupText(failureCaption)),
                               vordix::fromUtf8Bytes(text), vordix::MessageButtons::Ok);
    return code;
}

// The helper's failures are shown like the installer's own messages; a
// removal's own failure is told as one of the removal.
int fail(int code, const std::string& detail = {})
{
    std::string text = code == INSTALL_FAILURE && failureCaption == TEXT_REMOVAL_CAPTION
                           ? "Schwerwiegender Fehler bei der Deinstallation."
                           : installerExitText(code);
    if (!detail.empty())
        text += "\n" + detail;
    return failSaying(code, text);
}

std::string cannotMakeFolder(const fs::path& folder, int errorNumber)
{
    return "Der Ordner " + folder.string() + " kann nicht angelegt werden" + causeOf(folder, errorNumber) + ".";
}

std::string cannotWrite(const fs::path& file, int errorNumber)
{
    return "Die Datei " + file.string() + " kann nicht geschrieben werden" + causeOf(file, errorNumber) + ".";
}

// The list of installed products for a read-change-write: read under the
// registry's lock, which is held until the object goes.
class LockedProductList {
public:
    LockedProductList() : registry_(productRegistryFile(), productRegistryAnchor()), lock_(registry_)
    {
        errno = 0;
        readable_ = lock_.held() && registry_.read(products);
        error_ = lock_.held() ? errno : lock_.error();
    }

    bool readable() const { return readable_; }
    // Tells the user the list could not be read and that nothing was
    // written or removed; the exit code.
    int failUnreadable() const
    {
        const bool removal = failureCaption == TEXT_REMOVAL_CAPTION;
        const bool fileInTheWay = !fileWhereAFolderGoes(registry_.file()).empty();
        const std::string what = fileInTheWay || lock_.held()    ? unreadableText()
                                 : !lock_.unmadeFolder().empty() ? cannotMakeFolder(lock_.unmadeFolder(), error_)
                                                                 : lockText();
        return fail(INSTALL_FAILURE,
                    what + "\n" + (removal ? "Es wurde nichts entfernt." : "Setup hat nichts geschrieben.")
                        + (!fileInTheWay ? ""
                           : removal     ? " Verschieben Sie die Datei und führen Sie die Deinstallation erneut aus."
                                         : " Verschieben Sie die Datei und führen Sie Setup erneut aus."));
    }
    std::string unreadableText() const
    {
        std::error_code error;
        const fs::path folder = registry_.file().parent_path();
        // A folder that can't be looked into hides whether the list is there.
        const bool listThere = fs::exists(fs::symlink_status(registry_.file(), error)) || error;
        return listThere
                   ? "Die Liste der installierten Programme " + registry_.file().string() + " kann nicht gelesen werden"
                         + causeOf(registry_.file(), error_) + "."
                   : "Der Ordner " + folder.string() + " kann nicht gelesen werden" + causeOf(folder, error_) + ".";
    }
    // The lock file could not be made or opened: that file, or its folder.
    std::string lockText() const
    {
        std::error_code error;
        const fs::path lockFile = registry_.file().string() + ".lock";
        const fs::path folder = lockFile.parent_path();
        if (fs::exists(fs::symlink_status(lockFile, error)))
            return "Die Sperrdatei " + lockFile.string() + " kann nicht geöffnet werden" + causeOf(lockFile, error_)
                   + ".";
        return "Im Ordner " + folder.string() + " kann die Sperrdatei " + lockFile.filename().string()
               + " nicht angelegt werden" + causeOf(folder, error_) + ".";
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
    int write() const
    {
        const vordix::SaveOutcome outcome = writeQuietly();
        return outcome ? INSTALL_SUCCESS : fail(INSTALL_FAILURE, cannotWrite(file(), outcome.error));
    }
    vordix::SaveOutcome writeQuietly() const { return registry_.write(products); }
    // With no product left: the list, its lock and its folder (when nothing
    // else is in it) go, while the lock is held, so that a removal at the
    // same time waiting for it starts over with a lock of its own.
    void takeAwayWhenEmpty() const
    {
        std::error_code error;
        if (!readable_ || !products.empty() || !lock_.held())
            return;
        fs::remove(registry_.file(), error);
        lock_.removeFile(registry_);
        if (fs::is_empty(registry_.file().parent_path(), error) && !error)
            fs::remove(registry_.file().parent_path(), error);
        // A removal at the same time that took them away first: the folders
        // made anew for the lock go again.
        for (const fs::path& folder : lock_.madeFolders())
            if (fs::is_empty(folder, error) && !error)
                fs::remove(folder, error);
    }
    const fs::path& file() const { return registry_.file(); }
    const ProductRegistry& registry() const { return registry_; }
    // The folders the lock made, the deepest first.
    const std::vector<fs::path>& madeFolders() const { return lock_.madeFolders(); }

private:
    std::vector<InstalledProduct> products;
    const ProductRegistry registry_;
    const ProductRegistry::Lock lock_;
    bool readable_ = false;
    int error_ = 0;
};

// A file the install puts in place and what it holds.
struct OwnFile {
    fs::path destination;
    std::string digest;
    std::function<vordix::SaveOutcome(bool replace)> write;
};

// Takes a file that holds what the install writes there as the install's
// own, with the folders of the install folder that hold it (they go with
// the removal once empty).
void adopt(InstallRecord& record, const OwnFile& file, const fs::path& installFolder)
{
    record[file.destination] = {RecordedPlace::FILE, file.digest};
    for (fs::path folder = file.destination.parent_path(); folder == installFolder || inside(folder, installFolder);
         folder = folder.parent_path())
        record.try_emplace(folder, RecordedPlace{RecordedPlace::FOLDER, {}});
}

// The folders below `top` on the ways to the recorded places that hold
// nothing but such places, the records' folder and folders of their kind:
// recorded as the install's own folders.
void adoptFoldersOfItsOwn(InstallRecord& record, const fs::path& top, const fs::path& records)
{
    std::set<fs::path> onTheWays;
    for (const auto& [path, place] : record)
        for (fs::path folder = path.parent_path(); inside(folder, top); folder = folder.parent_path())
            onTheWays.insert(folder);
    for (fs::path folder = records.parent_path(); inside(folder, top); folder = folder.parent_path())
        onTheWays.insert(folder);
    std::vector<fs::path> folders(onTheWays.begin(), onTheWays.end());
    sortDeepestFirst(folders);
    for (const fs::path& folder : folders) {
        std::error_code error;
        bool own = true;
        for (auto it = fs::directory_iterator(folder, error); own && !error && it != fs::directory_iterator();
             it.increment(error))
            own = record.count(it->path()) > 0 || it->path() == records;
        if (own && !error)
            record.try_emplace(folder, RecordedPlace{RecordedPlace::FOLDER, {}});
    }
}

// recordFolders: the records' folders missing when Setup looked, the deepest
// first; the install adds those its lock made.
int installProduct(const Request& request, const fs::path& helperProgram, std::vector<fs::path>& recordFolders)
{
    std::string missing;
    if (!msiApi(&missing))
        return fail(INSTALL_FAILURE, "Auf diesem System fehlt " + missing + ".");
    MsiPackageInfo info;
    // The package's path is a temporary one of Setup's: not named.
    if (!readMsiPackageInfo(request.package, info) || info.productCode.empty())
        return fail(INSTALL_PACKAGE_OPEN_FAILED);

    LockedProductList registered;
    // A removal at the same time may have taken the records' folders away
    // after Setup looked: the lock made them anew, for this install.
    for (const fs::path& made : registered.madeFolders())
        if (std::find(recordFolders.begin(), recordFolders.end(), made) == recordFolders.end())
            recordFolders.push_back(made);
    sortDeepestFirst(recordFolders);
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
        return fail(INSTALL_FAILURE, "Im Ordner " + temporaryBase().string()
                                         + " kann kein Ordner zum Auspacken angelegt werden"
                                         + causeOf(temporaryBase() / "skat-install", staging.error()) + ".");
    std::vector<PackageFile> files;
    std::string why;
    if (!unpackMsiPackage(request.package, staging.path(), files, why))
        return why.empty() ? fail(INSTALL_PACKAGE_OPEN_FAILED) : fail(INSTALL_FAILURE, why);

    const fs::path target = installFolder();
    // Only what an earlier install of this product wrote is replaced.
    // The record of files stays also where the list of products was lost;
    // with the whole records' folder lost its copy in the install folder
    // still tells.
    InstallRecord record = installed ? recordOf(*installed) : readRecord(installedFilesList(info.productCode));
    if (record.empty() && !installed)
        record = readRecord(target / RECORD_COPY_IN_INSTALL_FOLDER);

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
        return fail(INSTALL_FAILURE, cannotWrite(target / "bin" / HELPER_NAME, errno));
    own.push_back({target / "bin" / HELPER_NAME, vordix::contentDigest(helper), [&](bool replace) {
                       return vordix::saveFile(target / "bin" / HELPER_NAME, helper, ownFile(0755, replace));
                   }});
    const bool withLauncher = std::any_of(
        files.begin(), files.end(), [](const PackageFile& file) { return file.target == LAUNCHER_IN_INSTALL_FOLDER; });
    const std::string entryText = desktopEntryText(target);
    const fs::path entry = applicationsFolder() / DESKTOP_ENTRY_FILE;
    if (withLauncher)
        own.push_back({entry, vordix::contentDigest(entryText),
                       [&](bool replace) { return vordix::saveFile(entry, entryText, ownFile(0644, replace)); }});

    // Nothing is written while anything stands in the way. A file that holds
    // just what the install writes there is its own: an install whose
    // records were lost is taken up again. In the folder of a listed install
    // whose record is lost a file at a place of the package came from it:
    // one the user changed since stays as it is, recorded as written, so
    // that the removal keeps it.
    const bool recordLost = record.empty();
    const bool listedHere = installed && fs::path(installed->installLocation) == target;
    std::set<fs::path> changedSince;
    std::vector<Blocker> blockers;
    for (const OwnFile& file : own) {
        const Blocker blocker = blockerOf(file.destination, target, record);
        if (!blocker)
            continue;
        std::error_code error;
        const bool fileAtItsPlace = blocker.path == file.destination && !blocker.link
                                    && fs::is_regular_file(fs::symlink_status(file.destination, error));
        if (fileAtItsPlace && vordix::fileDigest(file.destination) == file.digest) {
            adopt(record, file, target);
        } else if (fileAtItsPlace && recordLost && listedHere && inside(file.destination, target)) {
            adopt(record, file, target);
            changedSince.insert(file.destination);
        } else if (std::none_of(blockers.begin(), blockers.end(),
                                [&](const Blocker& known) { return known.path == blocker.path; })) {
            blockers.push_back(blocker);
        }
    }
    const bool takenUp = recordLost && !record.empty();
    if (!blockers.empty())
        return fail(INSTALL_FAILURE, blockersText(blockers));

    const bool firstInstall = installed == nullptr;
    WrittenByThisRun written;
    // A failure after the first file: a first install takes back what it
    // wrote; over an installed version the record names every file so that
    // the removal takes them away.
    auto failWriting = [&](const std::string& detail) {
        if (firstInstall) {
            written.takeBack();
            return fail(INSTALL_FAILURE,
                        detail + "\n"
                            + (written.wroteAnything() ? "Was diese Installation schon geschrieben hatte, ist wieder "
                                                         "entfernt."
                                                       : "Setup hat nichts geschrieben."));
        }
        for (const fs::path& folder : written.folders())
            record[folder] = {RecordedPlace::FOLDER, {}};
        if (saveRecord(installedFilesList(info.productCode), target, record))
            return fail(INSTALL_FAILURE, detail
                                             + "\nDie bisherige Installation bleibt eingetragen; ihre Entfernung nimmt "
                                               "auch die schon geschriebenen Dateien mit.");
        return fail(INSTALL_FAILURE, detail);
    };
    for (const OwnFile& file : own) {
        if (changedSince.count(file.destination))
            continue;
        const bool ours = record.count(file.destination) > 0;
        std::error_code error;
        if (repair && ours && fs::is_regular_file(fs::symlink_status(file.destination, error))
            && vordix::fileDigest(file.destination) == file.digest) {
            record[file.destination] = {RecordedPlace::FILE, file.digest};
            continue;
        }
        fs::path folderFailed;
        int folderError = 0;
        if (!written.makeFolders(file.destination.parent_path(), target, folderFailed, folderError))
            return failWriting(cannotMakeFolder(folderFailed, folderError));
        written.willWrite(file.destination);
        if (const vordix::SaveOutcome outcome = file.write(ours); !outcome)
            return failWriting(cannotWrite(file.destination, outcome.error));
        record[file.destination] = {RecordedPlace::FILE, file.digest};
    }

    // The launcher on the user's path, where no other file has its name.
    const fs::path launcher = target / LAUNCHER_IN_INSTALL_FOLDER;
    const fs::path link = launcherFolder() / "skat";
    fs::path folderFailed;
    int folderError = 0;
    if (withLauncher && written.makeFolders(link.parent_path(), target, folderFailed, folderError)) {
        written.willWrite(link);
        if (linkLauncher(link, launcher, target))
            record[link] = {RecordedPlace::LINK, linkDigest(link)};
    }

    for (const fs::path& folder : written.folders())
        record[folder] = {RecordedPlace::FOLDER, {}};
    for (const fs::path& folder : recordFolders)
        record[folder] = {RecordedPlace::FOLDER, {}};
    // Which folders the first install made is lost with its record: those
    // that hold nothing but the install's places count as made for it, as
    // they are in a home without them, so that the removal takes them once
    // they are empty. For everyone only those of the install folder:
    // /usr/local/bin and the like stay whatever they hold.
    if (takenUp)
        adoptFoldersOfItsOwn(record, systemWideInstall() ? target.parent_path() : productRegistryAnchor(),
                             productRegistryFile().parent_path());
    const fs::path list = installedFilesList(info.productCode);
    written.willWrite(target / RECORD_COPY_IN_INSTALL_FOLDER);
    written.willWrite(list);
    if (const vordix::SaveOutcome outcome = saveRecord(list, target, record); !outcome)
        return failWriting(cannotWrite(list, outcome.error));
    InstalledProduct product{info.productCode, info.productName, info.version.text, info.productLanguage,
                             target.string()};
    registered.record(product);
    if (const vordix::SaveOutcome outcome = registered.writeQuietly(); !outcome)
        return failWriting(cannotWrite(registered.file(), outcome.error));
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
    // Files outside the install folder that stay, changed since (the menu
    // entry, the launcher).
    std::vector<fs::path> keptFiles;
    // The game's processes that ran from the install folder.
    std::vector<std::string> running;
};

// The processes (of those this user may look into) of the game installed
// in the folder (not a removal's helper there), also where the folder is
// reached through a link (a linked home): the system names a process's
// program by its resolved path.
std::vector<std::string> processesRunningFrom(const fs::path& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    const fs::path game = fs::weakly_canonical(folder / "Skat", error);
    if (error)
        return found;
    for (auto it = fs::directory_iterator("/proc", error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(::getpid()))
            continue;
        std::error_code unreadable;
        if (fs::read_symlink(it->path() / "exe", unreadable) == game && !unreadable)
            found.push_back(pid);
    }
    return found;
}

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

// The install this helper belongs to when the list of products lost it: the
// record of its files beside the list still names this very helper.
std::optional<InstalledProduct> unlistedInstall(const std::string& productCode, const fs::path& helperProgram)
{
    std::error_code error;
    const fs::path helper = fs::weakly_canonical(helperProgram, error);
    for (const auto& [path, place] : readRecord(installedFilesList(productCode)))
        if (place.kind == RecordedPlace::FILE && path.filename() == HELPER_NAME
            && fs::weakly_canonical(path, error) == helper && !error)
            return InstalledProduct{productCode, "Skat", {}, {}, path.parent_path().parent_path().string()};
    return std::nullopt;
}

// Why a removal finds nothing to remove, and what to do.
std::string nothingToRemove(const fs::path& helperProgram)
{
    std::error_code error;
    const fs::path folder = helperProgram.parent_path().parent_path();
    if (helperProgram.parent_path().filename() != "bin" || !fs::exists(folder / "deinstallieren", error))
        return {};
    return "In " + folder.string()
           + " liegt eine Installation von Skat, doch Setup hat keine Aufzeichnung mehr über sie (die Dateien in "
           + productRegistryFile().parent_path().string()
           + " fehlen). Führen Sie das Setup dieser Version erneut aus; es nimmt die Installation wieder auf. Danach "
             "entfernt "
           + (folder / "deinstallieren").string() + " sie ganz.";
}

// An install whose record of files is lost, beside the products and in its
// folder: nothing tells which of the files there are its own.
std::string recordLost(const fs::path& folder, const fs::path& list)
{
    return "Die Aufzeichnung der Dateien, die Setup in " + folder.string() + " geschrieben hat, fehlt (" + list.string()
           + " und " + (folder / RECORD_COPY_IN_INSTALL_FOLDER).string()
           + "). Ohne sie entfernt die Deinstallation nichts, damit keine Ihrer Dateien verloren geht.\nEs wurde "
             "nichts "
             "entfernt. Führen Sie das Setup dieser Version erneut aus; es nimmt die Installation wieder auf. Danach "
             "entfernt "
           + (folder / "deinstallieren").string() + " sie.";
}

// After a removal: for the user, the folder above the install folder when
// nothing else is in it; then the folders the removed install made, the
// deepest first, while they are empty. A record without them (from before
// they were kept) leaves the folder above a user's install folder to the
// rule before. The folder the records' folders are made and taken under
// stays, also where the install made it (a system root staged in a folder
// of its own): the removals at the same time take their turns by it.
void removeEmptySetupFolders(const Removal& removal)
{
    std::error_code error;
    if (removal.folders.empty() && !systemWideInstall() && fs::is_empty(installFolder().parent_path(), error))
        fs::remove(installFolder().parent_path(), error);
    fs::path anchor = productRegistryAnchor().lexically_normal();
    if (!anchor.has_filename())
        anchor = anchor.parent_path();
    for (auto it = removal.folders.rbegin(); it != removal.folders.rend(); ++it)
        if (*it != anchor && !inside(anchor, *it) && fs::is_directory(fs::symlink_status(*it, error))
            && fs::is_empty(*it, error) && !error)
            fs::remove(*it, error);
}

int removeProduct(const Request& request, const fs::path& helperProgram, Removal& removal)
{
    LockedProductList registered;
    if (!registered.readable())
        return registered.failUnreadable();
    const InstalledProduct* const listed = registered.find(request.productCode);
    const std::optional<InstalledProduct> unlisted =
        listed ? std::nullopt : unlistedInstall(request.productCode, helperProgram);
    // A second removal at the same time found its own helper taken away
    // by the first, which removed the game: it is done.
    std::error_code error;
    removal.productName = "Skat";
    if (!listed && !unlisted && !fs::exists(helperProgram, error) && !error) {
        const ProductRegistry::FoldersLock folders(registered.registry());
        registered.takeAwayWhenEmpty();
        removeEmptySetupFolders(removal);
        return INSTALL_SUCCESS;
    }
    if (!listed && !unlisted) {
        // An install is there whose records are lost: that is all to say.
        const std::string lost = nothingToRemove(helperProgram);
        return lost.empty() ? fail(INSTALL_UNKNOWN_PRODUCT) : failSaying(INSTALL_UNKNOWN_PRODUCT, lost);
    }
    // A copy: the entry goes from the list before the last steps.
    const InstalledProduct product = listed ? *listed : *unlisted;
    const InstalledProduct* const installed = &product;
    const fs::path folder = installed->installLocation;
    removal.productName = installed->productName.empty() ? "Skat" : installed->productName;
    removal.installFolder = folder;
    if (folder.is_absolute() && folder.has_relative_path())
        removal.running = processesRunningFrom(folder);
    const InstallRecord record = recordOf(*installed);
    if (record.empty())
        return failSaying(INSTALL_FAILURE, recordLost(folder, installedFilesList(installed->productCode)));
    for (const auto& [path, place] : record)
        if (place.kind == RecordedPlace::FOLDER)
            removal.folders.push_back(path);
    // A record from before the folders were kept: the empty folders of the
    // install folder go, as they went then.
    const bool foldersKnown = !removal.folders.empty();
    // The removal's own script and helper, and the copy of the record, stay
    // until the records no longer list the install: a removal that fails on
    // the way is run again and finishes.
    const fs::path script = folder / "deinstallieren";
    const fs::path helper = folder / "bin" / HELPER_NAME;
    const fs::path copy = folder / RECORD_COPY_IN_INSTALL_FOLDER;
    const auto failLate = [&](const std::string& detail) {
        return fail(INSTALL_FAILURE, detail + "\n" + removal.productName
                                         + " ist erst zum Teil entfernt. Beheben Sie die Ursache und führen Sie "
                                         + script.string() + " erneut aus; es entfernt den Rest.");
    };
    // The text of a file that could not be removed; empty when it is gone
    // or stays as changed since, or put in its place by someone else.
    const auto removeFile = [&](const fs::path& path, const RecordedPlace& place) -> std::string {
        std::error_code failed;
        if (!stillAsWritten(path, place, folder)) {
            if (!inside(path, folder) && fs::exists(fs::symlink_status(path, failed)))
                removal.keptFiles.push_back(path);
            return {};
        }
        if (!fs::remove(path, failed) && failed)
            return "Die Datei " + path.string() + " kann nicht entfernt werden" + causeOf(path, failed.value()) + ".";
        if (!foldersKnown && inside(path, folder))
            removeEmptyFolders(path.parent_path(), folder);
        return {};
    };
    for (const auto& [path, place] : record) {
        if (place.kind == RecordedPlace::FOLDER || path == script || path == helper)
            continue;
        if (const std::string why = removeFile(path, place); !why.empty())
            return failLate(why);
    }
    // The removal's own script and helper go last, but before the records
    // let go of the install they are moved aside into a folder of their
    // own: put back when that fails or the records can't be written, they
    // are there to run the removal again (a script in use can be neither
    // moved nor removed).
    std::vector<fs::path> last;
    for (const fs::path& path : {script, helper})
        if (const auto place = record.find(path); place != record.end() && stillAsWritten(path, place->second, folder))
            last.push_back(path);
    std::string pattern = (folder / ".deinstallieren-XXXXXX").string();
    if (!last.empty() && !::mkdtemp(pattern.data()))
        return failLate(cannotMakeFolder(pattern, errno));
    const fs::path aside = pattern;
    std::vector<fs::path> moved;
    const auto putBack = [&] {
        for (const fs::path& path : moved)
            fs::rename(aside / path.filename(), path, error);
        fs::remove(aside, error);
    };
    for (const fs::path& path : last) {
        if (::rename(path.c_str(), (aside / path.filename()).c_str()) != 0) {
            const int why = errno;
            putBack();
            return failLate("Die Datei " + path.string() + " kann nicht entfernt werden" + causeOf(path, why) + ".");
        }
        moved.push_back(path);
    }
    if (listed) {
        registered.remove(listed);
        if (const vordix::SaveOutcome outcome = registered.writeQuietly(); !outcome) {
            putBack();
            return failLate(cannotWrite(registered.file(), outcome.error));
        }
    }
    fs::remove(installedFilesList(installed->productCode), error);
    fs::remove(copy, error);
    if (!last.empty())
        fs::remove_all(aside, error);
    if (!foldersKnown) {
        for (const fs::path& path : moved)
            removeEmptyFolders(path.parent_path(), folder);
        removeEmptyFolders(folder, folder);
    }
    const ProductRegistry::FoldersLock folders(registered.registry());
    registered.takeAwayWhenEmpty();
    // Still under the lock: a removal at the same time makes the folders it
    // needs for the lock only after these are gone, and takes them again.
    removeEmptySetupFolders(removal);
    return INSTALL_SUCCESS;
}

// A removal says once that it is done, as an install does.
void tellRemoved(const Removal& removal)
{
    std::string text = fillPlaces(setupText(TEXT_REMOVED), {removal.productName});
    std::error_code error;
    if (fs::exists(removal.installFolder, error) && !fs::is_empty(removal.installFolder, error))
        text += "\n" + fillPlaces(setupText(TEXT_REMOVED_FOLDER_KEPT), {removal.installFolder.string()});
    for (const fs::path& file : removal.keptFiles) {
        const bool folderKept =
            std::find(removal.folders.begin(), removal.folders.end(), file.parent_path()) != removal.folders.end()
            && fs::is_directory(file.parent_path(), error);
        text += "\n"
                + fillPlaces(setupText(folderKept ? TEXT_REMOVED_FILE_AND_FOLDER_KEPT : TEXT_REMOVED_FILE_KEPT),
                             {file.string(), file.parent_path().string()});
    }
    if (!removal.running.empty()) {
        std::string processes;
        for (const std::string& pid : removal.running)
            processes += (processes.empty() ? "" : ", ") + pid;
        text += "\n" + fillPlaces(setupText(TEXT_REMOVED_GAME_RUNNING), {removal.productName, processes});
    }
    vordix::messageSink().show(vordix::MessageKind::Information, vordix::fromUtf8(setupText(TEXT_REMOVED_CAPTION)),
                               vordix::fromUtf8Bytes(text), vordix::MessageButtons::Ok);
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
    const ProductRegistry registry(productRegistryFile(), productRegistryAnchor());
    std::error_code error;
    // A file where the folder goes: nothing was made.
    if (fs::exists(registry.file(), error) || error || !fileWhereAFolderGoes(registry.file()).empty())
        return;
    const ProductRegistry::Lock lock(registry);
    if (!lock.held() || fs::exists(registry.file(), error) || error)
        return;
    const ProductRegistry::FoldersLock folders(registry);
    lock.removeFile(registry);
    for (const fs::path& folder : madeFolders)
        if (fs::is_empty(folder, error) && !error)
            fs::remove(folder, error);
}

// The removal kept in an install for the user knows it is one, also when
// root runs it. Root running the removal of another user's install becomes
// that user: the install is recorded in that user's home, and nothing there
// becomes root's. That home is the one the path the removal was started by
// names, whose links (a linked home or ~/.local/opt) are the user's.
void removeAsInstalled(const fs::path& helperProgram)
{
    std::error_code error;
    const fs::path userFolder = fs::weakly_canonical(userInstallFolder(), error);
    if (!systemWideInstall() || error)
        return;
    if (inside(fs::weakly_canonical(helperProgram, error), userFolder)) {
        ::setenv("SKAT_SETUP_PER_USER", "1", 1);
        return;
    }
    const fs::path folder = helperProgram.parent_path().parent_path();
    const fs::path home = folder.parent_path().parent_path().parent_path();
    struct stat info { };
    if (home / ".local/opt/skat" != folder || ::stat(folder.c_str(), &info) != 0 || info.st_uid == 0)
        return;
    const passwd* owner = ::getpwuid(info.st_uid);
    const bool groups = owner ? ::initgroups(owner->pw_name, info.st_gid) == 0 : ::setgroups(0, nullptr) == 0;
    if (!groups || ::setgid(info.st_gid) != 0 || ::setuid(info.st_uid) != 0)
        return;
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME"); // root's, not the user's
}

// The removal kept in an install for everyone (root's: /opt/skat), run by
// a user: only root takes it away. Why, or empty when the removal may go on.
std::string removalNeedsRoot(const fs::path& helperProgram)
{
    if (::geteuid() == 0)
        return {};
    std::error_code error;
    const fs::path helper = fs::weakly_canonical(helperProgram, error);
    const fs::path folder = helper.parent_path().parent_path();
    struct stat info { };
    if (error || helper.parent_path().filename() != "bin" || !fs::exists(folder / "deinstallieren", error)
        || folder == fs::weakly_canonical(userInstallFolder(), error) || ::stat(folder.c_str(), &info) != 0
        || info.st_uid != 0)
        return {};
    return "Skat ist für alle Benutzer in " + folder.string()
           + " installiert; entfernen kann es nur root, z. B. mit sudo " + (folder / "deinstallieren").string()
           + ".\nEs wurde nichts entfernt.";
}

// Usage of the removal and of the helper, on standard output.
void showUsage(const Request& request)
{
    if (request.kind == Request::REMOVE)
        std::printf("Aufruf: deinstallieren [/q]\n"
                    "Entfernt Skat: das Programm, seinen Menüeintrag und den Befehl skat. Spiellisten und "
                    "Einstellungen bleiben.\n"
                    "/q, --QUIET  ohne Meldung und ohne Fenster; ein Fehler steht auf der Standardfehlerausgabe, "
                    "der Rückgabewert ist dann nicht 0.\n");
    else
        std::printf("Aufruf: msiexec /I <Paket> [REINSTALL=ALL] [REINSTALLMODE=<Modus>] [/q]\n"
                    "       msiexec /X <Produktcode> [/q]\n");
    std::fflush(stdout);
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

bool quietHelperRun(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        const std::string a = upper(argument);
        return a == "/Q" || a == "/QN" || a == "--QUIET";
    });
}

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
    const bool parsed = parseArguments(arguments, request);
    failureCaption = request.kind == Request::REMOVE ? TEXT_REMOVAL_CAPTION : TEXT_CAPTION;
    if (!parsed)
        return fail(INSTALL_INVALID_COMMAND_LINE, request.kind == Request::REMOVE
                                                      ? "Aufruf: deinstallieren [/q]"
                                                      : "msiexec /I <Paket> [REINSTALL=ALL] [REINSTALLMODE=<Modus>]\n"
                                                        "msiexec /X <Produktcode>");
    if (request.help) {
        showUsage(request);
        return INSTALL_SUCCESS;
    }
    if (request.kind == Request::INSTALL) {
        std::vector<fs::path> recordFolders = missingFoldersAbove(productRegistryFile());
        const int result = installProduct(request, helperProgram, recordFolders);
        if (result != INSTALL_SUCCESS)
            takeBackUnusedRecordPlace(recordFolders);
        return result;
    }
    // Before anything is made in the user's home.
    if (const std::string why = removalNeedsRoot(helperProgram); !why.empty())
        return failSaying(INSTALL_FAILURE, why);
    removeAsInstalled(helperProgram);
    const std::vector<fs::path> recordFolders = missingFoldersAbove(productRegistryFile());
    Removal removal;
    const int result = removeProduct(request, helperProgram, removal);
    if (result != INSTALL_SUCCESS) {
        takeBackUnusedRecordPlace(recordFolders);
        return result;
    }
    if (!request.quiet)
        tellRemoved(removal);
    return result;
}

} // namespace setup
