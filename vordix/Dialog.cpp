/*
 * Links a framework dialog to its platform implementor. Each constructor registers the dialog in
 * the shared open-dialog registry and, when a factory is present, asks it for an implementor that
 * fits what the dialog opens over. Handlers do nothing by default, except onCommand, which sets
 * the implementor's done flag and so ends the dialog. The destructor unregisters the dialog and
 * clears the implementor's owner pointer if it still points here, so deliverDrawControl stops
 * calling into a destroyed dialog.
 */
#include "vordix/Dialog.h"

#include "vordix/ImplementorFactory.h"

void VORDIX_DIALOG_imp::deliverDrawControl(VORDIX_ZEICHENBEREICH& area, int controlId)
{
    if (owner_)
        owner_->drawControl(area, controlId);
}

OpenRegistry<VORDIX_DIALOG>& VORDIX_DIALOG::openDialogs()
{
    static OpenRegistry<VORDIX_DIALOG> registry;
    return registry;
}

VORDIX_DIALOG::VORDIX_DIALOG(int formId)
{
    openDialogs().add(this);
    // With no factory, imp_ stays null and each call forwarded to it in this file is skipped.
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_ = factory->createDialog(this, formId);
}

VORDIX_DIALOG::VORDIX_DIALOG(VORDIX_DIALOG* parent, int formId) : parentDialog_(parent)
{
    openDialogs().add(this);
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_ = factory->createDialogOverDialog(parent, this, formId);
}

VORDIX_DIALOG::VORDIX_DIALOG(VORDIX_FENSTER* parent, int formId) : parentWindow_(parent)
{
    openDialogs().add(this);
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_ = factory->createDialogOverWindow(parent, this, formId);
}

VORDIX_DIALOG::~VORDIX_DIALOG()
{
    openDialogs().removeAll(this);
    if (imp_ && imp_->getOwner() == this)
        imp_->setOwner(nullptr);
}

void VORDIX_DIALOG::initDialog() { }
void VORDIX_DIALOG::drawControl(VORDIX_ZEICHENBEREICH&, int) { }
void VORDIX_DIALOG::onCommand(int)
{
    if (imp_)
        imp_->setDone(true);
}
void VORDIX_DIALOG::onNotify(const PostedMessage&) { }
void VORDIX_DIALOG::onDoubleClick(int) { }
void VORDIX_DIALOG::onClosed() { }

void VORDIX_DIALOG::setPosition(int dx, int dy, int a, int b, int c, int d, int e, int f)
{
    if (imp_)
        imp_->setPosition(dx, dy, a, b, c, d, e, f);
}
