/*
 * Hands a popup panel its icon's shown rectangle as the opener, so the pointer can leave the panel
 * onto that icon.
 */
#include "skat/ui/PopupOpener.h"

#include "skat/ui/SkatButton.h"
#include "vordix/Dialog.h"
#include "vordix/windows/WindowPopup.h"

#include <QRect>

void keepOpenOver(VORDIX_DIALOG& panel, const SKAT_BUTTON& icon)
{
    auto* popup = dynamic_cast<WindowPopup*>(panel.implementor().get());
    // Panels of any other implementor are left unchanged.
    if (!popup)
        return;
    const RECTANGLE shown = icon.shownRect();
    popup->setOpener(QRect(shown.x, shown.y, shown.width, shown.height));
}
