#include "skat/ui/FensterSkat.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Stich.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/RightButtonFilter.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TakenTricks.h"
#include "vordix/Application.h"
#include "vordix/Dialog.h"
#include "vordix/Message.h"
#include "vordix/Screen.h"
#include "vordix/Zeichenbereich.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Between the icons stood down the right edge beside an open panel.
constexpr int ICON_COLUMN_GAP = 6;

bool isServerTable(const SKATTISCH* table) { return dynamic_cast<const SKATTISCH_SERVER*>(table) != nullptr; }

// Hints, analysis and the game course are offered at a table of this
// program alone, not in a network game.
bool assistanceAllowed(const SKATTISCH& table) { return !table.isNetworkGame(); }
bool assistanceAllowed(const TableSnapshot& table) { return assistanceAllowed(table.table()); }

// Open side fans keep their faces clear of the skat's buttons (where they
// stand, shown or not, so that a fan keeps its size from the bidding to the
// put-away): both shrink alike about their places until none reaches one.
void keepSkatButtonsClearOfOpenFans(std::array<PLAYER_EINBLATT_VIEW, 3>& hands, TableButtons& buttons)
{
    auto meets = [&] {
        for (int i = 1; i < 3; ++i)
            for (int index : {BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND, BUTTON_SKAT_HELP, BUTTON_PUT_AWAY})
                if (openCardsMeet(hands[i], buttons[index].shownRect()))
                    return true;
        return false;
    };
    for (float scale = hands[1].scale() - 0.02f; scale > MIN_SIDE_HAND_SCALE && meets(); scale -= 0.02f)
        for (int i = 1; i < 3; ++i) {
            hands[i].setScale(scale);
            hands[i].setPosition(hands[i].x(), hands[i].y());
            hands[i].rebuildCardViews();
        }
}

// The start buttons show while no game runs at the table (userIdle: the
// table expects nothing of the user).
bool showsStartButtons(SKATTISCH* table, bool userIdle)
{
    if (!table)
        return true;
    if (auto* server = dynamic_cast<SKATTISCH_SERVER*>(table))
        return !server->isLoopRunning() || (userIdle && table->currentIndex() == STATE_NONE);
    return table->currentIndex() == STATE_NONE;
}

// Whether a side hand shows its backs: not when every hand is open, nor
// for the computer declarer of an open game, whose cards lie face up on the
// table; a hand this program was not shown (the other seats at a joined
// table) always does.
bool sideHandFaceDown(SKATTISCH* table, int seat, bool allHandsOpen)
{
    if (!table || !isValidSeat(seat))
        return !allHandsOpen;
    // A hand this program was not shown stays face down whatever the user asked.
    if (TableSnapshot(*table).handHidden(static_cast<Seat>(seat)))
        return true;
    if (allHandsOpen)
        return false;
    const SPIELSTRUCT record = table->recordCopy();
    const int level = record.SPIELART.GEWINN_STUFE;
    if ((level != WIN_LEVEL_OUVERT && level != WIN_LEVEL_OUVERT_HAND) || record.declarer() != seat)
        return true;
    const PLAYER* player = table->playerAtSeat(record.declarer());
    return !(player && player->kind() == PLAYER_KIND_COMPUTER);
}

// The skat lying face down in the middle until it is taken, under the
// buttons that take it or leave it; lifted: while the user chooses, it lies
// above the two buttons (and so above the own hand below them), where a
// low window brings them up to it.
void drawLyingSkat(VORDIX_ZEICHENBEREICH& area, const TablePlacement& placement, const TableButtons& buttons,
                   bool lifted)
{
    if (USER_PREFS::instance().settings().tableTheme == USER_PREFS::THEME_MONO)
        return;
    VORDIX_BITMAP& skatPicture = BILDER::instance().tableImage(7);
    if (!skatPicture.isLoaded())
        return;
    const RECTANGLE seen = skatPicture.opaqueRect();
    const int x = placement.skatPicture.x;
    int y = placement.skatPicture.y;
    if (lifted)
        y = std::min(y, buttons[BUTTON_TAKE_SKAT].y() - SKAT_BUTTON_FRAME - SKAT_PLACE_GAP - seen.y - seen.height);
    skatPicture.draw(area, x, y);
    noteDrawn("skat", "lying", {x + seen.x, y + seen.y, seen.width, seen.height});
}

} // namespace

// ---------------------------------------------------------------- controller

SKATTISCH* FENSTER_SKAT_CONTROLLER::table() const { return view() ? view()->gameTable() : nullptr; }

bool FENSTER_SKAT_CONTROLLER::hasTable() const { return table() != nullptr; }

bool FENSTER_SKAT_CONTROLLER::isAnalysisShown() const
{
    SKATTISCH* game = table();
    return game && assistanceAllowed(*game) && analysisWanted_ && view()
           && view()->geometry().kind() != LayoutKind::Small;
}

bool FENSTER_SKAT_CONTROLLER::isCourseShown() const
{
    SKATTISCH* game = table();
    return game && assistanceAllowed(*game) && courseWanted_;
}

void FENSTER_SKAT_CONTROLLER::setAnalysisShown(bool shown)
{
    analysisWanted_ = shown;
    if (!shown)
        infoTextShown_ = false;
    else if (view() && view()->geometry().kind() != LayoutKind::Small && !infoTextShown_)
        infoTextShown_ = true;
    // The box beside the table says the advice at once, or goes.
    if (view())
        view()->updateInfoText();
}

