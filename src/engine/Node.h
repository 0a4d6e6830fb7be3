#pragma once

#include "engine/Geometry.h"
#include "engine/NotificationCentre.h"
#include "engine/Scheduler.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

/// A counted handle: nodes, actions and listeners are shared by their parents, the engine and the game.
template <class T>
using Handle = std::shared_ptr<T>;
/// A handle that does not keep its object alive, for a node that may go first.
template <class T>
using WeakHandle = std::weak_ptr<T>;

class Action;
class DrawContext;
class TouchListener;

/// An element of the scene graph. Its position is that of its anchor point in the parent's space, measured
/// from the parent's lower-left corner, y upwards; rotation is in degrees, clockwise. Children inherit scale and
/// rotation, not colour or opacity. A node removed from its parent inside a callback lives on until the end of
/// the frame, so the callback may go on.
class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kNoTag = -1;

    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    static Handle<Node> create();
    /// Nodes alive in the process.
    static std::size_t liveCount();

    // The tree. Children are drawn in order of local z, then in the order they were added.
    void addChild(Handle<Node> child, int localZ = 0, int tag = kNoTag);
    void addChild(Handle<Node> child, int localZ, std::string name);
    /// Removes a child; `cleanup` also ends its actions, schedules and listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* parent() const { return m_parent; }
    const std::vector<Handle<Node>>& children() const { return m_children; }
    Handle<Node> childByTag(int tag) const;
    Handle<Node> childByName(std::string_view name) const;
    template <class T>
    Handle<T> childByTag(int tag) const {
        return std::dynamic_pointer_cast<T>(childByTag(tag));
    }
    template <class T>
    Handle<T> childByName(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(childByName(name));
    }
    void reorderChild(Node* child, int localZ);
    /// A handle to this node; null while it is being built or destroyed.
    Handle<Node> handle() { return weak_from_this().lock(); }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    int localZ() const { return m_localZ; }
    void setLocalZ(int z);
    /// Ranks the node's own drawing and touches above (or below) the whole tree; not passed to children.
    float globalZ() const { return m_globalZ; }
    void setGlobalZ(float z) { m_globalZ = z; }

    // Geometry, in design points.
    Vec2 position() const { return m_position; }
    void setPosition(Vec2 position) { m_position = position; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    Vec2 anchorPoint() const { return m_anchor; }
    void setAnchorPoint(Vec2 anchor) { m_anchor = anchor; }
    Size contentSize() const { return m_contentSize; }
    virtual void setContentSize(Size size) { m_contentSize = size; }
    float scale() const { return m_scaleX; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScale(float x, float y) { m_scaleX = x, m_scaleY = y; }
    void setScaleX(float x) { m_scaleX = x; }
    void setScaleY(float y) { m_scaleY = y; }
    float rotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }

    // Look. Colour and opacity are the node's own and read back exactly as set.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    std::uint8_t opacity() const { return m_opacity; }
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    Color3B color() const { return m_color; }
    virtual void setColor(Color3B color) { m_color = color; }

    /// From the node's space to its parent's.
    Transform localTransform() const;
    /// From the node's space to the scene's (design points).
    Transform toSceneTransform() const;
    Vec2 toScene(Vec2 local) const { return toSceneTransform().apply(local); }
    Vec2 fromScene(Vec2 scenePoint) const { return toSceneTransform().inverse().apply(scenePoint); }
    /// The node's rectangle in its parent's space.
    Rect boundingBox() const;
    /// True when the scene point lies on the node's content rectangle, edges included.
    bool containsScenePoint(Vec2 scenePoint) const;
    /// On the stage and drawn: running, and visible together with every ancestor.
    bool isShown() const;

    // Life on the stage. Overrides call the base first.
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onExit();
    /// Ends the node's actions, schedules and listeners and those of its children.
    virtual void cleanup();

    // Actions; they start when the node enters the stage and end with it.
    Action* runAction(Handle<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t runningActionCount() const;

    // Schedules, keyed by name; they start when the node enters the stage and end with it.
    void schedule(const std::string& key, Scheduler::Callback callback, float interval = 0,
                  int times = Scheduler::kForever, float delay = 0);
    void scheduleOnce(const std::string& key, Scheduler::Callback callback, float delay);
    /// Calls update() once a frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;
    virtual void update(float seconds) { (void)seconds; }

    /// A touch listener at this node's place in the drawing order; it ends with the node.
    void addTouchListener(Handle<TouchListener> listener);
    void removeTouchListeners();

    /// Observes a notification for as long as the node lives.
    void observe(const std::string& name, NotificationCentre::Callback callback);

    /// A veil over what lies below it, such as a popup's dimmer.
    bool isShade() const { return m_shade; }
    void setShade(bool shade) { m_shade = shade; }
    /// A child kept below the shades is drawn at its place among its siblings or, when a shade among its parent's
    /// descendants is drawn before that place, just before that shade, which then dims it as it dims the rest: for
    /// what is shown over every screen, but under its popups.
    bool isBelowShades() const { return m_belowShades; }
    void setBelowShades(bool below) { m_belowShades = below; }

    /// Draws the node and its children.
    void visit(DrawContext& context, const Transform& parentToScene);
    /// Calls `visitor` for the node and its descendants in drawing order, hidden ones included, ignoring global z;
    /// `leave`, when given, for each node after its whole subtree.
    void walkInDrawingOrder(const std::function<void(Node&)>& visitor,
                            const std::function<void(Node&)>& leave = nullptr);
    /// Whether touches at this scene point may reach the node's descendants; nodes that clip their children's
    /// drawing clip their touches too.
    virtual bool passesTouchesAt(Vec2 scenePoint) const {
        (void)scenePoint;
        return true;
    }
    /// The node's rectangle in the scene, for the driver's listing.
    Rect sceneBoundingBox() const;

    /// The class name, for the driver's listing.
    std::string className() const;
    /// The text the node shows, if any, for the driver's listing.
    virtual std::string shownText() const { return {}; }
    /// The picture the node shows, if any, for the driver's listing.
    virtual std::string shownPicture() const { return {}; }

protected:
    /// Draws the node itself, in its own space.
    virtual void draw(DrawContext& context, const Transform& toScene) {
        (void)context;
        (void)toScene;
    }
    /// Children in drawing order.
    const std::vector<Handle<Node>>& sortedChildren();
    /// Hooks around the drawing of the node and its children, for nodes that limit where their children draw.
    virtual void beginVisit(DrawContext& context, const Transform& toScene) {
        (void)context;
        (void)toScene;
    }
    virtual void endVisit(DrawContext& context, const Transform& toScene) {
        (void)context;
        (void)toScene;
    }

private:
    void detach(Node& child, bool cleanup);
    void walk(const std::function<void(Node&)>& visitor, const std::function<void(Node&)>& leave,
              std::vector<Node*>& waitingBelowShades);

    Node* m_parent = nullptr;
    std::vector<Handle<Node>> m_children;
    std::vector<Handle<Node>> m_sorted;
    bool m_sortDirty = false;
    std::uint64_t m_arrival = 0;
    std::uint64_t m_nextArrival = 0;

    int m_tag = kNoTag;
    std::string m_name;
    int m_localZ = 0;
    float m_globalZ = 0;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;

    bool m_visible = true;
    bool m_shade = false;
    bool m_belowShades = false;
    std::uint8_t m_opacity = 255;
    Color3B m_color;

    bool m_running = false;
    std::vector<Subscription> m_subscriptions;
};

} // namespace mirvo
