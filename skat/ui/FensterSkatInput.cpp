// The game window's input: the messages the platform delivers, the keys,
// and the table of hit regions that the press machine (TablePress.h) runs
// through on a press of the left button. What the user did goes to the
// controller's handler as a UserAction; menu-like wishes go to the shell.

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Application.h"
#include "vordix/Message.h"
#include "vordix/Screen.h"

namespace {

constexpr int KEY_ESCAPE = 27;

int cardsPlayed(const TableSnapshot& table)
{
    return table.cards().pile.trickCount() * 3 + table.cards().trick.count();
}

// The take-back command's own condition (takeBackPossible): the quick undo
// must not announce a take-back that the command then refuses (in the
// first trick).
bool undoPossible(const TableSnapshot& shown) { return shown.isInCardPlayStrict(); }

// No game loop runs: the start buttons take presses.
bool startable(const TableSnapshot& shown)
{
    auto* server = dynamic_cast<const SKATTISCH_SERVER*>(&shown.table());
    return server ? !server->isLoopRunning() : shown.currentIndex() == STATE_NONE;
}

} // namespace

void FENSTER_SKAT::sendCommand(int commandId)
{
    VORDIX_MESSAGE command(MESSAGE_COMMAND);
    command.commandId = commandId;
    shell_.runCommand(command);
}

void FENSTER_SKAT::onMessage(VORDIX_MESSAGE& message)
{
    const int kind = message.kind;
    // Closing always reaches the application, table or not. The user is
    // asked before a running game is left; the end of the session is not
    // asked about (the game stays saved and resumes at the next start).
    if (kind == MESSAGE_CLOSE) {
        if (message.value != CLOSE_ENDED_FROM_OUTSIDE && !confirmQuit(this))
            return;
        shell_.shutdown();
        return;
    }
    if (kind == MESSAGE_COMMAND) {
        if (handleTableCommand(message.commandId, this))
            return;
        shell_.runCommand(message);
        return;
    }
    // A press that a region follows gets its moves and its release
    // whatever happens to the table meanwhile.
    if (kind == MESSAGE_MOUSE_MOVE) {
        press_.move(message.x, message.y);
        return;
    }
    if (kind == MESSAGE_MOUSE_RELEASE) {
        press_.release(message.x, message.y);
        return;
    }
    SKATTISCH* table = gameTable();
    if (!table)
        return;
    auto server = tableServer();
    const bool ready = !server || server->isReady();
    switch (kind) {
    case MESSAGE_FULL_SCREEN:
        // The window became full screen (by the window manager): the small
        // layout and the landscape layout take turns.
        isFullScreen_ = true;
        prepareImages(layoutKindOf(currentLayout_) == LayoutKind::Small ? landscape_ : small_);
        invalidate();
        return;
    case MESSAGE_RESIZE:
        // Resized, or no longer full screen: the small layout stays (its
        // design size is its smallest client size), any other becomes the
        // landscape layout.
        prepareImages(currentLayout_.designWidth() == currentLayout_[TableLayout::MIN_CLIENT_WIDTH] ? small_
                                                                                                    : landscape_);
        invalidate();
        return;
    case MESSAGE_KEY:
        if (ready)
            handleKey(message, *table);
        return;
    case MESSAGE_RIGHT_PRESS:
        if (ready && table->isInCardPlay() && message.y - placement_.originY > currentLayout_[TableLayout::OWN_HAND_Y])
            shell_.showShorteningDialog();
        return;
    case MESSAGE_UNDO_REQUEST:
        if (!ready)
            return;
        if (undoPossible(TableSnapshot(*table)) && USER_PREFS::instance().settings().takeBackShortcut && controller()) {
            controller()->showOverlayMessage(skat::text(TextKey::Zug_widerrufen), true, false);
            if (VORDIX_APPLICATION_imp* app = shell_.applicationImplementor())
                app->sleep(1000);
            controller()->hideOverlayMessage();
            sendCommand(COMMAND_TAKE_BACK);
        }
        // Then a click at the point.
        press_.press(hitRegions(*table), message.x, message.y);
        press_.release(message.x, message.y);
        return;
    case MESSAGE_MOUSE_PRESS:
        if (ready)
            press_.press(hitRegions(*table), message.x, message.y);
        return;
    default: return;
    }
}

void FENSTER_SKAT::startList(const TableSnapshot& shown)
{
    auto access = tableServer();
    if (!access)
        return;
    const int rows = shown.sheet().rowCount();
    if (rows >= 1 && rows < LISTE::MAX_GAMES)
        access->startNewGameOfList();
    else
        access->startNewSheet();
}

