#include "vordix/windows/PressBesidePopup.h"

#include "vordix/windows/WindowPopup.h"

#include <QCoreApplication>
#include <QEvent>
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

bool PressBesidePopup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !popup_.isVisible() || widget == &popup_ || popup_.isAncestorOf(widget)
        || widget->window() != popup_.window())
        return false;
    return closer_.closePopup();
}
