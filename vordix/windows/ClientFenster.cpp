#include "vordix/windows/ClientFenster.h"

#include "vordix/Control.h"
#include "vordix/Fenster.h"
#include "vordix/Message.h"
#include "vordix/windows/KeyMapping.h"
#include "vordix/windows/WinControl.h"
#include "vordix/windows/WinZeichenbereich.h"
#include "vordix/windows/WindowPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

namespace {

// Pointer moves go straight to the window's handler: refreshing the
// application's menu state after every one would be wasted work.
void deliverTo(VORDIX_FENSTER* owner, VORDIX_MESSAGE& message) { owner->onMessage(message); }

// A press, release or key may change the game, and with it what the menu
// offers: it goes to the handler and then lets the application refresh.
void deliverInput(VORDIX_FENSTER* owner, VORDIX_MESSAGE& message)
{
    if (const auto& imp = owner->implementor())
        imp->deliverMessage(message);
    else
        owner->onMessage(message);
}

// A pointer message of the kind at the event's place in the client.
VORDIX_MESSAGE pointerMessage(FrameworkMessageKind kind, const QMouseEvent& event)
{
    VORDIX_MESSAGE message(kind);
    const QPoint position = event.position().toPoint();
    message.x = position.x();
    message.y = position.y();
    return message;
}

// Only the left button clicks; other buttons are left to the parent.
void deliverLeftButton(VORDIX_FENSTER* owner, QMouseEvent* event, FrameworkMessageKind kind)
{
    if (!owner || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    VORDIX_MESSAGE message = pointerMessage(kind, *event);
    deliverInput(owner, message);
    event->accept();
}

// Closes a popup lying open over the client's window, as when the pointer
// leaves it; false when none was open.
bool closeOpenPopup(const QWidget& client)
{
    for (QWidget* child : client.window()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* popup = dynamic_cast<WindowPopup*>(child); popup && popup->closePopup())
            return true;
    return false;
}

} // namespace

ClientFenster::ClientFenster(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A press whose release goes elsewhere (the focus moved on meanwhile)
    // is forgotten.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || (now != this && !isAncestorOf(now)))
            keysDown_.clear();
    });
}

ClientFenster::~ClientFenster() = default;

void ClientFenster::setInputView(QWidget* view)
{
    inputView_ = view;
    if (!view)
        return;
    view->setParent(this);
    view->resize(size());
    view->setMouseTracking(true);
    view->raise();
    view->show();
}

void ClientFenster::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (inputView_)
        inputView_->resize(size());
    // The client also changes its size while its window keeps its own (the
    // menu bar comes back as the window leaves full screen): the window
    // lays itself out again for the client it has now.
    if (ownerWindow_ && event->oldSize().isValid() && event->oldSize() != event->size()) {
        VORDIX_MESSAGE message(MESSAGE_RESIZE);
        deliverTo(ownerWindow_, message);
    }
}

void ClientFenster::paintEvent(QPaintEvent* event)
{
    if (!ownerWindow_) {
        event->ignore();
        return;
    }
    VORDIX_FENSTER* owner = ownerWindow_;
    paintWidgetThrough(this, event, [owner](VORDIX_ZEICHENBEREICH& area) { owner->paint(area); });
    event->accept();
}

// (A press beside an open popup never comes here: the popup takes it to
// close, PressBesidePopup.)
void ClientFenster::mousePressEvent(QMouseEvent* event) { deliverLeftButton(ownerWindow_, event, MESSAGE_MOUSE_PRESS); }

void ClientFenster::mouseReleaseEvent(QMouseEvent* event)
{
    deliverLeftButton(ownerWindow_, event, MESSAGE_MOUSE_RELEASE);
}

void ClientFenster::mouseDoubleClickEvent(QMouseEvent* event)
{
    deliverLeftButton(ownerWindow_, event, MESSAGE_DOUBLE_CLICK);
}

void ClientFenster::mouseMoveEvent(QMouseEvent* event)
{
    if (!ownerWindow_) {
        event->ignore();
        return;
    }
    VORDIX_MESSAGE message = pointerMessage(MESSAGE_MOUSE_MOVE, *event);
    if (fullScreen_)
        emit mouseMoved(message.y - pos().y());
    deliverTo(ownerWindow_, message);
    event->accept();
}

void ClientFenster::keyPressEvent(QKeyEvent* event)
{
    // Escape first closes a popup lying open over the window, and only that.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && closeOpenPopup(*this)) {
        event->accept();
        return;
    }
    keysDown_.insert(event->key());
    const auto code = vordix::keys::pressCode(vordix::keys::nativeValue(*event));
    if (!ownerWindow_ || !code) {
        event->ignore();
        return;
    }
    VORDIX_MESSAGE message(MESSAGE_KEY);
    message.keyCode = *code;
    deliverInput(ownerWindow_, message);
    event->accept();
}

void ClientFenster::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends release/press pairs; only the real release counts.
    const auto code = vordix::keys::releaseCode(vordix::keys::nativeValue(*event));
    const bool pressedHere = !event->isAutoRepeat() && keysDown_.erase(event->key()) > 0;
    if (!ownerWindow_ || !code || !pressedHere) {
        event->ignore();
        return;
    }
    VORDIX_MESSAGE message(MESSAGE_KEY);
    message.keyCode = *code;
    if (event->modifiers() & Qt::AltModifier)
        message.addModifier(MODIFIER_ALT);
    deliverInput(ownerWindow_, message);
    event->accept();
}

void ClientFenster::onTextChangedInEditControl(int controlId)
{
    if (!ownerWindow_)
        return;
    const auto it = editControls_.find(controlId);
    if (it == editControls_.end() || !it->second)
        return;
    std::wstring text;
    it->second->getText(text);
    if (text.empty() || (text.back() != L'\n' && text.back() != L'\r'))
        return;
    VORDIX_MESSAGE message(MESSAGE_KEY);
    message.keyCode = 13;
    message.source = it->second->getOwner();
    deliverTo(ownerWindow_, message);
}

void ClientFenster::removeEditControl(int controlId, const WIN_CONTROL* control)
{
    const auto it = editControls_.find(controlId);
    if (it != editControls_.end() && it->second == control)
        editControls_.erase(it);
}
