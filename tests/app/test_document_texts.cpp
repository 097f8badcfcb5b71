// The framework's document messages (a save that fails, a file too large)
// come from the text table in the program's language, German or English,
// with the file named.

#include "skat/app/DocumentTextsFromTable.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "tests/support/RecordingMessageSink.h"
#include "vordix/Dokument.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tinyxml2.h>

namespace {

TEST(DocumentTexts, SaveAndLoadMessagesAreInTheProgramsLanguage)
{
    struct Case {
        int code;
        const wchar_t* german;
        const wchar_t* english;
    };
    // Bars separate the parts of a message, and the file's path stands alone between two bars.
    const Case cases[] = {
        {DOCUMENT_DISK_FULL, L"Die Datei|/h/LfdSpiel.skt|kann nicht gespeichert werden: Der Datenträger ist voll.",
         L"The file|/h/LfdSpiel.skt|cannot be saved: the disk is full."},
        {DOCUMENT_NOT_WRITABLE,
         L"Die Datei|/h/LfdSpiel.skt|kann nicht geschrieben werden, eventuell ist sie "
         L"schreibgeschützt!",
         L"The file|/h/LfdSpiel.skt|cannot be written; it may be read-only."},
        {DOCUMENT_NOT_OPENABLE,
         L"Die Datei|/h/LfdSpiel.skt|kann nicht geöffnet werden, eventuell wird sie von einem anderen Programm "
         L"verwendet!",
         L"The file|/h/LfdSpiel.skt|cannot be opened; another program may be using it."},
        {DOCUMENT_TOO_LARGE,
         L"Die Datei|/h/LfdSpiel.skt|ist größer als 64 MB und wird nicht gelesen.|Die Datei wird nicht "
         L"überschrieben, sondern beim nächsten Speichern als|/h/LfdSpiel.skt.unlesbar|aufbewahrt.",
         L"The file|/h/LfdSpiel.skt|is larger than 64 MB and is not read.|It is not overwritten: at the next save "
         L"it is kept as|/h/LfdSpiel.skt.unlesbar"},
    };
    // For each language a new text table is installed and the look-up is registered again.
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        skat::installDocumentTextsFromTable();
        for (const Case& c : cases)
            EXPECT_EQ(VORDIX_DOKUMENT::errorText(c.code, L"/h/LfdSpiel.skt"), english ? c.english : c.german);
        // Success has no message.
        EXPECT_EQ(VORDIX_DOKUMENT::errorText(DOCUMENT_OK, L"x"), L"");
    }
    // Clearing the look-up and the table makes the framework fall back to its own texts.
    installDocumentTexts({});
    SKAT_TEXT::installInstance(nullptr);
    // Without the look-up the framework's own German texts remain.
    EXPECT_EQ(VORDIX_DOKUMENT::errorText(DOCUMENT_DISK_FULL, L"a").rfind(L"Die Datei|a|kann nicht gespeichert", 0), 0u);
}

