#include "skat/engine/TableSheet.h"

#include "skat/engine/SheetServices.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"

#include <ctime>
#include <filesystem>

void TableSheet::nameColumns()
{
    // The columns are the slots (as the settings name them).
    std::lock_guard lock(tableLock_);
    std::array<std::wstring, SHEET_COLUMNS> names = sheet_.playerNames();
    for (std::size_t slot = 0; slot < seats_.size(); ++slot)
        if (const PLAYER* seated = seats_[slot].get())
            names[slot] = seated->name();
    if (names != sheet_.playerNames()) {
        sheet_.setPlayerNames(names);
        sheet_.setModified(true);
    }
}

void TableSheet::setDialogOwner(VORDIX_FENSTER* window)
{
    std::lock_guard lock(tableLock_);
    sheet_.setOwnerWindow(window);
}

void TableSheet::open(const VORDIX_FILE& file)
{
    const vordix::HeldMessages held;
    std::lock_guard lock(tableLock_);
    sheet_.open(file);
}

bool TableSheet::save()
{
    const vordix::HeldMessages held;
    std::lock_guard lock(tableLock_);
    return sheet_.save();
}

// The windows show copies of the table's sheet, so the table's own sheet
// has no captions of theirs: its dialogs are the score sheet's, named in the
// user's language.
std::optional<VORDIX_FILE> chooseSheetFile(const TableSheet& sheet, bool save)
{
    VORDIX_FENSTER* owner = nullptr;
    int kind = 0;
    VORDIX_FILE file;
    std::wstring caption;
    {
        std::lock_guard lock(sheet.tableLock_);
        owner = sheet.sheet_.ownerWindow();
        kind = sheet.sheet_.fileKind();
        file = sheet.sheet_.file();
        caption = save ? sheet.sheet_.saveDialogTitle() : sheet.sheet_.openDialogTitle();
    }
    if (caption.empty())
        caption = sheetServices()->sheetDialogTitle(save);
    if (!vordix::showFileDialog(owner, kind, file, caption, save))
        return std::nullopt;
    return file;
}

bool TableSheet::openWithDialog(const std::function<bool(const VORDIX_FILE&)>& mayOpen)
{
    const std::optional<VORDIX_FILE> chosen = chooseSheetFile(*this, false);
    if (!chosen)
        return true;
    if (mayOpen && !mayOpen(*chosen))
        return false;
    const vordix::HeldMessages held;
    std::lock_guard lock(tableLock_);
    sheet_.openChosen(*chosen);
    return true;
}

void TableSheet::saveWithDialog(const std::function<bool(const VORDIX_FILE&)>& mayTakeFile)
{
    std::optional<VORDIX_FILE> chosen;
    {
        const vordix::ScopedSaveNameCheck check(mayTakeFile);
        chosen = chooseSheetFile(*this, true);
    }
    if (chosen && (!mayTakeFile || mayTakeFile(*chosen)))
        saveAs(*chosen);
}

void TableSheet::saveAs(const VORDIX_FILE& file)
{
    const vordix::HeldMessages held;
    std::lock_guard lock(tableLock_);
    const std::optional<VORDIX_FILE> named = namedByProgram_;
    if (!sheet_.saveChosen(file) || !named || isSameFile(*named, file))
        return;
    // The evening goes on in the user's file, which holds every game of the
    // one the program named: that one goes, so that one file holds the
    // evening (as though it had been renamed).
    namedByProgram_.reset();
    std::error_code error;
    std::filesystem::remove(named->fsPath(), error);
}

bool TableSheet::keepNetworkSheet()
{
    const vordix::HeldMessages held;
    std::lock_guard lock(tableLock_);
    if (!sheet_.isNetworkSheet() || sheet_.rowCount() == 0)
        return true;
    if (!sheet_.file().name().empty())
        return sheet_.save();
    const std::time_t now = std::time(nullptr);
    std::tm begun{};
    localtime_r(&now, &begun);
    // The name is taken by the save itself, which never replaces a file:
    // another program of the same user may be naming one at this moment.
    constexpr int MAX_NAMES = 1000;
    for (int n = 1; n <= MAX_NAMES; ++n) {
        sheet_.setFile(networkSheetFile(begun, n));
        const int result = sheet_.saveNew();
        if (result == DOCUMENT_OK)
            namedByProgram_ = sheet_.file();
        if (result != DOCUMENT_EXISTS)
            return result == DOCUMENT_OK;
    }
    sheet_.setFile(fileInSheetsFolder(L""));
    return false;
}

std::optional<VORDIX_FILE> TableSheet::keptNetworkSheet() const
{
    std::lock_guard lock(tableLock_);
    if (!sheet_.isNetworkSheet() || sheet_.rowCount() == 0 || sheet_.file().name().empty())
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(sheet_.file().fsPath(), error))
        return std::nullopt;
    return sheet_.file();
}
