/*
 * Tests the Qt-backed platform bitmap behind VORDIX_BITMAP: loading from files and memory, saving,
 * transformed copies, rotated and translucent drawing, unloading, and use from a worker thread.
 * Source images are built in memory as a 2 x 2 of four known colours, encoded with QBuffer and fed
 * to loadFromData or written to disk. Results are inspected through the WIN_BITMAP implementor's
 * QImage, reached by dynamic_cast. Drawing tests paint onto a fresh canvas through a
 * VORDIX_ZEICHENBEREICH between beginPaint and endPaint, then compare pixels. Each test works in
 * its own temporary folder, removed on tear-down.
 */
#include "test_drawing_support.h"

#include "vordix/Bitmap.h"
#include "vordix/File.h"
#include "vordix/Utf8Path.h"
#include "vordix/windows/WinBitmap.h"

#include <QBuffer>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Four distinct colours, so after a transform each quadrant's new place can be told by its colour
// alone.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0), kYellow(255, 255, 0);

// 2 x 2: red, blue on top; green, yellow below.
QImage quadrants()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, kRed);
    image.setPixelColor(1, 0, kBlue);
    image.setPixelColor(0, 1, kGreen);
    image.setPixelColor(1, 1, kYellow);
    return image;
}

// Encodes into memory so a test can load the image without disk access, or write the bytes to a
// file of any name itself.
QByteArray encoded(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool loadImage(VORDIX_BITMAP& bitmap, const QImage& image)
{
    const QByteArray bytes = encoded(image);
    return bitmap.loadFromData(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

const QImage& imageOf(const VORDIX_BITMAP& bitmap)
{
    // A static empty image lets the function return a reference even when there is no WIN_BITMAP
    // implementor or no image; callers then see a null QImage.
    static const QImage none;
    auto* imp = dynamic_cast<WIN_BITMAP*>(bitmap.implementor());
    return imp && imp->image() ? *imp->image() : none;
}

// Draws onto a fresh transparent canvas of the size.
QImage drawn(int width, int height, const std::function<void(VORDIX_ZEICHENBEREICH&)>& draw)
{
    // The canvas bitmap receives its image from the paint pass. Converting it to ARGB32 lets
    // pixelColor report alpha in one format for every test.
    VORDIX_BITMAP canvas;
    VORDIX_ZEICHENBEREICH area(&canvas, width, height);
    area.beginPaint();
    draw(area);
    area.endPaint();
    return imageOf(canvas).convertToFormat(QImage::Format_ARGB32);
}

// Smooth transformation may move a channel by a step or two.
::testing::AssertionResult near(const QColor& actual, const QColor& expected)
{
    // The largest difference over the four channels, alpha included, decides the result; up to 3
    // counts as near.
    const int diff = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                               std::abs(actual.blue() - expected.blue()), std::abs(actual.alpha() - expected.alpha())});
    if (diff <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name(QColor::HexArgb).toStdString() << " is not near "
                                         << expected.name(QColor::HexArgb).toStdString();
}

class Bitmap : public PlatformFactoryTest {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps concurrent test processes apart.
        m_dir = fs::temp_directory_path() / ("skat-bitmap-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        m_folder.setPath(vordix::wideFromPath(m_dir));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    VORDIX_FILE file(const std::wstring& name) const { return VORDIX_FILE(m_folder, name); }

    fs::path m_dir;
    VORDIX_FOLDER m_folder;
};

// Qt's message handler is a plain function pointer, so the captured lines and the handler to
// restore live in globals.
QtMessageHandler g_previousHandler = nullptr;
QStringList g_debugLines;
void recordDebug(QtMsgType, const QMessageLogContext&, const QString& text) { g_debugLines << text; }

} // namespace

TEST_F(Bitmap, LoadsFromFileAndSavesThroughATemporaryFile)
{
    VORDIX_BITMAP source;
    ASSERT_TRUE(loadImage(source, quadrants()));
    // A bitmap loaded from memory is named "from data", while one loaded from a file takes that
    // file's full path.
    EXPECT_EQ(dynamic_cast<WIN_BITMAP*>(source.implementor())->name(), QStringLiteral("from data"));
    ASSERT_TRUE(source.save(file(L"karte.png")));
    // A single entry in the folder shows that no temporary file is left beside the saved one.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    VORDIX_BITMAP loaded;
    ASSERT_TRUE(loaded.load(file(L"karte.png")));
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.getWidth(), 2);
    EXPECT_EQ(loaded.getHeight(), 2);
    EXPECT_EQ(imageOf(loaded).pixelColor(1, 1), kYellow);
    EXPECT_EQ(dynamic_cast<WIN_BITMAP*>(loaded.implementor())->name(),
              QString::fromStdWString(vordix::wideFromPath(m_dir / "karte.png")));
}

// The program's pictures lie in its install folder, which may be in a home
// whose name is not UTF-8 (a Latin-1 "ö"): they load by their bytes' path,
// whatever their kind, and so does the size read before a load.
TEST_F(Bitmap, LoadsFromAFolderWhoseNameIsNotUtf8)
{
    const struct {
        const char* folder;
        const char* name;
        const char* format;
    } cases[] = {
        {"J\xc3\xbcrgen", "Kreuz.jpg", "JPG"}, {"j\xf6rg", "Kreuz.jpg", "JPG"}, {"j\xf6rg", "Karo.png", "PNG"},
        {"Abend 5\x80", "Herz.png", "PNG"},    {"j\xf6rg", "Pik.jpg", "PNG"}, // named otherwise than it is made
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.name);
        const fs::path where = m_dir / c.folder;
        fs::create_directories(where);
        // Scaling to 20 by 10 makes the two sides differ, so a swapped width and height would be
        // caught.
        const QByteArray bytes = encoded(quadrants().scaled(20, 10), c.format);
        std::ofstream(where / c.name, std::ios::binary).write(bytes.constData(), bytes.size());
        VORDIX_FOLDER folder;
        folder.setPath(vordix::wideFromPath(where));
        // The file name also goes through wideFromPath, so both folder and name take the
        // conversion that keeps non-UTF-8 bytes.
        const VORDIX_FILE picture(folder, vordix::wideFromPath(fs::path(c.name)));
        VORDIX_BITMAP bitmap;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(bitmap.readSize(picture, width, height));
        EXPECT_EQ(width, 20);
        EXPECT_EQ(height, 10);
        ASSERT_TRUE(bitmap.load(picture));
        EXPECT_EQ(bitmap.getWidth(), 20);
        EXPECT_EQ(bitmap.getHeight(), 10);
    }
}

