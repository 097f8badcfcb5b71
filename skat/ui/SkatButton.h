#pragma once
// A button the table draws itself on top of its picture: a label on a
// stretched image, or an image alone. It shows whether a press of the left
// button is over it until the release (the table's press machine follows
// the pointer) and can flash its pressed look when a key triggers it. It
// has no command of its own: the owner asks whether it ended pressed.

#include "vordix/Bitmap.h"

#include <string>

class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

// A labelled button's picture begins this far above and left of its place.
constexpr int SKAT_BUTTON_FRAME = 4;

class SKAT_BUTTON {
public:
    SKAT_BUTTON() = default;
    virtual ~SKAT_BUTTON() = default;

    // Hit test in owner coordinates; every edge is outside.
    bool contains(int px, int py) const;
    // A press at the point: a visible, enabled button under it looks pressed
    // (true); else it is not pressed.
    bool press(int px, int py);
    // The pointer moved while the button is held: pressed while over it.
    void follow(int px, int py);
    // The release: true when it happened over the button; pressed is cleared.
    bool release(int px, int py);
    // The pressed look for 200 ms.
    void flashPressed();
    // Clears pressed and asks the owner for a repaint.
    void invalidate();
    void draw(VORDIX_ZEICHENBEREICH& area);

    // The clickable and drawn width of a labelled button.
    int drawnWidth() const;
    // What shows of it where it stands, in its resting look (what its draw
    // notes as drawn).
    RECTANGLE shownRect() const;

    // Its pictures (not owned: the image cache or their view). A stretched
    // picture is the background of a label; else the picture is the button.
    struct Pictures {
        VORDIX_BITMAP* image = nullptr;
        VORDIX_BITMAP* pressed = nullptr;
        VORDIX_BITMAP* disabled = nullptr;
        bool stretched = false;
    };

    // Written by its owner: the table that repaints it and holds a flash
    // (not owned), its place (owner coordinates) and pictures.
    void setHost(TABLE_VIEW_HOST* host) { host_ = host; }
    void moveTo(int x, int y);
    void setWidth(int width) { width_ = width; }
    void setPictures(const Pictures& pictures) { pictures_ = pictures; }
    // Written by the layout step alone: whether it stands, takes a press
    // and what it says (an empty label: a picture alone).
    void setVisible(bool visible) { visible_ = visible; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setLabel(std::wstring text, int fontSize = 13);
    // The pressed look a key gives it (the pointer's comes with press).
    void setPressed(bool pressed) { pressed_ = pressed; }

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    const std::wstring& text() const { return text_; }
    int fontSize() const { return fontSize_; }
    const Pictures& pictures() const { return pictures_; }
    VORDIX_BITMAP* image() const { return pictures_.image; }
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }
    bool pressed() const { return pressed_; }

private:
    void repaintOwner();
    void paintFallback(VORDIX_ZEICHENBEREICH& area);

    TABLE_VIEW_HOST* host_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    std::wstring text_;
    int fontSize_ = 13;
    Pictures pictures_;
    bool visible_ = false;
    bool enabled_ = true;
    bool pressed_ = false;
};
