/*
 * Declares TABLE_SHEET_SERVICES, which overrides the SHEET_SERVICES text methods listed here with
 * lookups in the program's text table. It declares no data members, so instances cost nothing to
 * create and any number of them give the same texts.
 */
#pragma once
// The score sheet's and game descriptions' texts from the program's text
// table in the user's language. The shell's services derive from this.

#include "skat/engine/SheetServices.h"

// Adds no fields, so a derived class only needs to override what it changes.
class TABLE_SHEET_SERVICES : public SHEET_SERVICES {
public:
    // Accepts win levels 1 to 5; any other value returns an empty string.
    std::wstring levelText(int winLevel) const override;
    // Accepts 1 for schneider and 2 for schwarz; anything else returns an empty string.
    std::wstring reachedLevelText(int level) const override;
    std::wstring valueText(int baseValue, int levels) const override;

    std::wstring wrongFileText() const override;
    // An empty keptAs selects the variant of the message that names only the path.
    std::wstring unreadableSheetText(const std::wstring& path, const std::wstring& keptAs) const override;
    std::wstring unreadableHistoryText(const std::wstring& path, const std::wstring& keptAs) const override;
    std::wstring gameNotSavedText() const override;
    std::wstring sheetInPlayMissingText(const std::wstring& path, const std::wstring& currentName) const override;
    std::wstring sheetInPlayUnreadableText(const std::wstring& path, const std::wstring& currentName) const override;
    std::wstring networkSheetNotPlayedOnText(const std::wstring& fileName) const override;
    // An empty row list, or rowsDropped false, leaves out that part of the message.
    std::wstring repairedSheetText(const std::wstring& fileName, const std::wstring& keptAs,
                                   const std::vector<int>& rowsWithValues, const std::vector<int>& rowsWithoutTricks,
                                   bool rowsDropped) const override;
    std::wstring sheetInMessageRefusedText() const override;
    std::wstring sheetDialogTitle(bool save) const override;
    std::wstring networkSheetName() const override;
};