TEST_F(Bitmap, UnreadableInputLeavesTheBitmapUnloaded)
{
    std::ofstream(m_dir / "kaputt.png") << "not an image";
    VORDIX_BITMAP bitmap;
    // The bitmap starts loaded, so the test also shows that a failed load discards the earlier
    // image.
    ASSERT_TRUE(loadImage(bitmap, quadrants()));

    g_debugLines.clear();
    // The handler is installed only around this load, so exactly its two debug lines are captured:
    // one naming the file, one listing supported formats.
    g_previousHandler = qInstallMessageHandler(recordDebug);
    const bool loaded = bitmap.load(file(L"kaputt.png"));
    qInstallMessageHandler(g_previousHandler);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 0);
    ASSERT_EQ(g_debugLines.size(), 2);
    EXPECT_TRUE(g_debugLines[0].startsWith("Kann Bilddatei ")) << g_debugLines[0].toStdString();
    EXPECT_TRUE(g_debugLines[0].endsWith("kaputt.png nicht laden"));
    EXPECT_TRUE(g_debugLines[1].startsWith("    Unterstützte Bildformate: "));
    EXPECT_TRUE(g_debugLines[1].contains("png"));

    // A missing file, bytes that are no image and a null buffer of length zero must all fail.
    EXPECT_FALSE(bitmap.load(file(L"fehlt.png")));
    const unsigned char garbage[] = {1, 2, 3, 4};
    EXPECT_FALSE(bitmap.loadFromData(garbage, sizeof garbage));
    EXPECT_FALSE(bitmap.loadFromData(nullptr, 0));
    EXPECT_FALSE(bitmap.isLoaded());
}

