/*
 * Shared helpers of the game-flow states and the factory that turns a state index into its state
 * object. Each helper forwards to the table, and when the table refuses (the loop was stopped or
 * no answer came) it sets next to STATE_STOP and returns false, so a state can simply return and
 * the game loop ends.
 */
#include "skat/engine/Ablaufzustand.h"

#include "skat/engine/TableServices.h"

#include <cassert>

ABLAUFZUSTAND::~ABLAUFZUSTAND() = default;

bool ABLAUFZUSTAND::report(TableEvent event)
{
    if (table.report(event))
        return true;
    // Set before returning, so a state that bails out at once ends the loop even if it had already
    // chosen another next state.
    next = STATE_STOP;
    return false;
}

bool ABLAUFZUSTAND::reportWithValue(TableEvent event, int value)
{
    if (table.reportWithValue(event, value))
        return true;
    next = STATE_STOP;
    return false;
}

bool ABLAUFZUSTAND::ask(PlayerRequest kind, Seat seat)
{
    assert(isValidSeat(seat) && "a state asks a seat that is none");
    // The table addresses players by slot, not by seat. Any resume result other than
    // RESUME_ANSWERED counts as no answer.
    if (table.askPlayer(kind, slotOfSeat(seat)) == VORDIX_IPC::RESUME_ANSWERED)
        return true;
    next = STATE_STOP;
    return false;
}

PLAYER_AKTION ABLAUFZUSTAND::answerOfSeat(Seat seat) const { return table.answerOf(slotOfSeat(seat)); }

// The index keeps where the exercise first left the stored play; every
// difference from it is reported.
bool ABLAUFZUSTAND::noteDeviation(int trick)
{
    // Outside an exercise nothing is tracked and play goes on.
    if (!state.modus.exerciseFlag())
        return true;
    state.modus.noteDeviation(trick);
    return report(STATUS_CHANGED);
}

std::unique_ptr<ABLAUFZUSTAND> createState(int index, SKATTISCH_SERVER& table)
{
    switch (index) {
    case STATE_ABHEBEN_UND_GEBEN: return std::make_unique<ZUSTAND_ABHEBEN_UND_GEBEN>(table);
    case STATE_REIZ_VORSCHLAG: return std::make_unique<ZUSTAND_REIZ_VORSCHLAG>(table);
    case STATE_REIZEN: return std::make_unique<ZUSTAND_REIZEN>(table);
    case STATE_EINGEPASST: return std::make_unique<ZUSTAND_EINGEPASST>(table);
    case STATE_SPIEL_ANSAGEN: return std::make_unique<ZUSTAND_SPIEL_ANSAGEN>(table);
    case STATE_RAMSCH_ANSAGEN: return std::make_unique<ZUSTAND_RAMSCH_ANSAGEN>(table);
    case STATE_KARTE_AUSSPIELEN: return std::make_unique<ZUSTAND_KARTE_AUSSPIELEN>(table);
    case STATE_STICH_ABLEGEN: return std::make_unique<ZUSTAND_STICH_ABLEGEN>(table);
    case STATE_ABRECHNUNG: return std::make_unique<ZUSTAND_ABRECHNUNG>(table);
    // Every index not listed, including out-of-range stored values, falls back to a new game
    // instead of failing.
    default: return std::make_unique<ZUSTAND_NEUES_SPIEL>(table);
    }
}
