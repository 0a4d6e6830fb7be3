#pragma once

#include "engine/Layer.h"

#include <functional>
#include <memory>

namespace mirvo {

class ScrollView;
class TouchListener;
struct Touch;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// The content moved.
    virtual void scrollViewDidScroll(ScrollView& view) { (void)view; }
};

/// A window onto a larger container that the finger drags. Drags start only past a small dead zone, go on
/// gliding after the finger lifts, and may pull the content past its ends, from where it springs back. Neither
/// drawing nor touches reach the container outside the window. The content offset is the container's position.
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };
    /// How far a finger must move before it drags, in points.
    static constexpr float kDeadZone = 10;

    explicit ScrollView(Size viewSize, Handle<Node> container = nullptr);
    static Handle<ScrollView> create(Size viewSize, Handle<Node> container = nullptr);

    void setViewSize(Size size);
    Size viewSize() const { return contentSize(); }
    void setContainer(Handle<Node> container);
    const Handle<Node>& container() const { return m_container; }
    /// The size of what scrolls.
    void setInnerSize(Size size);
    Size innerSize() const { return m_container->contentSize(); }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction direction() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    void setTouchEnabled(bool enabled);
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    Vec2 contentOffset() const { return m_container->position(); }
    void setContentOffset(Vec2 offset, bool animated = false);
    /// Glides to the offset over the given time.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    /// The offsets at which the content's far and near ends meet the window.
    Vec2 minContentOffset() const;
    Vec2 maxContentOffset() const;
    /// Whether the finger now down has dragged the content.
    bool isDragging() const { return m_dragging; }
    /// Whether the last touch moved past the dead zone: it was a drag, not a tap.
    bool wasDragged() const { return m_touchMoved; }
    /// Stops gliding and springing back.
    void stopScrolling();
    /// Moves the content along the view's direction by as many points as a drag would, no further than its ends:
    /// a positive amount goes on towards the end, down a column or right along a row. How the wheel and the arrow
    /// keys scroll. Whether the content moved.
    virtual bool scrollTowardsEnd(float points);
    /// Whether a drag at the point would be this view's: it is shown there and takes touches.
    bool draggableAt(Vec2 scenePoint) const;
    const std::shared_ptr<TouchListener>& listener() const { return m_listener; }

    bool passesTouchesAt(Vec2 scenePoint) const override;
    void onExit() override;

protected:
    void beginVisit(DrawContext& context, const Transform& toScene) override;
    void endVisit(DrawContext& context, const Transform& toScene) override;
    /// Called whenever the offset changes; table views lay out their cells here.
    virtual void didScroll();
    virtual bool touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled(const Touch& touch);

private:
    Vec2 constrained(Vec2 offset) const;
    Vec2 clamped(Vec2 offset) const;
    void moveContent(Vec2 offset);
    void glide(float seconds);
    void springBack();

    Handle<Node> m_container;
    std::shared_ptr<TouchListener> m_listener;
    ScrollViewDelegate* m_delegate = nullptr;
    Direction m_direction = Direction::Vertical;
    bool m_bounceable = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    int m_touchId = -1;
    Vec2 m_touchStart;
    Vec2 m_lastPoint;
    Vec2 m_velocity; ///< points a frame of 1/60 s, while gliding
};

} // namespace mirvo
