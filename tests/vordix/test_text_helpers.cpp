/*
 * Tests small text and file helpers: date and time texts without zero padding, wide comparison and
 * multibyte conversion, and blank detection. Also covered are the process-wide resource string
 * table, file dialog filter strings in German and English, and the splitting of a chosen path into
 * folder and name.
 */
#include "vordix/File.h"
#include "vordix/FileDialog.h"
#include "vordix/ResourceStrings.h"
#include "vordix/TextHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace vordix;

TEST(TextHelpers, DateAndTimeWithoutLeadingZeros)
{
    // std::tm counts months from 0 and years from 1900, which the expected date text accounts for.
    std::tm t{};
    t.tm_mday = 9;
    t.tm_mon = 11;
    t.tm_year = 126;
    t.tm_hour = 8;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(dateText(t), L"9.12.2026");
    EXPECT_EQ(timeText(t), L"8:5:7");
    t.tm_hour = 0;
    t.tm_min = 0;
    t.tm_sec = 0;
    EXPECT_EQ(timeText(t), L"0:0:0");
    // The current local date and time can't be known in advance, so only their separators are
    // counted.
    const std::wstring date = localDateText();
    const std::wstring time = localTimeText();
    EXPECT_EQ(std::count(date.begin(), date.end(), L'.'), 2) << "day.month.year";
    EXPECT_EQ(std::count(time.begin(), time.end(), L':'), 2) << "hour:minute:second";
}

TEST(TextHelpers, CompareWideAndMultiByte)
{
    // compareWide returns exactly -1, 0 or 1, and a prefix sorts before the longer text.
    EXPECT_EQ(compareWide(L"abc", L"abd"), -1);
    EXPECT_EQ(compareWide(L"abc", L"abc"), 0);
    EXPECT_EQ(compareWide(L"abc", L"ab"), 1);
    EXPECT_EQ(compareWide(L"", L"a"), -1);
    EXPECT_EQ(toMultiByte(L"Skat 18"), "Skat 18"); // the "C" locale holds ASCII
    // Under the "C" locale this sign has no representation, yet the result must not come out
    // empty.
    EXPECT_EQ(toMultiByte(L"\u20AC").empty(), false) << "unrepresentable characters are marked, not dropped";
}

// A name made of what draws nothing leaves an empty name plate: the blanks
// that are symbols rather than spaces count as blank too, alone, repeated
// or mixed with spaces; one drawn character beside them does not.
TEST(TextHelpers, WhatDrawsNothingIsBlank)
{
    const struct {
        const wchar_t* text;
        bool blank;
    } cases[] = {
        {L"", true},
        {L"\u2800", true},
        {L"\u2800\u2800\u2800\u2800\u2800\u2800\u2800\u2800\u2800\u2800", true},
        {L" \u2800\u3000\u2800 ", true},
        {L"\u3164\u2800\uFFA0", true},
        {L"\u2801", false},
        {L"\u2800J\u2800", false},
        {L"\u28FF", false},
    };
    // The numeric code of each character goes into the trace, because the characters themselves
    // may not show in the test output.
    for (const auto& c : cases) {
        std::string codes;
        for (const wchar_t* p = c.text; *p; ++p)
            codes += std::to_string(static_cast<unsigned>(*p)) + " ";
        SCOPED_TRACE(codes);
        EXPECT_EQ(isBlank(c.text), c.blank);
    }
}

TEST(ResourceStringsTable, LookUpOfUnknownIdReadsEmptyAndNeverInserts)
{
    // The table is a singleton shared by every test, so it is cleared before and after to leave no
    // entries behind.
    ResourceStrings& strings = ResourceStrings::instance();
    strings.clear();
    // get on an unknown id returns empty text without adding an entry, as contains and size
    // confirm. A second set on the same id replaces the text and keeps size at 1.
    EXPECT_EQ(strings.get(401), L"");
    EXPECT_FALSE(strings.contains(401));
    EXPECT_EQ(strings.size(), 0u);
    strings.set(401, L"Spiel ansagen");
    strings.set(401, L"Ansage");
    EXPECT_EQ(strings.get(401), L"Ansage");
    EXPECT_EQ(strings.size(), 1u);
    strings.clear();
}

TEST(FileDialogFilter, GermanAndEnglishEntries)
{
    // Kinds 0 and 8 have no entry of their own and give an empty description before the all-files
    // part.
    const struct {
        int kind;
        bool english;
        const wchar_t* filter;
    } cases[] = {
        {FILE_KIND_GAME_LISTS, true, L"Game lists (*.skt);;All files (*.*)"},
        {FILE_KIND_GAME_LISTS, false, L"Spielelisten (*.skt);;Alle Dateien (*.*)"},
        {FILE_KIND_IMAGES, false, L"Bilder (*.PNG *.JPG *.JPEG *.BMP *.GIF);;Alle Dateien (*.*)"},
        {FILE_KIND_LOGIC, true, L"Logic files (*.spl);;All files (*.*)"},
        {FILE_KIND_CARD_SETS, true, L"Deck of cards (*.spk);;All files (*.*)"},
        {FILE_KIND_DISTRIBUTIONS, false, L"Kartenverteilungen (*.krt);;Alle Dateien (*.*)"},
        {FILE_KIND_PDF, false, L"PDF-Dateien (*.pdf);;Alle Dateien (*.*)"},
        {FILE_KIND_TEXT, true, L"Text files (*.txt);;All files (*.*)"},
        {0, false, L";;Alle Dateien (*.*)"},
        {8, true, L";;All files (*.*)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileDialogFilter(c.kind, c.english), c.filter) << c.kind;
}

TEST(FileDialogAnswer, SplitsFolderAndName)
{
    VORDIX_FILE file;
    // The folder keeps its trailing slash, so folder plus name rebuilds the full path.
    ASSERT_TRUE(assignChosenPath(file, L"/home/spieler/Dokumente/Skat/list.skt"));
    EXPECT_EQ(file.folder().path(), L"/home/spieler/Dokumente/Skat/");
    EXPECT_EQ(file.name(), L"list.skt");
    EXPECT_EQ(file.fullPath(), L"/home/spieler/Dokumente/Skat/list.skt");

    EXPECT_FALSE(assignChosenPath(file, L""));
    EXPECT_EQ(file.name(), L"list.skt") << "a cancelled dialog changes nothing";

    // Without a handler every dialog counts as cancelled.
    auto previous = setFileDialogHandler({});
    EXPECT_FALSE(showFileDialog(nullptr, FILE_KIND_GAME_LISTS, file, L"Laden", false));
    setFileDialogHandler(previous);
}
