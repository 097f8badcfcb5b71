#pragma once
// A popup lying open over its window (the hints panel under the bulb) closes
// at any press of the mouse beside it in that window, as a popup menu does,
// and the press does nothing more: on the table, on the window's icons and
// on the buttons of another panel open there (the settlement's, the
// announcement's) alike, whether the pointer was ever in the popup or not.
// Presses in other windows (a message box) are left alone.

#include <QObject>

class WindowPopup;
class QWidget;

class PressBesidePopup : public QObject {
public:
    // Watches the application's presses while the popup is shown.
    PressBesidePopup(QWidget& popup, WindowPopup& closer);
    ~PressBesidePopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& popup_;
    WindowPopup& closer_;
};
