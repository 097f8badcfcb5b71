/*
 * Draws a game list sheet from a LISTE in one pass of draw. That pass draws the top, repeated
 * segment and bottom pictures for three or four players, the player names, one row per game with
 * its symbol, crosses and values, the footer totals, and an optional highlighted row. draw reruns
 * computeLayout every time, so every column follows the attached list's place count. MODE_ROWS
 * draws only the segments and rows, and MODE_FRAME only the pictures of the frame, the names and
 * the footer. The renderer observes the attached list; any notification drops the list and asks
 * the view to repaint, so attach has to be called again before rows appear.
 */
#include "skat/ui/ListeRenderer.h"

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/ui/SheetFooter.h"
#include "vordix/Area.h"
#include "vordix/Bitmap.h"
#include "vordix/Line.h"
#include "vordix/Text.h"
#include "vordix/ViewInterface.h"
#include "vordix/Zeichenbereich.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

struct Colour {
    int r, g, b;
};
constexpr Colour kInk{546, 437, 8};
constexpr Colour kHighlight{470, 329, 0};
constexpr Colour kNegative{410, 0, 0};
constexpr Colour kDefault{0, 0, 0};

enum Align { LEFT = 0, CENTRE = 1, RIGHT = 2 };

// Each string gets a fresh text object; align takes the Align values.
void put(VORDIX_ZEICHENBEREICH& area, const std::wstring& s, int x, int y, int size, int align, Colour c)
{
    VORDIX_TEXT text;
    text.text = s;
    text.size = size;
    text.horizontalAlign = align;
    text.setColor(c.r, c.g, c.b);
    text.drawText(area, x, y);
}

std::wstring number(int value)
{
    wchar_t buffer[300];
    std::swprintf(buffer, 300, L"%d", value);
    return buffer;
}

// The number is formatted from its absolute value so that the sign appears once: -1205 gives
// "-12.05" and 7 gives "0.07".
std::wstring cents(long long amount)
{
    wchar_t buffer[300];
    const long long a = std::llabs(amount);
    std::swprintf(buffer, 300, L"%ls%lld.%02lld", amount < 0 ? L"-" : L"", a / 100, a % 100);
    return buffer;
}

// These are the four base values the sheet treats as Null games; for them a row shows no matador
// count and its own cross pattern.
bool isNullValue(int base) { return base == 23 || base == 35 || base == 46 || base == 59; }

// The sheet's pictures, loaded once for the life of the process.
struct SheetImages {
    // Slot 0 is never loaded, so a game type indexes the array directly.
    std::array<VORDIX_BITMAP, 9> symbols; // by game type 1..8
    bool symbolsLoaded = false;
    bool germanSuits = false; // the suits of the German card family
    VORDIX_BITMAP top, bottom, segment;
    int players = 0;
    bool english = false;

    void load(int playerCount)
    {
        const SKAT_TEXT& t = SKAT_TEXT::instance();
        const VORDIX_FOLDER folder = skat::resourceFolder({t.folderGraphics});
        // The suits as the chosen card set shows them.
        const bool german = t.germanCardFamily();
        // The symbols are reloaded only on first use or when the German card family setting
        // changes.
        if (!symbolsLoaded || german != germanSuits) {
            // Types 5 and 6 both use the Grand picture, and slot 0 has no name.
            const std::wstring names[9] = {L"",
                                           german ? t.imgIconEichel : t.imgIconKreuz,
                                           german ? t.imgIconGruen : t.imgIconPik,
                                           german ? t.imgIconRot : t.imgIconHerz,
                                           german ? t.imgIconSchellen : t.imgIconKaro,
                                           t.imgIconGrand,
                                           t.imgIconGrand,
                                           t.imgIconNull,
                                           t.imgIconRamsch};
            for (int i = 1; i < 9; ++i) {
                symbols[i].unload();
                symbols[i].load(VORDIX_FILE(folder, names[i]));
            }
            symbolsLoaded = true;
            germanSuits = german;
        }
        const bool en = skat::textsAreEnglish();
        // The frame pictures depend on the player count and the language and are reloaded only
        // when either one changes. The four-player frame uses its German top and bottom in both
        // languages.
        if (players == playerCount && english == en)
            return;
        top.unload();
        bottom.unload();
        segment.unload();
        if (playerCount == 4) {
            top.load(VORDIX_FILE(folder, t.imgListe4erTopDe));
            bottom.load(VORDIX_FILE(folder, t.imgListe4erBottomDe));
            segment.load(VORDIX_FILE(folder, t.imgListe4erSegment));
        } else {
            top.load(VORDIX_FILE(folder, en ? t.imgListeTopEn : t.imgListeTopDe));
            bottom.load(VORDIX_FILE(folder, en ? t.imgListeBottomEn : t.imgListeBottomDe));
            segment.load(VORDIX_FILE(folder, t.imgListeSegment));
        }
        players = playerCount;
        english = en;
    }
};

