#pragma once
// A child of a window that may lie open over it as a popup (an embedded
// dialog that goes when the pointer leaves it): the window's client closes
// it on Escape before the key goes anywhere else, and PressBesidePopup on a
// press beside it, which then does nothing more. The dialog implementor
// derives from it.

class QRect;

class WindowPopup {
public:
    virtual ~WindowPopup() = default;
    // What opens the popup (an icon), in its window's client area: the
    // pointer leaving the popup onto it leaves the popup open; anywhere else
    // the popup goes. Empty: nothing keeps it open.
    virtual void setOpener(const QRect& opener) = 0;
    // Closes the popup as when the pointer leaves it; false when it was not
    // open as one (GUI thread).
    virtual bool closePopup() = 0;
};
