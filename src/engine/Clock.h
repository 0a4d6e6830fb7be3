#pragma once

#include <cstdint>

namespace mirvo {

/// The one source of time for the game. The host uses the system's; tests and the driver step their own.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds on a steady clock, from an arbitrary start.
    virtual double steadySeconds() const = 0;
    /// Milliseconds since 1970 on the wall clock.
    virtual std::int64_t wallMilliseconds() const = 0;

    std::int64_t wallSeconds() const { return wallMilliseconds() / 1000; }
};

class SystemClock final : public Clock {
public:
    double steadySeconds() const override;
    std::int64_t wallMilliseconds() const override;
};

/// A clock that moves only when told to.
class SteppedClock final : public Clock {
public:
    explicit SteppedClock(std::int64_t startWallMilliseconds = 1'700'000'000'000)
        : m_startWall(startWallMilliseconds) {}
    void advance(double seconds) { m_steady += seconds; }
    double steadySeconds() const override { return m_steady; }
    std::int64_t wallMilliseconds() const override {
        return m_startWall + static_cast<std::int64_t>(m_steady * 1000.0);
    }

private:
    std::int64_t m_startWall;
    double m_steady = 0;
};

/// The clock in use: the system's unless another was installed.
Clock& clock();
/// Installs a clock that outlives its use; null goes back to the system's.
void setClock(Clock* clock);

} // namespace mirvo
