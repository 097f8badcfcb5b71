/*
 * Lets the user frame a player's picture in a square view by loading a file, panning, zooming,
 * erasing and mirroring. The picker works on its own bitmap, working_. After each change,
 * pictureChanged hands the player the framed crop from framedPicture and calls onPictureChanged_.
 * Files are read on a reader thread, and the result is queued back to the application's thread.
 * readCount_ numbers each read so that a result overtaken by setPlayer, another load or closing is
 * dropped. alive_ lets a queued result see that the picker is gone. OK stores or deletes the
 * player's picture file; closing by the frame reloads the stored picture.
 */
#include "skat/ui/DialogImagePicker.h"

#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "vordix/Area.h"
#include "vordix/Bitmap.h"
#include "vordix/File.h"
#include "vordix/FileDialog.h"
#include "vordix/Line.h"
#include "vordix/MessageSink.h"
#include "vordix/Screen.h"
#include "vordix/ThreadHooks.h"
#include "vordix/Zeichenbereich.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// A copy of the whole picture, or of it scaled to the size.
bool copyPicture(VORDIX_BITMAP& into, const VORDIX_BITMAP& from, int width, int height)
{
    // Draws the whole source at 0,0 scaled to width by height into a bitmap of that size; false
    // when the source is not loaded or the copy fails.
    return from.isLoaded() && into.createTransformed(from, 0, 0, width, height, width, height);
}

// Whether a file's first bytes are those of a PNG, JPEG, BMP or GIF picture,
// the formats the open dialog offers and the refusal names.
bool startsAsPicture(std::string_view bytes)
{
    constexpr std::string_view SIGNATURES[] = {"\x89PNG\r\n\x1a\n", "\xff\xd8\xff", "BM", "GIF87a", "GIF89a"};
    // A file shorter than a signature does not start with it.
    return std::any_of(std::begin(SIGNATURES), std::end(SIGNATURES),
                       [bytes](std::string_view signature) { return bytes.starts_with(signature); });
}

} // namespace

// What a read returns to the window thread: fileBytes only for FILE_TOO_LARGE, picture only for
// PICTURE. Every other outcome, the default included, means the file is no picture.
struct DIALOG_IMAGE_PICKER::PictureRead {
    enum Outcome { PICTURE, NO_PICTURE, FILE_TOO_LARGE, PICTURE_TOO_LARGE };
    Outcome outcome = NO_PICTURE;
    std::uintmax_t fileBytes = 0;
    int width = 0;
    int height = 0;
    std::unique_ptr<VORDIX_BITMAP> picture;
};

DIALOG_IMAGE_PICKER::DIALOG_IMAGE_PICKER(VORDIX_DIALOG* parent, std::function<void()> onPictureChanged)
    : VORDIX_DIALOG(parent, FORM_ID)
    , onPictureChanged_(std::move(onPictureChanged))
    , working_(std::make_unique<VORDIX_BITMAP>())
    , alive_(std::make_shared<std::atomic<DIALOG_IMAGE_PICKER*>>(this))
{
}

// A result queued after this finds null and is dropped.
DIALOG_IMAGE_PICKER::~DIALOG_IMAGE_PICKER() { alive_->store(nullptr); }

void DIALOG_IMAGE_PICKER::setPlayer(PLAYER* player)
{
    // Makes any read still under way stale.
    ++readCount_;
    player_ = player;
    working_->unload();
    noOwnPicture_ = true;
    const VORDIX_BITMAP* picture = player ? player->picture() : nullptr;
    // Copies the player's picture at its own size; without one, or if the copy fails, the picker
    // shows the standard picture.
    if (picture && copyPicture(*working_, *picture, picture->getWidth(), picture->getHeight()))
        noOwnPicture_ = false;
    // A new player has not confirmed anything yet.
    confirmed_ = false;
    startView();
}

void DIALOG_IMAGE_PICKER::initDialog() { startView(); }

