// The screen: display check, suitable modes, full-screen switch and the
// two pointer loops.

#include "guithread_support.h"

#include "vordix/Fenster.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/windows/DisplayCheck.h"
#include "vordix/windows/FullScreenWindow.h"
#include "vordix/windows/WinScreen.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// The message is checked only by these fragments. Each of the first three must appear exactly when
// its condition holds, and opening must begin any message that is not empty.
const std::wstring tooSmall = L"Die aktuelle Bildschirmauflösung ist geringer als 800 x 600 Pixel.";
const std::wstring noTrueColour = L"Der Bildschirm wird nicht im Echtfarbenmodus betrieben.";
const std::wstring cannotStart = L"SKAT kann deshalb nicht starten.";
const std::wstring opening =
    L"SKAT hat festgestellt, dass folgende Voraussetzungen auf Ihrem Rechner nicht erfüllt sind:\n\n";

bool contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

TEST(DisplayCheck, VerdictBySizeAndDepth)
{
    // ok is the expected verdict; small and colour say which of the two complaint fragments the
    // message must contain.
    struct Case {
        int width, height, depth;
        bool ok, small, colour;
    };
    // The table sets the rule the check must follow. The verdict depends on size alone: 799x600
    // and 800x599 are refused, 800x600 is accepted. A depth under 16 adds the colour complaint
    // without refusing, so 1024x768x8 and 1920x1080x15 are ok yet still carry a message, while
    // 800x600x16 passes silently.
    for (const Case c : {Case{640, 480, 8, false, true, true}, Case{1024, 768, 8, true, false, true},
                         Case{800, 600, 16, true, false, false}, Case{799, 600, 32, false, true, false},
                         Case{800, 599, 32, false, true, false}, Case{1920, 1080, 15, true, false, true}}) {
        const DisplayCheckResult r = evaluateDisplay(c.width, c.height, c.depth);
        // Labels every failure in this pass with a tag such as 799x600x32, since the loop itself
        // gives no way to tell the cases apart.
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.depth));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(contains(r.message, tooSmall), c.small);
        EXPECT_EQ(contains(r.message, noTrueColour), c.colour);
        EXPECT_EQ(contains(r.message, cannotStart), !c.ok);
        // An empty message is expected exactly when neither complaint applies, so cannotStart
        // never appears on its own.
        EXPECT_EQ(r.message.empty(), !c.small && !c.colour);
        if (!r.message.empty()) {
            // rfind with start 0 returns 0 only when the message begins with opening, so this
            // tests for a prefix and not for an occurrence anywhere in the text.
            EXPECT_EQ(r.message.rfind(opening, 0), 0u);
        }
    }
}

TEST(DisplayCheck, SuitableModesNeedTrueColourAndAtLeast800x600)
{
    struct Case {
        int screenWidth, screenHeight, depth, maxWidth, maxHeight;
        bool suitable;
    };
    // The cases expect a depth of at least 16 and both the screen and the maximum to reach
    // 800x600. A screen larger than the maximum (2560x1440 against 1024x768) still counts, but a
    // maximum of 640x480 rules out even a suitable screen.
    for (const Case c : {Case{1024, 768, 32, 1024, 768, true}, Case{800, 600, 16, 1024, 768, true},
                         Case{2560, 1440, 24, 1024, 768, true}, Case{640, 480, 32, 1024, 768, false},
                         Case{1024, 768, 8, 1024, 768, false}, Case{1024, 768, 32, 640, 480, false}}) {
        EXPECT_EQ(WIN_SCREEN::suitableMode(c.screenWidth, c.screenHeight, c.depth, c.maxWidth, c.maxHeight), c.suitable)
            << c.screenWidth << "x" << c.screenHeight << "x" << c.depth;
    }
}

// Runs in a child process whose offscreen screen has the size given by the
// parent; reports the verdict through its exit code and output.
TEST(DisplayCheckChild, CheckConfiguredScreen)
{
    // Only runCheckOnScreen sets this variable, so in an ordinary run this test skips and never
    // judges the real display.
    if (!std::getenv("SKAT_DISPLAY_CHECK_CHILD"))
        GTEST_SKIP() << "runs only as a child process";
    const bool ok = checkDisplayRequirements();
    // Only the verdict is printed here, so the refusal text the parent also looks for must come
    // from checkDisplayRequirements itself.
    std::printf("VERDICT %s\n", ok ? "start" : "refuse");
}

