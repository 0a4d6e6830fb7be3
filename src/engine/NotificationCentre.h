#pragma once

#include "engine/Singleton.h"
#include "tables/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mirvo {

class NotificationCentre;

/// An observation that ends when this object goes, or on end().
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : m_alive(std::move(other.m_alive)) {}
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { end(); }

    void end();
    bool isActive() const { return m_alive && *m_alive; }

private:
    friend class NotificationCentre;
    explicit Subscription(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    std::shared_ptr<bool> m_alive;
};

/// Named notifications, delivered at once to every observer of the name, in the order they began to observe.
/// Observers may come and go, and post again, while a notification is delivered; those that come during a post
/// hear the next one.
class NotificationCentre : public Singleton<NotificationCentre> {
public:
    using Callback = std::function<void(const Value& object)>;

    [[nodiscard]] Subscription observe(const std::string& name, Callback callback);
    /// An observation that lasts until removeObserver() for the same owner.
    void addObserver(const void* owner, const std::string& name, Callback callback);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);

    void post(const std::string& name, const Value& object = {});
    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* owner;
        std::shared_ptr<bool> alive;
        Callback callback;
    };
    std::map<std::string, std::vector<Observer>> m_observers;
};

} // namespace mirvo
