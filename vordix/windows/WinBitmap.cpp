/*
 * Loads, transforms, saves and draws raster images kept as a QImage in WIN_BITMAP, with the width
 * and height stored beside it. take() sets the image, size and name together; unload() clears them
 * and the translucent copy. load and loadFromData unload first, so a failed load leaves the bitmap
 * empty, while createTransformed unloads only once its checks pass. Files are read as bytes
 * through the framework and decoded from memory, and saving encodes into memory before
 * vordix::saveFile writes the bytes. Drawing goes through the painter of a DrawingScope on the
 * drawing area, and drawWithTransparency keeps a translucent copy for the opacity last used.
 */
#include "vordix/windows/WinBitmap.h"

#include "vordix/File.h"
#include "vordix/SafeSave.h"
#include "vordix/windows/DrawingScope.h"
#include "vordix/windows/WinZeichenbereich.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {
// Premultiplied ARGB is the format of every canvas and translucent copy made here.
constexpr QImage::Format kCanvasFormat = QImage::Format_ARGB32_Premultiplied;

QString fullPathOf(const VORDIX_FILE& file) { return QString::fromStdWString(file.fullPath()); }

// What the header of any image file the toolkit reads fits in (a photo's
// size stands behind its notes and thumbnail).
constexpr std::size_t kHeaderBytes = std::size_t{4} << 20;

// The toolkit would open a path whose bytes are not UTF-8 by another name:
// the bytes are read through the framework and handed over, their format
// told by their content. Only a regular file no larger than an image file
// may be is read, and at most limit bytes of it (a file that grows while it
// is read is cut there).
bool readImage(const VORDIX_FILE& file, std::size_t limit, const std::function<bool(QImageReader&)>& use)
{
    const std::filesystem::path path = file.fsPath();
    const std::optional<std::uintmax_t> size = vordix::regularFileSize(path);
    // A missing, non-regular or oversized file is refused before any byte is read.
    if (!size || *size > VORDIX_BITMAP::MAX_FILE_BYTES)
        return false;
    const std::optional<std::string> bytes =
        vordix::readFileBytes(path, std::min<std::size_t>(limit, VORDIX_BITMAP::MAX_FILE_BYTES));
    // Sizes beyond int are refused.
    if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    // The reader takes the bytes where they lie: no second copy of the file.
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return use(reader);
}

bool paintableWithAlpha(const QImage& image) { return image.hasAlphaChannel() && image.depth() >= 16; }

// Null when the size cannot be allocated.
QImage transparentCanvas(int width, int height)
{
    QImage canvas(width, height, kCanvasFormat);
    if (!canvas.isNull())
        canvas.fill(Qt::transparent);
    return canvas;
}
} // namespace

WIN_BITMAP::~WIN_BITMAP() { unload(); }

void WIN_BITMAP::take(QImage image, const QString& name)
{
    m_width = image.width();
    m_height = image.height();
    m_image = std::make_unique<QImage>(std::move(image));
    m_name = name;
}

void WIN_BITMAP::unload()
{
    if (!m_image)
        return;
    m_image.reset();
    m_cachedAlpha = -1.0f;
    m_width = 0;
    m_height = 0;
    m_translucentCopy.reset();
    m_name.clear();
}

bool WIN_BITMAP::load(const VORDIX_FILE& file)
{
    unload();
    const QString path = fullPathOf(file);
    QImage image;
    // The reader's result is not used: on any failure the image stays null, which is checked
    // below.
    readImage(file, VORDIX_BITMAP::MAX_FILE_BYTES, [&](QImageReader& reader) { return reader.read(&image); });
    if (image.isNull()) {
        QStringList formats;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            formats << QString::fromLatin1(format);
        // Debug output names the file and lists the formats this Qt build can read, to tell a
        // missing plugin from a damaged file.
        qDebug().noquote() << "Kann Bilddatei " + path + " nicht laden";
        qDebug().noquote() << "    Unterstützte Bildformate: " + formats.join(QLatin1Char(' '));
        return false;
    }
    take(std::move(image), path);
    return true;
}

