/*
 * Carries the table's events to the main window. Each event method posts its work to the GUI
 * thread through post; the animation methods post the drawing and then hold the calling worker for
 * the animation's length, so the table does not run ahead of what is shown. post reaches the
 * window through a shared cell that detach clears, so work still queued after the window is gone
 * does nothing. Every step runs between two arrangeControls calls and is followed by the shell's
 * followTable. installTableWindowsFor creates and installs an instance and uninstalls it when the
 * window goes, while seats become screen positions through the faced seat shared with the window's
 * controller.
 */
#include "skat/ui/FensterSkatTableWindows.h"

#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/TableAnimations.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <array>

// window_ is one shared cell holding the window pointer; every posted step copies the cell, so a
// single detach reaches all queued work. faced_ is the controller's own FacedSeat when a
// controller exists, and otherwise a separate one that no controller moves.
FENSTER_SKAT_TABLE_WINDOWS::FENSTER_SKAT_TABLE_WINDOWS(FENSTER_SKAT& window)
    : window_(std::make_shared<FENSTER_SKAT*>(&window))
    , faced_(window.windowController() ? window.windowController()->facedSeatShared() : std::make_shared<FacedSeat>())
{
}

// A fresh Seating of the current table and the faced seat is built on each call, so it follows a
// change of faced seat at once.
int FENSTER_SKAT_TABLE_WINDOWS::screenPositionOf(Seat seat) const
{
    return Seating(currentTable(), faced_->seat()).screenPositionOf(seat);
}

// After this, every queued or later step finds a null window in run and returns before touching
// anything.
void FENSTER_SKAT_TABLE_WINDOWS::detach() { *window_ = nullptr; }

// The gone callback holds only a weak pointer, so the window does not keep this instance alive. It
// uninstalls only while this instance is still the installed one, so an instance installed later
// for another window stays in place.
std::shared_ptr<FENSTER_SKAT_TABLE_WINDOWS> installTableWindowsFor(FENSTER_SKAT& window)
{
    auto windows = std::make_shared<FENSTER_SKAT_TABLE_WINDOWS>(window);
    installTableWindows(windows);
    window.whenGone([weak = std::weak_ptr<FENSTER_SKAT_TABLE_WINDOWS>(windows)] {
        const auto gone = weak.lock();
        if (!gone)
            return;
        gone->detach();
        if (tableWindows() == gone)
            installTableWindows(nullptr);
    });
    return windows;
}

// On the GUI thread, or with no QCoreApplication at all, the work runs at once, before post
// returns. From any other thread it is queued to the application's thread and runs later, in
// posting order. The window is read from the cell when the work runs, not when it is posted, and a
// missing controller drops the step.
void FENSTER_SKAT_TABLE_WINDOWS::post(std::function<void(FENSTER_SKAT_CONTROLLER&)> work)
{
    auto run = [window = window_, work = std::move(work)] {
        FENSTER_SKAT* target = *window;
        if (!target)
            return;
        FENSTER_SKAT_CONTROLLER* controller = target->windowController();
        if (!controller)
            return;
        // Every step follows a change of the table: the buttons stand as it
        // is now, and as the step leaves what the window expects.
        target->arrangeControls(true);
        work(*controller);
        target->arrangeControls(false);
        // Runs after the step and after the controls are arranged, so the shell follows the state
        // the step left.
        target->mainShell().followTable();
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        run();
        return;
    }
    // The queued call returns without waiting for the step, which is why the animation methods
    // pause on their own.
    QMetaObject::invokeMethod(app, std::move(run), Qt::QueuedConnection);
}

// Posts nothing when no human is awaited or the awaited one has no seat at this table. When it
// does post, the facing step is queued ahead of the request's own step.
void FENSTER_SKAT_TABLE_WINDOWS::faceAwaitedHuman(SKATTISCH& table)
{
    HUMAN_PLAYER* human = HUMAN_PLAYER::awaited();
    const Seat seat = human ? table.seatOf(human) : SEAT_NONE;
    if (seat != SEAT_NONE)
        post([seat](FENSTER_SKAT_CONTROLLER& c) { c.faceActingSeat(seat); });
}

