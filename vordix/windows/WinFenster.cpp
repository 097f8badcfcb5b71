/*
 * Backs a framework window (VORDIX_FENSTER) with a Qt main window: it builds itself once from a
 * registered window form, keeps a ClientFenster as the client area that game code paints in, and
 * turns Qt events (activation, state change, close, move, resize, triggered actions) into
 * framework messages for its owner through deliver. The bodies of the calls from game code are
 * handed to runOnGuiThread, and the getters fill a local result inside the lambda. A resize also
 * moves the embedded dialogs (direct ParentFollower children) and, one event-loop turn later, lets
 * a sizing handler correct the client size. Without an owner, most events are ignored and nothing
 * is delivered.
 */
#include "vordix/windows/WinFenster.h"

#include "vordix/Message.h"
#include "vordix/Utf8.h"
#include "vordix/View.h"
#include "vordix/windows/ClickThroughGuard.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/ControlFactories.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/FormRegistry.h"
#include "vordix/windows/FullScreenWindow.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/LostWindowWatch.h"
#include "vordix/windows/ModalFocus.h"
#include "vordix/windows/OverOwnerWindow.h"
#include "vordix/windows/ParentFollower.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>

namespace {

// A null view, or one whose implementor is not a QWidget, gives null; callers then leave that view
// alone.
QWidget* widgetOf(VORDIX_VIEW* view) { return view ? dynamic_cast<QWidget*>(view->implementor().get()) : nullptr; }

// RECTANGLE is filled as x, y, width, height, not as right and bottom.
RECTANGLE toRectangle(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// A switched-off tool button shows its picture pale and grey: the style's
// own disabled picture keeps the dark lines of a mostly grey and white
// picture (the game history's), which then looks as if it could be pressed.
void fadeDisabledToolbarIcons(QMainWindow& window)
{
    // Every toolbar action with a picture gets a new icon: the old picture as Normal and a faded
    // copy as Disabled, at device pixel ratios 1 and 2.
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        const QSize size = bar->iconSize();
        for (QAction* action : bar->actions()) {
            const QIcon icon = action->icon();
            if (icon.isNull())
                continue;
            QIcon faded;
            for (const qreal scale : {1.0, 2.0}) {
                const QPixmap normal = icon.pixmap(size, scale);
                // ARGB32 lets each scan line be read as one QRgb per pixel.
                QImage pale = normal.toImage().convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < pale.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(pale.scanLine(y));
                    for (int x = 0; x < pale.width(); ++x) {
                        // Maps grey 0..255 into 96..255, so dark lines turn light: black becomes
                        // 96, white stays 255 (96 + 159), and mid grey 128 becomes 96 + 79 = 175.
                        // The alpha is halved, so an opaque pixel ends at 127.
                        const int grey = 96 + qGray(line[x]) * 159 / 255;
                        line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
                    }
                }
                QPixmap fadedPixmap = QPixmap::fromImage(pale);
                // Keeps the scale of the source picture, so the ratio-2 copy is drawn at the
                // icon's logical size and not twice as large.
                fadedPixmap.setDevicePixelRatio(normal.devicePixelRatio());
                faded.addPixmap(normal, QIcon::Normal);
                faded.addPixmap(fadedPixmap, QIcon::Disabled);
            }
            action->setIcon(faded);
        }
    }
}

} // namespace

WIN_FENSTER::WIN_FENSTER(VORDIX_FENSTER* owner) : QMainWindow(nullptr)
{
    owner_ = owner;
    // The watch calls nativeWindowLost when the native window is destroyed from outside.
    new LostWindowWatch(*this, [this] { nativeWindowLost(); });
}

WIN_FENSTER::~WIN_FENSTER()
{
    if (client_)
        client_->setOwner(nullptr);
}

void WIN_FENSTER::createFromForm(int formId)
{
    runOnGuiThread([this, formId] {
        // The form is built only on the first call; later calls only look for the client again and
        // hand it the owner. An id with no registered form leaves form_ null, and the window gets
        // a plain client below.
        if (!form_) {
            if (auto create = FormRegistry::findWindowForm(formId))
                form_.reset(create());
            if (form_) {
                form_->setup(this);
                fadeDisabledToolbarIcons(*this);
                // winId() makes the native window now, and the layout is settled, so sizes asked
                // for before the first showing are already right.
                winId();
                if (layout())
                    layout()->activate();
            }
        }
        // Only a ClientFenster counts as the client: a form whose central widget is of another
        // type leaves client_ null, and every client-area call then does nothing.
        client_ = qobject_cast<ClientFenster*>(centralWidget());
        if (!client_ && !centralWidget()) {
            // A window without a form still gets a client area to paint in.
            client_ = new ClientFenster(this);
            client_->setObjectName(QStringLiteral("centralwidget"));
            setCentralWidget(client_);
        }
        if (client_)
            client_->setOwner(getOwner());
    });
}

