// The score-sheet window and the game-history window on the offscreen
// platform: snapped heights, selection by pointer and keys, the toolbar, a
// row opening its game's history, and what the history shows of a game.

#include "skat/app/Bilder.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterListe.h"
#include "skat/ui/ListeRenderer.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/app/pdf_test_sheets.h"
#include "tests/support/ChangeSettings.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/score_sheet_games.h"
#include "tests/ui/table_access.h"
#include "vordix/Bitmap.h"
#include "vordix/Message.h"
#include "vordix/Text.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"
#include "vordix/Zeichenbereich.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/WinBitmap.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the rows of the sheet write, read back where no screen is: the
// number, Kontra, Spitzen, the level crosses, the value in its won or lost
// column, the declarer's points and cross, and a passed game's cross.
TEST(ScoreSheetRows, EachRowWritesItsGameInItsColumns)
{
    USER_PREFS& prefs = USER_PREFS::instance();
    const int scoring = prefs.settings().scoring;
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.scoring = SCORING_CLASSIC; });
    LISTE sheet;
    sheet.setPlaces(3);
    // Seat 1 (column 0): clubs with 3, Schneider, 60.
    sheet.insertRow(sheettest::playedClubsGame());
    // Seat 2 (column 1): hearts hand without 2, lost 60, Kontra by seat 1.
    sheet.insertRow(pdftest::rowOf({GAME_HEARTS, 2, -60, WIN_LEVEL_HAND, 0, -2, true, 1}));
    sheet.insertRow(pdftest::passedInRow());
    // Seat 0 (column 2): null ouvert hand, 59: no Spitzen, Hand and Ouvert.
    sheet.insertRow(pdftest::rowOf({GAME_NULL, 0, 59, WIN_LEVEL_OUVERT_HAND}));
    LISTE_RENDERER renderer;
    renderer.setList(&sheet);
    renderer.setMode(LISTE_RENDERER::MODE_ROWS);
    renderer.computeLayout();

    constexpr std::array<int, 3> INK{546, 437, 8}, RED{410, 0, 0}, BLACK{0, 0, 0};
    struct Written {
        std::wstring text;
        int x, dy, size, align;
        std::array<int, 3> colour;
        bool operator==(const Written&) const = default;
    };
    const std::wstring kontra = skat::text(TextKey::Element_Kontra);
    const std::vector<Written> expected[] = {
        {{L"1", 18, 0, 10, 2, INK},
         {L"3", 64, 0, 12, 2, BLACK},
         {L"X", 99, 0, 12, 0, INK},
         {L"60", 183, 0, 12, 2, BLACK},
         {L"60", 271, 0, 12, 2, BLACK},
         {L"X", 275, 0, 12, 0, INK}},
        {{L"2", 18, 0, 10, 2, INK},
         {kontra, 219, -2, 10, 0, INK},
         {L"2", 81, 0, 12, 2, BLACK},
         {L"X", 87, 0, 12, 0, INK},
         {L"60", 210, 0, 12, 2, RED},
         {L"-60", 355, 0, 12, 2, RED},
         {L"X", 371, 0, 12, 0, RED}},
        {{L"3", 18, 0, 10, 2, INK},
         {L"X", 472, 0, 9, 1, INK},
         {skat::text(TextKey::Liste_Eingepasst), 31, 0, 10, 0, INK}},
        {{L"4", 18, 0, 10, 2, INK},
         {L"X", 87, 0, 12, 0, INK},
         {L"X", 147, 0, 12, 0, INK},
         {L"59", 183, 0, 12, 2, BLACK},
         {L"59", 439, 0, 12, 2, BLACK},
         {L"X", 443, 0, 12, 0, INK}},
        {{L"5", 18, 0, 10, 2, INK}}, // an empty slot shows its number only
    };
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const int y = renderer.layout().baselineOffset + renderer.layout().rowHeight * row;
        std::vector<Written> written;
        for (const LISTE_RENDERER::RowText& t : renderer.rowTexts(row, y))
            written.push_back({t.text, t.x, t.y - y, t.size, t.align, {t.red, t.green, t.blue}});
        EXPECT_EQ(written, expected[row]);
    }
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.scoring = scoring; });
}

TEST(ScoreSheetHeight, SnapsToWholeRowsBetweenHeaderAndFooter)
{
    struct Case {
        int dragged, snapped;
    };
    const Case cases[] = {{175, 175}, {189, 175}, {190, 190}, {220, 220},
                          {234, 220}, {600, 595}, {714, 700}, {715, 715}};
    for (const Case& c : cases) {
        int width = 480, height = c.dragged;
        FENSTER_LISTE::snapHeight(&width, &height);
        EXPECT_EQ(height, c.snapped) << c.dragged;
        EXPECT_EQ(width, 480);
        EXPECT_EQ((height - 175) % 15, 0);
    }
}

class ScoreSheetWindow : public FormTestSuite {
protected:
    void SetUp() override
    {
        sheet = std::make_unique<LISTE>();
        sheet->setPlaces(3);
        sheet->setPlayerNames({L"Torvo", L"Kazzle", L"Brummo", L""});
        sheet->insertRow(sheettest::playedClubsGame());         // row 0: played out
        sheet->insertRow(pdftest::passedInRow());               // row 1: passed, no deal
        sheet->insertRow(pdftest::rowOf({GAME_CLUBS, 2, -48})); // row 2
        window = std::make_unique<FENSTER_LISTE>();
        window->setCommandSink([this](VORDIX_MESSAGE& m) { commands.push_back(m.commandId); });
        window->setPrinter([this](const LISTE& list) {
            printed.push_back(&list);
            return true;
        });
        window->create();
        window->attachList(sheet.get());
        window->show();
        window->resize(window->sizeLimits().minWidth, 400);
        QTest::qWait(20);
    }

    void TearDown() override
    {
        window->close();
        window.reset();
    }

