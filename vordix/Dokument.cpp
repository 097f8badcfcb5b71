#include "vordix/Dokument.h"

#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/WinFilePath.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The first "<name>.unlesbar[N]" beside the file that no file has.
std::wstring freeAsideName(const fs::path& target, const std::wstring& name)
{
    std::error_code error;
    for (int n = 0; n < 1000; ++n) {
        const std::wstring suffix = n == 0 ? L".unlesbar" : L".unlesbar" + std::to_wstring(n);
        fs::path aside = target;
        aside += WIN_FILEPATH::toFsPath(suffix);
        if (!fs::exists(aside, error) && !fs::is_symlink(aside, error))
            return name + suffix;
    }
    return {};
}

// The code of a save that failed with the system's error: its cause when
// the user can see to it (room on the disk, a disk or folder that may be
// written, a folder that is there), else `otherwise`.
int causeOfFailedSave(int error, int otherwise)
{
    switch (vordix::saveCauseOf(error)) {
    case vordix::SaveCause::DiskFull: return DOCUMENT_DISK_FULL;
    case vordix::SaveCause::ReadOnlyDisk: return DOCUMENT_READ_ONLY;
    case vordix::SaveCause::NoWriteRight: return DOCUMENT_NO_WRITE_RIGHT;
    case vordix::SaveCause::NoFolder: return DOCUMENT_NO_FOLDER;
    case vordix::SaveCause::Other: break;
    }
    return otherwise;
}

// Moves an unreadable file out of the way under the free name given, so
// saving never destroys content the user may still want to rescue. A
// rename needs only the right to write in the folder, not to read the file.
// DOCUMENT_OK, or the code of why it could not be moved.
int keepUnreadableFile(const fs::path& target, const std::wstring& asideName)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error)))
        return DOCUMENT_OK;
    if (asideName.empty())
        return DOCUMENT_NOT_WRITABLE;
    fs::rename(target, target.parent_path() / WIN_FILEPATH::toFsPath(asideName), error);
    return error ? causeOfFailedSave(error.value(), DOCUMENT_NOT_WRITABLE) : DOCUMENT_OK;
}

// Writes the XML through the save helper. Returns DOCUMENT_OK,
// DOCUMENT_EXISTS (not replacing, and the name is taken), the cause of a
// failure the user can see to (causeOfFailedSave, at any step), else
// DOCUMENT_NOT_OPENABLE (no temporary file could be created) or
// DOCUMENT_NOT_WRITABLE (writing, syncing or renaming failed).
int writeXml(tinyxml2::XMLDocument& document, const fs::path& target, bool replaceExisting)
{
    vordix::SaveOptions options;
    options.replaceExisting = replaceExisting;
    const vordix::SaveOutcome saved = vordix::saveFile(
        target,
        [&](std::FILE* stream) {
            document.SaveFile(stream, /*compact=*/false);
            return !std::ferror(stream);
        },
        options);
    if (saved)
        return DOCUMENT_OK;
    if (!replaceExisting && saved.error == EEXIST)
        return DOCUMENT_EXISTS;
    return causeOfFailedSave(saved.error, saved.result == vordix::SaveResult::NotCreated ? DOCUMENT_NOT_OPENABLE
                                                                                         : DOCUMENT_NOT_WRITABLE);
}

// The files whose failed save was reported and that have not been saved
// since. Saves run on the game loop, the bookkeeping and the GUI thread.
class ReportedSaveFailures {
public:
    // True the first time for a file.
    bool firstFor(const std::wstring& path)
    {
        std::lock_guard lock(mutex_);
        return paths_.insert(path).second;
    }
    void forget(const std::wstring& path)
    {
        std::lock_guard lock(mutex_);
        paths_.erase(path);
    }

private:
    std::mutex mutex_;
    std::set<std::wstring> paths_;
};

ReportedSaveFailures& reportedSaveFailures()
{
    static ReportedSaveFailures failures;
    return failures;
}