void DIALOG_IMAGE_PICKER::startView()
{
    // Each new start shows the picture unpanned at 100% zoom in move mode.
    panX_ = panY_ = 0;
    zoom_ = 100;
    cursorMode_ = MODE_MOVE;
    const auto& imp = implementor();
    if (!imp)
        return;
    imp->checkGroupButton(CURSOR_GROUP, PAN);
    imp->setControlCursor(IMAGE, MODE_MOVE);
    imp->setSlider(SLIDER, PictureFrame::MIN_ZOOM, PictureFrame::MAX_ZOOM, zoom_);
    enableEditing();
    imp->updateControl(IMAGE);
}

void DIALOG_IMAGE_PICKER::enableEditing()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    const OBSTATE state = hasOwnPicture() ? OB_ENABLED : OB_DISABLED;
    for (int id : {STANDARD_PICTURE, PAN, ERASER, FLIP, SLIDER})
        imp->setControlState(id, state);
    // Going back needs a stored picture to go back to.
    VORDIX_FILE stored;
    // The player's stored picture file, readable on disk.
    const bool storedPicture = player_ && player_->pictureFile(stored, false) && stored.isReadable();
    imp->setControlState(RESET, hasOwnPicture() || storedPicture ? OB_ENABLED : OB_DISABLED);
}

// ---------------------------------------------------------------- geometry

PictureFrame DIALOG_IMAGE_PICKER::frame() const
{
    PictureFrame f;
    f.controlWidth = f.controlHeight = IMAGE_SIDE;
    if (const auto& imp = implementor()) {
        const RECTANGLE control = imp->getControlScreenPos(IMAGE);
        // Before the control has a place on screen, the view is taken as IMAGE_SIDE square.
        if (control.width > 0 && control.height > 0) {
            f.controlWidth = control.width;
            f.controlHeight = control.height;
        }
    }
    f.zoom = zoom_;
    // Without an own picture the frame holds a picture of size 0.
    f.pictureWidth = hasOwnPicture() ? working_->getWidth() : 0;
    f.pictureHeight = hasOwnPicture() ? working_->getHeight() : 0;
    f.panX = panX_;
    f.panY = panY_;
    return f;
}

std::unique_ptr<VORDIX_BITMAP> DIALOG_IMAGE_PICKER::framedPicture() const
{
    if (!hasOwnPicture() || !working_->isLoaded())
        return nullptr;
    const PictureFrame f = frame();
    const RECTANGLE d = f.drawn();
    auto face = std::make_unique<VORDIX_BITMAP>();
    // Draws the working picture at its drawn place, moved by the margin, into a bitmap the size of
    // the frame, so that only what lies inside the frame is kept. Null when nothing is drawn or
    // the copy fails.
    if (d.width <= 0 || d.height <= 0
        || !face->createTransformed(*working_, d.x - PictureFrame::MARGIN, d.y - PictureFrame::MARGIN, d.width,
                                    d.height, f.frameWidth(), f.frameHeight()))
        return nullptr;
    return face;
}

// ---------------------------------------------------------------- editing

