/*
 * Implements the platform screen on Qt, where each query or change runs its work inside
 * runOnGuiThread and hands results out through variables captured by reference. Full screen is
 * switched on the main window's FullScreenWindow implementor only when its state differs from the
 * one asked for. fullScreen_ records the request even when there is no such window. The two
 * pointer loops install an application-wide PointerFilter, pump events, and read the caller's
 * answer from the mouse events they see. capturing_ and captureWidget_ hold the mouse grab that
 * trackMouseCapture takes, until a left release or a point outside the widget ends it.
 */
#include "vordix/windows/WinScreen.h"

#include "vordix/Fenster.h"
#include "vordix/windows/FullScreenWindow.h"
#include "vordix/windows/GuiThread.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

namespace {

// Null when the window, its implementor, or the cast fails; the full-screen calls then change
// nothing on screen.
FullScreenWindow* fullScreenWindowOf(VORDIX_FENSTER* window)
{
    if (!window || !window->implementor())
        return nullptr;
    return dynamic_cast<FullScreenWindow*>(window->implementor().get());
}

bool isPointerEvent(QEvent::Type type)
{
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
           || type == QEvent::MouseButtonDblClick;
}

// Watches the GUI thread's mouse input while a loop pumps events.
template <class Handler>
class PointerFilter : public QObject {
public:
    // Installed on the application object, the filter sees events for every object. The destructor
    // removes it, so the filter's scope bounds the stretch being watched.
    explicit PointerFilter(Handler handler) : handler_(std::move(handler))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PointerFilter() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Returning true drops the event; non-widget targets and non-pointer events always go on
    // unchanged.
    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget || !isPointerEvent(event->type()))
            return false;
        return handler_(widget, static_cast<QMouseEvent*>(event));
    }

private:
    Handler handler_;
};

} // namespace

WIN_SCREEN::WIN_SCREEN() = default;
WIN_SCREEN::~WIN_SCREEN() = default;

// Example: a 1024 × 768 screen at depth 32 asked for 640 × 480 fails, since maxWidth is below 800;
// asked for 800 × 600 it passes.
bool WIN_SCREEN::suitableMode(int screenWidth, int screenHeight, int depth, int maxWidth, int maxHeight)
{
    return depth >= 16 && screenWidth >= 800 && screenHeight >= 600 && maxWidth >= 800 && maxHeight >= 600;
}

void WIN_SCREEN::leaveFullScreen(VORDIX_FENSTER* mainWindow)
{
    runOnGuiThread([&] {
        // Toggling only when the window is in full screen keeps a repeated call from switching it
        // back on.
        if (auto* window = fullScreenWindowOf(mainWindow); window && window->isInFullScreen())
            window->toggleFullScreen();
    });
    fullScreen_ = false;
}

void WIN_SCREEN::enterFullScreen(VORDIX_FENSTER* mainWindow, int width, int height)
{
    // A display below the minimum leaves both the window and fullScreen_ as they were.
    if (!listDisplayModes(width, height))
        return;
    runOnGuiThread([&] {
        if (auto* window = fullScreenWindowOf(mainWindow); window && !window->isInFullScreen())
            window->toggleFullScreen();
    });
    fullScreen_ = true;
}

void WIN_SCREEN::showArrowCursor()
{
    runOnGuiThread([] {
        // Pops every stacked override cursor, so however many wait cursors were pushed, the arrow
        // returns.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    });
}

void WIN_SCREEN::showWaitCursor()
{
    runOnGuiThread([] {
        const QCursor* current = QGuiApplication::overrideCursor();
        // Pushing only when the top override is not already the wait cursor keeps repeated calls
        // from deepening the stack.
        if (!current || current->shape() != Qt::WaitCursor)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

RECTANGLE WIN_SCREEN::getScreenSize()
{
    // Without a primary screen the default-constructed RECTANGLE is returned.
    RECTANGLE size;
    runOnGuiThread([&] {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = {0, 0, screen->size().width(), screen->size().height()};
    });
    return size;
}

RECTANGLE WIN_SCREEN::getWorkArea()
{
    RECTANGLE area;
    runOnGuiThread([&] {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // availableGeometry leaves out panels and docks, so the origin can be nonzero; for
            // example, a 24-pixel top panel gives y 24.
            const QRect r = screen->availableGeometry();
            area = {r.x(), r.y(), r.width(), r.height()};
        }
    });
    return area;
}

int WIN_SCREEN::colourDepth() const
{
    int depth = 0;
    runOnGuiThread([&] {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            depth = screen->depth();
    });
    return depth;
}

bool WIN_SCREEN::listDisplayModes(int maxWidth, int maxHeight)
{
    const RECTANGLE size = getScreenSize();
    return suitableMode(size.width, size.height, colourDepth(), maxWidth, maxHeight);
}

void WIN_SCREEN::releaseCapture()
{
    if (captureWidget_)
        captureWidget_->releaseMouse();
    captureWidget_ = nullptr;
    capturing_ = false;
}

bool WIN_SCREEN::trackMouseCapture()
{
    // Stays true when no pointer event arrives during this pump, so the caller keeps tracking.
    bool result = true;
    runOnGuiThread([&] {
        bool ended = false;
        // Once ended is set, the filter passes everything, because the same pump may deliver
        // further events.
        PointerFilter filter([&](QWidget* widget, QMouseEvent* event) {
            if (ended)
                return false;
            if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
                // The release stays for its widget: the drag's owner sees it.
                if (capturing_)
                    releaseCapture();
                result = false;
                ended = true;
                return false;
            }
            // The first left press grabs the mouse for its widget, so later moves reach it even
            // outside its bounds, where the check below catches them.
            if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton && !capturing_) {
                widget->grabMouse();
                captureWidget_ = widget;
                capturing_ = true;
            }
            const QPoint at = event->position().toPoint();
            // The bounds are inclusive of width and height: on a 100-pixel-wide widget, x 100
            // stays inside and 101 ends the capture.
            if (at.x() < 0 || at.y() < 0 || at.x() > widget->width() || at.y() > widget->height()) {
                releaseCapture();
                result = false;
                ended = true;
                return true;
            }
            result = (event->buttons() & Qt::LeftButton) != 0;
            return true; // taken out of the queue
        });
        // One pass over pending events; the filter is removed when the lambda's scope closes.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
    return result;
}

ModalLoopResult WIN_SCREEN::runModalLoop()
{
    // Left at its default when the loop ends through aboutToQuit without a pointer event.
    ModalLoopResult result;
    runOnGuiThread([&] {
        QEventLoop loop;
        bool seen = false;
        PointerFilter filter([&](QWidget* widget, QMouseEvent* event) {
            // Double clicks pass without ending the loop.
            if (event->type() == QEvent::MouseButtonDblClick)
                return false;
            if (seen) {
                // Later pointer input of the same batch waits for the caller's
                // next loop, as it would in a native message queue.
                QCoreApplication::postEvent(widget, event->clone());
                return true;
            }
            const QPoint at = widget->mapToGlobal(event->position().toPoint());
            // The third field is true when the left button is not held; after a left release,
            // buttons() no longer contains it.
            result = {at.x(), at.y(), (event->buttons() & Qt::LeftButton) == 0};
            seen = true;
            loop.quit();
            return false; // dispatched as usual; the loop ends after it
        });
        // Never outlive the application's own loop.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        // Blocks until the first pointer event or application quit.
        loop.exec();
    });
    return result;
}
