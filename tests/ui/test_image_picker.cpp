// The picture picker: where a picture is drawn at a zoom and pan, which part
// becomes the face, mirroring and rubbing out on a small picture, a file
// that is no picture, storing and removing the face, and moving the picture
// with the pointer.

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/DialogImagePicker.h"
#include "skat/ui/PictureFrame.h"
#include "skat/ui/SeatPictures.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/UserNames.h"
#include "tests/ui/form_test_suite.h"
#include "vordix/Bitmap.h"
#include "vordix/File.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/PixmapWidget.h"
#include "vordix/windows/WinBitmap.h"
#include "vordix/windows/WinDialog.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(PictureFrame, ZoomAndPanPlaceThePictureInTheFrame)
{
    struct Case {
        const char* name;
        int zoom, width, height, panX, panY;
        RECTANGLE drawn;
    };
    // The control is 301 square, the frame 261 square at 20, 20.
    const Case cases[] = {
        {"square at 100 fills the frame", 100, 40, 40, 0, 0, {20, 20, 261, 261}},
        {"square at 12 is 12 % as wide", 12, 40, 40, 0, 0, {135, 135, 31, 31}},
        {"square at 600 is six times as wide", 600, 40, 40, 0, 0, {-633, -633, 1566, 1566}},
        {"wide picture: the mean side fills it", 100, 40, 20, 0, 0, {-24, 63, 348, 174}},
        {"pan moves by the zoomed offset", 200, 40, 40, 10, -5, {-91, -121, 522, 522}},
        {"no picture draws nothing", 100, 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFrame f;
        f.controlWidth = f.controlHeight = 301;
        f.zoom = c.zoom;
        f.pictureWidth = c.width;
        f.pictureHeight = c.height;
        f.panX = c.panX;
        f.panY = c.panY;
        EXPECT_EQ(f.drawn(), c.drawn);
    }
}

TEST(PictureFrame, ControlPointsMapBackOntoThePicture)
{
    PictureFrame f;
    f.controlWidth = f.controlHeight = 301;
    f.pictureWidth = f.pictureHeight = 522; // drawn at half its size
    int x = -1, y = -1;
    ASSERT_TRUE(f.toPicture(20, 20, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(f.toPicture(150, 280, x, y));
    EXPECT_EQ(x, 260);
    EXPECT_EQ(y, 520);
    EXPECT_FALSE(f.toPicture(10, 150, x, y)) << "in the shaded margin";
    EXPECT_FALSE(f.toPicture(281, 150, x, y));
    // About ten control pixels at any zoom.
    EXPECT_EQ(f.eraserRadius(), 10 * 522 / 261);
    f.zoom = 500;
    EXPECT_EQ(f.eraserRadius(), 2 * 522 / 261);
    // Dragging by (30, -12) at zoom 500 pans by a fifth of that.
    f.panTo(130, 88, f.gripX(100), f.gripY(100));
    EXPECT_EQ(f.panX, 6);
    EXPECT_EQ(f.panY, -2);
}

QImage imageOf(const VORDIX_BITMAP& bitmap)
{
    auto* imp = dynamic_cast<WIN_BITMAP*>(bitmap.implementor());
    return imp && imp->image() ? *imp->image() : QImage();
}

class ImagePicker : public FormTestSuite {
protected:
    void SetUp() override
    {
        const char* value = std::getenv("XDG_DATA_HOME");
        savedDataHome = value ? std::optional<std::string>(value) : std::nullopt;
        setenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8().constData(), 1);
        vordix::setMessageSink(sink);
        table.standardSeating();
        player = table.playerInSlot(1);
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->picture(), nullptr);
        picker = std::make_unique<DIALOG_IMAGE_PICKER>(nullptr, [this] { ++changes; });
        picker->setPlayer(player);
    }
    void TearDown() override
    {
        picker.reset();
        vordix::setMessageSink(nullptr);
        if (savedDataHome)
            setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // A picture file of two halves, red on the left and blue on the right.
    VORDIX_FILE halves(int width, int height, const char* name = "halves.png")
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
                image.setPixelColor(x, y, Qt::red);
        const QString path = home.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path));
        return fileAt(path);
    }
    VORDIX_FILE fileAt(const QString& path)
    {
        VORDIX_FOLDER folder;
        folder.setPath(WIN_FILEPATH::fromFsPath(home.path().toStdString()));
        return VORDIX_FILE(folder, QFileInfo(path).fileName().toStdWString());
    }
    // Loads the file as the open dialog's choice does; true when the picture
    // was taken (no message).
    bool load(const VORDIX_FILE& file)
    {
        const std::size_t told = sink->texts.size();
        if (!picker->loadPicture(file))
            return false;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->loading(); }, 60000));
        return sink->texts.size() == told;
    }
    // A file of the bytes, made as large as the size with nothing after
    // them (the file system keeps no blocks for that).
    VORDIX_FILE fileOf(const char* name, const QByteArray& bytes, std::uintmax_t size = 0)
    {
        const QString path = home.filePath(QString::fromUtf8(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        VORDIX_FILE file = fileAt(path);
        if (size > static_cast<std::uintmax_t>(bytes.size()))
            std::filesystem::resize_file(file.fsPath(), size);
        return file;
    }
    WIN_DIALOG* form() const { return dynamic_cast<WIN_DIALOG*>(picker->implementor().get()); }
    QWidget* control(int id) const { return form()->findChild<QWidget*>(ControlIds::qNameOf(id)); }
    QImage face() const { return player->picture() ? imageOf(*player->picture()) : QImage(); }
    std::filesystem::path faceFile() const
    {
        VORDIX_FILE file;
        player->pictureFile(file, false);
        return file.fsPath();
    }

    QTemporaryDir home;
    std::optional<std::string> savedDataHome;
    std::shared_ptr<testsupport::RecordingMessageSink> sink = std::make_shared<testsupport::RecordingMessageSink>();
    SKATTISCH_SERVER table;
    PLAYER* player = nullptr;
    std::unique_ptr<DIALOG_IMAGE_PICKER> picker;
    int changes = 0;
};

TEST_F(ImagePicker, TheFrameCutsTheFaceAndMirroringTurnsIt)
{
    ASSERT_TRUE(load(halves(40, 20)));
    EXPECT_GT(changes, 0);
    // The wide picture is drawn 348 × 174 from (-24, 63): the frame shows its
    // middle, with empty bands above and below.
    QImage shown = face();
    ASSERT_EQ(shown.size(), QSize(261, 261));
    EXPECT_EQ(shown.pixelColor(10, 130), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(250, 130), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(130, 10).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(130, 250).alpha(), 0);

    picker->mirror();
    shown = face();
    EXPECT_EQ(shown.pixelColor(10, 130), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(250, 130), QColor(Qt::red));
    EXPECT_EQ(picker->workingPicture().getWidth(), 40) << "mirroring keeps the size";

    // Zoomed out the picture lies in the middle of the frame.
    picker->setZoom(50);
    shown = face();
    EXPECT_EQ(shown.pixelColor(5, 130).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(100, 130), QColor(Qt::blue));
    picker->setZoom(1);
    EXPECT_EQ(picker->frame().zoom, PictureFrame::MIN_ZOOM);
}

TEST_F(ImagePicker, TheEraserClearsAroundThePointerInsideTheFrameOnly)
{
    ASSERT_TRUE(load(halves(400, 400)));
    EXPECT_FALSE(picker->eraseAt(5, 150)) << "the margin is not part of the face";
    ASSERT_TRUE(picker->eraseAt(150, 150));
    picker->setPan(0, 0); // redraws the face
    QImage shown = face();
    EXPECT_EQ(shown.pixelColor(130, 130).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(240, 240), QColor(Qt::blue));
    // A quick stroke leaves no gaps between the points the pointer reported.
    picker->eraseAlong(60, 250, 240, 250);
    picker->setPan(0, 0);
    shown = face();
    for (int x = 40; x <= 220; x += 3)
        EXPECT_EQ(shown.pixelColor(x, 230).alpha(), 0) << x;
    EXPECT_EQ(shown.pixelColor(200, 200), QColor(Qt::blue)) << "above the stroke";
}

TEST_F(ImagePicker, AFileThatIsNoPictureIsReportedAndKeepsTheFace)
{
    ASSERT_TRUE(load(halves(40, 40)));
    const QImage before = face();
    const QString path = home.filePath("broken.png");
    {
        QFile broken(path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\n but nothing after");
    }
    sink->texts.clear();
    EXPECT_FALSE(load(fileAt(path)));
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->kinds.back(), vordix::MessageKind::Error);
    EXPECT_NE(sink->texts.back().find(L"broken.png"), std::wstring::npos);
    EXPECT_EQ(face(), before);
    EXPECT_EQ(picker->workingPicture().getWidth(), 40);
}

// A picture too large to take is told as too large, with its size and the
// limit, not as a file that is no picture; the face stays.
TEST_F(ImagePicker, APictureTooLargeIsToldAsTooLargeWithTheLimit)
{
    ASSERT_TRUE(load(halves(40, 40)));
    const QImage before = face();
    // A PNG's header for 20000 × 15000 pixels, the pixels left out.
    const QString path = home.filePath("huge.png");
    {
        auto be32 = [](quint32 value) {
            QByteArray bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
                bytes[i] = static_cast<char>((value >> (8 * (3 - i))) & 0xff);
            return bytes;
        };
        auto crc32 = [](const QByteArray& data) {
            quint32 crc = 0xffffffffu;
            for (const char c : data) {
                crc ^= static_cast<quint8>(c);
                for (int k = 0; k < 8; ++k)
                    crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
            }
            return ~crc;
        };
        auto chunk = [&](const QByteArray& kindAndData) {
            return be32(static_cast<quint32>(kindAndData.size() - 4)) + kindAndData + be32(crc32(kindAndData));
        };
        QByteArray header = QByteArray("IHDR") + be32(20000) + be32(15000);
        header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB
        QFile huge(path);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("\x89PNG\r\n\x1a\n");
        huge.write(chunk(header));
        huge.write(chunk(QByteArray("IDAT\x78\x9c", 6))); // the pixels' start only
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), false));
    sink->texts.clear();
    EXPECT_FALSE(load(fileAt(path)));
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->texts.back(),
              skat::formatText(TextKey::Alert_Bild_zu_gross,
                               {fileAt(path).fullPath(), 20000, 15000, DIALOG_IMAGE_PICKER::MAX_PICTURE_MEGAPIXELS}));
    EXPECT_NE(sink->texts.back().find(L"20000 × 15000"), std::wstring::npos);
    EXPECT_NE(sink->texts.back().find(L"30 Millionen"), std::wstring::npos);
    SKAT_TEXT::installInstance(nullptr);
    EXPECT_EQ(face(), before);
    EXPECT_EQ(picker->workingPicture().getWidth(), 40);
}

