#pragma once
// The common open and save dialogs, seen from code without a display. The
// platform layer installs the real dialogs; without them every dialog counts
// as cancelled. Tests install a handler that answers for the user.

#include <functional>
#include <string>

class VORDIX_FENSTER;
class VORDIX_FILE;

namespace vordix {

// File kinds of the dialogs' filters.
enum FileKind {
    FILE_KIND_IMAGES = 1,
    FILE_KIND_LOGIC = 2,
    FILE_KIND_GAME_LISTS = 3,
    FILE_KIND_CARD_SETS = 4,
    FILE_KIND_DISTRIBUTIONS = 5,
    FILE_KIND_PDF = 6,
    FILE_KIND_TEXT = 7,
};

// Shows the dialog parented by owner (may be null); on confirmation stores
// the chosen file in file and returns true; on cancel leaves file unchanged.
using FileDialogHandler =
    std::function<bool(VORDIX_FENSTER* owner, int fileKind, VORDIX_FILE& file, const std::wstring& caption, bool save)>;

// Installs the handler and returns the previous one (empty: none).
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

bool showFileDialog(VORDIX_FENSTER* owner, int fileKind, VORDIX_FILE& file, const std::wstring& caption, bool save);

// The dialog's filter: the kind's entry, ";;" and the all-files entry, in
// German or English; for an unknown kind only ";;" and the all-files entry.
std::wstring fileDialogFilter(int fileKind, bool english);

// The extension a save of the kind gives a name typed without one ("skt"
// for game lists); empty for a kind of several extensions.
std::wstring fileDialogSuffix(int fileKind);

// Asked by a save dialog for the name chosen, before the dialog closes and
// before it asks whether to replace a file: false refuses the name (the
// check tells the user why), and the dialog stays open for another.
using SaveNameCheck = std::function<bool(const VORDIX_FILE& chosen)>;

// While one lives, the save dialogs shown on its thread ask its check.
// Handlers that answer for the user at once (tests) do not: the caller
// checks the file chosen again.
class ScopedSaveNameCheck {
public:
    explicit ScopedSaveNameCheck(SaveNameCheck check);
    ~ScopedSaveNameCheck();
    ScopedSaveNameCheck(const ScopedSaveNameCheck&) = delete;
    ScopedSaveNameCheck& operator=(const ScopedSaveNameCheck&) = delete;

private:
    SaveNameCheck check_;
    const SaveNameCheck* previous_;
};
// The check in force on the calling thread; empty when none.
SaveNameCheck currentSaveNameCheck();

// Closes every open file dialog as cancelled: what it was opened for has
// gone. The platform installs how (none: nothing happens); returns the
// previous canceller.
std::function<void()> setFileDialogCanceller(std::function<void()> canceller);
void cancelFileDialogs();

// Stores a path chosen in a dialog: the text after the last '/' becomes the
// file name, the text before it the folder. False (file unchanged) for an
// empty answer.
bool assignChosenPath(VORDIX_FILE& file, const std::wstring& chosen);

} // namespace vordix
