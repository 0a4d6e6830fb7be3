/*
 * Reads time from the std::chrono clocks and hands out one clock for the whole program.
 */
#include "engine/Clock.h"

#include <chrono>

namespace mirvo {
namespace {

// Not owned; while null, clock() falls back to its own static SystemClock.
Clock* installed = nullptr;

} // namespace

double SystemClock::steadySeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::wallMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Clock& clock() {
    static SystemClock system;
    return installed ? *installed : system;
}

void setClock(Clock* clock) {
    installed = clock;
}

} // namespace mirvo