Seating FENSTER_SKAT_CONTROLLER::seating() const { return Seating(table(), faced_->seat()); }

void FENSTER_SKAT_CONTROLLER::faceActingSeat(int seat)
{
    const int wanted = userPlaysEverySeat(table()) && isValidSeat(seat) ? seat : -1;
    if (!view() || wanted == faced_->seat())
        return;
    faced_->face(wanted);
    view()->views().attachSeats();
    view()->views().reloadCardImages();
}

void FENSTER_SKAT_CONTROLLER::updateView()
{
    if (!view())
        return;
    faceActingSeat(faced_->seat());
    // A joined table has the user's own seat at the bottom: the hands follow
    // whenever the table or its seating changed.
    if (!view()->views().seatsAttached())
        view()->views().attachSeats();
    bool turned = false;
    for (int i = 1; i < 3; ++i)
        turned = turned
                 || view()->views().handViews()[i].faceDown()
                        != sideHandFaceDown(view()->gameTable(), view()->views().handControllers()[i].seat(),
                                            allHandsOpen());
    if (turned) {
        // Open cards fan wider: both side hands turn and fit their places anew.
        view()->fitSideHands();
        view()->views().handViews()[1].rebuildCardViews();
        view()->views().handViews()[2].rebuildCardViews();
        if (layoutKindOf(view()->geometry().layout) == LayoutKind::Landscape)
            keepSkatButtonsClearOfOpenFans(view()->views().handViews(), view()->buttons());
    }
    for (PLAYER_EINBLATT_CONTROLLER& hand : view()->views().handControllers())
        hand.refreshHand();
    view()->views().trickCards().layout(false);
    hidePutAwayCards();
    hideHandsBehindSettlement();
    view()->arrangeControls(true);
    view()->invalidate();
}

void FENSTER_SKAT_CONTROLLER::hideHandsBehindSettlement()
{
    if (!view())
        return;
    std::optional<TableSnapshot> taken;
    const TableSnapshot* shown = view()->shownTable(taken);
    view()->views().showHands(!shown || !view()->texts().takenCards().settlementRowShown(*shown));
    // The last trick lies under the settlement's panel, also where no row
    // of tricks replaces the hands (a null game, Ramsch).
    if (shown && shown->currentIndex() == STATE_ABRECHNUNG)
        view()->views().trickCards().show(false);
}

void FENSTER_SKAT_CONTROLLER::followTableMode(InputMode mode)
{
    input_.mode = mode;
    if (mode <= INPUT_NEW_GAME)
        input_.kontraCalled = input_.reCalled = false;
    // A card the table never took (its game ended first) is not on its way
    // into the next game's trick, not even when the same deal is played
    // again and the hand holds it once more.
    if (mode == INPUT_NEW_GAME)
        forgetOwnCard();
    if (mode != INPUT_CARD_PLAY && view())
        view()->views().ownHand().setInputMode(HAND_INPUT_NONE);
}

void FENSTER_SKAT_CONTROLLER::setMode(InputMode mode) { input_.mode = mode; }

void FENSTER_SKAT_CONTROLLER::ownCardTaken(CardId card)
{
    // Left set, the flag would put the card back in the trick as soon as a
    // later deal gave it to the hand again.
    if (!view() || view()->views().ownHand().chosen() != card)
        return;
    view()->views().ownHand().choose(NO_CARD);
    input_.ownCardOnItsWay = false;
}

void FENSTER_SKAT_CONTROLLER::forgetOwnCard()
{
    input_.ownCardOnItsWay = false;
    if (view())
        view()->views().ownHand().choose(NO_CARD);
}

void FENSTER_SKAT_CONTROLLER::discardFlies()
{
    input_.discardFlying = true;
    input_.mode = INPUT_PUT_AWAY_DONE;
}

void FENSTER_SKAT_CONTROLLER::beginCardChoice(CardId hint)
{
    if (!view())
        return;
    input_.mode = INPUT_CARD_PLAY;
    input_.ownCardOnItsWay = false;
    input_.suggestedCard = hint;
    updateView();
    PLAYER_EINBLATT_CONTROLLER& own = view()->views().ownHand();
    own.setInputMode(HAND_INPUT_PLAY);
    // With the analysis shown the proposed card stands raised.
    if (hint != NO_CARD && isAnalysisShown())
        own.setHighlightedCard(hint);
    view()->invalidate();
}

void FENSTER_SKAT_CONTROLLER::showOverlayMessage(const std::wstring& text, bool centred, bool second)
{
    if (text.empty())
        return;
    overlayMessage_.shown = true;
    overlayMessage_.text = text;
    overlayMessage_.centred = centred;
    overlayMessage_.seat = second ? 1 : 0;
    if (view())
        view()->repaintOverlay();
}

void FENSTER_SKAT_CONTROLLER::hideOverlayMessage()
{
    if (!overlayMessage_.shown)
        return;
    overlayMessage_.shown = false;
    if (view())
        view()->repaintOverlay();
}

// ---------------------------------------------------------------- overlay

void SKAT_OVERLAY_VIEW::draw(VORDIX_ZEICHENBEREICH& area)
{
    if (!hostWindow_)
        return;
    hostWindow_->paintWithTable([&] { hostWindow_->paintOverlay(area); });
}

// ---------------------------------------------------------------- window

FENSTER_SKAT::FENSTER_SKAT(MAIN_WINDOW_SHELL& shell) : shell_(shell) { connect(*this, this, nullptr); }

