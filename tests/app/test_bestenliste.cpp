// The high-score list: reading, sorting, the walk over the best ten, the
// file round trip and damaged files.

#include "skat/app/Bestenliste.h"
#include "tests/vordix/TempFolder.h"
#include "vordix/Stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using Entry = BESTENLISTE::SKATENTRY;

// Collects what the walk over the list yields: firstEntry starts it, nextEntry continues it, and
// any result other than 0 ends it, so the vector holds only the walked entries, not necessarily
// all of entries().
std::vector<Entry> walk(BESTENLISTE& list)
{
    std::vector<Entry> seen;
    Entry entry;
    for (int r = list.firstEntry(entry); r == 0; r = list.nextEntry(entry))
        seen.push_back(entry);
    return seen;
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

VORDIX_FILE fileIn(const TempFolder& folder, const std::wstring& name)
{
    VORDIX_FOLDER where;
    where.setPath(folder.wpath());
    return VORDIX_FILE(where, name);
}

// Builds count Spieler elements whose points cycle through 100, 110, …, 160 with period seven, so
// i = 6 is the only 160 among twelve and players 4 and 11 share 140.
std::string players(int count)
{
    std::string xml;
    for (int i = 0; i < count; ++i)
        xml += "<Spieler Punktezahl=\"" + std::to_string(100 + 10 * (i % 7)) + "\" Datum=\"0" + std::to_string(i % 10)
               + ".01.2026\" Name=\"Spieler " + std::to_string(i) + "\"/>";
    return xml;
}

TEST(Bestenliste, ReadsAllEntriesSortsThemAndWalksTheBestTen)
{
    BESTENLISTE list;
    const std::string xml = "<Bestenliste DokumentVersion=\"1\">" + players(12) + "</Bestenliste>";
    ASSERT_EQ(streamFromXml(xml, list), STREAM_READ_OK);
    EXPECT_EQ(list.entries().size(), 12u);
    // Reading a stream does not mark the list as modified; only addEntry does, as the next test
    // shows.
    EXPECT_FALSE(list.isModified());
    const std::vector<Entry> seen = walk(list);
    // Of the twelve, the walk stops after ten: 160, 150, 140, 140, 130, 130, 120, 120, 110, 110,
    // which leaves out the two entries with 100 points (players 0 and 7).
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i - 1].points, seen[i].points);
    EXPECT_EQ(seen.front().points, 160);
    // Player 6 has the most points; players 4 and 11 (140 each) keep their file order.
    EXPECT_EQ(seen.front().name, L"Spieler 6");
    EXPECT_EQ(seen[1].name, L"Spieler 5");
    EXPECT_EQ(seen[2].name, L"Spieler 4");
    EXPECT_EQ(seen[3].name, L"Spieler 11");
    Entry entry;
    EXPECT_EQ(list.nextEntry(entry), 1); // still 1 after the end
}

TEST(Bestenliste, EqualPointsKeepTheirOrderAndANewEntryGoesBehind)
{
    BESTENLISTE list;
    // The list is filled with addEntry alone, not read from a stream, so the walk shows how adding
    // places entries: 70 goes first, and the second 50 lands behind the first.
    list.addEntry(50, L"erster", L"1.1.2026");
    list.addEntry(70, L"zweiter", L"2.1.2026");
    list.addEntry(50, L"dritter", L"3.1.2026");
    const std::vector<Entry> seen = walk(list);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].name, L"zweiter");
    EXPECT_EQ(seen[1].name, L"erster");
    EXPECT_EQ(seen[2].name, L"dritter");
    // pointsText holds the points as wide text.
    EXPECT_EQ(seen[0].pointsText, L"70");
    EXPECT_TRUE(list.isModified());
}

// Reading sorts once after the last entry; the order must be the one that
// adding the entries one by one gives: equal points in file order, behind
// entries of the same points the list held before (reading does not empty it).
TEST(Bestenliste, ReadingSortsLikeAddingOneByOne)
{
    // The step 37 is coprime to 11, so the points run through every value 0 to 10 (0, 4, 8, …),
    // giving 500 entries with many ties to check that the sort keeps them stable.
    const int count = 500;
    std::string xml = "<Bestenliste DokumentVersion=\"1\">";
    for (int i = 0; i < count; ++i)
        xml += "<Spieler Punktezahl=\"" + std::to_string((i * 37) % 11) + "\" Name=\"n" + std::to_string(i) + "\"/>";
    xml += "</Bestenliste>";
    BESTENLISTE read;
    BESTENLISTE added;
    // Both lists start with the same 5-point entry, so the comparison also checks that read
    // entries with 5 points stay behind it.
    for (BESTENLISTE* list : {&read, &added})
        list->addEntry(5, L"before", L"");
    ASSERT_EQ(streamFromXml(xml, read), STREAM_READ_OK);
    for (int i = 0; i < count; ++i)
        added.addEntry((i * 37) % 11, L"n" + std::to_wstring(i), L"");
    ASSERT_EQ(read.entries().size(), static_cast<size_t>(count + 1));
    // The size check above makes it safe to step a through read's entries in lockstep with
    // added's.
    auto a = read.entries().begin();
    for (const Entry& b : added.entries()) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(a->points, b.points);
        EXPECT_EQ(a->name, b.name);
        ++a;
    }
    EXPECT_FALSE(read.isModified());
}

TEST(Bestenliste, LongTextsAreCut)
{
    // The entry constructor cuts the name to 99 characters, the date to 11 and the points text to
    // 9, so the ten-character "-123456789" keeps its first nine.
    const Entry entry(-123456789, std::wstring(150, L'n'), std::wstring(20, L'd'));
    EXPECT_EQ(entry.name.size(), 99u);
    EXPECT_EQ(entry.date.size(), 11u);
    EXPECT_EQ(entry.pointsText.size(), 9u); // "-12345678"
    EXPECT_EQ(entry.pointsText, L"-12345678");
}