DIALOG_IMAGE_PICKER::PictureRead DIALOG_IMAGE_PICKER::readPicture(const VORDIX_FILE& file)
{
    // Runs on the reader thread and touches no member of the picker; every early return leaves
    // NO_PICTURE.
    PictureRead read;
    // Only a regular file is read (a pipe may never end), and only one no
    // larger than any picture the program takes: a film chosen by mistake
    // could use up the memory.
    const std::optional<std::uintmax_t> size = vordix::regularFileSize(file.fsPath());
    // A missing file or one that is not a regular file gives no size.
    if (!size)
        return read;
    if (*size > VORDIX_BITMAP::MAX_FILE_BYTES) {
        read.outcome = PictureRead::FILE_TOO_LARGE;
        read.fileBytes = *size;
        return read;
    }
    // Nor is a file read whole that does not start as a picture, nor one
    // whose header tells no picture's size.
    const std::optional<std::string> start = vordix::readFileBytes(file.fsPath(), 8);
    auto loaded = std::make_unique<VORDIX_BITMAP>();
    // readSize takes the size from the header without decoding the pixels.
    if (!start || !startsAsPicture(*start) || !loaded->readSize(file, read.width, read.height))
        return read;
    // A picture beyond what the program decodes is told as too large, with
    // the limit, not as a file that is no picture.
    if (static_cast<long long>(read.width) * read.height > MAX_PICTURE_MEGAPIXELS * 1'000'000LL) {
        read.outcome = PictureRead::PICTURE_TOO_LARGE;
        return read;
    }
    // A failed decode or an empty picture counts as no picture.
    if (!loaded->load(file) || loaded->getWidth() <= 0 || loaded->getHeight() <= 0)
        return read;
    // Scales so that the longer side becomes MAX_PICTURE_SIDE and the proportions stay the same. A
    // picture 2×MAX_PICTURE_SIDE wide and MAX_PICTURE_SIDE tall becomes MAX_PICTURE_SIDE by
    // MAX_PICTURE_SIDE/2. A failed copy keeps the full-size picture.
    const int longer = std::max(loaded->getWidth(), loaded->getHeight());
    if (longer > MAX_PICTURE_SIDE) {
        const int width = std::max(1, loaded->getWidth() * MAX_PICTURE_SIDE / longer);
        const int height = std::max(1, loaded->getHeight() * MAX_PICTURE_SIDE / longer);
        auto smaller = std::make_unique<VORDIX_BITMAP>();
        if (copyPicture(*smaller, *loaded, width, height))
            loaded = std::move(smaller);
    }
    read.outcome = PictureRead::PICTURE;
    read.picture = std::move(loaded);
    return read;
}

bool DIALOG_IMAGE_PICKER::loadPicture(const VORDIX_FILE& file)
{
    // One read at a time; SELECT stays disabled until its result arrives.
    if (loading_)
        return false;
    loading_ = true;
    if (const auto& imp = implementor())
        imp->setControlState(SELECT, OB_DISABLED);
    // A photo of many pixels takes a while to decode, longer on a busy
    // machine: the window goes on meanwhile.
    reader_ = std::jthread([file, count = ++readCount_, alive = alive_] {
        const vordix::ThreadScope scope;
        auto read = std::make_shared<PictureRead>(readPicture(file));
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [alive, count, file, read] {
                    // Queued to the application's thread; it goes on only if the picker still
                    // exists.
                    if (DIALOG_IMAGE_PICKER* picker = alive->load())
                        picker->takePicture(count, file, *read);
                },
                Qt::QueuedConnection);
    });
    return true;
}

void DIALOG_IMAGE_PICKER::takePicture(unsigned count, const VORDIX_FILE& file, PictureRead& read)
{
    loading_ = false;
    // SELECT comes back even for a stale result, since loading_ ends with any result.
    if (const auto& imp = implementor())
        imp->setControlState(SELECT, OB_ENABLED);
    // A read overtaken by setPlayer or onClosed is dropped without a message.
    if (count != readCount_)
        return;
    switch (read.outcome) {
    case PictureRead::PICTURE: break;
    case PictureRead::FILE_TOO_LARGE: {
        constexpr std::uintmax_t MB = 1 << 20;
        const int sizeMb =
            static_cast<int>(std::min<std::uintmax_t>(read.fileBytes / MB, std::numeric_limits<int>::max()));
        vordix::showMessage(
            vordix::MessageKind::Error,
            skat::formatText(TextKey::Alert_Bilddatei_zu_gross,
                             {file.fullPath(), sizeMb, static_cast<int>(VORDIX_BITMAP::MAX_FILE_BYTES / MB)}));
        return;
    }
    case PictureRead::PICTURE_TOO_LARGE:
        vordix::showMessage(vordix::MessageKind::Error,
                            skat::formatText(TextKey::Alert_Bild_zu_gross,
                                             {file.fullPath(), read.width, read.height, MAX_PICTURE_MEGAPIXELS}));
        return;
    case PictureRead::NO_PICTURE:
        vordix::showMessage(vordix::MessageKind::Error,
                            skat::formatText(TextKey::Alert_Bild_unlesbar, {file.fullPath()}));
        return;
    }
    // A new picture starts unpanned but keeps the zoom.
    working_ = std::move(read.picture);
    noOwnPicture_ = false;
    panX_ = panY_ = 0;
    enableEditing();
    pictureChanged();
}

