/*
 * Each SHEET_SERVICES text hook is answered either with a plain skat::text lookup or with
 * skat::formatText filled with the call's arguments. The class keeps no state, so every call reads
 * the table anew. A few methods choose between two keys. The choice depends on a level number, a
 * singular or plural count, a flag, or whether keptAs is empty.
 */
#include "skat/app/SheetTextsFromTable.h"

#include "skat/app/SkatText.h"

std::wstring TABLE_SHEET_SERVICES::levelText(int winLevel) const
{
    using skat::text;
    // Win levels 1 to 5 become ouvert, hand, hand plus schneider announced, hand plus schwarz
    // announced, and ouvert plus hand. Combined words are joined with one space. Any other value,
    // 0 or negative included, gives an empty string.
    switch (winLevel) {
    case 1: return text(TextKey::Element_Ouvert);
    case 2: return text(TextKey::Element_Hand);
    case 3: return text(TextKey::Element_Hand) + L" " + text(TextKey::Element_schneider_angesagt);
    case 4: return text(TextKey::Element_Hand) + L" " + text(TextKey::Element_schwarz_angesagt);
    case 5: return text(TextKey::Element_Ouvert) + L" " + text(TextKey::Element_Hand);
    default: return L"";
    }
}

// Level 1 gives the schneider word and level 2 the schwarz word. Every other level, 0 included,
// gives an empty string.
std::wstring TABLE_SHEET_SERVICES::reachedLevelText(int level) const
{
    if (level == 1)
        return skat::text(TextKey::Element_schneider);
    if (level == 2)
        return skat::text(TextKey::Element_schwarz);
    return L"";
}

std::wstring TABLE_SHEET_SERVICES::valueText(int baseValue, int levels) const
{
    // The singular key is chosen only when levels is exactly 1; any other count, 0 included, takes
    // the plural one. Both keys are filled with the base value first and the level count second,
    // so (12, 1) uses the singular text with 12 and 1.
    return skat::formatText(levels == 1 ? TextKey::Beschreibung_Grundwert_Stufe
                                        : TextKey::Beschreibung_Grundwert_Stufen,
                            {baseValue, levels});
}

std::wstring TABLE_SHEET_SERVICES::wrongFileText() const { return skat::text(TextKey::Alert_Liste_falsche_Datei); }

std::wstring TABLE_SHEET_SERVICES::unreadableSheetText(const std::wstring& path, const std::wstring& keptAs) const
{
    // An empty keptAs selects the message that takes only the path. Otherwise the second key is
    // filled with the path and then keptAs.
    return keptAs.empty() ? skat::formatText(TextKey::Alert_Liste_unlesbar_bleibt, {path})
                          : skat::formatText(TextKey::Alert_Liste_unlesbar, {path, keptAs});
}

std::wstring TABLE_SHEET_SERVICES::unreadableHistoryText(const std::wstring& path, const std::wstring& keptAs) const
{
    // Follows the same rule as unreadableSheetText, using the history's keys.
    return keptAs.empty() ? skat::formatText(TextKey::Alert_Historie_unlesbar_bleibt, {path})
                          : skat::formatText(TextKey::Alert_Historie_unlesbar, {path, keptAs});
}

std::wstring TABLE_SHEET_SERVICES::gameNotSavedText() const
{
    return skat::text(TextKey::Alert_Spiel_nicht_gespeichert);
}

std::wstring TABLE_SHEET_SERVICES::sheetInPlayMissingText(const std::wstring& path,
                                                          const std::wstring& currentName) const
{
    // Filled with the sheet's path first and the current name second.
    return skat::formatText(TextKey::Alert_Liste_beim_Start_fehlt, {path, currentName});
}

std::wstring TABLE_SHEET_SERVICES::sheetInPlayUnreadableText(const std::wstring& path,
                                                             const std::wstring& currentName) const
{
    return skat::formatText(TextKey::Alert_Liste_beim_Start_unlesbar, {path, currentName});
}

std::wstring TABLE_SHEET_SERVICES::networkSheetNotPlayedOnText(const std::wstring& fileName) const
{
    return skat::formatText(TextKey::Alert_Netzwerkliste_nicht_weiterspielen, {fileName});
}

std::wstring TABLE_SHEET_SERVICES::repairedSheetText(const std::wstring& fileName, const std::wstring& keptAs,
                                                     const std::vector<int>& rowsWithValues,
                                                     const std::vector<int>& rowsWithoutTricks, bool rowsDropped) const
{
    // The parts are joined with '|'. The opening line already ends in one '|', and each optional
    // part adds another in front of itself. The kept-as line always follows "||". With no optional
    // part the result is "R|||K"; with only rowsDropped it is "R||D||K".
    std::wstring text = skat::formatText(TextKey::Alert_Liste_repariert, {fileName}) + L"|";
    // Each row list gets its paragraph only when it is non-empty. The list of row numbers is
    // turned into one string by sheetRowList.
    if (!rowsWithValues.empty())
        text += L"|" + skat::formatText(TextKey::Alert_Liste_Werte_ersetzt, {sheetRowList(rowsWithValues)});
    if (!rowsWithoutTricks.empty())
        text += L"|" + skat::formatText(TextKey::Alert_Liste_Stiche_verworfen, {sheetRowList(rowsWithoutTricks)});
    if (rowsDropped)
        text += L"|" + skat::text(TextKey::Alert_Liste_Spiele_verworfen);
    return text + L"||" + skat::formatText(TextKey::Alert_Liste_aufbewahrt, {keptAs});
}

std::wstring TABLE_SHEET_SERVICES::sheetInMessageRefusedText() const
{
    return skat::text(TextKey::Alert_Liste_Nachricht_abgelehnt);
}

std::wstring TABLE_SHEET_SERVICES::sheetDialogTitle(bool save) const
{
    // true gives the save dialog's title and false gives the load dialog's title.
    return skat::text(save ? TextKey::FS_Titel_Spielliste_speichern : TextKey::FS_Titel_Spielliste_laden);
}

std::wstring TABLE_SHEET_SERVICES::networkSheetName() const { return skat::text(TextKey::Dateiname_Netzwerkliste); }
