/*
 * Runs the score-sheet window: the window paints the fixed header and footer through a frame-mode
 * renderer, and a rows-mode renderer draws the games in a scroll area between them. attachList
 * points both renderers at the same list. The platform-window calls in updateTitle, placeWindow,
 * fitInto and selectRow act only once create has opened the window. Presses, drags and the Up and
 * Down keys move the selection held by the rows renderer, and each change enables or disables the
 * history action and repaints. Toolbar actions go out through the command sink or the print
 * function, or open the history window on the selected row.
 */
#include "skat/ui/FensterListe.h"

#include "skat/app/PdfExport.h"
#include "skat/app/SkatText.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Message.h"
#include "vordix/Screen.h"

LISTE_VORDIX_VIEW::LISTE_VORDIX_VIEW() : renderer_(this) { renderer_.setMode(LISTE_RENDERER::MODE_ROWS); }

void LISTE_VORDIX_VIEW::draw(VORDIX_ZEICHENBEREICH& area) { renderer_.draw(area); }

void LISTE_VORDIX_VIEW::fitToRows()
{
    renderer_.computeLayout();
    const SheetLayout& layout = renderer_.layout();
    // The height is every row slot plus the renderer's header and footer; for example, 40 slots of
    // 15 give 600.
    resize(480, layout.rowHeight * renderer_.rowCapacity() + layout.headerHeight + layout.footerHeight);
}

FENSTER_LISTE::FENSTER_LISTE() : print_(printScoreSheetForUser), frame_(this)
{
    frame_.setMode(LISTE_RENDERER::MODE_FRAME);
}

FENSTER_LISTE::~FENSTER_LISTE() = default;