std::mutex textSourceMutex;
DocumentTextSource& textSource()
{
    static DocumentTextSource source;
    return source;
}

std::wstring builtInText(int code, const std::wstring& fileName, const std::wstring& keptAs, bool contentKept)
{
    const std::wstring kept = contentKept ? L"|Was zuletzt in der Datei stand, bleibt erhalten." : L"";
    switch (code) {
    case DOCUMENT_UNREADABLE:
        return L"Interner Programmfehler:\nDie Dokumentstruktur kann nicht in das Speicherformat aufbereitet werden.";
    case DOCUMENT_NOT_WRITABLE:
        return L"Die Datei|" + fileName + L"|kann nicht geschrieben werden, eventuell ist sie schreibgeschuetzt!";
    case DOCUMENT_NOT_OPENABLE:
        return L"Die Datei|" + fileName
               + L"|kann nicht geoeffnet werden, eventuell wird sie von einem anderen Programm verwendet!";
    case DOCUMENT_DISK_FULL:
        return L"Die Datei|" + fileName + L"|kann nicht gespeichert werden: Der Datentr\u00e4ger ist voll." + kept;
    case DOCUMENT_READ_ONLY:
        return L"Die Datei|" + fileName + L"|kann nicht gespeichert werden: Der Datentr\u00e4ger ist "
               + L"schreibgesch\u00fctzt." + kept;
    case DOCUMENT_NO_WRITE_RIGHT:
        return L"Die Datei|" + fileName
               + L"|kann nicht gespeichert werden: Der Ordner ist schreibgesch\u00fctzt, oder Du hast kein Recht, "
                 L"darin zu schreiben."
               + kept;
    case DOCUMENT_NO_FOLDER:
        return L"Die Datei|" + fileName + L"|kann nicht gespeichert werden: Den Ordner gibt es nicht." + kept;
    case DOCUMENT_TOO_LARGE:
        return L"Die Datei|" + fileName + L"|ist gr\u00f6\u00dfer als "
               + std::to_wstring(VORDIX_DOKUMENT::MAX_FILE_SIZE / (1024 * 1024))
               + L" MB und wird nicht gelesen.|Die Datei wird nicht \u00fcberschrieben, sondern beim n\u00e4chsten "
                 L"Speichern als|"
               + keptAs + L"|aufbewahrt.";
    default: return {};
    }
}

} // namespace

void installDocumentTexts(DocumentTextSource source)
{
    std::lock_guard lock(textSourceMutex);
    textSource() = std::move(source);
}

VORDIX_DOKUMENT::~VORDIX_DOKUMENT() = default;

std::wstring VORDIX_DOKUMENT::errorText(int code, const std::wstring& fileName, const std::wstring& keptAs,
                                        bool contentKept)
{
    DocumentTextSource source;
    {
        std::lock_guard lock(textSourceMutex);
        source = textSource();
    }
    if (code == DOCUMENT_OK)
        return {};
    const std::wstring aside = keptAs.empty() ? fileName + L".unlesbar" : keptAs;
    return source ? source(code, fileName, aside, contentKept) : builtInText(code, fileName, aside, contentKept);
}

std::wstring VORDIX_DOKUMENT::keptAsideName() const
{
    const std::wstring fullPath = file_.fullPath();
    if (fullPath.empty() || file_.name().empty())
        return {};
    const fs::path target = WIN_FILEPATH::toFsPath(fullPath);
    std::error_code error;
    const bool stillFree = asideFor_ == fullPath && !asideName_.empty()
                           && !fs::exists(target.parent_path() / WIN_FILEPATH::toFsPath(asideName_), error);
    if (!stillFree) {
        asideName_ = freeAsideName(target, file_.name());
        asideFor_ = fullPath;
    }
    return asideName_;
}

void VORDIX_DOKUMENT::reportError(int code) const
{
    std::wstring text = errorText(code, file_.name(), code == DOCUMENT_TOO_LARGE ? keptAsideName() : L"");
    if (!text.empty())
        vordix::showMessage(vordix::MessageKind::Warning, text);
}

