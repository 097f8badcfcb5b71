/*
 * Reads a package stored in its own file at a fixed offset, writes it into a private temporary
 * folder, runs the installer helper on it through the backend and tells the user the outcome.
 * bootstrapperMain builds a CBootstrapper, parseCommandLine opens the log and picks the mode
 * (help, offset query or install), and run then acts on that mode. In install mode, extractPayload
 * sets extractedFolder_ and extractedPath_ and fills the file, and installPackage reads the
 * package from that path. removeExtracted deletes both at the end, and the destructor calls it
 * again. Every failure reaches the user as an ExceptionFatalError.
 */
#include "setup/Bootstrapper.h"

#include "setup/DesktopEntry.h"
#include "setup/InstallPlaces.h"
#include "setup/PackageInstall.h"
#include "setup/Payload.h"
#include "setup/SetupTexts.h"
#include "setup/WriteFailure.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace setup {

namespace {

// Each byte goes through unsigned char, so bytes above 127 reach toupper as non-negative values.
std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Parts are joined by single spaces with none in front, as {"a", "b"} gives "a b"; parts that hold
// spaces are not quoted.
std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& p : parts)
        text += (text.empty() ? "" : " ") + p;
    return text;
}

// The folder for the package: $TEMP, else /tmp.
fs::path temporaryFolder()
{
    const char* temp = std::getenv("TEMP");
    // An empty $TEMP counts as unset and falls back to /tmp.
    return temp && *temp ? fs::path(temp) : fs::path("/tmp");
}

