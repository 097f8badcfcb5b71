/*
 * Card-deal editor window: the user builds a deal for three bands by picking cards in a grid,
 * dragging the picked pile onto a band, dragging single cards between bands or out of them and
 * swapping bands. It also loads and saves deals, fills the rest at random and searches a
 * background thread for a deal suited to grand or null. The deal lives in editor_, and each change
 * is followed by updateActions and repaint, so the toolbar follows completeness and the search.
 * The search result comes back to the GUI thread as a Qt queued call guarded by alive_, which the
 * destructor clears; while searching_ is set, presses and commands are ignored.
 */
#include "skat/ui/FensterVerteilen.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/net/SkatServer.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/TableServerAccess.h"
#include "vordix/Area.h"
#include "vordix/FileDialog.h"
#include "vordix/Line.h"
#include "vordix/Message.h"
#include "vordix/MessageSink.h"
#include "vordix/Screen.h"
#include "vordix/Text.h"
#include "vordix/ThreadHooks.h"
#include "vordix/Zeichenbereich.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace {

// Bands are 96 pixels apart, and each band's cards sit 24 pixels below its top.
constexpr int BAND_TOP[3] = {0, 96, 192};
constexpr int CARDS_X = 8;
constexpr int CARDS_Y[3] = {24, 120, 216};
// The swap buttons: at the top for forehand and rearhand, on each border
// between two bands for those two.
struct SwapButton {
    int y, a, b;
};
// Each swap button lies 2 pixels below a band top and names the two bands it swaps.
constexpr SwapButton SWAPS[3] = {{2, 0, 2}, {98, 0, 1}, {194, 1, 2}};
constexpr int SWAP_X = 212, SWAP_WIDTH = 116, SWAP_HEIGHT = 18;

// Read again at each use, so a changed sort setting applies to the next edit.
SortSettings sorting() { return userSortSettings(false); }

void setColour(VORDIX_GRAPHICS_OBJECT& object, int r, int g, int b)
{
    object.setColor(r, g, b);
    // Every object starts fully opaque; the swap buttons and the search shade lower the opacity
    // afterwards.
    object.opacity = 1.0f;
}

} // namespace

// alive_ points at this window; the search's callback holds a copy and finds null once the window
// is destroyed.
FENSTER_VERTEILEN::FENSTER_VERTEILEN() : alive_(std::make_shared<std::atomic<FENSTER_VERTEILEN*>>(this))
{
    // Seeded from the clock, so fills and searches differ from one run to the next.
    random_.setSeed(static_cast<std::uint32_t>(std::time(nullptr)));
    // Returns whether the server took the deal; onMessage hides the window only when it did.
    playDeal_ = [](const KARTENVERTEILUNG& deal, bool byUser) {
        return byUser ? SKAT_SERVER::instance().commands().playDistributionByUser(deal)
                      : SKAT_SERVER::instance().commands().playDistribution(deal);
    };
    // Every action other than grand gets the null rater; an empty rater makes startSearch report
    // missing tables.
    raterFor_ = [](int action) { return action == ACTION_GRAND ? grandRater() : nullRater(); };
    userSeat_ = [](Seat seat) {
        const SKATTISCH* table = currentTable();
        // With no table in front, only SEAT_1 counts as the user's.
        if (!table)
            return seat == SEAT_1;
        const PLAYER* player = table->playerAtSeat(seat);
        return player && player->kind() == PLAYER_KIND_HUMAN;
    };
}

// The band is mapped to a seat through the editor's forehand, so labels and the highlight follow
// setForehand.
bool FENSTER_VERTEILEN::userPlaysBand(int band) const { return userSeat_ && userSeat_(editor_.seatOfBand(band)); }

std::wstring FENSTER_VERTEILEN::bandLabel(int band) const
{
    const TextKey names[3] = {TextKey::Vorhand, TextKey::Mittelhand, TextKey::Hinterhand};
    // A band out of range gets an empty label.
    if (band < 0 || band >= KARTEN_VERTEILEN::BANDS)
        return {};
    std::wstring label = skat::text(names[band]);
    // "Spielen" seats the deal by the forehand; the user sees which hand
    // falls to him before the game starts.
    if (userPlaysBand(band))
        label += L" " + skat::text(TextKey::Verteilen_Dein_Blatt);
    return label + L":";
}

