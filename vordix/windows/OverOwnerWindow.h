#pragma once
// Where a dialog or message box of the program stands when it opens:
// centred over the window it belongs to (its parent's window; for one
// without a parent the active window, else the main window) and whole
// inside that screen's work area, whatever the screen's size and wherever
// the window stands.

class QWidget;

// The window a top-level dialog belongs to; nullptr when no window of the
// program shows.
QWidget* ownerWindowOf(const QWidget& dialog);

// Moves the dialog there (GUI thread, before or while it is shown). False,
// with the dialog left where it is, when no window of the program shows.
bool placeOverOwnerWindow(QWidget& dialog);