// The most memory the process has held so far, in bytes (0 where the
// system does not say).
std::size_t peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return static_cast<std::size_t>(line.mid(6).trimmed().split(' ').front().toULongLong()) * 1024;
    return 0;
}

// A file larger than any picture (a film chosen by mistake) is refused by
// its size at once, told as too large with its size and the limit, and not
// read: the memory stays where it was. A picture file as large as one may
// be is still taken.
TEST_F(ImagePicker, AFileLargerThanAnyPictureIsRefusedUnread)
{
    ASSERT_TRUE(load(halves(40, 40)));
    const QImage before = face();
    // A real picture at the file's start, the rest left empty (sparse).
    const auto pictureOfSize = [&](const char* name, std::uintmax_t size) {
        VORDIX_FILE file = halves(30, 30, name);
        std::filesystem::resize_file(file.fsPath(), size);
        return file;
    };
    constexpr std::uintmax_t MB = 1 << 20;
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), false));
    const std::size_t peakBefore = peakResidentBytes();
    const struct {
        const char* name;
        std::uintmax_t size;
        int toldMb;
    } tooLarge[] = {
        {"Urlaubsfilm über die Größe.png", 1500 * MB, 1500},
        {"knapp zu groß.png", VORDIX_BITMAP::MAX_FILE_BYTES + 1, 128},
    };
    for (const auto& c : tooLarge) {
        SCOPED_TRACE(c.name);
        const VORDIX_FILE file = pictureOfSize(c.name, c.size);
        sink->texts.clear();
        EXPECT_FALSE(load(file));
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->kinds.back(), vordix::MessageKind::Error);
        EXPECT_EQ(sink->texts.back(),
                  skat::formatText(TextKey::Alert_Bilddatei_zu_gross, {file.fullPath(), c.toldMb, 128}));
        EXPECT_EQ(face(), before);
        VORDIX_BITMAP bitmap;
        EXPECT_FALSE(bitmap.load(file)) << "a bitmap reads no image file larger than one may be";
        std::filesystem::remove(file.fsPath());
    }
    EXPECT_NE(sink->texts.back().find(L"mit 128\u00a0MB zu groß"), std::wstring::npos);
    // A number and its unit stay on one line wherever the box breaks them.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        const std::wstring told = skat::formatText(TextKey::Alert_Bilddatei_zu_gross, {L"Film.png", 1500, 128});
        EXPECT_NE(told.find(L"1500\u00a0MB"), std::wstring::npos) << told;
        EXPECT_NE(told.find(L"128\u00a0MB"), std::wstring::npos) << told;
        EXPECT_EQ(told.find(L" MB"), std::wstring::npos) << told;
    }
    SKAT_TEXT::installInstance(nullptr);
    if (peakBefore > 0) {
        EXPECT_LT(peakResidentBytes() - peakBefore, 64 * MB) << "the file was read";
    }

    sink->texts.clear();
    const VORDIX_FILE largest = pictureOfSize("so groß wie erlaubt.png", VORDIX_BITMAP::MAX_FILE_BYTES);
    EXPECT_TRUE(load(largest));
    EXPECT_TRUE(sink->texts.empty());
    EXPECT_EQ(picker->workingPicture().getWidth(), 30);
}

