#pragma once
// The dialogs the main game window shows during a game (the two
// announcement panels, the settlement and the all-passed notice), created
// once with the window and kept for its life, the bid-value calculator,
// the keys of the open panel, and the question before stopping a game.

#include "skat/engine/CardTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

class DIALOG_ABRECHNUNG;
class DIALOG_EINGEPASST;
class DIALOG_REIZWERTE_KALKULATOR;
class DIALOG_SPIEL_EINFACH;
class DIALOG_SPIEL_HAND;
class TABLE_DIALOG_HOST;
class VORDIX_DIALOG;
class VORDIX_FENSTER;
enum class TablePanel;

struct TABLE_DIALOGS {
    // cameOrWent is called after a panel showed or hid (once that event is
    // through, so that a panel closed by its answer has given it).
    TABLE_DIALOGS(VORDIX_FENSTER& parent, std::function<void()> cameOrWent);
    ~TABLE_DIALOGS();

    // Keys for the open table dialog (Left and Right choose the game, Up and
    // Down the Schneider and Schwarz boxes shown after the skat, Enter
    // confirms); true when one took the key.
    bool handleKey(int key);
    // The panel the table's layout asks for stands, if the table's step has
    // given it what it shows for that very request (its serial), placed
    // before it shows; every other panel goes without answering anything.
    void stand(TablePanel panel, std::uint32_t serial, const std::function<void(VORDIX_DIALOG&)>& place);
    // Opens the bid-value calculator (made on first use) with the hand.
    void openCalculator(CardSet hand);

    std::unique_ptr<DIALOG_SPIEL_EINFACH> announce;
    std::unique_ptr<DIALOG_SPIEL_HAND> announceHand;
    std::unique_ptr<DIALOG_ABRECHNUNG> settlement;
    std::unique_ptr<DIALOG_EINGEPASST> passed;
    std::unique_ptr<DIALOG_REIZWERTE_KALKULATOR> calculator;
    // A panel shown over a table that runs no game (the table's pictures and
    // tests that stage a moment): it stands as if the table asked for it.
    // Zero (TablePanel::None): the panels follow the table's requests.
    TablePanel staged{};
};

// Asks, over the host's window, before stopping in the middle of the game
// at its table; true when it may stop.
bool confirmQuit(TABLE_DIALOG_HOST* host);
// Commands the game window answers itself; true when handled.
bool handleTableCommand(int commandId, TABLE_DIALOG_HOST* host);