void DIALOG_IMAGE_PICKER::mirror()
{
    if (!hasOwnPicture())
        return;
    auto mirrored = std::make_unique<VORDIX_BITMAP>();
    const int w = working_->getWidth();
    const int h = working_->getHeight();
    // A negative width draws the picture from its right edge leftwards.
    if (!mirrored->createTransformed(*working_, w, 0, -w, h, w, h))
        return;
    working_ = std::move(mirrored);
    pictureChanged();
}

void DIALOG_IMAGE_PICKER::useStandardPicture()
{
    noOwnPicture_ = true;
    working_->unload();
    // The stored file stays until OK deletes it.
    if (player_)
        player_->setPicture(nullptr);
    enableEditing();
    pictureChanged();
}

void DIALOG_IMAGE_PICKER::resetToStoredPicture()
{
    if (player_)
        player_->loadPicture();
    // setPlayer copies the reloaded picture and resets the view.
    setPlayer(player_);
    pictureChanged();
}

bool DIALOG_IMAGE_PICKER::eraseAt(int x, int y)
{
    const PictureFrame f = frame();
    int px = 0;
    int py = 0;
    // A point outside the picture erases nothing.
    if (!hasOwnPicture() || !f.toPicture(x, y, px, py))
        return false;
    VORDIX_ZEICHENBEREICH canvas(working_.get());
    canvas.beginPaint();
    VORDIX_AREA eraser;
    eraser.drawingMode = VORDIX_GRAPHICS_OBJECT::ERASE;
    // Half opacity: going over a spot again erases more of it.
    eraser.opacity = 0.5f;
    eraser.fillCircle(canvas, px, py, f.eraserRadius());
    canvas.endPaint();
    return true;
}

void DIALOG_IMAGE_PICKER::eraseAlong(int fromX, int fromY, int toX, int toY)
{
    // Steps of a few pixels: the circles overlap into one stroke.
    constexpr int STEP = 4;
    const int dx = toX - fromX;
    const int dy = toY - fromY;
    // From (0,0) to (10,3) with STEP 4 this gives 10/4 = 2 steps, erasing at (5,1) and (10,3). The
    // starting point was erased by the call before.
    const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / STEP);
    for (int i = 1; i <= steps; ++i)
        eraseAt(fromX + dx * i / steps, fromY + dy * i / steps);
}

void DIALOG_IMAGE_PICKER::setZoom(int zoom)
{
    // Slider values outside the range are clamped.
    zoom_ = std::clamp(zoom, PictureFrame::MIN_ZOOM, PictureFrame::MAX_ZOOM);
    pictureChanged();
}

void DIALOG_IMAGE_PICKER::setPan(int x, int y)
{
    panX_ = x;
    panY_ = y;
    pictureChanged();
}

void DIALOG_IMAGE_PICKER::pictureChanged()
{
    // Each change hands the player a new crop; the standard picture was already set as null.
    if (player_ && hasOwnPicture())
        player_->setPicture(framedPicture());
    if (const auto& imp = implementor())
        imp->updateControl(IMAGE);
    if (onPictureChanged_)
        onPictureChanged_();
}

// ---------------------------------------------------------------- commands

