#pragma once
// Whether the desktop named by $WAYLAND_DISPLAY or $DISPLAY takes a
// connection: a DISPLAY left over from a closed session (or a mistyped one)
// names a screen where no message box can be shown.

namespace setup {

// True when a socket of the Wayland compositor or the X server named by the
// environment accepts a connection (nothing is sent on it).
bool displayReachable();

} // namespace setup