// A file whose first bytes are of no picture format the picker reads is
// refused as no picture it can read, before it is read whole: a file of
// random bytes as large as a short film leaves the memory where it was.
TEST_F(ImagePicker, AFileThatStartsAsNoPictureIsRefusedUnread)
{
    ASSERT_TRUE(load(halves(40, 40)));
    const QImage before = face();
    constexpr std::uintmax_t MB = 1 << 20;
    QByteArray noise(4096, '\0');
    std::mt19937 random(20261215);
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xff);
    const struct {
        const char* name;
        QByteArray start;
        std::uintmax_t size;
    } cases[] = {
        {"Zufall über 100 MB.png", noise, 100 * MB},
        {"Brief an Jürgen.jpg", QByteArray("Lieber J\xc3\xbcrgen,\nanbei das Bild."), 0},
        {"Dokument.png", QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"), 2 * MB},
        {"Zeichnung.png",
         QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                    "<rect width=\"40\" height=\"40\" fill=\"red\"/></svg>"),
         0},
        {"Symbol.ico", QByteArray("\x00\x00\x01\x00\x01\x00\x10\x10", 8), 0},
        {"Scan.tif", QByteArray("II*\x00\x08\x00\x00\x00", 8), 0},
        {"leer.gif", QByteArray(), 0},
    };
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), false));
    const std::size_t peakBefore = peakResidentBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VORDIX_FILE file = fileOf(c.name, c.start, c.size);
        sink->clear();
        EXPECT_FALSE(load(file));
        EXPECT_EQ(sink->texts, std::vector{skat::formatText(TextKey::Alert_Bild_unlesbar, {file.fullPath()})});
        EXPECT_EQ(sink->kinds, std::vector{vordix::MessageKind::Error});
        EXPECT_EQ(face(), before);
        EXPECT_EQ(picker->workingPicture().getWidth(), 40);
        if (peakBefore > 0) {
            EXPECT_LT(peakResidentBytes() - peakBefore, 64 * MB) << "read whole";
        }
    }
    // A pipe named as a picture, which no program writes: nothing waits for it.
    const QString pipe = home.filePath(QStringLiteral("Kamera.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    sink->clear();
    EXPECT_FALSE(load(fileAt(pipe)));
    EXPECT_EQ(sink->texts, std::vector{skat::formatText(TextKey::Alert_Bild_unlesbar, {fileAt(pipe).fullPath()})});
    SKAT_TEXT::installInstance(nullptr);
}

// The open dialog offers picture files by the formats the picker reads, its
// refusal names those formats in either language, and a picture of each
// loads.
TEST_F(ImagePicker, TheFilterTheRefusalAndTheReaderAgreeOnTheFormats)
{
    const auto saved = [](const char* format) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    };
    // The toolkit writes no GIF: one of 1 × 1 pixels.
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
    const struct {
        const wchar_t* pattern;
        const wchar_t* format;
        QByteArray bytes;
        int width;
    } formats[] = {
        {L"*.PNG", L"PNG", saved("PNG"), 30},
        {L"*.JPG", L"JPEG", saved("JPG"), 30},
        {L"*.JPEG", L"JPEG", saved("JPG"), 30},
        {L"*.BMP", L"BMP", saved("BMP"), 30},
        {L"*.GIF", L"GIF", gif, 1},
    };
    std::vector<std::wstring> patterns, formatNames;
    for (const auto& f : formats) {
        patterns.push_back(f.pattern);
        if (std::find(formatNames.begin(), formatNames.end(), f.format) == formatNames.end())
            formatNames.push_back(f.format);
    }
    // What stands between the first parentheses, split at blanks, commas
    // and the word before the last item.
    const auto listed = [](const std::wstring& text, const std::wstring& lastJoin = {}) {
        const std::size_t open = text.find(L'('), close = text.find(L')', open);
        QString inside = QString::fromStdWString(text.substr(open + 1, close - open - 1));
        if (!lastJoin.empty())
            inside.replace(QString::fromStdWString(L" " + lastJoin + L" "), QStringLiteral(" "));
        std::vector<std::wstring> items;
        for (const QString& item : inside.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts))
            items.push_back(item.toStdWString());
        return items;
    };
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        EXPECT_EQ(listed(vordix::fileDialogFilter(vordix::FILE_KIND_IMAGES, english)), patterns);
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        EXPECT_EQ(listed(skat::formatText(TextKey::Alert_Bild_unlesbar, {L"Bild"}), english ? L"or" : L"oder"),
                  formatNames);
        SKAT_TEXT::installInstance(nullptr);
    }
    for (const auto& f : formats) {
        const QString name = QStringLiteral("Bild.") + QString::fromWCharArray(f.pattern).mid(2).toLower();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(load(fileOf(name.toUtf8().constData(), f.bytes)));
        EXPECT_EQ(picker->workingPicture().getWidth(), f.width);
    }
}