    void send(FrameworkMessageKind kind, int y = 0, int key = 0, int command = 0)
    {
        VORDIX_MESSAGE m(kind);
        m.x = 100;
        m.y = y;
        m.keyCode = key;
        m.commandId = command;
        window->onMessage(m);
    }
    // The sheet's rows as the rows renderer draws them on an off-screen
    // canvas, with the given row highlighted (-1: none).
    QImage paintRows(int highlighted = -1, LISTE_RENDERER::Mode mode = LISTE_RENDERER::MODE_ROWS)
    {
        LISTE_RENDERER renderer;
        renderer.setMode(mode);
        renderer.setList(sheet.get());
        const int height = 15 * 36 + (mode == LISTE_RENDERER::MODE_ROWS ? 0 : 72 + 103);
        renderer.setFallbackHeight(height);
        renderer.setHighlightedRow(highlighted);
        VORDIX_BITMAP canvas;
        VORDIX_ZEICHENBEREICH area(&canvas, 480, height);
        area.beginPaint();
        renderer.draw(area);
        area.endPaint();
        renderer.setList(nullptr);
        auto* imp = dynamic_cast<WIN_BITMAP*>(canvas.implementor());
        return imp && imp->image() ? imp->image()->convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // A press in the middle of row r of the sheet (client coordinates).
    void pressRow(int r, FrameworkMessageKind kind = MESSAGE_MOUSE_PRESS) { send(kind, 72 + 15 * r + 7); }

    bool historyEnabled()
    {
        auto* host = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
        auto* action = host->findChild<QAction*>(QStringLiteral("Liste_TB_Verlauf"));
        return action && action->isEnabled();
    }

    std::unique_ptr<LISTE> sheet;
    std::unique_ptr<FENSTER_LISTE> window;
    std::vector<int> commands;
    std::vector<const LISTE*> printed;
};

TEST_F(ScoreSheetWindow, ClientAreaKeepsTheSheetWidthAndRowLimits)
{
    EXPECT_EQ(window->sizeLimits().minHeight, 220);
    EXPECT_EQ(window->sizeLimits().maxHeight, 715);
    EXPECT_EQ(window->sizeLimits().minWidth, window->sizeLimits().maxWidth);
    EXPECT_GE(window->sizeLimits().minWidth, 480);
    // The rows view holds 36 slots until the list is longer.
    EXPECT_EQ(window->rowsView().mapToGlobal().height, 15 * 36);
}

// On a 1024 x 768 screen the whole window, toolbar and frame included,
// stays above the lower edge, with whole rows; a taller screen gives it
// all its rows.
TEST_F(ScoreSheetWindow, TheWholeWindowFitsTheScreensWorkArea)
{
    struct Case {
        RECTANGLE work;
        int clientHeight; // 0: whatever fits
    };
    const Case cases[] = {{{0, 0, 1024, 768}, 0}, {{0, 0, 1280, 1024}, 715}, {{0, 24, 1920, 1056}, 715}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work.height);
        window->fitInto(c.work);
        QTest::qWait(20);
        const RECTANGLE outer = window->implementor()->getFrameGeometry();
        const RECTANGLE client = window->mapToGlobal();
        EXPECT_EQ(outer.y, c.work.y);
        EXPECT_LE(outer.y + outer.height, c.work.y + c.work.height);
        EXPECT_EQ(FENSTER_LISTE::snappedHeight(client.height), client.height);
        if (c.clientHeight)
            EXPECT_EQ(client.height, c.clientHeight);
        else
            EXPECT_GT(outer.y + outer.height + FENSTER_LISTE::ROW_HEIGHT, c.work.y + c.work.height)
                << "no room for one row more is wasted";
    }
}

// Escape hides the sheet and the history window as their frames' close
// buttons would (the menu shows them again), wherever the focus is: on the
// table of rows or on the toolbar.
TEST_F(ScoreSheetWindow, EscapeHidesTheSheetAndTheHistory)
{
    for (const bool onToolbar : {false, true}) {
        SCOPED_TRACE(onToolbar ? "focus on the toolbar" : "focus on the client");
        window->implementor()->show();
        pressRow(0, MESSAGE_DOUBLE_CLICK);
        for (VORDIX_FENSTER* shown : std::initializer_list<VORDIX_FENSTER*>{&window->historyWindow(), window.get()}) {
            ASSERT_TRUE(shown->implementor()->isVisible());
            auto* frame = dynamic_cast<WIN_FENSTER*>(shown->implementor().get());
            ASSERT_NE(frame, nullptr);
            QWidget* target = frame->clientWidget();
            if (onToolbar)
                if (auto* toolbar = frame->findChild<QToolBar*>())
                    target = toolbar;
            QTest::keyClick(target, Qt::Key_Escape);
            EXPECT_FALSE(shown->implementor()->isVisible());
            EXPECT_TRUE(shown->isOpen()) << "hidden, not closed";
        }
    }
}

TEST_F(ScoreSheetWindow, PressesSelectAndDeselectRows)
{
    struct Step {
        int y;        // client y of the press
        int selected; // selection afterwards
    };
    const Step steps[] = {
        {30, -1},               // header: nothing
        {72 + 15 * 2 + 7, 2},   // row 3
        {72 + 15 * 0 + 3, 0},   // another row moves the selection
        {72 + 15 * 0 + 10, -1}, // the selected row again deselects
        {72 + 15 * 10 + 7, -1}, // an empty slot below the last game
        {72 + 15 * 1 + 7, 1},
        {50, 1}, // header again: unchanged
    };
    for (const Step& s : steps) {
        send(MESSAGE_MOUSE_PRESS, s.y);
        EXPECT_EQ(window->selectedRow(), s.selected) << "press at " << s.y;
    }
}

// Dragging with the button held moves the selection over the rows; a move
// without the button, or a drag that began on the selected row (which that
// press deselected), selects nothing. Also with the pointer's real events.
TEST_F(ScoreSheetWindow, PressAndDragMovesTheSelection)
{
    auto rowY = [](int r) { return 72 + 15 * r + 7; };
    send(MESSAGE_MOUSE_PRESS, rowY(0));
    EXPECT_EQ(window->selectedRow(), 0);
    send(MESSAGE_MOUSE_MOVE, rowY(1));
    EXPECT_EQ(window->selectedRow(), 1);
    send(MESSAGE_MOUSE_MOVE, 30); // over the header: unchanged
    EXPECT_EQ(window->selectedRow(), 1);
    send(MESSAGE_MOUSE_MOVE, rowY(2));
    send(MESSAGE_MOUSE_RELEASE, rowY(2));
    EXPECT_EQ(window->selectedRow(), 2);
    send(MESSAGE_MOUSE_MOVE, rowY(0)); // the button is up
    EXPECT_EQ(window->selectedRow(), 2);
    send(MESSAGE_MOUSE_PRESS, rowY(2)); // the selected row: deselected
    send(MESSAGE_MOUSE_MOVE, rowY(1));
    send(MESSAGE_MOUSE_RELEASE, rowY(1));
    EXPECT_EQ(window->selectedRow(), -1);

    // The pointer's events on the rows view.
    auto* host = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    window->implementor()->show();
    QTest::qWait(20);
    ClientFenster* client = host->clientWidget();
    QWidget* target = client->childAt(QPoint(100, rowY(0)));
    ASSERT_NE(target, nullptr);
    auto mouse = [&](QEvent::Type type, int row, Qt::MouseButtons held) {
        const QPoint at = target->mapFrom(client, QPoint(100, rowY(row)));
        QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    mouse(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    mouse(QEvent::MouseMove, 2, Qt::LeftButton);
    EXPECT_EQ(window->selectedRow(), 2);
    mouse(QEvent::MouseButtonRelease, 2, Qt::NoButton);
    mouse(QEvent::MouseMove, 1, Qt::NoButton);
    EXPECT_EQ(window->selectedRow(), 2);
}

// A real click lands on the scrolling rows view; the row under it counts
// the scroll offset in.
TEST_F(ScoreSheetWindow, ClicksOnTheScrolledRowsSelectTheRowUnderThePointer)
{
    auto* host = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    window->resize(window->sizeLimits().minWidth, 220);
    QTest::qWait(20);
    auto* area = host->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(15);
    QTest::qWait(20);
    ClientFenster* client = host->clientWidget();
    const QPoint at(100, 72 + 7); // the first visible row: row 2 of the sheet
    QWidget* target = client->childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(client, at));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(client, at));
    EXPECT_EQ(window->selectedRow(), 1);
}

