/*
 * Do-nothing defaults of the window interface, so a table runs without windows; only pause acts,
 * sleeping through the table services in force. One shared default instance stands for "no
 * windows", and a slot holds the installed windows. tableWindows returns the default without
 * locking while none are installed, and reads the slot under windowsMutex otherwise.
 * installTableWindows sets the flag and the slot together under that mutex.
 */
#include "skat/engine/TableWindows.h"

#include "skat/engine/TableServices.h"

#include <atomic>
#include <mutex>

TABLE_WINDOWS::~TABLE_WINDOWS() = default;

void TABLE_WINDOWS::beginCut(SKATTISCH&) { }
void TABLE_WINDOWS::offerBid(SKATTISCH&, int, const std::wstring&) { }
void TABLE_WINDOWS::beginSkatOrHand(SKATTISCH&) { }
void TABLE_WINDOWS::beginDiscard(SKATTISCH&, const SKAT&) { }
void TABLE_WINDOWS::openAnnounceDialog(SKATTISCH&, CardSet, const SKAT&) { }
void TABLE_WINDOWS::openHandGameDialog(SKATTISCH&, CardSet) { }
void TABLE_WINDOWS::beginCardChoice(SKATTISCH&, CardId) { }
void TABLE_WINDOWS::beginTrickConfirmation(SKATTISCH&) { }
void TABLE_WINDOWS::showSettlement(SKATTISCH&, const SPIELSTRUCT&) { }
void TABLE_WINDOWS::showPassedGame(SKATTISCH&) { }
void TABLE_WINDOWS::showListComplete(SKATTISCH&) { }
// Without windows the user never agrees, so no free game is started.
bool TABLE_WINDOWS::confirmFreeGame(SKATTISCH&) { return false; }
// False here means the next game is never made free without windows.
bool TABLE_WINDOWS::confirmNextGameFree(SKATTISCH&) { return false; }
void TABLE_WINDOWS::refreshMainWindow(SKATTISCH&) { }
void TABLE_WINDOWS::clearTable() { }
void TABLE_WINDOWS::announceComputerCard(SKATTISCH&, int) { }

// False, so no table event is shown by the default.
bool TABLE_WINDOWS::hasMainWindow() const { return false; }
void TABLE_WINDOWS::setInputMode(InputMode) { }
void TABLE_WINDOWS::setPileMode(PileMode) { }
void TABLE_WINDOWS::clearBubbles() { }
void TABLE_WINDOWS::clearSelectedCards() { }
void TABLE_WINDOWS::updateView() { }
void TABLE_WINDOWS::clearHighlight() { }
void TABLE_WINDOWS::repaint() { }
void TABLE_WINDOWS::layoutViews() { }
void TABLE_WINDOWS::relayout() { }
void TABLE_WINDOWS::refreshGameDialogs() { }
void TABLE_WINDOWS::showMainWindow() { }
void TABLE_WINDOWS::updateInfoText() { }
void TABLE_WINDOWS::updateInfoTextOnce() { }
void TABLE_WINDOWS::clearInfoShown() { }
void TABLE_WINDOWS::switchAidsOff() { }
void TABLE_WINDOWS::restoreAids(unsigned) { }
void TABLE_WINDOWS::restoreHandOrder(const HandOrder&) { }
void TABLE_WINDOWS::refreshBidding() { }
void TABLE_WINDOWS::refreshTricksWindow() { }
void TABLE_WINDOWS::refreshSheetWindow() { }
void TABLE_WINDOWS::rebuildCardViews() { }
void TABLE_WINDOWS::setHand(Seat, CardSet) { }
void TABLE_WINDOWS::showOpenHands(Seat) { }
void TABLE_WINDOWS::setCalculatorHand(Seat) { }
void TABLE_WINDOWS::showWinningCard() { }
void TABLE_WINDOWS::onSettlement() { }
void TABLE_WINDOWS::showExerciseDialog() { }
void TABLE_WINDOWS::showShuffle() { }
void TABLE_WINDOWS::showCut() { }
void TABLE_WINDOWS::dealCards(int) { }
void TABLE_WINDOWS::animateCardToTrick(Seat, CardId, int) { }
void TABLE_WINDOWS::removeCard(Seat, CardId) { }
void TABLE_WINDOWS::showOverlay(const std::wstring&, Seat, int, bool) { }
void TABLE_WINDOWS::hideOverlay() { }
void TABLE_WINDOWS::playSpeaker(const std::wstring&) { }
void TABLE_WINDOWS::playVoice(const std::wstring&, Seat) { }
void TABLE_WINDOWS::announceGame(const SPIELSTRUCT&) { }
void TABLE_WINDOWS::playCardSound() { }
// The wait goes through whatever services are installed; the default sleeps only for a positive
// ms.
void TABLE_WINDOWS::pause(int ms) { tableServices()->sleepMs(ms); }

namespace {
std::mutex windowsMutex;
const std::shared_ptr<TABLE_WINDOWS>& defaultWindows()
{
    // The single default shared by the lock-free path and by the slot after a null install.
    static const std::shared_ptr<TABLE_WINDOWS> windows = std::make_shared<TABLE_WINDOWS>();
    return windows;
}
std::shared_ptr<TABLE_WINDOWS>& slot()
{
    // The slot starts as the default, so it is never null.
    static std::shared_ptr<TABLE_WINDOWS> windows = defaultWindows();
    return windows;
}
// Set under the mutex: while no windows are installed (play without them,
// an event per card) the lookup takes no lock.
std::atomic<bool> windowsInstalled{false};
} // namespace

std::shared_ptr<TABLE_WINDOWS> tableWindows()
{
    // Acquire pairs with the release store in installTableWindows. A reader that sees true still
    // takes the mutex, so it reads the slot only after a running install has finished.
    if (!windowsInstalled.load(std::memory_order_acquire))
        return defaultWindows();
    std::lock_guard lock(windowsMutex);
    return slot();
}

void installTableWindows(std::shared_ptr<TABLE_WINDOWS> windows)
{
    std::lock_guard lock(windowsMutex);
    // The flag is cleared again when null is installed, which restores the lock-free path.
    windowsInstalled.store(windows != nullptr, std::memory_order_release);
    // Null puts back the shared default rather than a new instance.
    slot() = windows ? std::move(windows) : defaultWindows();
}
