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
#include <vector>

// While it lives, the windows standing over `window` (its dialogs) are not
// let go with the window's native window (QWidget::destroy): Qt would let
// theirs go too, and a modal one, made anew, would no longer block the
// windows under it.
class DialogsKept {
public:
    explicit DialogsKept(QWidget& window);
    ~DialogsKept();
    DialogsKept(const DialogsKept&) = delete;
    DialogsKept& operator=(const DialogsKept&) = delete;

private:
    std::vector<QPointer<QWidget>> kept_;
};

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
    // A loss told whose callback has not run yet.
    bool lossPending() const { return pending_; }
    // Runs a pending callback now rather than later, for a caller that
    // needs the window as it will be.
    void settleLoss();
    // The window's own watch (not one of its children's); null without one.
    static LostWindowWatch* of(const QWidget& window);

private:
    QPointer<QWidget> window_;
    std::function<void()> lost_;
    bool pending_ = false;
};