// A file chosen in the open dialog is read beside the window: the command
// returns before the picture is decoded and "Bild wählen..." waits for it
// until it follows. Closed meanwhile, or gone, the picker takes nothing more.
TEST_F(ImagePicker, AChosenFileIsReadWhileTheWindowGoesOn)
{
    VORDIX_FILE chosen = halves(400, 300);
    const vordix::FileDialogHandler previous =
        vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int kind, VORDIX_FILE& file, const std::wstring&, bool save) {
            EXPECT_EQ(kind, vordix::FILE_KIND_IMAGES);
            EXPECT_FALSE(save);
            file = chosen;
            return true;
        });
    QWidget* select = control(DIALOG_IMAGE_PICKER::SELECT);
    picker->onCommand(DIALOG_IMAGE_PICKER::SELECT);
    EXPECT_FALSE(picker->hasOwnPicture()) << "decoded before the window went on";
    EXPECT_FALSE(select->isEnabled()) << "a second file while the first is read";
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->hasOwnPicture(); }, 60000));
    EXPECT_TRUE(select->isEnabled());
    EXPECT_EQ(picker->workingPicture().getWidth(), 400);
    EXPECT_TRUE(sink->texts.empty());

    // Closed by its frame while the next one is read: the face stays as stored.
    chosen = halves(200, 100, "zweites Bild.png");
    picker->onCommand(DIALOG_IMAGE_PICKER::SELECT);
    picker->onClosed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return select->isEnabled(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->workingPicture().getWidth(), 400);
    EXPECT_EQ(player->picture(), nullptr);

    // Gone while one is read.
    picker->onCommand(DIALOG_IMAGE_PICKER::SELECT);
    picker.reset();
    QTest::qWait(50);
    EXPECT_EQ(player->picture(), nullptr);
    vordix::setFileDialogHandler(previous);
}