void FENSTER_LISTE::create()
{
    frame_.computeLayout();
    auto imp = implementor();
    if (!imp)
        return;
    imp->createFromForm(FORM_ID);
    markOpen();
    const SheetLayout& layout = frame_.layout();
    SizeLimits& limits = sizeLimits_;
    // Equal minimum and maximum width keep the window from being resized sideways: the sheet's
    // width plus a metric the platform reports.
    limits.minWidth = limits.maxWidth = layout.sheetWidth + imp->getSystemMetric();
    // The smallest client shows three rows (45 pixels) between the header and footer.
    limits.minHeight = 3 * ROW_HEIGHT + layout.footerHeight + layout.headerHeight;
    limits.maxHeight = ROW_HEIGHT * frame_.rowCapacity() + layout.footerHeight + layout.headerHeight;
    imp->setFixedSize(limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    updateTitle();
    imp->setSizingHandler(&FENSTER_LISTE::snapHeight);
    placeWindow();
    imp->enableAction(ACTION_HISTORY, false);
    rows_.fitToRows();
    // The scroll area leaves the header's height above and the footer's below it, where paint
    // draws the frame renderer's parts.
    imp->embedInScrollArea(&rows_, 0, layout.headerHeight, 0, layout.footerHeight);
    tricks_.create();
}

void FENSTER_LISTE::close()
{
    tricks_.close();
    VORDIX_FENSTER::close();
}

void FENSTER_LISTE::attachList(LISTE* list)
{
    rows_.attach(list);
    frame_.attach(list);
    if (list)
        list->setOwnerWindow(this);
    if (isOpen()) {
        updateTitle();
        // Selecting the current row again re-evaluates the history action against the new list and
        // repaints.
        selectRow(selectedRow());
    }
}

void FENSTER_LISTE::showSheetOf(SKATTISCH* table)
{
    if (!table) {
        attachList(nullptr);
        return;
    }
    // The history may show a row of the old copy, which the new copy
    // replaces: the same game (its deal) in the same row is shown again.
    const VERLAUF_RENDERER& history = tricks_.history();
    // The history's entry counts only if it still points into the current copy at a valid index.
    // It is read before copySheetOf overwrites that copy, after which the pointer says nothing.
    const int historyRow = history.entry() && history.entryIndex() >= 0 && history.entryIndex() < tableSheet_.rowCount()
                                   && history.entry() == &tableSheet_.rowAt(history.entryIndex())
                               ? history.entryIndex()
                               : -1;
    const KARTENVERTEILUNG historyDeal = historyRow >= 0 ? history.entry()->deal : KARTENVERTEILUNG();
    copySheetOf(*table, tableSheet_);
    // The open and save dialogs of the table's sheet stand over this window.
    table->sheet().setDialogOwner(this);
    // The game is shown again only when the new copy still holds a row there with the same deal.
    if (historyRow >= 0 && historyRow < tableSheet_.rowCount() && tableSheet_.rowAt(historyRow).deal == historyDeal)
        tricks_.showListGame(tableSheet_, historyRow);
    // Attached after the copy, so both renderers and the title see the new sheet.
    attachList(&tableSheet_);
}

void FENSTER_LISTE::updateTitle()
{
    const LISTE* list = shownList();
    std::wstring title =
        skat::text(list && list->isNetworkSheet() ? TextKey::Fenstername_Netzwerkliste : TextKey::Fenstername_Liste);
    if (list && !list->file().name().empty())
        title += L" - " + list->file().name();
    if (isOpen() && implementor())
        implementor()->setTitle(title);
}

void FENSTER_LISTE::refresh()
{
    rows_.fitToRows();
    updateRect(0, 0, -1, -1);
    rows_.updateRect(0, 0, -1, -1);
}

void FENSTER_LISTE::placeWindow()
{
    if (!isOpen())
        return;
    // Without a screen implementor the window stays at the origin.
    move(0, 0);
    VORDIX_SCREEN_imp* screen = VORDIX_SCREEN::instance().implementor();
    if (!screen)
        return;
    fitInto(screen->getWorkArea());
}

void FENSTER_LISTE::fitInto(const RECTANGLE& work)
{
    auto imp = implementor();
    if (!isOpen() || !imp)
        return;
    move(work.x, work.y);
    resize(work.width, work.height);
    // The size is the client's; the toolbar and the frame come on top, and
    // the whole window has to stay above the screen's lower edge.
    const RECTANGLE outer = imp->getFrameGeometry();
    const RECTANGLE client = imp->mapToGlobal();
    // The overhead is the toolbar and frame above the client. For example, with a work height of
    // 710 and an overhead of 60, the client snaps from 650 to 640: (650−175)/15 = 31 rows, and
    // 31·15 + 175 = 640.
    const int overhead = outer.height - client.height;
    if (overhead > 0 && outer.height > work.height)
        resize(client.width, snappedHeight(work.height - overhead));
}

bool FENSTER_LISTE::isReplayable(const LISTE& list, int row)
{
    if (row < 0 || row >= list.rowCount())
        return false;
    const EIN_SPIEL& game = list.rowAt(row);
    // Double-click and Enter ask for all ten tricks, but the history action is also enabled for a
    // game that has only a valid deal.
    return game.trickCount() == 10 || game.deal.isValid();
}

void FENSTER_LISTE::selectRow(int row)
{
    rows_.highlightRow(row);
    const LISTE* list = shownList();
    if (isOpen() && implementor())
        implementor()->enableAction(ACTION_HISTORY, list && isReplayable(*list, row));
    refresh();
}

void FENSTER_LISTE::showSelectedHistory()
{
    LISTE* list = shownList();
    const int row = selectedRow();
    if (!list || row < 0 || row >= list->rowCount())
        return;
    tricks_.showListGame(*list, row);
    tricks_.show();
}

void FENSTER_LISTE::snapHeight(int*, int* height)
{
    // The width is left as dragged, and a null height is ignored.
    if (height)
        *height = snappedHeight(*height);
}

void FENSTER_LISTE::paint(VORDIX_ZEICHENBEREICH& area) { frame_.draw(area); }

int FENSTER_LISTE::rowAt(int y)
{
    const LISTE* list = shownList();
    int offset = 0;
    // The visible rectangle's y is the scroll offset, so subtracting its negation adds it. For
    // example, with a 72-pixel header, 30 pixels scrolled and y = 100, the count is 58, which is
    // row 3.
    if (implementor())
        offset = -implementor()->getVisibleRect(&rows_).y;
    const int inRows = y - frame_.layout().headerHeight - offset;
    if (inRows <= 0 || !list)
        return -1;
    // Footer clicks are not rows_.
    const RECTANGLE client = mapToGlobal();
    if (client.height > 0 && y >= client.height - frame_.layout().footerHeight)
        return -1;
    // The fixed ROW_HEIGHT divides the rows, not the renderer's layout.
    const int row = inRows / ROW_HEIGHT;
    return row < list->rowCount() ? row : -1;
}

void FENSTER_LISTE::pressAt(int y, bool doubleClick)
{
    dragging_ = false;
    const int pressed = rowAt(y);
    if (pressed < 0)
        return;
    const int before = selectedRow();
    if (doubleClick) {
        if (before != pressed)
            selectRow(pressed);
        // Here rowAt found a row, so a list is shown; only games with all ten tricks open the
        // history.
        if (shownList()->rowAt(pressed).trickCount() == 10)
            showSelectedHistory();
        return;
    }
    // A press on the selected row deselects it; a press on another row
    // selects that one, and dragging moves the selection.
    selectRow(before == pressed ? -1 : pressed);
    // Dragging follows only a press that selected a new row, not one that deselected.
    dragging_ = before != pressed;
}

void FENSTER_LISTE::command(int id)
{
    auto send = [this](int commandId) {
        VORDIX_MESSAGE message(MESSAGE_COMMAND);
        message.commandId = commandId;
        // Without a sink the command is dropped.
        if (sendCommand_)
            sendCommand_(message);
    };
    switch (id) {
    case ACTION_NEW: send(COMMAND_NEW_LIST); break;
    case ACTION_LOAD: send(COMMAND_LOAD_LIST); break;
    case ACTION_CONTINUE: send(COMMAND_CONTINUE_LIST); break;
    case ACTION_SAVE: send(COMMAND_SAVE_LIST); break;
    case ACTION_PRINT:
        if (shownList() && print_)
            print_(*shownList());
        break;
    case ACTION_HISTORY: showSelectedHistory(); break;
    default: break;
    }
}

void FENSTER_LISTE::onMessage(VORDIX_MESSAGE& message)
{
    switch (message.kind) {
    case MESSAGE_MOUSE_PRESS:
    case MESSAGE_DOUBLE_CLICK: pressAt(message.y, message.kind == MESSAGE_DOUBLE_CLICK); break;
    case MESSAGE_MOUSE_MOVE:
        if (dragging_) {
            const int row = rowAt(message.y);
            if (row >= 0 && row != selectedRow())
                selectRow(row);
        }
        break;
    case MESSAGE_MOUSE_RELEASE: dragging_ = false; break;
    case MESSAGE_KEY: {
        const LISTE* list = shownList();
        if (!list || list->rowCount() == 0)
            break;
        const int selected = selectedRow();
        // Enter acts like a double-click on the selected row.
        if (message.keyCode == 13) {
            if (selected >= 0 && selected < list->rowCount() && list->rowAt(selected).trickCount() == 10)
                showSelectedHistory();
        } else if (message.keyCode == 200) {
            // Up goes to the row above, stopping at 0; with nothing selected (−1) it selects row
            // 0.
            selectRow(selected - 1 > 0 ? selected - 1 : 0);
        } else if (message.keyCode == 201) {
            // Down goes to the row below, stopping at the last row; from −1 it selects row 0.
            selectRow(selected + 1 < list->rowCount() - 1 ? selected + 1 : list->rowCount() - 1);
        }
        break;
    }
    case MESSAGE_COMMAND: command(message.commandId); break;
    case MESSAGE_CLOSE:
        // Closing hides the platform window and leaves the list and the history window as they
        // were.
        if (isOpen() && implementor())
            implementor()->hide();
        break;
    case MESSAGE_RESIZE: refresh(); break;
    default: break;
    }
}