// The highlight box of the selected row, drawn by the rows renderer on an
// off-screen canvas: only a row of the list gets one.
TEST_F(ScoreSheetWindow, OnlyARowOfTheListIsHighlighted)
{
    const QColor outline(120, 84, 0); // the highlight colour
    auto outlined = [&](const QImage& image, int row) {
        const QColor c = image.pixelColor(240, 15 * row - 1);
        return std::abs(c.red() - outline.red()) < 3 && std::abs(c.green() - outline.green()) < 3
               && std::abs(c.blue() - outline.blue()) < 3;
    };
    const QImage none = paintRows(-1);
    ASSERT_FALSE(none.isNull());
    EXPECT_FALSE(outlined(none, 2));
    EXPECT_TRUE(outlined(paintRows(2), 2));
    // Row 5 is an empty slot: nothing to highlight.
    EXPECT_EQ(paintRows(5), none);
}

// The game column shows the suit as the chosen card set does: the clubs
// game of the first row is an acorn with the German cards.
TEST_F(ScoreSheetWindow, SuitsAreShownInTheChosenCardFamily)
{
    // The colours of the symbol in the game column of row 0.
    auto colours = [](const QImage& image) {
        int acorn = 0, black = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 31; x <= 59; ++x) {
                const QColor c = image.pixelColor(x, y);
                acorn += c.red() > 110 && c.red() < 190 && c.green() > 60 && c.green() < 130 && c.blue() < 70;
                black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
            }
        return std::pair{acorn, black};
    };
    USER_PREFS& prefs = USER_PREFS::instance();
    const std::wstring chosen = prefs.cardSetName();
    prefs.setCardSetName(skat::text(TextKey::Kartenset_Franzosisch));
    const auto [frenchAcorn, frenchBlack] = colours(paintRows());
    prefs.setCardSetName(skat::text(TextKey::Kartenset_Deutsch));
    const auto [germanAcorn, germanBlack] = colours(paintRows());
    prefs.setCardSetName(chosen);
    EXPECT_GT(frenchBlack, 20) << "a black clubs symbol";
    EXPECT_EQ(frenchAcorn, 0);
    EXPECT_GT(germanAcorn, 20) << "a brown acorn";
    EXPECT_LT(germanBlack, frenchBlack / 2);
}

TEST_F(ScoreSheetWindow, UpAndDownKeysMoveTheSelectionWithinTheRows)
{
    struct Step {
        int key, selected;
    };
    const Step steps[] = {{200, 0}, {201, 1}, {201, 2}, {201, 2}, {200, 1}, {200, 0}, {200, 0}};
    for (const Step& s : steps) {
        send(MESSAGE_KEY, 0, s.key);
        EXPECT_EQ(window->selectedRow(), s.selected);
    }
    window->selectRow(-1);
    send(MESSAGE_KEY, 0, 201);
    EXPECT_EQ(window->selectedRow(), 0);
}

TEST_F(ScoreSheetWindow, HistoryActionOnlyForReplayableGames)
{
    window->selectRow(0);
    EXPECT_TRUE(historyEnabled());
    window->selectRow(1);
    EXPECT_FALSE(historyEnabled());
    window->selectRow(-1);
    EXPECT_FALSE(historyEnabled());
}

// A long name (29 characters typed, 32 from a network table) stays in its
// player's column, and a passed-in game's cross stays in the narrow last
// column, inside the sheet's red margin; the row says it was passed in.
TEST_F(ScoreSheetWindow, LongNamesAndAPassedInGameStayInTheirColumns)
{
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), false));
    sheet->setPlayerNames({L"Torvo Kazzle Brummo Ueberlang", L"Abcdefghijklmnopqrstuvwxyz123456", L"Brummo", L""});
    const QImage drawn = paintRows(-1, LISTE_RENDERER::MODE_ALL);
    SKAT_TEXT::installInstance(nullptr);
    ASSERT_FALSE(drawn.isNull());
    auto isInk = [](QRgb c) { return QColor(c).lightness() < 150; };
    auto inkIn = [&](int left, int right, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += isInk(drawn.pixel(x, y)) ? 1 : 0;
        return count;
    };
    // The names' band: each name between its column's rules (the columns
    // meet halfway between two names' centres), the first clear of the
    // sheet's title.
    const SheetLayout layout = [] {
        LISTE_RENDERER r;
        return r.layout();
    }();
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const int centre = layout.nameCentre[p];
        const int left = centre - layout.columnStep / 2;
        EXPECT_EQ(inkIn(left - 2, left + 2, 0, 46), 0) << "written across the column's left rule";
        EXPECT_GT(inkIn(left + 2, left + layout.columnStep - 2, 0, 46), 0) << "the name is written";
    }
    constexpr int MARGIN = 477; // the sheet's red margin line
    EXPECT_EQ(inkIn(layout.nameCentre[2] + layout.columnStep / 2 - 2, MARGIN, 0, 46), 0) << "past the last column";
    // Row 2 (index 1) is passed in: nothing right of the red margin line.
    const int rowTop = 72 + 15;
    EXPECT_GT(inkIn(layout.passedCross - 2, MARGIN, rowTop, rowTop + 15), 0) << "the passed-in cross";
    EXPECT_EQ(inkIn(MARGIN, 480, rowTop, rowTop + 15), 0) << "the cross runs over the margin";
    EXPECT_GT(inkIn(layout.symbolCentre - 14, layout.valueLost, rowTop, rowTop + 15), 0) << "passed in, in words";
}

// On the smallest screen the sheet's window, filled with a whole list, ends
// with the balance row whole: below the result's box (no amount written
// over its lower rule) and clear of the window's lower edge, in both
// languages and with each way of scoring (Bierlachs writes its note there).
TEST_F(ScoreSheetWindow, TheBalanceRowStandsBelowTheResultAndClearOfTheLowerEdge)
{
    constexpr int MARGIN = 6;
    USER_PREFS& prefs = USER_PREFS::instance();
    const USER_PREFS::Settings saved = prefs.settings();
    LISTE full;
    full.setPlaces(3);
    full.insertRow(sheettest::playedClubsGame());
    pdftest::fillSheet(full, 3, 35, 11);
    full.setPlayerNames({L"Torvo", L"Kazzle", L"Brummo", L""});
    window->attachList(&full);
    window->fitInto({0, 0, 800, 600});
    auto* host = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    ASSERT_NE(host, nullptr);
    const SheetLayout& layout = window->frameRenderer().layout();
    for (const bool english : {false, true})
        for (const Scoring scoring : {SCORING_CLASSIC, SCORING_SEEGER_FABIAN, SCORING_BIERLACHS}) {
            SCOPED_TRACE(testing::Message() << (english ? "English, " : "German, ") << "scoring " << scoring);
            SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
            testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) {
                s.scoring = scoring;
                s.tariff = 0.5f;
            });
            window->refresh();
            QTest::qWait(20);
            const QImage sheet = host->clientWidget()->grab().toImage();
            ASSERT_GT(sheet.height(), layout.headerHeight + layout.footerHeight);
            EXPECT_LE(host->frameGeometry().bottom(), 600);
            auto isInk = [](QRgb c) { return QColor(c).lightness() < 150; };
            auto isRule = [](QRgb c) {
                return qBlue(c) > qRed(c) + 40 && QColor(c).lightness() >= 140 && QColor(c).lightness() < 200;
            };
            // Inside the sheet's side margins (red lines) only.
            const int left = 8;
            const int right = layout.sheetWidth - 8;
            int lowest = 0;
            for (int y = sheet.height() - MARGIN; y < sheet.height(); ++y)
                for (int x = left; x < right; ++x)
                    if (isInk(sheet.pixel(x, y)))
                        lowest = std::max(lowest, y);
            EXPECT_EQ(lowest, 0) << "written " << sheet.height() - lowest << " px above the lower edge";
            // The result's box: its lowest rule across the players' columns.
            const int columnsLeft = layout.firstColumnRight - layout.columnStep + 6;
            int rule = -1;
            for (int y = sheet.height() - 1; y >= sheet.height() - layout.footerHeight && rule < 0; --y) {
                int lined = 0;
                for (int x = columnsLeft; x < right; ++x)
                    lined += isRule(sheet.pixel(x, y)) || isInk(sheet.pixel(x, y)) ? 1 : 0;
                if (lined * 10 >= (right - columnsLeft) * 7)
                    rule = y;
            }
            ASSERT_GE(rule, 0) << "the result's box";
            int over = 0;
            for (int x = columnsLeft; x < right; ++x)
                over += isInk(sheet.pixel(x, rule)) ? 1 : 0;
            EXPECT_EQ(over, 0) << "points written over the box's rule";
            int below = 0;
            for (int y = rule + 1; y < sheet.height(); ++y)
                for (int x = left; x < right; ++x)
                    below += isInk(sheet.pixel(x, y)) ? 1 : 0;
            EXPECT_GT(below, 0) << "the balance row stands below the box";
        }
    SKAT_TEXT::installInstance(nullptr);
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s = saved; });
    window->attachList(sheet.get());
}

