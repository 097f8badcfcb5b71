#pragma once
// A child of a window that may lie open over it as a popup (an embedded
// dialog that goes when the pointer leaves it): the window's client closes
// it on Escape before the key goes anywhere else, and PressBesidePopup on a
// press beside it, which then does nothing more. The dialog implementor
// derives from it.

class WindowPopup {
public:
    virtual ~WindowPopup() = default;
    // Closes the popup as when the pointer leaves it; false when it was not
    // open as one (GUI thread).
    virtual bool closePopup() = 0;
};
