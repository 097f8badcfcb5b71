#pragma once
// The faint plate that keeps a label on the table readable on the cloth and
// on the cards: dark under light text (the island's pale yellow, the plain
// table's white), light under dark text.

#include "vordix/Rectangle.h"

class VORDIX_GRAPHICS_OBJECT;
class VORDIX_ZEICHENBEREICH;

bool isLightText(const VORDIX_GRAPHICS_OBJECT& text);
// A rounded box in a colour of the 0..999 scale; nothing at no opacity.
void fillRoundedBox(VORDIX_ZEICHENBEREICH& area, const RECTANGLE& box, int radius, int red, int green, int blue,
                    float opacity);
// The plate for the text's colour under the box.
void fillLabelPlate(VORDIX_ZEICHENBEREICH& area, const RECTANGLE& box, const VORDIX_GRAPHICS_OBJECT& text);