void VORDIX_DOKUMENT::reportSaveError(int code, const std::wstring& fullPath, bool contentKept) const
{
    if (!reportedSaveFailures().firstFor(fullPath))
        return;
    // A cause the user can see to names the whole path: it tells the disk
    // or the folder.
    const bool seeTo = code == DOCUMENT_DISK_FULL || code == DOCUMENT_READ_ONLY || code == DOCUMENT_NO_WRITE_RIGHT
                       || code == DOCUMENT_NO_FOLDER;
    const std::wstring text = seeTo ? errorText(code, fullPath, {}, contentKept)
                                    : errorText(code, file_.name(), code == DOCUMENT_TOO_LARGE ? keptAsideName() : L"");
    if (!text.empty())
        vordix::showMessage(vordix::MessageKind::Warning, failureLead_.empty() ? text : failureLead_ + L"|" + text);
}

bool VORDIX_DOKUMENT::save() { return saveTo(true) == DOCUMENT_OK; }

bool VORDIX_DOKUMENT::saveTellingFailure(const std::wstring& lead)
{
    reportedSaveFailures().forget(file_.fullPath());
    failureLead_ = lead;
    const bool saved = save();
    failureLead_.clear();
    return saved;
}

int VORDIX_DOKUMENT::saveNew() { return saveTo(false); }

bool VORDIX_DOKUMENT::folderWritable() const
{
    const std::wstring fullPath = file_.fullPath();
    if (fullPath.empty() || file_.name().empty())
        return false;
    const fs::path folder = WIN_FILEPATH::toFsPath(fullPath).parent_path();
    // As the file system sees this thread: its own user, not the one that
    // started the program.
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

int VORDIX_DOKUMENT::saveTo(bool replaceExisting)
{
    const int result = saveToFile(replaceExisting);
    if (result != DOCUMENT_EXISTS)
        lastSaveResult_ = result;
    return result;
}

int VORDIX_DOKUMENT::saveToFile(bool replaceExisting)
{
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"utf-8\""));
    tinyxml2::XMLElement* root = document.NewElement(elementName());
    document.InsertEndChild(root);
    try {
        write(*root, document);
    } catch (...) {
        reportError(DOCUMENT_UNREADABLE);
        return DOCUMENT_UNREADABLE;
    }

    std::wstring fullPath = file_.fullPath();
    if (fullPath.empty() || file_.name().empty()) {
        reportError(DOCUMENT_NOT_OPENABLE);
        return DOCUMENT_NOT_OPENABLE;
    }
    const fs::path target = WIN_FILEPATH::toFsPath(fullPath);
    if (const int kept = keepUnreadableFileAside(); kept != DOCUMENT_OK) {
        reportSaveError(kept, fullPath, true);
        return kept;
    }
    std::error_code error;
    const bool replacing = fs::exists(fs::symlink_status(target, error));
    const int result = writeXml(document, target, replaceExisting);
    if (result == DOCUMENT_EXISTS)
        return result;
    if (result != DOCUMENT_OK) {
        reportSaveError(result, fullPath, replacing);
        return result;
    }
    reportedSaveFailures().forget(fullPath);
    modified_ = false;
    return DOCUMENT_OK;
}

int VORDIX_DOKUMENT::keepUnreadableFileAside()
{
    const std::wstring fullPath = file_.fullPath();
    if (unreadablePath_.empty() || unreadablePath_ != fullPath)
        return DOCUMENT_OK;
    const int kept = keepUnreadableFile(WIN_FILEPATH::toFsPath(fullPath), keptAsideName());
    if (kept == DOCUMENT_OK)
        unreadablePath_.clear();
    return kept;
}

int VORDIX_DOKUMENT::load()
{
    lastLoadResult_ = loadFile();
    return lastLoadResult_;
}

