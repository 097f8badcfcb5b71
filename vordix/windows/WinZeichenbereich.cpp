/*
 * Gives the drawing area a QPainter of one of two kinds. beginPaint opens its own painter on the
 * target bitmap's canvas, and endPaint or destruction closes it. paintWidgetThrough lends one for
 * a widget paint event, and releasePainter hands it back. m_ownsPainter decides which kind is
 * active, and only an owned painter is ended and deleted here. m_clipRect keeps the base clip, the
 * bitmap bounds or the event rectangle, so that resetClip can return to it after setClip narrowed
 * it.
 */
#include "vordix/windows/WinZeichenbereich.h"

#include "vordix/Bitmap.h"
#include "vordix/windows/WinBitmap.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

WIN_ZEICHENBEREICH::~WIN_ZEICHENBEREICH()
{
    if (m_ownsPainter)
        endPaint();
}

QPainter* WIN_ZEICHENBEREICH::painterOf(const VORDIX_ZEICHENBEREICH& area)
{
    auto* imp = dynamic_cast<WIN_ZEICHENBEREICH*>(area.implementor());
    return imp ? imp->painter() : nullptr;
}

void WIN_ZEICHENBEREICH::beginPaint()
{
    // Does nothing while a painter is active or when the target is not a WIN_BITMAP.
    if (m_painter || !m_owner || !m_owner->targetBitmap())
        return;
    auto* bitmap = dynamic_cast<WIN_BITMAP*>(m_owner->targetBitmap()->implementor());
    if (!bitmap)
        return;
    // A canvas size of 0 or less falls back to the bitmap's size; for example, canvasWidth 0 on a
    // 640-wide bitmap gives 640.
    const int width = m_owner->canvasWidth() > 0 ? m_owner->canvasWidth() : bitmap->getWidth();
    const int height = m_owner->canvasHeight() > 0 ? m_owner->canvasHeight() : bitmap->getHeight();
    QImage* canvas = bitmap->prepareCanvas(width, height);
    if (!canvas)
        return;
    m_painter = new QPainter(canvas);
    m_ownsPainter = true;
    m_clipRect = QRectF(0, 0, bitmap->getWidth(), bitmap->getHeight());
    m_clipSet = false;
    m_painter->setClipRect(m_clipRect, Qt::ReplaceClip);
}

void WIN_ZEICHENBEREICH::endPaint()
{
    // A borrowed painter is ended by its lender.
    if (!m_painter || !m_ownsPainter)
        return;
    m_painter->end();
    delete m_painter;
    m_painter = nullptr;
    m_ownsPainter = false;
}

void WIN_ZEICHENBEREICH::setClip(int x, int y, int width, int height)
{
    if (!m_painter)
        return;
    // Calls accumulate: clipping to 0,0,100,100 and then to 50,50,100,100 leaves 50,50,50,50.
    m_painter->setClipRect(QRect(x, y, width, height), Qt::IntersectClip);
    m_painter->setClipping(true);
    m_clipSet = true;
}

void WIN_ZEICHENBEREICH::resetClip()
{
    if (!m_painter || !m_clipSet)
        return;
    m_clipSet = false;
    m_painter->setClipping(false);
    // Setting the base clip turns clipping back on, limited to the bitmap or event rectangle.
    m_painter->setClipRect(m_clipRect, Qt::ReplaceClip);
}

void WIN_ZEICHENBEREICH::lendPainter(QPainter* painter, const QRectF& clip)
{
    // Ends an owned painter first so it is not leaked when the lent one replaces it.
    if (m_ownsPainter)
        endPaint();
    m_painter = painter;
    m_ownsPainter = false;
    m_clipRect = clip;
    m_clipSet = false;
    if (m_painter)
        m_painter->setClipRect(m_clipRect, Qt::ReplaceClip);
}

void WIN_ZEICHENBEREICH::releasePainter()
{
    // An owned painter stays; only a lent one is forgotten, before its lender ends it.
    if (m_ownsPainter)
        return;
    m_painter = nullptr;
    m_clipSet = false;
}

void paintWidgetThrough(QWidget* widget, QPaintEvent* event, const std::function<void(VORDIX_ZEICHENBEREICH&)>& draw)
{
    VORDIX_ZEICHENBEREICH area;
    auto* imp = dynamic_cast<WIN_ZEICHENBEREICH*>(area.implementor());
    if (!imp)
        return;
    QPainter painter(widget);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Clips to the event rectangle so drawing stays within the region being repainted.
    imp->lendPainter(&painter, QRectF(event->rect()));
    draw(area);
    // Released before the painter ends and leaves scope, so the area never holds a pointer to it
    // afterwards.
    imp->releasePainter();
    painter.end();
}