FENSTER_SKAT::~FENSTER_SKAT()
{
    for (const auto& done : whenGone_)
        done();
    tableDialogs_.reset();
    if (tableDialogHost() == this)
        setTableDialogHost(nullptr);
    if (hookedImages_) {
        BILDER::instance().setOnCardSetChanged(nullptr);
        BILDER::instance().setOnReloadCardImages(nullptr);
    }
    views_.trickCards().clear();
    for (PLAYER_EINBLATT_VIEW& hand : views_.handViews())
        hand.clearCardViews();
    connect(*this, this, nullptr);
    ownedController_.reset();
}

void FENSTER_SKAT::whenGone(std::function<void()> done) { whenGone_.push_back(std::move(done)); }

void FENSTER_SKAT::create()
{
    if (!controller()) {
        ownedController_ = std::make_unique<FENSTER_SKAT_CONTROLLER>();
        connect(*this, this, ownedController_.get());
        // What the user does on the own hand, the bidding panel and the
        // pile goes to the controller.
        views_.ownHand().reportTo(controller());
        views_.biddingController().setActions(controller());
        views_.pileController().setActions(controller());
    }
    auto imp = mainImplementor();
    if (!imp)
        return;
    imp->createMenuBar(MAIN_WINDOW_FORM);
    installRightButtonFilter(*this);
    currentLayout_ = landscape_;
    imp->setFixedSize(landscape_[TableLayout::MIN_CLIENT_WIDTH], landscape_[TableLayout::MIN_CLIENT_HEIGHT], MAX_WIDTH,
                      MAX_HEIGHT);
    markOpen();
    imp->setTitle(skat::text(TextKey::Fenstername_Skat));

    const TablePlacement first = placeTable(landscape_, landscape_.designWidth(), landscape_.designHeight(),
                                            USER_PREFS::instance().settings().tableTheme);
    tutorTextRect_ = {std::max(first.originX, 10), landscape_.designHeight() - 127, TUTOR_TEXT_WIDTH,
                      TUTOR_TEXT_HEIGHT};
    imp->setControlGeometry(TUTOR_TEXT_CONTROL, tutorTextRect_.x, tutorTextRect_.y, tutorTextRect_.width,
                            tutorTextRect_.height);
    imp->setControlText(TUTOR_TEXT_CONTROL, L"");
    imp->hideControl(TUTOR_TEXT_CONTROL);

    imp->setFocus(&overlay_);
    overlay_.setHostWindow(this);
    BILDER::instance().setOnCardSetChanged([this] { onCardSetChanged(); });
    BILDER::instance().setOnReloadCardImages([this] { views_.reloadCardImages(); });
    hookedImages_ = true;
    views_.attachSeats();
    // What stands beside a panel makes room for it (the game line is cut
    // short of it, the icons go down the edge) and takes that room back when
    // it goes: as a panel comes or goes the whole table is painted anew, not
    // only the place it leaves, where the whole line's end would stand
    // beside the cut start painted before (and, on a small screen, beside
    // the strip left of the panel where nothing was).
    tableDialogs_ = std::make_unique<TABLE_DIALOGS>(*this, [this] {
        keepIconsBesideOpenPanel();
        updateWhole();
    });
    setTableDialogHost(this);

    RECTANGLE work{0, 0, landscape_.designWidth(), landscape_.designHeight()};
    if (VORDIX_SCREEN_imp* screen = VORDIX_SCREEN::instance().implementor())
        work = screen->getWorkArea();
    // The card set was loaded at start-up, before the hook above: bind the
    // take-back and hint buttons' pictures now (they drew their fallback).
    onCardSetChanged();
    applyLayout(landscape_);
    RECTANGLE frame = imp->getFrameGeometry();
    // A work area smaller than the table keeps the window on the screen: the
    // client shrinks and the table keeps inside it. On the smallest screen
    // the program takes, the menu bar and the frame come off the client's
    // smallest size, so that the window never reaches past the work area.
    const RECTANGLE client = clientRect();
    const int overheadW = std::max(0, frame.width - client.width);
    const int overheadH = std::max(0, frame.height - client.height);
    if (frame.width > work.width || frame.height > work.height) {
        const int minW = std::min(MIN_WIDTH, work.width - overheadW);
        const int minH = std::min(MIN_HEIGHT, work.height - overheadH);
        imp->setFixedSize(minW, minH, MAX_WIDTH, MAX_HEIGHT);
        const int w = std::clamp(work.width - overheadW, minW, client.width);
        const int h = std::clamp(work.height - overheadH, minH, client.height);
        resize(w, h);
        overlay_.resize(w, h);
        prepareImages(currentLayout_);
        frame = imp->getFrameGeometry();
    }
    move((work.width - frame.width) / 2 + work.x, (work.height - frame.height) / 2 + work.y);
}

RECTANGLE FENSTER_SKAT::clientRect() const
{
    if (!implementor())
        return {};
    RECTANGLE rect = implementor()->mapToGlobal();
    return {0, 0, rect.width, rect.height};
}

void FENSTER_SKAT::redrawNow()
{
    arrangeControls(false);
    if (!isOpen() || !implementor() || !implementor()->isVisible())
        return;
    repaintRect({0, 0, -1, -1});
    overlay_.updateRect(0, 0, -1, -1);
}

void FENSTER_SKAT::invalidate()
{
    arrangeControls(false);
    updateWhole();
}

