#include "vordix/windows/ClickThroughGuard.h"

#include "vordix/windows/PointerClock.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace {

// The last press a watched button took, and where: a dialog that comes
// back as a dialog of its own closes (the settings after their picture
// picker's "OK") lies under a pointer that just pressed there on purpose.
struct TakenPress {
    QPointer<QWidget> window;
    QPoint at;
};

TakenPress& lastTakenPress()
{
    static TakenPress taken;
    return taken;
}

bool belongsTo(const QWidget* window, const QWidget& dialog)
{
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == &dialog)
            return true;
    return false;
}

} // namespace

void ClickThroughGuard::setClock(Clock clock) { vordix::setPointerClock(clock); }

ClickThroughGuard::ClickThroughGuard(QWidget& dialog) : QObject(&dialog), dialog_(dialog)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        button->installEventFilter(this);
}

ClickThroughGuard::~ClickThroughGuard() { release(); }

void ClickThroughGuard::dialogShown()
{
    shown_ = true;
    shownAt_ = vordix::pointerClockMs();
    holdButtonUnderPointer();
}

void ClickThroughGuard::holdButtonUnderPointer()
{
    release();
    const QPoint pointer = QCursor::pos();
    QAbstractButton* button = nullptr;
    // A label or picture on a button's face belongs to the button.
    for (QWidget* w = dialog_.childAt(dialog_.mapFromGlobal(pointer)); !button && w && w != &dialog_;
         w = w->parentWidget())
        button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->isCheckable())
        return;
    const TakenPress& taken = lastTakenPress();
    const int wander = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (taken.window && taken.window != &dialog_ && belongsTo(taken.window, dialog_)
        && (taken.at - pointer).manhattanLength() <= wander)
        return;
    held_ = button;
    restingAt_ = pointer;
    // Without tracking a button hears of the pointer only while pressed.
    hadTracking_ = button->hasMouseTracking();
    button->setMouseTracking(true);
}

void ClickThroughGuard::release()
{
    if (held_)
        held_->setMouseTracking(hadTracking_);
    held_ = nullptr;
}

bool ClickThroughGuard::takesPress(QAbstractButton& button, const QPoint& global)
{
    if (shown_ && vordix::pointerClockMs() - shownAt_ < TOO_SOON_MS)
        return false;
    if (&button != held_.data())
        return true;
    const int wander = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if ((global - restingAt_).manhattanLength() <= wander)
        return false;
    release();
    return true;
}

bool ClickThroughGuard::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || button->isCheckable())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Swallowed, the press leaves the button up; its release does nothing.
        if (!takesPress(*button, at))
            return true;
        lastTakenPress() = {button->window(), at};
        return false;
    }
    case QEvent::MouseMove:
        if (button == held_.data()) {
            const int wander = QGuiApplication::styleHints()->mouseDoubleClickDistance();
            if ((static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - restingAt_).manhattanLength() > wander)
                release();
        }
        break;
    case QEvent::Leave:
        // Raising the dialog over the window below says "left" as well,
        // with the pointer still where it was.
        if (button == held_.data() && !button->rect().contains(button->mapFromGlobal(QCursor::pos())))
            release();
        break;
    case QEvent::Hide:
        if (button == held_.data())
            release();
        break;
    default: break;
    }
    return false;
}
