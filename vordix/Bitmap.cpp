/*
 * Wraps a platform bitmap implementor that the factory makes at construction, and forwards each
 * call to it. Without a factory instance imp_ stays null, and every method falls back: false for
 * results, 0 for sizes, an empty rectangle, and no drawing. The three loaders unload any loaded
 * image first, so the old image is dropped before the new one is built, even when building fails.
 */
#include "vordix/Bitmap.h"

#include "vordix/ImplementorFactory.h"

VORDIX_BITMAP::VORDIX_BITMAP()
{
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_.reset(factory->createBitmap());
}

VORDIX_BITMAP::~VORDIX_BITMAP() = default;

bool VORDIX_BITMAP::load(const VORDIX_FILE& file)
{
    if (!imp_)
        return false;
    if (imp_->isLoaded())
        imp_->unload();
    return imp_->load(file);
}

bool VORDIX_BITMAP::readSize(const VORDIX_FILE& file, int& width, int& height) const
{
    // The outputs are zeroed first, so a false result leaves 0×0 when there is no implementor or
    // when the implementor does not read headers.
    width = height = 0;
    return imp_ && imp_->readSize(file, width, height);
}

bool VORDIX_BITMAP::loadFromData(const unsigned char* data, std::size_t size)
{
    if (!imp_)
        return false;
    if (imp_->isLoaded())
        imp_->unload();
    return imp_->loadFromData(data, size);
}

bool VORDIX_BITMAP::createTransformed(const VORDIX_BITMAP& source, int x, int y, int width, int height, int canvasWidth,
                                      int canvasHeight)
{
    if (!imp_)
        return false;
    if (imp_->isLoaded())
        imp_->unload();
    return imp_->createTransformed(source, x, y, width, height, canvasWidth, canvasHeight);
}

bool VORDIX_BITMAP::createQuarterTurnOf(const VORDIX_BITMAP& source)
{
    // For a 200×100 source this asks for the rectangle 0,0,200,100 on a 100×200 canvas; a source
    // without an image gives 0 for every size.
    const int w = source.getWidth();
    const int h = source.getHeight();
    return createTransformed(source, 0, 0, w, h, h, w);
}

bool VORDIX_BITMAP::save(const VORDIX_FILE& file) { return imp_ && imp_->save(file); }

void VORDIX_BITMAP::unload()
{
    if (imp_ && imp_->isLoaded())
        imp_->unload();
}

void VORDIX_BITMAP::draw(VORDIX_ZEICHENBEREICH& area, int x, int y)
{
    if (imp_)
        imp_->draw(area, x, y);
}

void VORDIX_BITMAP::drawRotated(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float angle)
{
    if (imp_)
        imp_->drawRotated(area, x, y, width, height, angle);
}

void VORDIX_BITMAP::drawWithTransparency(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float alpha,
                                         float angle)
{
    if (imp_)
        imp_->drawWithTransparency(area, x, y, width, height, alpha, angle);
}

void VORDIX_BITMAP::drawWithoutRotation(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height)
{
    if (imp_)
        imp_->drawWithoutRotation(area, x, y, width, height);
}

bool VORDIX_BITMAP::isLoaded() const { return imp_ && imp_->isLoaded(); }
int VORDIX_BITMAP::getWidth() const { return imp_ ? imp_->getWidth() : 0; }
int VORDIX_BITMAP::getHeight() const { return imp_ ? imp_->getHeight() : 0; }

// Without an implementor the rectangle is value-initialised.
RECTANGLE VORDIX_BITMAP::opaqueRect() const { return imp_ ? imp_->opaqueRect() : RECTANGLE{}; }
