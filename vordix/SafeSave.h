#pragma once
// The one way the program writes a file it keeps: the content goes to a new
// temporary file beside the target, is flushed and synced to the disk, is
// renamed over the target, and the folder is synced so that the new name is
// on the disk too. A crash, a kill or a full disk at any moment leaves the
// old file or the new one, never a mix of both or a shortened file.
// Score sheets, the running game, high scores, profiles, reports, PDF files,
// tables and the installer's files all go through here.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vordix {

enum class SaveResult {
    Ok,
    NotCreated, // no temporary file could be made in the target's folder
    NotWritten, // writing, syncing or renaming failed; the old file is as it was
};

struct SaveOutcome {
    SaveResult result = SaveResult::Ok;
    int error = 0; // errno of the step that failed; 0 when the writer itself said no
    explicit operator bool() const { return result == SaveResult::Ok; }
};

// What a user can see to when a save failed with the system's error, for
// every message that says why.
enum class SaveCause {
    DiskFull,     // ENOSPC, EDQUOT
    ReadOnlyDisk, // EROFS
    NoWriteRight, // EACCES, EPERM: the folder is read-only, or not the user's to write in
    NoFolder,     // ENOENT, ENOTDIR
    Other,        // the system's own words
};
SaveCause saveCauseOf(int error);

struct SaveOptions {
    unsigned mode = 0644;         // permissions of a new file
    bool keepExistingMode = true; // a file that is replaced keeps its permissions
    // false: a file (or link) of the target's name is never replaced; the
    // save then fails with EEXIST, also when the file appears meanwhile.
    bool replaceExisting = true;
    // true: a symbolic link as target stays and the file it names is
    // replaced (the user's documents); false: the link itself is replaced
    // by the file (files a program owns, such as the installer's).
    bool followLink = true;
    // true: where the target's folder refuses a new file (the user may not
    // write in it) but the target itself may be written, a byte content is
    // written into the target in place: the room for it is taken first, so
    // that a full disk leaves the old file as it was, but a crash in the
    // midst of that one write may leave a mix of old and new. For a small
    // file the user keeps writable in a folder closed to new files (the
    // settings), where keeping the change is worth that.
    bool inPlaceWhenFolderRefuses = false;
};

// Writes the content. A symbolic link as target stays: the file it names is
// replaced (unless replaceExisting or followLink is false). The one way that
// may write in place (inPlaceWhenFolderRefuses).
SaveOutcome saveFile(const std::filesystem::path& target, std::string_view content, const SaveOptions& options = {});

// The content written by a writer into the open temporary file; the writer
// returns false when it could not write everything.
using StreamWriter = std::function<bool(std::FILE*)>;
SaveOutcome saveFile(const std::filesystem::path& target, const StreamWriter& write, const SaveOptions& options = {});

// For libraries that write to a path of their own (PDF, zip): the writer is
// given the temporary file's path and writes the whole file there. An
// exception from the writer removes the temporary file and passes on.
using PathWriter = std::function<bool(const std::filesystem::path& temporary)>;
SaveOutcome saveFileByPath(const std::filesystem::path& target, const PathWriter& write,
                           const SaveOptions& options = {});

// Removes the temporary files that saves of files ending in `suffix` (".skt")
// left in the folder when they were killed before their rename, leaving
// those younger than `minimumAge` (another program's save may be under way).
// The number removed.
int removeInterruptedSaves(const std::filesystem::path& folder, std::string_view suffix,
                           std::filesystem::file_time_type::duration minimumAge);

// The steps of a save, in order. Tests stop a save at each of them (the
// process is killed there) to see that the target survives, or let it fail
// there as a full disk would.
enum class SaveStep {
    TemporaryCreated,
    PartlyWritten, // half of a byte content is in the temporary file
    Written,
    Synced,
    Replaced, // the temporary file has the target's name
    FolderSynced,
};
// Called at every step: 0 goes on; an errno value makes the save fail there
// with that error, as the system's call would (heeded before Replaced only).
using SaveStepHook = int (*)(SaveStep);
// Installs a hook called at every step (nullptr: none); returns the old one.
SaveStepHook setSaveStepHook(SaveStepHook hook);

} // namespace vordix
