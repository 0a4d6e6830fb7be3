/*
 * Implements the scene tree: who owns whom, where each node lies, when it runs and in what order
 * it is drawn. Parents hold their children by counted handles, while the link back to the parent
 * is a plain pointer that has to be cleared whenever a child is let go. Actions, schedules and
 * touch listeners live in the Director's services, keyed by the node; onEnter() and onExit()
 * resume and pause the first two, and cleanup() or the destructor ends all three. Drawing and
 * walking share one order, built from local z, arrival and the shades.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/Touch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cxxabi.h>
#include <numbers>
#include <typeinfo>
#include <utility>

namespace mirvo {
namespace {

std::atomic<std::size_t> liveNodes{0};

/// The smallest upright rectangle around a box of this size from the origin, once transformed.
Rect uprightBox(const Transform& t, Size size) {
    // All four corners are needed, since after a rotation any of them can be the outermost.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({size.width, size.height}),
                             t.apply({0, size.height})};
    return extentOf(corners).rect();
}

} // namespace

Node::Node() {
    ++liveNodes;
}

Node::~Node() {
    --liveNodes;
    // Uses the existing Director only, so that a node destroyed after it does not bring it back.
    // The services know the node by its address and must forget it here.
    if (Director* director = Director::existingInstance()) {
        director->scheduler().unscheduleAll(this);
        director->actions().removeAll(this);
        director->touches().removeListenersFor(this);
    }
    // A child may outlive this node through a handle held elsewhere, and must not keep a pointer
    // to a dead parent.
    for (const auto& child : m_children) {
        child->m_parent = nullptr;
    }
}

Handle<Node> Node::create() {
    return std::make_shared<Node>();
}

std::size_t Node::liveCount() {
    return liveNodes;
}

// ---- The tree ----

// The handle taken by value keeps the child alive through its onEnter(), which may remove it again.
void Node::addChild(Handle<Node> child, int localZ, int tag) { // NOLINT(performance-unnecessary-value-param)
    if (!child || child.get() == this) {
        return;
    }
    // Moving a child to another parent skips the cleanup, so its actions and schedules are only
    // paused by onExit() and go on once it enters again.
    if (child->m_parent) {
        child->m_parent->removeChild(child.get(), false);
    }
    child->m_parent = this;
    child->m_localZ = localZ;
    // Without a tag given, the child keeps the one it already has.
    if (tag != kNoTag) {
        child->m_tag = tag;
    }
    // Arrival numbers settle the order of children with equal z, as std::sort alone does not keep
    // it.
    child->m_arrival = m_nextArrival++;
    m_children.push_back(child);
    m_sortDirty = true;
    // Under a parent that is off the stage, the child waits for the parent's onEnter().
    if (m_running) {
        child->onEnter();
    }
}

void Node::addChild(Handle<Node> child, int localZ, std::string name) {
    if (child) {
        child->setName(std::move(name));
    }
    addChild(std::move(child), localZ, kNoTag);
}

// The exit comes before the cleanup, and is skipped for a child that is not running.
void Node::detach(Node& child, bool cleanup) {
    if (child.m_running) {
        child.onExit();
    }
    if (cleanup) {
        child.cleanup();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const auto& candidate) { return candidate.get() == child; });
    if (found == m_children.end()) {
        return;
    }
    // Erasing may drop the last other handle, so this one keeps the child alive through the calls
    // below.
    Handle<Node> kept = *found;
    m_children.erase(found);
    m_sorted.clear();
    m_sortDirty = true;
    // Cleared before detach(), so that code run by onExit() or cleanup() already finds the child
    // without a parent.
    kept->m_parent = nullptr;
    detach(*kept, cleanup);
    if (Director* director = Director::existingInstance()) {
        // The caller may be running inside the child's own callback; handing over the handle
        // delays its destruction.
        director->keepUntilEndOfFrame(std::move(kept));
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto child = childByTag(tag)) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // The list is moved out first, so callbacks run by detach() can add children to this node
    // without disturbing the loop. Children added that way stay.
    auto children = std::move(m_children);
    m_children.clear();
    m_sorted.clear();
    m_sortDirty = true;
    Director* director = Director::existingInstance();
    for (auto& child : children) {
        child->m_parent = nullptr;
        detach(*child, cleanup);
        if (director) {
            director->keepUntilEndOfFrame(std::move(child));
        }
    }
}

Handle<Node> Node::childByTag(int tag) const {
    for (const auto& child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Handle<Node> Node::childByName(std::string_view name) const {
    for (const auto& child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->m_parent != this) {
        return;
    }
    child->m_localZ = localZ;
    // A fresh arrival number puts the child last among those of equal z, even when its z does not
    // change.
    child->m_arrival = m_nextArrival++;
    m_sortDirty = true;
}

void Node::setLocalZ(int z) {
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZ = z;
    }
}

const std::vector<Handle<Node>>& Node::sortedChildren() {
    if (m_sortDirty || m_sorted.size() != m_children.size()) {
        m_sorted = m_children;
        std::sort(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) {
            // Children with (z, arrival) of (1, 0), (0, 1) and (0, 2) come out as (0, 1), (0, 2),
            // (1, 0).
            return a->m_localZ != b->m_localZ ? a->m_localZ < b->m_localZ : a->m_arrival < b->m_arrival;
        });
        m_sortDirty = false;
    }
    return m_sorted;
}

// ---- Geometry ----

Transform Node::localTransform() const {
    const float anchorX = m_anchor.x * m_contentSize.width;
    const float anchorY = m_anchor.y * m_contentSize.height;
    Transform t;
    if (m_rotation == 0) {
        t.a = m_scaleX;
        t.d = m_scaleY;
    } else {
        // Clockwise on screen with y upwards is a negative angle.
        const float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;
        // For a rotation of 90 the sine is -1, so the node's x axis (1, 0) turns to (0, -1), which
        // points down.
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        t.a = cosine * m_scaleX;
        t.b = sine * m_scaleX;
        t.c = -sine * m_scaleY;
        t.d = cosine * m_scaleY;
    }
    // Shifts the node so that its anchor lands on its position. With size 100 by 50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the origin goes to (200 - 100, 100 - 50) = (100, 50).
    t.tx = m_position.x - (t.a * anchorX + t.c * anchorY);
    t.ty = m_position.y - (t.b * anchorX + t.d * anchorY);
    return t;
}

Transform Node::toSceneTransform() const {
    Transform result = localTransform();
    // Each ancestor's transform is applied after the result so far, from the nearest parent up to
    // the root. Nothing is cached, so the cost grows with depth.
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        result = ancestor->localTransform().after(result);
    }
    return result;
}

Rect Node::boundingBox() const {
    return uprightBox(localTransform(), m_contentSize);
}

bool Node::containsScenePoint(Vec2 scenePoint) const {
    return Rect{{0, 0}, m_contentSize}.contains(fromScene(scenePoint));
}

bool Node::isShown() const {
    if (!m_running) {
        return false;
    }
    for (const Node* node = this; node; node = node->m_parent) {
        if (!node->m_visible) {
            return false;
        }
    }
    return true;
}

// ---- Life on the stage ----

void Node::onEnter() {
    // Set before the children are entered: a child added from one of their callbacks is then
    // entered by addChild() itself.
    m_running = true;
    Director& director = *Director::getInstance();
    director.scheduler().resume(this);
    director.actions().resume(this);
    // Loops over a copy, because an onEnter() may change the list. The test below passes over
    // children that have been removed or have already entered meanwhile.
    const auto children = m_children;
    for (const auto& child : children) {
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared first, so that a child added during the exit is not entered.
    m_running = false;
    Director& director = *Director::getInstance();
    director.scheduler().pause(this);
    director.actions().pause(this);
    const auto children = m_children;
    for (const auto& child : children) {
        if (child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    Director& director = *Director::getInstance();
    director.actions().removeAll(this);
    director.scheduler().unscheduleAll(this);
    director.touches().removeListenersFor(this);
    // The copy holds handles, so a child removed during the loop stays alive until its turn.
    const auto children = m_children;
    for (const auto& child : children) {
        child->cleanup();
    }
}

// ---- Actions ----

Action* Node::runAction(Handle<Action> action) {
    // Taken before the handle is moved away. The returned pointer owns nothing.
    Action* raw = action.get();
    // The last argument asks for a paused start when the node is off the stage; onEnter() resumes
    // it.
    Director::getInstance()->actions().add(std::move(action), this, !m_running);
    return raw;
}

void Node::stopAllActions() {
    Director::getInstance()->actions().removeAll(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->actions().remove(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->actions().removeByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::getInstance()->actions().byTag(tag, const_cast<Node*>(this));
}

std::size_t Node::runningActionCount() const {
    return Director::getInstance()->actions().count(const_cast<Node*>(this));
}

// ---- Schedules ----

void Node::schedule(const std::string& key, Scheduler::Callback callback, float interval, int times, float delay) {
    Scheduler& scheduler = Director::getInstance()->scheduler();
    scheduler.schedule(this, key, std::move(callback), interval, times, delay);
    // Off the stage the schedule must wait for onEnter() to resume it.
    if (!m_running) {
        scheduler.pause(this);
    }
}

void Node::scheduleOnce(const std::string& key, Scheduler::Callback callback, float delay) {
    schedule(key, std::move(callback), 0, 1, delay);
}

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to the node, which is sound because the destructor
    // unschedules everything under it.
    schedule("update", [this](float seconds) { update(seconds); });
}

void Node::unscheduleUpdate() {
    unschedule("update");
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    Scheduler& scheduler = Director::getInstance()->scheduler();
    scheduler.unscheduleAll(this);
    if (!m_running) {
        scheduler.pause(this);
    }
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->scheduler().isScheduled(this, key);
}

// ---- Touches and notifications ----

void Node::addTouchListener(Handle<TouchListener> listener) {
    Director::getInstance()->touches().addListener(std::move(listener), this);
}

void Node::removeTouchListeners() {
    Director::getInstance()->touches().removeListenersFor(this);
}

void Node::observe(const std::string& name, NotificationCentre::Callback callback) {
    // The subscription is stored in the node and so ends with it.
    m_subscriptions.push_back(NotificationCentre::getInstance()->observe(name, std::move(callback)));
}

// ---- Drawing ----

namespace {

/// Draws the nodes kept below the shades that are still waiting, and forgets them.
void drawWaitingBelowShades(DrawContext& context) {
    // The list is emptied before the loop, since the visits below use the same list and may add to
    // it.
    const auto waiting = std::exchange(context.waitingBelowShades(), {});
    for (const auto& [node, parentToScene] : waiting) {
        node->visit(context, parentToScene);
    }
}

} // namespace

void Node::visit(DrawContext& context, const Transform& parentToScene) {
    if (!m_visible) {
        return;
    }
    // What waits must be drawn before the shade and its children, so that the shade covers it.
    if (m_shade) {
        drawWaitingBelowShades(context);
    }
    const Transform toScene = parentToScene.after(localTransform());
    beginVisit(context, toScene);
    // A copy: drawing runs no game code, but a child's draw may still sort its own children.
    const auto children = sortedChildren();
    // This list is shared by the whole drawing pass, which lets a shade deep inside one child find
    // a node waiting in another branch.
    auto& waiting = context.waitingBelowShades();
    // All such children are listed before any child is visited. If A holds a shade and its later
    // sibling B is kept below shades, A's shade draws B first, and at B's own place no entry is
    // left, so B is not drawn twice.
    for (const auto& child : children) {
        if (child->m_belowShades && child->m_visible) {
            waiting.emplace_back(child.get(), toScene);
        }
    }
    const auto visitChild = [&](Node& child) {
        if (!child.m_belowShades) {
            child.visit(context, toScene);
            return;
        }
        // At its own place, unless a shade before it has drawn it already.
        auto& still = context.waitingBelowShades();
        // Searched anew each time, because visits in between can add or remove entries.
        const auto found =
            std::find_if(still.begin(), still.end(), [&](const auto& entry) { return entry.first == &child; });
        if (found != still.end()) {
            still.erase(found);
            child.visit(context, toScene);
        }
    };
    std::size_t next = 0;
    // Children with negative z go behind the node: with z of -1, 0 and 2, the order is -1, the
    // node, 0, 2.
    for (; next < children.size() && children[next]->m_localZ < 0; ++next) {
        visitChild(*children[next]);
    }
    // Set just before draw(), since the children visited above have set their own value.
    context.setGlobalZ(m_globalZ);
    draw(context, toScene);
    for (; next < children.size(); ++next) {
        visitChild(*children[next]);
    }
    endVisit(context, toScene);
}

void Node::walkInDrawingOrder(const std::function<void(Node&)>& visitor, const std::function<void(Node&)>& leave) {
    // Each walk starts with its own empty list, apart from the one used for drawing.
    std::vector<Node*> waiting;
    walk(visitor, leave, waiting);
}

void Node::walk(const std::function<void(Node&)>& visitor, const std::function<void(Node&)>& leave,
                std::vector<Node*>& waitingBelowShades) {
    // In the order of visit(), hidden nodes included.
    if (m_shade) {
        for (Node* kept : std::exchange(waitingBelowShades, {})) {
            kept->walk(visitor, leave, waitingBelowShades);
        }
    }
    const auto children = sortedChildren();
    // Unlike visit(), this does not test visibility, so hidden nodes are listed too.
    for (const auto& child : children) {
        if (child->m_belowShades) {
            waitingBelowShades.push_back(child.get());
        }
    }
    const auto walkChild = [&](Node& child) {
        if (!child.m_belowShades) {
            child.walk(visitor, leave, waitingBelowShades);
            return;
        }
        const auto found = std::find(waitingBelowShades.begin(), waitingBelowShades.end(), &child);
        if (found != waitingBelowShades.end()) {
            waitingBelowShades.erase(found);
            child.walk(visitor, leave, waitingBelowShades);
        }
    };
    std::size_t next = 0;
    for (; next < children.size() && children[next]->m_localZ < 0; ++next) {
        walkChild(*children[next]);
    }
    // The node comes between its children with negative z and the others, so visitor is not called
    // parent first; leave comes after both groups.
    visitor(*this);
    for (; next < children.size(); ++next) {
        walkChild(*children[next]);
    }
    if (leave) {
        leave(*this);
    }
}

Rect Node::sceneBoundingBox() const {
    return uprightBox(toSceneTransform(), m_contentSize);
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied into a string and then freed.
    // On failure the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drops the namespace: "mirvo::MenuItem" becomes "MenuItem".
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace mirvo