// An empty sheet with no game running: only a new list and opening one can
// act. The other buttons are switched off (the game history first, as there
// is no game to show; the program switches off continuing, saving and
// printing) and look it, pale as their grey labels, while the two that act
// show their pictures strong; a click on a switched-off one does nothing.
TEST_F(ScoreSheetWindow, AnEmptySheetsButtonsThatCannotActAreSwitchedOffAndLookIt)
{
    LISTE empty;
    empty.setPlaces(3);
    empty.setPlayerNames({L"Torvo", L"Kazzle", L"Brummo", L""});
    window->selectRow(0);
    window->attachList(&empty);
    for (const int id : {FENSTER_LISTE::ACTION_CONTINUE, FENSTER_LISTE::ACTION_SAVE, FENSTER_LISTE::ACTION_PRINT})
        window->implementor()->enableAction(id, false);
    QTest::qWait(20);
    auto* host = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    ASSERT_NE(host, nullptr);
    auto* bar = host->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    const struct {
        const char* action;
        bool acts;
    } buttons[] = {{"Liste_TB_Neu", true},        {"Liste_TB_Laden", true},    {"Liste_TB_Fortsetzen", false},
                   {"Liste_TB_Speichern", false}, {"Liste_TB_Verlauf", false}, {"Liste_TB_Drucken", false}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.action);
        auto* action = host->findChild<QAction*>(QString::fromLatin1(b.action));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), b.acts);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        // The darkest point of the picture, which stands centred above the
        // label.
        const QImage shown = button->grab().toImage();
        const QSize icon = bar->iconSize();
        int darkest = 255;
        for (int y = 0; y < std::min(shown.height(), icon.height()); ++y)
            for (int x = (shown.width() - icon.width()) / 2; x < (shown.width() + icon.width()) / 2; ++x)
                darkest = std::min(darkest, QColor(shown.pixel(x, y)).lightness());
        if (b.acts)
            EXPECT_LT(darkest, 110) << "a button that acts shows its picture strong";
        else
            EXPECT_GE(darkest, 140) << "a switched-off button's picture is pale";
    }
    QTest::mouseClick(bar->widgetForAction(host->findChild<QAction*>(QStringLiteral("Liste_TB_Verlauf"))),
                      Qt::LeftButton);
    EXPECT_FALSE(window->historyWindow().implementor()->isVisible());
    EXPECT_EQ(window->historyWindow().history().entry(), nullptr);
    window->attachList(sheet.get());
}

TEST_F(ScoreSheetWindow, DoubleClickOnAPlayedGameOpensItsHistory)
{
    pressRow(1, MESSAGE_DOUBLE_CLICK); // passed game: no history
    EXPECT_EQ(window->historyWindow().history().entry(), nullptr);
    pressRow(0, MESSAGE_DOUBLE_CLICK);
    EXPECT_EQ(window->selectedRow(), 0);
    EXPECT_EQ(window->historyWindow().history().entry(), &sheet->rowAt(0));
    EXPECT_EQ(window->historyWindow().history().pile().trickCount(), 10);
    EXPECT_TRUE(window->historyWindow().implementor()->isVisible());
}

TEST_F(ScoreSheetWindow, EnterAndTheToolbarOpenTheSelectedHistory)
{
    window->selectRow(0);
    send(MESSAGE_KEY, 0, 13);
    EXPECT_EQ(window->historyWindow().history().entry(), &sheet->rowAt(0));

    window->historyWindow().showListGame(*sheet, 2);
    send(MESSAGE_COMMAND, 0, 0, FENSTER_LISTE::ACTION_HISTORY);
    EXPECT_EQ(window->historyWindow().history().entry(), &sheet->rowAt(0));
}

// The history window's replay actions hand the shown stored game to the
// table server, and only a game that can be played again.
TEST_F(ScoreSheetWindow, HistoryReplaysOnlyAReplayableStoredGame)
{
    struct Recorder : TRICKS_WINDOW_COMMANDS {
        void repeatTableGame() override { calls.push_back({"repeat", nullptr}); }
        void replayStoredGame(const EIN_SPIEL& g) override { calls.push_back({"replay", &g}); }
        void playGivenGame(const EIN_SPIEL& g) override { calls.push_back({"given", &g}); }
        std::vector<std::pair<std::string, const EIN_SPIEL*>>& calls;
        explicit Recorder(std::vector<std::pair<std::string, const EIN_SPIEL*>>& c) : calls(c) { }
    };
    std::vector<std::pair<std::string, const EIN_SPIEL*>> calls;
    FENSTER_STICHE& tricks = window->historyWindow();
    tricks.replaceCommands(std::make_unique<Recorder>(calls));
    auto* host = dynamic_cast<WIN_FENSTER*>(tricks.implementor().get());
    auto enabled = [host](const char* name) {
        auto* action = host->findChild<QAction*>(QString::fromLatin1(name));
        return action && action->isEnabled();
    };
    auto command = [&tricks](int id) {
        VORDIX_MESSAGE m(MESSAGE_COMMAND);
        m.commandId = id;
        tricks.onMessage(m);
    };

    tricks.showListGame(*sheet, 2); // booked without cards
    EXPECT_FALSE(enabled("Verlauf_TB_Spielen"));
    EXPECT_FALSE(enabled("Verlauf_TB_Nachspielen"));
    command(FENSTER_STICHE::ACTION_REPEAT);
    command(FENSTER_STICHE::ACTION_REPLAY_FREE);
    EXPECT_TRUE(calls.empty());

    tricks.showListGame(*sheet, 0); // played out
    EXPECT_TRUE(enabled("Verlauf_TB_Spielen"));
    EXPECT_TRUE(enabled("Verlauf_TB_Nachspielen"));
    EXPECT_FALSE(enabled("Verlauf_TB_Editor")); // no card-deal editor yet
    command(FENSTER_STICHE::ACTION_REPEAT);
    command(FENSTER_STICHE::ACTION_REPLAY_FREE);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("replay"), static_cast<const EIN_SPIEL*>(&sheet->rowAt(0))));
    EXPECT_EQ(calls[1], std::make_pair(std::string("given"), static_cast<const EIN_SPIEL*>(&sheet->rowAt(0))));
}

