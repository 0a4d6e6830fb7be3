#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mirvo {

/// Calls functions after a time or at intervals, keyed by a target and a name. Nodes use it through their own
/// schedule calls; any other object may be a target too, and then runs from the moment it is scheduled.
class Scheduler {
public:
    using Callback = std::function<void(float seconds)>;
    static constexpr int kForever = -1;

    /// Calls `callback` every `interval` seconds (0: once a frame), `times` times in all. The first call comes
    /// after `delay`, or after one interval when there is no delay. A schedule that is already pending for this
    /// target and key is left as it is.
    void schedule(const void* target, const std::string& key, Callback callback, float interval, int times = kForever,
                  float delay = 0);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;

    /// A paused target's schedules neither run nor count time.
    void pause(const void* target);
    void resume(const void* target);
    bool isPaused(const void* target) const { return m_paused.count(target) != 0; }

    void update(float seconds);

private:
    struct Entry {
        const void* target;
        std::string key;
        Callback callback;
        double interval;
        int remaining;
        double nextAt;
        double clock = 0;
        bool alive = true;
    };
    using Key = std::pair<const void*, std::string>;

    void fire(Entry& entry, float seconds);

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::map<Key, std::shared_ptr<Entry>> m_byKey;
    std::set<const void*> m_paused;
};

} // namespace mirvo