// The messages about saving and reading the user's files, and the causes
// they give, speak to the user as "Du" and call a file a file: no "Ihr",
// "Ihnen" or a "Sie" that reads as the polite address, and no "dieser
// Benutzer"; in English "you", not "this user".
TEST(DocumentTexts, TheFileMessagesAddressTheUserAsDu)
{
    const TextKey keys[] = {
        TextKey::Alert_Dokument_nicht_schreibbar,
        TextKey::Alert_Dokument_nicht_zu_oeffnen,
        TextKey::Alert_Dokument_Datentraeger_voll,
        TextKey::Alert_Dokument_Datentraeger_schreibgeschuetzt,
        TextKey::Alert_Dokument_Ordner_nicht_beschreibbar,
        TextKey::Alert_Dokument_Ordner_fehlt,
        TextKey::Alert_Dokument_zu_gross,
        TextKey::Alert_Dokument_Inhalt_bleibt,
        TextKey::Alert_Liste_unlesbar,
        TextKey::Alert_Liste_unlesbar_bleibt,
        TextKey::Alert_Liste_beim_Start_unlesbar,
        TextKey::Alert_Liste_beim_Start_fehlt,
        TextKey::Alert_Liste_Laufendes_Spiel_nicht_oeffnen,
        TextKey::Alert_Historie_unlesbar,
        TextKey::Alert_Historie_unlesbar_bleibt,
        TextKey::Alert_Bestenliste_unlesbar,
        TextKey::Alert_Bestenliste_unlesbar_bleibt,
        TextKey::Alert_Spiel_nicht_gespeichert,
        TextKey::Dialog_Abbruch_Hinweis,
        TextKey::Dialog_Abbruch_Hinweis_Liste_nicht_gespeichert,
        TextKey::Dialog_Abbruch_Hinweis_Spiel_nicht_gespeichert,
        TextKey::Dialog_Abbruch_Hinweis_Spiel_wird_gespeichert,
        TextKey::Dialog_Abbruch_Hinweis_Liste_ist_gespeichert,
        TextKey::Alert_Einstellungen_beiseitegelegt,
        TextKey::Alert_Einstellungen_zu_gross,
        TextKey::Alert_Einstellungen_nicht_lesbar,
        TextKey::Alert_Einstellungen_nicht_lesbar_bleibt,
        TextKey::Alert_Einstellungen_beschaedigt_bleibt,
        TextKey::Alert_Einstellungen_zu_gross_bleibt,
        TextKey::Grund_Ordner_nicht_beschreibbar,
        TextKey::Grund_Datentraeger_voll,
        TextKey::Grund_Datentraeger_schreibgeschuetzt,
        TextKey::Grund_Systemmeldung,
    };
    for (const bool english : {false, true}) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        for (const TextKey key : keys) {
            const std::wstring text = skat::text(key);
            SCOPED_TRACE(vordix::toUtf8(text));
            // find is case-sensitive, so the lowercase "sie" meaning "it" in the file messages
            // passes. The trailing spaces keep longer words starting with "Ihr" or "Sie" from
            // matching, which is why "Ihre" is listed separately.
            const std::vector<const wchar_t*> others =
                english ? std::vector{L"this user", L"This user"}
                        : std::vector{L"Ihr ", L"Ihre", L"Ihnen", L"Sie ", L"dieser Benutzer", L"diesem Benutzer"};
            for (const wchar_t* other : others)
                EXPECT_EQ(text.find(other), std::wstring::npos) << vordix::toUtf8(other);
        }
    }
    SKAT_TEXT::installInstance(nullptr);
}

// A minimal document that writes one attribute and always reads back successfully. It exists only
// so that saveChosen can be driven into failure.
class OneValue : public VORDIX_DOKUMENT {
public:
    const char* elementName() const override { return "Spielliste"; }
    void write(tinyxml2::XMLElement& root, tinyxml2::XMLDocument&) const override { root.SetAttribute("Wert", 1); }
    bool read(const tinyxml2::XMLElement*, const tinyxml2::XMLDocument&) override { return true; }
    int onLoadFailed() override { return 0; }
};

// The error number the hook reports, set per case before each save.
int failingWith = 0;
// The hook fails only at the Written step, with the error under test. Every other step returns 0,
// so the save gets as far as writing before it fails.
int failAtTheWrite(vordix::SaveStep step) { return step == vordix::SaveStep::Written ? failingWith : 0; }

