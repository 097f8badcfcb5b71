#pragma once
// A stream that is a whole file: one XML file with a declaration and one root
// element named elementName(). Derived documents that keep a version write
// and check their own "DokumentVersion" attribute on the root.

#include "vordix/File.h"
#include "vordix/Stream.h"

#include <cstdint>
#include <functional>
#include <string>

class VORDIX_FENSTER;

enum DocumentError {
    DOCUMENT_OK = 0,
    DOCUMENT_UNREADABLE = 1,     // content cannot be read, or structure cannot be written
    DOCUMENT_NOT_WRITABLE = 2,   // the file cannot be written
    DOCUMENT_NOT_OPENABLE = 3,   // the file cannot be opened
    DOCUMENT_TOO_LARGE = 4,      // the file is larger than any document of the program
    DOCUMENT_DISK_FULL = 5,      // the file cannot be written: no room on its disk
    DOCUMENT_EXISTS = 6,         // a new file was asked for, and one of its name is there
    DOCUMENT_READ_ONLY = 7,      // the file cannot be written: its disk is read-only
    DOCUMENT_NO_WRITE_RIGHT = 8, // the file cannot be written: the user may not write in its folder
    DOCUMENT_NO_FOLDER = 9,      // the file cannot be written: its folder is not there
};

// The texts of the document messages, in the program's language: the
// shell installs its text table's (null restores the built-in German ones).
// A source returns the text of a code for a file, empty for 0.
// A too large file's text also names the file it is kept as. A save that
// failed for a cause the user can see to (a full disk, a read-only disk, no
// right to write in the folder, no folder) adds that the file is as it was when one
// was there (contentKept).
using DocumentTextSource =
    std::function<std::wstring(int code, const std::wstring& fileName, const std::wstring& keptAs, bool contentKept)>;
void installDocumentTexts(DocumentTextSource source);

class VORDIX_DOKUMENT : public VORDIX_STREAM {
public:
    // Files above this size are refused before parsing: no document of the
    // program comes near it, and parsing one would take gigabytes.
    static constexpr std::uintmax_t MAX_FILE_SIZE = 64u * 1024 * 1024;

    VORDIX_DOKUMENT() = default;
    VORDIX_DOKUMENT(const VORDIX_DOKUMENT&) = default;
    VORDIX_DOKUMENT& operator=(const VORDIX_DOKUMENT&) = default;
    ~VORDIX_DOKUMENT() override;

    // Called when loading failed: the document resets itself to its
    // defaults. The result becomes open()'s result.
    virtual int onLoadFailed() = 0;

    // Writes the document to file through a temporary file in the same folder
    // that replaces the old file only when it was written completely. A file
    // that could not be opened reports the "cannot be opened" text and leaves
    // modified as it was; a failed write reports "cannot be written" (or,
    // when the disk is full or read-only or the user may not write in the
    // folder, or the folder is not there, says which with the file's path),
    // keeps modified set and leaves the old file intact. A failure is
    // reported once per file until a save of that file succeeds again (the
    // running game is saved at every step of a game). A file whose last load failed, whether its content
    // could not be read or the file could not be opened for reading, is
    // kept aside under a free "<name>.unlesbar[N]" name first: it is never
    // replaced, and when it cannot be moved the save fails.
    bool save();
    // As save(), but a failure is told even when it was told before, with
    // `lead` (may be empty) as its first line: a save whose failure loses
    // something the user has just done (a game entered in the sheet).
    bool saveTellingFailure(const std::wstring& lead);
    // As save(), to a file that must be new: one of its name, there already
    // or appearing meanwhile, is never replaced. DOCUMENT_OK, DOCUMENT_EXISTS
    // (told to nobody: the caller picks another name) or the code of a
    // failure, reported as save() reports it.
    int saveNew();

    // Reads the document from file; a DocumentError code (0, 1, 3 or 4). A
    // file that is too large is kept like an unreadable one.
    int load();

    // Takes over the file and loads it. Failure: loadedFromFile cleared,
    // onLoadFailed(), modified set, onLoadFailed()'s result returned; no
    // message is shown but for a file that is too large.
    int open(const VORDIX_FILE& source);

