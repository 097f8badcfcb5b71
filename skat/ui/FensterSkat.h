#pragma once
// The program's main window: the card table with its menu bar. It is the
// view half of a view and controller pair; its controller holds what the
// table expects of the user and is the one handler of the user's actions
// (FensterSkatActions.cpp). The window holds the layout in force and lays
// out and paints its parts: the table's owner-drawn buttons (TableButtons),
// the views of the table (TableViews, to which it is the TABLE_VIEW_HOST),
// the background (TableBackground), the texts (TableTextPainter), the
// game's dialogs (to which it is the TABLE_DIALOG_HOST) and a transparent
// overlay view that paints what lies above the cards. Everything it shows of
// the table server's current table is read from one snapshot taken at paint
// time (TableSnapshot); which buttons stand is laid out from a snapshot of
// its own whenever the table changes (TableControls.h), not by the paint. The table reaches it through
// FENSTER_SKAT_TABLE_WINDOWS, which its owner installs
// (installTableWindowsFor).

#include "skat/engine/Skat.h"
#include "skat/ui/GenericView.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableBackground.h"
#include "skat/ui/TableButtons.h"
#include "skat/ui/TableControls.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableInputState.h"
#include "skat/ui/TableLayout.h"
#include "skat/ui/TablePress.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextPainter.h"
#include "skat/ui/TableViewHost.h"
#include "skat/ui/TableViews.h"
#include "skat/ui/UserActions.h"
#include "vordix/Hauptfenster.h"
#include "vordix/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FENSTER_SKAT;
class FENSTER_SKAT_CONTROLLER;
class MAIN_WINDOW_SHELL;
class SKATTISCH;
struct TABLE_DIALOGS;

// The transparent view over the whole client area.
class SKAT_OVERLAY_VIEW : public VORDIX_VIEW {
public:
    void draw(VORDIX_ZEICHENBEREICH& area) override;
    // The window whose overlay this is, set once it is built; nothing is
    // drawn before.
    void setHostWindow(FENSTER_SKAT* window) { hostWindow_ = window; }

private:
    FENSTER_SKAT* hostWindow_ = nullptr; // not owned
};

class FENSTER_SKAT_CONTROLLER : public GENERIC_CONTROLLER<FENSTER_SKAT>, public USER_ACTIONS {
public:
    // The user's actions become the human player's answers here, and
    // nowhere else (FensterSkatActions.cpp).
    void report(const UserAction& action) override;

    // True when the window shows a table.
    bool hasTable() const;
    bool isAnalysisShown() const;
    bool isCourseShown() const;
    void setAnalysisShown(bool shown);
    // Shows every seat's hand as the table holds it now.
    void updateView();
    // While the settlement's row of taken cards shows, no hand is drawn:
    // the row lies where the own hand does and the settlement's panel over
    // the side hands (a game cut short leaves cards in every hand).
    void hideHandsBehindSettlement();
    // The table asks the user for a card: the own hand takes input; hint is
    // the proposed card (none: 0).
    void beginCardChoice(CardId hint);
    // While the user plays every seat, the seat asked now is brought to the
    // bottom, so that the own hand is always the one to act with; at any
    // other table every seat goes back to its place. The controller is the
    // one writer of the faced seat.
    void faceActingSeat(int seat);
    int facedSeat() const { return faced_->seat(); }
    // The faced seat for those who read it on the table's threads (the table port).
    std::shared_ptr<const FacedSeat> facedSeatShared() const { return faced_; }
    // Where each seat sits on the screen now (outside a paint's snapshot).
    Seating seating() const;
    // The message box of the overlay; an empty text is ignored.
    void showOverlayMessage(const std::wstring& text, bool centred, bool second);
    void hideOverlayMessage();
    // The table asks the user to cut on the pile.
    void beginCut();

