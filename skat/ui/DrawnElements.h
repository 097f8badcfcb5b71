#pragma once
// What the game window drew where: the own hand's cards, the trick, the
// side hands, the panels, the name plates, the buttons and the row of taken
// cards, each with its kind and rectangle in client pixels. The window
// gathers them on every paint; the layout tests read them, and a window
// started with SKAT_LAYOUT_DUMP naming a file (or a folder) writes them
// there after each paint, for scripts that check the layout on a real
// screen. GUI thread only.

#include "vordix/Rectangle.h"

#include <string>
#include <vector>

struct DrawnElement {
    // "hand" (one card of the own hand), "trick", "side" (a side hand's
    // fan), "panel", "plate" (a name, role or caption), "balloon",
    // "button", "row" (a card of the settlement's row), "skat" (a skat
    // place's card), "table" (the felt the side hands keep on), "light"
    // (the lit part of the glow on the seat to act, named by its side).
    std::string kind;
    std::string name;
    // Upright; a card turned by angle degrees (counter-clockwise on the
    // screen) about the rectangle's middle.
    RECTANGLE rect;
    float angle = 0.0f;
};

class DrawnElements {
public:
    // The table's paint and the overlay's paint each note their own part.
    enum Pass { TABLE_PASS, OVERLAY_PASS, PASS_COUNT };

    // The window's recorder: null unless something reads it (the dump's
    // file is named, or a test asked for it).
    static DrawnElements* active();
    // Tests: gather without writing a file.
    static void enableForTests(bool on);

    void beginPass(Pass pass);
    void note(const char* kind, std::string name, const RECTANGLE& rect);
    // Elements the window knows without painting them itself (the card
    // views, the menu bar), replaced as a whole before each write.
    void setViews(std::vector<DrawnElement> views) { views_ = std::move(views); }

    // Every element of the last paints.
    std::vector<DrawnElement> all() const;
    // With a file named: writes "screen", "window" and "client" lines and
    // one line per element ("kind name x y width height angle", the
    // client's coordinates), replacing the file at once. A name ending in
    // '/' names a folder: each record unlike the one before goes to a new
    // file there, 000001.txt, 000002.txt, ...
    void write(const RECTANGLE& screen, const RECTANGLE& window, const RECTANGLE& client);

private:
    std::string file_;
    Pass current_ = TABLE_PASS;
    std::vector<DrawnElement> passes_[PASS_COUNT];
    std::vector<DrawnElement> views_;
    std::string written_;
    int writes_ = 0;
};

// Notes an element when something reads them (nothing is done otherwise).
void noteDrawn(const char* kind, const std::string& name, const RECTANGLE& rect);
void noteDrawn(const char* kind, const std::wstring& name, const RECTANGLE& rect);