SheetImages& images()
{
    // This object is never deleted, so the bitmaps outlive every renderer and are not destroyed
    // during static destruction.
    static SheetImages* shared = new SheetImages; // kept until exit
    return *shared;
}

} // namespace

// No list is attached yet, so the layout starts as the three-player one.
LISTE_RENDERER::LISTE_RENDERER(VORDIX_VIEW_INTERFACE* v) : view_(v) { computeLayout(); }

LISTE_RENDERER::~LISTE_RENDERER() { detach(); }

void LISTE_RENDERER::detach()
{
    // Only the list still recorded in observed_ is unregistered; update clears that record without
    // unregistering.
    if (observed_)
        observed_->removeObserver(this);
    observed_ = nullptr;
    list_ = nullptr;
}

void LISTE_RENDERER::attach(LISTE* list)
{
    detach();
    list_ = list;
    prepareList();
}

void LISTE_RENDERER::update(OBSERVABLE*)
{
    // A notification of any kind forgets the list. The repaint then draws the frame and numbered
    // slots without any game data until attach is called again.
    observed_ = nullptr;
    list_ = nullptr;
    if (view_)
        view_->updateRect(0, 0, -1, -1);
}

void LISTE_RENDERER::prepareList()
{
    // When a different list was observed before, it is unregistered before the new list is
    // registered.
    if (observed_ && observed_ != list_)
        observed_->removeObserver(this);
    observed_ = list_;
    if (!list_)
        return;
    list_->addObserver(this);
    list_->setDialogTitles(skat::text(TextKey::FS_Titel_Spielliste_laden),
                           skat::text(TextKey::FS_Titel_Spielliste_speichern));
    list_->setFileKind(3);
}

void LISTE_RENDERER::computeLayout()
{
    // The four-player layout is used only when the attached list has four places; without a list
    // the three-player columns apply.
    const bool four = list_ && list_->places() == 4;
    // In MODE_ROWS the header and footer bands have no height, so the rows start at the top of the
    // view.
    layout_.headerHeight = mode_ == MODE_ROWS ? 0 : 72;
    layout_.footerHeight = mode_ == MODE_ROWS ? 0 : 103;
    layout_.segmentHeight = four ? 60 : 45;
    // The fourth name centre is 0 for three players and is never read, because names are drawn
    // only for the players present.
    const int names3[4] = {256, 340, 424, 0};
    const int names4[4] = {215, 288, 361, 434};
    for (int i = 0; i < 4; ++i)
        layout_.nameCentre[i] = four ? names4[i] : names3[i];
    layout_.rowNumberRight = four ? 14 : 18;
    layout_.symbolCentre = four ? 30 : 45;
    layout_.spitzenWith = four ? 45 : 64;
    layout_.spitzenWithout = four ? 61 : 81;
    const int levels3[6] = {87, 99, 111, 123, 135, 147};
    const int levels4[6] = {62, 73, 84, 95, 106, 117};
    for (int i = 0; i < 6; ++i)
        layout_.levelColumn[i] = four ? levels4[i] : levels3[i];
    layout_.valueWon = four ? 154 : 183;
    layout_.valueLost = four ? 180 : 210;
    layout_.firstColumnRight = four ? 234 : 271;
    layout_.columnStep = four ? 72 : 84;
    layout_.crossStart = four ? 234 : 275;
    layout_.lostCrossOffset = four ? 9 : 12;
    layout_.passedCross = four ? 470 : 469;
    layout_.labelColumn1 = four ? 239 : 281;
    layout_.labelColumn2 = four ? 245 : 290;
}

