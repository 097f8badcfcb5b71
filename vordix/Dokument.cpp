#include "vordix/Dokument.h"

#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/WinFilePath.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>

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

// Moves an unreadable file out of the way under the free name given, so
// saving never destroys content the user may still want to rescue.
bool keepUnreadableFile(const fs::path& target, const std::wstring& asideName)
{
    std::error_code error;
    if (!fs::exists(target, error))
        return true;
    if (asideName.empty())
        return false;
    fs::rename(target, target.parent_path() / WIN_FILEPATH::toFsPath(asideName), error);
    return !error;
}

// Writes the XML through the save helper. Returns DOCUMENT_OK,
// DOCUMENT_DISK_FULL (no room on the disk, at any step),
// DOCUMENT_NOT_OPENABLE (no temporary file could be created),
// DOCUMENT_EXISTS (not replacing, and the name is taken) or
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
    if (!saved && (saved.error == ENOSPC || saved.error == EDQUOT))
        return DOCUMENT_DISK_FULL;
    if (!saved && !replaceExisting && saved.error == EEXIST)
        return DOCUMENT_EXISTS;
    switch (saved.result) {
    case vordix::SaveResult::Ok: return DOCUMENT_OK;
    case vordix::SaveResult::NotCreated: return DOCUMENT_NOT_OPENABLE;
    case vordix::SaveResult::NotWritten: break;
    }
    return DOCUMENT_NOT_WRITABLE;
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

std::wstring builtInText(int code, const std::wstring& fileName, const std::wstring& keptAs)
{
    switch (code) {
    case DOCUMENT_UNREADABLE:
        return L"Interner Programmfehler:\nDie Dokumentstruktur kann nicht in das Speicherformat aufbereitet werden.";
    case DOCUMENT_NOT_WRITABLE:
        return L"Die Datei|" + fileName + L"|kann nicht geschrieben werden, eventuell ist sie schreibgeschuetzt!";
    case DOCUMENT_NOT_OPENABLE:
        return L"Die Datei|" + fileName
               + L"|kann nicht geoeffnet werden, eventuell wird sie von einem anderen Programm verwendet!";
    case DOCUMENT_DISK_FULL:
        return L"Die Datei|" + fileName
               + L"|kann nicht gespeichert werden: Der Datentr\u00e4ger ist voll.|Was zuletzt in der Datei "
                 L"stand, bleibt erhalten.";
    case DOCUMENT_TOO_LARGE:
        return L"Die Datei|" + fileName + L"|ist gr\u00f6\u00dfer als "
               + std::to_wstring(VORDIX_DOKUMENT::MAX_FILE_SIZE / (1024 * 1024))
               + L" MB und wird nicht gelesen.|Sie wird nicht \u00fcberschrieben, sondern beim n\u00e4chsten "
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

std::wstring VORDIX_DOKUMENT::errorText(int code, const std::wstring& fileName, const std::wstring& keptAs)
{
    DocumentTextSource source;
    {
        std::lock_guard lock(textSourceMutex);
        source = textSource();
    }
    if (code == DOCUMENT_OK)
        return {};
    const std::wstring aside = keptAs.empty() ? fileName + L".unlesbar" : keptAs;
    return source ? source(code, fileName, aside) : builtInText(code, fileName, aside);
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
        vordix::showMessage(vordix::MessageKind::Information, text);
}

void VORDIX_DOKUMENT::reportSaveError(int code, const std::wstring& fullPath) const
{
    if (!reportedSaveFailures().firstFor(fullPath))
        return;
    if (code == DOCUMENT_DISK_FULL)
        vordix::showMessage(vordix::MessageKind::Information, errorText(code, fullPath));
    else
        reportError(code);
}

bool VORDIX_DOKUMENT::save() { return saveTo(true) == DOCUMENT_OK; }

int VORDIX_DOKUMENT::saveNew() { return saveTo(false); }

int VORDIX_DOKUMENT::saveTo(bool replaceExisting)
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
    if (!unreadablePath_.empty() && unreadablePath_ == fullPath && !keepUnreadableFile(target, keptAsideName())) {
        reportSaveError(DOCUMENT_NOT_WRITABLE, fullPath);
        return DOCUMENT_NOT_WRITABLE;
    }
    const int result = writeXml(document, target, replaceExisting);
    if (result == DOCUMENT_EXISTS)
        return result;
    if (result != DOCUMENT_OK) {
        reportSaveError(result, fullPath);
        return result;
    }
    reportedSaveFailures().forget(fullPath);
    if (unreadablePath_ == fullPath)
        unreadablePath_.clear();
    modified_ = false;
    return DOCUMENT_OK;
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
    if (!stream)
        return DOCUMENT_NOT_OPENABLE;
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
    // A file that cannot be read is told by the document, which knows what
    // becomes of it; the framework's text for that code is about a save.
    if (code != DOCUMENT_UNREADABLE)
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
    file_ = chosen;
    reportedSaveFailures().forget(file_.fullPath());
    return save();
}

void VORDIX_DOKUMENT::setDialogTitles(std::wstring openTitle, std::wstring saveTitle)
{
    openDialogTitle_ = std::move(openTitle);
    saveDialogTitle_ = std::move(saveTitle);
}
