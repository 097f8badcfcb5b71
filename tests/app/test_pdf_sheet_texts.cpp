// The PDF sheet's words come from the program's text table.
#include "skat/app/PdfSheetTexts.h"
#include "skat/app/SkatText.h"
#include "vordix/File.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Checks that the sheet's words, read through SKAT_TEXT from the text file the build writes, equal
// the words built into pdfSheetTexts for each language. It also checks that the built-in words are
// used once the text instance is gone. all lists the addresses of the fields of PdfSheetTexts in a
// fixed order, so two sets of texts can be compared field by field and a failing index points at
// one field. A field that is missing from this list goes unchecked.
std::vector<const std::wstring*> all(const PdfSheetTexts& t)
{
    return {&t.title,
            &t.result,
            &t.gamesWon,
            &t.gamesLost,
            &t.opponentsLost,
            &t.finalResult,
            &t.carry,
            &t.winLevels,
            &t.gameValue,
            &t.seat[0],
            &t.seat[1],
            &t.seat[2],
            &t.seat[3],
            &t.name,
            &t.runningNumber,
            &t.baseValues,
            &t.jacks,
            &t.matadors,
            &t.with,
            &t.without,
            &t.hand,
            &t.schneider,
            &t.schneiderAnnounced,
            &t.schwarz,
            &t.schwarzAnnounced,
            &t.ouvert,
            &t.won,
            &t.lost,
            &t.passedIn,
            &t.tariffLine,
            &t.exportFailed,
            &t.savedNotShown,
            &t.ramsch,
            &t.kontra,
            &t.re,
            &t.bock};
}

} // namespace

TEST(PdfSheetTexts, TheProgramsTextFileGivesTheBuiltInWords)
{
    // The text file the build writes beside the program.
    const std::filesystem::path resources = std::filesystem::path(SKAT_PDF_FONT_DIR).parent_path();
    for (PdfLanguage language : {PdfLanguage::German, PdfLanguage::English}) {
        SCOPED_TRACE(language == PdfLanguage::German ? "German" : "English");
        VORDIX_FOLDER folder;
        ASSERT_TRUE(folder.setPath(vordix::wideFromPath(resources)));
        // The second argument is true only for English, so each pass installs the text file in one
        // language.
        SKAT_TEXT::installInstance(
            std::make_unique<SKAT_TEXT>(VORDIX_FILE(folder, L"Skat_Text.xml"), language == PdfLanguage::English));
        // Without an argument pdfSheetTexts reads the installed text instance, and with a language
        // it gives the built-in words.
        const PdfSheetTexts fromFile = pdfSheetTexts();
        const PdfSheetTexts builtIn = pdfSheetTexts(language);
        const auto a = all(fromFile), b = all(builtIn);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_FALSE(a[i]->empty()) << i;
            EXPECT_EQ(*a[i], *b[i]) << i;
        }
        // Placeholders the writer fills.
        EXPECT_NE(fromFile.tariffLine.find(L"%.2f"), std::wstring::npos);
        const std::wstring& failed = fromFile.exportFailed;
        // The failure message needs two %ls placeholders. The second search starts three
        // characters past the first, just after its %ls.
        const std::size_t first = failed.find(L"%ls");
        ASSERT_NE(first, std::wstring::npos);
        EXPECT_NE(failed.find(L"%ls", first + 3), std::wstring::npos);
        EXPECT_NE(fromFile.savedNotShown.find(L"%ls"), std::wstring::npos);
    }
    // With the instance destroyed, only the built-in words remain, and these are checked by name.
    SKAT_TEXT::destroyInstance();
    EXPECT_EQ(pdfSheetTexts(PdfLanguage::English).without, L"without");
    EXPECT_EQ(pdfSheetTexts(PdfLanguage::German).carry, L"Übertrag");
    // Kontra is a German word; the English sheet says what it does. Re keeps
    // its short name, which the sheet's narrow columns need.
    EXPECT_EQ(pdfSheetTexts(PdfLanguage::German).kontra, L"Kontra");
    EXPECT_EQ(pdfSheetTexts(PdfLanguage::English).kontra, L"Double");
    EXPECT_EQ(pdfSheetTexts(PdfLanguage::English).re, L"Re");
}