TEST_F(ImagePicker, OkStoresTheFaceAndTheStandardPictureRemovesIt)
{
    ASSERT_TRUE(load(halves(40, 40)));
    picker->onCommand(DIALOG_IMAGE_PICKER::OK);
    ASSERT_TRUE(std::filesystem::exists(faceFile()));
    EXPECT_EQ(QImage(QString::fromStdString(faceFile().string())).size(), QSize(261, 261));

    // A later edit closed by the frame gives the player its stored face back.
    picker->setPlayer(player);
    EXPECT_TRUE(picker->hasOwnPicture());
    picker->mirror();
    EXPECT_EQ(face().pixelColor(20, 130), QColor(Qt::blue));
    picker->onClosed();
    EXPECT_EQ(face().pixelColor(20, 130), QColor(Qt::red));

    picker->setPlayer(player);
    picker->onCommand(DIALOG_IMAGE_PICKER::STANDARD_PICTURE);
    EXPECT_EQ(player->picture(), nullptr);
    picker->onCommand(DIALOG_IMAGE_PICKER::OK);
    EXPECT_FALSE(std::filesystem::exists(faceFile()));
}

// A picture chosen from a folder and under a name as users name them, and a
// home of such a name where the face is kept: stored, and read back.
TEST_F(ImagePicker, APictureAndAHomeNamedAsUsersNameThem)
{
    for (const std::wstring& name : testsupport::USER_NAMES) {
        const QString named = QString::fromStdWString(name);
        SCOPED_TRACE(named.toStdString());
        const QString folder = home.filePath(named);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/data")));
        setenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8().constData(), 1);
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + named + QStringLiteral(".png")));
        VORDIX_FOLDER where;
        where.setPath(folder.toStdWString());
        picker->setPlayer(player);
        ASSERT_TRUE(load(VORDIX_FILE(where, name + L".png")));
        picker->onCommand(DIALOG_IMAGE_PICKER::OK);
        EXPECT_TRUE(sink->texts.empty());
        const std::filesystem::path kept = faceFile();
        EXPECT_EQ(kept.parent_path().parent_path().parent_path(), vordix::pathFromWide(folder.toStdWString()) / "data");
        ASSERT_TRUE(std::filesystem::exists(kept));
        EXPECT_EQ(PLAYER::pictureFileBytes(player->id()).substr(1, 3), "PNG");
    }
}

