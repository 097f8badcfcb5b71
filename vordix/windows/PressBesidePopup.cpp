/*
 * Filters the application's events for presses and moves in the popup's window. A press beside the
 * shown popup closes it, and the closer's answer decides whether the press is eaten. leftTo marks
 * the resting point and time for a later press there.
 */
#include "vordix/windows/PressBesidePopup.h"

#include "vordix/windows/PointerClock.h"
#include "vordix/windows/WindowPopup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

PressBesidePopup::PressBesidePopup(QWidget& popup, WindowPopup& closer) : popup_(popup), closer_(closer)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

PressBesidePopup::~PressBesidePopup()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void PressBesidePopup::leftTo(const QPoint& global)
{
    resting_ = true;
    restingAt_ = global;
    leftAt_ = vordix::pointerClockMs();
}

bool PressBesidePopup::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != popup_.window())
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // Moves always pass; one off the resting point ends the grace.
    if (type == QEvent::MouseMove) {
        if (resting_ && at != restingAt_)
            resting_ = false;
        return false;
    }
    // For example, a press at the resting point 250 ms after leaving, with the popup hidden, is
    // eaten.
    const bool withLeaving =
        resting_ && at == restingAt_ && !popup_.isVisible() && vordix::pointerClockMs() - leftAt_ <= WITH_LEAVING_MS;
    resting_ = false;
    if (withLeaving)
        return true;
    // Presses in the popup, or with none shown, go through.
    if (!popup_.isVisible() || widget == &popup_ || popup_.isAncestorOf(widget))
        return false;
    return closer_.closePopup();
}