TEST_F(Bitmap, SaveFailsWithoutImageOrWritableFileAndKeepsTheOldFile)
{
    // A bitmap with nothing loaded saves nothing and creates no file.
    VORDIX_BITMAP empty;
    EXPECT_FALSE(empty.save(file(L"leer.png")));
    EXPECT_FALSE(fs::exists(m_dir / "leer.png"));

    VORDIX_BITMAP bitmap;
    ASSERT_TRUE(loadImage(bitmap, quadrants()));
    // A name without an extension and a folder that does not exist must both fail.
    EXPECT_FALSE(bitmap.save(file(L"ohne_endung")));
    VORDIX_FOLDER missing;
    missing.setPath(vordix::wideFromPath(m_dir / "gibt-es-nicht"));
    EXPECT_FALSE(bitmap.save(VORDIX_FILE(missing, L"karte.png")));

    std::ofstream(m_dir / "alt.xyz") << "old";
    EXPECT_FALSE(bitmap.save(file(L"alt.xyz"))); // no such image format
    // Reading the old content back shows the failed save neither truncated nor replaced the file.
    std::ifstream old(m_dir / "alt.xyz");
    std::string content;
    old >> content;
    EXPECT_EQ(content, "old");
}

TEST_F(Bitmap, TransformedCopiesPlaceAndMirror)
{
    VORDIX_BITMAP source;
    ASSERT_TRUE(loadImage(source, quadrants()));
    struct Case {
        // x and y place the copy on the canvas, and a negative width or height mirrors it from
        // that far edge. For example, width -2 from x 2 covers columns 1 down to 0, so the
        // source's top-right blue lands top-left.
        int x, y, width, height, canvasW, canvasH;
        QColor topLeft, topRight, bottomLeft;
    };
    const Case cases[] = {
        {0, 0, 2, 2, 2, 2, kRed, kBlue, kGreen},      // plain copy
        {2, 0, -2, 2, 2, 2, kBlue, kRed, kYellow},    // mirrored left to right
        {0, 2, 2, -2, 2, 2, kGreen, kYellow, kRed},   // mirrored top to bottom
        {2, 2, -2, -2, 2, 2, kYellow, kGreen, kBlue}, // both
    };
    for (const Case& c : cases) {
        VORDIX_BITMAP copy;
        ASSERT_TRUE(copy.createTransformed(source, c.x, c.y, c.width, c.height, c.canvasW, c.canvasH));
        const QImage& image = imageOf(copy);
        EXPECT_TRUE(near(image.pixelColor(0, 0), c.topLeft)) << c.width << "x" << c.height;
        EXPECT_TRUE(near(image.pixelColor(1, 0), c.topRight)) << c.width << "x" << c.height;
        EXPECT_TRUE(near(image.pixelColor(0, 1), c.bottomLeft)) << c.width << "x" << c.height;
    }

    VORDIX_BITMAP placed; // a larger canvas stays transparent outside the copy
    // The 2 x 2 copy placed at 1,1 on a 4 x 3 canvas covers pixels 1 to 2 in both directions.
    // Pixel 0,0 lies outside it, 1,1 gets red and 2,2 yellow.
    ASSERT_TRUE(placed.createTransformed(source, 1, 1, 2, 2, 4, 3));
    EXPECT_EQ(placed.getWidth(), 4);
    EXPECT_EQ(placed.getHeight(), 3);
    EXPECT_EQ(imageOf(placed).pixelColor(0, 0).alpha(), 0);
    EXPECT_TRUE(near(imageOf(placed).pixelColor(1, 1), kRed));
    EXPECT_TRUE(near(imageOf(placed).pixelColor(2, 2), kYellow));
}