TEST_F(ImagePicker, ToolsCanBeUsedOnlyWithAPicture)
{
    for (int id : {DIALOG_IMAGE_PICKER::PAN, DIALOG_IMAGE_PICKER::ERASER, DIALOG_IMAGE_PICKER::STANDARD_PICTURE,
                   DIALOG_IMAGE_PICKER::RESET})
        EXPECT_FALSE(control(id)->isEnabled()) << id;
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(control(DIALOG_IMAGE_PICKER::PAN))->isChecked());
    ASSERT_TRUE(load(halves(40, 40)));
    for (int id : {DIALOG_IMAGE_PICKER::PAN, DIALOG_IMAGE_PICKER::ERASER, DIALOG_IMAGE_PICKER::STANDARD_PICTURE,
                   DIALOG_IMAGE_PICKER::RESET})
        EXPECT_TRUE(control(id)->isEnabled()) << id;
    picker->onCommand(DIALOG_IMAGE_PICKER::ERASER);
    EXPECT_EQ(picker->cursorMode(), DIALOG_IMAGE_PICKER::MODE_ERASE);
}

TEST_F(ImagePicker, DraggingMovesThePictureUntilThePointerLeavesIt)
{
    ASSERT_TRUE(load(halves(40, 40)));
    auto* image = dynamic_cast<PixmapWidget*>(control(DIALOG_IMAGE_PICKER::IMAGE));
    ASSERT_NE(image, nullptr);
    QPointer<PixmapWidget> target = image;
    // The pointer events are sent one at a time, each a moment after the
    // one before was taken, as the user makes them, however busy the machine.
    auto send = [target](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        if (!target)
            return;
        QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    std::optional<PictureFrame> moved;
    const std::vector<std::function<void()>> steps = {
        [&] { ASSERT_TRUE(QTest::qWaitForWindowExposed(form())); },
        // Grip at (160, 155), move by (20, 10), then leave the picture.
        [&] {
            send(QEvent::MouseButtonPress, {150, 150}, Qt::LeftButton);
        },
        [&] {
            send(QEvent::MouseMove, {160, 155}, Qt::LeftButton);
        },
        [&] {
            send(QEvent::MouseMove, {180, 165}, Qt::LeftButton);
        },
        [&] {
            send(QEvent::MouseMove, {420, 420}, Qt::LeftButton);
        },
        [&] {
            send(QEvent::MouseButtonRelease, {420, 420}, Qt::NoButton);
        },
        [&] {
            moved = picker->frame();
            if (auto* ok = form()->findChild<QAbstractButton*>("F_ImagePicker_OK"))
                ok->click();
        },
    };
    // The next step is due before this one runs: the press only returns
    // once the drag is over.
    std::function<void(std::size_t)> step = [&](std::size_t i) {
        if (i + 1 < steps.size())
            QTimer::singleShot(5, [&, i] { step(i + 1); });
        steps[i]();
    };
    QTimer::singleShot(0, [&] { step(0); });
    picker->implementor()->show();
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->panX, 20);
    EXPECT_EQ(moved->panY, 10);
    EXPECT_TRUE(std::filesystem::exists(faceFile())) << "OK stored the face";
}

