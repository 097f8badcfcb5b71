/*
 * Hands out the pointer clock through a replaceable function pointer.
 */
#include "vordix/windows/PointerClock.h"

#include <QElapsedTimer>

namespace vordix {

namespace {

std::int64_t steadyMs()
{
    // Started on the first call, so the default clock counts from then.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

PointerClock clock_ = steadyMs;

} // namespace

std::int64_t pointerClockMs() { return clock_(); }

void setPointerClock(PointerClock clock) { clock_ = clock ? clock : steadyMs; }

} // namespace vordix