// Starts this same test binary again, filtered down to the child test, on Qt's offscreen platform
// with a screen of the given size. It returns everything the child wrote; if the child runs past
// 60 seconds, it returns what was written so far.
QString runCheckOnScreen(int width, int height)
{
    // Qt reads the platform's arguments as Latin-1: the screen's file lies
    // under an ASCII path.
    QTemporaryDir dir(QStringLiteral("/tmp/skat-screen-XXXXXX"));
    const QString config = dir.filePath("screen.json");
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
    // before the child starts and reads the file.
    std::ofstream(config.toStdString()) << R"({"screens":[{"name":"test","x":0,"y":0,"width":)" << width
                                        << R"(,"height":)" << height << R"(,"logicalDpi":96}]})";
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    // The platform string hands the JSON file to the offscreen plugin, which builds the child's
    // only screen from it.
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("SKAT_DISPLAY_CHECK_CHILD", "1");
    child.setProcessEnvironment(env);
    // Merging stdout and stderr lets one readAll return both the VERDICT line and the check's
    // message text.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter runs only the child test, and the environment variable set above keeps that test
    // from skipping.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DisplayCheckChild.CheckConfiguredScreen"});
    child.waitForFinished(60000);
    return QString::fromUtf8(child.readAll());
}

TEST(DisplayCheck, RefusesConfigured640x480ScreenWithItsText)
{
    const QString output = runCheckOnScreen(640, 480);
    EXPECT_TRUE(output.contains("VERDICT refuse")) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromStdWString(tooSmall))) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromStdWString(cannotStart))) << output.toStdString();
}

TEST(DisplayCheck, AcceptsConfigured800x600Screen)
{
    // 800x600 is the smallest accepted size, so this test pins the boundary from the accepting
    // side. The JSON sets no depth, so the verdict rests on size.
    const QString output = runCheckOnScreen(800, 600);
    EXPECT_TRUE(output.contains("VERDICT start")) << output.toStdString();
    EXPECT_FALSE(output.contains(QString::fromStdWString(tooSmall))) << output.toStdString();
}

TEST(Screen, SizeAndWorkAreaOfPrimaryScreen)
{
    WIN_SCREEN screen;
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    // The screen size is reported at origin 0,0 wherever the primary screen lies, while the work
    // area keeps availableGeometry's own origin.
    EXPECT_EQ(screen.getScreenSize(), (RECTANGLE{0, 0, primary->size().width(), primary->size().height()}));
    const QRect area = primary->availableGeometry();
    EXPECT_EQ(screen.getWorkArea(), (RECTANGLE{area.x(), area.y(), area.width(), area.height()}));
}

// A main-window implementor reduced to its full-screen part.
class FakeFullScreenWindow : public VORDIX_FENSTER_imp, public FullScreenWindow {
public:
    bool isInFullScreen() const override { return inFullScreen; }
    // Counts calls so the tests can tell whether WIN_SCREEN switched the window or left it alone.
    void toggleFullScreen() override
    {
        ++toggles;
        inFullScreen = !inFullScreen;
    }
    // The remaining overrides are stubs that let the class be instantiated; they record nothing.
    void createFromForm(int) override { }
    void close() override { }
    void show() override { }
    void hide() override { }
    void move(int, int) override { }
    void resize(int, int) override { }
    void setTitle(const std::wstring&) override { }
    void embedInScrollArea(VORDIX_VIEW*, int, int, int, int) override { }
    void setSizingHandler(SizingHandler) override { }
    void enableAction(int, bool) override { }
    void setFixedSize(int, int, int, int) override { }
    void setFocus(VORDIX_VIEW*) override { }
    void showControl(int) override { }
    void hideControl(int) override { }
    void setControlGeometry(int, int, int, int, int) override { }
    void setControlText(int, const std::wstring&) override { }
    void bringToFront() override { }
    void repaintRect(int, int, int, int) override { }
    void updateRectNow(int, int, int, int) override { }
    void updateRect(int, int, int, int) override { }
    bool isVisible() override { return true; }
    RECTANGLE mapToGlobal() override { return {}; }
    RECTANGLE getFrameGeometry() override { return {}; }
    int getSystemMetric() override { return 0; }
    RECTANGLE getVisibleRect(VORDIX_VIEW*) override { return {}; }

    bool inFullScreen = false;
    int toggles = 0;
};

// A window whose implementor the test supplies.
class WindowWith : public VORDIX_FENSTER {
public:
    // The NoImplementor tag goes to the base, and the test's implementor is set afterwards;
    // passing nullptr leaves the window with none.
    explicit WindowWith(std::shared_ptr<VORDIX_FENSTER_imp> imp) : VORDIX_FENSTER(NoImplementor{})
    {
        setImplementor(std::move(imp));
    }
};

TEST(Screen, FullScreenSwitchesOnlyWhenNeeded)
{
    auto imp = std::make_shared<FakeFullScreenWindow>();
    WindowWith window(imp);
    WIN_SCREEN screen; // the offscreen screen is 800 x 600 at 32 bits or more

    screen.leaveFullScreen(&window); // not in full screen: left alone
    EXPECT_EQ(imp->toggles, 0);
    EXPECT_FALSE(screen.isFullScreen());

    // The second enter finds the screen already in full screen and does not toggle again, so the
    // count stays at 1.
    screen.enterFullScreen(&window, 1024, 768);
    screen.enterFullScreen(&window, 1024, 768);
    EXPECT_EQ(imp->toggles, 1);
    EXPECT_TRUE(screen.isFullScreen());

    screen.leaveFullScreen(&window);
    EXPECT_EQ(imp->toggles, 2);
    EXPECT_FALSE(screen.isFullScreen());

    // A refused enter leaves isFullScreen false, so that flag follows what happened to the window
    // and not what was requested.
    screen.enterFullScreen(&window, 640, 480); // no suitable mode within that size
    EXPECT_EQ(imp->toggles, 2);
    EXPECT_FALSE(screen.isFullScreen());
}

