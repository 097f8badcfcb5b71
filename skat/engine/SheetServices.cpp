/*
 * Supplies the default German texts, folder names and file names used by the sheet code. It also
 * holds the one services object in use, which installSheetServices may replace. sheetServices
 * hands out a shared pointer taken under a mutex, so a caller keeps a consistent object even if
 * another thread installs a new one meanwhile. The file helpers build paths from whatever object
 * is installed at the time of the call.
 */
#include "skat/engine/SheetServices.h"

#include <cwchar>
#include <mutex>

SHEET_SERVICES::~SHEET_SERVICES() = default;

// Joins at most the first 20 row numbers with commas and appends a space and an ellipsis when more
// exist; rows 1 to 25 give 1 through 20 followed by the ellipsis, and no rows give an empty list.
std::wstring sheetRowList(const std::vector<int>& rows)
{
    std::wstring list;
    for (std::size_t i = 0; i < rows.size() && i < 20; ++i)
        list += (i == 0 ? L"" : L", ") + std::to_wstring(rows[i]);
    if (rows.size() > 20)
        list += L" \u2026";
    return list;
}

// Win levels 1 to 5 map to their words; 0 and any value outside the range give an empty text, and
// the range check keeps the index inside the array.
std::wstring SHEET_SERVICES::levelText(int winLevel) const
{
    static const wchar_t* const words[6] = {
        L"", L"Ouvert", L"Hand", L"Hand Schneider angesagt", L"Hand Schwarz angesagt", L"Ouvert Hand"};
    return winLevel >= 1 && winLevel <= 5 ? words[winLevel] : L"";
}

// Only levels 1 and 2 have a word; any other level gives an empty text.
std::wstring SHEET_SERVICES::reachedLevelText(int level) const
{
    if (level == 1)
        return L"Schneider";
    if (level == 2)
        return L"Schwarz";
    return L"";
}

// The singular is used only for exactly one level: levels 1 gives Stufe, while 0 or 2 give Stufen.
std::wstring SHEET_SERVICES::valueText(int baseValue, int levels) const
{
    return L"Grundwert " + std::to_wstring(baseValue) + L", " + std::to_wstring(levels)
           + (levels == 1 ? L" Stufe" : L" Stufen");
}

std::wstring SHEET_SERVICES::wrongFileText() const
{
    return L"Die Datei ist keine Spielliste dieses Programms|oder stammt aus einer neueren Version.";
}

// With keptAs empty the text says the file stays untouched; otherwise it names the copy under
// which the next save keeps it. Either way it ends by saying a new sheet begins.
std::wstring SHEET_SERVICES::unreadableSheetText(const std::wstring& path, const std::wstring& keptAs) const
{
    const std::wstring fate = keptAs.empty() ? L"|kann nicht gelesen werden. Die Datei bleibt, wie sie ist, und wird "
                                               L"nicht \u00fcberschrieben."
                                             : L"|kann nicht gelesen werden. Die Datei wird nicht \u00fcberschrieben,|"
                                               L"sondern beim n\u00e4chsten Speichern daneben als|"
                                                   + keptAs + L"|aufbewahrt.";
    return L"Die Spielliste|" + path + fate + L" Es beginnt eine neue Liste.";
}

// Same two cases as unreadableSheetText, for the statistics games file; the closing note says only
// the statistics restart.
std::wstring SHEET_SERVICES::unreadableHistoryText(const std::wstring& path, const std::wstring& keptAs) const
{
    const std::wstring fate = keptAs.empty() ? L"|k\u00f6nnen nicht gelesen werden. Die Datei bleibt, wie sie ist, und "
                                               L"wird nicht \u00fcberschrieben."
                                             : L"|k\u00f6nnen nicht gelesen werden. Die Datei wird nicht "
                                               L"\u00fcberschrieben,|sondern beim n\u00e4chsten Speichern daneben als|"
                                                   + keptAs + L"|aufbewahrt.";
    return L"Die Spiele der Spielerstatistik|" + path + fate
           + L" Die Spielerstatistik beginnt neu; Deine Spielliste bleibt, wie sie ist.";
}

std::wstring SHEET_SERVICES::gameNotSavedText() const { return L"Dieses Spiel ist nicht gespeichert:"; }

std::wstring SHEET_SERVICES::sheetInPlayMissingText(const std::wstring& path, const std::wstring& currentName) const
{
    return L"Die Spielliste, die beim letzten Beenden in Gebrauch war,|" + path
           + L"|gibt es nicht mehr.|Es geht mit der Liste " + currentName + L" weiter.";
}

std::wstring SHEET_SERVICES::sheetInPlayUnreadableText(const std::wstring& path, const std::wstring& currentName) const
{
    return L"Die Spielliste, die beim letzten Beenden in Gebrauch war,|" + path
           + L"|kann nicht gelesen werden. Die Datei bleibt, wie sie ist.|Es geht mit der Liste " + currentName
           + L" weiter.";
}