int LISTE_RENDERER::rowCapacity() const
{
    if (!list_)
        return MIN_ROW_SLOTS;
    return list_->rowCount() > MIN_ROW_SLOTS ? list_->rowCount() : MIN_ROW_SLOTS;
}

int LISTE_RENDERER::viewHeight() const
{
    const int h = view_ ? view_->mapToGlobal().height : 0;
    return h > 0 ? h : fallbackHeight_;
}

void LISTE_RENDERER::draw(VORDIX_ZEICHENBEREICH& area)
{
    computeLayout();
    const int players = list_ && list_->places() == 4 ? 4 : 3;
    SheetImages& img = images();
    img.load(players);
    const int height = viewHeight();
    const int capacity = rowCapacity();

    if (mode_ != MODE_ROWS && img.top.isLoaded())
        img.top.draw(area, 0, 0);
    if (mode_ != MODE_FRAME && img.segment.isLoaded()) {
        area.setClip(0, layout_.headerHeight, layout_.sheetWidth, height - layout_.footerHeight - layout_.headerHeight);
        // The segments repeat downward from the header, clipped above the footer: 30 row slots
        // with three players give 30 / 3 + 1 = 11 segments.
        const int segments = capacity / players + 1;
        for (int s = 0; s < segments; ++s)
            img.segment.draw(area, 0, layout_.headerHeight + s * layout_.segmentHeight);
        area.resetClip();
    }
    if (mode_ != MODE_ROWS && img.bottom.isLoaded())
        img.bottom.draw(area, 0, height - layout_.footerHeight);

    // The rows drawn are the slots that fit between header and footer, capped at rowCapacity and
    // clamped to 0 on a very short view.
    int fit = (height - layout_.headerHeight - layout_.footerHeight) / layout_.rowHeight;
    if (fit < 0)
        fit = 0;
    const int rows = fit < capacity ? fit : capacity;

    if (mode_ != MODE_ROWS && list_) {
        for (int p = 0; p < players; ++p)
            drawName(area, list_->playerNames()[p], layout_.nameCentre[p]);
        if (list_->rowCount() > 0)
            drawFooter(area, height + 13 - layout_.footerHeight + layout_.rowHeight - 15);
    }
    if (mode_ != MODE_FRAME && list_) {
        for (int i = 0; i < rows; ++i)
            drawRow(area, i, layout_.baselineOffset + layout_.headerHeight + layout_.rowHeight * i);
        // The highlight is drawn after the rows, so its translucent fill lies over their text.
        drawHighlight(area);
    }
}

void LISTE_RENDERER::drawName(VORDIX_ZEICHENBEREICH& area, const std::wstring& name, int centre)
{
    // A long name shrinks until it fits its column (down to the body size);
    // longer still (a network table sends up to 32 characters), it goes on
    // two smaller lines, each cut short with an ellipsis if need be.
    const int room = layout_.columnStep - 6;
    VORDIX_TEXT text;
    text.text = name;
    text.horizontalAlign = CENTRE;
    text.setColor(kDefault.r, kDefault.g, kDefault.b);
    text.size = layout_.headerFont;
    const bool oneLine = text.fitToWidth(room, layout_.bodyFont);
    // A one-character name cannot be split, so it is shrunk further on a single line instead.
    if (oneLine || name.size() < 2) {
        if (!oneLine) {
            text.text = name;
            text.size = layout_.bodyFont;
            text.fitToWidth(room, NAME_SMALLEST_FONT);
        }
        text.drawText(area, centre, layout_.headerBaseline);
        return;
    }
    // Broken at the blank nearest the middle, else in the middle.
    const std::size_t middle = name.size() / 2;
    // The search goes outward from the middle, trying middle + d before middle - d. skip = 1 drops
    // the blank itself. "Anna Maria Lisa" has middle 7 and finds the blank at 10, giving "Anna
    // Maria" and "Lisa". "Christopher" has no blank and splits at 5 into "Chris" and "topher".
    std::size_t cut = middle;
    std::size_t skip = 0;
    for (std::size_t d = 0; d < middle && skip == 0; ++d) {
        for (const std::size_t at : {middle + d, middle - d})
            if (skip == 0 && at > 0 && at < name.size() && name[at] == L' ') {
                cut = at;
                skip = 1;
            }
    }
    const std::wstring lines[2] = {name.substr(0, cut), name.substr(cut + skip)};
    // Both lines in one size: the smaller that the longer one needs.
    int size = layout_.bodyFont;
    for (const std::wstring& line : lines) {
        text.text = line;
        text.size = size;
        text.fitToWidth(room, NAME_SMALLEST_FONT);
        size = std::min(size, static_cast<int>(text.size));
    }
    for (int i = 0; i < 2; ++i) {
        text.text = lines[i];
        text.size = size;
        text.fitToWidth(room, size);
        // The two lines sit around headerBaseline: with size 12 they are drawn 7 above and 8 below
        // it.
        text.drawText(area, centre, layout_.headerBaseline - size / 2 - 1 + i * (size + 3));
    }
}

