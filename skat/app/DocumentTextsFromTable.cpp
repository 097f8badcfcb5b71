/*
 * Registers one look-up with the framework that turns a document error code into a message from
 * the program's text table. It receives the file's name, the name the content was kept under, and
 * whether an existing file survived unchanged.
 */
#include "skat/app/DocumentTextsFromTable.h"

#include "skat/app/SkatText.h"
#include "vordix/Dokument.h"

namespace skat {

void installDocumentTextsFromTable()
{
    // Unknown codes give an empty string. failedSave appends the unchanged-file text after a "|"
    // only when contentKept is set.
    installDocumentTexts(
        [](int code, const std::wstring& fileName, const std::wstring& keptAs, bool contentKept) -> std::wstring {
            // Why a save failed, and, when it had a file to replace, that the file is as it was.
            const auto failedSave = [&](TextKey cause) {
                std::wstring told = formatText(cause, {fileName});
                if (contentKept)
                    told += L"|" + text(TextKey::Alert_Dokument_Inhalt_bleibt);
                return told;
            };
            switch (code) {
            case DOCUMENT_UNREADABLE: return text(TextKey::Alert_Dokument_nicht_aufbereitet);
            case DOCUMENT_NOT_WRITABLE: return formatText(TextKey::Alert_Dokument_nicht_schreibbar, {fileName});
            case DOCUMENT_NOT_OPENABLE: return formatText(TextKey::Alert_Dokument_nicht_zu_oeffnen, {fileName});
            case DOCUMENT_DISK_FULL: return failedSave(TextKey::Alert_Dokument_Datentraeger_voll);
            case DOCUMENT_READ_ONLY: return failedSave(TextKey::Alert_Dokument_Datentraeger_schreibgeschuetzt);
            case DOCUMENT_NO_WRITE_RIGHT: return failedSave(TextKey::Alert_Dokument_Ordner_nicht_beschreibbar);
            case DOCUMENT_NO_FOLDER: return failedSave(TextKey::Alert_Dokument_Ordner_fehlt);
            case DOCUMENT_TOO_LARGE:
                // The limit is shown in whole megabytes. Integer division by 1024 * 1024 drops any
                // remainder.
                return formatText(TextKey::Alert_Dokument_zu_gross,
                                  {fileName, static_cast<int>(VORDIX_DOKUMENT::MAX_FILE_SIZE / (1024 * 1024)), keptAs});
            default: return {};
            }
        });
}

} // namespace skat
