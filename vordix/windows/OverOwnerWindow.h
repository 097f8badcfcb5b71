#pragma once
// Where a dialog or message box of the program stands when it opens:
// centred over the window it belongs to (its parent's window, or that
// one's owner while it is hidden; for one without a parent the active
// window, else the main window) and whole
// inside that screen's work area, whatever the screen's size and wherever
// the window stands.

class QSize;
class QWidget;

// The window a top-level dialog belongs to; nullptr when no window of the
// program shows.
QWidget* ownerWindowOf(const QWidget& dialog);

// Moves the dialog there (GUI thread, before or while it is shown). False,
// with the dialog left where it is, when no window of the program shows.
bool placeOverOwnerWindow(QWidget& dialog);

// What the frame adds to a top-level window's size: its own once the window
// manager has framed it; before, about what the owner window's frame adds.
QSize frameAround(const QWidget& window);

// A window of the program beside the main window, when it opens: made no
// larger than its screen's work area (as far as its smallest size allows)
// and moved whole into it (GUI thread). With belowMenuBar, one that would
// cover the main window's menu bar is moved down under it (and made lower
// where the screen ends): the score sheet in the screen's upper-left corner,
// a history as high as a small screen.
void keepInWorkArea(QWidget& window, bool belowMenuBar = false);