std::vector<LISTE_RENDERER::RowText> LISTE_RENDERER::rowTexts(int i, int y) const
{
    std::vector<RowText> texts;
    auto put = [&texts](const std::wstring& s, int x, int baseline, int size, int align, Colour c) {
        texts.push_back({s, x, baseline, size, align, c.r, c.g, c.b});
    };
    // The row number is printed for every slot, empty ones included.
    put(number(i + 1), layout_.rowNumberRight, y, layout_.bodyFont - 2, RIGHT, kInk);
    if (!list_ || i >= list_->rowCount())
        return texts;
    const LISTE::GameEntry entry = list_->gameAt(i);
    const SPIELSTRUCT& r = entry.record;
    const int players = list_->places() == 4 ? 4 : 3;
    const int column = entry.column;

    if (r.KONTRA) {
        // Kontra goes into the column of player (KONTRA_WER + 2) % players, 52 left of that
        // column's right edge; KONTRA_WER 2 with three players gives column 1.
        const int x = ((r.KONTRA_WER + 2) % players) * layout_.columnStep + layout_.firstColumnRight - 52;
        put(skat::text(TextKey::Element_Kontra), x, y - 2, layout_.bodyFont - 2, LEFT, kInk);
    }
    if (r.RE)
        put(skat::text(TextKey::Element_Re), column * layout_.columnStep + layout_.firstColumnRight - 52, y - 2,
            layout_.bodyFont - 2, LEFT, kInk);
    if (r.BOCKRUNDE_NR > 0)
        put(skat::text(TextKey::PdfListe_Bock), (r.SPIELWERT > 0 ? layout_.valueLost : layout_.valueWon) + 1, y - 2,
            layout_.bodyFont - 3, RIGHT, kInk);

    const GameType type = r.SPIELART.SPIEL_TYP;
    // A row without a bid counts as passed, except a Ramsch, which still shows its values.
    const bool passed = r.GEREIZT == 0 && type != GAME_RAMSCH;
    if (!passed) {
        const int base = r.SPIELART.baseValue();
        const bool null = isNullValue(base);
        // Matadors are shown except for Null games and base value 1. Non-negative counts go in
        // spitzenWith and negative ones in spitzenWithout, and two-digit counts move one unit
        // right.
        if (!null && base != 1) {
            const int s = std::abs(r.SPITZEN);
            const int x = (r.SPITZEN >= 0 ? layout_.spitzenWith : layout_.spitzenWithout) + (s > 9 ? 1 : 0);
            put(number(s), x, y, layout_.bodyFont, RIGHT, kDefault);
        }
        bool cross[6] = {};
        // GEWINN_STUFE chooses the level crosses and STUFE adds crosses 1 and 3 on top. For
        // example, GEWINN_STUFE 3 with STUFE 2 crosses 0, 1, 2 and 3. Level 5 crosses all six,
        // except in a Null game, where only the first and last are crossed.
        switch (r.SPIELART.GEWINN_STUFE) {
        case 1: cross[5] = true; break;
        case 2: cross[0] = true; break;
        case 3: cross[0] = cross[1] = cross[2] = true; break;
        case 4: cross[0] = cross[1] = cross[2] = cross[3] = cross[4] = true; break;
        case 5:
            if (null)
                cross[0] = cross[5] = true;
            else
                for (bool& c : cross)
                    c = true;
            break;
        default: break;
        }
        if (r.SPIELART.STUFE >= 1)
            cross[1] = true;
        if (r.SPIELART.STUFE >= 2)
            cross[3] = true;
        for (int c = 0; c < 6; ++c)
            if (cross[c])
                put(L"X", layout_.levelColumn[c], y, layout_.bodyFont, LEFT, kInk);

        const int v = std::abs(r.SPIELWERT);
        // Values above 999 are drawn two sizes smaller, one unit higher and one unit right so they
        // stay in their column.
        const bool big = v > 999;
        const int vx = (r.SPIELWERT >= 0 ? layout_.valueWon : layout_.valueLost) + (big ? 1 : 0);
        put(number(v), vx, big ? y - 1 : y, big ? layout_.bodyFont - 2 : layout_.bodyFont, RIGHT,
            r.SPIELWERT < 0 ? kNegative : kDefault);

        // Bierlachs fills every player's column from rowValue, which takes a 1-based row. Other
        // scorings fill only the entry's column, with entry.points.
        if (USER_PREFS::instance().settings().scoring == SCORING_BIERLACHS) {
            for (int p = 0; p < players; ++p) {
                const int b = list_->rowValue(i + 1, p);
                put(number(b), layout_.firstColumnRight + p * layout_.columnStep, y, layout_.bodyFont, RIGHT,
                    b < 0 ? kNegative : kDefault);
            }
        } else {
            put(number(entry.points), layout_.firstColumnRight + column * layout_.columnStep, y, layout_.bodyFont,
                RIGHT, entry.points < 0 ? kNegative : kDefault);
        }
        const bool lost = r.SPIELWERT < 0;
        // The cross in the entry's column moves right by lostCrossOffset and takes the negative
        // colour when the game was lost.
        put(L"X", column * layout_.columnStep + layout_.crossStart + (lost ? layout_.lostCrossOffset : 0), y,
            layout_.bodyFont, LEFT, lost ? kNegative : kInk);
    }
    // Every row without a bid gets the last-column cross, including a Ramsch; only real passed
    // rows also get the passed text.
    if (r.GEREIZT == 0) {
        // The narrow last column takes the cross only in a smaller size,
        // centred between its rule and the sheet's margin; the game's
        // columns say what the row is.
        put(L"X", layout_.passedCross + 3, y, layout_.bodyFont - 3, CENTRE, kInk);
        if (passed)
            put(skat::text(TextKey::Liste_Eingepasst), layout_.symbolCentre - 14, y, layout_.bodyFont - 2, LEFT, kInk);
    }
    return texts;
}

