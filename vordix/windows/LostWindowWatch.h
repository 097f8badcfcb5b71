#pragma once
// Notices when another program destroys the native window of one of ours
// (on X any client may: "xdotool windowclose" does). Qt does not: the widget
// still counts as shown, a modal dialog's loop goes on, and the windows it
// blocks take no key and no close request until the program is killed. The
// watch only recognises the event; what the window does then is its
// callback's, run on the GUI thread after the event that told it, so that
// the window can end, or come back in a new native window.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class LostWindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // A child of the window: it goes with it.
    LostWindowWatch(QWidget& window, std::function<void()> lost);
    ~LostWindowWatch() override;
    LostWindowWatch(const LostWindowWatch&) = delete;
    LostWindowWatch& operator=(const LostWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // The window's native window is gone: the callback follows, queued.
    void windowLost();

private:
    QPointer<QWidget> window_;
    std::function<void()> lost_;
};