TEST_F(Bitmap, ImpossibleTransformsAndCanvasesChangeNothing)
{
    VORDIX_BITMAP empty;
    VORDIX_BITMAP bitmap;
    ASSERT_TRUE(loadImage(bitmap, quadrants()));
    auto* imp = dynamic_cast<WIN_BITMAP*>(bitmap.implementor());
    // Each call returns false: the source is unloaded, the canvas has width 0, or the canvas is
    // 2^30 on each side, far beyond what can be allocated. prepareCanvas gives nullptr for that
    // size, and the bitmap keeps its image.
    EXPECT_FALSE(imp->createTransformed(empty, 0, 0, 2, 2, 2, 2));              // unloaded source
    EXPECT_FALSE(imp->createTransformed(bitmap, 0, 0, 2, 2, 0, 2));             // no canvas
    EXPECT_FALSE(imp->createTransformed(bitmap, 0, 0, 2, 2, 1 << 30, 1 << 30)); // cannot be allocated
    EXPECT_EQ(imp->prepareCanvas(1 << 30, 1 << 30), nullptr);
    EXPECT_TRUE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 2);
    EXPECT_EQ(imageOf(bitmap).pixelColor(0, 0), kRed);

    // A drawing area with sides of 2^30 cannot open its paint pass. beginPaint and endPaint still
    // run, and the target bitmap keeps its width of 2.
    VORDIX_ZEICHENBEREICH huge(&bitmap, 1 << 30, 1 << 30); // a pass that cannot open
    huge.beginPaint();
    huge.endPaint();
    EXPECT_EQ(bitmap.getWidth(), 2);

    VORDIX_BITMAP mirrored; // the platform bitmap can become a copy of itself
    ASSERT_TRUE(loadImage(mirrored, quadrants()));
    // Source and target are the same bitmap; after mirroring left to right, its top-left pixel
    // turns blue.
    ASSERT_TRUE(mirrored.implementor()->createTransformed(mirrored, 2, 0, -2, 2, 2, 2));
    EXPECT_TRUE(near(imageOf(mirrored).pixelColor(0, 0), kBlue));
}

TEST_F(Bitmap, RotationTurnsAboutTheRectangleCentreAndIgnoresTinyAngles)
{
    VORDIX_BITMAP bitmap;
    ASSERT_TRUE(loadImage(bitmap, quadrants()));
    // Drawing the 2 x 2 into a 4 x 4 rectangle scales each quadrant to 2 x 2 pixels, so pixel 0,0
    // is red and 3,0 blue.
    const QImage upright = drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawRotated(area, 0, 0, 4, 4, 0); });
    EXPECT_EQ(upright.pixelColor(0, 0), kRed);
    EXPECT_EQ(upright.pixelColor(3, 0), kBlue);

    // A quarter turn counter-clockwise brings the right column to the top.
    const QImage turned = drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawRotated(area, 0, 0, 4, 4, 90); });
    // After the turn the old top right (blue) is at top-left, the old bottom right (yellow) at
    // top-right, and the old top left (red) at bottom-left.
    EXPECT_EQ(turned.pixelColor(0, 0), kBlue);
    EXPECT_EQ(turned.pixelColor(3, 0), kYellow);
    EXPECT_EQ(turned.pixelColor(0, 3), kRed);

    // Angles within 0.01 either way must draw exactly the upright pixels. countsAsUnrotated checks
    // the bound itself: 0.01 counts as unrotated, 0.011 does not.
    for (float tiny : {0.01f, -0.01f}) {
        const QImage image =
            drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawRotated(area, 0, 0, 4, 4, tiny); });
        EXPECT_EQ(image, upright) << tiny;
    }
    EXPECT_TRUE(WIN_BITMAP::countsAsUnrotated(0.01f));
    EXPECT_TRUE(WIN_BITMAP::countsAsUnrotated(-0.01f));
    EXPECT_FALSE(WIN_BITMAP::countsAsUnrotated(0.011f));
    EXPECT_FALSE(WIN_BITMAP::countsAsUnrotated(-0.011f));

    const QImage plain =
        drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawWithoutRotation(area, 0, 0, 4, 4); });
    EXPECT_EQ(plain, upright);
    // draw places the bitmap at its own 2 x 2 size from 1,1, covering pixels 1 to 2, so 3,3 stays
    // transparent.
    const QImage own = drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.draw(area, 1, 1); });
    EXPECT_EQ(own.pixelColor(1, 1), kRed);
    EXPECT_EQ(own.pixelColor(2, 2), kYellow);
    EXPECT_EQ(own.pixelColor(3, 3).alpha(), 0);
}