TEST(SeatPictures, FramesFollowTheBackgroundOfEachLayout)
{
    struct Case {
        const char* name;
        LayoutKind kind;
        int x0, y0;
        BackgroundFit fit;
        bool left;
        RECTANGLE frame;
    };
    const Case cases[] = {
        {"landscape, left", LayoutKind::Landscape, 0, 0, {}, true, {20, 160, 150, 150}},
        {"landscape, right", LayoutKind::Landscape, 0, 0, {}, false, {854, 160, 150, 150}},
        {"landscape stretched", LayoutKind::Landscape, 100, 50, {1.2f, 100.0f, 60.0f}, true, {65, 207, 180, 180}},
        {"portrait", LayoutKind::Portrait, 0, 0, {}, true, {-99, 288, 150, 150}},
        {"small", LayoutKind::Small, 0, 0, {}, false, {382, 66, 62, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seatPictureFrame(c.kind, c.x0, c.y0, c.fit, c.left), c.frame);
    }
    EXPECT_EQ(seatPictureArea({20, 160, 150, 150}), (RECTANGLE{32, 172, 126, 126}));
}

// A wide window stretches the 1440 × 1024 background about its middle, at
// most 1.2 times and only so far that the table's rim stays inside the
// window; what is left at the sides the mirrored room fills.
TEST(SeatPictures, TheBackgroundStretchesAboutItsMiddleAndKeepsItsRim)
{
    constexpr int w = 1440;
    constexpr int h = 1024;
    constexpr float rimBottom = 1004.0f;
    const struct {
        int W, H;
        bool stretched;
    } cases[] = {
        {1024, 768, false}, {1280, 1024, false}, {1440, 900, false}, {1600, 1200, true},
        {1920, 1080, true}, {1920, 1200, true},  {2560, 1440, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.W);
        const BackgroundFit fit = fitBackground(c.W, c.H, w, h);
        EXPECT_EQ(fit.scale > 1.0f, c.stretched);
        EXPECT_LE(fit.scale, 1.2f);
        // The picture's middle stays on the design area's middle.
        const float x0 = (c.W - 1024) / 2.0f;
        const float y0 = (c.H - 768) / 2.0f;
        EXPECT_NEAR(x0 - 208 - fit.offsetX + w * fit.scale / 2, c.W / 2.0f, 1.0f);
        EXPECT_NEAR(y0 - 128 - fit.offsetY + h * fit.scale / 2, c.H / 2.0f, 1.0f);
        if (c.stretched) {
            EXPECT_LE(y0 - 128 - fit.offsetY + rimBottom * fit.scale, c.H + 0.5f) << "the rim stays inside";
        }
    }
}

} // namespace
