// The game loop's step from one game-flow state to the next.

#include "skat/engine/Ablaufzustand.h"

#include <cassert>

int SKATTISCH_SERVER::runState(int index)
{
    std::unique_ptr<ABLAUFZUSTAND> state = changeState([&](TableState&) {
        std::unique_ptr<ABLAUFZUSTAND> entered = createState(index, *this);
        setCurrentIndex(index < STATE_NEUES_SPIEL || index > STATE_ABRECHNUNG ? STATE_NEUES_SPIEL : index);
        return entered;
    });
    // The settlement is saved once it is settled (ZUSTAND_ABRECHNUNG::run):
    // until then the saved game goes on from its last trick.
    if (!playsHeadless() && currentIndex() != STATE_ABRECHNUNG)
        saveRunningGame(currentIndex());
    if (stateHook_)
        stateHook_(currentIndex());
    state->run();
    const int next = state->nextState();
#ifndef NDEBUG
    // Outside the moment of dealing every card lies in exactly one place.
    assert(readState([](const TableState& shown) { return shown.cards.isConsistent(); })
           && "a game-flow state left the card state inconsistent");
#endif
    // The state ends outside the lock: an ending state waits for its
    // game-end work in its destructor.
    state.reset();
    return next;
}

int SKATTISCH_SERVER::runListEnd()
{
    changeState([this](TableState&) { setCurrentIndex(STATE_ABRECHNUNG); });
    ZUSTAND_LISTENENDE listEnd(*this);
    listEnd.run();
    return STATE_STOP;
}