std::wstring SHEET_SERVICES::networkSheetNotPlayedOnText(const std::wstring& fileName) const
{
    return L"Die Spielliste|" + fileName
           + L"|ist die eines Netzwerkspiels: Sie zeigt, was an jenem Abend gespielt wurde. Auf ihr kann nicht allein "
             L"weitergespielt werden.|Beginne eine neue Spielliste oder \u00f6ffne eine andere.";
}

// Adds one part for each kind of repair that applies, with row lists bounded by sheetRowList. With
// nothing listed it still carries the heading and the kept-as note.
std::wstring SHEET_SERVICES::repairedSheetText(const std::wstring& fileName, const std::wstring& keptAs,
                                               const std::vector<int>& rowsWithValues,
                                               const std::vector<int>& rowsWithoutTricks, bool rowsDropped) const
{
    std::wstring text = L"Die Spielliste|" + fileName + L"|war besch\u00e4digt und wurde beim Lesen ge\u00e4ndert:|";
    if (!rowsWithValues.empty())
        text += L"|ung\u00fcltige Werte ersetzt in Spiel " + sheetRowList(rowsWithValues);
    if (!rowsWithoutTricks.empty())
        text += L"|besch\u00e4digte Stiche verworfen in Spiel " + sheetRowList(rowsWithoutTricks);
    if (rowsDropped)
        text += L"|Spiele \u00fcber die H\u00f6chstzahl hinaus verworfen";
    return text + L"||Die Datei wird beim n\u00e4chsten Speichern als|" + keptAs + L"|aufbewahrt.";
}

std::wstring SHEET_SERVICES::sheetInMessageRefusedText() const
{
    return L"Die Spielliste des Mitspielers kann nicht gelesen werden,|sie stammt wohl aus einer neueren "
           L"Programmversion.|Die Nachricht wird nicht \u00fcbernommen.";
}

std::wstring SHEET_SERVICES::sheetDialogTitle(bool save) const
{
    return save ? L"Spielliste speichern" : L"Spielliste laden";
}

// Default names for three seats; the fourth entry is empty.
std::array<std::wstring, 4> SHEET_SERVICES::playerNames() const
{
    return {L"Spieler 1", L"Spieler 2", L"Spieler 3", L""};
}

// The base object offers no free-game entry, and its exportPdf always reports failure.
bool SHEET_SERVICES::enterFreeGames() const { return false; }

bool SHEET_SERVICES::exportPdf(const LISTE&) const { return false; }

std::wstring SHEET_SERVICES::programFolderName() const { return L"SKAT"; }
std::wstring SHEET_SERVICES::sheetsFolderName() const { return L"Spiellisten"; }
std::wstring SHEET_SERVICES::currentSheetFileName() const { return L"Aktuell.skt"; }
std::wstring SHEET_SERVICES::runningGameFileName() const { return L"LfdSpiel.skt"; }
std::wstring SHEET_SERVICES::networkSheetName() const { return L"Netzwerk"; }

namespace {

// Guards only the installed pointer; calls on the services object itself run without it.
std::mutex servicesMutex;

std::shared_ptr<const SHEET_SERVICES>& installedServices()
{
    // A default object exists from first use, and installSheetServices replaces null with a new
    // default, so sheetServices never returns null.
    static std::shared_ptr<const SHEET_SERVICES> services = std::make_shared<SHEET_SERVICES>();
    return services;
}

} // namespace

VORDIX_FILE fileInSheetsFolder(const std::wstring& fileName)
{
    // One copy of the pointer, so both folder names come from the same services object.
    const auto services = sheetServices();
    VORDIX_FOLDER folder;
    folder.setStandardFolder(FOLDER_APPDATA);
    folder.createSubfolder(services->programFolderName());
    folder.createSubfolder(services->sheetsFolderName());
    return VORDIX_FILE(folder, fileName);
}

// tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1. An n of 0 or 1 adds no
// counter; n 3 adds " (3)" before the extension.
VORDIX_FILE datedSheetFile(const std::wstring& stem, const std::tm& at, int n)
{
    // Sortable by the date, and without the colon some file systems refuse.
    wchar_t time[32];
    // For four-digit years the formatted part is 17 characters, well within the 32 the call may
    // write.
    std::swprintf(time, 32, L" %04d-%02d-%02d %02d.%02d", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday, at.tm_hour,
                  at.tm_min);
    std::wstring fileName = stem + time;
    if (n > 1)
        fileName += L" (" + std::to_wstring(n) + L")";
    return fileInSheetsFolder(fileName + L".skt");
}

// Network sheets take the installed network sheet name as their stem.
VORDIX_FILE networkSheetFile(const std::tm& begun, int n)
{
    return datedSheetFile(sheetServices()->networkSheetName(), begun, n);
}

std::shared_ptr<const SHEET_SERVICES> sheetServices()
{
    // Returns a copy, so the object stays alive for the caller after a later install.
    std::lock_guard lock(servicesMutex);
    return installedServices();
}

void installSheetServices(std::shared_ptr<const SHEET_SERVICES> services)
{
    std::lock_guard lock(servicesMutex);
    // Null restores the built-in defaults.
    installedServices() = services ? std::move(services) : std::make_shared<SHEET_SERVICES>();
}
