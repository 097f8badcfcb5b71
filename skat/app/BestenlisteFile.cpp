// Loading the user's high-score list from its file, and telling the user
// when a file that is there cannot be read. Kept apart from the list itself,
// which the readers' fuzz build takes without the program's texts.

#include "skat/app/Bestenliste.h"

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatPaths.h"
#include "skat/app/SkatText.h"
#include "vordix/MessageSink.h"

#include <filesystem>

int BESTENLISTE::load()
{
    static const SKAT_PATHS paths;
    return loadFrom(skat::userDataFile({}, paths.fileHighScores));
}

int BESTENLISTE::loadFrom(const VORDIX_FILE& source)
{
    setFile(source);
    const int result = VORDIX_DOKUMENT::load();
    if (result == DOCUMENT_OK) {
        setLoadedFromFile(true);
        return result;
    }
    setLoadedFromFile(false);
    onLoadFailed();
    setModified(true);
    std::error_code error;
    if (std::filesystem::is_regular_file(file().fsPath(), error)) {
        // Kept aside at once: the list is saved only at a list's end, and
        // until then every start would tell the same file again.
        const std::wstring path = file().fullPath();
        const std::wstring keptAs = keptAsideName();
        vordix::showMessage(vordix::MessageKind::Warning,
                            folderWritable() && keepUnreadableFileAside() == DOCUMENT_OK
                                ? skat::formatText(TextKey::Alert_Bestenliste_unlesbar, {path, keptAs})
                                : skat::formatText(TextKey::Alert_Bestenliste_unlesbar_bleibt, {path}));
    }
    return result;
}
