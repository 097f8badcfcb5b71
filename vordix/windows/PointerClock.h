#pragma once
// The milliseconds by which the pointer's rules tell a press that comes
// too soon (after a dialog showed, with the pointer leaving a popup) from
// one aimed later: a steady clock, which tests replace by their own.

#include <cstdint>

namespace vordix {

using PointerClock = std::int64_t (*)();

std::int64_t pointerClockMs();
// Null puts the steady clock back.
void setPointerClock(PointerClock clock);

} // namespace vordix
