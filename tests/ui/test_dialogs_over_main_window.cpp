// Message boxes and the program's dialogs open centred over the main window
// and whole inside the screen's work area: on the smallest screen the
// program takes and on a large one, with the window in a corner of the
// screen or in full screen, and whatever place a dialog had on another
// screen before. The offscreen platform takes its screen's size when it
// starts, so each screen is a child process of its own.

#include "skat/app/Bilder.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/TableServices.h"
#include "skat/ui/DialogEinstellungen.h"
#include "skat/ui/DialogImagePicker.h"
#include "skat/ui/DialogJaNein.h"
#include "skat/ui/FensterListe.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterStiche.h"
#include "skat/ui/FensterVerteilen.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/SeatPictures.h"
#include "tests/support/ChangeSettings.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/table_access.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/Preference.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/FullScreenWindow.h"
#include "vordix/windows/QtFileDialogs.h"
#include "vordix/windows/QtMessageSink.h"
#include "vordix/windows/WinDialog.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinPreference.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class QuietShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE&) override { }
    void shutdown() override { }
};

// Waits for the modal dialog that `open` runs, notes its frame and closes it.
QRect frameOfModal(const std::function<void()>& open)
{
    QRect frame;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        frame = modal->frameGeometry();
        poll.stop();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    poll.start();
    open();
    return frame;
}

// What is wrong with a dialog's frame over the main window's on a screen's
// work area: empty when it lies whole inside and centred (to a pixel).
std::string placementFault(const QRect& dialog, const QRect& window, const QRect& work)
{
    if (dialog.isEmpty())
        return "never shown";
    std::string fault;
    if (!work.contains(dialog))
        fault += "outside the work area; ";
    const QPoint off = dialog.center() - window.center();
    if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1)
        fault += "off the window's middle by " + std::to_string(off.x()) + "," + std::to_string(off.y());
    return fault;
}

} // namespace

class DialogsOverTheMainWindow : public FormTestSuite {
protected:
    void SetUp() override
    {
        if (!std::getenv("SKAT_DIALOG_SCREEN_CHILD"))
            GTEST_SKIP() << "runs only as a child process with a screen of its size";
        vordix::setMessageSink(std::make_shared<QtMessageSink>());
        installTableServices(services);
        USER_PREFS::destroyInstance();
        USER_PREFS::instance().load();
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 0; });
        BILDER::instance().initialize();
        server->table.standardSeating();
        installTableServer(server);
        window = std::make_unique<FENSTER_SKAT>(shell);
        ASSERT_NE(openTableWindow(*window), nullptr);
        QTest::qWait(20);
    }

    void TearDown() override
    {
        window.reset();
        installTableServer(nullptr);
        installTableServices(nullptr);
        USER_PREFS::destroyInstance();
        vordix::setMessageSink(nullptr);
    }

    QWidget* mainWindow() const { return dynamic_cast<WIN_FENSTER*>(window->implementor().get()); }

    struct Place {
        const char* name;
        std::function<void()> arrange;
    };
    // Where the main window's menu bar shows on the screen.
    QRect menuBarOnScreen() const
    {
        for (const QMenuBar* bar : mainWindow()->findChildren<QMenuBar*>())
            if (bar->isVisible())
                return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        return {};
    }

    void leaveFullScreen() const
    {
        auto* full = dynamic_cast<FullScreenWindow*>(mainWindow());
        if (full && full->isInFullScreen()) {
            full->toggleFullScreen();
            QTRY_VERIFY_WITH_TIMEOUT(!full->isInFullScreen(), 5000);
        }
    }

    // The main window in two corners of the work area, then in full screen.
    std::vector<Place> windowPlaces() const
    {
        QWidget* main = mainWindow();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        return {
            {"windowed, upper-left corner", [=] { main->move(work.topLeft()); }},
            {"windowed, lower-right corner",
             [=] {
                 main->move(work.right() + 1 - main->frameGeometry().width(),
                            work.bottom() + 1 - main->frameGeometry().height());
             }},
            {"full screen",
             [=] {
                 auto* full = dynamic_cast<FullScreenWindow*>(main);
                 full->toggleFullScreen();
                 QTRY_VERIFY_WITH_TIMEOUT(full->isInFullScreen(), 5000);
             }},
        };
    }

    // Each dialog had its last place in the screen's upper-left corner (as
    // after a run on a smaller screen).
    static void rememberStalePlaces()
    {
        for (int form : {DIALOG_EINSTELLUNGEN::FORM_ID, DIALOG_ABBRUCH::FORM_ID})
            WIN_PREFERENCE(DIALOG_POSITIONS_KEY).writeNumber(std::to_wstring(form), (12 << 16) + 10);
        CWindowPosition::reloadPositions();
    }

    std::shared_ptr<TABLE_SERVICES> services = std::make_shared<TABLE_SERVICES>();
    std::shared_ptr<StagedTableAccess> server = std::make_shared<StagedTableAccess>();
    QuietShell shell;
    std::unique_ptr<FENSTER_SKAT> window;
};

