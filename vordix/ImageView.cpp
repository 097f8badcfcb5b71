/*
 * Keeps an image view's rectangle, rotation, bitmap, shade and animation duration in the view
 * itself, then tells its platform implementor. The implementor calls carry little or no geometry,
 * so each field is stored before the matching call. Without an implementor factory no implementor
 * exists, and the calls only update the stored state.
 */
#include "vordix/ImageView.h"

#include "vordix/ImplementorFactory.h"

VORDIX_IMAGEVIEW::VORDIX_IMAGEVIEW()
{
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_ = factory->createImageView(this);
}

VORDIX_IMAGEVIEW::~VORDIX_IMAGEVIEW() = default;

void VORDIX_IMAGEVIEW::attachTo(VORDIX_FENSTER* parent, VORDIX_BITMAP* image, const RECTANGLE& rect,
                                float startRotation, VORDIX_IMAGEVIEW* reference)
{
    // The parent, bitmap and reference view are kept as raw pointers; the view does not own them.
    parentWindow_ = parent;
    bitmap_ = image;
    referenceView_ = reference;
    rect_ = rect;
    rotation_ = startRotation;
    if (imp_)
        imp_->attachTo();
}

void VORDIX_IMAGEVIEW::setGeometry(const RECTANGLE& rect, float newRotation)
{
    rect_ = rect;
    rotation_ = newRotation;
    if (imp_)
        imp_->setGeometry();
}

void VORDIX_IMAGEVIEW::animateMove(const RECTANGLE& rect, float newRotation, float targetAlpha, int ms)
{
    rect_ = rect;
    rotation_ = newRotation;
    // The duration is stored before the implementor is told to animate.
    animationMs_ = ms;
    if (imp_)
        imp_->animateMove(targetAlpha);
}

void VORDIX_IMAGEVIEW::animateVisibility(bool show, int ms)
{
    animationMs_ = ms;
    if (imp_)
        imp_->animateVisibility(show);
}

void VORDIX_IMAGEVIEW::setBitmap(VORDIX_BITMAP* image)
{
    // Setting the same bitmap again skips the implementor update.
    if (bitmap_ == image)
        return;
    bitmap_ = image;
    if (imp_)
        imp_->update();
}

void VORDIX_IMAGEVIEW::setShade(std::uint8_t newShade)
{
    // An unchanged shade value skips the implementor update.
    if (shade_ == newShade)
        return;
    shade_ = newShade;
    if (imp_)
        imp_->update();
}
