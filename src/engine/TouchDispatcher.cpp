/*
 * Decides which listeners hear a touch and passes its phases on to them. A begin is offered along
 * the list from ordered() by walkOffers(), and the listeners whose onBegan accepts it are stored
 * as a claim under the touch's id. Later phases go straight to that claim, with no new look at
 * order or position, until an end or a cancel drops it. Handlers may change listeners and claims
 * while they run, so delivery works on copies and checks that a listener is still registered
 * before calling it.
 */
#include "engine/TouchDispatcher.h"

#include "engine/Node.h"

#include <algorithm>
#include <unordered_map>

namespace mirvo {

void TouchDispatcher::addListener(std::shared_ptr<TouchListener> listener, Node* node) {
    // The flag keeps a listener from being listed twice, which would make it hear a touch twice;
    // adding it again is ignored, even with another node.
    if (!listener || listener->m_registered) {
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    listener->m_registered = true;
    m_listeners.push_back(std::move(listener));
}

void TouchDispatcher::addListener(std::shared_ptr<TouchListener> listener, int fixedPriority) {
    if (!listener || listener->m_registered) {
        return;
    }
    listener->m_node = nullptr;
    // Zero becomes one, so a fixed priority is either negative, before the scene's listeners, or
    // positive, after them.
    listener->m_fixedPriority = fixedPriority == 0 ? 1 : fixedPriority;
    listener->m_registered = true;
    m_listeners.push_back(std::move(listener));
}

void TouchDispatcher::removeListener(const TouchListener* listener) {
    std::erase_if(m_listeners, [listener](const auto& registered) {
        if (registered.get() != listener) {
            return false;
        }
        // A claim or a walk in progress may still hold the listener; the cleared flag is what
        // makes them skip it.
        registered->m_registered = false;
        return true;
    });
}

void TouchDispatcher::removeListenersFor(const Node* node) {
    if (!node) {
        return;
    }
    std::erase_if(m_listeners, [node](const auto& registered) {
        if (registered->m_node != node) {
            return false;
        }
        registered->m_registered = false;
        // Cleared because claims can keep the listener alive after its node has gone.
        registered->m_node = nullptr;
        return true;
    });
}

void TouchDispatcher::removeAll() {
    for (const auto& listener : m_listeners) {
        listener->m_registered = false;
    }
    m_listeners.clear();
}

std::size_t TouchDispatcher::listenerCount() const {
    return m_listeners.size();
}

// Gives negative priorities, then the scene's listeners, then the rest: -5, -1, scene, 1, 3. Equal
// priorities keep the order of registration. Without a scene, or for nodes its walk does not
// reach, node listeners are left out.
std::vector<std::shared_ptr<TouchListener>> TouchDispatcher::ordered(Node* scene) const {
    std::vector<std::shared_ptr<TouchListener>> before, after, graph;
    std::unordered_map<const Node*, std::vector<std::shared_ptr<TouchListener>>> byNode;
    for (const auto& listener : m_listeners) {
        if (listener->m_node) {
            byNode[listener->m_node].push_back(listener);
        } else if (listener->m_fixedPriority < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    const auto byPriority = [](const auto& a, const auto& b) { return a->m_fixedPriority < b->m_fixedPriority; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (scene && !byNode.empty()) {
        // The drawing order, global z first; what is drawn last hears first.
        std::vector<Node*> drawn;
        std::unordered_map<const Node*, bool> precedes;
        for (const auto& [node, listeners] : byNode) {
            // One such listener is enough to move all the listeners of its node ahead of the
            // descendants.
            precedes[node] = std::any_of(listeners.begin(), listeners.end(),
                                         [](const auto& listener) { return listener->m_precedesDescendants; });
        }
        // The list is read backwards below, so a node recorded later hears earlier; the second
        // callback records those that must come before their descendants.
        scene->walkInDrawingOrder(
            [&](Node& node) {
                if (byNode.count(&node) && !precedes[&node]) {
                    drawn.push_back(&node);
                }
            },
            [&](Node& node) {
                if (byNode.count(&node) && precedes[&node]) {
                    drawn.push_back(&node);
                }
            });
        // Stable, so that nodes of equal global z keep the order of the walk.
        std::stable_sort(drawn.begin(), drawn.end(), [](Node* a, Node* b) { return a->globalZ() < b->globalZ(); });
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            const auto& listeners = byNode[*it];
            graph.insert(graph.end(), listeners.begin(), listeners.end());
        }
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// Asks the ancestors only, not the node itself: one ancestor that refuses the point is enough to
// keep the touch out.
bool TouchDispatcher::reachable(const Node& node, Vec2 location) {
    for (const Node* ancestor = node.parent(); ancestor; ancestor = ancestor->parent()) {
        if (!ancestor->passesTouchesAt(location)) {
            return false;
        }
    }
    return true;
}

// Shared by began(), where `claims` runs the handlers, and offeredAt(), where it only answers for
// them. Without a swallowing claim the walk goes on to the end, so several listeners can claim one
// touch.
void TouchDispatcher::walkOffers(Vec2 location, Node* scene, const std::function<bool(const Offer&)>& claims) const {
    // A swallowing listener that hears before its node's descendants still lets them have the touch.
    const Node* swallowedAfter = nullptr;
    const auto inside = [](const Node* node, const Node* ancestor) {
        for (; node; node = node->parent()) {
            if (node == ancestor) {
                return true;
            }
        }
        return false;
    };
    for (const auto& listener : ordered(scene)) {
        // The search starts at the listener's parent, so another listener on the swallowing node
        // itself does not pass. The first listener from outside ends the walk; one with a fixed
        // priority has no node and counts as outside.
        if (swallowedAfter && !inside(listener->m_node ? listener->m_node->parent() : nullptr, swallowedAfter)) {
            break;
        }
        // Tested at each listener's turn, since an earlier handler may have removed or disabled
        // it.
        if (!listener->m_registered || !listener->m_enabled || !listener->onBegan) {
            continue;
        }
        if (const Node* node = listener->m_node; node && (!node->isRunning() || !reachable(*node, location))) {
            continue;
        }
        if (claims(listener) && listener->m_swallow) {
            if (!listener->m_precedesDescendants || !listener->m_node) {
                break;
            }
            // The first such node stays the limit: a swallowing list nested in another does not
            // narrow it.
            if (!swallowedAfter) {
                swallowedAfter = listener->m_node;
            }
        }
    }
}

void TouchDispatcher::began(Touch touch, Node* scene) {
    Claim claim{touch, {}};
    walkOffers(touch.location, scene, [&](const Offer& listener) {
        const Handle<Node> keep = listener->m_node ? listener->m_node->handle() : nullptr;
        // A copy, so that a handler which replaces its listener's onBegan does not destroy the
        // function being run.
        const auto onBegan = listener->onBegan;
        if (!onBegan(touch)) {
            return false;
        }
        claim.listeners.push_back(listener);
        return true;
    });
    // Stored after the walk, so holds() and claimantCount() do not show the new touch to onBegan
    // handlers. A touch nobody claims leaves no entry, and its later phases are ignored.
    if (!claim.listeners.empty()) {
        m_claims[touch.id] = std::move(claim);
    }
}

// Lists each listener the touch would be offered to, including those for which `takes` says no,
// without calling onBegan.
std::vector<const TouchListener*>
TouchDispatcher::offeredAt(Vec2 location, Node* scene, const std::function<bool(const TouchListener&)>& takes) const {
    std::vector<const TouchListener*> offered;
    walkOffers(location, scene, [&](const Offer& listener) {
        offered.push_back(listener.get());
        return takes(*listener);
    });
    return offered;
}

bool TouchDispatcher::holds(int id, const TouchListener* listener) const {
    const auto found = m_claims.find(id);
    return found != m_claims.end() && std::any_of(found->second.listeners.begin(), found->second.listeners.end(),
                                                  [listener](const auto& held) { return held.get() == listener; });
}

void TouchDispatcher::dispatch(TouchPhase phase, int id, Vec2 location, Node* scene) {
    if (phase == TouchPhase::Began) {
        if (m_claims.count(id)) {
            // A begin without the end of the previous touch of this finger: end that one first.
            dispatch(TouchPhase::Cancelled, id, m_claims[id].touch.location, scene);
        }
        began(Touch{id, location, location, location}, scene);
        return;
    }
    const auto found = m_claims.find(id);
    if (found == m_claims.end()) {
        return;
    }
    Touch& stored = found->second.touch;
    // Shifted before the new location is stored: a move from 10 to 15 gives handlers a previous 10
    // and a current 15.
    stored.previousLocation = stored.location;
    stored.location = location;
    // The touch and the listeners are copied because a handler may call takeOver() or cancelAll(),
    // which change or erase the claim.
    const Touch touch = stored;
    const auto listeners = found->second.listeners;
    // The claim is dropped after the handlers, so that an ending handler can still see who else holds the touch.
    struct DropClaim {
        TouchDispatcher& dispatcher;
        int id;
        bool drop;
        ~DropClaim() {
            if (drop) {
                dispatcher.m_claims.erase(id);
            }
        }
    } dropClaim{*this, id, phase != TouchPhase::Moved};
    for (const auto& listener : listeners) {
        // An earlier handler in this loop may have removed the listener.
        if (!listener->m_registered) {
            continue;
        }
        Handle<Node> keep = listener->m_node ? listener->m_node->handle() : nullptr;
        const auto handler = phase == TouchPhase::Moved   ? listener->onMoved
                             : phase == TouchPhase::Ended ? listener->onEnded
                                                          : listener->onCancelled;
        if (handler) {
            handler(touch);
        }
    }
}

std::size_t TouchDispatcher::claimantCount(int id) const {
    const auto found = m_claims.find(id);
    return found == m_claims.end() ? 0 : found->second.listeners.size();
}

void TouchDispatcher::takeOver(int id, const TouchListener* keeper) {
    const auto found = m_claims.find(id);
    if (found == m_claims.end()) {
        return;
    }
    const Touch touch = found->second.touch;
    std::vector<std::shared_ptr<TouchListener>> others;
    // The claim is cut down to the keeper before any onCancelled runs, so the handlers already see
    // the others as no longer holding the touch. A keeper that is not among the claimants leaves
    // the list empty and everyone cancelled.
    std::erase_if(found->second.listeners, [&](const auto& listener) {
        if (listener.get() == keeper) {
            return false;
        }
        others.push_back(listener);
        return true;
    });
    for (const auto& listener : others) {
        if (listener->m_registered && listener->onCancelled) {
            Handle<Node> keep = listener->m_node ? listener->m_node->handle() : nullptr;
            const auto handler = listener->onCancelled;
            handler(touch);
        }
    }
}

void TouchDispatcher::cancelAll() {
    // Collected first, as each dispatch erases its claim and would upset a walk over m_claims. The
    // null scene does no harm, since only a begin uses it.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, claim] : m_claims) {
        active.emplace_back(id, claim.touch.location);
    }
    for (const auto& [id, location] : active) {
        dispatch(TouchPhase::Cancelled, id, location, nullptr);
    }
}

} // namespace mirvo
