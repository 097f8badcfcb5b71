/*
 * Connects a platform-neutral window to its platform implementor. The window gets the implementor
 * from the implementor factory and passes geometry, show and repaint calls on to it. The
 * implementor calls back into its owner with messages and paint requests. Each window joins a
 * shared registry when it is built, and updateAllWindows walks that registry. Resize, move,
 * updateRect and repaintRect are passed on only after markOpen has set open_, and close clears it
 * again.
 */
#include "vordix/Fenster.h"

#include "vordix/Application.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/MessageBox.h"

void VORDIX_FENSTER_imp::deliverMessage(VORDIX_MESSAGE& message)
{
    if (!owner_)
        return;
    owner_->onMessage(message);
    // Runs only after the owner has handled the message, so application state is refreshed after
    // each delivered message. A window with no owner gets no refresh.
    refreshApplication();
}

void VORDIX_FENSTER_imp::refreshApplication()
{
    auto* factory = VORDIX_IMPLEMENTORFACTORY::instance();
    // Any link of the factory, platform and owner chain may be null; a missing link skips
    // afterMessage without error.
    auto* platform = factory ? factory->getApplication() : nullptr;
    if (auto* app = platform ? platform->getOwner() : nullptr)
        app->afterMessage();
}

void VORDIX_FENSTER_imp::deliverPaint(VORDIX_ZEICHENBEREICH& area)
{
    if (owner_)
        owner_->paint(area);
}

OpenRegistry<VORDIX_FENSTER>& VORDIX_FENSTER::openWindows()
{
    static OpenRegistry<VORDIX_FENSTER> registry;
    return registry;
}

// Registration happens here so that both constructors register, since the default constructor
// delegates to this one.
VORDIX_FENSTER::VORDIX_FENSTER(NoImplementor) { openWindows().add(this); }

VORDIX_FENSTER::VORDIX_FENSTER() : VORDIX_FENSTER(NoImplementor{})
{
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_ = factory->createWindow(this);
}

VORDIX_FENSTER::~VORDIX_FENSTER()
{
    // removeAll rather than a single removal, so no entry for this window is left behind.
    openWindows().removeAll(this);
    // The implementor must not call back into a half-destroyed window.
    if (imp_ && imp_->getOwner() == this)
        imp_->setOwner(nullptr);
}

void VORDIX_FENSTER::resize(int width, int height)
{
    if (open_ && imp_)
        imp_->resize(width, height);
}

void VORDIX_FENSTER::updateRect(int x, int y, int width, int height)
{
    if (open_ && imp_)
        imp_->updateRect(x, y, width, height);
}

// Without an implementor the result is a default RECTANGLE.
RECTANGLE VORDIX_FENSTER::mapToGlobal() { return imp_ ? imp_->mapToGlobal() : RECTANGLE{}; }

void VORDIX_FENSTER::close()
{
    if (imp_)
        imp_->close();
    // Cleared even without an implementor, so later forwarding calls do nothing.
    open_ = false;
}

void VORDIX_FENSTER::onMessage(VORDIX_MESSAGE&) { }

void VORDIX_FENSTER::paint(VORDIX_ZEICHENBEREICH&) { }

void VORDIX_FENSTER::show()
{
    if (imp_)
        imp_->show();
    // Checked after show: failing to be marked open, lacking an implementor or staying invisible
    // all raise the message.
    if (!open_ || !imp_ || !imp_->isVisible())
        vordix::showMessageBox(vordix::MESSAGEBOX_CRITICAL, L"Das Fenster kann nicht geoeffnet werden.");
}

void VORDIX_FENSTER::move(int x, int y)
{
    if (open_ && imp_)
        imp_->move(x, y);
}

void VORDIX_FENSTER::repaintRect(const RECTANGLE& rect)
{
    if (!open_ || !imp_)
        return;
    // The flag stays true only for the duration of the implementor's repaint, so paint code
    // running inside it can ask isRepainting().
    repaintInProgress_ = true;
    imp_->repaintRect(rect.x, rect.y, rect.width, rect.height);
    repaintInProgress_ = false;
}

void VORDIX_FENSTER::setControlGeometry(int x, int y, int width, int height)
{
    if (imp_)
        imp_->setControlGeometry(9, x, y, width, height);
}

void VORDIX_FENSTER::updateAllWindows()
{
    for (VORDIX_FENSTER* window : openWindows().snapshot()) {
        if (window->open_ && window->imp_ && window->imp_->isVisible())
            window->updateRect(0, 0, -1, -1);
    }
}
