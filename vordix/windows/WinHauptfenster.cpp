/*
 * Runs the main window's menu bar and full-screen mode on top of the framework window. The
 * enabled, checked and text state that the game sets on menu items is stored per action name in
 * menuStates_ under menuLock_. Each rebuild of the bar from the menu form replays that state, so
 * the entries survive the bar being discarded and made anew. Full screen is entered or left by a
 * geometry animation, and its finished slot flips fullScreen_, swaps the window flags and rebuilds
 * the bar over or above the client. A static list of live main windows lets the session end and a
 * later start reach each of them.
 */
#include "vordix/windows/WinHauptfenster.h"

#include "vordix/Message.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/ControlFactories.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/FormRegistry.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/LostWindowWatch.h"
#include "vordix/windows/ModalFocus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSessionManager>

#include <vector>

namespace {

constexpr int kAnimationMs = 300;
// Height given to a new bar that reports zero or less, so the bar still takes room.
constexpr int kDefaultMenuHeight = 20;

// Every constructed main window; each destructor erases its own entry, so the statics below only
// walk windows that are still alive.
std::vector<WIN_HAUPTFENSTER*>& liveMainWindows()
{
    static std::vector<WIN_HAUPTFENSTER*> windows;
    return windows;
}

// Falls back to the primary screen, and with no screen at all to a fixed 1024 by 768 rectangle;
// full screen animates to this rectangle and is then set to it.
QRect screenGeometry(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

WIN_HAUPTFENSTER::WIN_HAUPTFENSTER(VORDIX_HAUPTFENSTER* owner) : WIN_FENSTER(owner)
{
    liveMainWindows().push_back(this);
    // When the session manager asks for data to be committed, a window that still has an owner
    // gets the close message marked as ended from outside.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (getOwner())
                closeFromOutside();
        });
    }
}

WIN_HAUPTFENSTER::~WIN_HAUPTFENSTER() { std::erase(liveMainWindows(), this); }

int WIN_HAUPTFENSTER::endSession()
{
    int told = 0;
    // Walks a copy, because a destructor erases its window from the live list, and changing the
    // list while iterating over it would break the loop.
    for (WIN_HAUPTFENSTER* window : std::vector(liveMainWindows())) {
        if (!window->getOwner())
            continue;
        window->closeFromOutside();
        ++told;
    }
    return told;
}

int WIN_HAUPTFENSTER::bringAllToFront()
{
    std::vector<WIN_HAUPTFENSTER*> standing;
    for (WIN_HAUPTFENSTER* window : std::vector(liveMainWindows())) {
        if (!window->getOwner())
            continue;
        // One whose native window another program destroyed comes back
        // first: a window that is not there is not brought.
        if (LostWindowWatch* watch = LostWindowWatch::of(*window))
            watch->settleLoss();
        if (!window->QWidget::isVisible())
            continue;
        // Clears only the minimised bit, so a maximised state is kept.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        standing.push_back(window);
    }
    // What the user was doing stays in front: a dialog that stood over the
    // window, hidden behind it, would keep the keys, and a modal one would
    // leave the window taking no click.
    if (!standing.empty() && !bringOtherWindowsOver(*standing.back()))
        standing.back()->activateWindow();
    // Counts only the windows that were visible once any lost native window had come back.
    return static_cast<int>(standing.size());
}

void WIN_HAUPTFENSTER::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // Without an owner, a click on the close button does nothing at all.
    if (getOwner())
        deliver(MESSAGE_CLOSE);
}

void WIN_HAUPTFENSTER::closeFromOutside()
{
    // Delivered directly, because deliver() takes only a kind and a command id and cannot set the
    // value.
    VORDIX_MESSAGE message(MESSAGE_CLOSE);
    message.value = CLOSE_ENDED_FROM_OUTSIDE;
    deliverMessage(message);
}

void WIN_HAUPTFENSTER::createMenuBar(int windowFormId)
{
    createFromForm(windowFormId);
    runOnGuiThread([this, windowFormId] {
        // The menu form id follows the window form id, so window form 40 gives menu form 41.
        menuFormId_ = windowFormId + 1;
        // Built for the current mode, so a call made in full screen puts the bar over the client.
        rebuildMenuBar(fullScreen_);
        if (layout())
            layout()->activate();
    });
}

