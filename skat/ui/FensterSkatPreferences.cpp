// What the settings change on the open table: the hands' sorting, the
// theme's placement, and the background with the two other players' own
// pictures.

#include "skat/ui/FensterSkat.h"

void FENSTER_SKAT::preferencesChanged()
{
    // The plain theme moves the other hands up.
    prepareImages(currentLayout_);
    for (PLAYER_EINBLATT_CONTROLLER& hand : views_.handControllers())
        hand.resortHand();
    if (controller())
        controller()->updateView();
    seatPicturesChanged();
}

void FENSTER_SKAT::seatPicturesChanged()
{
    // The next paint paints the background anew.
    background_.forget();
    invalidate();
}