    // The skat (SkatHandling.cpp): the choice of skat or hand, the skat
    // shown and taken into the hand, two cards put away on its places.
    void beginSkatOrHand();
    void takeUpSkat(const SKAT& proposal);
    void beginDiscard();
    // Keys, and the regions of the table's press machine, while the user
    // chooses between the skat and a hand game and while putting away.
    void onSkatOrHandKey(int key);
    void addSkatOrHandRegions(std::vector<HitRegion>& regions);
    void onDiscardKey(int key);
    void addDiscardRegions(std::vector<HitRegion>& regions, std::shared_ptr<const TableSnapshot> shown);
    bool takesDiscardInput() const;
    // A skat place (0, 1) in window coordinates.
    RECTANGLE skatPlaceRect(int place) const;
    // The own hand shows no card that lies on a skat place.
    void hidePutAwayCards();
    bool putAway(CardId card);
    void takeBack(int place);

    // What the table expects of the user and what the user chose so far.
    // The controller is its only writer: the table's steps and the user's
    // actions change it through the methods below.
    const TableInputState& input() const { return input_; }
    // The window's input follows the table's request: a Kontra or Re that
    // never reached the table, and a card it never took, end with their
    // game, and only a card request lets the own hand take input.
    void followTableMode(InputMode mode);
    // A game's panel or dialog stands: what the table expects now.
    void setMode(InputMode mode);
    // The table took the user's card: it is no longer on its way.
    void ownCardTaken(CardId card);
    // A new deal: no card of the user's from the game before is on its way.
    void forgetOwnCard();
    void clearSkatPlaces() { input_.skatPlaces = SKAT(); }
    // The put-away cards fly to the declarer's pile: no input until they landed.
    void discardFlies();
    void discardLanded() { input_.discardFlying = false; }
    // No game goes on: the window expects nothing.
    void clearInput() { input_ = TableInputState{}; }
    // Sets the whole state at once: the table pictures and the tests stage
    // a position of the game with it.
    void stageInput(const TableInputState& staged) { input_ = staged; }

    // The overlay's message box (showOverlayMessage, hideOverlayMessage).
    const SeatText& overlayMessage() const { return overlayMessage_; }
    // The status text stands beside the table (the analysis shows it anyway).
    bool infoTextShown() const { return infoTextShown_; }
    void setInfoTextShown(bool shown) { infoTextShown_ = shown; }
    // The aids the user asked for; the window shows them where the game
    // allows (isAnalysisShown, isCourseShown, TableAids.h).
    bool analysisWanted() const { return analysisWanted_; }
    bool courseWanted() const { return courseWanted_; }
    bool allHandsOpen() const { return allHandsOpen_; }
    void setAnalysisWanted(bool wanted) { analysisWanted_ = wanted; }
    void setCourseWanted(bool wanted) { courseWanted_ = wanted; }
    void setAllHandsOpen(bool open) { allHandsOpen_ = open; }

private:
    // The table the window shows (its one read of the table server); null
    // without a window or a table.
    SKATTISCH* table() const;

    TableInputState input_;
    std::shared_ptr<FacedSeat> faced_ = std::make_shared<FacedSeat>();
    SeatText overlayMessage_;
    bool infoTextShown_ = false;
    bool analysisWanted_ = false;
    bool courseWanted_ = false;
    bool allHandsOpen_ = false;

    // The handler's steps (FensterSkatActions.cpp).
    void playOwnCard(const UserAction& action);
    void callKontra(bool re);
    void putAwayPair(const SKAT& pair);
    void takeCut(int value);
};