void WIN_FENSTER::close() { }

void WIN_FENSTER::nativeWindowLost()
{
    // Whether it held the keys is noted before hiding, as hiding changes the active window; it
    // counts as holding them when no window was active.
    const QWidget* active = QApplication::activeWindow();
    const bool keepsKeys = !active || active == this;
    const bool shown = QWidget::isVisible();
    if (shown)
        setVisible(false);
    // The dead window is let go with the native windows made from it (the
    // panels lying in it): the next showing makes new ones.
    {
        const DialogsKept dialogs(*this);
        // While the DialogsKept lives, the native window and those made from it are destroyed.
        QWidget::destroy(true, true);
    }
    // A hidden window stays without a native window until it is next shown.
    if (!shown)
        return;
    QMainWindow::show();
    if (!bringOtherWindowsOver(*this) && keepsKeys)
        activateWindow();
}

void WIN_FENSTER::show()
{
    runOnGuiThread([this] {
        // The main window fits itself to the screen; the others (the history
        // is taller than a small screen) are kept inside it here, once shown,
        // so that a scroll area in them follows the new size, and below the
        // main window's menu bar where they would cover it. One the program
        // does not place stands over the window it was opened from.
        const bool beside = !isVisible() && !dynamic_cast<FullScreenWindow*>(this);
        if (beside) {
            // Opened from a modal dialog (the history from the exercise
            // list), it would stand blocked behind it: it is modal itself.
            QWidget* modal = QApplication::activeModalWidget();
            // The modality is set before QMainWindow::show, since Qt takes it up when a window is
            // shown.
            setWindowModality(modal && modal != this ? Qt::ApplicationModal : Qt::NonModal);
        }
        QMainWindow::show();
        if (beside) {
            // placedByProgram_ is set by move(), so a window the game placed keeps that place.
            if (!placedByProgram_)
                placeOverOwnerWindow(*this);
            keepInWorkArea(*this, true);
            raise();
            // Opened by a click, it may come up with a toolbar button under
            // the pointer that clicked.
            if (!clickThrough_)
                clickThrough_ = new ClickThroughGuard(*this);
            clickThrough_->dialogShown();
        }
        // Remembers the window that still holds the focus after showing; hideEvent hands the focus
        // back to it.
        if (beside && QApplication::activeWindow() != this)
            activeBefore_ = QApplication::activeWindow();
        if (client_) {
            client_->activateWindow();
            client_->setFocus();
            client_->update();
        }
    });
}

void WIN_FENSTER::hide()
{
    runOnGuiThread([this] { setVisible(false); });
}

void WIN_FENSTER::move(int x, int y)
{
    runOnGuiThread([this, x, y] {
        placedByProgram_ = true;
        QWidget::move(x, y);
    });
}

// The sizes given are those of the client; the outer window changes by the difference. Example:
// window 800x640 with client 800x600, asked for 1024x768, becomes 1024x808.
void WIN_FENSTER::resize(int clientWidth, int clientHeight)
{
    runOnGuiThread([this, clientWidth, clientHeight] {
        const QSize wanted(clientWidth, clientHeight);
        const QSize present = client_ ? client_->size() : size();
        if (present == wanted)
            return;
        // Without a client, present is the window's own size, so the window itself takes the
        // wanted size.
        QWidget::resize(size() + (wanted - present));
        if (client_)
            client_->resize(wanted);
    });
}

void WIN_FENSTER::setTitle(const std::wstring& title)
{
    runOnGuiThread([this, title] { setWindowTitle(QString::fromStdWString(title)); });
}

void WIN_FENSTER::embedInScrollArea(VORDIX_VIEW* view, int x, int y, int rightMargin, int bottomMargin)
{
    runOnGuiThread([=, this] {
        if (!client_)
            return;
        // The area spans from (x, y) to the client's edges less the margins: client 800x600 with x
        // 10, y 20, margins 10 and 20 gives 780x560. Only the last area is kept in scrollArea_,
        // which resizeEvent grows with the window.
        auto* area = new QScrollArea(client_);
        area->setFrameShape(QFrame::NoFrame);
        area->move(x, y);
        area->resize(client_->width() - rightMargin - x, client_->height() - bottomMargin - y);
        if (QWidget* widget = widgetOf(view))
            area->setWidget(widget);
        area->show();
        scrollArea_ = area;
    });
}

void WIN_FENSTER::setSizingHandler(SizingHandler handler) { sizingHandler_ = handler; }

void WIN_FENSTER::enableAction(int controlId, bool enabled)
{
    runOnGuiThread([this, controlId, enabled] {
        // An id with no name, or a name no QAction bears, is ignored.
        const QString name = ControlIds::qNameOf(controlId);
        if (name.isEmpty())
            return;
        if (auto* action = findChild<QAction*>(name))
            action->setEnabled(enabled);
    });
}