TEST_F(Bitmap, TranslucentDrawingBuildsOneCopyPerOpacity)
{
    VORDIX_BITMAP bitmap;
    // An RGB32 image has no alpha channel, so the translucent copy must add one.
    QImage red(4, 4, QImage::Format_RGB32); // no alpha channel of its own
    red.fill(kRed);
    ASSERT_TRUE(loadImage(bitmap, red));
    auto* imp = dynamic_cast<WIN_BITMAP*>(bitmap.implementor());

    QImage image;
    // Drawing twice at the same opacity builds the copy only once. At 0.5, alpha becomes 127 (half
    // of 255, rounded down) while the colour stays full red.
    for (int i = 0; i < 2; ++i)
        image =
            drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawWithTransparency(area, 0, 0, 4, 4, 0.5f, 0); });
    EXPECT_EQ(imp->translucentBuilds(), 1);
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 127);
    EXPECT_EQ(image.pixelColor(2, 2).red(), 255);

    // A new opacity builds a second copy.
    image = drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawWithTransparency(area, 0, 0, 4, 4, 0.25f, 30); });
    EXPECT_EQ(imp->translucentBuilds(), 2);

    // Opacity 1.0 draws solid red without a build. The 0.25 draw after it reuses the copy built
    // earlier.
    image = drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawWithTransparency(area, 0, 0, 4, 4, 1.0f, 0); });
    EXPECT_EQ(image.pixelColor(2, 2), kRed);
    image = drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawWithTransparency(area, 0, 0, 4, 4, 0.25f, 0); });
    EXPECT_EQ(imp->translucentBuilds(), 2); // the copy survived the opaque draw
}

TEST_F(Bitmap, UnloadForgetsEverythingAndDrawsNothing)
{
    VORDIX_BITMAP bitmap;
    ASSERT_TRUE(loadImage(bitmap, quadrants()));
    bitmap.unload();
    EXPECT_FALSE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 0);
    EXPECT_EQ(bitmap.getHeight(), 0);
    // All three drawing calls on the unloaded bitmap must leave no ink on the transparent canvas.
    const QImage image = drawn(4, 4, [&](VORDIX_ZEICHENBEREICH& area) {
        bitmap.draw(area, 0, 0);
        bitmap.drawRotated(area, 0, 0, 4, 4, 45);
        bitmap.drawWithTransparency(area, 0, 0, 4, 4, 0.5f, 0);
    });
    EXPECT_EQ(inkCount(image, QColor(0, 0, 0, 0)), 0);
}

TEST_F(Bitmap, LoadsAndDrawsOffTheGuiThread)
{
    const QByteArray bytes = encoded(quadrants());
    QImage result;
    // The bitmap is created, loaded and drawn entirely on the worker thread. If loading fails,
    // result stays null and the assertion after the join reports it.
    std::thread worker([&] {
        VORDIX_BITMAP bitmap;
        if (!bitmap.loadFromData(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()))
            return;
        result =
            drawn(2, 2, [&](VORDIX_ZEICHENBEREICH& area) { bitmap.drawWithTransparency(area, 0, 0, 2, 2, 0.5f, 0); });
    });
    // The join comes before result is read, so the worker's write to it is finished.
    worker.join();
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.pixelColor(1, 1).alpha(), 127);
}