FENSTER_VERTEILEN::~FENSTER_VERTEILEN()
{
    // Cleared before the stop request, so a finishSearch already queued finds null and does
    // nothing; the jthread member then joins the search when it is destroyed.
    alive_->store(nullptr);
    search_.request_stop();
}

void FENSTER_VERTEILEN::create()
{
    auto imp = implementor();
    if (!imp)
        return;
    imp->createFromForm(FORM_ID);
    markOpen();
    imp->setTitle(skat::text(TextKey::Fenstername_Verteilen));
    imp->resize(WIDTH, HEIGHT);
    if (VORDIX_SCREEN_imp* screen = VORDIX_SCREEN::instance().implementor()) {
        const RECTANGLE work = screen->getWorkArea();
        const RECTANGLE frame = imp->getFrameGeometry();
        // The frame is centred in the work area, but it is never taken smaller than the window's
        // own size; a frame larger than the work area goes to its top-left corner. For example, a
        // work area 1000 wide at x 0 and a frame 600 wide give x 200.
        const int frameWidth = std::max(frame.width, WIDTH);
        const int frameHeight = std::max(frame.height, HEIGHT);
        move(work.x + std::max(0, (work.width - frameWidth) / 2),
             work.y + std::max(0, (work.height - frameHeight) / 2));
    }
    document_.setOwnerWindow(this);
    document_.setFileKind(5);
    document_.setDialogTitles(skat::text(TextKey::FS_Titel_Kartenverteilung_laden),
                              skat::text(TextKey::FS_Titel_Kartenverteilung_speichern));
    // The default deal is read quietly: a user without one starts empty.
    if (!document_.file().name().empty() && std::filesystem::is_regular_file(document_.file().fsPath()))
        loadFrom(document_.file());
    updateActions();
}

void FENSTER_VERTEILEN::open()
{
    // Sorted on each opening, so a sort setting changed meanwhile applies.
    editor_.sortHands(sorting());
    // The window opens with its deal and nothing to undo.
    editor_.forgetUndo();
    updateActions();
    repaint();
    show();
    if (implementor())
        implementor()->bringToFront();
}

void FENSTER_VERTEILEN::setForehand(Seat seat)
{
    editor_.setForehand(seat);
    repaint();
}

void FENSTER_VERTEILEN::setDistribution(const KARTENVERTEILUNG& deal)
{
    // A deal given during a search is dropped, so it cannot be overwritten later by the search's
    // result.
    if (searching_)
        return;
    editor_.setDistribution(deal, sorting());
    updateActions();
    repaint();
}

void FENSTER_VERTEILEN::repaint()
{
    if (isOpen())
        updateRect(0, 0, -1, -1);
}

void FENSTER_VERTEILEN::updateActions()
{
    auto imp = implementor();
    if (!isOpen() || !imp)
        return;
    const bool idle = !searching_;
    const bool complete = editor_.complete();
    bool anyCard = false;
    for (int b = 0; b < KARTEN_VERTEILEN::BANDS; ++b)
        anyCard = anyCard || !editor_.band(b).isEmpty();
    // A complete deal can be played or saved, and only an incomplete one filled; during a search
    // every action is off.
    imp->enableAction(ACTION_PLAY, idle && complete);
    imp->enableAction(ACTION_PLAY_BY_USER, idle && complete);
    imp->enableAction(ACTION_SAVE, idle && complete);
    imp->enableAction(ACTION_FILL, idle && !complete);
    imp->enableAction(ACTION_CLEAR, idle && anyCard);
    imp->enableAction(ACTION_UNDO, idle && editor_.canUndo());
    for (int id : {ACTION_LOAD, ACTION_ROTATE, ACTION_GRAND, ACTION_NULL})
        imp->enableAction(id, idle);
}

// ---------------------------------------------------------------- files

