/*
 * Draws a Skat score sheet into a libharu document, working in millimetres on A4 pages. The
 * constructor creates the document, loads four TrueType fonts and starts page 1 with its headings;
 * setPlayerNames and drawDate then write onto page 1. writeGames writes one row per game, closing
 * a full page (grid, then a new page with the carried totals) before the row that no longer fits.
 * save closes the last page with its grid and the results and writes the file. The running totals
 * points_, won_, lost_ and passedIn_ feed the rows, the carry-over lines and the results. Library
 * errors are recorded by onPdfError and thrown as PdfError by check; when log_ is set, every drawn
 * item is recorded in mm.
 */
#include "skat/app/PdfScoreSheet.h"

#include "skat/app/PdfError.h"
#include "skat/app/PdfSheetRules.h"
#include "vordix/Utf8.h"

#include <hpdf_font.h>
#include <hpdf_streams.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace pdfsheet;

namespace {

// Widths (mm) of a player's points column and of each game-value column.
constexpr double POINTS_WIDTH_3 = 20, POINTS_WIDTH_4 = 15;
constexpr double VALUE_WIDTH_3 = 15, VALUE_WIDTH_4 = 10;
// The grey of the dealer's cell, as an RGB fill level from 0 (black) to 1 (white).
constexpr double DEALER_GREY = 0.95;
// These line widths go straight to HPDF_Page_SetLineWidth without the mm_ factor, so they are in
// points.
constexpr double THICK = 0.7, THIN = 0.1;
// Seeger-Fabian bonus per game won, subtracted per game lost. drawResults pairs it with 40 (three
// players) or 30 (four) per game any other player lost.
constexpr int WIN_BONUS = 50;
// The players' names (page 1): the line they stand on, the gap kept above
// it, the bottom of their box (mm) and their line spacing (thousandths of
// the font size).
constexpr double NAME_LINE = 250, NAME_LINE_GAP = 0.5, NAME_BOTTOM = 243;
// 1150 thousandths give a line spacing of 1.15 times the font size.
constexpr double LEADING = 1150;

// The file order matches the Font values Sans, SansBold, Typewriter, TypewriterBold, and loadFonts
// fills its targets in that order.
const char* const FONT_FILES[] = {"cmunss.ttf", "cmunsx.ttf", "cmuntt.ttf", "cmuntb.ttf"};

std::string number(int value) { return std::to_string(value); }

// The format is applied to the one int. For example, ("-%d", 100) gives "-100"; the callers here
// pass only "+%d" and "-%d".
std::string signedNumber(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The tariff line: the text's "%.2f" replaced by the tariff. The text comes
// from a file, so it is never used as a printf format itself.
std::string tariffLine(std::string text, double tariffCents)
{
    // Only the first "%.2f" is replaced. For example, "T %.2f ct" with 1.5 gives "T 1.50 ct"; a
    // text without the placeholder comes back unchanged.
    char value[64];
    std::snprintf(value, sizeof value, "%.2f", tariffCents);
    if (const std::size_t at = text.find("%.2f"); at != std::string::npos)
        text.replace(at, 4, value);
    return text;
}

// The text map (ToUnicode) of a font fetched with the "UTF-8" encoder. The
// library writes the characters' own Unicode values as the 2-byte codes,
// so the map is the identity; it lists it in ranges of at most 256 codes
// (a range keeps its first byte) and at most 100 ranges to a block, and
// leaves out the surrogate codes D800 to DFFF, which are no characters.
std::string identityTextMap()
{
    // The 256 high bytes minus the eight from D8 to DF leave 248 ranges.
    std::vector<int> highBytes;
    for (int high = 0; high < 256; ++high)
        if (high < 0xD8 || high > 0xDF)
            highBytes.push_back(high);
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // The 248 ranges are split 100, 100 and 48, giving three beginbfrange blocks.
    for (std::size_t first = 0; first < highBytes.size(); first += 100) {
        const std::size_t count = std::min<std::size_t>(100, highBytes.size() - first);
        map += std::to_string(count) + " beginbfrange\n";
        for (std::size_t i = first; i < first + count; ++i) {
            char line[32];
            // Each line maps the 256 codes hh00..hhFF onto hh00 onward, which is the identity for
            // that range.
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", highBytes[i], highBytes[i], highBytes[i]);
            map += line;
        }
        map += "endbfrange\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

// libharu gives such a font its encoding CMap (code to CID, "begincidrange")
// as its text map, which readers reject when they extract the text; the
// stream is given the identity text map instead.
bool replaceTextMap(HPDF_Font font)
{
    // The stream is changed only when it is the font's ToUnicode entry. Otherwise false is
    // returned, and loadFonts treats that as a font that cannot be loaded.
    auto* attr = static_cast<HPDF_FontAttr>(font->attr);
    HPDF_Dict map = attr ? attr->cmap_stream : nullptr;
    if (!map || !map->stream || HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT) != map)
        return false;
    // The keys of an encoding CMap; a text map has only its length.
    for (const char* key : {"Type", "CMapName", "CIDSystemInfo", "WMode"})
        HPDF_Dict_RemoveElement(map, key);
    // The old stream data is freed first, so the identity map replaces the encoding CMap instead
    // of being appended to it.
    HPDF_MemStream_FreeData(map->stream);
    return HPDF_Stream_WriteStr(map->stream, identityTextMap().c_str()) == HPDF_OK;
}

} // namespace

// ---------------------------------------------------------------- set-up

PdfScoreSheet::PdfScoreSheet(int playerCount, const std::filesystem::path& fontFolder, PdfSheetTexts texts,
                             Scoring scoring, double tariffCents)
    : playerCount_(playerCount)
    , texts_(std::move(texts))
    , scoring_(scoring)
    , tariffCents_(tariffCents)
{
    // The count is checked before HPDF_New, so a refused count leaves no document behind.
    if (playerCount != 3 && playerCount != 4)
        throw PdfError("Die PDF-Liste kann nur drei oder vier Spieler anzeigen!");
    // this is handed over as the callback's user pointer, so onPdfError records into this object.
    doc_ = HPDF_New(&PdfScoreSheet::onPdfError, this);
    if (!doc_)
        throw PdfError("Das PDF-Dokument kann nicht angelegt werden.");
    try {
        check(HPDF_UseUTFEncodings(doc_));
        loadFonts(fontFolder);
        startFirstPage();
    } catch (...) {
        HPDF_Free(doc_);
        throw;
    }
}

PdfScoreSheet::~PdfScoreSheet() { HPDF_Free(doc_); }

void PdfScoreSheet::onPdfError(HPDF_STATUS error, HPDF_STATUS detail, void* user)
{
    // Only record: unwinding through the library's C frames is not allowed.
    auto* self = static_cast<PdfScoreSheet*>(user);
    // Only the first error is kept; later ones cannot overwrite its cause.
    if (self && !self->failed_) {
        self->failed_ = true;
        self->error_ = error;
        self->detail_ = detail;
    }
}

void PdfScoreSheet::check(HPDF_STATUS status)
{
    // Once failed_ is set, every later check throws. After one failure no drawing call can go on
    // unnoticed.
    if (!failed_ && status != HPDF_OK) {
        failed_ = true;
        error_ = status;
        detail_ = 0;
    }
    if (failed_) {
        char text[256];
        // The text ends in a newline, which exportScoreSheetPdf strips before showing it.
        std::snprintf(text, sizeof text, "ERROR: error_no=%04X, detail_no=%u\n", static_cast<unsigned>(error_),
                      static_cast<unsigned>(detail_));
        throw PdfError(text);
    }
}

void PdfScoreSheet::loadFonts(const std::filesystem::path& folder)
{
    HPDF_Font* targets[] = {&sans_, &sansBold_, &typewriter_, &typewriterBold_};
    for (int i = 0; i < 4; ++i) {
        const std::string path = (folder / FONT_FILES[i]).string();
        // HPDF_TRUE embeds the font in the document. A null name after a clean check is reported
        // with the font's path.
        const char* name = HPDF_LoadTTFontFromFile(doc_, path.c_str(), HPDF_TRUE);
        check();
        if (!name)
            throw PdfError("Die Schrift " + path + " kann nicht geladen werden.");
        *targets[i] = HPDF_GetFont(doc_, name, "UTF-8");
        check();
        // A font whose text map cannot be replaced is refused like one that did not load.
        if (!*targets[i] || !replaceTextMap(*targets[i]))
            throw PdfError("Die Schrift " + path + " kann nicht geladen werden.");
    }
}

void PdfScoreSheet::addPage()
{
    pageHandle_ = HPDF_AddPage(doc_);
    check();
    if (!pageHandle_)
        throw PdfError("Die Seite kann nicht angelegt werden.");
    // page_ is the number of the page just added; headings, rows and the layout rules look their
    // positions up by it.
    ++page_;
    check(HPDF_Page_SetSize(pageHandle_, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT));
}

void PdfScoreSheet::startFirstPage()
{
    addPage();
    check(HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL));
    pageHeight_ = HPDF_Page_GetHeight(pageHandle_);
    pageWidth_ = HPDF_Page_GetWidth(pageHandle_);
    check();
    // The page width in points divided by A4's 210 mm gives about 2.83 points per millimetre.
    // Every coordinate is multiplied by this factor.
    mm_ = pageWidth_ / 210.0;
    playerWidth_ = playerCount_ == 3 ? POINTS_WIDTH_3 : POINTS_WIDTH_4;
    valueWidth_ = playerCount_ == 3 ? VALUE_WIDTH_3 : VALUE_WIDTH_4;
    playerX_ = {};
    // Each player takes the points width plus two 5 mm cells (won, lost). With three players the
    // columns start at 100, 130 and 160; with four at 90, 115, 140 and 165. Either way the last
    // one ends at the 190 mm line.
    double x = 70 + 2 * valueWidth_;
    for (int p = 0; p < playerCount_; ++p, x += playerWidth_ + 10)
        playerX_[p] = x;
    drawHeadings();
    drawRotatedHeadings();
}

// The carried totals are drawn after the headings, so each later page opens with the totals at the
// moment of the break.
void PdfScoreSheet::startNextPage()
{
    addPage();
    drawHeadings();
    drawRotatedHeadings();
    drawCarriedValues();
}

// ---------------------------------------------------------------- drawing in mm

void PdfScoreSheet::setFont(Font font, double size)
{
    HPDF_Font handle = font == Font::Sans         ? sans_
                       : font == Font::SansBold   ? sansBold_
                       : font == Font::Typewriter ? typewriter_
                                                  : typewriterBold_;
    // font_ and fontSize_ are kept for textWidth, the name metrics and the log.
    check(HPDF_Page_SetFontAndSize(pageHandle_, handle, static_cast<HPDF_REAL>(size)));
    font_ = font;
    fontSize_ = size;
}

double PdfScoreSheet::textWidth(const std::string& text)
{
    const HPDF_REAL width = HPDF_Page_TextWidth(pageHandle_, text.c_str());
    check();
    // The library measures in points at the current font and size; dividing by mm_ gives
    // millimetres.
    return width / mm_;
}

void PdfScoreSheet::log(PdfDrawnItem::Kind kind, double left, double bottom, double right, double top,
                        const std::string& text)
{
    if (!log_)
        return;
    static const char* const names[] = {"sans", "sans-bold", "tt", "tt-bold"};
    PdfDrawnItem item;
    // Text drawn while the headings are rotated is logged as RotatedText, with coordinates in the
    // rotated system.
    item.kind = kind == PdfDrawnItem::Text && rotated_ ? PdfDrawnItem::RotatedText : kind;
    item.page = page_;
    item.left = left;
    item.bottom = bottom;
    item.right = right;
    item.top = top;
    item.text = text;
    if (kind == PdfDrawnItem::Text) {
        item.font = names[static_cast<int>(font_)];
        item.size = fontSize_;
    }
    log_->push_back(std::move(item));
}

void PdfScoreSheet::drawText(double x, double y, const std::string& text)
{
    if (text.empty())
        return;
    check(HPDF_Page_BeginText(pageHandle_));
    check(
        HPDF_Page_TextOut(pageHandle_, static_cast<HPDF_REAL>(x * mm_), static_cast<HPDF_REAL>(y * mm_), text.c_str()));
    check(HPDF_Page_EndText(pageHandle_));
    // The logged box runs from the baseline up by the font size converted to mm.
    log(PdfDrawnItem::Text, x, y, x + textWidth(text), y + fontSize_ / mm_, text);
}

void PdfScoreSheet::drawCenteredText(double left, double right, double y, const std::string& text)
{
    // For example, between 40 and 70 mm, a text 20 mm wide starts at 45 mm.
    drawText((left + right - textWidth(text)) / 2, y, text);
}

void PdfScoreSheet::drawCellText(double left, double top, double right, double bottom, Align align,
                                 const std::string& text)
{
    if (text.empty())
        return;
    check(HPDF_Page_BeginText(pageHandle_));
    // Text that does not fit is left out by the library; that is no failure.
    const HPDF_STATUS status =
        HPDF_Page_TextRect(pageHandle_, static_cast<HPDF_REAL>(left * mm_), static_cast<HPDF_REAL>(top * mm_),
                           static_cast<HPDF_REAL>(right * mm_), static_cast<HPDF_REAL>(bottom * mm_), text.c_str(),
                           static_cast<HPDF_TextAlignment>(align), nullptr);
    // Cut-off text is not a failure, so HPDF_PAGE_INSUFFICIENT_SPACE is passed to check as
    // HPDF_OK.
    check(status == HPDF_PAGE_INSUFFICIENT_SPACE ? HPDF_OK : status);
    check(HPDF_Page_EndText(pageHandle_));
    log(PdfDrawnItem::Text, left, bottom, right, top, text);
}

void PdfScoreSheet::drawRowText(int row, double left, double right, Align align, const std::string& text)
{
    drawCellText(left, rowTop(page_, row), right, rowBottom(page_, row), align, text);
}

void PdfScoreSheet::drawLine(double width, double x1, double y1, double x2, double y2)
{
    check(HPDF_Page_SetLineWidth(pageHandle_, static_cast<HPDF_REAL>(width)));
    check(HPDF_Page_MoveTo(pageHandle_, static_cast<HPDF_REAL>(x1 * mm_), static_cast<HPDF_REAL>(y1 * mm_)));
    check(HPDF_Page_LineTo(pageHandle_, static_cast<HPDF_REAL>(x2 * mm_), static_cast<HPDF_REAL>(y2 * mm_)));
    check(HPDF_Page_Stroke(pageHandle_));
    // A line's width is logged in the size field.
    if (log_) {
        log(PdfDrawnItem::Line, x1, y1, x2, y2, {});
        log_->back().size = width;
    }
}

void PdfScoreSheet::fillRect(double left, double bottom, double right, double top, double grey)
{
    // GSave and GRestore keep the grey fill from carrying over into the text drawn afterwards.
    check(HPDF_Page_GSave(pageHandle_));
    const auto g = static_cast<HPDF_REAL>(grey);
    check(HPDF_Page_SetRGBFill(pageHandle_, g, g, g));
    check(HPDF_Page_Rectangle(pageHandle_, static_cast<HPDF_REAL>(left * mm_), static_cast<HPDF_REAL>(bottom * mm_),
                              static_cast<HPDF_REAL>((right - left) * mm_),
                              static_cast<HPDF_REAL>((top - bottom) * mm_)));
    check(HPDF_Page_Fill(pageHandle_));
    check(HPDF_Page_GRestore(pageHandle_));
    log(PdfDrawnItem::Shade, left, bottom, right, top, {});
}

std::string PdfScoreSheet::utf8(const std::wstring& text) const { return vordix::toUtf8(text); }

// ---------------------------------------------------------------- headings

void PdfScoreSheet::drawHeadings()
{
    const double h0 = headingTop(page_);
    const double c = playerWidth_, w = valueWidth_;
    // On later pages the carry label stands at h0 - 27.5, above the carried values drawn from h0 -
    // 29.5.
    if (page_ > 1) {
        setFont(Font::Sans, 8);
        for (int p = 1; p <= playerCount_; ++p)
            drawText(playerX(p) + (p == 4 ? 2 : 1), h0 - 27.5, utf8(texts_.carry));
    }
    setFont(Font::Sans, 10);
    drawCenteredText(40, 70, h0 - 6, utf8(texts_.winLevels));
    drawCenteredText(70, 70 + 2 * w, h0 - 15, utf8(texts_.gameValue));
    for (int p = 1; p <= playerCount_; ++p)
        drawCenteredText(playerX(p), playerX(p) + c, h0 - (page_ == 1 ? 31.5 : 21.5), utf8(texts_.seat[p - 1]));
    // Six fixed labels in 4 mm steps. The first cell's top is h0 - 9.5 and the last one's is h0 -
    // 29.5.
    static const char* const legend[] = {"9", "10", "11", "12", "23", "24"};
    for (int i = 0; i < 6; ++i) {
        const double top = h0 - 9.5 - 4 * i;
        drawCellText(20, top, 25, top - 5, ALIGN_RIGHT, legend[i]);
    }
    setFont(Font::Sans, 8);
    for (int p = 1; p <= playerCount_; ++p)
        drawText(playerX(p) + 1, h0 - 3, utf8(texts_.name));
    setFont(Font::Sans, 12);
    // "+" heads the won game-value column and "-" the lost one; the minus is drawn larger.
    drawCenteredText(70, 70 + w, h0 - 31.5, "+");
    setFont(Font::Sans, 16);
    drawCenteredText(70 + w, 70 + 2 * w, h0 - 31.5, "-");
}

void PdfScoreSheet::drawRotatedHeadings()
{
    const double h0 = headingTop(page_);
    const double c = playerWidth_;
    // Rotated a quarter turn counter-clockwise about the heading block's
    // lower-left corner: x runs up the page, y to the left; a page x in mm
    // is y = 15 - x.
    check(HPDF_Page_GSave(pageHandle_));
    // The matrix (0, 1, -1, 0) turns the axes, and the offset in points puts the origin at page x
    // 15 mm, y h0 - 35 mm.
    check(HPDF_Page_Concat(pageHandle_, 0, 1, -1, 0, static_cast<HPDF_REAL>(15 * mm_),
                           static_cast<HPDF_REAL>((h0 - 35) * mm_)));
    rotated_ = true;
    // start is the distance up the page from the block's lower edge; baselineX is the page x of
    // the text's baseline.
    auto upright = [&](double start, double baselineX, const std::wstring& text) {
        drawText(start, 15 - baselineX, utf8(text));
    };
    // low and high run up the page; the cell spans page x from stripLeft to stripRight. 15 -
    // stripLeft is larger, so it serves as the cell's top.
    auto inStrip = [&](double low, double high, double stripLeft, double stripRight, Align align,
                       const std::wstring& text) {
        drawCellText(low, 15 - stripLeft, high, 15 - stripRight, align, utf8(text));
    };
    setFont(Font::Sans, 7);
    upright(1, 18.5, texts_.runningNumber);
    inStrip(1, 23, 25, 30, ALIGN_CENTER, texts_.baseValues);
    inStrip(12, 25, 30.5, 35, ALIGN_LEFT, texts_.jacks);
    inStrip(12, 25, 34.5, 39, ALIGN_LEFT, texts_.matadors);
    upright(1, 33.5, texts_.with);
    upright(1, 38.5, texts_.without);
    const std::wstring* levels[] = {&texts_.hand,    &texts_.schneider,        &texts_.schneiderAnnounced,
                                    &texts_.schwarz, &texts_.schwarzAnnounced, &texts_.ouvert};
    // One label per 5 mm level column between 40 and 70 mm, with baselines at 43.5, 48.5 and so on
    // up to 68.5.
    for (int i = 0; i < 6; ++i)
        upright(1, 43.5 + 5 * i, *levels[i]);
    // On later pages the won and lost labels start 10 mm higher, clear of the carried totals drawn
    // near the block's lower edge.
    const double start = page_ == 1 ? 1 : 11;
    for (int p = 1; p <= playerCount_; ++p) {
        upright(start, playerX(p) + c + 3.5, texts_.won);
        upright(start, playerX(p) + c + 8.5, texts_.lost);
    }
    upright(1, 193.5, texts_.passedIn);
    // rotated_ is cleared before GRestore, so text drawn afterwards is logged as upright.
    rotated_ = false;
    check(HPDF_Page_GRestore(pageHandle_));
}

void PdfScoreSheet::drawCarriedValues()
{
    // The carried row spans h0 - 29.5 to h0 - 34.5, just above the heading block's lower edge at
    // h0 - 35.
    const double top = headingTop(page_) - 29.5, bottom = top - 5;
    const double c = playerWidth_;
    setFont(Font::Sans, 10);
    for (int p = 1; p <= playerCount_; ++p) {
        const double x = playerX(p);
        // Points are right-aligned with 2 mm to spare; won and lost each sit centred in a 5 mm
        // cell.
        drawCellText(x, top, x + c - 2, bottom, ALIGN_RIGHT, number(points_[p - 1]));
        drawCellText(x + c, top, x + c + 5, bottom, ALIGN_CENTER, number(won_[p - 1]));
        drawCellText(x + c + 5, top, x + c + 10, bottom, ALIGN_CENTER, number(lost_[p - 1]));
    }
}

// Both overloads draw on the current page at page-1 heights. They are meant for page 1, before
// writeGames adds pages, and they throw when the name count differs from the player count.
void PdfScoreSheet::setPlayerNames(const std::string& first, const std::string& second, const std::string& third)
{
    if (playerCount_ != 3)
        throw PdfError("Anzahl der Spieler passt nicht zum Setzen der Spielernamen!");
    drawPlayerName(1, first);
    drawPlayerName(2, second);
    drawPlayerName(3, third);
}

void PdfScoreSheet::setPlayerNames(const std::string& first, const std::string& second, const std::string& third,
                                   const std::string& fourth)
{
    if (playerCount_ != 4)
        throw PdfError("Anzahl der Spieler passt nicht zum Setzen der Spielernamen!");
    drawPlayerName(1, first);
    drawPlayerName(2, second);
    drawPlayerName(3, third);
    drawPlayerName(4, fourth);
}

void PdfScoreSheet::drawPlayerName(int player, const std::string& name)
{
    const double left = playerX(player), right = left + playerWidth_ + 10;
    setFont(Font::Typewriter, 12);
    HPDF_REAL width = 0;
    // How many bytes of the name fit into 30 mm at 12 pt without word wrapping.
    const HPDF_UINT fitting =
        HPDF_Page_MeasureText(pageHandle_, name.c_str(), static_cast<HPDF_REAL>(30 * mm_), HPDF_FALSE, &width);
    check();
    // An empty name measures 0 and ends here; drawCenteredText then draws nothing.
    if (fitting == 0) {
        setFont(Font::Typewriter, 10);
        drawCenteredText(left, right, 255.5, name);
        return;
    }
    // A word wider than the box is drawn smaller, so that a long one-word
    // name stays on the sheet.
    double longestWord = 0;
    for (const std::string& word : wordsOf(name))
        longestWord = std::max(longestWord, textWidth(word));
    // The box is the player's columns minus 1 mm: 29 mm with three players, 24 mm with four.
    const double boxWidth = right - left - 1;
    if (longestWord > boxWidth)
        setFont(Font::Typewriter, std::max(6.0, static_cast<int>(24 * boxWidth / longestWord) / 2.0));
    // A name that fits 30 mm whole starts at 260 mm; one needing more lines starts at 262 for the
    // extra room.
    const bool whole = fitting >= name.size();
    const double top = whole ? 260 : 262;
    // The lines stay above the line the names stand on (h0 - 15): where
    // they would run through it (a name of 50 characters takes three or
    // four lines) they are drawn smaller.
    std::vector<std::string> lines = wrappedLines(name, boxWidth);
    // The block's bottom is top minus ascent, minus a leading per extra line, minus descent. The
    // size drops by half a point until that bottom clears 250.5 mm or 6 pt is reached. The lines
    // are rewrapped at each step, since smaller glyphs let more words share a line.
    while (top - fontMetric(ascentOf()) - (static_cast<double>(lines.size()) - 1) * fontMetric(LEADING)
                   - fontMetric(-descentOf())
               < NAME_LINE + NAME_LINE_GAP
           && fontSize_ > 6) {
        setFont(Font::Typewriter, std::max(6.0, fontSize_ - 0.5));
        lines = wrappedLines(name, boxWidth);
    }
    double baseline = top - fontMetric(ascentOf());
    for (const std::string& line : lines) {
        // descentOf is negative, hence the sign change. The first line whose descent would reach
        // below 243 mm ends the name, together with every line after it.
        if (baseline - fontMetric(-descentOf()) < NAME_BOTTOM)
            break; // a name longer than the dialog allows, from a file: the box ends here
        drawCenteredText(left, right, baseline, line);
        baseline -= fontMetric(LEADING);
    }
}

// Splits on single spaces and drops empty words. For example, " a  b " gives "a" and "b".
std::vector<std::string> PdfScoreSheet::wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::vector<std::string> PdfScoreSheet::wrappedLines(const std::string& text, double width)
{
    std::vector<std::string> lines;
    // joinable is true only between words, so pieces of one split word are joined without a space.
    bool joinable = false; // the last line may take the next piece
    for (const std::string& word : wordsOf(text)) {
        for (const std::string& piece : piecesOf(word, width)) {
            const std::string joined = lines.empty() ? piece : lines.back() + (joinable ? " " : "") + piece;
            // A piece joins the last line when the result fits. For example, with a width for "ab
            // cd" but not "ab cde", the words "ab cde" give "ab" and "cde".
            if (!lines.empty() && textWidth(joined) <= width)
                lines.back() = joined;
            else
                lines.push_back(piece);
            joinable = false;
        }
        joinable = true;
    }
    return lines;
}

std::vector<std::string> PdfScoreSheet::piecesOf(const std::string& word, double width)
{
    // A word within the width stays whole, even if it has hyphens.
    if (textWidth(word) <= width)
        return {word};
    // After each hyphen, and where a part is still too wide, between two
    // letters (never inside a letter's UTF-8 bytes).
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t next = i + 1;
        // Continuation bytes (10xxxxxx) are taken into the same letter, so a piece never ends
        // inside a UTF-8 sequence.
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
            ++next;
        const std::string letter = word.substr(i, next - i);
        // The piece is closed before the letter that would overflow it. A single letter wider than
        // the width still becomes a piece on its own.
        if (!piece.empty() && textWidth(piece + letter) > width) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += letter;
        // A hyphen stays at the end of its piece and closes it.
        if (letter == "-") {
            pieces.push_back(piece);
            piece.clear();
        }
        i = next;
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Both metrics are taken from the plain typewriter font in thousandths of the font size;
// fontMetric turns them into mm at the current size.
double PdfScoreSheet::ascentOf() const { return HPDF_Font_GetBBox(typewriter_).top; }

double PdfScoreSheet::descentOf() const { return HPDF_Font_GetDescent(typewriter_); }

// thousandths × size / 1000 gives points, and dividing by mm_ gives mm. For example, 1150 at 12 pt
// gives 13.8 pt, about 4.87 mm.
double PdfScoreSheet::fontMetric(double thousandths) const { return thousandths * fontSize_ / 1000 / mm_; }

void PdfScoreSheet::drawDate(const std::string& date)
{
    setFont(Font::Typewriter, 12);
    // The date stands between the title at 274 mm and the band line at 265 mm.
    drawCenteredText(15, 195, 269, date);
}

// ---------------------------------------------------------------- grid

void PdfScoreSheet::drawTitleBand()
{
    drawLine(THICK, 15, 265, 195, 265);
    setFont(Font::SansBold, 24);
    drawCenteredText(15, 195, 274, utf8(texts_.title));
}

void PdfScoreSheet::drawGrid()
{
    // The results need the space down to 50 mm. On a page without them the rows run down to 20 mm,
    // and the carry-over row fills 20 to 15.
    const bool footer = footerFitsOnPage(page_, rowsWritten_);
    const int first = firstRowOfPage(page_), last = lastRowOfPage(page_, rowsWritten_);
    const double h0 = headingTop(page_), bottom = footer ? 50 : 20;
    const double c = playerWidth_, w = valueWidth_;

    // 1. The frame.
    check(HPDF_Page_SetLineWidth(pageHandle_, static_cast<HPDF_REAL>(THICK)));
    // The frame spans 15 to 195 mm across and 15 to 285 mm up.
    check(HPDF_Page_Rectangle(pageHandle_, static_cast<HPDF_REAL>(15 * mm_), static_cast<HPDF_REAL>(15 * mm_),
                              static_cast<HPDF_REAL>(180 * mm_), static_cast<HPDF_REAL>(270 * mm_)));
    check(HPDF_Page_Stroke(pageHandle_));
    // 2. The dealer pattern goes on through the empty rows.
    for (int r = std::max(rowsWritten_ + 1, first); r <= last; ++r)
        shadeDealerCell(r);
    // 3. Title band and the heading block's lower edge.
    if (page_ == 1)
        drawTitleBand();
    drawLine(THICK, 15, h0 - 35, 195, h0 - 35);
    // 4. Row lines, a thick one after every round, and the row numbers.
    for (int r = first; r <= last; ++r) {
        const double y = rowBottom(page_, r);
        // A thick line follows every playerCount_ rows: with three players, rows 3, 6, 9 and so
        // on.
        drawLine(r % playerCount_ == 0 ? THICK : THIN, 15, y, 195, y);
        setFont(Font::Sans, 8);
        // Three-digit row numbers get a right edge of 19.5 mm instead of 19.2 mm.
        drawRowText(r, 15, r >= 100 ? 19.5 : 19.2, ALIGN_RIGHT, number(r));
    }
    // 5. The carry-over line of a page that is not the last.
    if (!footer)
        drawCarryOverRow(20);
    // 6. Column lines.
    drawLine(THIN, 40, h0 - 10, 70, h0 - 10);
    drawLine(THIN, playerX(1), h0 - 15, 190, h0 - 15);
    drawLine(THICK, 70, h0 - 25, 190, h0 - 25);
    drawLine(THICK, 20, h0, 20, bottom);
    drawLine(THICK, 30, h0, 30, bottom);
    drawLine(THIN, 35, h0 - 25, 35, bottom);
    drawLine(THICK, 40, h0, 40, bottom);
    for (double x = 45; x <= 65; x += 5)
        drawLine(THIN, x, h0 - 10, x, bottom);
    drawLine(THICK, 70, h0, 70, bottom);
    drawLine(THIN, 70 + w, h0 - 25, 70 + w, bottom);
    const double subTop = page_ == 1 ? h0 - 25 : h0 - 15;
    for (int p = 1; p <= playerCount_; ++p) {
        const double x = playerX(p);
        // The players' main lines run to the frame's bottom at 15 mm; the won and lost separators
        // stop at bottom - 5.
        drawLine(THICK, x, h0, x, 15);
        drawLine(THIN, x + c, subTop, x + c, bottom - 5);
        drawLine(THIN, x + c + 5, subTop, x + c + 5, bottom - 5);
    }
    drawLine(THICK, 190, h0, 190, 15);
}

void PdfScoreSheet::shadeDealerCell(int row)
{
    // The dealer's column repeats every playerCount_ rows. For example, with three players rows 1,
    // 4 and 7 shade player 1, and row 2 shades player 2.
    const int p = (row - 1) % playerCount_ + 1;
    fillRect(playerX(p), rowBottom(page_, row), playerX(p) + playerWidth_, rowTop(page_, row), DEALER_GREY);
}

void PdfScoreSheet::drawCarryOverRow(double top)
{
    const double bottom = top - 5;
    const double c = playerWidth_;
    setFont(Font::Sans, 10);
    // The label spans the base-value, matador, level and game-value columns, from 15 mm to 70 + 2
    // × valueWidth_.
    drawCellText(15, top, 70 + 2 * valueWidth_, bottom, ALIGN_CENTER, utf8(texts_.carry));
    for (int p = 1; p <= playerCount_; ++p) {
        const double x = playerX(p);
        drawCellText(x, top, x + c - 2, bottom, ALIGN_RIGHT, number(points_[p - 1]));
        drawCellText(x + c, top, x + c + 5, bottom, ALIGN_CENTER, number(won_[p - 1]));
        drawCellText(x + c + 5, top, x + c + 10, bottom, ALIGN_CENTER, number(lost_[p - 1]));
    }
    // The passed-in count goes in the 5 mm column from 190 to 195 mm.
    drawCellText(190, top, 195, bottom, ALIGN_CENTER, number(passedIn_));
}

// ---------------------------------------------------------------- rows

void PdfScoreSheet::writeGames(const LISTE& sheet)
{
    // The sheet is kept as a pointer for the Bierlachs row values and the results, so it must stay
    // alive until save has run.
    sheet_ = &sheet;
    for (int i = 0; i < sheet.rowCount(); ++i)
        writeGame(sheet.rowAt(i));
}

void PdfScoreSheet::writeGame(const EIN_SPIEL& row)
{
    const SPIELSTRUCT& game = row.record;
    // r is this row's number across all pages, counted from 1.
    const int r = rowsWritten_ + 1;
    const GameType type = game.SPIELART.SPIEL_TYP;
    const bool passedIn = game.isPassedIn();
    const bool ramsch = type == GAME_RAMSCH;

    // 1. What the row shows.
    int d = 0;
    if (!passedIn) {
        // The declarer's column is looked up with the number of rows written so far. A column
        // outside 1..playerCount_ stops the whole sheet.
        d = columnOfSeat(game.declarer(), playerCount_, rowsWritten_);
        if (d < 1 || d > playerCount_)
            throw PdfError("Ungueltiger Spieler!");
    }
    const int base = game.SPIELART.baseValue();
    const int mask = levelMask(game.SPIELART.GEWINN_STUFE, game.SPIELART.STUFE, base);
    // Matadors count only for game types below GAME_NULL. A negative count is drawn, as a positive
    // number, in the "without" column from 35 to 39 mm.
    const int matadors = type < GAME_NULL ? game.SPITZEN : 0;
    const int value = game.SPIELWERT;
    // A value of 0 is neither won nor lost; step 4 then counts neither.
    const bool won = value > 0;

    // 2. A full page is closed first.
    if (pageBreakBefore(page_, rowsWritten_)) {
        drawGrid();
        startNextPage();
    }
    shadeDealerCell(r);
    setFont(Font::Typewriter, 10);

    // 3. A passed-in game only counts.
    if (passedIn) {
        ++passedIn_;
        drawRowText(r, 190, 195, ALIGN_CENTER, number(passedIn_));
        ++rowsWritten_;
        return;
    }

    // 4. The declarer's totals, counted as the sheet counts them.
    points_[d - 1] += value;
    if (won)
        ++won_[d - 1];
    else if (value < 0)
        ++lost_[d - 1];

    // 5. Base value and matadors.
    if (!ramsch) {
        drawRowText(r, 20, 28, ALIGN_RIGHT, number(base));
    } else {
        drawRowText(r, 20, 39, ALIGN_CENTER, utf8(texts_.ramsch));
        ++passedIn_;
        drawRowText(r, 190, 195, ALIGN_CENTER, number(passedIn_));
    }
    if (matadors > 0)
        drawRowText(r, 30, 34, ALIGN_RIGHT, number(matadors));
    else if (matadors < 0)
        drawRowText(r, 35, 39, ALIGN_RIGHT, number(-matadors));

    // 6. Level crosses.
    for (int i = 0; i < 6; ++i)
        if (mask & (1 << i))
            drawRowText(r, 40 + 5 * i, 45 + 5 * i, ALIGN_CENTER, "x");

    // 7. Points.
    const double c = playerWidth_, w = valueWidth_;
    const double xd = playerX(d);
    // Without Bierlachs, only the declarer's running total is shown. With Bierlachs, every
    // player's value for row r comes from the sheet, or 0 without one.
    if (scoring_ != SCORING_BIERLACHS) {
        drawRowText(r, xd, xd + c - 2, ALIGN_RIGHT, number(points_[d - 1]));
    } else {
        for (int p = 1; p <= playerCount_; ++p)
            drawRowText(r, playerX(p), playerX(p) + c - 2, ALIGN_RIGHT,
                        number(sheet_ ? sheet_->rowValue(r, p - 1) : 0));
    }

    // 8. Game value and the declarer's count.
    if (won) {
        drawRowText(r, 70, 70 + w, ALIGN_CENTER, number(value));
        drawRowText(r, xd + c, xd + c + 5, ALIGN_CENTER, number(won_[d - 1]));
    } else {
        drawRowText(r, 70 + w, 70 + 2 * w, ALIGN_CENTER, number(value));
        drawRowText(r, xd + c + 5, xd + c + 10, ALIGN_CENTER, number(lost_[d - 1]));
    }

    // 9. Kontra and Re, in the columns of the players who said them.
    if (game.KONTRA) {
        setFont(Font::Typewriter, 8);
        if (const int k = columnOfSeat(game.KONTRA_WER, playerCount_, rowsWritten_); k >= 1 && k <= playerCount_)
            drawRowText(r, playerX(k) + 1, playerX(k) + c, ALIGN_LEFT, utf8(texts_.kontra));
        // Re is shown only together with Kontra, in the declarer's column.
        if (game.RE)
            drawRowText(r, xd + 1, xd + c, ALIGN_LEFT, utf8(texts_.re));
        setFont(Font::Typewriter, 10);
    }

    // 10. Bock, in the game-value column the row leaves empty.
    if (game.BOCKRUNDE_NR > 0) {
        setFont(Font::Typewriter, 8);
        // The Bock mark takes whichever game-value column this row's value left empty.
        if (won)
            drawRowText(r, 70 + w, 70 + 2 * w, ALIGN_CENTER, utf8(texts_.bock));
        else
            drawRowText(r, 70, 70 + w, ALIGN_CENTER, utf8(texts_.bock));
        setFont(Font::Typewriter, 10);
    }
    ++rowsWritten_;
}

// ---------------------------------------------------------------- results

void PdfScoreSheet::drawResults()
{
    const double c = playerWidth_;
    // For example, with three players, a player with 400 points, 5 wins, 2 losses and 3 losses by
    // the others gets 400 + 50 × 3 + 40 × 3 = 670 under Seeger-Fabian.
    const int opponentBonus = playerCount_ == 4 ? 30 : 40;

    drawLine(THICK, 15, 45, 195, 45);
    for (double y : {40.0, 35.0, 30.0, 20.0})
        drawLine(THICK, 15, y, 190, y);

    setFont(Font::Sans, 10);
    drawCenteredText(15, 100, 46.5, utf8(texts_.result));
    drawCenteredText(15, 100, 41.5, utf8(texts_.gamesWon));
    drawCenteredText(15, 100, 36.5, utf8(texts_.gamesLost));
    drawCenteredText(15, 100, 31.5, utf8(texts_.opponentsLost));
    setFont(Font::SansBold, 14);
    drawCenteredText(15, 100, 23.5, utf8(texts_.finalResult));
    if (scoring_ != SCORING_BIERLACHS) {
        setFont(Font::Sans, 10);
        drawCenteredText(15, 100, 16.5, tariffLine(utf8(texts_.tariffLine), tariffCents_));
    }

    // Without a sheet (writeGames never called), every taken value is 0.
    auto lastPoints = [&](int p) { return sheet_ ? sheet_->lastRowPoints(p - 1) : 0; };
    setFont(Font::Typewriter, 10);
    for (int p = 1; p <= playerCount_; ++p) {
        const double x = playerX(p);
        const int shown =
            scoring_ == SCORING_BIERLACHS ? (sheet_ ? sheet_->lastRowMinusPoints(p - 1) : 0) : lastPoints(p);
        drawCellText(x, 50, x + c - 2, 45, ALIGN_RIGHT, number(shown));
        drawCellText(x + c, 50, x + c + 5, 45, ALIGN_CENTER, number(won_[p - 1]));
        drawCellText(x + c + 5, 50, x + c + 10, 45, ALIGN_CENTER, number(lost_[p - 1]));
    }
    drawCellText(190, 50, 195, 45, ALIGN_CENTER, number(passedIn_));

    if (scoring_ == SCORING_SEEGER_FABIAN) {
        for (int p = 1; p <= playerCount_; ++p) {
            const double x = playerX(p);
            const int wins = won_[p - 1], losses = lost_[p - 1];
            int othersLost = 0;
            for (int q = 1; q <= playerCount_; ++q)
                if (q != p)
                    othersLost += lost_[q - 1];
            setFont(Font::Typewriter, 10);
            if (wins > 0)
                drawCellText(x, 45, x + c - 2, 40, ALIGN_RIGHT, signedNumber("+%d", WIN_BONUS * wins));
            if (losses > 0)
                drawCellText(x, 40, x + c - 2, 35, ALIGN_RIGHT, signedNumber("-%d", WIN_BONUS * losses));
            if (othersLost > 0)
                drawCellText(x, 35, x + c - 2, 30, ALIGN_RIGHT, signedNumber("+%d", opponentBonus * othersLost));
            setFont(Font::TypewriterBold, 14);
            const int total = lastPoints(p) + WIN_BONUS * (wins - losses) + opponentBonus * othersLost;
            drawCellText(x, 30, x + c - 2, 20, ALIGN_RIGHT, number(total));
        }
    }

    if (scoring_ != SCORING_BIERLACHS) {
        std::array<int, 4> values{};
        for (int p = 0; p < playerCount_; ++p)
            values[p] = sheet_ ? sheet_->score(p, scoring_) : 0;
        // The money comes from each player's score under the chosen scoring and the tariff, via
        // moneyInCents.
        const auto cents = moneyInCents(values, playerCount_, tariffCents_);
        // In the money row's own box: a box reaching up to 23.5 mm would put
        // the amounts onto the line above the row.
        setFont(Font::Sans, 10);
        for (int p = 1; p <= playerCount_; ++p)
            drawCellText(playerX(p), 20, playerX(p) + c - 2, 15, ALIGN_RIGHT, centsText(cents[p - 1]));
    }
}

void PdfScoreSheet::save(const std::filesystem::path& path)
{
    // When the results do not fit below the last rows, that page is closed with a carry-over row
    // and the results go onto a fresh page. save must come after all rows, since it draws the
    // final grid.
    if (!footerFitsOnPage(page_, rowsWritten_)) {
        drawGrid();
        startNextPage();
    }
    drawGrid();
    drawResults();
    // A failed save throws through check like any other library error.
    check(HPDF_SaveToFile(doc_, path.string().c_str()));
}
