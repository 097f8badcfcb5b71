#pragma once
// The table's score sheet as the windows and the host's commands reach it:
// its columns' names and its file work. The table holds it with its lock, its
// sheet and its seats; each step holds the table lock while it touches the
// sheet. A file dialog is shown without it (the game goes on meanwhile), and
// a message only once the lock is free.

#include "skat/engine/Liste.h"
#include "skat/engine/Player.h"
#include "vordix/File.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class VORDIX_FENSTER;

class TableSheet {
public:
    using Seats = std::array<std::unique_ptr<PLAYER>, 3>;
    TableSheet(std::recursive_mutex& lock, LISTE& sheet, const Seats& seats)
        : tableLock_(lock)
        , sheet_(sheet)
        , seats_(seats)
    {
    }
    TableSheet(const TableSheet&) = delete;
    TableSheet& operator=(const TableSheet&) = delete;

    // The columns carry the names of the players seated in the slots; a
    // change marks the sheet modified.
    void nameColumns();
    // The window the sheet's file dialogs stand over.
    void setDialogOwner(VORDIX_FENSTER* window);
    void open(const VORDIX_FILE& file);
    // The file the user chose is opened only when mayOpen agrees (no check:
    // always); false when it did not, which changed nothing.
    bool openWithDialog(const std::function<bool(const VORDIX_FILE&)>& mayOpen = {});
    bool save();
    // The file the user chose is saved to only when mayTakeFile agrees (no
    // check: always); the save dialog asks it before it closes.
    void saveWithDialog(const std::function<bool(const VORDIX_FILE&)>& mayTakeFile = {});
    // Saves to the file and goes on in it. A network sheet saved there away
    // from the file keepNetworkSheet named removes that file once this one
    // is written: the later games go here, which holds the earlier ones too.
    void saveAs(const VORDIX_FILE& file);
    // A network table's sheet is kept in a file of its own beside the
    // user's lists, never the user's list nor the running game's file: named
    // at its first game (the first free networkSheetFile of that moment, so
    // that no earlier evening's file is written over) and written again with
    // every game booked, so that a crash, a lost connection or the table's
    // end loses none. Another sheet, or one without games, is left alone.
    // False when the save failed (the sheet told the user).
    bool keepNetworkSheet();
    // The file a network table's sheet is kept in; none while it holds no
    // game or its file was never written.
    std::optional<VORDIX_FILE> keptNetworkSheet() const;

private:
    friend std::optional<VORDIX_FILE> chooseSheetFile(const TableSheet& sheet, bool save);

    std::recursive_mutex& tableLock_;
    LISTE& sheet_;
    const Seats& seats_;
    // The file keepNetworkSheet named, until the sheet is saved under a
    // name of the user's (under the table lock).
    std::optional<VORDIX_FILE> namedByProgram_;
};

// The file the user chooses in the table's sheet's open or save dialog; none
// when cancelled. The dialog starts from the sheet's file and is shown
// without the table lock. The sheet is read before the dialog only: its
// table may go while the dialog runs.
std::optional<VORDIX_FILE> chooseSheetFile(const TableSheet& sheet, bool save);