bool FENSTER_SKAT::startByKey()
{
    std::optional<TableSnapshot> taken;
    const TableSnapshot* read = shownTable(taken);
    if (!read || !startable(*read))
        return false;
    const TableSnapshot shown = *read;
    // The button stands as that reading says, as for a press.
    controlsTable_.emplace(shown);
    arrangeControls(false);
    SKAT_BUTTON& start = buttons_[BUTTON_NEW_LIST];
    if (!start.visible() || !start.enabled())
        return false;
    start.flashPressed();
    startList(shown);
    return true;
}

std::vector<HitRegion> FENSTER_SKAT::hitRegions(SKATTISCH& table)
{
    // The regions are asked at once, about the state the user saw: the one
    // reading of the table for the press, which its release acts on too.
    std::optional<TableSnapshot> taken;
    const TableSnapshot* read = shownTable(taken);
    if (!read || &read->table() != &table)
        return {};
    const auto shown = std::make_shared<const TableSnapshot>(*read);
    // The buttons stand as that reading says, whatever the last change of
    // the table left (its step may still be on its way to the window).
    controlsTable_.emplace(*shown);
    arrangeControls(false);
    const int state = shown->currentIndex();
    const bool cardPlayStarted = state == STATE_KARTE_AUSSPIELEN && cardsPlayed(*shown) > 0;
    std::vector<HitRegion> regions;
    // The icons along the edges; any press in the score sheet's corner opens it.
    regions.push_back(buttonRegion(
        "take back", buttons_[BUTTON_TAKE_BACK],
        [this, shown] { return undoPossible(*shown) && controller() && controller()->isCourseShown(); },
        [this] { sendCommand(COMMAND_TAKE_BACK); }));
    // The game course's hint button plays the card the hint proposes.
    regions.push_back(buttonRegion(
        "hint", buttons_[BUTTON_HINT],
        [this] {
            const PLAYER_EINBLATT_CONTROLLER& own = views_.ownHand();
            return controller() && controller()->isCourseShown() && own.inputMode() == HAND_INPUT_PLAY
                   && own.shownHand().positionOf(controller()->input().suggestedCard) >= 1;
        },
        [this, shown] { views_.ownHandView().playAsClicked(controller()->input().suggestedCard, shown); }));
    regions.push_back(actingRegion(
        "score sheet corner", [this](int x, int y) { return geometry().inSheetCorner(x, y); },
        [this](int, int) { sendCommand(COMMAND_SCORE_SHEET); }));
    regions.push_back(
        buttonRegion("score sheet", buttons_[BUTTON_SCORE_SHEET], {}, [this] { sendCommand(COMMAND_SCORE_SHEET); }));
    regions.push_back(buttonRegion("settings", buttons_[BUTTON_SETTINGS], {}, [this] { shell_.runSettingsDialog(); }));
    regions.push_back(buttonRegion("help", buttons_[BUTTON_HELP], {}, [this] { shell_.showHelp(HelpPage::Program); }));
    regions.push_back(
        buttonRegion("assistance", buttons_[BUTTON_ASSISTANCE], {}, [this] { shell_.showAssistanceDialog(); }));
    regions.push_back(actingRegion(
        "full screen corner", [this](int x, int y) { return geometry().inFullScreenCorner(x, y); },
        [this](int, int) {
            buttons_[BUTTON_FULL_SCREEN].flashPressed();
            toggleFullScreen();
        }));
    regions.push_back(buttonRegion("shorten", buttons_[BUTTON_SHORTEN], {}, [this] { shell_.showShorteningDialog(); }));
    // In card play a trick pile shows or hides the last trick.
    regions.push_back(actingRegion(
        "trick piles",
        [this, cardPlayStarted](int x, int y) {
            return cardPlayStarted && (views_.pileView().hitsDeck(0, x, y) || views_.pileView().hitsDeck(1, x, y));
        },
        [this](int, int) { sendCommand(COMMAND_LAST_TRICK); }));
    // The start buttons while no game runs.
    regions.push_back(buttonRegion(
        "new list", buttons_[BUTTON_NEW_LIST], [shown] { return startable(*shown); },
        [this, shown] { startList(*shown); }));
    regions.push_back(buttonRegion(
        "exercises", buttons_[BUTTON_EXERCISES], [shown] { return startable(*shown); },
        [this] { shell_.runExerciseDialog(); }));
    if (!controller())
        return regions;
    // What the table expects of the user.
    const InputMode mode = controller()->input().mode;
    if (mode == INPUT_SKAT_OR_HAND) {
        controller()->addSkatOrHandRegions(regions);
        return regions;
    }
    if (mode == INPUT_PUT_AWAY) {
        controller()->addDiscardRegions(regions, shown);
        return regions;
    }
    // Kontra and Re while the user is to play a card and may call them.
    for (const bool kontra : {true, false}) {
        auto mayCall = [this, shown, kontra] {
            HUMAN_PLAYER* human = HUMAN_PLAYER::awaited();
            if (controller()->input().mode < INPUT_CARD_PLAY || !human)
                return false;
            const Seat seat = shown->seatOf(human);
            return kontra ? shown->mayCallKontra(seat) : shown->mayCallRe(seat);
        };
        regions.push_back(buttonRegion(
            kontra ? "Kontra" : "Re", buttons_[kontra ? BUTTON_KONTRA : BUTTON_RE], mayCall, [this, kontra] {
                controller()->report(UserAction::of(kontra ? UserAction::KONTRA : UserAction::RE));
                invalidate();
            }));
    }
    views_.pileView().addHitRegions(regions);
    views_.biddingView().addHitRegions(regions);
    regions.push_back(views_.ownHandView().cardRegion(shown));
    // A click anywhere takes a finished trick away.
    regions.push_back(actingRegion(
        "finished trick",
        [state](int, int) { return state == STATE_STICH_ABLEGEN && HUMAN_PLAYER::awaited() != nullptr; },
        [this](int, int) { controller()->report(UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME)); }));
    return regions;
}