// The child: the window in each place on this screen, each kind of dialog.
TEST_F(DialogsOverTheMainWindow, OnThisScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* main = mainWindow();
    ASSERT_NE(dynamic_cast<FullScreenWindow*>(main), nullptr);
    const std::vector<Place> places = windowPlaces();
    struct Opening {
        const char* name;
        std::function<QRect()> open;
    };
    DIALOG_EINSTELLUNGEN settings;
    const Opening openings[] = {
        {"message box",
         [] {
             return frameOfModal([] {
                 vordix::showMessage(vordix::MessageKind::Question, L"Willst Du wirklich aufhören?",
                                     vordix::MessageButtons::YesNo);
             });
         }},
        {"question before stopping",
         [&] {
             DIALOG_ABBRUCH question(window.get());
             return frameOfModal([&] { question.confirm(); });
         }},
        // Opened from the score sheet (hidden meanwhile), as its "Öffnen".
        {"file dialog",
         [&] {
             FENSTER_LISTE sheet;
             sheet.create();
             return frameOfModal([&] {
                 VORDIX_FILE file;
                 showQtFileDialog(dynamic_cast<QWidget*>(sheet.implementor().get()), vordix::FILE_KIND_GAME_LISTS, file,
                                  L"Spielliste laden", false);
             });
         }},
        // The settings give way to the picture picker they open.
        {"picture picker of the hidden settings",
         [&] {
             DIALOG_IMAGE_PICKER picker(&settings, [] {});
             picker.setPlayer(playerAtScreenPosition(&server->table, Seating(&server->table, -1), 0));
             return frameOfModal([&] { picker.implementor()->show(); });
         }},
        {"settings",
         [&] {
             settings.open();
             auto* form = dynamic_cast<WIN_DIALOG*>(settings.implementor().get());
             QTest::qWait(1);
             const QRect frame = form && form->isVisible() ? form->frameGeometry() : QRect();
             if (form)
                 form->hide();
             return frame;
         }},
    };

    for (const Place& place : places) {
        place.arrange();
        QTest::qWait(10);
        ASSERT_TRUE(work.contains(main->frameGeometry())) << place.name;
        for (const Opening& opening : openings) {
            rememberStalePlaces();
            const std::string fault = placementFault(opening.open(), main->frameGeometry(), work);
            EXPECT_EQ(fault, "") << opening.name << ", " << place.name;
        }
    }
    leaveFullScreen();
}

// The child: the program's own windows beside the main window (the game's
// history, the score sheet, the card-deal editor) lie whole on this screen
// when they open.
TEST_F(DialogsOverTheMainWindow, TheOtherWindowsLieWholeOnThisScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    auto frameOf = [](VORDIX_FENSTER& window) {
        auto* widget = dynamic_cast<WIN_FENSTER*>(window.implementor().get());
        return widget && widget->isVisible() ? widget->frameGeometry() : QRect();
    };
    FENSTER_STICHE history;
    history.create();
    history.refresh(server->table);
    history.show();
    FENSTER_LISTE sheet;
    sheet.create();
    sheet.show();
    FENSTER_VERTEILEN editor;
    editor.create();
    editor.open();
    QTest::qWait(10);
    for (auto [name, frame] : {std::pair{"history", frameOf(history)}, std::pair{"score sheet", frameOf(sheet)},
                               std::pair{"card-deal editor", frameOf(editor)}}) {
        EXPECT_FALSE(frame.isEmpty()) << name;
        EXPECT_TRUE(work.contains(frame))
            << name << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_FALSE(frame.intersects(menuBarOnScreen())) << name << " over the main window's menu bar";
    }
    // Placed by nothing else, the history stands over the main window where
    // it fits (on the small screen it is as high as the screen below the
    // main window's menu bar).
    const QRect historyFrame = frameOf(history);
    if (historyFrame.top() > menuBarOnScreen().bottom() + 1) {
        EXPECT_EQ(placementFault(historyFrame, mainWindow()->frameGeometry(), work), "") << "history";
    }
    // Made lower than it was, the history scrolls within what shows of it.
    auto* historyWindow = dynamic_cast<WIN_FENSTER*>(history.implementor().get());
    ASSERT_NE(historyWindow, nullptr);
    for (const QScrollArea* area : historyWindow->findChildren<QScrollArea*>()) {
        const QRect shown(area->mapTo(historyWindow, QPoint(0, 0)), area->size());
        EXPECT_TRUE(historyWindow->rect().contains(shown))
            << "scroll area " << shown.y() << "+" << shown.height() << " in " << historyWindow->height();
    }
    for (VORDIX_FENSTER* window : std::initializer_list<VORDIX_FENSTER*>{&history, &sheet, &editor})
        window->close();
}

