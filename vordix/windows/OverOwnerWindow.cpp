#include "vordix/windows/OverOwnerWindow.h"

#include "vordix/windows/DialogPlacement.h"
#include "vordix/windows/FullScreenWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace pl = vordix::placement;

namespace {

bool candidate(const QWidget* window, const QWidget& dialog)
{
    // A menu or a tool tip is not a window to stand over.
    return window && window != &dialog && window->isVisible() && !window->isMinimized()
           && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
}

pl::Area areaOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Where the main window's menu bar shows on the screen; empty when it does not.
QRect mainMenuBar(const QWidget& besides)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!candidate(window, besides) || !dynamic_cast<FullScreenWindow*>(window))
            continue;
        for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (bar->isVisible())
                return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    return {};
}

} // namespace

QWidget* ownerWindowOf(const QWidget& dialog)
{
    // A parent that gave way to the dialog it opened (the settings hide
    // while their picture picker is open) passes it on to its own owner.
    for (const QWidget* child = &dialog; QWidget* parent = child->parentWidget();) {
        QWidget* window = parent->window();
        if (candidate(window, dialog))
            return window;
        child = window;
    }
    QWidget* active = QApplication::activeWindow();
    if (candidate(active, dialog))
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (candidate(window, dialog) && dynamic_cast<FullScreenWindow*>(window))
            return window;
    return nullptr;
}

bool placeOverOwnerWindow(QWidget& dialog)
{
    const QWidget* owner = ownerWindowOf(dialog);
    if (!owner || !owner->isVisible())
        return false;
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect over = owner->frameGeometry();
    const QSize frame = dialog.size() + frameAround(dialog);
    const pl::Point at =
        pl::centreOver(areaOf(over), frame.width(), frame.height(), areaOf(screen->availableGeometry()));
    dialog.move(at.x, at.y);
    return true;
}

QSize frameAround(const QWidget& window)
{
    const QSize own = window.frameGeometry().size() - window.size();
    if (!own.isNull())
        return own;
    // No frame known yet (or none at all): the window manager will give it
    // about the frame the owner has.
    const QWidget* owner = ownerWindowOf(window);
    return owner ? owner->frameGeometry().size() - owner->size() : own;
}

void keepInWorkArea(QWidget& window, bool belowMenuBar)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect work = screen->availableGeometry();
    const QSize around = frameAround(window);
    if (belowMenuBar) {
        const QRect menu = mainMenuBar(window);
        const QRect frame(window.pos(), window.size() + around);
        if (menu.intersects(frame) && menu.bottom() < work.bottom())
            work.setTop(menu.bottom() + 1);
    }
    const QSize fitting = window.size().boundedTo(work.size() - around).expandedTo(window.minimumSize());
    if (fitting != window.size())
        window.resize(fitting);
    const pl::Point at = pl::clampToWorkArea({window.x(), window.y()}, fitting.width() + around.width(),
                                             fitting.height() + around.height(), areaOf(work));
    if (at.x != window.x() || at.y != window.y())
        window.move(at.x, at.y);
}
