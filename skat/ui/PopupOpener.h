#pragma once
// The panels the table opens as popups from one of its icons (the hints
// panel from the bulb, the shortening panel from its icon) go when the
// pointer leaves them, except onto that icon.

class SKAT_BUTTON;
class VORDIX_DIALOG;

// The pointer leaving the panel onto the icon (where it shows) leaves the
// panel open; call before the panel shows.
void keepOpenOver(VORDIX_DIALOG& panel, const SKAT_BUTTON& icon);