void FENSTER_SKAT::updateWhole()
{
    if (!isOpen() || !implementor() || !implementor()->isVisible())
        return;
    updateRect(0, 0, -1, -1);
    overlay_.updateRect(0, 0, -1, -1);
}

void FENSTER_SKAT::repaintOverlay()
{
    // What the overlay draws may stand or go with it (the bidding panel's
    // buttons): laid out from the last reading of the table.
    arrangeControls(false);
    overlay_.updateRect(0, 0, -1, -1);
}

void FENSTER_SKAT::applyLayout(const TableLayout& layout)
{
    resize(layout.designWidth(), layout.designHeight());
    overlay_.resize(layout.designWidth(), layout.designHeight());
    prepareImages(layout);
}

void FENSTER_SKAT::prepareImages(TableLayout layout)
{
    currentLayout_ = layout;
    const RECTANGLE client = clientRect();
    const int W = client.width > 0 ? client.width : layout.designWidth();
    const int H = client.height > 0 ? client.height : layout.designHeight();
    // In full screen the menu bar lies over the top of the client area.
    placement_ = placeTable(layout, W, H, USER_PREFS::instance().settings().tableTheme,
                            isFullScreen_ ? FULL_SCREEN_MENU_STRIP : 0);
    buttons_.place(placement_);
    buttons_.bindImages(isFullScreen_);
    if (layoutKindOf(layout) == LayoutKind::Small && controller())
        controller()->setInfoTextShown(false);
    BILDER& images = BILDER::instance();
    const bool fullSize = layoutKindOf(layout) != LayoutKind::Small;
    if (images.fullSizeImages() != fullSize)
        images.setFullSizeImages(fullSize);
    placeHandViews();
    keepChoiceAboveHand();
    views_.trickCards().followPlacement();
    placeStatusBox();
    views_.biddingView().setPosition(placement_.originX, placement_.originY);
    views_.pileView().setPosition(placement_.pile.x, placement_.pile.y);
    // A panel that is open moves with the layout.
    if (activeTableDialog)
        placeTableDialog(*activeTableDialog);
    keepIconsBesideOpenPanel();
    views_.pileView().setAnchors({placement_.pileAnchorX, placement_.pileAnchorY, placement_.pileLabelLine});
    // Where the own fan is large it reaches the piles' places beside it:
    // they stand out to the sides.
    STAPEL_VIEW& piles = views_.pileView();
    const PileMoves out = pilesBesideOwnFan(views_.ownHandView().fan(), piles.trickPilePlace(0),
                                            piles.trickPilePlace(1), geometry().tableArea());
    placement_.pile.x -= out.left;
    placement_.pileAnchorX += out.left + out.right;
    piles.setPosition(placement_.pile.x, placement_.pile.y);
    piles.setAnchors({placement_.pileAnchorX, placement_.pileAnchorY, placement_.pileLabelLine});
    arrangeControls(true);
}

RECTANGLE FENSTER_SKAT::ownFanShown() const
{
    const EINBLATT_VIEW& hand = views_.ownHandView();
    const int n = static_cast<int>(hand.cardViews().size());
    return n > 0 && hand.cardsShown() ? stillFanRect(hand.fan(), n) : RECTANGLE{};
}

void FENSTER_SKAT::placeStatusBox()
{
    const ViewPlace& design = placement_.tutorText;
    // The status text starts right of the shortening button in the corner.
    const int x = std::max(design.x, buttons_.rightOfShortenIcon());
    // It ends left of the own fan, of a hand with the skat as it is drawn
    // beside the box, and stands below the name of the left trick pile:
    // where the window is small the box gives up width and height for them.
    FanValues withPanel = views_.ownHandView().fan().values();
    withPanel.panelShown = true;
    const HandFan fan(withPanel);
    const int handLeft = static_cast<int>(std::floor(fan.reach(12).left)) - STATUS_BOX_GAP;
    const int pileNameBottom =
        placement_.pile.y + placement_.pileLabelLine + STAPEL_VIEW::NAME_BELOW_LINE + STATUS_BOX_GAP;
    const int bottom = design.y + design.height;
    const int top = std::max(design.y, std::min(pileNameBottom, bottom - STATUS_BOX_MIN_HEIGHT));
    const int width = std::clamp(handLeft - x, std::min(design.width, STATUS_BOX_MIN_WIDTH), design.width);
    tutorTextRect_ = {x, top, width, bottom - top};
    if (isOpen() && implementor())
        implementor()->setControlGeometry(TUTOR_TEXT_CONTROL, tutorTextRect_.x, tutorTextRect_.y, tutorTextRect_.width,
                                          tutorTextRect_.height);
}

void FENSTER_SKAT::placeTableDialog(VORDIX_DIALOG& dialog)
{
    VORDIX_DIALOG_imp* imp = dialog.implementor().get();
    if (!imp)
        return;
    const LayoutKind kind = layoutKindOf(currentLayout_);
    // An announcement's form places it at a spot of the landscape table (its
    // bubble pointing at the own hand): there, wherever the table lies in
    // the window, but never so low that it lies over the own hand's cards
    // (its pointer's tip at the form's bottom edge), whose corners the user
    // reads while choosing the game.
    RECTANGLE form;
    if (kind == LayoutKind::Landscape && imp->formPlace(form)) {
        int top = placement_.originY + form.y;
        if (ownHandTop_ > 0 && ownHandTopWithSkat_ > 0)
            top = std::min(top, std::min(ownHandTop_, ownHandTopWithSkat_) - form.height);
        imp->setClientPlace(placement_.originX + form.x, top);
        return;
    }
    if (kind != LayoutKind::Small) {
        imp->setClientPlace(-1, -1);
        return;
    }
    // Below the icons along the window's top edge.
    const SKAT_BUTTON& icon = buttons_[BUTTON_SETTINGS];
    const int iconsBottom = icon.y() + (icon.image() && icon.image()->isLoaded() ? icon.image()->getHeight() : 0) + 4;
    const RECTANGLE table = geometry().tableArea();
    imp->setClientPlace(table.x + table.width + 8, std::max(table.y, iconsBottom));
}

