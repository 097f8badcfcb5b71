#pragma once
// Where an embedded dialog sits over its parent window: the place codes of
// its form (an offset, or aligned with the client, centred, at the far
// edge), a place in the client its owner may give it for a while, and the
// parent's size it last followed. The dialog asks it to move itself when it
// shows, when its owner shifts or places it and when the parent changes.

#include <QPoint>
#include <QSize>

class QWidget;

class EmbeddedPlace {
public:
    // The form's place codes, the dialog's "xPosition" and "yPosition"
    // properties (0 where a form sets none).
    void readForm(const QWidget& dialog);
    // Whether the form places the dialog at an offset (x, y) in its parent.
    bool formOffset(int& x, int& y) const;

    // Moves the dialog: to the owner's place in the client while one is
    // given; else, unless `always`, where it first showed, kept relative to
    // the parent's middle when the parent grows or shrinks; else by the
    // form's codes (an offset plus the shift, or a code resolved against the
    // parent and its client, below a menu bar lying over the client).
    void place(QWidget& dialog, int shiftX, int shiftY, bool always);

    // The owner's place for the dialog in the parent's client (x < 0: none
    // any more, back to where the form had it, moved as the parent changed
    // since). `follow`: the dialog is embedded and shown, so it goes there
    // at once.
    void setClientPlace(QWidget& dialog, int x, int y, bool follow);

private:
    int xPosition_ = 0;
    int yPosition_ = 0;
    // The parent's size when a dialog without place codes was last placed;
    // invalid before its first show.
    QSize placedInParent_;
    // The place its owner gave it in the parent's client area (x < 0: none),
    // and the form's place before, to be given back.
    QPoint clientPlace_{-1, -1};
    QPoint formPlace_;
    QSize formPlacedInParent_;
};
