// The framework's document messages (a save that fails, a file too large)
// come from the text table in the program's language, German or English,
// with the file named.

#include "skat/app/DocumentTextsFromTable.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "vordix/Dokument.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DocumentTexts, SaveAndLoadMessagesAreInTheProgramsLanguage)
{
    struct Case {
        int code;
        const wchar_t* german;
        const wchar_t* english;
    };
    const Case cases[] = {
        {DOCUMENT_DISK_FULL,
         L"Die Datei|/h/LfdSpiel.skt|kann nicht gespeichert werden: Der Datenträger ist voll.|Was zuletzt in der "
         L"Datei stand, bleibt erhalten.",
         L"The file|/h/LfdSpiel.skt|cannot be saved: the disk is full.|What the file held last is kept."},
        {DOCUMENT_NOT_WRITABLE,
         L"Die Datei|/h/LfdSpiel.skt|kann nicht geschrieben werden, eventuell ist sie "
         L"schreibgeschützt!",
         L"The file|/h/LfdSpiel.skt|cannot be written; it may be read-only."},
        {DOCUMENT_NOT_OPENABLE,
         L"Die Datei|/h/LfdSpiel.skt|kann nicht geöffnet werden, eventuell wird sie von einem anderen Programm "
         L"verwendet!",
         L"The file|/h/LfdSpiel.skt|cannot be opened; another program may be using it."},
        {DOCUMENT_TOO_LARGE,
         L"Die Datei|/h/LfdSpiel.skt|ist größer als 64 MB und wird nicht gelesen.|Sie wird nicht überschrieben, "
         L"sondern beim nächsten Speichern als|/h/LfdSpiel.skt.unlesbar|aufbewahrt.",
         L"The file|/h/LfdSpiel.skt|is larger than 64 MB and is not read.|It is not overwritten: at the next save "
         L"it is kept as|/h/LfdSpiel.skt.unlesbar"},
    };
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        skat::installDocumentTextsFromTable();
        for (const Case& c : cases)
            EXPECT_EQ(VORDIX_DOKUMENT::errorText(c.code, L"/h/LfdSpiel.skt"), english ? c.english : c.german);
        EXPECT_EQ(VORDIX_DOKUMENT::errorText(DOCUMENT_OK, L"x"), L"");
    }
    installDocumentTexts({});
    SKAT_TEXT::installInstance(nullptr);
    // Without the look-up the framework's own German texts remain.
    EXPECT_EQ(VORDIX_DOKUMENT::errorText(DOCUMENT_DISK_FULL, L"a").rfind(L"Die Datei|a|kann nicht gespeichert", 0), 0u);
}

} // namespace