// At a network table the history offers no "Wiederholen" for a game of that
// table (the running one, or a row of its sheet), as its settlement panel
// does not: repeating it would end the network game for everyone. Games of
// the user's own table, and a network sheet opened at it, are repeated.
TEST_F(ScoreSheetWindow, TheHistoryRepeatsNoGameOfANetworkTable)
{
    struct Recorder : TRICKS_WINDOW_COMMANDS {
        void repeatTableGame() override { ++calls; }
        void replayStoredGame(const EIN_SPIEL&) override { ++calls; }
        int& calls;
        explicit Recorder(int& c) : calls(c) { }
    };
    int calls = 0;
    FENSTER_STICHE& tricks = window->historyWindow();
    tricks.replaceCommands(std::make_unique<Recorder>(calls));
    auto* host = dynamic_cast<WIN_FENSTER*>(tricks.implementor().get());
    const auto repeatOffered = [&] {
        const bool enabled = host->findChild<QAction*>(QStringLiteral("Verlauf_TB_Spielen"))->isEnabled();
        const int before = calls;
        VORDIX_MESSAGE m(MESSAGE_COMMAND);
        m.commandId = FENSTER_STICHE::ACTION_REPEAT;
        tricks.onMessage(m);
        EXPECT_EQ(calls > before, enabled) << "the command does what the button shows";
        return enabled;
    };
    LISTE networkSheet;
    networkSheet.makeNetworkSheet();
    networkSheet.setPlayerNames({L"Hanna", L"Anna", L"Bert", L""});
    networkSheet.insertRow(sheettest::playedClubsGame());

    SKATTISCH_SERVER own;
    SKATTISCH_CLIENT guest;
    SKATTISCH_SERVER hosted;
    for (int slot : {1, 2})
        hosted.setPlayer(slot, PLAYER_KIND_REMOTE);
    const struct {
        const char* name;
        SKATTISCH& table;
        bool repeated;
    } cases[] = {{"the user's own table", own, true}, {"a guest", guest, false}, {"the host", hosted, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installTableServer(std::make_shared<FixedTableAccess>(c.table));
        tricks.refresh(c.table);
        EXPECT_EQ(repeatOffered(), c.repeated) << "the table's game";
        tricks.showListGame(networkSheet, 0);
        EXPECT_EQ(repeatOffered(), c.repeated) << "a row of the network sheet";
        tricks.showListGame(*sheet, 0);
        EXPECT_TRUE(repeatOffered()) << "a row of the user's own list";
    }
    installTableServer(nullptr);
}

// An exercise is shown under its exercise number, or handed to the table
// server to be played as an exercise; a row outside the list does neither.
TEST_F(ScoreSheetWindow, ExercisesAreShownUnderTheirNumberOrPlayedAsExercises)
{
    struct Recorder : TRICKS_WINDOW_COMMANDS {
        void playExercise(const EIN_SPIEL& g) override { played.push_back(&g); }
        std::vector<const EIN_SPIEL*>& played;
        explicit Recorder(std::vector<const EIN_SPIEL*>& p) : played(p) { }
    };
    std::vector<const EIN_SPIEL*> played;
    FENSTER_STICHE& tricks = window->historyWindow();
    tricks.replaceCommands(std::make_unique<Recorder>(played));
    auto* host = dynamic_cast<WIN_FENSTER*>(tricks.implementor().get());
    ASSERT_NE(host, nullptr);

    tricks.showExercise(*sheet, 0);
    EXPECT_EQ(tricks.history().entry(), &sheet->rowAt(0));
    EXPECT_EQ(host->windowTitle().toStdWString(), skat::formatText(TextKey::Verlauf_Titel_Uebungspartie, {1}));
    EXPECT_TRUE(played.empty()) << "showing an exercise does not play it";

    tricks.showExerciseForReplay(*sheet, 2);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], &sheet->rowAt(2));

    for (int outside : {-1, sheet->rowCount()}) {
        tricks.showExercise(*sheet, outside);
        tricks.showExerciseForReplay(*sheet, outside);
    }
    EXPECT_EQ(tricks.history().entry(), &sheet->rowAt(0));
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(ScoreSheetWindow, ToolbarSendsTheApplicationCommandsAndPrints)
{
    for (int id : {433, 434, 435, 436, 437, 999})
        send(MESSAGE_COMMAND, 0, 0, id);
    EXPECT_EQ(commands, (std::vector<int>{460, 461, 462, 469}));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], sheet.get());

    window->attachList(nullptr);
    send(MESSAGE_COMMAND, 0, 0, 437);
    EXPECT_EQ(printed.size(), 1u); // no list, nothing to print
}

TEST_F(ScoreSheetWindow, AListGoingAwayLeavesBothRenderersEmpty)
{
    pressRow(0, MESSAGE_DOUBLE_CLICK);
    sheet.reset();
    EXPECT_EQ(window->shownList(), nullptr);
    EXPECT_EQ(window->frameRenderer().list(), nullptr);
    EXPECT_EQ(window->historyWindow().history().entry(), nullptr);
    pressRow(0); // must not touch the old list
    EXPECT_EQ(window->rowsView().renderer().rowCapacity(), 36);
}

// The window shows a copy of a table's sheet taken at each refresh: what the
// game loop enters meanwhile shows at the next one, the history window stays
// on the game it shows while that game keeps its row, and the copy outlives
// the table.
TEST_F(ScoreSheetWindow, ATablesSheetIsShownAsACopyTakenAtEachRefresh)
{
    auto table = std::make_unique<SKATTISCH_SERVER>();
    table->changeState([](TableState& state) {
        state.sheet.insertRow(sheettest::playedClubsGame());
        state.sheet.insertRow(pdftest::passedInRow());
    });
    window->showSheetOf(table.get());
    const LISTE* shown = window->shownList();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, table->readState([](const TableState& state) { return &state.sheet; }));
    EXPECT_EQ(shown->rowCount(), 2);
    pressRow(0, MESSAGE_DOUBLE_CLICK);
    ASSERT_EQ(window->historyWindow().history().entry(), &shown->rowAt(0));

    table->changeState([](TableState& state) { state.sheet.insertRow(pdftest::rowOf({GAME_CLUBS, 2, -48})); });
    EXPECT_EQ(shown->rowCount(), 2) << "the game loop's row shows at the next refresh";
    window->showSheetOf(table.get());
    EXPECT_EQ(window->shownList()->rowCount(), 3);
    EXPECT_EQ(window->historyWindow().history().entry(), &window->shownList()->rowAt(0))
        << "the history stays on its game";
    EXPECT_EQ(window->historyWindow().history().pile().trickCount(), 10);

    // Another game in that row: the history has nothing to show.
    table->changeState([](TableState& state) {
        state.sheet.reset();
        state.sheet.insertRow(pdftest::rowOf({GAME_CLUBS, 2, -48}));
    });
    window->showSheetOf(table.get());
    EXPECT_EQ(window->shownList()->rowCount(), 1);
    EXPECT_EQ(window->historyWindow().history().entry(), nullptr);

    table.reset();
    EXPECT_EQ(window->shownList()->rowCount(), 1);
    ASSERT_EQ(window->selectedRow(), 0) << "the selection stays over the refreshes";
    pressRow(0); // reads the copy, not the table that went away
    EXPECT_EQ(window->selectedRow(), -1);
    window->showSheetOf(nullptr);
    EXPECT_EQ(window->shownList(), nullptr);
}

