/*
 * Passes drawing and measuring to an implementor from the factory when there is one; fitToWidth
 * shrinks the size first, then cuts the text with an ellipsis.
 */
#include "vordix/Text.h"

#include "vordix/ImplementorFactory.h"

#include <algorithm>

VORDIX_TEXT::VORDIX_TEXT()
{
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_.reset(factory->createText(this));
}

VORDIX_TEXT::~VORDIX_TEXT() = default;

void VORDIX_TEXT::drawText(VORDIX_ZEICHENBEREICH& area, int x, int y)
{
    if (imp_)
        imp_->drawText(area, x, y);
}

void VORDIX_TEXT::measureText(int& width, int& height)
{
    width = height = 0;
    if (imp_)
        imp_->measureText(width, height);
}

bool VORDIX_TEXT::fitToWidth(int maxWidth, int smallestSize, std::size_t cutEnd)
{
    auto fits = [this, maxWidth] {
        int width = 0, height = 0;
        measureText(width, height);
        return width <= maxWidth;
    };
    // The size stays at the last one tried, also when cutting follows.
    while (!fits() && size > smallestSize)
        --size;
    if (fits())
        return true;
    // Cut at the end of the part that may be cut, a blank before the
    // ellipsis dropped with it.
    const std::wstring head = text.substr(0, std::min(cutEnd, text.size()));
    const std::wstring tail = text.substr(head.size());
    // Each pass drops one more character: head "Anna Maria" with tail " wins" first gives "Anna
    // Mari… wins"; the last try, "…" with the tail, stays even when too wide.
    for (std::size_t keep = head.size(); keep > 0; --keep) {
        std::wstring start = head.substr(0, keep - 1);
        while (!start.empty() && start.back() == L' ')
            start.pop_back();
        text = start + L"\u2026" + tail;
        if (fits())
            return false;
    }
    return false;
}
