#include "skat/app/DocumentTextsFromTable.h"

#include "skat/app/SkatText.h"
#include "vordix/Dokument.h"

namespace skat {

void installDocumentTextsFromTable()
{
    installDocumentTexts([](int code, const std::wstring& fileName, const std::wstring& keptAs) -> std::wstring {
        switch (code) {
        case DOCUMENT_UNREADABLE: return text(TextKey::Alert_Dokument_nicht_aufbereitet);
        case DOCUMENT_NOT_WRITABLE: return formatText(TextKey::Alert_Dokument_nicht_schreibbar, {fileName});
        case DOCUMENT_NOT_OPENABLE: return formatText(TextKey::Alert_Dokument_nicht_zu_oeffnen, {fileName});
        case DOCUMENT_DISK_FULL: return formatText(TextKey::Alert_Dokument_Datentraeger_voll, {fileName});
        case DOCUMENT_TOO_LARGE:
            return formatText(TextKey::Alert_Dokument_zu_gross,
                              {fileName, static_cast<int>(VORDIX_DOKUMENT::MAX_FILE_SIZE / (1024 * 1024)), keptAs});
        default: return {};
        }
    });
}

} // namespace skat