void LISTE_RENDERER::drawRow(VORDIX_ZEICHENBEREICH& area, int i, int y)
{
    if (i < list_->rowCount()) {
        const SPIELSTRUCT r = list_->gameAt(i).record;
        const GameType type = r.SPIELART.SPIEL_TYP;
        if (r.GEREIZT != 0 || type == GAME_RAMSCH) {
            // A type outside 1..8 falls back to the unloaded slot 0, so no symbol is drawn.
            VORDIX_BITMAP& symbol = images().symbols[type >= 1 && type <= 8 ? type : 0];
            if (symbol.isLoaded())
                symbol.draw(area, layout_.symbolCentre - 14, y - 12);
        }
    }
    // rowTexts only computes the texts and their places; they are drawn here one by one.
    for (const RowText& t : rowTexts(i, y))
        put(area, t.text, t.x, t.y, t.size, t.align, {t.red, t.green, t.blue});
}

void LISTE_RENDERER::drawFooter(VORDIX_ZEICHENBEREICH& area, int top)
{
    const USER_PREFS& prefs = USER_PREFS::instance();
    const Scoring scoring = static_cast<Scoring>(prefs.settings().scoring);
    const SheetFooter f = sheetFooter(*list_, scoring, prefs.settings().tariff);
    const int h = layout_.rowHeight;
    for (int p = 0; p < f.players; ++p) {
        const SheetFooterColumn& c = f.columns[p];
        const int x = layout_.firstColumnRight + p * layout_.columnStep;
        put(area, number(c.total), x, top, layout_.bodyFont, RIGHT, c.total < 0 ? kNegative : kDefault);
        if (scoring == SCORING_SEEGER_FABIAN) {
            // Under Seeger-Fabian the column shows three more lines below the total: 50 per won
            // game, -50 per lost game, and the bonus. The Seeger-Fabian sum follows in header
            // size, 15 further right.
            put(area, number(50 * c.won), x, top + h, layout_.bodyFont, RIGHT, kDefault);
            put(area, number(-50 * c.lost), x, top + 2 * h, layout_.bodyFont, RIGHT, c.lost > 0 ? kNegative : kDefault);
            put(area, number(c.bonus), x, top + 3 * h, layout_.bodyFont, RIGHT, kDefault);
            put(area, number(c.seegerFabian), x + 15, top + layout_.grandTotalLine, layout_.headerFont, RIGHT,
                c.seegerFabian < 0 ? kNegative : kDefault);
        }
        // The won and lost counts appear in small ink at the label columns for every scoring.
        put(area, number(c.won), layout_.labelColumn1 + p * layout_.columnStep, top + h - 2, layout_.bodyFont - 2,
            RIGHT, kInk);
        put(area, number(c.lost), layout_.labelColumn2 + p * layout_.columnStep, top + 2 * h - 2, layout_.bodyFont - 2,
            RIGHT, kInk);
    }
    // Other scorings show a note in the place of the Seeger-Fabian lines.
    if (scoring != SCORING_SEEGER_FABIAN) {
        const TextKey key = scoring == SCORING_BIERLACHS ? TextKey::Liste_Keine_Leistungsbewertung_Bierlachs
                                                         : TextKey::Liste_Klassisch_ohne_Leistungsbewertung;
        put(area, skat::text(key), layout_.firstColumnRight + layout_.columnStep - 15, top + layout_.grandTotalLine - 6,
            layout_.bodyFont - 6, CENTRE, kInk);
    }
    // With money in the footer, the tariff and each player's amount are drawn, placed 15 right of
    // the column; otherwise a note takes their line.
    if (f.hasMoney) {
        put(area, skat::formatText(TextKey::Liste_Tarif, {static_cast<double>(prefs.settings().tariff)}),
            layout_.valueLost, top + layout_.moneyLine - 2, layout_.bodyFont - 2, RIGHT, kInk);
        for (int p = 0; p < f.players; ++p) {
            const long long amount = f.columns[p].cents;
            put(area, cents(amount), layout_.firstColumnRight + 15 + p * layout_.columnStep, top + layout_.moneyLine,
                layout_.bodyFont, RIGHT, amount < 0 ? kNegative : kDefault);
        }
    } else {
        put(area, skat::text(TextKey::Liste_Keine_Abrechnung_Bierlachs),
            layout_.firstColumnRight + layout_.columnStep + 15, top + layout_.moneyLine - 2, layout_.bodyFont - 3,
            CENTRE, kInk);
    }
}

void LISTE_RENDERER::drawHighlight(VORDIX_ZEICHENBEREICH& area)
{
    // A negative or past-the-end highlightedRow_ draws nothing.
    if (!list_ || highlightedRow_ < 0 || highlightedRow_ >= list_->rowCount())
        return;
    const int height = viewHeight();
    area.setClip(0, layout_.headerHeight, layout_.sheetWidth, height - layout_.footerHeight - layout_.headerHeight);
    // The box is 16 units tall, starts one unit above the row's top and is inset one unit from
    // each side. The clip keeps it out of the header and footer.
    const RECTANGLE box{1, layout_.headerHeight + layout_.rowHeight * highlightedRow_ - 1, layout_.sheetWidth - 2, 16};
    VORDIX_AREA fill;
    fill.setColor(kHighlight.r, kHighlight.g, kHighlight.b);
    fill.opacity = 0.2f;
    fill.fillRect(area, box);
    VORDIX_LINE outline;
    outline.setColor(kHighlight.r, kHighlight.g, kHighlight.b);
    outline.drawRect(area, box);
    area.resetClip();
}
