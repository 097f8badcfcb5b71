#pragma once
// A modal dialog, a message box or a window beside the game window gives
// the focus back when it closes. A window manager would hand it to the
// window underneath; without one X leaves it on the root window, and the
// program's keys do nothing until a click.

class QDialog;
class QWidget;

// Runs the dialog's own loop and returns its result (GUI thread). The window
// that was active when it opened is active again afterwards, unless another
// window of the program has taken the focus meanwhile; with none active
// before, none is made active.
int execGivingFocusBack(QDialog& dialog);

// The program's other windows that stand (its dialogs, the score sheet;
// no main window) go back over `window`, which was just raised over them or
// came back in a new native window, and the one the user was in goes on top
// with the keys: the modal dialog that stands, else the window that has
// them (GUI thread). Without a window manager nobody else would: a dialog
// hidden behind keeps the keys, and the window blocked by it takes no
// click. False, with the keys left where they are, when the user was in
// none of them.
bool bringOtherWindowsOver(const QWidget& window);

// After `closing` went away: `before` (the window that was active when it
// opened) is active again when it still shows and no other window of the
// program has taken the focus meanwhile (GUI thread).
void giveFocusBack(QWidget* before, const QWidget& closing);