// The given bid value and text are not used. The mode and index are copied into the step, so it
// shows the bid as it stood when the request came.
void FENSTER_SKAT_TABLE_WINDOWS::offerBid(SKATTISCH& table, int, const std::wstring&)
{
    faceAwaitedHuman(table);
    // Read now: the record stands still while the table waits for the answer.
    const SPIELSTRUCT record = table.recordCopy();
    const int mode = record.REIZEN_MODUS;
    const int index = record.REIZ_INDEX;
    post([mode, index](FENSTER_SKAT_CONTROLLER& c) {
        c.updateView();
        if (c.view())
            c.view()->views().biddingController().offerBid(L"", mode, index);
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::beginCardChoice(SKATTISCH& table, CardId hint)
{
    faceAwaitedHuman(table);
    post([hint](FENSTER_SKAT_CONTROLLER& c) { c.beginCardChoice(hint); });
}

// Like refreshMainWindow and announceComputerCard below, this only refreshes the whole view, and
// its argument is not used.
void FENSTER_SKAT_TABLE_WINDOWS::beginTrickConfirmation(SKATTISCH&)
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.updateView(); });
}

void FENSTER_SKAT_TABLE_WINDOWS::refreshMainWindow(SKATTISCH&)
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.updateView(); });
}

void FENSTER_SKAT_TABLE_WINDOWS::announceComputerCard(SKATTISCH&, int)
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.updateView(); });
}

namespace {

// A free function, so that repaint can hand it to post directly.
void repaintWindow(FENSTER_SKAT_CONTROLLER& c)
{
    if (c.view())
        c.view()->invalidate();
}

// Seats outside 0 to 2 or a missing view give null, which every caller checks. The seat maps
// through the controller's seating, and the cast takes for granted that each hand view's
// controller is a PLAYER_EINBLATT_CONTROLLER.
PLAYER_EINBLATT_CONTROLLER* handOfSeat(FENSTER_SKAT_CONTROLLER& c, Seat seat)
{
    if (!c.view() || seat < 0 || seat > 2)
        return nullptr;
    const int position = c.seating().screenPositionOf(seat);
    return static_cast<PLAYER_EINBLATT_CONTROLLER*>(c.view()->views().handAt(position).controller());
}

} // namespace

// The controller follows the table's mode first, and then the window repaints with it.
void FENSTER_SKAT_TABLE_WINDOWS::setInputMode(InputMode mode)
{
    post([mode](FENSTER_SKAT_CONTROLLER& c) {
        c.followTableMode(mode);
        repaintWindow(c);
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::updateView()
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.updateView(); });
}
void FENSTER_SKAT_TABLE_WINDOWS::repaint() { post(repaintWindow); }

// The animations run on the GUI thread; the worker only waits for their length.
void FENSTER_SKAT_TABLE_WINDOWS::layoutViews()
{
    // Lays out the trick cards with true; relayout below passes false and also invalidates the
    // hand views at indices 1 and 2.
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view())
            c.view()->views().trickCards().layout(true);
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::relayout()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (!c.view())
            return;
        c.view()->views().trickCards().layout(false);
        c.view()->views().handViews()[1].invalidate();
        c.view()->views().handViews()[2].invalidate();
    });
}

// Three steps run in order: the user's card is marked as taken, the trick is laid out, then the
// worker waits. The seat and the int are not used. The wait happens only for a positive card move
// time, so at zero the worker goes on at once.
void FENSTER_SKAT_TABLE_WINDOWS::animateCardToTrick(Seat, CardId card, int)
{
    // The table has the card: the user's card is no longer on its way.
    post([card](FENSTER_SKAT_CONTROLLER& c) { c.ownCardTaken(card); });
    layoutViews();
    if (const int ms = table_animation::cardMoveMs(); ms > 0)
        pause(ms);
}

void FENSTER_SKAT_TABLE_WINDOWS::showWinningCard()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view())
            c.view()->views().trickCards().carryToWinner();
    });
    // The pause is CARRY_PAUSE_MS passed through duration; a non-positive result skips it.
    if (const int ms = table_animation::duration(TrickCardViews::CARRY_PAUSE_MS); ms > 0)
        pause(ms);
}

void FENSTER_SKAT_TABLE_WINDOWS::beginCut(SKATTISCH&)
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.beginCut(); });
}

void FENSTER_SKAT_TABLE_WINDOWS::setPileMode(PileMode mode)
{
    post([mode](FENSTER_SKAT_CONTROLLER& c) {
        if (!c.view())
            return;
        c.view()->views().pileController().setMode(mode);
        c.view()->invalidate();
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::showShuffle()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view())
            c.view()->views().pileController().showShuffle();
    });
    if (const int ms = STAPEL_CONTROLLER::shuffleMs(); ms > 0)
        pause(ms);
}