void FENSTER_SKAT::handleKey(VORDIX_MESSAGE& message, SKATTISCH& table)
{
    if (message.keyCode == KEY_ESCAPE && isFullScreen_) {
        // A window of the program in front of the table goes first (the
        // history after "Nachspielen" leaves the keys to the table).
        if (shell_.hideWindowInFront())
            return;
        USER_PREFS::instance().setFullScreen(false);
        VORDIX_SCREEN::instance().leaveFullScreen(this);
        fullScreenChanged(false);
    }
    // The open table dialog takes its keys first; then what the table
    // expects: the skat handling, the own hand, the bidding panel and the
    // pile. A finished trick is taken away by any key.
    if (tableDialogs_ && tableDialogs_->handleKey(message.keyCode))
        return;
    // Return presses the start button only while the table expects nothing
    // of the user: a bid offered, a cut or a card to choose keep their Return.
    const InputMode mode = controller() ? controller()->input().mode : INPUT_NONE;
    if (message.keyCode == PLAYER_EINBLATT_VIEW::KEY_ENTER && mode == INPUT_NONE
        && views_.biddingController().mode() == 0 && startByKey())
        return;
    if (mode == INPUT_SKAT_OR_HAND) {
        controller()->onSkatOrHandKey(message.keyCode);
        return;
    }
    if (mode == INPUT_PUT_AWAY) {
        // Enter and Up put the raised card away (or confirm both) here;
        // the hand only moves its highlight.
        if (message.keyCode != PLAYER_EINBLATT_VIEW::KEY_ENTER && message.keyCode != PLAYER_EINBLATT_VIEW::KEY_UP)
            views_.ownHandView().onKey(message,
                                       std::make_shared<const TableSnapshot>(table, controller()->facedSeat()));
        controller()->onDiscardKey(message.keyCode);
        return;
    }
    views_.ownHandView().onKey(message, std::make_shared<const TableSnapshot>(table, controller()->facedSeat()));
    views_.biddingView().onKey(message);
    if (mode == INPUT_CUT)
        views_.pileView().onKey(message);
    if (table.currentIndex() == STATE_STICH_ABLEGEN && HUMAN_PLAYER::awaited() && controller())
        controller()->report(UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME));
}

void FENSTER_SKAT::fullScreenChanged(bool fullScreen)
{
    isFullScreen_ = fullScreen;
    prepareImages(currentLayout_);
    invalidate();
}

void FENSTER_SKAT::toggleFullScreen()
{
    USER_PREFS& prefs = USER_PREFS::instance();
    if (!isFullScreen_) {
        prefs.setFullScreen(true);
        VORDIX_SCREEN::instance().enterFullScreen(this);
        isFullScreen_ = true;
    } else {
        prefs.setFullScreen(false);
        VORDIX_SCREEN::instance().leaveFullScreen(this);
        isFullScreen_ = false;
        if (VORDIX_SCREEN_imp* screen = VORDIX_SCREEN::instance().implementor()) {
            const RECTANGLE work = screen->getWorkArea();
            const RECTANGLE frame = implementor() ? implementor()->getFrameGeometry() : RECTANGLE{};
            move((work.width - frame.width) / 2 + work.x, frame.y);
        }
    }
    fullScreenChanged(isFullScreen_);
    redrawNow();
}
