#pragma once
// What the table and its local players ask of the game windows: preparing
// the main window for a human decision, the dialogs that run over it, and
// the hints shown on the hand. The windows answer later through the human
// player's answer entries. The defaults do nothing, so a table without
// windows (tests) waits until a test answers.

#include "skat/engine/Skat.h"
#include "skat/engine/Spielstruct.h"
#include "skat/engine/WindowModes.h"

#include <memory>
#include <string>

class SKATTISCH;
struct HandOrder;

class TABLE_WINDOWS {
public:
    virtual ~TABLE_WINDOWS();

    // The user cuts on the pile view.
    virtual void beginCut(SKATTISCH& table);
    // The bidding panel offers the value (naming or answering).
    virtual void offerBid(SKATTISCH& table, int value, const std::wstring& playerName);
    virtual void beginSkatOrHand(SKATTISCH& table);
    // The skat goes into the hand; the proposal is highlighted when hints are shown.
    virtual void beginDiscard(SKATTISCH& table, const SKAT& proposal);
    // The game dialog (with the skat) or the hand-game dialog.
    virtual void openAnnounceDialog(SKATTISCH& table, CardSet hand, const SKAT& skat);
    virtual void openHandGameDialog(SKATTISCH& table, CardSet hand);
    // The hand view takes a card; hint is the proposed card (0: none).
    virtual void beginCardChoice(SKATTISCH& table, CardId hint);
    // The user clears the finished trick with a click.
    virtual void beginTrickConfirmation(SKATTISCH& table);
    virtual void showSettlement(SKATTISCH& table, const SPIELSTRUCT& record);
    virtual void showPassedGame(SKATTISCH& table);
    // The score-sheet-complete dialog (modal); returns when it is closed.
    virtual void showListComplete(SKATTISCH& table);
    // The free-game warning; true when the user agrees.
    virtual bool confirmFreeGame(SKATTISCH& table);
    // The game is on the sheet already: asks whether the next one goes free.
    virtual bool confirmNextGameFree(SKATTISCH& table);
    // The main window controller is refreshed.
    virtual void refreshMainWindow(SKATTISCH& table);
    // No game goes on at the table in front any more (a network table went,
    // the user's own table came back): the window ends its input, closes
    // the table dialog that is open and shows the table without a game.
    virtual void clearTable();
    // A computer card is about to be shown at this place (0..2) of the trick.
    virtual void announceComputerCard(SKATTISCH& table, int trickPlace);

    // The steps by which table events are shown (the local observer runs
    // them on the table server's worker; the windows marshal them to the
    // GUI thread). Seats are table seats 0..2; texts are text-table keys,
    // with the value written into the text where it has a place for one.
    // Without a main window no event is shown.
    virtual bool hasMainWindow() const;
    // The window's input follows the table's request (the own hand takes
    // cards only in card play).
    virtual void setInputMode(InputMode mode);
    // The middle pile shows the deck, the cut or the taken tricks.
    virtual void setPileMode(PileMode mode);
    // The seats' balloons go.
    virtual void clearBubbles();
    // The cards put on the skat's places go back.
    virtual void clearSelectedCards();
    // The whole table follows its state: the hands, their faces, the trick.
    virtual void updateView();
    // No card of any hand stays highlighted.
    virtual void clearHighlight();
    // The table is drawn again as it stands.
    virtual void repaint();
    // The trick's cards fly to their places (layoutViews) or stand there at
    // once, and the side hands are drawn again (relayout).
    virtual void layoutViews();
    virtual void relayout();
    // The open game dialog recomputes what it offers.
    virtual void refreshGameDialogs();
    virtual void showMainWindow();
    // The status text is written anew; ...Once also shows it where it was
    // hidden, clearInfoShown hides it again.
    virtual void updateInfoText();
    virtual void updateInfoTextOnce();
    virtual void clearInfoShown();
    // A game of the sheet starts: the aids of a free game are switched off.
    virtual void switchAidsOff();
    // A free game read back at the start: the learning aids it was saved
    // with come on again (bits of the saved running game).
    virtual void restoreAids(unsigned aids);
    // A game read back at the start: the user's hand stands in the order the
    // user gave it (a saved order of the running game).
    virtual void restoreHandOrder(const HandOrder& order);
    // The bidding panel, the tricks window and the score sheet read the table anew.
    virtual void refreshBidding();
    virtual void refreshTricksWindow();
    virtual void refreshSheetWindow();
    // Every hand builds its card pictures anew (a new card set or size).
    virtual void rebuildCardViews();
    // The hand view shows its seat's hand.
    virtual void setHand(Seat seat, CardSet hand);
    // The acting seat lays its hand open on the table.
    virtual void showOpenHands(Seat actingSeat);
    // The bid calculator counts this seat's hand.
    virtual void setCalculatorHand(Seat seat);
    // The finished trick goes to its winner.
    virtual void showWinningCard();
    // The row of taken cards shows before the settlement.
    virtual void onSettlement();
    virtual void showExerciseDialog();
    // The pile shuffles and is cut (a new deal), then the hands are dealt
    // from the cut position.
    virtual void showShuffle();
    virtual void showCut();
    virtual void dealCards(int cutPosition);
    // A computer's card flies from its hand to the trick place (0..2).
    virtual void animateCardToTrick(Seat seat, CardId card, int trickPlace);
    virtual void removeCard(Seat seat, CardId card);
    // The overlay message at the seat (-1: the middle of the table).
    virtual void showOverlay(const std::wstring& textKey, Seat seat, int value, bool firstFlag);
    virtual void hideOverlay();
    virtual void playSpeaker(const std::wstring& phrase);
    virtual void playVoice(const std::wstring& phrase, Seat seat);
    virtual void announceGame(const SPIELSTRUCT& record);
    virtual void playCardSound();
    // Holds the game (the worker waits, the GUI goes on).
    virtual void pause(int ms);
};

std::shared_ptr<TABLE_WINDOWS> tableWindows();
// Installs the windows; null restores the defaults.
void installTableWindows(std::shared_ptr<TABLE_WINDOWS> windows);
