/*
 * Runs timed callbacks from entries that are held twice: in a list that update() walks and in a
 * map that finds them by target and key. Cancelling takes an entry out of the map and marks it
 * dead; the list drops it only at the end of update(). Callbacks may therefore schedule and cancel
 * freely while the walk goes on.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace mirvo {

void Scheduler::schedule(const void* target, const std::string& key, Callback callback, float interval, int times,
                         float delay) {
    if (times == 0 || !callback) {
        return;
    }
    Key lookup{target, key};
    if (const auto found = m_byKey.find(lookup); found != m_byKey.end() && found->second->alive) {
        return;
    }
    const double safeInterval = std::max(0.0f, interval);
    // With a delay of 2 and an interval of 0.5 the calls fall at 2, 2.5 and 3 on the entry's own
    // clock.
    auto entry = std::make_shared<Entry>(Entry{target, key, std::move(callback), safeInterval, times,
                                               delay > 0 ? static_cast<double>(delay) : safeInterval});
    m_byKey[std::move(lookup)] = entry;
    m_entries.push_back(std::move(entry));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    const auto found = m_byKey.find({target, key});
    if (found == m_byKey.end()) {
        return;
    }
    found->second->alive = false;
    m_byKey.erase(found);
}

void Scheduler::unscheduleAll(const void* target) {
    // Keys sort by target first, so one target's entries lie side by side and the walk stops at
    // the first foreign one.
    for (auto it = m_byKey.lower_bound({target, std::string()}); it != m_byKey.end() && it->first.first == target;) {
        it->second->alive = false;
        it = m_byKey.erase(it);
    }
    // The pause goes too, so anything scheduled later for this target runs at once.
    m_paused.erase(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return m_byKey.count({target, key}) != 0;
}

void Scheduler::pause(const void* target) {
    m_paused.insert(target);
}

void Scheduler::resume(const void* target) {
    m_paused.erase(target);
}

void Scheduler::fire(Entry& entry, float seconds) {
    // The last call leaves the map before the callback runs, so that the callback can schedule the
    // same key again. A negative count is never lowered and so never runs out.
    if (entry.remaining > 0 && --entry.remaining == 0) {
        entry.alive = false;
        if (const auto found = m_byKey.find({entry.target, entry.key});
            found != m_byKey.end() && found->second.get() == &entry) {
            m_byKey.erase(found);
        }
    }
    // The callback may end this schedule or start another under the same key; the copy keeps it alive.
    const Callback callback = entry.callback;
    callback(seconds);
}

void Scheduler::update(float seconds) {
    // The copy keeps the walk valid when a callback adds entries; those get their first time step
    // in the next update.
    const auto snapshot = m_entries;
    for (const auto& entry : snapshot) {
        if (!entry->alive || isPaused(entry->target)) {
            continue;
        }
        entry->clock += seconds;
        // A zero interval would never move nextAt past the clock in the loop below, so it gets one
        // call with the whole frame's time.
        if (entry->interval <= 0 && entry->clock >= entry->nextAt) {
            fire(*entry, seconds);
            continue;
        }
        // Several calls in one frame when the interval is shorter than the frame; the times add up without drift.
        while (entry->alive && !isPaused(entry->target) && entry->clock >= entry->nextAt) {
            // An interval of 0.25 and a first frame of 0.6 give two calls and leave nextAt at
            // 0.75; the spare 0.1 counts towards the third.
            entry->nextAt += entry->interval;
            fire(*entry, static_cast<float>(entry->interval));
        }
    }
    std::erase_if(m_entries, [](const auto& entry) { return !entry->alive; });
}

} // namespace mirvo
