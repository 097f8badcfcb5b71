#pragma once
// Paints a score sheet (LISTE) into a drawing area: the player names on the
// sheet's top image, one line per game (symbol, Spitzen, level crosses, game
// value, the declarer's running total and cross) on repeated row segments,
// and the footer with totals, the Seeger-Fabian figures and the money.
//
// Mode 0 draws everything, mode 1 only the rows (header and footer heights
// 0: the scrolling part of the score-sheet window), mode 2 only the header
// and the footer (the window's fixed frame). The list is attached from
// outside: setList(), then prepareList(); a list going away detaches
// itself through update().

#include "skat/engine/Liste.h"
#include "skat/engine/Observable.h"

#include <string>
#include <vector>

class VORDIX_VIEW_INTERFACE;
class VORDIX_ZEICHENBEREICH;
class VORDIX_TEXT;

// Where a score sheet's parts stand, in pixels and point sizes: three
// players' columns, or four (computed by the renderer for its list and mode).
struct SheetLayout {
    int sheetWidth = 480;
    int headerHeight = 72;
    int footerHeight = 103;
    int rowHeight = 15;
    int segmentHeight = 45;
    int baselineOffset = 13;
    int bodyFont = 12;
    int headerFont = 18;
    int headerBaseline = 33;
    int nameCentre[4] = {256, 340, 424, 0};
    int rowNumberRight = 18;
    int symbolCentre = 45;
    int spitzenWith = 64;
    int spitzenWithout = 81;
    int levelColumn[6] = {87, 99, 111, 123, 135, 147}; // Hand, Schn., Schn. ang., Schw., Schw. ang., Ouvert
    int valueWon = 183;
    int valueLost = 210;
    int firstColumnRight = 271;
    int columnStep = 84;
    int crossStart = 275;
    int lostCrossOffset = 12;
    int passedCross = 469;
    int labelColumn1 = 281;
    int labelColumn2 = 290;
    // Below the footer's top: the result's baseline in its box, and the
    // balance row's below the box, clear of the sheet's lower edge.
    int grandTotalLine = 64;
    int moneyLine = 80;
};

class LISTE_RENDERER : public OBSERVER {
public:
    enum Mode { MODE_ALL = 0, MODE_ROWS = 1, MODE_FRAME = 2 };
    static constexpr int MIN_ROW_SLOTS = 36;
    // The smallest size a long player name is written in.
    static constexpr int NAME_SMALLEST_FONT = 9;

    explicit LISTE_RENDERER(VORDIX_VIEW_INTERFACE* view = nullptr);
    ~LISTE_RENDERER() override;
    LISTE_RENDERER(const LISTE_RENDERER&) = delete;
    LISTE_RENDERER& operator=(const LISTE_RENDERER&) = delete;

    // The list is going away.
    void update(OBSERVABLE* source) override;
    virtual void setHighlightedRow(int row) { highlightedRow_ = row; }

    void computeLayout();
    // Row slots of the sheet: the list's rows, at least 36.
    int rowCapacity() const;
    // Paints the sheet for the current mode; the view's height decides how
    // many rows fit.
    void draw(VORDIX_ZEICHENBEREICH& area);
    // Watches the attached list (after setList).
    void prepareList();
    // Detaches from the list (no repaint).
    void detach();
    // Shows the list and watches it instead of the one before (null: none).
    void attach(LISTE* list);

    // One text a row writes: where, how large, aligned how (0 left,
    // 1 centred, 2 right) and in which colour (thousandths).
    struct RowText {
        std::wstring text;
        int x = 0;
        int y = 0;
        int size = 0;
        int align = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
    };
    // The texts of row i (0-based) on the given baseline, as drawRow writes
    // them; the game's symbol is drawn besides. Needs an attached list and
    // the layout of computeLayout.
    std::vector<RowText> rowTexts(int i, int y) const;

    // Where the parts stand, for the attached list and the mode.
    const SheetLayout& layout() const { return layout_; }
    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }
    // The attached list (not owned; watched after prepareList()).
    LISTE* list() const { return list_; }
    void setList(LISTE* list) { list_ = list; }
    int highlightedRow() const { return highlightedRow_; }
    // Height to draw for when the view reports none (off-screen pictures).
    void setFallbackHeight(int height) { fallbackHeight_ = height; }

private:
    int viewHeight() const;
    void drawName(VORDIX_ZEICHENBEREICH& area, const std::wstring& name, int centre);
    void drawRow(VORDIX_ZEICHENBEREICH& area, int row, int y);
    void drawFooter(VORDIX_ZEICHENBEREICH& area, int top);
    void drawHighlight(VORDIX_ZEICHENBEREICH& area);
    SheetLayout layout_;
    Mode mode_ = MODE_ALL;
    VORDIX_VIEW_INTERFACE* view_ = nullptr; // not owned
    LISTE* list_ = nullptr;                 // not owned
    int highlightedRow_ = -1;
    int fallbackHeight_ = 0;
    LISTE* observed_ = nullptr;
};