class FENSTER_SKAT : public VORDIX_HAUPTFENSTER,
                     public GENERIC_VIEW<FENSTER_SKAT_CONTROLLER, FENSTER_SKAT>,
                     public TABLE_VIEW_HOST,
                     public TABLE_DIALOG_HOST {
public:
    static constexpr int MAIN_WINDOW_FORM = 3;
    static constexpr int TUTOR_TEXT_CONTROL = 9;
    static constexpr int MIN_WIDTH = 800;
    static constexpr int MIN_HEIGHT = 600;
    static constexpr int MAX_WIDTH = 3000;
    static constexpr int MAX_HEIGHT = 2000;
    // Menu commands the table sends itself.
    static constexpr int COMMAND_TAKE_BACK = 480;   // Frei_undo
    static constexpr int COMMAND_SCORE_SHEET = 471; // Spi_liste
    static constexpr int COMMAND_LAST_TRICK = 474;  // Opt_stich
    static constexpr int MESSAGE_UNDO_REQUEST = 16;
    static constexpr int MESSAGE_RIGHT_PRESS = 17;
    // Below the own hand in the small layout: the line of the own role or game.
    static constexpr int OWN_LINE_ROOM = 24;
    // What keeps the side hands' fans from the panel in the corner above.
    static constexpr int SIDE_HAND_GAP = 4;
    // The height of the menu bar over the top of the client area in full screen.
    static constexpr int FULL_SCREEN_MENU_STRIP = 22;
    // The status box: what keeps it from the own hand and the left pile's
    // name, and the least it keeps of its size for two short lines.
    static constexpr int STATUS_BOX_GAP = 4;
    static constexpr int STATUS_BOX_MIN_WIDTH = 180;
    static constexpr int STATUS_BOX_MIN_HEIGHT = 60;

    explicit FENSTER_SKAT(MAIN_WINDOW_SHELL& shell);
    ~FENSTER_SKAT() override;

    // Builds the platform window with its menu, applies the landscape
    // layout and centres the window in the work area. Runs once.
    void create();
    // Runs when the window goes, before anything of it is taken down (the
    // table adapter detaches here).
    void whenGone(std::function<void()> done);

    // Framework window.
    void onMessage(VORDIX_MESSAGE& message) override;
    void paint(VORDIX_ZEICHENBEREICH& area) override;
    // View half (the window's own handler takes pointer and keys).
    void setPosition(std::int32_t, std::int32_t) override { }
    void redrawNow() override;
    void invalidate() override;
    void draw(VORDIX_ZEICHENBEREICH& area) override { paint(area); }
    void onMouse(VORDIX_MESSAGE&) override { }
    void onKey(VORDIX_MESSAGE&) override { }

    // What the views and the dialogs are given (TABLE_VIEW_HOST, TABLE_DIALOG_HOST).
    SKATTISCH* gameTable() const override;
    // With the Kontra or Re the user has called, which the table gets with
    // the user's next card.
    const TableSnapshot* shownTable(std::optional<TableSnapshot>& taken) const override;
    TableGeometry geometry() const override;
    const TableInputState& inputState() const override;
    bool sidePanelShown() const override;
    RECTANGLE openPanel() const override;
    RECTANGLE ownFanShown() const override;
    void repaint() override { invalidate(); }
    void repaintNow() override { redrawNow(); }
    void repaintOverlay() override;
    void repaintPart(const RECTANGLE& rect) override;
    void showNote(const std::wstring& text) override;
    void hideNote() override;
    void sleepMs(unsigned ms) override;

    // What the dialogs are given (TABLE_DIALOG_HOST).
    VORDIX_FENSTER* dialogParent() override { return this; }
    bool statusPanelBeside() const override;
    USER_ACTIONS& userActions() override { return *controller(); }

    void applyLayout(const TableLayout& layout);
    void prepareImages(TableLayout layout);
    // The image cache loaded its pictures: bind the take-back and hint
    // buttons and lay the table out again.
    void onCardSetChanged();
    // What takes a press of the left button on the table now, in order:
    // the icons along the edges, the trick piles, the start buttons, then
    // what the table expects of the user (FensterSkatInput.cpp).
    std::vector<HitRegion> hitRegions(SKATTISCH& table);
    // The settings were applied: the theme, the sorting and the names show
    // at once (FensterSkatPreferences.cpp).
    void preferencesChanged();
    // A player's own picture changed: the table background is painted anew.
    void seatPicturesChanged();

    // The screen was put into full screen (or out of it) from outside the
    // window: the table makes room for the menu bar over it.
    void fullScreenChanged(bool fullScreen);

    // Lays out the table's buttons and panels: which stand, with their
    // labels, Kontra's and Re's places. The paint draws them and the press
    // machine hit tests them as they are. readTable: the table changed (its
    // windows' steps, updateView, a new layout), it is read anew; else (a
    // repaint for what the user did) the last reading serves, so that a
    // click still reads the table once.
    void arrangeControls(bool readTable);

    // The seat the table highlights; -1 without a table.
    int activeSeat() const;
    // The client size as the platform reports it.
    RECTANGLE clientRect() const;
    const TablePlacement& placement() const { return placement_; }

    FENSTER_SKAT_CONTROLLER* windowController() const { return controller(); }
    // The views on the table and their controllers.
    TableViews& views() { return views_; }
    const TableViews& views() const { return views_; }
    // The two side hands show their backs or faces as the table and the
    // user's choice ask, and take the scale at which their fans fit beside
    // the middle of the table.
    void fitSideHands();
    // How often the table background was painted anew (it is cached).
    int backgroundPaints() const { return background_.paints(); }

    // The table's owner-drawn buttons.
    TableButtons& buttons() { return buttons_; }

    // Where a panel of the game (announcement, settlement, all passed)
    // stands: as its form places it, but in the small layout beside the
    // table's area, as far as the window allows.
    void placeTableDialog(VORDIX_DIALOG& dialog);
    // The table dialogs of a game (null before create).
    TABLE_DIALOGS* tableDialogs() const { return tableDialogs_.get(); }
    MAIN_WINDOW_SHELL& mainShell() { return shell_; }
    // The two put-away cards fly to the declarer's pile on the GUI thread;
    // done runs once they arrived.
    void animateDiscard(const SKAT& pair, std::function<void()> done);

    // What the overlay draws (also painted by tests straight into a bitmap).
    void paintOverlay(VORDIX_ZEICHENBEREICH& area);
    // After a paint, when something reads what was drawn where: adds the
    // card views and the menu bar and writes the record (DrawnElements.h).
    void recordDrawnViews();
    // Runs a paint with one snapshot of the table's state, which every
    // part of the paint reads (a paint inside it shares it).
    void paintWithTable(const std::function<void()>& paint);

    // The texts on the table: names, roles, balloons, the panel, the row
    // of taken cards and where Kontra and Re stand.
    TableTextPainter& texts() { return texts_; }
    // Rebuilds the status text beside the table and shows or hides it.
    void updateInfoText();

private:
    // The snapshot of the running paint (shownTable).
    const TableSnapshot* painted_ = nullptr;
    // Where the own hand's fan begins (TableGeometry::ownHandTop).
    int ownHandTop_ = 0;
    int ownHandTopWithSkat_ = 0;
    // The size of its cards (TableGeometry::ownCardWidth).
    int ownCardWidth_ = 0;
    int ownCardHeight_ = 0;

    void placeHandViews();
    // The whole client area and the overlay over it are painted anew.
    void updateWhole();
    // The skat choice's buttons keep above the own hand of a low window.
    void keepChoiceAboveHand();
    // The bulb, help and settings icons stand down the right edge while a
    // panel open over the table would cover their row.
    void keepIconsBesideOpenPanel();
    // The status text's box, in the corner left of the own hand.
    void placeStatusBox();
    // ---- Input (FensterSkatInput.cpp).
    void handleKey(VORDIX_MESSAGE& message, SKATTISCH& table);
    void toggleFullScreen();
    void sendCommand(int commandId);
    // A fresh score sheet, or the next game of the current one, as the
    // sheet stood at the press.
    void startList(const TableSnapshot& shown);
    // Return while no game runs presses the start button where it stands;
    // false when it does not.
    bool startByKey();

    MAIN_WINDOW_SHELL& shell_;
    const TableLayout small_ = smallLayout();
    const TableLayout landscape_ = landscapeLayout();
    // The layout in force, and where it puts the table's elements in the
    // client area.
    TableLayout currentLayout_ = landscape_;
    TablePlacement placement_;
    TableButtons buttons_{*this};
    // The buttons as last laid out, and the reading of the table they were
    // laid out from (none: no table).
    TableControlsLayout controls_;
    std::optional<TableSnapshot> controlsTable_;
    // Where the status text's control stands, and whether it shows.
    RECTANGLE tutorTextRect_;
    bool statusBoxShown_ = false;
    SKAT_OVERLAY_VIEW overlay_;
    TableBackground background_;
    std::unique_ptr<FENSTER_SKAT_CONTROLLER> ownedController_;
    bool isFullScreen_ = false;
    bool hookedImages_ = false; // the image cache calls onCardSetChanged
    std::vector<std::function<void()>> whenGone_;
    TABLE_PRESS press_;
    TableViews views_{*this, *this};
    TableTextPainter texts_{
        *this, buttons_, views_.handViews(), views_.handControllers(), views_.biddingController(), placement_};
    std::unique_ptr<TABLE_DIALOGS> tableDialogs_;
};