// The child: the score sheet opens in the upper-left corner of the work
// area, but under the main window's menu bar where it would cover it (in
// full screen the menu runs along the screen's top), whole on the screen
// down to its footer's last line, its rows ending on a row's line.
TEST_F(DialogsOverTheMainWindow, TheScoreSheetLeavesTheMenuBarFree)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* main = mainWindow();
    ASSERT_NE(dynamic_cast<FullScreenWindow*>(main), nullptr);
    FENSTER_LISTE sheet;
    sheet.create();
    auto* sheetWindow = dynamic_cast<WIN_FENSTER*>(sheet.implementor().get());
    ASSERT_NE(sheetWindow, nullptr);
    for (const Place& place : windowPlaces()) {
        SCOPED_TRACE(place.name);
        sheetWindow->hide();
        place.arrange();
        sheet.placeWindow();
        sheet.show();
        QTest::qWait(20);
        const QRect menu = menuBarOnScreen();
        ASSERT_FALSE(menu.isEmpty());
        const QRect frame = sheetWindow->frameGeometry();
        EXPECT_FALSE(frame.intersects(menu)) << "sheet at " << frame.x() << "," << frame.y() << " over the menu bar "
                                             << menu.y() << "+" << menu.height();
        // Moved down only as far as the menu bar needs.
        const bool inCorner = !QRect(work.topLeft(), frame.size()).intersects(menu);
        EXPECT_EQ(frame.topLeft(), QPoint(work.left(), inCorner ? work.top() : menu.bottom() + 1));
        EXPECT_TRUE(work.contains(frame)) << frame.height() << " high from " << frame.y();
        const int client = sheetWindow->clientWidget()->height();
        EXPECT_EQ((client - 175) % 15, 0) << "client " << client;
        EXPECT_GE(client, 175 + 3 * 15);
    }
    sheet.close();
    leaveFullScreen();
}

// The child: the history opened from a modal dialog (the exercise list's
// "Verlauf einsehen") stands over that dialog and takes the input, not
// blocked behind it.
TEST_F(DialogsOverTheMainWindow, AWindowOpenedFromAModalDialogStandsOverIt)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    FENSTER_STICHE history;
    history.create();
    history.refresh(server->table);
    auto* historyWindow = dynamic_cast<WIN_FENSTER*>(history.implementor().get());
    ASSERT_NE(historyWindow, nullptr);
    QRect dialogFrame, historyFrame;
    bool usable = false;
    DIALOG_ABBRUCH question(window.get());
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        poll.stop();
        dialogFrame = modal->frameGeometry();
        history.show();
        QCoreApplication::processEvents();
        historyFrame = historyWindow->frameGeometry();
        usable = QApplication::activeModalWidget() == historyWindow;
        history.close();
        historyWindow->hide();
        modal->reject();
    });
    poll.start();
    question.confirm();
    EXPECT_TRUE(usable) << "the history is blocked by the dialog it was opened from";
    EXPECT_FALSE(historyFrame.intersects(menuBarOnScreen()));
    if (historyFrame.top() > menuBarOnScreen().bottom() + 1) {
        EXPECT_EQ(placementFault(historyFrame, dialogFrame, work), "");
    }
    EXPECT_TRUE(work.contains(historyFrame));
}

// The parent: one child per screen size.
TEST(DialogPlacementOnScreens, EveryDialogStandsCentredOverTheMainWindowOnTheSmallestAndALargeScreen)
{
    if (std::getenv("SKAT_DIALOG_SCREEN_CHILD"))
        GTEST_SKIP() << "the child runs only its own screen";
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        QTemporaryDir dir;
        // Qt reads the platform's arguments as Latin-1: the screen's file
        // lies under an ASCII path.
        QTemporaryDir screenDir(QStringLiteral("/tmp/skat-screen-XXXXXX"));
        const QString config = screenDir.filePath("screen.json");
        std::ofstream(config.toStdString()) << R"({"screens":[{"name":"test","x":0,"y":0,"width":)" << screen.width()
                                            << R"(,"height":)" << screen.height() << R"(,"logicalDpi":96}]})";
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        env.insert("SKAT_DIALOG_SCREEN_CHILD", "1");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DialogsOverTheMainWindow.*"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << screen.width() << "x" << screen.height() << "\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 4 tests")) << output.toStdString();
    }
}
