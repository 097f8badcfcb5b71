/*
 * Hit-tests, tracks and paints one table button. press, follow and release form the pointer
 * sequence: press sets the pressed flag from the hit test, follow keeps it in step with the
 * pointer, and release reads it and then clears it. flashPressed gives keys the same look for a
 * moment. draw uses the image, a stretched label background or, without a loaded picture,
 * paintFallback's layered rounded rectangles; shownRect reports the visible part of the resting
 * picture.
 */
#include "skat/ui/SkatButton.h"

#include "skat/app/UserPrefs.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Area.h"
#include "vordix/Text.h"

namespace {

// How long flashPressed holds the pressed look, blocking through the host's sleep.
constexpr int FLASH_MS = 200;

} // namespace

void SKAT_BUTTON::moveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

void SKAT_BUTTON::setLabel(std::wstring text, int fontSize)
{
    text_ = std::move(text);
    fontSize_ = fontSize;
}

// For example, a width of 7 gives 9, since 1.4 × 7 = 9.8.
int SKAT_BUTTON::drawnWidth() const
{
    // Written as x - trunc(W * -1.4f) so that it equals floor(1.4 W).
    return -static_cast<int>(static_cast<float>(width_) * -1.4f);
}

bool SKAT_BUTTON::contains(int px, int py) const
{
    // A labelled button is hit across drawnWidth and four font sizes down, whatever its picture
    // is; the edges never count.
    if (!text_.empty())
        return x_ < px && px < x_ + drawnWidth() && y_ < py && py < y_ + 4 * fontSize_;
    // A picture-only button without a loaded image takes no hits.
    if (!pictures_.image || !pictures_.image->isLoaded())
        return false;
    return x_ < px && px < x_ + pictures_.image->getWidth() && y_ < py && py < y_ + pictures_.image->getHeight();
}

void SKAT_BUTTON::repaintOwner()
{
    if (host_)
        host_->repaint();
}

bool SKAT_BUTTON::press(int px, int py)
{
    // A hidden or disabled button leaves its pressed flag as it was and reports no press.
    if (!enabled_ || !visible_)
        return false;
    // A press beside the button also clears a pressed look that keys had set.
    pressed_ = contains(px, py);
    if (pressed_ && host_) {
        host_->repaintPart({0, 0, -1, -1});
        host_->repaintOverlay();
    }
    return pressed_;
}

void SKAT_BUTTON::follow(int px, int py)
{
    const bool over = contains(px, py);
    // Moves inside or outside the button repaint nothing; only crossing its edge does.
    if (over == pressed_)
        return;
    pressed_ = over;
    repaintOwner();
}

bool SKAT_BUTTON::release(int px, int py)
{
    // follow sets the flag from the release point, so the result is true whenever the release lies
    // inside, and invalidate then clears it.
    follow(px, py);
    const bool over = pressed_;
    invalidate();
    return over;
}

void SKAT_BUTTON::flashPressed()
{
    // Without a host there is nothing to repaint or to sleep on, so nothing happens.
    if (!enabled_ || !visible_ || !host_)
        return;
    // Only this strip at the button's place is repainted at once, so the short flash is seen
    // before the sleep.
    const RECTANGLE strip{x_, y_, width_, 2 * fontSize_ + 4};
    pressed_ = true;
    repaintOwner();
    host_->repaintPart(strip);
    host_->sleepMs(FLASH_MS);
    pressed_ = false;
    repaintOwner();
    host_->repaintPart(strip);
}

void SKAT_BUTTON::invalidate()
{
    pressed_ = false;
    if (host_)
        host_->repaint();
}