TEST(Bestenliste, WrongRootOrVersionGivesAnEmptyListAndFalse)
{
    // The three documents fail on a different check each: version 2, no version attribute, and a
    // root other than Bestenliste.
    const char* const documents[] = {
        "<Bestenliste DokumentVersion=\"2\">"
        "<Spieler Punktezahl=\"5\" Datum=\"d\" Name=\"n\"/></Bestenliste>",
        "<Bestenliste><Spieler Punktezahl=\"5\" Datum=\"d\" Name=\"n\"/></Bestenliste>",
        "<Rangliste DokumentVersion=\"1\"><Spieler Punktezahl=\"5\" Datum=\"d\" Name=\"n\"/></Rangliste>",
    };
    for (const char* xml : documents) {
        SCOPED_TRACE(xml);
        BESTENLISTE list;
        // The earlier entry shows that a failed read empties the list, while a successful read
        // keeps what was there.
        list.addEntry(1, L"alt", L"");
        EXPECT_EQ(streamFromXml(xml, list), STREAM_READ_FAILED);
        EXPECT_TRUE(list.entries().empty());
        Entry entry;
        // firstEntry returns 1 on an empty list, just as nextEntry does past the end.
        EXPECT_EQ(list.firstEntry(entry), 1);
    }
}

TEST(Bestenliste, MissingAttributesGiveZeroAndEmptyTexts)
{
    BESTENLISTE list;
    // A Spieler with no attributes still becomes an entry, but the unknown Andere element adds
    // nothing.
    ASSERT_EQ(streamFromXml("<Bestenliste DokumentVersion=\"1\"><Spieler/><Andere/></Bestenliste>", list),
              STREAM_READ_OK);
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.entries().front().points, 0);
    EXPECT_TRUE(list.entries().front().name.empty());
    EXPECT_TRUE(list.entries().front().date.empty());
}

TEST(Bestenliste, TenEntriesRoundTripThroughTheFileAndOnlyTenAreWritten)
{
    TempFolder folder;
    BESTENLISTE list;
    // setFile fixes where save writes; this list is never loaded.
    list.setFile(fileIn(folder, L"bestenliste"));
    // Points fall from 1000 by 37 to 630 at i = 10, and the umlauts check that wide text survives
    // the file.
    for (int i = 0; i < 11; ++i)
        list.addEntry(1000 - i * 37, L"Spieler \u00e4\u00f6\u00fc " + std::to_wstring(i),
                      L"1" + std::to_wstring(i) + L".12.2026");
    ASSERT_TRUE(list.save());
    EXPECT_FALSE(list.isModified());

    BESTENLISTE again;
    ASSERT_EQ(again.loadFrom(fileIn(folder, L"bestenliste")), DOCUMENT_OK);
    EXPECT_TRUE(again.loadedFromFile());
    // save writes only the best ten, so the 630 entry is absent after reloading.
    ASSERT_EQ(again.entries().size(), 10u);
    const std::vector<Entry> before = walk(list), after = walk(again);
    ASSERT_EQ(after.size(), 10u);
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].points, before[i].points);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].date, before[i].date);
    }
    const std::string text = fileText(folder.path() / "bestenliste");
    EXPECT_NE(text.find("<Bestenliste DokumentVersion=\"1\">"), std::string::npos);
    // This checks the attribute order Punktezahl, Datum, Name as written for the best entry.
    EXPECT_NE(text.find("<Spieler Punktezahl=\"1000\" Datum=\"10.12.2026\" Name=\"Spieler"), std::string::npos);
}

TEST(Bestenliste, MissingFileIsAFirstStartWithAnEmptyModifiedList)
{
    TempFolder folder;
    BESTENLISTE list;
    // A file that cannot be opened still leaves the list empty and marked as modified.
    EXPECT_EQ(list.loadFrom(fileIn(folder, L"bestenliste")), DOCUMENT_NOT_OPENABLE);
    EXPECT_FALSE(list.loadedFromFile());
    EXPECT_TRUE(list.entries().empty());
    EXPECT_TRUE(list.isModified());
}

TEST(Bestenliste, DamagedFileIsReportedAndNotOverwritten)
{
    TempFolder folder;
    // The text breaks off inside a Spieler element, so it is not a complete document.
    const std::string damaged = "<Bestenliste DokumentVersion=\"1\"><Spieler Punktezahl=\"12\"";
    writeText(folder.path() / "bestenliste", damaged);
    BESTENLISTE list;
    EXPECT_EQ(list.loadFrom(fileIn(folder, L"bestenliste")), DOCUMENT_UNREADABLE);
    EXPECT_TRUE(list.entries().empty());
    EXPECT_TRUE(list.isModified());
    // Emptying the list and saving it (the statistics dialog's reset) keeps
    // the damaged file aside instead of writing over it.
    list.clear();
    ASSERT_TRUE(list.save());
    bool keptAside = false;
    // rfind with position 0 is a prefix test: it finds a file whose name starts with
    // bestenliste.unlesbar and checks that it still holds the damaged text.
    for (const auto& item : std::filesystem::directory_iterator(folder.path()))
        if (item.path().filename().string().rfind("bestenliste.unlesbar", 0) == 0)
            keptAside = fileText(item.path()) == damaged;
    EXPECT_TRUE(keptAside);
    BESTENLISTE again;
    // The save wrote a new, readable file under the original name, holding the emptied list.
    EXPECT_EQ(again.loadFrom(fileIn(folder, L"bestenliste")), DOCUMENT_OK);
    EXPECT_TRUE(again.entries().empty());
}

} // namespace
