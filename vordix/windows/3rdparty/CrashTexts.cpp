/*
 * Turns the crash reporter's German source texts into the shown language and explains save errors.
 * tr looks its argument up in the ENGLISH table by exact string content and falls back to the
 * German text. englishTexts decides the language once from the user's preference and caches it,
 * unless setEnglishTexts has forced a choice, which is checked first on every call. causeText maps
 * an errno to one of the known save causes through vordix::saveCauseOf and passes the sentence to
 * tr, so it follows the same language choice.
 */
#include "vordix/windows/3rdparty/CrashTexts.h"

#include "vordix/SafeSave.h"
#include "vordix/windows/WinPreference.h"

#include <cstring>
#include <optional>

namespace crash {
namespace {

// One translation pair. german is the lookup key and must equal, byte for byte, the literal a
// caller passes to tr, including leading spaces, markup and the "|" and "%1" placeholders;
// otherwise the German text is shown.
struct Entry {
    const char* german;
    const char* english;
};

// Searched from the top on every English tr call; if a German key appeared twice, the first pair
// would win.
constexpr Entry ENGLISH[] = {
    {"Absturz Log", "Crash log"},
    {"Absturz Dump", "Crash dump"},
    {"Aktuelles Spiel", "Current game"},
    {"Spielliste", "Score sheet"},
    {"Einstellungen", "Settings"},
    {"Wir haben einen Fehler-Report erstellt, den Du uns zusenden kannst. Wir werden diesen Report vertraulich und "
     "anonym behandeln.",
     "We have created an error report that you can send to us. We will treat this report as confidential and "
     "anonymous."},
    {"Damit wir die Ursache des Fehlers verstehen und die Software verbessern können, beschreibe bitte zusätzlich, "
     "was Du getan hast, bevor der Fehler aufgetreten ist (optional).",
     "To help us understand the cause of the error and improve the software, please also describe what you were "
     "doing before the error occurred (optional)."},
    {"Du kannst den Inhalt des Reports <a href=\"app://details\">hier begutachten</a>.",
     "You can review the contents of the report <a href=\"app://details\">here</a>."},
    {"&Senden", "&Send"},
    {"Nicht senden", "Don't send"},
    {" hat einen Fehler festgestellt und muss beendet werden. Bitte entschuldige diese Störung.",
     " has encountered a problem and needs to close. We are sorry for the inconvenience."},
    {"Absturz Report", "Crash report"},
    {"Dateiname", "File name"},
    {"Beschreibung", "Description"},
    {"Typ", "Type"},
    {"Größe", "Size"},
    {"Name:", "Name:"},
    {"Beschreibung:", "Description:"},
    {"Zip Dateien (*.zip)", "Zip files (*.zip)"},
    {"Der Fehlerbericht konnte weder verschickt noch gespeichert werden.|Die Dateien bleiben im Ordner|%1",
     "The error report could not be sent or saved.|The files remain in the folder|%1"},
    {"Absturzbericht", "crash report"},
    {"Der Fehlerbericht wurde mit Deiner Beschreibung gespeichert als|%1",
     "The error report was saved with your description as|%1"},
    {"Der Fehlerbericht wurde gespeichert als|%1", "The error report was saved as|%1"},
    {"Fehlerbericht.zip", "Error report.zip"},
    {"Die Datei|%1|gibt es schon und wird nicht ersetzt.|Bitte wähle einen anderen Namen.",
     "The file|%1|already exists and is not replaced.|Please choose another name."},
    {"Der Fehlerbericht kann nicht als|%1|gespeichert werden: %2|Bitte wähle einen anderen Ort.",
     "The error report cannot be saved as|%1|%2|Please choose another place."},
    {"Der Datenträger ist voll.", "The disk is full."},
    {"Der Datenträger ist schreibgeschützt.", "The disk is read-only."},
    {"Der Ordner ist schreibgeschützt, oder Du hast kein Recht, darin zu schreiben.",
     "The folder is read-only, or you have no right to write in it."},
    {"Den Ordner gibt es nicht.", "The folder does not exist."},
    {"Das System meldet: %1", "The system reports: %1"},
};

// The test override, held in a function-local static; it is empty until setEnglishTexts runs, and
// once set it stays set for the process.
std::optional<bool>& forced()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

bool settingsChooseEnglish()
{
    std::wstring language;
    // A missing preference leaves German; any stored value other than "Deutsch" chooses English.
    return readPreferenceString(L"Sprache", language) && language != L"Deutsch";
}

bool englishTexts()
{
    if (forced())
        return *forced();
    // Read only on the first unforced call, so later changes to the settings do not change the
    // language of a running process.
    static const bool english = settingsChooseEnglish();
    return english;
}

void setEnglishTexts(bool english) { forced() = english; }

QString causeText(int error)
{
    switch (vordix::saveCauseOf(error)) {
    case vordix::SaveCause::DiskFull: return tr("Der Datenträger ist voll.");
    case vordix::SaveCause::ReadOnlyDisk: return tr("Der Datenträger ist schreibgeschützt.");
    case vordix::SaveCause::NoWriteRight:
        return tr("Der Ordner ist schreibgeschützt, oder Du hast kein Recht, darin zu schreiben.");
    case vordix::SaveCause::NoFolder: return tr("Den Ordner gibt es nicht.");
    case vordix::SaveCause::Other: break;
    }
    // Other causes fall back to the C library's message for the errno, decoded as local 8-bit text
    // and put in place of %1.
    return tr("Das System meldet: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

QString tr(const char* german)
{
    // A linear strcmp search over the table; in German mode the table is not touched at all.
    if (englishTexts())
        for (const Entry& e : ENGLISH)
            if (std::strcmp(e.german, german) == 0)
                return QString::fromUtf8(e.english);
    return QString::fromUtf8(german);
}

} // namespace crash