// At a network table the history names the players who sat at it, not
// the ones this program's user named for its own games: a game of the
// network sheet by the sheet's names, the running game by the table's; a
// game of the user's own list keeps the user's names.
TEST_F(ScoreSheetWindow, TheHistoryAtANetworkTableNamesItsPlayers)
{
    const auto savedNames = USER_PREFS::instance().settings().playerNames;
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {L"Hanna", L"Kazzle", L"Brummo", L""};
    });
    const auto game = sheettest::playedClubsGame(); // seat 1 forehand, seat 0 did not bid
    SKATTISCH_SERVER table;
    for (int slot : {1, 2})
        table.setPlayer(slot, PLAYER_KIND_REMOTE);
    table.playerInSlot(1)->setHeldName(L"Anna");
    table.playerInSlot(2)->setHeldName(L"Bert");
    table.changeState([&game](TableState& state) {
        state.sheet.makeNetworkSheet();
        state.sheet.setPlayerNames({L"Hanna", L"Anna", L"Bert", L""});
        state.sheet.insertRow(std::make_unique<EIN_SPIEL>(*game));
        state.cards.pile = game->pile;
        state.record = game->record;
    });
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    const VERLAUF_RENDERER& history = window->historyWindow().history();

    window->showSheetOf(&table);
    pressRow(0, MESSAGE_DOUBLE_CLICK);
    ASSERT_NE(history.entry(), nullptr);
    auto lines = history.bidLines();
    EXPECT_EQ(lines[SEAT_2], L"Anna (MH) reizt bis 33.");
    EXPECT_EQ(lines[SEAT_0], L"Bert (HH) reizt nicht.");
    EXPECT_EQ(lines[SEAT_1], L"Hanna (VH) reizt bis 36.");

    window->historyWindow().refresh(table);
    ASSERT_TRUE(history.showsTableGame());
    lines = history.bidLines();
    EXPECT_EQ(lines[SEAT_2], L"Anna (MH) reizt bis 33.");
    EXPECT_EQ(lines[SEAT_0], L"Bert (HH) reizt nicht.");

    window->attachList(sheet.get());
    pressRow(0, MESSAGE_DOUBLE_CLICK);
    lines = history.bidLines();
    EXPECT_EQ(lines[SEAT_2], L"Kazzle (MH) reizt bis 33.");
    EXPECT_EQ(lines[SEAT_0], L"Brummo (HH) reizt nicht.");
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playerNames = savedNames; });
}

// The history's texts in German from the program's text file.
class GameHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        WIN_FILEPATH::setProgramFolder(WIN_FILEPATH::fromFsPath(SKAT_BINARY_DIR "/skat/windows"));
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), false));
    }
    void TearDown() override
    {
        SKAT_TEXT::installInstance(nullptr);
        WIN_FILEPATH::setProgramFolder(L"");
    }
};

TEST_F(GameHistory, BidLinesGameLineAndRunningPoints)
{
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {L"Du", L"Links", L"Rechts", L""};
    });
    auto game = sheettest::playedClubsGame();
    VERLAUF_RENDERER r;
    r.showListEntry(game.get(), 0, 0);
    const auto lines = r.bidLines();
    ASSERT_EQ(lines.size(), 3u);
    // Seat 1 is forehand and "Du"; seat 0 ("Rechts") never bid.
    EXPECT_EQ(lines[1], L"Du (VH) reizt bis 36.");
    EXPECT_EQ(lines[2], L"Links (MH) reizt bis 33.");
    EXPECT_EQ(lines[0], L"Rechts (HH) reizt nicht.");
    EXPECT_EQ(r.gameLine(), L"spielt Kreuz");

    const auto running = r.runningPoints();
    ASSERT_EQ(running.declarer.size(), 10u);
    EXPECT_EQ(running.declarer.back(), 95);
    EXPECT_EQ(running.defenders.back(), 15);
    EXPECT_EQ(running.declarerMark, 8); // 50 after trick 7, 68 after trick 8
    EXPECT_EQ(running.defendersMark, 0);
}

// The head of each seat's column in either language: the declarer's name
// followed by the game, a defender's name only; the user is named as the
// bid lines name him, whoever declares.
TEST_F(GameHistory, HeadLinesSayWhoPlaysInBothLanguages)
{
    auto game = sheettest::playedClubsGame();
    const struct {
        bool english;
        Seat declarer;
        std::array<std::wstring, 3> heads;
    } cases[] = {
        {false, SEAT_1, {L"Brummo", L"Torvo spielt Kreuz", L"Kazzle"}},
        {false, SEAT_2, {L"Brummo", L"Torvo", L"Kazzle spielt Kreuz"}},
        {true, SEAT_1, {L"Brummo", L"Torvo plays Clubs", L"Kazzle"}},
        {true, SEAT_0, {L"Brummo plays Clubs", L"Torvo", L"Kazzle"}},
    };
    for (const auto& c : cases) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), c.english));
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
            s.playerNames = {L"Torvo", L"Kazzle", L"Brummo", L""};
        });
        SPIELSTRUCT record = game->record;
        record.ALLEIN = c.declarer;
        VERLAUF_RENDERER r;
        r.copyGame(game->pile, record);
        const auto bids = r.bidLines();
        for (int seat = 0; seat < 3; ++seat) {
            const std::wstring head = r.headLine(seat);
            EXPECT_EQ(head, c.heads[static_cast<std::size_t>(seat)]) << c.english << " seat " << seat;
            const std::wstring name = head.substr(0, head.find(L' '));
            EXPECT_EQ(bids[static_cast<std::size_t>(seat)].rfind(name + L" (", 0), 0u)
                << "one name for the seat: " << vordix::toUtf8(bids[static_cast<std::size_t>(seat)]);
        }
    }
}

// Before the first trick the line under the bidding names who plays, as the
// columns' heads do once the tricks come.
TEST_F(GameHistory, TheAnnouncedGameBeforeTheFirstTrickNamesItsDeclarer)
{
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {L"Torvo", L"Kazzle", L"Brummo", L""};
    });
    STAPEL noTrick;
    noTrick.setVh(SEAT_1);
    const struct {
        GameType type;
        int declarer;
        const wchar_t* line;
    } cases[] = {
        {GAME_GRAND, SEAT_2, L"Kazzle spielt Grand"},
        {GAME_GRAND, SEAT_1, L"Torvo spielt Grand"},
        {GAME_NONE, SEAT_0, L"Noch kein Spiel angesagt."},
    };
    for (const auto& c : cases) {
        SPIELSTRUCT record;
        record.SPIELART = SPIELART(c.type, 0);
        record.ALLEIN = static_cast<Seat>(c.declarer);
        VERLAUF_RENDERER r;
        r.copyGame(noTrick, record);
        EXPECT_EQ(r.announcementLine(), c.line);
    }
}

