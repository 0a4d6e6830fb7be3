#pragma once

#include "engine/Touch.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace mirvo {

/// Hands each touch to the listeners in turn: first those of fixed negative priority (lowest first), then those
/// of nodes on the stage in reverse drawing order (what is drawn on top hears first), then those of fixed positive
/// priority.
class TouchDispatcher {
public:
    /// A listener ranked by the node's place in the drawing order; it hears nothing while the node is off the stage.
    void addListener(std::shared_ptr<TouchListener> listener, Node* node);
    /// A listener with a fixed rank (not 0).
    void addListener(std::shared_ptr<TouchListener> listener, int fixedPriority);
    void removeListener(const TouchListener* listener);
    void removeListenersFor(const Node* node);
    /// Every listener now registered; those added later, also during the current touch, stay.
    void removeAll();
    std::size_t listenerCount() const;

    /// Delivers one touch event. `scene` is the running scene, which sets the drawing order.
    void dispatch(TouchPhase phase, int id, Vec2 location, Node* scene);
    /// Ends every claimed touch with a cancel, as when the game goes to the background.
    void cancelAll();
    bool isTouchActive(int id) const { return m_claims.count(id) != 0; }
    /// How many listeners hold the touch.
    std::size_t claimantCount(int id) const;
    /// Cancels the touch for every other listener that claimed it, as when a list starts to scroll under a button.
    void takeOver(int id, const TouchListener* keeper);
    /// Whether the listener holds the touch.
    bool holds(int id, const TouchListener* listener) const;

    /// The listeners that a touch beginning at `location` would be offered to, in order, without offering it to
    /// any: `takes` says whether a listener would claim it, and a swallowing one that would ends the list as it
    /// ends a real touch's way. What keys and the mouse wheel reach is found so, and only that.
    std::vector<const TouchListener*> offeredAt(Vec2 location, Node* scene,
                                                const std::function<bool(const TouchListener&)>& takes) const;

private:
    struct Claim {
        Touch touch;
        std::vector<std::shared_ptr<TouchListener>> listeners;
    };
    using Offer = std::shared_ptr<TouchListener>;
    std::vector<Offer> ordered(Node* scene) const;
    /// Offers a touch at the location to each listener in turn, as far as the answers of `claims` let it go.
    void walkOffers(Vec2 location, Node* scene, const std::function<bool(const Offer&)>& claims) const;
    void began(Touch touch, Node* scene);
    static bool reachable(const Node& node, Vec2 location);

    std::vector<std::shared_ptr<TouchListener>> m_listeners;
    std::map<int, Claim> m_claims;
};

} // namespace mirvo