void FENSTER_SKAT::placeHandViews()
{
    const LayoutKind kind = layoutKindOf(currentLayout_);
    // The trick keeps to the own cards' size only once the hand has its own.
    ownCardWidth_ = 0;
    ownCardHeight_ = 0;
    for (int i = 0; i < 3; ++i) {
        PLAYER_EINBLATT_VIEW& hand = views_.handViews()[i];
        const ViewPlace& place = placement_.hands[i];
        hand.setScale(place.scale);
        hand.setPosition(place.x, place.y);
        hand.setSize(place.width, place.height);
        if (i == 0) {
            hand.setSpacing(placement_.ownHandSpacing);
            hand.setOrientation(0.0f);
            hand.setFaceDown(false);
            // The own hand shrinks until its fan ends inside the window; in
            // the small and the portrait layout inside the table's area,
            // above the line of the own role or game below it.
            const RECTANGLE table = geometry().tableArea();
            const bool aboveLine = kind != LayoutKind::Landscape;
            const int bottom = table.y + table.height - (aboveLine ? OWN_LINE_ROOM : 0);
            if (clientRect().height > 0)
                hand.setScale(fittedOwnHandScale(hand.fan(), place.y, bottom));
            // Where the window is tall, no larger than the cards of the
            // trick; then, above the line, it stands down at that line,
            // clear of the middle.
            const HandFan fan = hand.fan();
            const float largest = static_cast<float>(geometry().trickCard(1).height)
                                  / (180.0f * fan.values().imageScale * fan.values().scale);
            int y = place.y;
            if (largest < 1.0f) {
                hand.setScale(hand.scale() * largest);
                if (aboveLine && clientRect().height > 0)
                    y += ownHandRoomBelow(hand.fan(), place.y, bottom);
            }
            hand.setPosition(place.x, y);
        } else {
            hand.setSpacing(placement_.sideHandSpacing);
            hand.setOrientation(i == 1 ? 1.0f : -1.0f);
        }
    }
    fitSideHands();
    // Where the own fan begins, of a full hand and with the skat: the trick
    // and the skat's places keep above it.
    const PLAYER_EINBLATT_VIEW& own = views_.ownHandView();
    ownHandTop_ = 0;
    ownHandTopWithSkat_ = 0;
    const HandFan fan = own.fan();
    ownHandTop_ = own.rowTop() + static_cast<int>(std::floor(fan.reach(10).top));
    ownHandTopWithSkat_ = own.rowTop() + static_cast<int>(std::floor(fan.reach(12).top));
    ownCardWidth_ = fan.cardWidth();
    ownCardHeight_ = fan.cardHeight();
    for (PLAYER_EINBLATT_VIEW& hand : views_.handViews())
        hand.rebuildCardViews();
}

void FENSTER_SKAT::keepChoiceAboveHand()
{
    if (layoutKindOf(currentLayout_) != LayoutKind::Landscape || ownHandTop_ <= 0)
        return;
    // Each as far up as the fan's cards below it ask (the outer cards'
    // corners rise most), the help beside the hand button with it.
    const PLAYER_EINBLATT_VIEW& own = views_.ownHandView();
    const HandFan fan = own.fan();
    for (int index : {BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND}) {
        SKAT_BUTTON& button = buttons_[index];
        const int height = button.image() && button.image()->isLoaded() ? button.image()->getHeight() : 0;
        const double top =
            own.rowTop() + fan.topWithin(10, button.x() - SKAT_BUTTON_FRAME, button.x() + button.drawnWidth());
        const int rise = button.y() - SKAT_BUTTON_FRAME + height + SKAT_PLACE_GAP - static_cast<int>(std::floor(top));
        if (rise <= 0)
            continue;
        button.moveTo(button.x(), button.y() - rise);
        if (index == BUTTON_PLAY_HAND) {
            SKAT_BUTTON& help = buttons_[BUTTON_SKAT_HELP];
            help.moveTo(help.x(), help.y() - rise);
        }
    }
    keepSkatButtonsClearOfOpenFans(views_.handViews(), buttons_);
}

