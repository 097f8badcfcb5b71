// The PDF writer's pages and rows, checked through its record of what it drew.

#include "pdf_test_sheets.h"
#include "skat/app/PdfError.h"
#include "skat/app/PdfScoreSheet.h"
#include "skat/app/PdfSheetRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using pdftest::Game;

namespace {

// Writes score sheets through PdfScoreSheet with a draw log attached, then checks the logged
// texts, lines and shaded boxes by page and millimetre position instead of reading the saved PDF.
// The fixture's write builds a writer for the sheet's player count and hooks the log into a Drawn.
// It then sets placeholder names, writes every game, saves into a per-process temp folder and
// records the page count. The helpers of Drawn search that log. Cells are found by a row's bottom
// edge from pdfsheet::rowBottom and by a column's x bounds, so every expected position here
// mirrors the writer's layout.
struct Drawn {
    std::vector<PdfDrawnItem> items;
    int pages = 0;

    // Upright texts of a page inside the x range and the y range (mm).
    std::vector<const PdfDrawnItem*> texts(int page, double left, double right, double bottom, double top) const
    {
        std::vector<const PdfDrawnItem*> found;
        // An item matches only when its whole box lies inside the range and it is of kind Text.
        // The 0.01 mm slack absorbs rounding in the writer's coordinates.
        for (const PdfDrawnItem& item : items)
            if (item.kind == PdfDrawnItem::Text && item.page == page && item.left >= left - 0.01
                && item.right <= right + 0.01 && item.bottom >= bottom - 0.01 && item.top <= top + 0.01)
                found.push_back(&item);
        return found;
    }
    // Collects the matching texts as a set, so duplicates collapse and order is lost. An empty set
    // means nothing was written in the area.
    std::set<std::string> textsOf(int page, double left, double right, double bottom, double top) const
    {
        std::set<std::string> found;
        for (const PdfDrawnItem* item : texts(page, left, right, bottom, top))
            found.insert(item->text);
        return found;
    }
    // The text in a cell of a row box, or "" when none.
    std::string cell(int page, double rowBottom, double left, double right) const
    {
        // Searches a band 5 mm tall above the row bottom and returns only a text whose left and
        // right edges equal the given bounds within 0.01 mm. A text spanning several columns, such
        // as Ramsch at 20-39 mm, is found only with its full span. The first match in log order
        // wins.
        for (const PdfDrawnItem* item : texts(page, left, right, rowBottom, rowBottom + 5))
            if (std::abs(item->left - left) < 0.01 && std::abs(item->right - right) < 0.01)
                return item->text;
        return {};
    }
    bool hasText(int page, const std::string& text) const
    {
        // Matches the exact text anywhere on the page, whatever its kind or position.
        return std::any_of(items.begin(), items.end(),
                           [&](const PdfDrawnItem& i) { return i.page == page && i.text == text; });
    }
};

class PdfScoreSheetTest : public testing::Test {
protected:
    // Uses German words with the given scoring and tariff. setPlayerNames must get exactly as many
    // names as the sheet has places, so the three- or four-name call is chosen by places().
    Drawn write(const LISTE& sheet, Scoring scoring = SCORING_CLASSIC, double tariff = 1.0)
    {
        Drawn drawn;
        PdfScoreSheet writer(sheet.places(), SKAT_PDF_FONT_DIR, pdfSheetTexts(PdfLanguage::German), scoring, tariff);
        // The log is attached before anything is drawn, so names, rows and results all land in
        // items.
        writer.setDrawLog(&drawn.items);
        if (sheet.places() == 3)
            writer.setPlayerNames("A", "B", "C");
        else
            writer.setPlayerNames("A", "B", "C", "D");
        writer.writeGames(sheet);
        writer.save(dir_ / "sheet.pdf");
        // pageNumber is read after writeGames and save, when the tests expect it to equal the
        // number of pages written.
        drawn.pages = writer.pageNumber();
        return drawn;
    }

    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from sharing a folder.
        // TearDown removes the folder together with every saved PDF.
        dir_ = fs::temp_directory_path() / ("pdf-sheet-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Drops only spaces, so name lines wrapped at blanks can be joined and compared with the whole
// name. Hyphens and all other characters stay.
std::string withoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// x of player p's block (1-based).
double playerX(int places, int p) { return places == 3 ? 100 + 30 * (p - 1) : 90 + 25 * (p - 1); }

} // namespace

TEST_F(PdfScoreSheetTest, RefusesPlayerCountsOtherThanThreeOrFour)
{
    // Two and five lie just outside the accepted counts on either side. The constructor must throw
    // PdfError with this message before FAIL is reached.
    for (int count : {2, 5}) {
        try {
            PdfScoreSheet writer(count, SKAT_PDF_FONT_DIR, pdfSheetTexts(PdfLanguage::German), SCORING_CLASSIC, 1);
            FAIL() << count << " players accepted";
        } catch (const PdfError& e) {
            EXPECT_STREQ(e.what(), "Die PDF-Liste kann nur drei oder vier Spieler anzeigen!");
        }
    }
    PdfScoreSheet four(4, SKAT_PDF_FONT_DIR, pdfSheetTexts(PdfLanguage::German), SCORING_CLASSIC, 1);
    // A valid four-player writer still refuses three names. The reverse case, four names on a
    // three-player sheet, is checked below only for the exception type.
    try {
        four.setPlayerNames("A", "B", "C");
        FAIL() << "three names on a four-player sheet accepted";
    } catch (const PdfError& e) {
        EXPECT_STREQ(e.what(), "Anzahl der Spieler passt nicht zum Setzen der Spielernamen!");
    }
    EXPECT_THROW(PdfScoreSheet(3, SKAT_PDF_FONT_DIR, pdfSheetTexts(PdfLanguage::German), SCORING_CLASSIC, 1)
                     .setPlayerNames("A", "B", "C", "D"),
                 PdfError);
}

TEST_F(PdfScoreSheetTest, MissingFontIsALibraryErrorCaughtAfterTheCall)
{
    try {
        // The folder under the fresh temp directory was never created, so no fonts can be found
        // there while the writer is being built.
        PdfScoreSheet writer(3, dir_ / "no-fonts", pdfSheetTexts(PdfLanguage::German), SCORING_CLASSIC, 1);
        FAIL() << "missing fonts accepted";
    } catch (const PdfError& e) {
        // HPDF_FILE_OPEN_ERROR
        EXPECT_EQ(std::string(e.what()).rfind("ERROR: error_no=1017, detail_no=", 0), 0u) << e.what();
    }
}

TEST_F(PdfScoreSheetTest, PagesAndWhereTheResultsGo)
{
    // rows is the number of games on the sheet, pages the expected page count, and pageOfLastRow
    // the page that must carry the final row's running number.
    struct Case {
        int places, rows, pages;
        int pageOfLastRow;
    };
    // These cases fix the layout. One page holds at most 36 rows together with the results. With
    // 37 to 42 rows the rows stay on page 1 but the results move to page 2, and the 43rd row
    // starts page 2. With 89 rows the last row lands on page 3.
    const Case cases[] = {
        {3, 0, 1, 1},  {3, 1, 1, 1},  {3, 36, 1, 1}, {4, 36, 1, 1}, {3, 37, 2, 1},
        {3, 42, 2, 1}, {4, 42, 2, 1}, {3, 43, 2, 2}, {4, 43, 2, 2}, {3, 89, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.places << " players, " << c.rows << " rows");
        LISTE sheet;
        pdftest::fillSheet(sheet, c.places, c.rows, 7);
        const Drawn drawn = write(sheet);
        // The carry-over cell runs from the 15 mm margin to the first player block: 100 mm with
        // three players, 90 mm with four.
        EXPECT_EQ(drawn.pages, c.pages);
        // The results block only on the last page.
        for (int page = 1; page <= drawn.pages; ++page)
            EXPECT_EQ(drawn.hasText(page, "Endergebnis"), page == drawn.pages) << "page " << page;
        // A page that is not the last ends in the carry-over line at 15-20 mm.
        for (int page = 1; page < drawn.pages; ++page)
            EXPECT_EQ(drawn.cell(page, 15, 15, 70 + 2 * (c.places == 3 ? 15 : 10)), "Übertrag") << "page " << page;
        // The last row's running number stands on its page.
        if (c.rows > 0) {
            // rowBottom takes the page and the running row number. The number cell ends at 19.2
            // mm, or at 19.5 mm for three-digit numbers, which no case here reaches since the
            // largest has 89 rows.
            const double bottom = pdfsheet::rowBottom(c.pageOfLastRow, c.rows);
            const std::string number = std::to_string(c.rows);
            EXPECT_EQ(drawn.cell(c.pageOfLastRow, bottom, 15, c.rows >= 100 ? 19.5 : 19.2), number);
        }
    }
}

TEST_F(PdfScoreSheetTest, ThickLineClosesEveryRound)
{
    for (int places : {3, 4}) {
        LISTE sheet;
        pdftest::fillSheet(sheet, places, 10, 3);
        const Drawn drawn = write(sheet);
        // Every row of page 1 has a full-width rule from 15 to 195 mm at its bottom edge,
        // including the empty rows past the ten filled ones. Every places-th row gets 0.7 mm and
        // the rest 0.1 mm. For example, rows 3, 6 and 9 are thick with three players, and rows 4,
        // 8 and 12 with four.
        for (int r = 1; r <= 36; ++r) {
            const double y = pdfsheet::rowBottom(1, r);
            auto line = std::find_if(drawn.items.begin(), drawn.items.end(), [&](const PdfDrawnItem& i) {
                return i.kind == PdfDrawnItem::Line && i.page == 1 && i.left == 15 && i.right == 195
                       && std::abs(i.bottom - y) < 0.01 && std::abs(i.top - y) < 0.01;
            });
            ASSERT_NE(line, drawn.items.end()) << "row " << r;
            EXPECT_DOUBLE_EQ(line->size, r % places == 0 ? 0.7 : 0.1) << places << " players, row " << r;
        }
    }
}

TEST_F(PdfScoreSheetTest, WhatOneRowShows)
{
    LISTE sheet;
    sheet.setPlaces(3);
    Game lostBock{GAME_HEARTS, 2, -60, 3, 1, 3, false, 0, false, 1}; // lost hand, Schneider announced
    Game withKontra{GAME_GRAND, 0, 96, 0, 0, -2, true, 1, true, 0};  // Kontra by seat 1, Re
    Game ramsch{GAME_RAMSCH, 1, -45, 0, 0, 0};
    sheet.insertRow(pdftest::rowOf(lostBock));
    sheet.insertRow(pdftest::passedInRow());
    sheet.insertRow(pdftest::rowOf(withKontra));
    sheet.insertRow(pdftest::rowOf(ramsch));
    const Drawn drawn = write(sheet);
    // On a three-player sheet the blocks start at 100, 130 and 160 mm for columns 1, 2 and 3.
    const double x2 = playerX(3, 2), x3 = playerX(3, 3), x1 = playerX(3, 1);

    // Row 1: seat 2 (column 2) lost a hearts hand game with Schneider announced.
    double y = pdfsheet::rowBottom(1, 1);
    // The game's base value and its matador count go in columns of their own. Here 10 is written
    // for hearts and 3 at 30-34 mm. Row 3 puts its "without 2" in the next column, at 35-39 mm.
    EXPECT_EQ(drawn.cell(1, y, 20, 28), "10");
    EXPECT_EQ(drawn.cell(1, y, 30, 34), "3");
    // The five 5 mm columns from 40 to 65 mm take an x for each level reached: three are marked
    // here and the last two stay empty.
    EXPECT_EQ(drawn.cell(1, y, 40, 45), "x");
    EXPECT_EQ(drawn.cell(1, y, 45, 50), "x");
    EXPECT_EQ(drawn.cell(1, y, 50, 55), "x");
    EXPECT_EQ(drawn.cell(1, y, 55, 60), "");
    EXPECT_EQ(drawn.cell(1, y, 60, 65), "");
    // A lost game's value goes in the minus column at 85-100 mm. A won game's value goes in the
    // plus column at 70-85 mm, as row 3 shows.
    EXPECT_EQ(drawn.cell(1, y, 85, 100), "-60"); // the "-" column
    EXPECT_EQ(drawn.cell(1, y, 70, 85), "Bock"); // Bock in the empty "+" column
    // The player's points cell spans the first 18 mm of the block. A won game is counted 20-25 mm
    // into the block and a lost one 25-30 mm in.
    EXPECT_EQ(drawn.cell(1, y, x2, x2 + 18), "-60");
    EXPECT_EQ(drawn.cell(1, y, x2 + 25, x2 + 30), "1"); // games lost

    // Row 2: passed in: only the count in the last column.
    y = pdfsheet::rowBottom(1, 2);
    // Nothing at all is drawn between 20 and 190 mm for a passed-in row. Only the running count of
    // passed-in games appears at 190-195 mm.
    EXPECT_EQ(drawn.textsOf(1, 20, 190, y, y + 5), std::set<std::string>{});
    EXPECT_EQ(drawn.cell(1, y, 190, 195), "1");

    // Row 3: seat 0 (column 3) won a grand without 2; Kontra from seat 1 (column 1), Re.
    y = pdfsheet::rowBottom(1, 3);
    EXPECT_EQ(drawn.cell(1, y, 20, 28), "24");
    EXPECT_EQ(drawn.cell(1, y, 35, 39), "2");
    EXPECT_EQ(drawn.cell(1, y, 70, 85), "96");
    EXPECT_EQ(drawn.cell(1, y, x3, x3 + 18), "96");
    EXPECT_EQ(drawn.cell(1, y, x3 + 20, x3 + 25), "1");
    // In this row, Kontra is written 1 mm inside the block of seat 1's column and Re inside the
    // declarer's block, seat 0's column 3.
    EXPECT_EQ(drawn.cell(1, y, x1 + 1, x1 + 20), "Kontra");
    EXPECT_EQ(drawn.cell(1, y, x3 + 1, x3 + 20), "Re");

    // Row 4: Ramsch across the base and matador columns, counted as passed in,
    // and still the loser's points.
    y = pdfsheet::rowBottom(1, 4);
    EXPECT_EQ(drawn.cell(1, y, 20, 39), "Ramsch");
    // The passed-in count carries on from row 2, so it reads 2 here.
    EXPECT_EQ(drawn.cell(1, y, 190, 195), "2");
    EXPECT_EQ(drawn.cell(1, y, x1, x1 + 18), "-45");

    // The dealer's cell of every row, written or empty, is shaded.
    for (int r = 1; r <= 36; ++r) {
        // The dealer's column cycles with the row: row 1 shades column 1, row 3 column 3, and row
        // 4 column 1 again. Empty rows up to 36 are checked as well.
        const int p = (r - 1) % 3 + 1;
        const double bottom = pdfsheet::rowBottom(1, r);
        EXPECT_TRUE(std::any_of(drawn.items.begin(), drawn.items.end(),
                                [&](const PdfDrawnItem& i) {
                                    return i.kind == PdfDrawnItem::Shade && i.left == playerX(3, p)
                                           && std::abs(i.bottom - bottom) < 0.01;
                                }))
            << "row " << r;
    }
}

TEST_F(PdfScoreSheetTest, KontraOfFourPlayersLandsInTheColumnOfItsSeat)
{
    LISTE sheet;
    sheet.setPlaces(4);
    // Game 2: seat 2 declares (column 4), seat 1 says Kontra (column 3).
    sheet.insertRow(pdftest::rowOf(Game{}));
    sheet.insertRow(pdftest::rowOf(Game{GAME_SPADES, 2, 44, 0, 0, 1, true, 1}));
    const Drawn drawn = write(sheet);
    const double y = pdfsheet::rowBottom(1, 2);
    // Four-player blocks are 25 mm wide from 90 mm, so column 4 starts at 165 mm and column 3 at
    // 140 mm. The points cell there is 13 mm wide.
    EXPECT_EQ(drawn.cell(1, y, playerX(4, 4), playerX(4, 4) + 13), "44");
    EXPECT_EQ(drawn.cell(1, y, playerX(4, 3) + 1, playerX(4, 3) + 15), "Kontra");
    // The declarer's own column holds no Kontra text.
    EXPECT_EQ(drawn.cell(1, y, playerX(4, 4) + 1, playerX(4, 4) + 15), "");
}

TEST_F(PdfScoreSheetTest, BierlachsShowsEveryPlayerAndNoMoney)
{
    LISTE sheet;
    pdftest::fillSheet(sheet, 3, 12, 11);
    const Drawn drawn = write(sheet, SCORING_BIERLACHS);
    for (int r = 1; r <= 12; ++r) {
        // Passed-in rows are skipped, because their player cells hold no numbers.
        if (sheet.rowAt(r - 1).record.isPassedIn())
            continue;
        const double y = pdfsheet::rowBottom(1, r);
        // Under Bierlachs every player's cell shows rowValue, not only the declarer's. rowValue
        // takes the 1-based row and the 0-based player.
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(drawn.cell(1, y, playerX(3, p), playerX(3, p) + 18), std::to_string(sheet.rowValue(r, p - 1)))
                << "row " << r << " player " << p;
    }
    // The results line at 45 mm holds each player's lastRowMinusPoints.
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(drawn.cell(1, 45, playerX(3, p), playerX(3, p) + 18),
                  std::to_string(sheet.lastRowMinusPoints(p - 1)));
    EXPECT_TRUE(drawn.textsOf(1, 15, 195, 12, 24).empty()); // no tariff line, no money
}

TEST_F(PdfScoreSheetTest, ClosedSheetResultsMatchTheSheetAndTheMoneySumsToZero)
{
    for (int places : {3, 4}) {
        for (Scoring scoring : {SCORING_CLASSIC, SCORING_SEEGER_FABIAN}) {
            SCOPED_TRACE(testing::Message() << places << " players, scoring " << scoring);
            LISTE sheet;
            // With 36 rows everything fits on one page, as the page test's 36-row cases show, so
            // the results are read from page 1.
            pdftest::fillSheet(sheet, places, 36, 2026);
            const Drawn drawn = write(sheet, scoring, 0.25);
            // c is the width of a player's points cell plus a 2 mm gap, followed by two 5 mm
            // columns. That is 20 of a 30 mm block with three players, and 15 of a 25 mm block
            // with four.
            const double c = places == 3 ? 20 : 15;
            long long sum = 0;
            for (int p = 1; p <= places; ++p) {
                const double x = playerX(places, p);
                EXPECT_EQ(drawn.cell(1, 45, x, x + c - 2), std::to_string(sheet.lastRowPoints(p - 1)));
                EXPECT_EQ(drawn.cell(1, 45, x + c, x + c + 5), std::to_string(sheet.lastRowValue(p - 1)));
                EXPECT_EQ(drawn.cell(1, 45, x + c + 5, x + c + 10), std::to_string(sheet.lastRowGamesLost(p - 1)));
                if (scoring == SCORING_SEEGER_FABIAN) {
                    // Seeger-Fabian adds exactly one more total per player, in the band at 20-30
                    // mm.
                    auto finals = drawn.texts(1, x, x + c - 2, 20, 30);
                    ASSERT_EQ(finals.size(), 1u);
                    EXPECT_EQ(finals[0]->text, std::to_string(sheet.seegerFabianTotal(p - 1)));
                }
                // The money line at 15-20 mm holds one decimal amount per player.
                auto money = drawn.texts(1, x, x + c - 2, 15, 20);
                ASSERT_EQ(money.size(), 1u);
                const std::string& text = money[0]->text;
                // Rounding each amount to whole cents keeps binary fractions from leaving a tiny
                // nonzero sum. For example, -1.25 and 1.25 become -125 and 125.
                const long long cents = std::llround(std::stod(text) * 100);
                sum += cents;
            }
            // What one player pays the others receive, so the cents must total exactly zero.
            EXPECT_EQ(sum, 0);
        }
    }
}

TEST_F(PdfScoreSheetTest, LongNamesStayWholeInTheirColumnAboveTheRule)
{
    // A name wider than its column wraps at its blanks (a word wider than
    // the column after its hyphens); a word wider than the column is drawn
    // smaller. Every line stays in the column and above the rule the names
    // stand on (250 mm), and the lines give the whole name: a name of 50
    // characters ran through the rule with its third line, and a word too
    // wide for a column of four was left out.
    const std::string longWord = "Donaudampfschifffahrt";
    const std::string names[] = {longWord,
                                 "Anna Maria Schneider",
                                 "Jörg",
                                 "Änne-Maria Müller-Lüdenscheidt von und zu Großößen",
                                 "Jürgen Weißmüller-Höß von Grünwald-Süßbach-Öllnitz",
                                 "Wolfgang Überall-Käßbohrer-Schmidt aus Österreichs",
                                 "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"};
    for (int places : {3, 4}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::to_string(places) + " places, " + name);
            // The writer is built by hand rather than through write, because only the names are
            // drawn here: no games are written and nothing is saved.
            Drawn drawn;
            PdfScoreSheet writer(places, SKAT_PDF_FONT_DIR, pdfSheetTexts(PdfLanguage::German), SCORING_CLASSIC, 1);
            writer.setDrawLog(&drawn.items);
            if (places == 3)
                writer.setPlayerNames(name, "B", "C");
            else
                writer.setPlayerNames(name, "B", "C", "D");
            // Player 1's column spans a whole block, 30 mm with three players or 25 with four.
            const double left = playerX(places, 1), right = left + (places == 3 ? 30 : 25);
            std::string lines;
            for (const PdfDrawnItem& item : drawn.items) {
                // Only texts on page 1 between 240 and 265 mm that overlap player 1's column are
                // taken, leaving out the Name label. Testing for overlap instead of containment
                // lets a line that spills out of the column still reach the checks below.
                if (item.kind != PdfDrawnItem::Text || item.page != 1 || item.text == "Name" || item.top < 240
                    || item.bottom > 265 || item.right <= left + 0.01 || item.left >= right - 0.01)
                    continue;
                EXPECT_GE(item.left, left - 0.01) << item.text;
                EXPECT_LE(item.right, right + 0.01) << item.text;
                // Every line must lie between 250.5 and 262 mm.
                EXPECT_GE(item.bottom, 250.5) << item.text;
                EXPECT_LE(item.top, 262.01) << item.text;
                // Shrinking may go no lower than 6, and every line uses the font the writer calls
                // tt.
                EXPECT_GE(item.size, 6.0) << item.text;
                EXPECT_EQ(item.font, "tt") << item.text;
                if (name == longWord) {
                    // The single long word fits no column at full size, so it must be drawn
                    // smaller than 12.
                    EXPECT_LT(item.size, 12.0);
                }
                // Joining all lines without blanks must rebuild the name exactly, so every word
                // and hyphen has to appear once and in order.
                lines += withoutBlanks(item.text);
            }
            EXPECT_EQ(lines, withoutBlanks(name));
        }
    }
}

TEST_F(PdfScoreSheetTest, GameOfValueZeroCountsAsTheSheetCountsIt)
{
    // The sheet counts a game of value 0 neither won nor lost; the PDF's
    // totals agree with the sheet's, so the results block stays consistent.
    LISTE sheet;
    sheet.setPlaces(3);
    sheet.insertRow(pdftest::rowOf(Game{GAME_CLUBS, 1, 0}));
    sheet.insertRow(pdftest::rowOf(Game{GAME_CLUBS, 1, 24}));
    const Drawn drawn = write(sheet);
    const double x = playerX(3, 1);
    // Both results cells must agree with the sheet's totals. The last check also pins player 1's
    // lost games at 0, so the game of value 0 does not count as lost.
    EXPECT_EQ(drawn.cell(1, 45, x + 20, x + 25), std::to_string(sheet.lastRowValue(0)));
    EXPECT_EQ(drawn.cell(1, 45, x + 25, x + 30), std::to_string(sheet.lastRowGamesLost(0)));
    EXPECT_EQ(drawn.cell(1, 45, x + 25, x + 30), "0");
}