bool FENSTER_VERTEILEN::loadFrom(const VORDIX_FILE& file)
{
    KARTENVERTEILUNG_DOC read;
    read.setFile(file);
    const int code = read.load();
    // An unreadable file gets its own warning with its path; other failures are reported by the
    // document itself.
    if (code == DOCUMENT_UNREADABLE) {
        // Not the document's own text: that one is about a failed save.
        vordix::showMessage(vordix::MessageKind::Warning,
                            skat::formatText(TextKey::Alert_Verteilung_unlesbar, {file.fullPath()}));
        return false;
    }
    if (code != DOCUMENT_OK) {
        read.reportError(code);
        return false;
    }
    const std::wstring fault = dealFault(read.deal());
    // dealFault is empty for an acceptable deal; otherwise its text is shown and the editor and
    // the document keep their previous deal.
    if (!fault.empty()) {
        vordix::showMessage(vordix::MessageKind::Information, fault);
        return false;
    }
    editor_.setDistribution(read.deal(), sorting());
    // The document takes the file only after a successful load, so later dialogs start from it.
    document_.setFile(file);
    document_.setDeal(read.deal());
    document_.setComment(read.comment());
    updateActions();
    repaint();
    return true;
}

void FENSTER_VERTEILEN::load()
{
    VORDIX_FILE chosen(document_.file());
    // The dialog starts at the current file; when it is cancelled nothing is loaded.
    if (vordix::showFileDialog(this, document_.fileKind(), chosen, document_.openDialogTitle(), /*save=*/false))
        loadFrom(chosen);
}

void FENSTER_VERTEILEN::save()
{
    // An incomplete deal is not saved.
    if (!editor_.complete())
        return;
    document_.setDeal(editor_.playableDeal());
    // Marked modified before the document saves it through its dialog.
    document_.setModified(true);
    document_.saveWithDialog();
}

// ---------------------------------------------------------------- search

void FENSTER_VERTEILEN::startSearch(int action)
{
    if (searching_)
        return;
    // With no rater function, or a rater that comes back empty, the user is told the tables are
    // missing and no search starts.
    HandRater rater = raterFor_ ? raterFor_(action) : HandRater{};
    if (!rater) {
        vordix::showMessage(vordix::MessageKind::Information, skat::text(TextKey::Alert_Verteilung_Tabellen_fehlen));
        return;
    }
    // The seed, the forehand and the limits are copied, so the thread reads no member of the
    // window.
    const std::uint32_t seed = random_.seed();
    random_.next(2); // the next search deals other cards
    const Seat forehand = editor_.deal().vhPos;
    const DealSearchLimits limits = searchLimits_;
    searching_ = true;
    updateActions();
    repaint();
    // The thread holds the shared pointer, never this, so it can outlive the window safely in
    // order.
    std::shared_ptr<std::atomic<FENSTER_VERTEILEN*>> alive = alive_;
    search_ = std::jthread([seed, forehand, limits, rater = std::move(rater), alive](std::stop_token stop) {
        vordix::ThreadScope scope;
        const DealSearchOutcome outcome = searchDeal(seed, forehand, rater, limits, stop);
        QCoreApplication* app = QCoreApplication::instance();
        // With no application, or once a stop is requested by the destructor, the result is
        // dropped.
        if (!app || stop.stop_requested())
            return;
        // Queued to the application object, so finishSearch runs on the GUI thread; the window
        // pointer is read there, at delivery time.
        QMetaObject::invokeMethod(
            app,
            [alive, outcome] {
                if (FENSTER_VERTEILEN* window = alive->load())
                    window->finishSearch(outcome);
            },
            Qt::QueuedConnection);
    });
}

void FENSTER_VERTEILEN::finishSearch(const DealSearchOutcome& outcome)
{
    // Cleared first so that updateActions enables the actions again.
    searching_ = false;
    if (outcome.found) {
        // Only a found deal replaces the current one; a failed search keeps it and reports how
        // many rounds were tried.
        editor_.takeFound(outcome.deal, sorting());
    }
    updateActions();
    repaint();
    if (!outcome.found)
        vordix::showMessage(vordix::MessageKind::Information,
                            skat::formatText(TextKey::Alert_Verteilung_Suche_erfolglos, {outcome.rounds}));
}