void FENSTER_SKAT::fitSideHands()
{
    // Both side fans at one scale, the larger at which each fits its zone
    // beside the middle (open cards need more room than backs).
    float scale = placement_.hands[1].scale;
    for (int i = 1; i < 3; ++i) {
        PLAYER_EINBLATT_VIEW& hand = views_.handViews()[i];
        hand.setFaceDown(sideHandFaceDown(gameTable(), views_.handControllers()[i].seat(),
                                          controller() && controller()->allHandsOpen()));
        hand.setScale(placement_.hands[i].scale);
        const int n = hand.controller() ? hand.controller()->shownHand().cardCount() : 0;
        scale = std::min(scale, fittedSideHandScale(hand.fan(), n));
    }
    for (int i = 1; i < 3; ++i) {
        views_.handViews()[i].setScale(scale);
        views_.handViews()[i].setPosition(placement_.hands[i].x, placement_.hands[i].y);
    }
    // A window lower than the table brings the fans up to the panel in its
    // top-left corner: both keep below it, and shrink by as much as they
    // move down, so that their feet stay above the seats' names.
    if (layoutKindOf(currentLayout_) != LayoutKind::Landscape)
        return;
    auto reach = [&](int i, bool bottom) {
        const PLAYER_EINBLATT_VIEW& hand = views_.handViews()[i];
        const HandFan::Extent e = hand.fan().reach(10);
        return hand.rowTop() + static_cast<int>(bottom ? std::ceil(e.bottom) : std::floor(e.top));
    };
    const int feet = std::max(reach(1, true), reach(2, true));
    for (; scale > MIN_SIDE_HAND_SCALE; scale -= 0.01f) {
        int shift = 0;
        for (int i = 1; i < 3; ++i) {
            views_.handViews()[i].setScale(scale);
            views_.handViews()[i].setPosition(placement_.hands[i].x, placement_.hands[i].y);
            shift = std::max(shift, texts_.cornerPanel().bottom() + SIDE_HAND_GAP - reach(i, false));
        }
        if (shift <= 0)
            return;
        for (int i = 1; i < 3; ++i)
            views_.handViews()[i].setPosition(placement_.hands[i].x, placement_.hands[i].y + shift);
        if (std::max(reach(1, true), reach(2, true)) <= feet)
            return;
    }
}

// ---------------------------------------------------------------- what the views and dialogs are given

SKATTISCH* FENSTER_SKAT::gameTable() const { return currentTable(); }

TableGeometry FENSTER_SKAT::geometry() const
{
    const RECTANGLE client = clientRect();
    TableGeometry where{currentLayout_, placement_.originX,  placement_.originY, client.width,  client.height,
                        ownHandTop_,    ownHandTopWithSkat_, ownCardWidth_,      ownCardHeight_};
    where.topInset = isFullScreen_ ? FULL_SCREEN_MENU_STRIP : 0;
    return where;
}

const TableInputState& FENSTER_SKAT::inputState() const
{
    static const TableInputState none;
    return controller() ? controller()->input() : none;
}

bool FENSTER_SKAT::sidePanelShown() const
{
    return controller() && (controller()->infoTextShown() || controller()->isAnalysisShown());
}

RECTANGLE FENSTER_SKAT::openPanel() const
{
    VORDIX_DIALOG_imp* imp = activeTableDialog ? activeTableDialog->implementor().get() : nullptr;
    return imp ? imp->placeInClient() : RECTANGLE{};
}

bool FENSTER_SKAT::statusPanelBeside() const
{
    // A free game's suggestions show the box without the flag a new game clears.
    return sidePanelShown() && layoutKindOf(currentLayout_) != LayoutKind::Small;
}

void FENSTER_SKAT::repaintPart(const RECTANGLE& rect)
{
    if (isOpen() && implementor())
        repaintRect(rect);
}

void FENSTER_SKAT::showNote(const std::wstring& text)
{
    if (controller())
        controller()->showOverlayMessage(text, true, false);
}

void FENSTER_SKAT::hideNote()
{
    if (controller())
        controller()->hideOverlayMessage();
}