void WIN_FENSTER::setFixedSize(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    runOnGuiThread([=, this] {
        // The overhead (menu bar, toolbars, frame) is measured before the limits change, so the
        // window's limits are the client's plus that overhead; without a client it is zero and the
        // limits apply to the window.
        const QSize overhead = client_ ? size() - client_->size() : QSize(0, 0);
        if (client_) {
            client_->setMinimumSize(minWidth, minHeight);
            client_->setMaximumSize(maxWidth, maxHeight);
        }
        setMinimumSize(QSize(minWidth, minHeight) + overhead);
        setMaximumSize(QSize(maxWidth, maxHeight) + overhead);
    });
}

void WIN_FENSTER::setFocus(VORDIX_VIEW* view)
{
    runOnGuiThread([this, view] {
        if (!client_)
            return;
        if (QWidget* widget = widgetOf(view)) {
            // The view is marked with the property "focused" and becomes the client's input view,
            // which resizeEvent keeps at the client's size.
            widget->setProperty("focused", true);
            client_->setInputView(widget);
        }
        client_->setFocus();
    });
}

QWidget* WIN_FENSTER::namedWidget(int controlId) const
{
    const QString name = ControlIds::qNameOf(controlId);
    // Controls are found by the object name ControlIds gives their id, among all descendants; an
    // id without a name gives null.
    return name.isEmpty() ? nullptr : findChild<QWidget*>(name);
}

void WIN_FENSTER::showControl(int controlId)
{
    runOnGuiThread([this, controlId] {
        if (QWidget* widget = namedWidget(controlId)) {
            widget->show();
            widget->raise();
        }
    });
}

void WIN_FENSTER::hideControl(int controlId)
{
    runOnGuiThread([this, controlId] {
        if (QWidget* widget = namedWidget(controlId))
            widget->hide();
    });
}

void WIN_FENSTER::setControlGeometry(int controlId, int x, int y, int width, int height)
{
    runOnGuiThread([=, this] {
        if (QWidget* widget = namedWidget(controlId)) {
            widget->move(x, y);
            widget->resize(width, height);
        }
    });
}

void WIN_FENSTER::setControlText(int controlId, const std::wstring& text)
{
    runOnGuiThread([this, controlId, text] {
        const QString name = ControlIds::qNameOf(controlId);
        if (name.isEmpty())
            return;
        const QString value = QString::fromStdWString(text);
        // The first match wins in this order: button, text edit, line edit, label; a control of
        // another type keeps its text.
        if (auto* button = findChild<QAbstractButton*>(name))
            button->setText(value);
        else if (auto* edit = findChild<QTextEdit*>(name))
            edit->setPlainText(value);
        else if (auto* line = findChild<QLineEdit*>(name))
            line->setText(value);
        else if (auto* label = findChild<QLabel*>(name))
            label->setText(value);
    });
}

void WIN_FENSTER::bringToFront()
{
    runOnGuiThread([this] {
        activateWindow();
        raise();
    });
}

QRect WIN_FENSTER::clientRect(int x, int y, int width, int height) const
{
    if (!client_)
        return {};
    // A negative width stands for the whole width from x 0, a negative height likewise: (5, 7, -1,
    // 30) gives (0, 7, client width, 30). Without a client the rectangle is null.
    if (width < 0) {
        x = 0;
        width = client_->width();
    }
    if (height < 0) {
        y = 0;
        height = client_->height();
    }
    return {x, y, width, height};
}

void WIN_FENSTER::repaintRect(int x, int y, int width, int height)
{
    runOnGuiThread([=, this] {
        if (client_)
            client_->repaint(clientRect(x, y, width, height));
    });
}

void WIN_FENSTER::updateRectNow(int x, int y, int width, int height)
{
    // The update is painted before returning, as the caller expects.
    runOnGuiThread([=, this] {
        if (client_)
            client_->repaint(clientRect(x, y, width, height));
    });
}

void WIN_FENSTER::updateRect(int x, int y, int width, int height)
{
    runOnGuiThread([=, this] {
        if (client_)
            client_->update(clientRect(x, y, width, height));
    });
}

bool WIN_FENSTER::isVisible()
{
    return runOnGuiThreadWithResult([this] { return QWidget::isVisible(); });
}

RECTANGLE WIN_FENSTER::mapToGlobal()
{
    RECTANGLE result;
    runOnGuiThread([this, &result] {
        // Without a client, the whole window's origin and size are given.
        QWidget* area = client_ ? static_cast<QWidget*>(client_) : this;
        const QPoint origin = area->mapToGlobal(QPoint(0, 0));
        result = {origin.x(), origin.y(), area->width(), area->height()};
    });
    return result;
}

