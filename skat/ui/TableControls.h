#pragma once
// Which of the game table's owner-drawn buttons stand at one moment of the
// game, with what label, and whether they take a press, and which of the
// game's panels is open over the table. It follows from
// the table's state (a snapshot), what the window expects of the user and
// a few facts of the window; the window lays it out whenever the table or
// the window changes, writes it into its buttons, and then paints and hit
// tests only what it says. Pure values: it can be checked without a window.

#include "skat/ui/TableInputState.h"
#include "skat/ui/TableLayout.h"

#include <array>
#include <cstdint>
#include <string>

class PLAYER;
class TableSnapshot;

// What the window knows beside the table's state and the input state.
struct ControlFacts {
    // The human player the table waits for now (null: none).
    const PLAYER* awaitedHuman = nullptr;
    bool courseWanted = false;
    LayoutKind kind = LayoutKind::Landscape;
    // False while the table server holds back what the table shows: the
    // buttons over the cards (Kontra, Re, the start buttons) stand down.
    bool displayActive = true;
    // No game runs: the start buttons stand; continues names the first
    // "Fortsetzen" instead of "Neues Spiel".
    bool startButtons = false;
    bool continues = false;
};

// The panels a game opens over the table, one at a time, each while the
// table asks the user what it answers.
enum class TablePanel { None, Announce, AnnounceHand, Settlement, Passed };

struct ShownButton {
    bool shown = false;
    bool enabled = true;
    std::wstring label; // empty: a picture alone
};

struct TableControlsLayout {
    std::array<ShownButton, TABLE_BUTTON_COUNT> buttons{};
    // The skat lies face down in the middle.
    bool skatLies = false;
    // The panel that stands and the serial of the request it answers.
    TablePanel panel = TablePanel::None;
    std::uint32_t panelSerial = 0;

    bool shows(int index) const { return buttons[static_cast<std::size_t>(index)].shown; }
};

// table: null without a table (then only the icons and the start buttons
// can stand). The snapshot counts the user's own Kontra or Re as called.
TableControlsLayout layOutControls(const TableSnapshot* table, const TableInputState& input, const ControlFacts& facts);