void SKAT_BUTTON::draw(VORDIX_ZEICHENBEREICH& area)
{
    if (!visible_)
        return;
    // The pressed picture is used while pressed; a missing or unloaded one falls back to the
    // painted shape.
    VORDIX_BITMAP* chosen = pressed_ ? pictures_.pressed : pictures_.image;
    if (!chosen || !chosen->isLoaded()) {
        paintFallback(area);
        return;
    }
    // An unstretched picture is the whole button, drawn at its own size with no frame offset.
    if (!pictures_.stretched) {
        chosen->draw(area, x_, y_);
        noteDrawn("button", "icon", shownRect());
        return;
    }
    // For example, a width of 100 gives a background 148 wide, drawn from SKAT_BUTTON_FRAME above
    // and left of the place.
    const int backgroundWidth = static_cast<int>(static_cast<float>(width_) * 1.4f + 8.0f);
    if (chosen->getWidth() > 0)
        noteDrawn("button", text_, shownRect());
    // A pressed button is drawn with its pressed picture even when disabled; an unloaded disabled
    // picture leaves no background at all.
    if (!pressed_ && !enabled_) {
        if (pictures_.disabled && pictures_.disabled->isLoaded())
            pictures_.disabled->drawRotated(area, x_ - SKAT_BUTTON_FRAME, y_ - SKAT_BUTTON_FRAME, backgroundWidth,
                                            pictures_.image->getHeight(), 0.0f);
    } else {
        chosen->drawRotated(area, x_ - SKAT_BUTTON_FRAME, y_ - SKAT_BUTTON_FRAME, backgroundWidth, chosen->getHeight(),
                            0.0f);
    }
    if (text_.empty())
        return;
    VORDIX_TEXT label;
    label.text = text_;
    label.size = fontSize_ + 4;
    label.horizontalAlign = 1;
    // The label is centred on the stretched width; for example, a width of 100 centres it 68 right
    // of x.
    const int centre = static_cast<int>(x_ + (width_ * 1.4f - 4.0f) * 0.5f);
    // The text is drawn twice, one pixel apart, in two shades, so the first pass shows as an edge.
    if (enabled_) {
        label.setColor(500, 500, 500);
        label.drawText(area, centre, y_ + 31);
        label.setColor(999, 999, 999);
    } else {
        // Dark on the light grey inactive picture, with a light edge below.
        label.setColor(999, 999, 999);
        label.drawText(area, centre, y_ + 33);
        label.setColor(250, 250, 250);
    }
    label.drawText(area, centre, y_ + 32);
}

RECTANGLE SKAT_BUTTON::shownRect() const
{
    const VORDIX_BITMAP* picture = pictures_.image;
    // Without a loaded image, this is the fallback's outer layer: drawnWidth wide and 4 × fontSize
    // − 3 high.
    if (!picture || !picture->isLoaded())
        return {x_, y_, drawnWidth(), 4 * fontSize_ - 3};
    const RECTANGLE seen = picture->opaqueRect();
    if (!pictures_.stretched)
        return {x_ + seen.x, y_ + seen.y, seen.width, seen.height};
    // The picture is stretched to the width; what shows of it.
    const int backgroundWidth = static_cast<int>(static_cast<float>(width_) * 1.4f + 8.0f);
    // A zero-width picture would divide by zero below, so nothing is reported.
    if (picture->getWidth() <= 0)
        return {};
    // Only the horizontal is scaled. For example, an opaque part at 10 and 80 wide in a 100-wide
    // picture, with width 100, shows at 14 and is 118 wide.
    return {x_ - SKAT_BUTTON_FRAME + seen.x * backgroundWidth / picture->getWidth(), y_ - SKAT_BUTTON_FRAME + seen.y,
            seen.width * backgroundWidth / picture->getWidth(), seen.height};
}

void SKAT_BUTTON::paintFallback(VORDIX_ZEICHENBEREICH& area)
{
    const USER_PREFS& prefs = USER_PREFS::instance();
    const ThemeColour black{};
    const auto& c = prefs.settings().themeColour;
    const int w = drawnWidth();
    const int s = fontSize_;
    struct Layer {
        ThemeColour normal, down;
        float opacity;
        RECTANGLE rect;
    };
    // The layers are painted in order, each over the last: a quarter-opaque black shadow, then
    // four theme-coloured rounded rectangles inset step by step.
    const Layer layers[] = {
        {black, black, 0.25f, {x_ - 1, y_ + 1, w + 2, 4 * s - 3}},
        {c[2], c[2], 1.0f, {x_, y_, w, 4 * s - 3}},
        {c[3], c[0], 1.0f, {x_ + 1, y_ + 3, w - 2, 4 * s - 6}},
        {c[1], c[3], 1.0f, {x_ + 1, y_ + 1, w - 2, 4 * s - 7}},
        {c[0], c[1], 1.0f, {x_ + 2, y_ + 2, w - 4, 4 * s - 6}},
    };
    noteDrawn("button", text_, {x_, y_, w, 4 * s - 3});
    VORDIX_AREA shape;
    for (const Layer& layer : layers) {
        // Pressing swaps the colours of the three inner layers, which makes the bevel look
        // inverted.
        const ThemeColour& colour = pressed_ ? layer.down : layer.normal;
        shape.setColor(colour.red, colour.green, colour.blue);
        shape.opacity = layer.opacity;
        shape.fillRoundedRect(area, layer.rect, 6);
    }
    if (text_.empty())
        return;
    VORDIX_TEXT label;
    label.text = text_;
    label.size = s + 4;
    label.horizontalAlign = 1;
    if (!enabled_)
        label.setColor(500, 500, 500);
    // A pressed label sits one pixel lower; a disabled one is grey.
    label.drawText(area, x_ + (w - 4) / 2, pressed_ ? y_ + 33 : y_ + 32);
}