    // Lets the user choose a file and loads it; errors are reported. Cancel
    // changes nothing.
    void openWithDialog();
    // Lets the user choose a file and saves to it; cancel changes nothing. A
    // failure is reported also when it was reported before, and changes
    // nothing either: the document stays with its file.
    void saveWithDialog();
    // What each does with the file the user chose, for a caller that shows
    // the dialog itself. A file there that cannot be read is told by the
    // document (onLoadFailed), as one whose content cannot be read.
    void openChosen(const VORDIX_FILE& chosen);
    // True when the chosen file was written; it is then the document's file.
    bool saveChosen(const VORDIX_FILE& chosen);

    // Shows the message of a DocumentError code as a warning (none for 0).
    void reportError(int code) const;
    // The message text of a code for the file name (the full path for a
    // full or read-only disk, a folder not to be written in and a folder
    // that is not there, which tells the folder); empty for 0. keptAs names where a file too large is kept
    // ("<fileName>.unlesbar" when empty); contentKept: the failed save had
    // a file to replace, which stays as it was.
    static std::wstring errorText(int code, const std::wstring& fileName, const std::wstring& keptAs = {},
                                  bool contentKept = false);

    // The name (without its folder) the file of a failed or repaired load
    // is kept as at the next save: the first free "<name>.unlesbar[N]",
    // chosen at the first ask and kept to while it stays free, so that the
    // user is told the file it goes to.
    std::wstring keptAsideName() const;
    // Keeps the file that the last load could not read aside now, under
    // keptAsideName(), instead of at the next save (for a document saved
    // seldom): DOCUMENT_OK, also when there is no such file, or the code of
    // why it could not be moved; it then stays, and the next save tries
    // again.
    int keepUnreadableFileAside();
    // Whether a file of the document could be made in its folder (the
    // folder is there and this user may write in it): a file kept aside
    // needs it, and so does every save.
    bool folderWritable() const;

    // DOCUMENT_OK, or the code of the last save when it failed.
    int lastSaveResult() const { return lastSaveResult_; }

    // Whether the content changed since it was read or saved.
    bool isModified() const { return modified_; }
    void setModified(bool changed) { modified_ = changed; }
    // The file the document is read from and saved to.
    const VORDIX_FILE& file() const { return file_; }
    void setFile(const VORDIX_FILE& source) { file_ = source; }
    // Whether the last load read the file.
    bool loadedFromFile() const { return loadedFromFile_; }

    // What the file dialogs show: the window they stand over, the kind of
    // file they filter for (vordix/FileDialog.h) and their titles.
    VORDIX_FENSTER* ownerWindow() const { return ownerWindow_; }
    void setOwnerWindow(VORDIX_FENSTER* window) { ownerWindow_ = window; }
    int fileKind() const { return fileKind_; }
    void setFileKind(int kind) { fileKind_ = kind; }
    const std::wstring& openDialogTitle() const { return openDialogTitle_; }
    const std::wstring& saveDialogTitle() const { return saveDialogTitle_; }
    void setDialogTitles(std::wstring openTitle, std::wstring saveTitle);

protected:
    // The code of the last load (DOCUMENT_OK before any).
    int lastLoadResult() const { return lastLoadResult_; }
    void setLoadedFromFile(bool loaded) { loadedFromFile_ = loaded; }
    // Called by read() when it had to drop or change content: the file is
    // kept aside at the next save as an unreadable one would be.
    void keepFileAsideAtNextSave() { keepAside_ = true; }

private:
    int loadFile();
    int saveTo(bool replaceExisting);
    int saveToFile(bool replaceExisting);
    // Reports a failed save of the file at fullPath (contentKept: a file
    // was there, and stays as it was), unless it was reported and no save
    // of that file has succeeded since.
    void reportSaveError(int code, const std::wstring& fullPath, bool contentKept) const;

    bool modified_ = false;
    VORDIX_FILE file_;
    bool loadedFromFile_ = false;
    VORDIX_FENSTER* ownerWindow_ = nullptr;
    std::wstring saveDialogTitle_;
    std::wstring openDialogTitle_;
    int fileKind_ = 0;
    // Full path of the file that the last load could not read: its content,
    // or the file itself (no right to read it).
    std::wstring unreadablePath_;
    // The name chosen for keeping the file aside, and the full path it was
    // chosen for.
    mutable std::wstring asideName_;
    mutable std::wstring asideFor_;
    bool keepAside_ = false;
    int lastLoadResult_ = DOCUMENT_OK;
    int lastSaveResult_ = DOCUMENT_OK;
    // The first line of the failure message of the save under way
    // (saveTellingFailure).
    std::wstring failureLead_;
};
