#pragma once

#include <cstdint>

namespace mirvo::server {

/// Where the server takes the time from. Standing alone it follows the system's wall clock; inside the
/// game, and under the driver, it follows the game's own clock, so that a stepped clock steps the server too.
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since 1970.
    virtual std::int64_t wallMilliseconds() const = 0;

    std::int64_t wallSeconds() const { return wallMilliseconds() / 1000; }
};

class SystemClock final : public Clock {
public:
    std::int64_t wallMilliseconds() const override;
};

} // namespace mirvo::server