TEST_F(GameHistory, NoAnnouncedGameAndNoPointsForNullOrRamsch)
{
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {L"Du", L"Links", L"Rechts", L""};
    });
    auto game = sheettest::playedClubsGame();
    VERLAUF_RENDERER r;
    SPIELSTRUCT none = game->record;
    none.SPIELART = SPIELART(GAME_NONE, 0);
    r.copyGame(game->pile, none);
    EXPECT_EQ(r.gameLine(), L"Noch kein Spiel angesagt.");
    none.SPIELART = SPIELART(GAME_GRAND, 2);
    none.KONTRA = true;
    none.KONTRA_WER = 0;
    none.RE = true;
    r.copyGame(game->pile, none);
    EXPECT_EQ(r.gameLine(), L"spielt Grand Hand, Kontra von Rechts, Re");
    for (GameType type : {GAME_NULL, GAME_RAMSCH}) {
        SPIELSTRUCT record = game->record;
        record.SPIELART = SPIELART(type, 0);
        r.copyGame(game->pile, record);
        const auto running = r.runningPoints();
        EXPECT_TRUE(running.declarer.empty());
        EXPECT_EQ(running.declarerMark + running.defendersMark, 0);
    }
}

// With names of nine letters and a long game, the declarer's line at the
// head of the columns ends inside the view, in either language.
TEST_F(GameHistory, TheDeclarersLineEndsInsideTheView)
{
    WIN_IMPLEMENTORFACTORY::installDefault(); // drawn by the platform's text and bitmap
    const auto savedNames = USER_PREFS::instance().settings().playerNames;
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {L"Kazzlebum", L"Torvoline", L"Brummolix", L""};
    });
    auto game = sheettest::playedClubsGame();
    SPIELSTRUCT record = game->record;
    record.SPIELART = SPIELART(GAME_CLUBS, 4);
    record.KONTRA = true;
    record.KONTRA_WER = 2;
    record.RE = true;
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        for (int forehand = 0; forehand < 3; ++forehand) {
            SCOPED_TRACE(forehand);
            STAPEL pile = game->pile;
            pile.setVh(static_cast<Seat>(forehand));
            VERLAUF_RENDERER r;
            r.copyGame(pile, record);
            VORDIX_BITMAP canvas;
            VORDIX_ZEICHENBEREICH area(&canvas, 480, VERLAUF_RENDERER::HEIGHT);
            area.beginPaint();
            r.draw(area);
            area.endPaint();
            auto* imp = dynamic_cast<WIN_BITMAP*>(canvas.implementor());
            ASSERT_TRUE(imp && imp->image());
            const QImage drawn = imp->image()->convertToFormat(QImage::Format_RGB32);
            int light = 0, edge = 0;
            for (int y = 88; y < 152; ++y)
                for (int x = 0; x < 480; ++x)
                    if (QColor(drawn.pixel(x, y)).lightness() > 200)
                        (x >= 474 ? edge : light) += 1;
            EXPECT_GT(light, 0) << "the head lines are drawn";
            EXPECT_EQ(edge, 0) << "a head line runs to the view's right edge";
        }
    }
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playerNames = savedNames; });
}

// Names of 50 characters (as many as the settings take): a bid line that
// would reach the skat grows smaller, then its name ends in an ellipsis;
// the value it bid stays whole, in both languages.
TEST_F(GameHistory, ALongNameIsCutInTheBidLineNotTheValue)
{
    WIN_IMPLEMENTORFACTORY::installDefault();
    const auto savedNames = USER_PREFS::instance().settings().playerNames;
    const std::wstring fifty = L"Maximilian-Alexander von Hohenzollern-Sigmaringen!";
    ASSERT_EQ(fifty.size(), 50u);
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
        s.playerNames = {fifty, fifty, fifty, L""};
    });
    auto game = sheettest::playedClubsGame();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        VERLAUF_RENDERER r;
        r.showListEntry(game.get(), 0, 0);
        const auto lines = r.bidLines();
        for (int seat = 0; seat < 3; ++seat) {
            const std::wstring& whole = lines[static_cast<std::size_t>(seat)];
            const std::wstring after = whole.substr(fifty.size()); // " (VH) reizt bis 36."
            VORDIX_TEXT text;
            r.fitBidLine(text, seat);
            EXPECT_TRUE(text.text.ends_with(L"\u2026" + after)) << vordix::toUtf8(text.text);
            int width = 0, height = 0;
            text.measureText(width, height);
            EXPECT_LE(25 + width, 223) << "the line ends before the skat";
        }
    }
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playerNames = savedNames; });
}

// The running game's history keeps the skat as dealt apart from the cards
// the declarer put away, at every step of taking and pushing.
TEST_F(GameHistory, TheTablesDealtSkatAndTheCardsPutAway)
{
    SKATTISCH_SERVER table;
    const SPIELKARTEN cards = table.changeState([](TableState& state) {
        state.cards.reset();
        state.cards.pile.setVh(SEAT_1);
        state.cards.deal();
        return state.cards;
    });
    const SKAT dealt = cards.skat;
    ASSERT_TRUE(dealt.isComplete());
    std::vector<CardId> held;
    for (CardId id : cards.deck)
        if (cards.hands[SEAT_1].hasCard(id))
            held.push_back(id);
    ASSERT_EQ(held.size(), 10u);
    const SKAT laid(held[0], held[1]);
    VERLAUF_RENDERER r;

    table.setCurrentIndex(STATE_REIZEN);
    r.loadFromTable(table);
    EXPECT_EQ(r.skatAsDealt().cardSet(), dealt.cardSet());
    EXPECT_EQ(r.pile().skat().cardSet(), 0u);

    table.setCurrentIndex(STATE_SPIEL_ANSAGEN);
    table.changeState([&dealt](TableState& state) {
        state.cards.takeSkatCard(SEAT_1, dealt.cardId(1));
        state.cards.takeSkatCard(SEAT_1, dealt.cardId(2));
    });
    r.loadFromTable(table);
    EXPECT_EQ(r.skatAsDealt().cardSet(), dealt.cardSet()) << "taken up, the skat is still the one dealt";

    table.changeState([&laid](TableState& state) { state.cards.pushSkat(SEAT_1, laid); });
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    r.loadFromTable(table);
    EXPECT_EQ(r.skatAsDealt().cardSet(), dealt.cardSet()) << "the cards put away are not the skat dealt";
    EXPECT_EQ(r.pile().skat().cardSet(), laid.cardSet());

    // Before the deal the history shows no skat.
    table.setCurrentIndex(STATE_ABHEBEN_UND_GEBEN);
    r.loadFromTable(table);
    EXPECT_EQ(r.skatAsDealt().cardSet(), 0u);
}