void FENSTER_SKAT::sleepMs(unsigned ms)
{
    if (VORDIX_APPLICATION_imp* app = shell_.applicationImplementor()) {
        app->sleep(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FENSTER_SKAT::onCardSetChanged()
{
    buttons_.bindCardSetImages();
    if (controller()) {
        controller()->updateView();
        prepareImages(currentLayout_);
    }
}

int FENSTER_SKAT::activeSeat() const
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* table = shownTable(taken);
    if (!table)
        return -1;
    const int forehand = table->modus().forehand();
    const InputMode mode = controller() ? controller()->input().mode : INPUT_NONE;
    int seat = table->seating().localSeat();
    if (mode == INPUT_CUTTING || mode == INPUT_CUT_DONE)
        seat = (forehand + 2) % 3;
    else if (mode == INPUT_CUT)
        seat = (forehand + 1) % 3;
    else if (mode == INPUT_BID || mode == INPUT_OTHERS_BID)
        seat = table->record().REIZEN_DRAN;
    else if (mode >= INPUT_SKAT_SHOWN && mode <= INPUT_PUT_AWAY_DONE)
        seat = table->record().declarer();
    const int state = table->currentIndex();
    const STICH& trick = table->cards().trick;
    const int first = table->cards().leader();
    auto winner = [&] { return (first + trickWinnerIndex(table->record().SPIELART.SPIEL_TYP, trick.code())) % 3; };
    if (state == STATE_REIZEN) {
        seat = table->record().REIZEN_DRAN;
    } else if (state == STATE_SPIEL_ANSAGEN) {
        seat = table->record().declarer();
    } else if (state == STATE_KARTE_AUSSPIELEN && first >= 0) {
        seat = trick.count() < 3 ? (first + trick.count()) % 3 : winner();
    } else if (state == STATE_STICH_ABLEGEN && !USER_PREFS::instance().settings().manualTrickClearing && first >= 0) {
        seat = trick.count() == 3 ? winner() : first;
    }
    return seat;
}

// ---------------------------------------------------------------- painting

void FENSTER_SKAT::paint(VORDIX_ZEICHENBEREICH& area)
{
    if (!controller())
        return;
    if (DrawnElements* drawn = DrawnElements::active())
        drawn->beginPass(DrawnElements::TABLE_PASS);
    // The table below the overlay, from the paint's one snapshot.
    paintWithTable([&] {
        const TableSnapshot* table = painted_;
        const TableGeometry where = geometry();
        auto server = tableServer();
        TableBackground::Key key;
        key.width = where.width();
        key.height = where.height();
        key.displayActive = server && server->isDisplayActive();
        key.hasTable = table != nullptr;
        key.activeSeat = activeSeat();
        key.theme = USER_PREFS::instance().settings().tableTheme;
        key.cardPlay = table && table->isInCardPlay();
        key.designWidth = where.layout.designWidth();
        key.originX = where.originX;
        key.originY = where.originY;
        const int glow = (table ? table->seating() : Seating()).glowPosition(key.activeSeat);
        background_.draw(area, key, where, glow, table);
        if (table) {
            const bool settled = texts_.takenCards().settlementRowShown(*table);
            // (At the settlement its panel lies over the middle.)
            if (assistanceAllowed(*table) && controller()->courseWanted() && table->currentIndex() != STATE_ABRECHNUNG)
                paintTakenTricks(area, where, table->cards().pile, texts_.cornerPanel().lineRect(*table));
            const InputMode mode = controller()->input().mode;
            if (controls_.skatLies)
                drawLyingSkat(area, placement_, buttons_,
                              mode == INPUT_SKAT_OR_HAND && where.kind() == LayoutKind::Landscape);
            buttons_.draw(area, {BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND, BUTTON_SKAT_HELP, BUTTON_PUT_AWAY,
                                 BUTTON_TAKE_BACK, BUTTON_HINT});
            // The row of the cards a side took replaces the trick piles.
            if (controller()->input().mode > INPUT_NEW_GAME && !settled)
                views_.pileView().draw(area);
            texts_.paintTableTexts(area, *table);
        }
        // Icons are drawn here, not into the cached background, so their pressed
        // look and the full-screen state show at once; those a panel open over
        // the table would cut (a narrow window's settlement) wait until it closes.
        for (const int index : {BUTTON_SCORE_SHEET, BUTTON_SETTINGS, BUTTON_HELP, BUTTON_ASSISTANCE, BUTTON_SHORTEN,
                                BUTTON_FULL_SCREEN}) {
            SKAT_BUTTON& icon = buttons_[index];
            const VORDIX_BITMAP* image = icon.image();
            if (!image || !image->isLoaded()
                || !underOpenPanel({icon.x(), icon.y(), image->getWidth(), image->getHeight()}))
                icon.draw(area);
        }
    });
}

const TableSnapshot* FENSTER_SKAT::shownTable(std::optional<TableSnapshot>& taken) const
{
    if (painted_)
        return painted_;
    const SKATTISCH* table = gameTable();
    if (!table)
        return nullptr;
    TableSnapshot& shown = taken.emplace(*table, controller() ? controller()->facedSeat() : -1);
    // The user's own call shows from the press on, not only once the table
    // has it with the card.
    const int own = views_.ownHand().seat();
    if (controller() && isValidSeat(own))
        shown.showOwnCall(static_cast<Seat>(own), controller()->input().kontraCalled, controller()->input().reCalled);
    return &shown;
}

void FENSTER_SKAT::paintWithTable(const std::function<void()>& paint)
{
    if (painted_) {
        paint(); // a paint inside a paint shows the same state
        return;
    }
    std::optional<TableSnapshot> taken;
    painted_ = shownTable(taken);
    struct Reset {
        const TableSnapshot*& painted;
        ~Reset() { painted = nullptr; }
    } reset{painted_};
    paint();
}

void FENSTER_SKAT::arrangeControls(bool readTable)
{
    if (!controller())
        return;
    SKATTISCH* const current = gameTable();
    // A reading of a table that has gone since serves no longer.
    const SKATTISCH* read = controlsTable_ ? &controlsTable_->table() : nullptr;
    if (readTable || read != current) {
        std::optional<TableSnapshot> taken;
        const TableSnapshot* shown = shownTable(taken);
        controlsTable_.reset();
        if (shown)
            controlsTable_.emplace(*shown);
    }
    const TableSnapshot* table = controlsTable_ ? &*controlsTable_ : nullptr;
    auto server = tableServer();
    ControlFacts facts;
    facts.awaitedHuman = HUMAN_PLAYER::awaited();
    facts.courseWanted = controller()->courseWanted();
    facts.kind = layoutKindOf(currentLayout_);
    facts.displayActive = !server || server->isDisplayActive();
    facts.startButtons = showsStartButtons(current, controller()->input().mode == INPUT_NONE);
    if (facts.startButtons) {
        // A sheet under way goes on, and so does the own game set aside for
        // a network table that is gone (in an empty sheet too).
        auto* own = table && isServerTable(&table->table()) ? dynamic_cast<SKATTISCH_SERVER*>(current) : nullptr;
        facts.continues = own
                          && ((table->sheet().rowCount() >= 1 && table->sheet().rowCount() < LISTE::MAX_GAMES)
                              || own->hasGameToResume());
    }
    controls_ = layOutControls(table, controller()->input(), facts);
    buttons_.show(controls_);
    for (int index : {BUTTON_KONTRA, BUTTON_RE})
        if (table && controls_.shows(index))
            texts_.labels().placeKontraRe(*table, index);
    views_.biddingView().showButtons();
    if (tableDialogs_)
        tableDialogs_->stand(controls_.panel, controls_.panelSerial,
                             [this](VORDIX_DIALOG& dialog) { placeTableDialog(dialog); });
    keepIconsBesideOpenPanel();
}

void FENSTER_SKAT::keepIconsBesideOpenPanel()
{
    static constexpr int ICONS[] = {BUTTON_ASSISTANCE, BUTTON_HELP, BUTTON_SETTINGS};
    for (const int index : ICONS)
        if (const ButtonPlace& place = placement_.buttons[index]; place.placed)
            buttons_[index].moveTo(place.x, place.y);
    // A low window's settlement covers the row along the top edge: the
    // icons go down the right edge below the full-screen switch, beside the
    // panel, where the user finds them while it is open (or, where there is
    // no room, wait under it as before).
    const RECTANGLE panel = openPanel();
    bool covered = false;
    for (const int index : ICONS)
        covered = covered || overlap(panel, buttons_[index].shownRect());
    if (!covered)
        return;
    const RECTANGLE corner = buttons_[BUTTON_FULL_SCREEN].shownRect();
    const int right = clientRect().width > 0 ? clientRect().width : currentLayout_.designWidth();
    int top = corner.y + corner.height + ICON_COLUMN_GAP;
    std::vector<std::pair<int, RECTANGLE>> column;
    for (const int index : ICONS) {
        const SKAT_BUTTON& icon = buttons_[index];
        const RECTANGLE seen = icon.shownRect();
        // The visible picture's right edge on the client's right edge, less the gap.
        const RECTANGLE at{right - ICON_COLUMN_GAP - seen.width, top, seen.width, seen.height};
        if (overlap(panel, at))
            return;
        column.emplace_back(index, at);
        top += seen.height + ICON_COLUMN_GAP;
    }
    for (const auto& [index, at] : column) {
        SKAT_BUTTON& icon = buttons_[index];
        const RECTANGLE seen = icon.shownRect();
        icon.moveTo(icon.x() + at.x - seen.x, icon.y() + at.y - seen.y);
    }
}

void FENSTER_SKAT::paintOverlay(VORDIX_ZEICHENBEREICH& area)
{
    if (DrawnElements* drawn = DrawnElements::active())
        drawn->beginPass(DrawnElements::OVERLAY_PASS);
    std::optional<TableSnapshot> taken;
    const TableSnapshot* table = shownTable(taken);
    auto server = tableServer();
    if (table && server && !server->isDisplayActive())
        return;
    buttons_.draw(area, {BUTTON_KONTRA, BUTTON_RE});
    views_.biddingView().draw(area);
    views_.pileView().drawLastTrick(area);
    // The line under the own hand keeps clear of the status box and of the
    // piles' places whatever they hold (it does not move when a pile comes).
    std::vector<RECTANGLE> besideOwnHand = {views_.pileView().trickPilePlace(0), views_.pileView().trickPilePlace(1)};
    if (statusBoxShown_)
        besideOwnHand.push_back(tutorTextRect_);
    texts_.labels().keepLineClearOf(std::move(besideOwnHand));
    if (controls_.shows(BUTTON_NEW_LIST)) {
        buttons_.draw(area, {BUTTON_NEW_LIST, BUTTON_EXERCISES});
    } else {
        if (table && controller())
            texts_.paintOverlayTexts(area, *table, controller()->overlayMessage(), activeSeat());
    }
    // The tutor's figure beside the status box: right of the shortening
    // button, like the box, and clear of what shows of the left trick pile,
    // where the window leaves room for him left of the own fan (which the
    // box keeps its gap to), and below the words said at the seats.
    if (table) {
        const RECTANGLE box = statusBoxShown_ ? tutorTextRect_ : RECTANGLE{};
        const int fanLeft = statusBoxShown_ ? box.x + box.width + STATUS_BOX_GAP : geometry().clientWidth;
        texts_.status().paintTutor(
            area, box, buttons_.rightOfShortenIcon(), fanLeft, views_.pileView().trickPileShown(0),
            controller() ? texts_.balloonPlaces(*table, controller()->overlayMessage()) : std::vector<RECTANGLE>{});
    }
    recordDrawnViews();
}

// ---------------------------------------------------------------- status text

void FENSTER_SKAT::updateInfoText()
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* table = shownTable(taken);
    if (!table || !controller())
        return;
    const bool analysed = controller()->isAnalysisShown();
    const std::wstring text = texts_.status().composeStatusText(*table, analysed) + L"\n\n";
    const bool exercise = table->modus().exerciseFlag();
    auto imp = mainImplementor();
    if (exercise || analysed) {
        const bool empty = text.size() <= 2;
        texts_.status().setStatusText(empty ? std::wstring{} : text);
        const std::wstring& statusText = texts_.status().statusText();
        const bool hidden = statusText.empty() || !(controller()->infoTextShown() || analysed)
                            || layoutKindOf(currentLayout_) == LayoutKind::Small;
        if (imp && isOpen()) {
            imp->setControlText(TUTOR_TEXT_CONTROL, statusText);
            if (hidden)
                imp->hideControl(TUTOR_TEXT_CONTROL);
            else
                imp->showControl(TUTOR_TEXT_CONTROL);
            statusBoxShown_ = !hidden;
        }
        invalidate();
        return;
    }
    if (!texts_.status().statusText().empty()) {
        if (imp && isOpen())
            imp->hideControl(TUTOR_TEXT_CONTROL);
        statusBoxShown_ = false;
        invalidate();
    }
}