bool WIN_BITMAP::readSize(const VORDIX_FILE& file, int& width, int& height) const
{
    QSize size;
    // Only the header is read, so the size is found without decoding the pixels.
    readImage(file, kHeaderBytes, [&](QImageReader& reader) {
        size = reader.size();
        return size.isValid();
    });
    // A zero width or height also fails; width and height are written only on success.
    if (!size.isValid() || size.isEmpty())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

bool WIN_BITMAP::loadFromData(const unsigned char* data, std::size_t size)
{
    unload();
    // QImage::loadFromData takes an int length, hence the limit.
    if (!data || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    QImage image;
    if (!image.loadFromData(data, static_cast<int>(size)) || image.isNull())
        return false;
    take(std::move(image), QStringLiteral("from data"));
    return true;
}

bool WIN_BITMAP::createTransformed(const VORDIX_BITMAP& source, int x, int y, int width, int height, int canvasWidth,
                                   int canvasHeight)
{
    // Only a loaded WIN_BITMAP is a source; on every early false this bitmap keeps its current
    // image.
    auto* from = dynamic_cast<WIN_BITMAP*>(source.implementor());
    if (!from || !from->isLoaded() || canvasWidth <= 0 || canvasHeight <= 0)
        return false;
    // The source may be this bitmap: keep its image until the copy is made.
    QImage canvas = transparentCanvas(canvasWidth, canvasHeight);
    if (canvas.isNull())
        return false; // too large to allocate
    // The copy shares the pixels implicitly and so keeps them through unload() even when the
    // source is this bitmap.
    const QImage sourceImage = *from->m_image;
    const QString sourceName = from->m_name;
    unload();

    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(x, y);
    // Example: a source 40 pixels wide, x = 100, width = -1: the x axis is flipped at 100 and the
    // image is drawn mirrored over 60..100.
    if (width < 0 || height < 0) {
        QTransform mirrored = painter.transform();
        mirrored.scale(width < 0 ? -1 : 1, height < 0 ? -1 : 1);
        painter.setTransform(mirrored, false);
    }
    // Source mode copies the pixels with their alpha instead of blending them onto the transparent
    // canvas.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A negative extent draws the source's own extent, mirrored by the transform.
    painter.drawImage(QRectF(0, 0, width < 0 ? sourceImage.width() : width, height < 0 ? sourceImage.height() : height),
                      sourceImage);
    painter.end();
    take(std::move(canvas), sourceName);
    return true;
}

bool WIN_BITMAP::save(const VORDIX_FILE& file)
{
    if (!m_image)
        return false;
    const QString path = fullPathOf(file);
    // The format comes from the lowercased suffix, so "Bild.PNG" saves as "png"; a name without a
    // suffix fails.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QByteArray bytes;
    QBuffer out(&bytes);
    if (format.isEmpty() || !out.open(QIODevice::WriteOnly) || !m_image->save(&out, format.constData(), -1))
        return false;
    // The encoded bytes reach the disk only after encoding succeeded, so a failed encoding leaves
    // the file untouched.
    return static_cast<bool>(vordix::saveFile(file.fsPath(), std::string_view(bytes.constData(), bytes.size())));
}

QImage* WIN_BITMAP::prepareCanvas(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // The current image is reused only at the same size and with alpha in at least 16 bits per
    // pixel, so an 8-bit indexed image with alpha is still redrawn onto a new canvas.
    const bool sameSize = m_image && width == m_width && height == m_height;
    if (sameSize && paintableWithAlpha(*m_image))
        return m_image.get();

    QImage canvas = transparentCanvas(width, height);
    if (canvas.isNull())
        return nullptr; // too large to allocate
    if (m_image) {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, width, height), *m_image);
    }
    // The name is copied because unload() clears it.
    const QString name = m_name;
    unload();
    take(std::move(canvas), name);
    return m_image.get();
}