// ---------------------------------------------------------------- pointer

int FENSTER_VERTEILEN::bandAtPress(int y)
{
    // Press bands are 14–94, 110–190 and 205 up to the window's height; the gaps between them give
    // -1, for example y 100.
    if (y >= 14 && y <= 94)
        return 0;
    if (y >= 110 && y <= 190)
        return 1;
    return y > 204 && y < HEIGHT ? 2 : -1;
}

int FENSTER_VERTEILEN::bandAtDrop(int top)
{
    // Drops are judged by the dragged card's top edge, with ranges one pixel wider than for
    // presses, and every top below 204 goes to the last band.
    if (top >= 13 && top <= 95)
        return 0;
    if (top >= 109 && top <= 191)
        return 1;
    return top > 204 ? 2 : -1;
}

CardId FENSTER_VERTEILEN::gridCardAt(int x, int y)
{
    if (x < GRID_X || y < 0 || y >= 8 * CELL_HEIGHT)
        return NO_CARD;
    // Columns are CELL_WIDTH wide from GRID_X and give the suit (column 0 is suit 1); rows are
    // CELL_HEIGHT high and give the rank through GRID_ROWS. A column beyond 3 is outside the grid.
    const int column = (x - GRID_X) / CELL_WIDTH;
    if (column > 3)
        return NO_CARD;
    return makeCardId(static_cast<Suit>(column + 1), static_cast<Rank>(GRID_ROWS[y / CELL_HEIGHT] + 1));
}

std::vector<HitRegion> FENSTER_VERTEILEN::regions()
{
    std::vector<HitRegion> list;
    // During a search there are no regions, so presses do nothing.
    if (searching_)
        return list;
    for (const SwapButton& s : SWAPS)
        list.push_back(actingRegion(
            "swap",
            [s](int x, int y) { return x >= SWAP_X && x < SWAP_X + SWAP_WIDTH && y >= s.y && y < s.y + SWAP_HEIGHT; },
            [this, s](int, int) {
                if (editor_.swapBands(s.a, s.b)) {
                    updateActions();
                    repaint();
                }
            }));
    list.push_back(HitRegion{"hand",
                             [this](int x, int y) {
                                 const int band = bandAtPress(y);
                                 // The band must hold a card, so the clamp below has at least one
                                 // place.
                                 return x >= CARDS_X && x < 534 && band >= 0 && !editor_.band(band).isEmpty();
                             },
                             [this](int x, int y) {
                                 const int band = bandAtPress(y);
                                 // Each card takes CARD_STEP pixels, clamped to the last card, so
                                 // a press on the last card's uncovered part picks it; x = CARDS_X
                                 // + 2 * CARD_STEP + 5 gives place 3.
                                 const int place =
                                     std::clamp((x - CARDS_X) / CARD_STEP + 1, 1, editor_.band(band).cardCount());
                                 return dragCard(band, place, x, y);
                             }});
    list.push_back(actingRegion(
        "grid", [](int x, int y) { return gridCardAt(x, y) != NO_CARD; },
        [this](int x, int y) {
            // Repaints only when the card's pick state changed.
            if (editor_.togglePicked(gridCardAt(x, y))) {
                updateActions();
                repaint();
            }
        }));
    list.push_back(HitRegion{"pile",
                             [this](int x, int y) { return x >= PILE_X && y >= PILE_Y && editor_.pickedCount() > 0; },
                             [this](int x, int y) { return dragPile(x, y); }});
    return list;
}

