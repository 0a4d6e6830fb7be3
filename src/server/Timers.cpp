/*
 * Pending actions wait in a map ordered by time, then id; a second map from id to time lets cancel
 * rebuild that key, so both change together.
 */
#include "server/Timers.h"

namespace mirvo::server {

Timers::Id Timers::at(std::int64_t wallMilliseconds, std::function<void()> action) {
    const Id id = m_nextId++;
    m_queue.emplace(std::pair(wallMilliseconds, id), std::move(action));
    m_times.emplace(id, wallMilliseconds);
    return id;
}

void Timers::cancel(Id id) {
    const auto found = m_times.find(id);
    if (found != m_times.end()) {
        m_queue.erase(std::pair(found->second, id));
        m_times.erase(found);
    }
}

void Timers::runDue(std::int64_t nowMilliseconds) {
    while (!m_queue.empty() && m_queue.begin()->first.first <= nowMilliseconds) {
        // Leaves both maps before it runs, so the action may add timers or cancel its own id
        // without disturbing the loop.
        auto node = m_queue.extract(m_queue.begin());
        m_times.erase(node.key().second);
        node.mapped()();
    }
}

std::optional<std::int64_t> Timers::nextDue() const {
    if (m_queue.empty()) {
        return std::nullopt;
    }
    return m_queue.begin()->first.first;
}

} // namespace mirvo::server
