#pragma once
// A modal dialog or message box gives the focus back when it closes. A
// window manager would hand it to the window underneath; without one X
// leaves it on the root window, and the program's keys do nothing until a
// click.

class QDialog;

// Runs the dialog's own loop and returns its result (GUI thread). The window
// that was active when it opened is active again afterwards, unless another
// window of the program has taken the focus meanwhile; with none active
// before, none is made active.
int execGivingFocusBack(QDialog& dialog);