std::optional<PressFollower> FENSTER_VERTEILEN::dragCard(int band, int place, int x, int y)
{
    // The offset keeps the grab point under the pointer; dragX_ and dragY_ start at the card's own
    // corner.
    const int offsetX = x - (CARDS_X + (place - 1) * CARD_STEP);
    const int offsetY = y - CARDS_Y[band];
    draggedCard_ = editor_.band(band).cardIdAt(place);
    dragX_ = x - offsetX;
    dragY_ = y - offsetY;
    auto follow = [this, offsetX, offsetY](int px, int py) {
        // The pointer is clamped to 12–628 and 12–350 before the offset is taken off.
        dragX_ = std::clamp(px, 12, 628) - offsetX;
        dragY_ = std::clamp(py, 12, 350) - offsetY;
    };
    PressFollower follower;
    follower.moved = [this, follow](int px, int py) {
        follow(px, py);
        repaint();
    };
    follower.released = [this, follow, band, place](int px, int py) {
        follow(px, py);
        // Cleared before the move, so the card is drawn in its new band.
        draggedCard_ = NO_CARD;
        // A card dropped with its left edge at 543 or beyond is moved with target -1; a drop on
        // its own band or in a gap leaves it where it was.
        if (dragX_ >= 543)
            editor_.moveCard(band, place, -1, sorting());
        else if (const int target = bandAtDrop(dragY_); target >= 0 && target != band)
            editor_.moveCard(band, place, target, sorting());
        updateActions();
        repaint();
    };
    follower.cancelled = [this] {
        draggedCard_ = NO_CARD;
        repaint();
    };
    repaint();
    return follower;
}

std::optional<PressFollower> FENSTER_VERTEILEN::dragPile(int x, int y)
{
    const int offsetX = x - PILE_X;
    const int offsetY = y - PILE_Y;
    draggingPile_ = true;
    dragX_ = PILE_X;
    // The pile starts at its resting place; the offsets keep the grab point under the pointer.
    dragY_ = PILE_Y;
    auto follow = [this, offsetX, offsetY](int px, int py) {
        dragX_ = std::clamp(px, 12, 628) - offsetX;
        dragY_ = std::clamp(py, 12, 350) - offsetY;
    };
    PressFollower follower;
    follower.moved = [this, follow](int px, int py) {
        follow(px, py);
        repaint();
    };
    follower.released = [this, follow](int px, int py) {
        follow(px, py);
        draggingPile_ = false;
        // The pile is dealt only when its left edge lies over the bands; the band from bandAtDrop,
        // -1 included, goes to dealPicked.
        if (dragX_ < BAND_WIDTH)
            editor_.dealPicked(bandAtDrop(dragY_), sorting());
        updateActions();
        repaint();
    };
    follower.cancelled = [this] {
        draggingPile_ = false;
        repaint();
    };
    return follower;
}

void FENSTER_VERTEILEN::onMessage(VORDIX_MESSAGE& message)
{
    switch (message.kind) {
    // Regions are built again at each press, so they match the current deal and the search state.
    case MESSAGE_MOUSE_PRESS: press_.press(regions(), message.x, message.y); return;
    case MESSAGE_MOUSE_MOVE:
        if (press_.following())
            press_.move(message.x, message.y);
        return;
    case MESSAGE_MOUSE_RELEASE:
        if (press_.following())
            press_.release(message.x, message.y);
        return;
    case MESSAGE_CLOSE:
        // Closing only hides the window, so the deal stays for the next opening.
        if (implementor())
            implementor()->hide();
        return;
    case MESSAGE_COMMAND: break;
    default: return;
    }
    // Commands are ignored during a search as well as disabled.
    if (searching_)
        return;
    switch (message.commandId) {
    case ACTION_CLEAR: editor_.clear(); break;
    case ACTION_FILL: editor_.fill(random_, sorting()); break;
    case ACTION_UNDO: editor_.undo(); break;
    case ACTION_LOAD: load(); break;
    case ACTION_SAVE: save(); break;
    case ACTION_ROTATE: editor_.rotate(); break;
    case ACTION_PLAY:
    case ACTION_PLAY_BY_USER:
        // The game is played at the table, which the editor leaves free;
        // the user who keeps the running game keeps the editor too.
        if (editor_.complete() && playDeal_
            && playDeal_(editor_.playableDeal(), message.commandId == ACTION_PLAY_BY_USER) && implementor())
            implementor()->hide();
        break;
    case ACTION_GRAND:
    case ACTION_NULL: startSearch(message.commandId); break;
    default: return;
    }
    // Each handled command is followed by updateActions and repaint; unknown ones have returned
    // before this.
    updateActions();
    repaint();
}