// A save that fails says why, each cause in its own words and with the
// folder's path (the user sees to the disk or the folder), in the program's
// language, as a warning; that the file's content is kept only when there
// was a file.
TEST(DocumentTexts, EachCauseOfAFailedSaveIsToldInItsOwnWords)
{
    struct Cause {
        const char* what;
        int error;
        const wchar_t* german;
        const wchar_t* english;
    };
    // Each cause pairs an error number with its expected wording. EDQUOT shares the wording of
    // ENOSPC and EPERM that of EACCES. EIO falls back to the general not-writable text.
    const Cause causes[] = {
        {"disk full", ENOSPC, L"kann nicht gespeichert werden: Der Datenträger ist voll.",
         L"cannot be saved: the disk is full."},
        {"over the quota", EDQUOT, L"kann nicht gespeichert werden: Der Datenträger ist voll.",
         L"cannot be saved: the disk is full."},
        {"read-only disk", EROFS, L"kann nicht gespeichert werden: Der Datenträger ist schreibgeschützt.",
         L"cannot be saved: the disk is read-only."},
        {"read-only folder", EACCES,
         L"kann nicht gespeichert werden: Der Ordner ist schreibgeschützt, oder Du hast kein Recht, darin zu "
         L"schreiben.",
         L"cannot be saved: its folder is read-only, or you have no right to write in it."},
        {"another user's folder", EPERM,
         L"kann nicht gespeichert werden: Der Ordner ist schreibgeschützt, oder Du hast kein Recht, darin zu "
         L"schreiben.",
         L"cannot be saved: its folder is read-only, or you have no right to write in it."},
        {"a folder that is not there", ENOENT, L"kann nicht gespeichert werden: Den Ordner gibt es nicht.",
         L"cannot be saved: its folder does not exist."},
        {"a fault of the disk", EIO, L"kann nicht geschrieben werden, eventuell ist sie schreibgeschützt!",
         L"cannot be written; it may be read-only."},
    };
    // mkdtemp replaces the X's in place, so the pattern must be a writable array. The non-ASCII
    // letters make the path pass through the wide conversion.
    char pattern[] = "/tmp/dokument-texte-Jürgen-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    VORDIX_FOLDER place;
    // The trailing slash lets place.path() be joined directly with a file name when the expected
    // text is built.
    place.setPath(vordix::wideFromPath(folder) + L"/");
    // Only Aktuell.skt exists, while Neu.skt is never created, giving a case with a file and one
    // without.
    std::ofstream(folder / "Aktuell.skt") << "<Spielliste/>";
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    // The previous hook is kept so it can be restored after the loop.
    const vordix::SaveStepHook previousHook = vordix::setSaveStepHook(&failAtTheWrite);
    for (bool english : {false, true}) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        skat::installDocumentTextsFromTable();
        for (const Cause& c : causes)
            for (const wchar_t* name : {L"Aktuell.skt", L"Neu.skt"}) {
                const bool there = std::wstring(name) == L"Aktuell.skt";
                SCOPED_TRACE(std::string(english ? "English, " : "German, ") + c.what
                             + (there ? ", a file there" : ", a new file"));
                sink->clear();
                failingWith = c.error;
                OneValue document;
                // The failure at the Written step makes the save return false.
                EXPECT_FALSE(document.saveChosen(VORDIX_FILE(place, name)));
                // The causes the user can see to name the path; the others the file.
                const std::wstring file = c.error == EIO ? std::wstring(name) : place.path() + name;
                std::wstring told =
                    (english ? L"The file|" : L"Die Datei|") + file + L"|" + (english ? c.english : c.german);
                // The note that the old content is kept appears only when a file was there and the
                // cause is not EIO.
                if (there && c.error != EIO)
                    told += english ? L"|What the file held last is kept."
                                    : L"|Was zuletzt in der Datei stand, bleibt erhalten.";
                // Exactly one message is given per failed save, as a Warning.
                EXPECT_EQ(sink->texts, std::vector<std::wstring>{told});
                EXPECT_EQ(sink->kinds, std::vector{vordix::MessageKind::Warning}) << "a failure, not a note";
            }
    }
    // Hook, sink, look-up and table are restored before the temporary folder is removed.
    vordix::setSaveStepHook(previousHook);
    vordix::setMessageSink(previousSink);
    installDocumentTexts({});
    SKAT_TEXT::installInstance(nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
