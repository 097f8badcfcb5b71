#include "vordix/windows/OverOwnerWindow.h"

#include "vordix/windows/DialogPlacement.h"
#include "vordix/windows/FullScreenWindow.h"

#include <QApplication>
#include <QGuiApplication>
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

} // namespace

QWidget* ownerWindowOf(const QWidget& dialog)
{
    if (QWidget* parent = dialog.parentWidget())
        return parent->window();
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
    QSize frame = dialog.frameGeometry().size();
    if (frame == dialog.size() && !dialog.isVisible()) {
        // Not shown yet, so its frame is unknown: the window manager will
        // give it about the frame the owner has.
        frame += owner->frameGeometry().size() - owner->size();
    }
    const pl::Point at =
        pl::centreOver(areaOf(over), frame.width(), frame.height(), areaOf(screen->availableGeometry()));
    dialog.move(at.x, at.y);
    return true;
}
