/*
 * Reads the system's wall clock in whole milliseconds; resetting that clock can move results
 * backwards.
 */
#include "server/Clock.h"

#include <chrono>

namespace mirvo::server {

std::int64_t SystemClock::wallMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace mirvo::server