// False with errno set when not everything was written.
bool writeAll(int fd, const unsigned char* bytes, std::size_t count)
{
    // write may take fewer bytes than asked, so the loop moves on by what was written until count
    // reaches zero.
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes leaves errno unset, so ENOSPC stands in to give callers a
            // cause to report.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Why nothing could be made at `file` where nothing stands in its way: the
// nearest folder there is may not be written, or its disk is read-only or
// full. ": " and the cause with that folder; empty when none is seen.
std::string whyNotMade(const fs::path& file)
{
    std::error_code error;
    fs::path folder = file.parent_path();
    // Climbs to the nearest folder that exists; the root has no relative path, so the climb stops
    // there, as /home/u/.local/bin/skat with .local missing ends at /home/u.
    while (folder.has_relative_path() && !fs::exists(folder, error))
        folder = folder.parent_path();
    int why = ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
    struct statvfs disk { };
    // No free blocks or no free inodes for unprivileged users counts as a full disk even when the
    // folder may be written.
    if (why == 0 && ::statvfs(folder.c_str(), &disk) == 0 && (disk.f_bavail == 0 || disk.f_favail == 0))
        why = ENOSPC;
    return why == 0 ? std::string() : causeOf(folder, why) + " (im Ordner " + folder.string() + ")";
}

// A failure with the package in the temporary folder: the text of `id` and
// the file or folder with the cause, so that the user knows where to make
// room or what to allow.
ExceptionFatalError temporaryFailure(int id, const std::string& before, const fs::path& place, const std::string& after,
                                     int errorNumber)
{
    // The message is the text of id, a line break, then before + place + after + cause and a full
    // stop, as "Im Ordner /tmp kann kein Ordner angelegt werden" followed by the cause.
    return ExceptionFatalError(setupText(id) + "\n" + before + place.string() + after + causeOf(place, errorNumber)
                                   + ".",
                               setupText(TEXT_CAPTION));
}

// The temporary folder as the user names it ($TEMP), not Setup's private
// folder inside it.
constexpr const char* IN_FOLDER = "Im Ordner ";
// Shared by the three failures that write into the package file.
constexpr const char* PACKAGE_NOT_WRITTEN = " kann das Installationspaket nicht geschrieben werden";

// Deleter for unique_ptr, so the own file is closed on every throw in extractPayload.
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

// Not case-sensitive: --QUIET matches anywhere, even inside a longer word, while /Q must stand
// alone; padding with spaces lets the first and last words match, as "setup /q" gives " SETUP /Q
// ".
bool quietCommandLine(const std::string& commandLine)
{
    const std::string line = upper(commandLine);
    return line.find("--QUIET") != std::string::npos || (" " + line + " ").find(" /Q ") != std::string::npos;
}

// The backend is held by reference and must outlive the bootstrapper.
CBootstrapper::CBootstrapper(InstallerBackend& backend, fs::path ownFile)
    : m_dwOffset(PAYLOAD_OFFSET)
    , ownFile_(std::move(ownFile))
    , backend_(backend)
{
}

CBootstrapper::~CBootstrapper() { removeExtracted(); }

// The error_code overloads keep this from throwing during the destructor; clearing both paths
// makes a second call do nothing.
void CBootstrapper::removeExtracted()
{
    std::error_code error;
    if (!extractedPath_.empty())
        fs::remove(extractedPath_, error);
    if (!extractedFolder_.empty())
        fs::remove_all(extractedFolder_, error);
    extractedPath_.clear();
    extractedFolder_.clear();
}

// Keywords are matched on the upper-cased copy; quiet_ is worked out from the raw line because
// quietCommandLine upper-cases it itself.
void CBootstrapper::parseCommandLine(const std::string& commandLine)
{
    const std::string line = upper(commandLine);
    if (ownFile_.empty())
        throw ExceptionFatalError::fromText(TEXT_NO_MODULE_PATH);
    quiet_ = quietCommandLine(commandLine);
    // A log asked for that can't be written is told, and the run goes on.
    if (line.find("--LOG") != std::string::npos && !log_.open()) {
        // errno is saved at once, before current_path and the message calls can change it.
        const int why = errno;
        std::error_code error;
        const fs::path file = fs::current_path(error) / LOG_FILE_NAME;
        vordix::messageSink().show(
            vordix::MessageKind::Warning, vordix::fromUtf8(setupText(TEXT_CAPTION)),
            vordix::fromUtf8Bytes(fillPlaces(setupText(TEXT_LOG_NOT_WRITTEN), {file.string(), causeOf(file, why)})),
            vordix::MessageButtons::Ok);
    }
    log_.line("Gestartet mit der Befehlszeile \"" + commandLine + "\"");
    log_.line("MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT): 1033");
    const std::string words = " " + line + " ";
    // Help is checked first, so "--help --offset" shows help; -H and /? count only as whole words.
    if (line.find("--HELP") != std::string::npos || words.find(" -H ") != std::string::npos
        || words.find(" /? ") != std::string::npos) {
        mode_ = MODE_HELP;
    } else if (line.find("--OFFSET") != std::string::npos) {
        log_.line("Anfrage nach dem Offset");
        mode_ = MODE_OFFSET_QUERY;
    } else {
        log_.line("Normaler Lauf");
        // mode_ becomes MODE_INSTALL only after the installer check passes, because the check
        // throws otherwise.
        checkWindowsInstaller();
        mode_ = MODE_INSTALL;
    }
}

std::uint32_t CBootstrapper::run()
{
    if (mode_ == MODE_OFFSET_QUERY) {
        // The offset is returned only while the own file is shorter than it: with offset 1000, a
        // 900-byte file gives 1000 and a 5000-byte file gives 0; a size that could not be read
        // counts as 0 and gives the offset.
        const std::uint32_t offset = getOwnFileSize() < m_dwOffset ? m_dwOffset : 0;
        log_.line("\tOffset ist " + std::to_string(offset));
        return offset;
    }
    if (mode_ == MODE_INSTALL) {
        extractPayload();
        installPackage();
    }
    if (mode_ == MODE_HELP) {
        std::printf("%s\n", setupText(TEXT_USAGE).c_str());
        std::fflush(stdout);
    }
    return 0;
}

std::uint64_t CBootstrapper::getOwnFileSize()
{
    // Zero means not yet known, so a failed attempt is not cached and the next call tries again.
    if (iMyFileSize_ != 0)
        return iMyFileSize_;
    struct stat info { };
    const int fd = ::open(ownFile_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        log_.line("\tFEHLER: kann eigenes Modul nicht öffnen, Größenbestimmung nicht möglich");
        return 0;
    }
    ::close(fd);
    iMyFileSize_ = static_cast<std::uint64_t>(info.st_size);
    return iMyFileSize_;
}

void CBootstrapper::checkWindowsInstaller()
{
    const std::string missing = backend_.missingPiece();
    log_.line(std::string("\tMsiExec ist ") + (missing.empty() ? "" : " nicht ") + "verfügbar");
    if (!missing.empty()) {
        log_.line("\tEs fehlt " + missing);
        throw ExceptionFatalError::fromText(TEXT_INSTALLER_PIECE_MISSING, {missing});
    }
}

void CBootstrapper::extractPayload()
{
    // 1. The file must reach beyond the offset.
    const std::uint64_t size = getOwnFileSize();
    // This also stops a run whose file size could not be read, since that size is 0.
    if (m_dwOffset >= size) {
        log_.line("\tFEHLER: m_dwOffset >= iMyFileSize (" + std::to_string(m_dwOffset) + " >= " + std::to_string(size)
                  + ")");
        throw ExceptionFatalError::fromText(TEXT_INTERNAL_ERROR, {"1"});
    }
    // 2. Open the own file.
    std::unique_ptr<std::FILE, CloseFile> own(std::fopen(ownFile_.c_str(), "rb"));
    if (!own) {
        log_.line("\tFEHLER: kann Datei " + ownFile_.string() + " nicht öffnen");
        throw ExceptionFatalError::fromText(TEXT_INTERNAL_ERROR, {"2"});
    }
    // 3. One chunk of m_dwOffset bytes.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[m_dwOffset]);
    if (!buffer) {
        log_.line("\tFEHLER: kann Speicher nicht allokieren (" + std::to_string(m_dwOffset) + " Bytes)");
        throw ExceptionFatalError::fromText(TEXT_NO_MEMORY);
    }
    // 4. The header and the start of the package.
    std::size_t got = 0;
    // A short first chunk is accepted; only a read error fails here, and a read of zero bytes
    // without an error still goes on to parse.
    if (std::fseek(own.get(), static_cast<long>(m_dwOffset), SEEK_SET) != 0
        || ((got = std::fread(buffer.get(), 1, m_dwOffset, own.get())) == 0 && std::ferror(own.get()))) {
        log_.line("\tFEHLER: kann Header nicht lesen");
        throw ExceptionFatalError::fromText(TEXT_INTERNAL_ERROR, {"3"});
    }
    // 5. A header of ours with a plain package name.
    PayloadHeader header;
    switch (header.parse(buffer.get(), got)) {
    case PayloadHeader::Result::BadMagic:
        log_.line("\tFEHLER: keine Paketkennung an Offset " + std::to_string(m_dwOffset));
        throw ExceptionFatalError::fromText(TEXT_BAD_MAGIC);
    case PayloadHeader::Result::BadName:
        log_.line("\tFEHLER: ungültiger Name des Pakets");
        throw ExceptionFatalError::fromText(TEXT_BAD_PACKAGE_NAME);
    case PayloadHeader::Result::Ok: break;
    }
    // 6. A private folder under the temporary folder.
    const fs::path base = temporaryFolder();
    // mkdtemp replaces the X's in place in the string's own buffer and makes the folder for this
    // user alone.
    std::string folder = (base / "skat-setup-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        const int why = errno;
        log_.line("\tFEHLER: kann Zieldatei \"" + (base / header.fileName).string() + "\" nicht erstellen");
        throw temporaryFailure(TEXT_CANNOT_CREATE_TEMP, IN_FOLDER, base, " kann kein Ordner angelegt werden", why);
    }
    // Recorded before the file is made, so removeExtracted deletes the folder even when a later
    // step throws.
    extractedFolder_ = folder;
    extractedPath_ = extractedFolder_ / header.fileName;
    // 7. The package file, new.
    const int target = ::open(extractedPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0) {
        const int why = errno;
        log_.line("\tFEHLER: kann Zieldatei \"" + extractedPath_.string() + "\" nicht erstellen");
        throw temporaryFailure(TEXT_CANNOT_CREATE_TEMP, IN_FOLDER, base,
                               " kann das Installationspaket nicht angelegt werden", why);
    }
    // Declared only after the open succeeded, so the guard closes a real descriptor on every exit.
    struct CloseFd {
        int fd;
        ~CloseFd() { ::close(fd); }
    } closeTarget{target};
    // 8. What the first chunk holds of the package.
    const std::uint64_t total = header.payloadSize;
    // The package starts packageStart bytes into the chunk: with a 1000-byte chunk and
    // packageStart 40, a 500-byte package is written whole here and the loop is skipped; a
    // 3000-byte one writes 960 here, then 1000, 1000 and 40.
    std::uint64_t written = std::min<std::uint64_t>(total, got - header.packageStart);
    if (!writeAll(target, buffer.get() + header.packageStart, static_cast<std::size_t>(written))) {
        const int why = errno;
        log_.line("\tFEHLER: kann Zieldatei nicht schreiben");
        throw temporaryFailure(TEXT_CANNOT_WRITE_TEMP, IN_FOLDER, base, PACKAGE_NOT_WRITTEN, why);
    }
    // 9. The rest, exactly the payload size.
    while (written < total) {
        // Reads go on from where the first fread stopped, with no seek, and never take more than
        // the payload still owed.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(m_dwOffset, total - written));
        const std::size_t n = std::fread(buffer.get(), 1, want, own.get());
        // Zero bytes without a read error means the file ended early; with an error it is a read
        // failure and errno gives its cause.
        if (n == 0 && !std::ferror(own.get())) {
            log_.line("\tFEHLER: Paket unvollständig (" + std::to_string(written) + " von " + std::to_string(total)
                      + " Bytes)");
            throw ExceptionFatalError::fromText(TEXT_TRUNCATED_PACKAGE);
        }
        if (n == 0) {
            const int why = errno;
            log_.line("\tFEHLER beim Übertragen der anzuhängenden Datei");
            throw temporaryFailure(TEXT_TEMP_TRANSFER, "Die Datei ", ownFile_, " kann nicht gelesen werden", why);
        }
        if (!writeAll(target, buffer.get(), n)) {
            const int why = errno;
            log_.line("\tFEHLER beim Übertragen der anzuhängenden Datei");
            throw temporaryFailure(TEXT_TEMP_TRANSFER, IN_FOLDER, base, PACKAGE_NOT_WRITTEN, why);
        }
        written += n;
    }
    // 10. On disk before anyone reads it.
    if (::fsync(target) != 0) {
        const int why = errno;
        log_.line("\tFEHLER: kann Zieldatei nicht schreiben");
        throw temporaryFailure(TEXT_CANNOT_WRITE_TEMP, IN_FOLDER, base, PACKAGE_NOT_WRITTEN, why);
    }
}

bool CBootstrapper::isProductInstalled(const MsiPackageInfo& info)
{
    std::string code;
    unsigned result = ENUM_SUCCESS;
    // Enumeration runs until the backend returns anything but success, and that last result goes
    // into the log; an empty product code never matches, so every product is then listed.
    for (unsigned index = 0; (result = backend_.enumProducts(index, code)) == ENUM_SUCCESS; ++index) {
        if (!info.productCode.empty() && sameProductCode(code, info.productCode)) {
            log_.line("\tProdukt " + info.productCode + " ist installiert");
            return true;
        }
    }
    log_.line("\tProdukt " + info.productCode
              + " ist NICHT installiert, der letzte Aufruf von MsiEnumProducts() liefert " + std::to_string(result));
    return false;
}

void CBootstrapper::installPackage()
{
    MsiPackageInfo info;
    backend_.readPackageInfo(extractedPath_, info);
    installed_ = isProductInstalled(info);

    std::vector<std::string> command = {HELPER_NAME, "/I", extractedPath_.string()};
    // A newer installed version aborts, an equal one keeps the plain /I command, and an older one
    // adds the reinstall properties.
    if (installed_) {
        const std::optional<std::string> version = backend_.productVersion(info.productCode);
        MsiVersion installedVersion;
        if (!version || !parseVersion(*version, installedVersion))
            throw ExceptionFatalError::fromText(TEXT_VERSION_UNKNOWN, {info.productName});
        log_.line("\tMsiGetProductInfo(INSTALLPROPERTY_VERSIONSTRING) liefert " + *version);
        if (versionLess(info.version, installedVersion)) {
            log_.line("\tNeuere Version installiert -> Abbruch");
            throw ExceptionFatalError::fromText(TEXT_NEWER_INSTALLED, {*version, info.productName, info.version.text});
        }
        if (versionEqual(info.version, installedVersion)) {
            log_.line("\tGleiche Version installiert -> Reparatur anbieten");
        } else {
            log_.line("\tÄltere Version installiert -> Befehlszeile ergänzen");
            command.push_back("REINSTALL=ALL");
            command.push_back("REINSTALLMODE=vomus");
        }
    }
    // An install folder deleted by hand is made anew by the repair: the
    // notice says so and how to remove the game for good.
    std::error_code error;
    // Checked before the installer runs, since the run may make the folder again.
    const bool folderWasMissing = installed_ && !fs::exists(installFolder(), error);
    // A quiet run's installer tells its failure on standard error alone.
    if (quiet_)
        command.push_back("/q");
    runMsiExec(command);
    // Asked again after the run, so the notice appears only when the product is really present.
    installed_ = isProductInstalled(info);
    if (installed_ && !quiet_)
        tellInstalled(info, folderWasMissing);
}

void CBootstrapper::tellInstalled(const MsiPackageInfo& info, bool folderWasMissing)
{
    // The helper installed into the places this process sees as well.
    const fs::path folder = installFolder();
    const fs::path command = launcherFolder() / "skat";
    std::error_code error;
    const fs::path linkedTo = fs::read_symlink(command, error);
    // rfind at position 0 tests for a prefix; the trailing "/" keeps a link into /opt/skat2 from
    // counting for /opt/skat.
    const bool ours = !error && linkedTo.string().rfind(folder.string() + "/", 0) == 0;
    const std::string name = info.productName.empty() ? "Skat" : info.productName;
    std::string text = fillPlaces(setupText(TEXT_INSTALLED), {name, folder.string()});
    if (!ours) {
        // What kept the command away: the file of its name, or a file where
        // its folder has to be.
        const fs::path inTheWay = fileWhereAFolderGoes(command);
        const bool otherFile = inTheWay.empty() && fs::exists(fs::symlink_status(command, error));
        // A file where the command's folder belongs wins, then any other entry at the command's
        // name, and otherwise the command was not written, with whyNotMade giving the cause.
        const int reason = !inTheWay.empty() ? TEXT_INSTALLED_COMMAND_FOLDER_IS_FILE
                           : otherFile       ? TEXT_INSTALLED_WITHOUT_COMMAND
                                             : TEXT_INSTALLED_COMMAND_NOT_WRITTEN;
        text = fillPlaces(setupText(reason), {name, folder.string(), (folder / LAUNCHER_IN_INSTALL_FOLDER).string(),
                                              (inTheWay.empty() ? command : inTheWay).string(), whyNotMade(command)});
    }
    if (folderWasMissing)
        text += "\n" + fillPlaces(setupText(TEXT_INSTALL_FOLDER_MADE_AGAIN), {folder.string(), folder.string()});
    vordix::messageSink().show(vordix::MessageKind::Information, vordix::fromUtf8(setupText(TEXT_INSTALLED_CAPTION)),
                               vordix::fromUtf8Bytes(text), vordix::MessageButtons::Ok);
}

void CBootstrapper::runMsiExec(const std::vector<std::string>& command)
{
    log_.line("\tCommandline: " + joined(command));
    const std::optional<int> code = backend_.runInstaller(command);
    if (!code) {
        log_.line("\tKann MSIEXEC.EXE nicht starten");
        throw ExceptionFatalError::fromText(TEXT_INSTALLER_START);
    }
    log_.line("\tMsiExec.exe liefert einen Rückgabewert von " + std::to_string(*code));
    // Only these three exit codes count as success; any other becomes a failure carrying the
    // backend's text for the code.
    if (*code == 0 || *code == 1641 || *code == 3010)
        return;
    std::string text = backend_.exitCodeText(*code);
    // Trailing line breaks are cut so the text fits into the message.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    // The installer has shown its own message.
    throw ExceptionFatalError::fromText(TEXT_INSTALLER_FAILED, {text, joined(command)}, false);
}

int bootstrapperMain(const std::string& commandLine, InstallerBackend& backend, const fs::path& ownFile)
{
    CBootstrapper bootstrapper(backend, ownFile);
    int exitCode = 0;
    try {
        bootstrapper.parseCommandLine(commandLine);
        const std::uint32_t result = bootstrapper.run();
        if (bootstrapper.mode() == MODE_OFFSET_QUERY) {
            // An exit code can't carry 256000: the offset goes to standard output.
            std::printf("%u\n", static_cast<unsigned>(result));
            std::fflush(stdout);
        }
    } catch (const ExceptionFatalError& error) {
        error.show();
        exitCode = 1;
    }
    // Runs after success and after a caught failure alike, so the extracted package is gone before
    // the exit code is returned; other exception types pass through and leave this to the
    // destructor.
    bootstrapper.removeExtracted();
    return exitCode;
}

} // namespace setup