void WIN_HAUPTFENSTER::rebuildMenuBar(bool fullScreen)
{
    std::lock_guard lock(menuLock_);
    // The menu form is created on the first rebuild and reused after that; an id with no
    // registered form leaves the bar empty, but it is still shown.
    if (!menuForm_) {
        if (auto create = FormRegistry::findMenuForm(menuFormId_))
            menuForm_.reset(create());
    }
    // The old bar goes before the new one is made, so menuBar_ names only the bar in use.
    discardMenuBar();
    if (fullScreen && client_) {
        // In full screen the bar is a child of the client, lying over its top edge at the client's
        // width, rather than being the window's own menu bar.
        menuBar_ = new QMenuBar(client_);
        if (menuForm_)
            menuForm_->setup(menuBar_, this);
        menuBar_->adjustSize();
        // A bar that reports height 0 after adjustSize gets 20, so over a client 800 wide it
        // covers 0,0 to 800,20.
        const int height = menuBar_->height() > 0 ? menuBar_->height() : kDefaultMenuHeight;
        menuBar_->setGeometry(0, 0, client_->width(), height);
        // Raised so that the client's other children do not cover it.
        menuBar_->raise();
    } else {
        menuBar_ = new QMenuBar(this);
        if (menuForm_)
            menuForm_->setup(menuBar_, this);
        if (menuBar_->height() <= 0)
            menuBar_->resize(menuBar_->width(), kDefaultMenuHeight);
        setMenuBar(menuBar_);
    }
    // The rebuilt bar shows what the game set before, not the form's defaults.
    for (QAction* action : menuBar_->findChildren<QAction*>()) {
        // Triggering a checked entry flips its mark; the game's answer decides.
        connect(action, &QAction::triggered, this, [this, action] { showStoredCheck(action); });
        const auto it = menuStates_.constFind(action->objectName());
        if (it == menuStates_.constEnd())
            continue;
        action->setEnabled(it->enabled);
        // A stored check first makes the entry checkable, because setChecked does nothing on a
        // plain action.
        if (it->checked)
            action->setCheckable(true);
        if (action->isCheckable())
            action->setChecked(it->checked);
        if (it->textSet)
            action->setText(it->text);
    }
    // The game may have gone on since the last message: a menu shows what it
    // offers now.
    for (QMenu* menu : menuBar_->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [] { refreshApplication(); });
    // Shown explicitly, because a child created on a window that is already visible stays hidden
    // until it is shown.
    menuBar_->show();
}

RECTANGLE WIN_HAUPTFENSTER::menuBarGeometry()
{
    // Stays default-constructed when there is no visible bar.
    RECTANGLE result;
    runOnGuiThread([this, &result] {
        std::lock_guard lock(menuLock_);
        if (!menuBar_ || !menuBar_->isVisible())
            return;
        // Uses global coordinates, so the result means the same place whether the bar is the
        // window's own or lies over the client.
        const QPoint origin = menuBar_->mapToGlobal(QPoint(0, 0));
        result = {origin.x(), origin.y(), menuBar_->width(), menuBar_->height()};
    });
    return result;
}

void WIN_HAUPTFENSTER::showStoredCheck(QAction* action)
{
    std::lock_guard lock(menuLock_);
    const auto it = menuStates_.constFind(action->objectName());
    // Runs after triggered has already flipped the mark, and puts back the state the game last
    // set; an entry it never set goes back to unchecked until checkMenuItem answers.
    if (action->isCheckable())
        action->setChecked(it != menuStates_.constEnd() && it->checked);
}

void WIN_HAUPTFENSTER::discardMenuBar()
{
    if (!menuBar_)
        return;
    // Deleted later: the old bar may hold the action whose command led here.
    if (menuWidget() == menuBar_) {
        // A bar set as the window's menu widget is cleared from QMainWindow; a full-screen bar
        // over the client is hidden and deleted at a later event loop pass.
        setMenuWidget(nullptr);
    } else {
        menuBar_->hide();
        menuBar_->deleteLater();
    }
    menuBar_ = nullptr;
}

template <class F>
void WIN_HAUPTFENSTER::forEachMenuAction(int controlId, F f)
{
    runOnGuiThread([this, controlId, f] {
        std::lock_guard lock(menuLock_);
        // Items are matched by object name; an id with no name changes nothing, not even the
        // stored state.
        const QString name = ControlIds::qNameOf(controlId);
        if (name.isEmpty())
            return;
        // operator[] creates a default state for a name used for the first time, so a change made
        // before the bar exists is kept and replayed by rebuildMenuBar.
        MenuItemState& state = menuStates_[name];
        // The call with a null action records the state once; the following calls apply it to
        // every action of that name anywhere below the window.
        f(nullptr, state);
        for (QAction* action : findChildren<QAction*>(name))
            f(action, state);
    });
}

