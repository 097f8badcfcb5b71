#include "skat/engine/TableSheet.h"

#include "skat/engine/SheetServices.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"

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

void TableSheet::openWithDialog()
{
    if (const std::optional<VORDIX_FILE> chosen = chooseSheetFile(*this, false)) {
        const vordix::HeldMessages held;
        std::lock_guard lock(tableLock_);
        sheet_.openChosen(*chosen);
    }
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
    sheet_.saveChosen(file);
}
