#pragma once

#include "engine/Geometry.h"

#include <functional>
#include <memory>

namespace mirvo {

class Node;

/// One finger (or the mouse), in design points, y upwards.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Hears touches one at a time. A listener that returns true from onBegan claims the touch and then hears its
/// moves and its end; one that also swallows keeps the touch from every listener after it.
class TouchListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool swallowsTouches() const { return m_swallow; }
    /// Hears touches before the node's descendants rather than after them, as a scrolling list does so that it can
    /// take a drag over from the buttons on it.
    void setPrecedesDescendants(bool precedes) { m_precedesDescendants = precedes; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    /// The node whose place in the drawing order ranks the listener, or null for a fixed priority.
    Node* node() const { return m_node; }
    int fixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }

private:
    friend class TouchDispatcher;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    bool m_swallow = false;
    bool m_precedesDescendants = false;
    bool m_enabled = true;
    bool m_registered = false;
};

} // namespace mirvo