// ---------------------------------------------------------------- drawing

void FENSTER_VERTEILEN::paint(VORDIX_ZEICHENBEREICH& area)
{
    BILDER& images = BILDER::instance();
    VORDIX_AREA fill;
    setColour(fill, 930, 930, 930);
    fill.fillRect(area, RECTANGLE{0, 0, WIDTH, HEIGHT});

    // The bands from the top, each on its part of the cloth with the seat's
    // name and its cards; a band covers the lower part of the cards above it,
    // so every hand shows at least the corners of its cards.
    VORDIX_BITMAP& cloth = images.tableImage(6);
    VORDIX_TEXT label;
    label.size = 12;
    label.styleBits = VORDIX_TEXT::BOLD;
    for (int b = 0; b < KARTEN_VERTEILEN::BANDS; ++b) {
        // The last band runs to the bottom of the window.
        const int bottom = b + 1 < KARTEN_VERTEILEN::BANDS ? BAND_TOP[b + 1] : HEIGHT;
        // Clipped to the band, so the cloth drawn at full size paints only this band, and a band
        // drawn later covers the cards above it.
        area.setClip(0, BAND_TOP[b], BAND_WIDTH, bottom - BAND_TOP[b]);
        // The cloth is a picture of the whole window (its bands and the
        // grid's panel): drawn at its own size, so that the bands' frames lie
        // around the cards and the grid's panel stays under the grid.
        if (cloth.isLoaded())
            cloth.drawWithoutRotation(area, 0, 0, WIDTH, HEIGHT);
        else {
            setColour(fill, 100, 420, 180);
            fill.fillRect(area, RECTANGLE{0, BAND_TOP[b], BAND_WIDTH, bottom - BAND_TOP[b]});
        }
        VORDIX_LINE rule;
        setColour(rule, 0, 250, 100);
        // Each band but the first gets a rule at its top.
        if (b > 0)
            rule.drawLine(area, 0, BAND_TOP[b], BAND_WIDTH, BAND_TOP[b]);
        label.text = bandLabel(b);
        // The user's band in the table's light yellow.
        if (userPlaysBand(b))
            setColour(label, 999, 900, 350);
        else
            setColour(label, 999, 999, 999);
        label.drawText(area, CARDS_X, BAND_TOP[b] + 17);
        const EINBLATT_SORTIERBAR& hand = editor_.band(b);
        for (int place = 1; place <= hand.cardCount(); ++place) {
            const CardId card = hand.cardIdAt(place);
            // The dragged card is left out of its band and drawn on top at the end.
            if (card != draggedCard_)
                images.drawCard(card, area, CARDS_X + (place - 1) * CARD_STEP, CARDS_Y[b], CARD_WIDTH, CARD_HEIGHT, 0);
        }
        area.resetClip();
    }

    // The swap buttons.
    VORDIX_AREA button;
    setColour(button, 200, 200, 200);
    button.opacity = 0.75f;
    VORDIX_LINE outline;
    setColour(outline, 999, 999, 999);
    VORDIX_TEXT arrows;
    arrows.size = 11;
    arrows.horizontalAlign = 1;
    setColour(arrows, 999, 999, 999);
    for (const SwapButton& s : SWAPS) {
        const RECTANGLE r{SWAP_X, s.y, SWAP_WIDTH, SWAP_HEIGHT};
        button.fillRoundedRect(area, r, 6);
        outline.drawRoundedRect(area, r, 6);
        arrows.text = L"\u21C5";
        arrows.drawText(area, SWAP_X + SWAP_WIDTH / 2, s.y + SWAP_HEIGHT - 4);
    }

    // The border between the bands and the grid.
    VORDIX_LINE line;
    setColour(line, 300, 300, 300);
    line.drawLine(area, BAND_WIDTH, 0, BAND_WIDTH, HEIGHT);
    setColour(line, 999, 999, 999);
    line.drawLine(area, BAND_WIDTH + 1, 0, BAND_WIDTH + 1, HEIGHT);

    // The grid: free cards raised, picked ones sunken, dealt ones empty.
    VORDIX_LINE light, dark;
    setColour(light, 999, 999, 999);
    setColour(dark, 450, 450, 450);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 4; ++column) {
            const CardId card = makeCardId(static_cast<Suit>(column + 1), static_cast<Rank>(GRID_ROWS[row] + 1));
            const int state = editor_.stateOf(card);
            // Dealt cards leave their cell empty; a free card has a light top-left and a dark
            // bottom-right border, a picked card the reverse.
            if (state == KARTEN_VERTEILEN::DEALT)
                continue;
            const int x = GRID_X + CELL_WIDTH * column;
            const int y = CELL_HEIGHT * row;
            VORDIX_LINE& topLeft = state == KARTEN_VERTEILEN::FREE ? light : dark;
            VORDIX_LINE& bottomRight = state == KARTEN_VERTEILEN::FREE ? dark : light;
            // The border is two pixels deep, each pass drawing one pixel further in.
            for (int i = 0; i < 2; ++i) {
                topLeft.drawLine(area, x + i, y + i, x + CELL_WIDTH - 1 - i, y + i);
                topLeft.drawLine(area, x + i, y + i, x + i, y + CELL_HEIGHT - 1 - i);
                bottomRight.drawLine(area, x + i, y + CELL_HEIGHT - 1 - i, x + CELL_WIDTH - 1 - i,
                                     y + CELL_HEIGHT - 1 - i);
                bottomRight.drawLine(area, x + CELL_WIDTH - 1 - i, y + i, x + CELL_WIDTH - 1 - i,
                                     y + CELL_HEIGHT - 1 - i);
            }
            VORDIX_BITMAP& rank = images.rank(column, row);
            if (rank.isLoaded())
                rank.drawWithoutRotation(area, x + 4, y + 4, 16, 14);
        }
    for (int column = 0; column < 4; ++column)
        if (images.suit(column).isLoaded())
            images.suit(column).drawWithoutRotation(area, GRID_X + CELL_WIDTH * column, 176, 24, 26);

    // The picked cards as a pile, diamonds first, each suit from the bottom row up.
    const int picked = editor_.pickedCount();
    if (picked > 0) {
        const int x = draggingPile_ ? dragX_ : PILE_X;
        const int y = draggingPile_ ? dragY_ : PILE_Y;
        int k = 0;
        // Cards are stacked CARD_HEIGHT * k / picked apart, so the pile spans one card height
        // whatever its size: with four picked cards the offsets are 0, a quarter, a half and three
        // quarters of a card.
        for (int column = 3; column >= 0; --column)
            for (int row = 7; row >= 0; --row) {
                const CardId card = makeCardId(static_cast<Suit>(column + 1), static_cast<Rank>(GRID_ROWS[row] + 1));
                if (editor_.stateOf(card) != KARTEN_VERTEILEN::PICKED)
                    continue;
                images.drawCard(card, area, x, y + CARD_HEIGHT * k / picked, CARD_WIDTH, CARD_HEIGHT, 0);
                ++k;
            }
    }
    // Drawn after everything else, so the dragged card stays on top.
    if (draggedCard_ != NO_CARD)
        images.drawCard(draggedCard_, area, dragX_, dragY_, CARD_WIDTH, CARD_HEIGHT, 0);

    if (searching_) {
        VORDIX_AREA shade;
        setColour(shade, 0, 0, 0);
        shade.opacity = 0.5f;
        // The shade is centred over the bands, not the whole window.
        shade.fillRoundedRect(area, RECTANGLE{BAND_WIDTH / 2 - 110, HEIGHT / 2 - 24, 220, 48}, 12);
        VORDIX_TEXT note;
        note.size = 16;
        note.horizontalAlign = 1;
        note.styleBits = VORDIX_TEXT::BOLD;
        setColour(note, 999, 999, 999);
        note.text = skat::text(TextKey::Verteilung_Suche_laeuft);
        note.drawText(area, BAND_WIDTH / 2, HEIGHT / 2 + 6);
    }
}