void DIALOG_IMAGE_PICKER::onCommand(int id)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    switch (id) {
    case OK:
        confirmed_ = true;
        // Only OK touches the player's picture file: it saves an own picture and deletes the file
        // otherwise.
        if (player_) {
            if (hasOwnPicture())
                player_->savePicture();
            else
                player_->deletePicture();
        }
        imp->setDone(true);
        break;
    case IMAGE:
        // Without an own picture a click on the view does nothing.
        if (hasOwnPicture())
            trackPointer();
        break;
    case SLIDER: setZoom(imp->getSliderValue(SLIDER)); break;
    case FLIP: mirror(); break;
    case SELECT: {
        VORDIX_FILE file;
        // A cancelled file dialog loads nothing.
        if (vordix::showFileDialog(nullptr, vordix::FILE_KIND_IMAGES, file, skat::text(TextKey::FS_Titel_Bild_laden),
                                   false))
            loadPicture(file);
        break;
    }
    case PAN:
    case ERASER:
        cursorMode_ = id == PAN ? MODE_MOVE : MODE_ERASE;
        imp->setControlCursor(IMAGE, cursorMode_);
        break;
    case STANDARD_PICTURE: useStandardPicture(); break;
    case RESET: resetToStoredPicture(); break;
    default: break;
    }
}

void DIALOG_IMAGE_PICKER::trackPointer()
{
    VORDIX_SCREEN_imp* screen = VORDIX_SCREEN::instance().implementor();
    const auto& imp = implementor();
    if (!screen || !imp)
        return;
    const RECTANGLE control = imp->getControlScreenPos(IMAGE);
    bool gripped = false;
    int gripX = 0;
    int gripY = 0;
    std::optional<std::pair<int, int>> lastErased;
    // Takes pointer events in its own loop until the button is released.
    for (;;) {
        const ModalLoopResult pointer = screen->runModalLoop();
        const int x = pointer.x - control.x;
        const int y = pointer.y - control.y;
        // Outside the picture the picture stays where it was last moved.
        if (x > 0 && y > 0 && x < control.width && y < control.height) {
            if (cursorMode_ == MODE_MOVE) {
                PictureFrame f = frame();
                // The point first gripped stays under the pointer from then on, also after the
                // pointer leaves and comes back.
                if (!gripped) {
                    gripX = f.gripX(x);
                    gripY = f.gripY(y);
                    gripped = true;
                }
                f.panTo(x, y, gripX, gripY);
                setPan(f.panX, f.panY);
            } else {
                // Leaving the view breaks the stroke, so coming back does not erase a line across.
                if (lastErased)
                    eraseAlong(lastErased->first, lastErased->second, x, y);
                else
                    eraseAt(x, y);
                lastErased = std::pair{x, y};
                pictureChanged();
            }
        } else {
            lastErased.reset();
        }
        if (pointer.buttonUp)
            break;
    }
}

void DIALOG_IMAGE_PICKER::onClosed()
{
    // Makes any read under way stale.
    ++readCount_; // a file still being read is not taken
    // Closed by its frame: the player keeps the picture it has stored.
    if (!confirmed_ && player_) {
        player_->loadPicture();
        if (onPictureChanged_)
            onPictureChanged_();
    }
    // The next opening again needs OK to keep its changes.
    confirmed_ = false;
}

// ---------------------------------------------------------------- drawing

void DIALOG_IMAGE_PICKER::drawControl(VORDIX_ZEICHENBEREICH& area, int id)
{
    if (id != IMAGE)
        return;
    const PictureFrame f = frame();
    const int W = f.controlWidth;
    const int H = f.controlHeight;
    // The picture is drawn at the same place and size that framedPicture crops from.
    if (hasOwnPicture()) {
        const RECTANGLE d = f.drawn();
        working_->drawWithoutRotation(area, d.x, d.y, d.width, d.height);
    }
    // The margins outside the frame are shaded: what lies there is cut off.
    VORDIX_AREA shade;
    shade.setColor(250, 250, 250);
    shade.opacity = 0.7f;
    const int m = PictureFrame::MARGIN;
    shade.fillRect(area, {0, 0, W, m});
    shade.fillRect(area, {0, H - m, W, m});
    // The side strips lie between the top and bottom ones, so no corner is shaded twice.
    shade.fillRect(area, {0, m, m, H - 2 * m});
    shade.fillRect(area, {W - m, m, m, H - 2 * m});
    VORDIX_LINE line;
    line.setColor(0, 0, 0);
    line.drawRect(area, {0, 0, W, H});
    line.setColor(600, 600, 600);
    line.drawRect(area, f.frame());
}