int VORDIX_DOKUMENT::loadFile()
{
    std::wstring fullPath = file_.fullPath();
    std::error_code error;
    if (fullPath.empty() || file_.name().empty() || fs::is_directory(WIN_FILEPATH::toFsPath(fullPath), error))
        return DOCUMENT_NOT_OPENABLE;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
        std::fopen(WIN_FILEPATH::toFsPath(fullPath).c_str(), "rb"), &std::fclose);
    if (!stream) {
        // A file that is there but may not be read (another user's, as one
        // written by a run under sudo) holds what the user cannot see: it is
        // kept aside like one whose content cannot be read, never replaced.
        if (errno != ENOENT && errno != ENOTDIR
            && fs::exists(fs::symlink_status(WIN_FILEPATH::toFsPath(fullPath), error)))
            unreadablePath_ = fullPath;
        return DOCUMENT_NOT_OPENABLE;
    }
    struct stat info { };
    if (fstat(fileno(stream.get()), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_SIZE) {
        unreadablePath_ = fullPath;
        return DOCUMENT_TOO_LARGE;
    }

    tinyxml2::XMLDocument document;
    bool ok = document.LoadFile(stream.get()) == tinyxml2::XML_SUCCESS;
    keepAside_ = false;
    if (ok) {
        try {
            ok = read(document.FirstChildElement(), document);
        } catch (...) {
            ok = false;
        }
    }
    if (!ok) {
        unreadablePath_ = fullPath;
        return DOCUMENT_UNREADABLE;
    }
    if (keepAside_)
        unreadablePath_ = fullPath;
    else if (unreadablePath_ == fullPath)
        unreadablePath_.clear();
    return DOCUMENT_OK;
}

int VORDIX_DOKUMENT::open(const VORDIX_FILE& source)
{
    file_ = source;
    if (load() == DOCUMENT_OK) {
        loadedFromFile_ = true;
        return 0;
    }
    loadedFromFile_ = false;
    if (lastLoadResult_ == DOCUMENT_TOO_LARGE)
        reportError(DOCUMENT_TOO_LARGE);
    int result = onLoadFailed();
    modified_ = true;
    return result;
}

void VORDIX_DOKUMENT::openWithDialog()
{
    VORDIX_FILE chosen(file_);
    if (vordix::showFileDialog(ownerWindow_, fileKind_, chosen, openDialogTitle_, /*save=*/false))
        openChosen(chosen);
}

void VORDIX_DOKUMENT::openChosen(const VORDIX_FILE& chosen)
{
    file_ = chosen;
    int code = load();
    if (code == DOCUMENT_OK) {
        loadedFromFile_ = true;
        return;
    }
    loadedFromFile_ = false;
    // A file that cannot be read, whether its content or the file itself,
    // is told by the document, which knows what becomes of it; the
    // framework's text for that code is about a save.
    const bool notReadable = code == DOCUMENT_NOT_OPENABLE && unreadablePath_ == file_.fullPath();
    if (code != DOCUMENT_UNREADABLE && !notReadable)
        reportError(code);
    onLoadFailed();
    modified_ = true;
}

void VORDIX_DOKUMENT::saveWithDialog()
{
    VORDIX_FILE chosen(file_);
    if (vordix::showFileDialog(ownerWindow_, fileKind_, chosen, saveDialogTitle_, /*save=*/true))
        saveChosen(chosen);
}

bool VORDIX_DOKUMENT::saveChosen(const VORDIX_FILE& chosen)
{
    // The save goes through the document's file; a failed one leaves the
    // document with the file it had, which holds what it held.
    const VORDIX_FILE previous = file_;
    file_ = chosen;
    reportedSaveFailures().forget(file_.fullPath());
    if (save())
        return true;
    file_ = previous;
    return false;
}

void VORDIX_DOKUMENT::setDialogTitles(std::wstring openTitle, std::wstring saveTitle)
{
    openDialogTitle_ = std::move(openTitle);
    saveDialogTitle_ = std::move(saveTitle);
}
