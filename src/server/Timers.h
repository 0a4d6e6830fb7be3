#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace mirvo::server {

/// Actions due at a time of the server's clock. They run when the loop finds them due, so that a stepped
/// clock decides when a heartbeat or a stamina point comes, not the wall.
class Timers {
public:
    using Id = std::uint64_t;

    /// Runs `action` once the clock reads `wallMilliseconds` or later.
    Id at(std::int64_t wallMilliseconds, std::function<void()> action);
    void cancel(Id id);

    /// Runs every action that is due at `nowMilliseconds`, in order of their times, including those that a
    /// running action adds for a time already due.
    void runDue(std::int64_t nowMilliseconds);
    std::optional<std::int64_t> nextDue() const;

private:
    std::map<std::pair<std::int64_t, Id>, std::function<void()>> m_queue;
    std::map<Id, std::int64_t> m_times;
    Id m_nextId = 1;
};

/// A timer that is cancelled when its owner goes.
class Timer {
public:
    Timer() = default;
    Timer(Timers& timers, Timers::Id id) : m_timers(&timers), m_id(id) {}
    Timer(Timer&& other) noexcept : m_timers(other.m_timers), m_id(std::exchange(other.m_id, 0)) {}
    Timer& operator=(Timer&& other) noexcept {
        if (this != &other) {
            cancel();
            m_timers = other.m_timers;
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ~Timer() { cancel(); }

    void cancel() {
        if (m_timers && m_id) {
            m_timers->cancel(std::exchange(m_id, 0));
        }
    }

private:
    Timers* m_timers = nullptr;
    Timers::Id m_id = 0;
};

} // namespace mirvo::server
