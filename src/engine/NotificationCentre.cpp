/*
 * Keeps a list of observers under each name and, on a post, calls the live ones before returning.
 * Ending an observation just clears a bool shared with its list entry, so lists are not changed
 * under a running delivery; the dead entry waits for the next post of that name to sweep it out.
 * Subscription clears the flag for observe(), and the remove methods clear it by owner for
 * addObserver().
 */
#include "engine/NotificationCentre.h"

#include <algorithm>

namespace mirvo {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Replacing the flag without ending it would leave the old callback live with nothing able
        // to stop it.
        end();
        m_alive = std::move(other.m_alive);
    }
    return *this;
}

void Subscription::end() {
    if (m_alive) {
        *m_alive = false;
        m_alive.reset();
    }
}

Subscription NotificationCentre::observe(const std::string& name, Callback callback) {
    auto alive = std::make_shared<bool>(true);
    // The null owner puts this entry beyond both remove methods, which leaves the Subscription to
    // end it.
    m_observers[name].push_back({nullptr, alive, std::move(callback)});
    return Subscription(std::move(alive));
}

void NotificationCentre::addObserver(const void* owner, const std::string& name, Callback callback) {
    m_observers[name].push_back({owner, std::make_shared<bool>(true), std::move(callback)});
}

void NotificationCentre::removeObserver(const void* owner, const std::string& name) {
    const auto found = m_observers.find(name);
    if (found == m_observers.end()) {
        return;
    }
    for (auto& observer : found->second) {
        if (observer.owner == owner && owner) {
            *observer.alive = false;
        }
    }
}

void NotificationCentre::removeAllObservers(const void* owner) {
    if (!owner) {
        return;
    }
    for (auto& [name, observers] : m_observers) {
        for (auto& observer : observers) {
            if (observer.owner == owner) {
                *observer.alive = false;
            }
        }
    }
}

void NotificationCentre::post(const std::string& name, const Value& object) {
    auto found = m_observers.find(name);
    if (found == m_observers.end()) {
        return;
    }
    // A nested post may sweep the same list, which is harmless because the outer loop walks its
    // own copy. The copies share the flags, so an observer ended by an earlier callback is
    // skipped.
    std::erase_if(found->second, [](const Observer& observer) { return !*observer.alive; });
    // A copy, so that observers may come and go during the delivery; each is asked again whether it still listens.
    const std::vector<Observer> observers = found->second;
    for (const Observer& observer : observers) {
        if (*observer.alive) {
            observer.callback(object);
        }
    }
}

std::size_t NotificationCentre::observerCount(const std::string& name) const {
    const auto found = m_observers.find(name);
    if (found == m_observers.end()) {
        return 0;
    }
    // Ended entries may still be waiting for a sweep, so the list's size would count too many.
    return static_cast<std::size_t>(std::count_if(found->second.begin(), found->second.end(),
                                                  [](const Observer& observer) { return *observer.alive; }));
}

} // namespace mirvo
