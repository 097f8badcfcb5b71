/*
 * Draws translucent rounded plates behind table labels. fillLabelPlate picks a dark or light shade
 * and an opacity from the label's text colour, and fillRoundedBox does the drawing.
 */
#include "skat/ui/LabelPlate.h"

#include "vordix/Area.h"

bool isLightText(const VORDIX_GRAPHICS_OBJECT& text)
{
    // This is a weighted sum on the 0..999 scale: white gives 999000 and counts as light, while
    // black gives 0.
    return text.red * 299 + text.green * 587 + text.blue * 114 > 600000;
}

void fillRoundedBox(VORDIX_ZEICHENBEREICH& area, const RECTANGLE& box, int radius, int red, int green, int blue,
                    float opacity)
{
    if (opacity <= 0.0f || box.width <= 0 || box.height <= 0)
        return;
    VORDIX_AREA fill;
    fill.setColor(red, green, blue);
    fill.opacity = opacity;
    fill.fillRoundedRect(area, box, radius);
}

void fillLabelPlate(VORDIX_ZEICHENBEREICH& area, const RECTANGLE& box, const VORDIX_GRAPHICS_OBJECT& text)
{
    const bool light = isLightText(text);
    const int shade = light ? 0 : 850;
    fillRoundedBox(area, box, 4, shade, shade, shade, light ? 0.5f : 0.35f);
}
