#pragma once
// A dialog's buttons take no click that was meant for what lay under them
// before the dialog came. A panel that opens on its own (the settlement
// after the last trick, the notice after all passed) appears while the
// user may be clicking on the table, to take the last trick or to go on:
// "Wiederholen" would deal the same game again, an answer would be given
// unread. Two rules:
// - a press soon after the dialog showed comes too soon to be aimed at it;
// - the button that came to lie under the resting pointer takes a press
//   only once the pointer moved (further than a double click may wander)
//   or left it; unless the dialog comes back as a dialog of its own closes
//   by a press at that very place (the settings after their picture
//   picker's "OK", which lies where their "Schließen" does).
// They hold for the mouse only (keys work at once) and for buttons that
// act: a box or a choice shows what a click did, and the next takes it back.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>

class QAbstractButton;
class QWidget;

class ClickThroughGuard : public QObject {
public:
    // How long after showing a press counts as too soon: a click that
    // answers what it sees needs more (seeing, then moving there).
    static constexpr std::int64_t TOO_SOON_MS = 500;
    // Milliseconds of a steady clock; tests put their own clock in (it is
    // the one clock of the pointer's rules, PointerClock.h).
    using Clock = std::int64_t (*)();
    static void setClock(Clock clock);

    // Watches the dialog's buttons (those it holds now).
    explicit ClickThroughGuard(QWidget& dialog);
    ~ClickThroughGuard() override;

    // The dialog (or window) has just shown (GUI thread).
    void dialogShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takesPress(QAbstractButton& button, const QPoint& global);
    void holdButtonUnderPointer();
    void release();

    QWidget& dialog_;
    bool shown_ = false;
    std::int64_t shownAt_ = 0;
    QPointer<QAbstractButton> held_;
    QPoint restingAt_;
    bool hadTracking_ = false;
};