// The cut shows only at a positive play speed, and its pause is cutMs without scaling. The hands
// are read from a snapshot on the calling thread and copied into the step. The final wait asks
// duration for half the play speed plus 250 ms and adds 100 when the result is positive: at play
// speed 500 the base is 500 / 2 + 250 = 500 ms.
void FENSTER_SKAT_TABLE_WINDOWS::dealCards(int cutPosition)
{
    // The deck is cut first, then the hands are dealt.
    if (table_animation::playSpeed() > 0) {
        post([cutPosition](FENSTER_SKAT_CONTROLLER& c) {
            if (c.view())
                c.view()->views().pileController().showCut(cutPosition);
        });
        pause(STAPEL_CONTROLLER::cutMs());
    }
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (!c.view())
            return;
        c.view()->views().pileController().setMode(PILE_TRICKS);
        c.view()->invalidate();
    });
    SKATTISCH* table = currentTable();
    // Value-initialised, so with no table every hand is dealt empty.
    std::array<CardSet, 3> hands{};
    if (table) {
        const TableSnapshot shown(*table);
        for (int seat = 0; seat < 3; ++seat)
            hands[seat] = shown.cards().hands[seat].cardSet();
    }
    post([hands](FENSTER_SKAT_CONTROLLER& c) {
        // Any own card still on its way is forgotten before the new hands arrive.
        c.forgetOwnCard();
        for (Seat seat = SEAT_0; seat < 3; ++seat)
            if (PLAYER_EINBLATT_CONTROLLER* hand = handOfSeat(c, seat))
                static_cast<PLAYER_EINBLATT_VIEW*>(hand->view())->dealCards(hands[seat]);
        repaintWindow(c);
    });
    const int ms = table_animation::duration(table_animation::playSpeed() / 2 + 250);
    if (ms > 0)
        pause(ms + 100);
}

// Resets the acting seat's card views, waits duration(1000) plus 100 ms, then rebuilds them. When
// duration gives zero or less, it returns after the reset and posts no rebuild.
void FENSTER_SKAT_TABLE_WINDOWS::showOpenHands(Seat actingSeat)
{
    post([actingSeat](FENSTER_SKAT_CONTROLLER& c) {
        if (PLAYER_EINBLATT_CONTROLLER* hand = handOfSeat(c, actingSeat))
            hand->resetCardViews();
    });
    const int ms = table_animation::duration(1000);
    if (ms <= 0)
        return;
    pause(ms + 100);
    post([actingSeat](FENSTER_SKAT_CONTROLLER& c) {
        if (PLAYER_EINBLATT_CONTROLLER* hand = handOfSeat(c, actingSeat); hand && hand->view())
            hand->view()->rebuildCardViews();
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::rebuildCardViews()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (!c.view())
            return;
        for (PLAYER_EINBLATT_VIEW& hand : c.view()->views().handViews())
            hand.rebuildCardViews();
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::setHand(Seat seat, CardSet hand)
{
    // A hand this program is not shown (another seat's, at a joined table)
    // comes without its cards: it shows as many backs as the seat holds.
    if (SKATTISCH* table = currentTable(); table && isValidSeat(seat)) {
        // The hidden check reads the table on the calling thread; an invalid seat or a missing
        // table keeps the hand as given.
        const TableSnapshot shown(*table);
        if (shown.handHidden(seat))
            hand = shown.handShown(seat);
    }
    post([seat, hand](FENSTER_SKAT_CONTROLLER& c) {
        if (PLAYER_EINBLATT_CONTROLLER* controller = handOfSeat(c, seat))
            controller->setHand(hand);
        repaintWindow(c);
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::removeCard(Seat seat, CardId card)
{
    // When the seat has no hand, the window is still repainted.
    post([seat, card](FENSTER_SKAT_CONTROLLER& c) {
        if (PLAYER_EINBLATT_CONTROLLER* controller = handOfSeat(c, seat))
            controller->removeCard(card);
        repaintWindow(c);
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::clearBubbles()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view())
            c.view()->texts().balloons().clearSeatTexts();
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::updateInfoText()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view())
            c.view()->updateInfoText();
    });
}

// The row of taken cards and the hidden hands are posted first. The worker then waits playDelayMs
// / 100 + 10 ms, for example 20 ms at 1000. That wait is not scaled by duration, and it is skipped
// for Ramsch and when no table is found.
void FENSTER_SKAT_TABLE_WINDOWS::onSettlement()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (!c.view())
            return;
        // taken holds the snapshot when shownTable has to make one; a null result skips the row
        // but still hides the hands.
        std::optional<TableSnapshot> taken;
        if (const TableSnapshot* shown = c.view()->shownTable(taken))
            c.view()->texts().takenCards().onSettlement(*shown);
        c.hideHandsBehindSettlement();
    });
    // A moment for the row of tricks to show before the settlement panel
    // (a Ramsch game shows no row).
    SKATTISCH* table = currentTable();
    if (table && table->recordCopy().SPIELART.SPIEL_TYP != GAME_RAMSCH)
        pause(USER_PREFS::instance().settings().playDelayMs / 100 + 10);
}