TEST_F(GameHistory, SixtyExactlyMarksOnlyTheDefenders)
{
    // Both parties end on exactly 60 (the skat holds no points): the
    // defenders' last trick is marked, the declarer (who needs 61) never.
    STAPEL pile;
    pile.setVh(SEAT_1);
    pile.setSkat(SKAT(42, 41));
    struct Trick {
        CardId cards[3];
        Party party;
        int declarer, defenders; // running totals afterwards
    };
    const Trick tricks[] = {
        {{18, 17, 11}, PARTY_DECLARER, 21, 0},   {{28, 27, 21}, PARTY_DECLARER, 42, 0},
        {{38, 37, 31}, PARTY_DEFENDERS, 42, 21}, {{48, 47, 43}, PARTY_DEFENDERS, 42, 42},
        {{16, 26, 36}, PARTY_DECLARER, 54, 42},  {{15, 25, 35}, PARTY_DEFENDERS, 54, 51},
        {{14, 23, 33}, PARTY_DECLARER, 56, 51},  {{24, 22, 32}, PARTY_DEFENDERS, 56, 53},
        {{46, 13, 12}, PARTY_DECLARER, 60, 53},  {{34, 44, 45}, PARTY_DEFENDERS, 60, 60},
    };
    for (const Trick& t : tricks) {
        STICH trick;
        for (CardId id : t.cards)
            trick.addCard(id);
        pile.addToParty(t.party, trick, SEAT_1, t.party == PARTY_DECLARER ? SEAT_1 : SEAT_2);
    }
    SPIELSTRUCT record;
    record.ALLEIN = 1;
    record.SPIELART = SPIELART(GAME_GRAND, 0);
    VERLAUF_RENDERER r;
    r.copyGame(pile, record);
    const auto running = r.runningPoints();
    ASSERT_EQ(running.declarer.size(), 10u);
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(running.declarer[n], tricks[n].declarer) << n + 1;
        EXPECT_EQ(running.defenders[n], tricks[n].defenders) << n + 1;
    }
    EXPECT_EQ(running.declarerMark, 0);
    EXPECT_EQ(running.defendersMark, 10);
}

} // namespace

// Pictures for the documentation, taken only when SKAT_SCREENSHOT_DIR names
// a folder (scripts/score-sheet-screenshots.sh runs this under Xvfb in
// either language).
namespace {

TEST_F(ScoreSheetWindow, ScreenshotsOfEachModeAndAHistory)
{
    const char* folder = std::getenv("SKAT_SCREENSHOT_DIR");
    if (!folder)
        GTEST_SKIP() << "SKAT_SCREENSHOT_DIR not set";
    const bool english = std::getenv("SKAT_SCREENSHOT_ENGLISH") != nullptr;
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
    BILDER::instance().initialize();
    USER_PREFS& prefs = USER_PREFS::instance();
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) {
        s.playerNames = english ? std::array<std::wstring, 4>{L"You", L"Left", L"Right", L""}
                                : std::array<std::wstring, 4>{L"Du", L"Links", L"Rechts", L""};
    });
    const std::string suffix = english ? "-en" : "";
    // The forms take their English texts from the program's translation.
    QTranslator translator;
    if (english) {
        ASSERT_TRUE(translator.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    auto shot = std::make_unique<FENSTER_LISTE>();
    shot->setPrinter([](const LISTE&) { return true; });
    shot->create();
    shot->show();

    LISTE full;
    full.setPlaces(3);
    full.insertRow(sheettest::playedClubsGame());
    pdftest::fillSheet(full, 3, 35, 11);
    full.setPlayerNames(
        {prefs.settings().playerNames[0], prefs.settings().playerNames[1], prefs.settings().playerNames[2], L""});
    shot->attachList(&full);
    shot->updateTitle();
    shot->resize(shot->sizeLimits().minWidth, 715);
    auto* host = dynamic_cast<WIN_FENSTER*>(shot->implementor().get());
    const struct {
        Scoring scoring;
        const char* name;
    } modes[] = {{SCORING_CLASSIC, "classic"},
                 {SCORING_SEEGER_FABIAN, "seeger-fabian"},
                 {SCORING_BIERLACHS, "bierlachs"}};
    for (const auto& mode : modes) {
        testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) {
            s.scoring = mode.scoring;
            s.tariff = 0.5f;
        });
        shot->selectRow(mode.scoring == SCORING_CLASSIC ? 0 : -1);
        QTest::qWait(50);
        const std::string file = std::string(folder) + "/score-sheet-" + mode.name + suffix + ".png";
        EXPECT_TRUE(host->grab().save(QString::fromStdString(file)));
    }
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) { s.scoring = SCORING_SEEGER_FABIAN; });
    if (!english) {
        LISTE four;
        pdftest::fillSheet(four, 4, 36, 5);
        shot->attachList(&four);
        shot->selectRow(-1);
        QTest::qWait(50);
        EXPECT_TRUE(host->grab().save(QString::fromStdString(std::string(folder) + "/score-sheet-4-players.png")));
        shot->attachList(&full);
    }
    shot->selectRow(0);
    shot->showSelectedHistory();
    QTest::qWait(50);
    auto* history = dynamic_cast<WIN_FENSTER*>(shot->historyWindow().implementor().get());
    EXPECT_TRUE(history->grab().save(QString::fromStdString(std::string(folder) + "/game-history" + suffix + ".png")));

    // A passed-in game between played ones, a long typed name and the 32
    // characters a network table sends; the history of a game whose
    // declarer has a name of nine letters, with Kontra and Re.
    LISTE passed;
    passed.setPlaces(3);
    auto kontra = sheettest::playedClubsGame();
    kontra->record.SPIELART = SPIELART(GAME_CLUBS, 4);
    kontra->record.KONTRA = true;
    kontra->record.KONTRA_WER = 2;
    kontra->record.RE = true;
    passed.insertRow(std::move(kontra));
    passed.insertRow(pdftest::passedInRow());
    passed.insertRow(pdftest::rowOf({GAME_HEARTS, 2, -60, WIN_LEVEL_HAND, 0, -2, true, 1}));
    passed.insertRow(pdftest::passedInRow());
    passed.setPlayerNames({L"Kazzlebum", english ? L"Sir Torvo of Kazzle-Brummoland" : L"Torvo von Kazzle-Brummohausen",
                           L"Brummo-Abcdefghijklmnopqrstuvwxy", L""});
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) {
        s.scoring = SCORING_CLASSIC;
        s.playerNames = {L"Kazzlebum", passed.playerNames()[1], passed.playerNames()[2], L""};
    });
    shot->historyWindow().implementor()->hide();
    shot->attachList(&passed);
    shot->resize(shot->sizeLimits().minWidth, 400);
    shot->selectRow(-1);
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(
        QString::fromStdString(std::string(folder) + "/score-sheet-passed-in-long-name" + suffix + ".png")));
    shot->selectRow(0);
    shot->showSelectedHistory();
    QTest::qWait(50);
    EXPECT_TRUE(history->grab().save(
        QString::fromStdString(std::string(folder) + "/game-history-long-name" + suffix + ".png")));
    // Names of 50 characters, as many as the settings take: the bid lines
    // end their names in an ellipsis, never their values.
    testsupport::changeSettings(prefs, [&](USER_PREFS::Settings& s) {
        s.playerNames = {L"Maximilian-Alexander von Hohenzollern-Sigmaringen!",
                         L"Friederike Charlotte Wilhelmine Schwarzenbergerin!",
                         L"Konstantin-Bartholomäus Freiherr von Übermühlenau!", L""};
    });
    shot->historyWindow().implementor()->hide();
    shot->selectRow(0);
    shot->showSelectedHistory();
    QTest::qWait(50);
    EXPECT_TRUE(history->grab().save(
        QString::fromStdString(std::string(folder) + "/game-history-50-character-names" + suffix + ".png")));
    shot->attachList(&full);
    shot->close();
    shot.reset();
    QCoreApplication::removeTranslator(&translator);
    SKAT_TEXT::installInstance(nullptr);
}

} // namespace
