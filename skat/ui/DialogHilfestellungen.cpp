#include "skat/ui/DialogHilfestellungen.h"

#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/PopupOpener.h"
#include "skat/ui/TableAids.h"
#include "skat/ui/TableButtons.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Message.h"

bool takeBackPossible(const SKATTISCH& table) { return table.isInCardPlayStrict(); }

bool gameForAids(const SKATTISCH& table)
{
    if (TableSnapshot(table).currentIndex() != STATE_NONE)
        return true;
    const auto* own = dynamic_cast<const SKATTISCH_SERVER*>(&table);
    return own && own->isLoopRunning();
}

DIALOG_HILFESTELLUNGEN::DIALOG_HILFESTELLUNGEN(FENSTER_SKAT* window) : VORDIX_DIALOG(window, FORM_ID), window_(window)
{
}

void DIALOG_HILFESTELLUNGEN::open()
{
    if (!implementor())
        return;
    // Below the bulb that opens it, its pointer's tip under the bulb's
    // middle: the icons beside the bulb stay in view.
    if (window_) {
        const SKAT_BUTTON& bulb = window_->buttons()[BUTTON_ASSISTANCE];
        const int height = bulb.image() && bulb.image()->isLoaded() ? bulb.image()->getHeight() : 0;
        implementor()->setClientPlace(bulb.x() + bulb.drawnWidth() / 2 - POINTER_TIP_X,
                                      bulb.y() + height + POINTER_GAP - POINTER_TIP_Y);
        // The pointer going back up onto the bulb leaves it open.
        keepOpenOver(*this, bulb);
    }
    implementor()->showAsPopup();
}

void DIALOG_HILFESTELLUNGEN::follow()
{
    if (implementor() && implementor()->isShown())
        initDialog();
}

int DIALOG_HILFESTELLUNGEN::commandOf(int controlId)
{
    switch (controlId) {
    case UNDO: return 480;        // Frei_undo
    case SUGGESTIONS: return 475; // Frei_voreinaus
    case POINTS: return 476;      // Frei_punkte
    case OTHER_HANDS: return 478; // Frei_blatt
    case HISTORY: return 477;     // Frei_l_stiche
    default: return 0;
    }
}

void DIALOG_HILFESTELLUNGEN::initDialog()
{
    const auto& imp = implementor();
    if (!imp || !window_)
        return;
    const SKATTISCH* table = window_->gameTable();
    imp->setControlState(UNDO, table && takeBackPossible(*table) ? OB_ENABLED : OB_DISABLED);
    const TableAids aids = shownAids(*window_);
    // An aid that is off can be turned on only in a game; one that is on
    // can always be turned off.
    const bool game = table && gameForAids(*table);
    const auto show = [&](int id, bool on) {
        imp->setControlState(id, on ? OB_CHECKED : OB_UNCHECKED);
        imp->setControlState(id, on || game ? OB_ENABLED : OB_DISABLED);
    };
    show(SUGGESTIONS, aids.suggestions);
    show(POINTS, aids.points);
    show(HISTORY, aids.history);
    show(OTHER_HANDS, aids.otherHands);
}

void DIALOG_HILFESTELLUNGEN::onCommand(int controlId)
{
    // A check box has already changed its mark: the command decides, the
    // refresh shows what it decided. The panel stays open.
    if (const int command = commandOf(controlId); command && window_) {
        VORDIX_MESSAGE message(MESSAGE_COMMAND);
        message.commandId = command;
        window_->mainShell().runCommand(message);
    }
    initDialog();
}
