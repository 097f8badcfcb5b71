#pragma once
// The score-sheet window: the fixed header (player names) and footer
// (totals, money) painted by the window itself, the rows in a scrolling view
// between them, a selection and a toolbar that starts, loads, continues,
// saves and prints lists and opens the selected game's history.

#include "skat/ui/FensterStiche.h"
#include "skat/ui/ListeRenderer.h"
#include "vordix/Fenster.h"
#include "vordix/View.h"

#include <functional>

class SKATTISCH;
struct VORDIX_MESSAGE;

// The scrolling rows of the sheet.
class LISTE_VORDIX_VIEW : public VORDIX_VIEW {
public:
    LISTE_VORDIX_VIEW();
    void draw(VORDIX_ZEICHENBEREICH& area) override;
    // Width 480; height of every row slot plus the renderer's header and
    // footer (none in rows mode).
    void fitToRows();

    const LISTE_RENDERER& renderer() const { return renderer_; }
    // Shows the list's rows (null: none).
    void attach(LISTE* list) { renderer_.attach(list); }
    void highlightRow(int row) { renderer_.setHighlightedRow(row); }

private:
    LISTE_RENDERER renderer_;
};

class FENSTER_LISTE : public VORDIX_FENSTER {
public:
    static constexpr int FORM_ID = 5;
    static constexpr int ACTION_NEW = 433;
    static constexpr int ACTION_LOAD = 434;
    static constexpr int ACTION_CONTINUE = 435;
    static constexpr int ACTION_SAVE = 436;
    static constexpr int ACTION_PRINT = 437;
    static constexpr int ACTION_HISTORY = 438;
    static constexpr int COMMAND_NEW_LIST = 460;
    static constexpr int COMMAND_LOAD_LIST = 461;
    static constexpr int COMMAND_CONTINUE_LIST = 462;
    static constexpr int COMMAND_SAVE_LIST = 469;
    // Header 72 + footer 103: the fixed part of the client height.
    static constexpr int FRAME_HEIGHT = 175;
    static constexpr int ROW_HEIGHT = 15;

    FENSTER_LISTE();
    ~FENSTER_LISTE() override;

    void create();
    void close() override;
    void onMessage(VORDIX_MESSAGE& message) override;
    void paint(VORDIX_ZEICHENBEREICH& area) override;

    // Shows the list in both renderers (null detaches). The list belongs to
    // the GUI thread: a table's own sheet is shown through showSheetOf.
    void attachList(LISTE* list);
    // Shows a copy of the table's score sheet taken under the table's lock
    // (null: none), read on the GUI thread without it: the game loop enters
    // games and a guest's worker replaces the sheet at any time. The history
    // window keeps the game it shows when that game is still in the copy.
    void showSheetOf(SKATTISCH* table);
    LISTE* shownList() const { return rows_.renderer().list(); }
    int selectedRow() const { return rows_.renderer().highlightedRow(); }

    void updateTitle();
    void refresh();
    void placeWindow();
    // At the work area's top left, as high as the whole window fits in it.
    void fitInto(const RECTANGLE& workArea);
    void selectRow(int row);
    void showSelectedHistory();
    // A client height the user dragged to, snapped to whole rows.
    static void snapHeight(int* width, int* height);
    static int snappedHeight(int height) { return ((height - FRAME_HEIGHT) / ROW_HEIGHT) * ROW_HEIGHT + FRAME_HEIGHT; }
    // Whether row i of the list can be replayed (all tricks, or a whole deal).
    static bool isReplayable(const LISTE& list, int row);

    // The client area's size range, set by create(): the sheet's width, from
    // three row slots to all of them high.
    struct SizeLimits {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };
    const SizeLimits& sizeLimits() const { return sizeLimits_; }

    // Where the toolbar's application commands (MESSAGE_COMMAND) go.
    void setCommandSink(std::function<void(VORDIX_MESSAGE&)> sink) { sendCommand_ = std::move(sink); }
    // The print command (by default the PDF score sheet in the user's viewer).
    void setPrinter(std::function<bool(const LISTE&)> print) { print_ = std::move(print); }

    // The window that replays the selected game.
    FENSTER_STICHE& historyWindow() { return tricks_; }
    // The scrolling rows between the fixed header and footer.
    LISTE_VORDIX_VIEW& rowsView() { return rows_; }
    // The renderer of the fixed header and footer.
    const LISTE_RENDERER& frameRenderer() const { return frame_; }

private:
    std::function<void(VORDIX_MESSAGE&)> sendCommand_;
    std::function<bool(const LISTE&)> print_;
    FENSTER_STICHE tricks_;
    LISTE_VORDIX_VIEW rows_;
    LISTE_RENDERER frame_;
    SizeLimits sizeLimits_;
    // The copy of the table's sheet that showSheetOf shows.
    LISTE tableSheet_;

    void pressAt(int y, bool doubleClick);
    // The row of the shown list under a client y, or -1 (header, footer,
    // past the last game).
    int rowAt(int y);
    // A press that selected a row: while the button stays down the
    // selection follows the pointer over the rows.
    bool dragging_ = false;
    void command(int id);
};