void WIN_HAUPTFENSTER::enableMenuItem(int controlId, int state)
{
    // Any state other than on or off is ignored.
    if (state != VORDIX_HAUPTFENSTER::MENU_ON && state != VORDIX_HAUPTFENSTER::MENU_OFF)
        return;
    const bool on = state == VORDIX_HAUPTFENSTER::MENU_ON;
    forEachMenuAction(controlId, [on](QAction* action, MenuItemState& item) {
        item.enabled = on;
        if (action)
            action->setEnabled(on);
    });
}

void WIN_HAUPTFENSTER::checkMenuItem(int controlId, int state)
{
    if (state != VORDIX_HAUPTFENSTER::MENU_ON && state != VORDIX_HAUPTFENSTER::MENU_OFF)
        return;
    const bool on = state == VORDIX_HAUPTFENSTER::MENU_ON;
    forEachMenuAction(controlId, [on](QAction* action, MenuItemState& item) {
        item.checked = on;
        if (!action)
            return;
        // The form's entries are plain; one the game checks shows its mark.
        if (on)
            action->setCheckable(true);
        action->setChecked(on);
    });
}

void WIN_HAUPTFENSTER::setMenuItemText(int controlId, const std::wstring& text)
{
    const QString value = QString::fromStdWString(text);
    forEachMenuAction(controlId, [value](QAction* action, MenuItemState& item) {
        item.text = value;
        item.textSet = true;
        if (action)
            action->setText(value);
    });
}

void WIN_HAUPTFENSTER::toggleFullScreen()
{
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(kAnimationMs);
    animation->setEasingCurve(QEasingCurve::InQuad);
    connect(animation, &QPropertyAnimation::finished, this, &WIN_HAUPTFENSTER::onMaximizeAnimationFinished);
    // Leaving full screen brings back at once the frame flags saved on entry, and the animation
    // shrinks the window from the screen to the geometry saved on entry.
    if (fullScreen_) {
        animation->setStartValue(geometry());
        animation->setEndValue(normalGeometry_);
        discardMenuBar();
        reshowWithFlags(savedFlags_);
    } else {
        // Entering saves the framed geometry for the way back; the bar goes now and is rebuilt
        // over the client when the animation ends.
        normalGeometry_ = geometry();
        discardMenuBar();
        animation->setStartValue(normalGeometry_);
        animation->setEndValue(screenGeometry(this));
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WIN_HAUPTFENSTER::reshowWithFlags(Qt::WindowFlags flags, const QRect& geometry)
{
    // New flags hide a shown window. Where no window manager hands the focus
    // to a window that shows again (and so at the start, which goes to full
    // screen on a low screen), the keys would go to nobody until a click.
    const QWidget* active = QApplication::activeWindow();
    // The window takes the keys back only when no other window of the program had them; when none
    // was active, as at start-up, it takes them too.
    const bool keepsKeys = !active || active == this;
    setWindowFlags(flags);
    // An empty QRect, the default, keeps the current geometry.
    if (geometry.isValid())
        setGeometry(geometry);
    QMainWindow::show();
    if (keepsKeys)
        activateWindow();
}

void WIN_HAUPTFENSTER::onMaximizeAnimationFinished()
{
    if (QObject* animation = sender())
        disconnect(animation, nullptr, this, nullptr);
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        // The frame flags are saved just before the window goes frameless, so leaving can restore
        // them.
        savedFlags_ = windowFlags();
        reshowWithFlags(Qt::Window | Qt::FramelessWindowHint, screenGeometry(this));
        rebuildMenuBar(true);
    } else {
        rebuildMenuBar(false);
    }
    if (client_) {
        // The client follows the new mode and takes the focus back after the reshow.
        client_->setFollowsFullScreen(fullScreen_);
        client_->setFocus();
    }
    // The menu bar now lies over the client, or above it.
    if (layout())
        layout()->activate();
    // The embedded dialogs move only after the layout has settled into the new size.
    placeEmbeddedDialogs();
}
