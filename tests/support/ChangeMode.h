#pragma once
// Puts a table's next-game mode into a state the game flow reaches only after
// many steps (an exercise that left its stored play in a given trick, a
// repeat): the whole record taken, changed and restored.

#include "skat/engine/Spielmodus.h"

#include <functional>

namespace testsupport {

inline void changeMode(SPIELMODUS& modus, const std::function<void(SPIELMODUS::Settings&)>& edit)
{
    SPIELMODUS::Settings settings = modus.settings();
    edit(settings);
    modus = SPIELMODUS(settings);
}

} // namespace testsupport
