#pragma once
// A popup lying open over its window (the hints panel under the bulb) closes
// at any press of the mouse beside it in that window, as a popup menu does,
// and the press does nothing more: on the table, on the window's icons and
// on the buttons of another panel open there (the settlement's, the
// announcement's) alike, whether the pointer was ever in the popup or not.
// The pointer that left the popup has closed it already; a press where it
// came to rest, before it moved on and no later than WITH_LEAVING_MS after
// the leaving, is still the press beside the open popup (the pointer jumped
// there, and the leaving and the press come as one). A press there later
// is aimed at what lies there, the popup long gone. Presses in other
// windows (a message box) are left alone.

#include <QObject>
#include <QPoint>

#include <cstdint>

class WindowPopup;
class QWidget;

class PressBesidePopup : public QObject {
public:
    // How long after the leaving a press where the pointer came to rest
    // still comes with it (milliseconds of the pointer clock).
    static constexpr std::int64_t WITH_LEAVING_MS = 300;

    // Watches the application's presses while the popup is shown.
    PressBesidePopup(QWidget& popup, WindowPopup& closer);
    ~PressBesidePopup() override;
    // The pointer left the popup to the global point, which closed it.
    void leftTo(const QPoint& global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& popup_;
    WindowPopup& closer_;
    // Where and when the pointer came to rest after leaving the popup,
    // until it moves on or presses there.
    bool resting_ = false;
    QPoint restingAt_;
    std::int64_t leftAt_ = 0;
};
