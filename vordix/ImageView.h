#pragma once
// A framework image view: one bitmap shown on a window at a rectangle with a
// rotation, moved, faded and restacked by animations. The platform side
// reads the values below when an operation asks for them.

#include "vordix/Rectangle.h"

#include <cstdint>
#include <memory>

class VORDIX_BITMAP;
class VORDIX_FENSTER;
class VORDIX_IMAGEVIEW;

class VORDIX_IMAGEVIEW_imp {
public:
    virtual ~VORDIX_IMAGEVIEW_imp() = default;
    // Parents the view to the owner's window and stacks it.
    virtual void attachTo() = 0;
    // Takes the owner's rectangle and rotation.
    virtual void setGeometry() = 0;
    virtual void update() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void animateVisibility(bool show) = 0;
    virtual void restack() = 0;
    virtual void lower() = 0;
    // Moves towards the owner's rectangle and rotation, fading to the alpha.
    virtual void animateMove(float targetAlpha) = 0;
    // Detaches the view from its window.
    virtual void setParent() = 0;
};

class VORDIX_IMAGEVIEW {
public:
    VORDIX_IMAGEVIEW();
    virtual ~VORDIX_IMAGEVIEW();
    VORDIX_IMAGEVIEW(const VORDIX_IMAGEVIEW&) = delete;
    VORDIX_IMAGEVIEW& operator=(const VORDIX_IMAGEVIEW&) = delete;

    // Each step stores its values, then forwards; the platform side reads
    // them back through the accessors. A new view is attached once.
    void attachTo(VORDIX_FENSTER* parent, VORDIX_BITMAP* image, const RECTANGLE& rect, float startRotation = 0.0f,
                  VORDIX_IMAGEVIEW* reference = nullptr);
    void setGeometry(const RECTANGLE& rect, float newRotation);
    // Moves over ms milliseconds towards the rectangle and rotation.
    void animateMove(const RECTANGLE& rect, float newRotation, float targetAlpha, int ms);
    // Grows from (or shrinks to) the rectangle's centre over ms milliseconds.
    void animateVisibility(bool show, int ms);
    // Repaint only when the value changed.
    void setBitmap(VORDIX_BITMAP* image);
    void setShade(std::uint8_t newShade);
    // Stored only: the next restack puts the view directly above it.
    void setReferenceView(VORDIX_IMAGEVIEW* reference) { referenceView_ = reference; }

    VORDIX_FENSTER* parentWindow() const { return parentWindow_; }
    VORDIX_IMAGEVIEW* referenceView() const { return referenceView_; }
    VORDIX_BITMAP* bitmap() const { return bitmap_; }
    std::uint8_t shade() const { return shade_; }
    std::int32_t animationMs() const { return animationMs_; }
    RECTANGLE rectangle() const { return rect_; }
    float rotation() const { return rotation_; }
    const std::shared_ptr<VORDIX_IMAGEVIEW_imp>& implementor() const { return imp_; }

private:
    VORDIX_FENSTER* parentWindow_ = nullptr;
    VORDIX_IMAGEVIEW* referenceView_ = nullptr; // stacked directly above this one
    VORDIX_BITMAP* bitmap_ = nullptr;
    std::uint8_t shade_ = 0;
    std::int32_t animationMs_ = 0;
    RECTANGLE rect_{};
    float rotation_ = 0.0f;
    std::shared_ptr<VORDIX_IMAGEVIEW_imp> imp_;
};