RECTANGLE WIN_FENSTER::getFrameGeometry()
{
    RECTANGLE result;
    runOnGuiThread([this, &result] {
        // Before the window shows, its menu bar has no place yet: the
        // layout is settled first, so that the frame counts it.
        if (!QWidget::isVisible() && layout())
            layout()->activate();
        result = toRectangle(frameGeometry());
    });
    return result;
}

// Gives only the style's scroll bar width, whatever metric is meant.
int WIN_FENSTER::getSystemMetric() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

RECTANGLE WIN_FENSTER::getVisibleRect(VORDIX_VIEW* view)
{
    RECTANGLE result;
    runOnGuiThread([this, view, &result] {
        QWidget* widget = widgetOf(view);
        if (!widget)
            return;
        // A widget inside a QScrollArea has the area's viewport as parent and the area as
        // grandparent; it must also be the area's widget.
        auto* area =
            qobject_cast<QScrollArea*>(widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr);
        if (area && area->widget() == widget)
            result = {-widget->x(), -widget->y(), area->width(), area->height()};
        else
            result = {0, 0, widget->width(), widget->height()};
    });
    return result;
}

void WIN_FENSTER::deliver(int kind, int commandId)
{
    VORDIX_MESSAGE message(static_cast<FrameworkMessageKind>(kind));
    message.commandId = commandId;
    deliverMessage(message);
}

void WIN_FENSTER::onActionTriggered(int controlId)
{
    // Actions without an id of their own (Qt's internal ones) are no commands.
    if (controlId > 0 && getOwner())
        deliver(MESSAGE_COMMAND, controlId);
}

void WIN_FENSTER::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The base handler runs first; only the owner's messages depend on an owner.
    if (!getOwner()) {
        event->ignore();
        return;
    }
    if (event->type() == QEvent::ActivationChange)
        deliver(isActiveWindow() ? MESSAGE_ACTIVATED : MESSAGE_DEACTIVATED);
    else if (event->type() == QEvent::WindowStateChange)
        deliver(isFullScreen() ? MESSAGE_FULL_SCREEN : MESSAGE_RESIZE);
}

void WIN_FENSTER::closeEvent(QCloseEvent* event)
{
    if (!getOwner()) {
        event->ignore(); // nobody decides about the close
        return;
    }
    // The event stays accepted, so Qt closes the window once the owner has had the close message.
    deliver(MESSAGE_CLOSE);
}

void WIN_FENSTER::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // A window beside the game window hands the focus back as it goes.
    if (!event->spontaneous() && activeBefore_)
        giveFocusBack(activeBefore_, *this);
}

void WIN_FENSTER::keyPressEvent(QKeyEvent* event)
{
    // Reaches here from whichever child had the focus and left the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && closesOnEscape() && getOwner()) {
        QWidget::close(); // as by the frame: a close message to the owner
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void WIN_FENSTER::moveEvent(QMoveEvent* event)
{
    if (!getOwner()) {
        event->ignore();
        return;
    }
    // The base handler is not called, and no message goes out while eventsEnabled_ is false.
    if (eventsEnabled_)
        deliver(MESSAGE_MOVE);
}

void WIN_FENSTER::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!eventsEnabled_)
        return;
    // The scroll area grows with the window: 800x600 to 900x650 adds 100x50 to it. A first resize,
    // whose old width is not above 0, is skipped.
    if (scrollArea_ && event->oldSize().width() > 0)
        scrollArea_->resize(scrollArea_->size() + (event->size() - event->oldSize()));
    if (getOwner())
        deliver(MESSAGE_RESIZE);
    if (client_ && client_->inputView())
        client_->inputView()->resize(client_->size());
    placeEmbeddedDialogs();
    // sizingCheckPending_ lets only one queued check wait at a time, however many resizes come
    // before it runs.
    if (sizingHandler_ && !sizingCheckPending_) {
        // The client has its new size only once the layout has run.
        sizingCheckPending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { applySizingHandler(); }, Qt::QueuedConnection);
    }
}

void WIN_FENSTER::placeEmbeddedDialogs()
{
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* follower = dynamic_cast<ParentFollower*>(child))
            follower->followParent();
}

void WIN_FENSTER::applySizingHandler()
{
    sizingCheckPending_ = false;
    // A full-screen or maximised window keeps its size, whatever the handler would want.
    if (!sizingHandler_ || !client_ || isFullScreen() || isMaximized())
        return;
    int width = client_->width();
    int height = client_->height();
    // The handler gets the client size by pointer and may change it; the window then changes by
    // the difference. Example: client 640x481 rounded by the handler to 640x480 shrinks the window
    // by one pixel in height, and the check queued by that resize finds nothing more to change.
    sizingHandler_(&width, &height);
    const QSize corrected(width, height);
    if (corrected != client_->size())
        QWidget::resize(size() + (corrected - client_->size()));
}