QImage WIN_BITMAP::withOpacity(const QImage& image, float alpha)
{
    QImage copy = image.convertToFormat(kCanvasFormat);
    QPainter painter(&copy);
    // DestinationIn scales each pixel by the fill's alpha: for alpha 0.5 the fill alpha is 127
    // (127.5 truncated), so every pixel keeps 127/255 of its alpha and its premultiplied colour.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(copy.rect(), QColor(0, 0, 0, static_cast<int>(alpha * 255.0)));
    return copy;
}

void WIN_BITMAP::drawImage(QPainter& painter, const QImage& image, int x, int y, int width, int height,
                           float angle) const
{
    // Near-zero angles take the direct path, without moving the painter.
    if (countsAsUnrotated(angle)) {
        painter.drawImage(QRect(x, y, width, height), image);
        return;
    }
    // The origin goes to the centre with integer halves: for width 5 the centre is x + 2 and the
    // image spans -2..3.
    painter.translate(x + width / 2, y + height / 2);
    // Qt's positive angle turns clockwise on screen, so the sign is flipped to turn
    // counter-clockwise.
    painter.rotate(-angle);
    painter.drawImage(QRect(-(width / 2), -(height / 2), width, height), image);
}

void WIN_BITMAP::draw(VORDIX_ZEICHENBEREICH& area, int x, int y)
{
    if (!m_image)
        return;
    DrawingScope scope(area, nullptr);
    if (QPainter* p = scope.painter())
        p->drawImage(QPoint(x, y), *m_image);
}

void WIN_BITMAP::drawRotated(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float angle)
{
    if (!m_image)
        return;
    DrawingScope scope(area, nullptr);
    if (QPainter* p = scope.painter())
        drawImage(*p, *m_image, x, y, width, height, angle);
}

void WIN_BITMAP::drawWithTransparency(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float alpha,
                                      float angle)
{
    if (!m_image)
        return;
    DrawingScope scope(area, nullptr);
    QPainter* p = scope.painter();
    if (!p)
        return;
    // Full opacity draws the image itself and leaves the cached copy as it is.
    if (alpha >= 1.0f) {
        drawImage(*p, *m_image, x, y, width, height, angle);
        return;
    }
    // The copy is matched by exact alpha, so drawing with two alternating opacities rebuilds it
    // each time and counts each build.
    if (!m_translucentCopy || alpha != m_cachedAlpha) {
        m_translucentCopy = std::make_unique<QImage>(withOpacity(*m_image, alpha));
        m_cachedAlpha = alpha;
        ++m_translucentBuilds;
    }
    drawImage(*p, *m_translucentCopy, x, y, width, height, angle);
}

void WIN_BITMAP::drawWithoutRotation(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height)
{
    drawRotated(area, x, y, width, height, 0.0f);
}

RECTANGLE WIN_BITMAP::opaqueRect() const
{
    // A faint shadow's edge does not count as shown.
    constexpr int VISIBLE_ALPHA = 64;
    if (!m_image || !m_image->hasAlphaChannel() || m_image->isNull())
        return {0, 0, m_width, m_height};
    // Non-premultiplied ARGB32 lets qAlpha read each pixel's plain alpha from the scan line.
    const QImage image = m_image->convertToFormat(QImage::Format_ARGB32);
    // The bounds start past the opposite edges, so the first pixel found sets all four.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) >= VISIBLE_ALPHA) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {};
    // In the bitmap's own size, which the image may exceed.
    const double sx = static_cast<double>(m_width) / image.width();
    const double sy = static_cast<double>(m_height) / image.height();
    const int x0 = static_cast<int>(left * sx), y0 = static_cast<int>(top * sy);
    // right and bottom are inclusive, hence the + 1: at scale 1, pixels 10..19 give x 10 and width
    // 10; ceil keeps a partly covered pixel inside.
    return {x0, y0, static_cast<int>(std::ceil((right + 1) * sx)) - x0,
            static_cast<int>(std::ceil((bottom + 1) * sy)) - y0};
}
