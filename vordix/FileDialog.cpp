/*
 * Holds the process-wide hooks that show and cancel file dialogs, and the filter and suffix text
 * for each file kind. The handler and the canceller are function-local statics guarded by one
 * mutex. Callers copy a hook under the lock and call it after releasing the lock, so the hook runs
 * with the mutex free. Save-name checks are per thread: ScopedSaveNameCheck objects nest like a
 * stack through a thread_local pointer. assignChosenPath splits a dialog's answer into folder and
 * name.
 */
#include "vordix/FileDialog.h"

#include "vordix/File.h"

#include <iterator>
#include <mutex>

namespace vordix {
namespace {

std::mutex handlerMutex;
FileDialogHandler& currentHandler()
{
    static FileDialogHandler handler;
    return handler;
}

std::function<void()>& currentCanceller()
{
    static std::function<void()> canceller;
    return canceller;
}

// Points at the check of the innermost live ScopedSaveNameCheck on this thread. Each one restores
// its predecessor, so scopes must end in reverse order of construction.
thread_local const SaveNameCheck* currentCheck = nullptr;

struct Filter {
    const wchar_t* german;
    const wchar_t* english;
    const wchar_t* suffix; // what a save of the kind appends to a bare name
};

// Entry i serves file kind i + 1, so the order must follow FileKind. Images have an empty suffix
// because the kind covers several extensions.
constexpr Filter FILTERS[] = {
    {L"Bilder (*.PNG *.JPG *.JPEG *.BMP *.GIF)", L"Images (*.PNG *.JPG *.JPEG *.BMP *.GIF)", L""},
    {L"Spiellogik (*.spl)", L"Logic files (*.spl)", L"spl"},
    {L"Spielelisten (*.skt)", L"Game lists (*.skt)", L"skt"},
    {L"Kartensets (*.spk)", L"Deck of cards (*.spk)", L"spk"},
    {L"Kartenverteilungen (*.krt)", L"Distributions (*.krt)", L"krt"},
    {L"PDF-Dateien (*.pdf)", L"PDF files (*.pdf)", L"pdf"},
    {L"Textdateien (*.txt)", L"Text files (*.txt)", L"txt"},
};

const Filter* filterOf(int fileKind)
{
    // A kind of 0, a negative kind or one past the table gives nullptr; kind 3 gives FILTERS[2].
    return fileKind >= 1 && fileKind <= static_cast<int>(std::size(FILTERS)) ? &FILTERS[fileKind - 1] : nullptr;
}

} // namespace

FileDialogHandler setFileDialogHandler(FileDialogHandler handler)
{
    std::lock_guard lock(handlerMutex);
    FileDialogHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

bool showFileDialog(VORDIX_FENSTER* owner, int fileKind, VORDIX_FILE& file, const std::wstring& caption, bool save)
{
    FileDialogHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = currentHandler();
    }
    // With no handler installed the result is false, so the dialog counts as cancelled.
    return handler && handler(owner, fileKind, file, caption, save);
}

std::wstring fileDialogFilter(int fileKind, bool english)
{
    std::wstring filter;
    if (const Filter* known = filterOf(fileKind))
        filter = english ? known->english : known->german;
    // For an unknown kind the filter is empty, so the result begins with ";;".
    return filter + (english ? L";;All files (*.*)" : L";;Alle Dateien (*.*)");
}

std::wstring fileDialogSuffix(int fileKind)
{
    const Filter* known = filterOf(fileKind);
    return known ? known->suffix : L"";
}

ScopedSaveNameCheck::ScopedSaveNameCheck(SaveNameCheck check) : check_(std::move(check)), previous_(currentCheck)
{
    currentCheck = &check_;
}

ScopedSaveNameCheck::~ScopedSaveNameCheck() { currentCheck = previous_; }

// Returns a copy, so the caller may keep it after the scope that set it has ended.
SaveNameCheck currentSaveNameCheck() { return currentCheck ? *currentCheck : SaveNameCheck(); }

std::function<void()> setFileDialogCanceller(std::function<void()> canceller)
{
    std::lock_guard lock(handlerMutex);
    std::function<void()> previous = std::move(currentCanceller());
    currentCanceller() = std::move(canceller);
    return previous;
}

void cancelFileDialogs()
{
    std::function<void()> canceller;
    {
        std::lock_guard lock(handlerMutex);
        canceller = currentCanceller();
    }
    // An empty canceller means nothing happens.
    if (canceller)
        canceller();
}

bool assignChosenPath(VORDIX_FILE& file, const std::wstring& chosen)
{
    if (chosen.empty())
        return false;
    const size_t slash = chosen.rfind(L'/');
    // The trailing slash is kept: "/home/u/a.skt" gives folder "/home/u/" and name "a.skt". An
    // answer without a slash leaves the folder as it is and becomes the whole name.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : chosen.substr(0, slash + 1);
    if (!folder.empty()) {
        // Starts from the file's current folder and replaces only its path.
        VORDIX_FOLDER chosenFolder = file.folder();
        chosenFolder.setPath(folder);
        file.setFolder(chosenFolder);
    }
    file.setName(slash == std::wstring::npos ? chosen : chosen.substr(slash + 1));
    return true;
}

} // namespace vordix