TEST(Screen, WindowWithoutFullScreenPartIsNotSwitched)
{
    // With no implementor there is no full-screen part to find, and both calls must return without
    // switching.
    WindowWith window(nullptr);
    WIN_SCREEN screen;
    screen.enterFullScreen(&window, 1024, 768);
    screen.leaveFullScreen(&window);
    EXPECT_FALSE(screen.isFullScreen());
}

TEST(Screen, CursorsOverrideAndRestore)
{
    WIN_SCREEN screen;
    // Two waits followed by one arrow must clear the override entirely, even though Qt's override
    // cursors stack.
    screen.showWaitCursor();
    screen.showWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    screen.showArrowCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Notes the mouse events that reach it.
class MouseTarget : public QWidget {
public:
    // 200 pixels wide, so the move to x 250 in the drag test lies outside the widget.
    MouseTarget() { resize(200, 100); }
    // Event types in the order they were delivered, used to check which events the loops passed
    // on.
    std::vector<QEvent::Type> seen;

protected:
    void mousePressEvent(QMouseEvent* e) override { seen.push_back(e->type()); }
    void mouseReleaseEvent(QMouseEvent* e) override { seen.push_back(e->type()); }
    void mouseMoveEvent(QMouseEvent* e) override { seen.push_back(e->type()); }
};

// Posts a mouse event; returns its screen position.
QPoint postMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPoint global = widget->mapToGlobal(at);
    // Posted, not sent: Qt takes ownership of the event, and the widget gets it only when
    // something drains the queue, here WIN_SCREEN's loops.
    QCoreApplication::postEvent(widget,
                                new QMouseEvent(type, QPointF(at), QPointF(global), button, buttons, Qt::NoModifier));
    return global;
}

TEST(Screen, DragPollWithEmptyQueueGoesOn)
{
    // Drains whatever earlier tests left queued, so the poll sees an empty queue; with nothing to
    // end the drag, it reports that the drag goes on.
    QCoreApplication::processEvents();
    WIN_SCREEN screen;
    EXPECT_TRUE(screen.trackMouseCapture());
}

TEST(Screen, DragPollEndsAtReleaseAndLeavesItForTheWidget)
{
    MouseTarget target;
    target.show();
    WIN_SCREEN screen;
    postMouse(&target, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(screen.trackMouseCapture());
    EXPECT_TRUE(screen.isCapturing());
    EXPECT_TRUE(target.seen.empty()); // taken by the drag

    postMouse(&target, QEvent::MouseButtonRelease, {12, 10}, Qt::LeftButton, Qt::NoButton);
    // The release ends the drag and is still delivered, so it is the only event the widget ever
    // sees.
    EXPECT_FALSE(screen.trackMouseCapture());
    EXPECT_FALSE(screen.isCapturing());
    EXPECT_EQ(target.seen, std::vector<QEvent::Type>{QEvent::MouseButtonRelease});
}

TEST(Screen, MoveOutsideTheWindowEndsTheDrag)
{
    MouseTarget target;
    target.show();
    WIN_SCREEN screen;
    postMouse(&target, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    postMouse(&target, QEvent::MouseMove, {50, 20}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(screen.trackMouseCapture());
    EXPECT_TRUE(screen.isCapturing());

    // The moves at x 50 stay inside the window and keep the drag; x 250 lies past its 200-pixel
    // width, and the poll returns false just as it does for a release.
    postMouse(&target, QEvent::MouseMove, {250, 20}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(screen.trackMouseCapture());
    EXPECT_FALSE(screen.isCapturing());
}

TEST(Screen, ModalLoopReturnsFirstPointerEvent)
{
    MouseTarget target;
    target.show();
    WIN_SCREEN screen;
    postMouse(&target, QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::LeftButton);
    postMouse(&target, QEvent::MouseButtonRelease, {31, 41}, Qt::LeftButton, Qt::NoButton);

    // Each call returns after one pointer event, so two calls are needed for the two queued
    // events.
    const ModalLoopResult moved = screen.runModalLoop();
    // Compared in global coordinates, as postMouse computed them when posting the event.
    const QPoint first = target.mapToGlobal(QPoint(30, 40));
    EXPECT_EQ(moved.x, first.x());
    EXPECT_EQ(moved.y, first.y());
    EXPECT_FALSE(moved.buttonUp);

    const ModalLoopResult released = screen.runModalLoop();
    EXPECT_TRUE(released.buttonUp);
    // Both events were dispatched to the widget as usual.
    EXPECT_EQ(target.seen, (std::vector<QEvent::Type>{QEvent::MouseMove, QEvent::MouseButtonRelease}));
}

} // namespace
