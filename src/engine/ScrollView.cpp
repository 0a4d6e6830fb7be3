/*
 * Scrolls a container behind a clipped window by changing its position. Drags, glides, animated
 * offsets and scrollTowardsEnd() all go through moveContent(), which calls didScroll() only when
 * the offset really changes. One finger is followed at a time, from touchBegan() until it lifts or
 * is cancelled. The glide after a drag and the timed move to an offset share one schedule key, and
 * a pending schedule is not replaced, so stopScrolling() must come before either is started.
 */
#include "engine/ScrollView.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace mirvo {
namespace {

constexpr const char* kGlide = "glide";
constexpr int kSlideTag = 0x5C01;
constexpr float kSpringSeconds = 0.15f;

} // namespace

ScrollView::ScrollView(Size viewSize, Handle<Node> container) {
    setContentSize(viewSize);
    // Other methods use m_container without a check, so a plain layer stands in when none is
    // given.
    setContainer(container ? std::move(container) : Layer::create());
    m_listener = TouchListener::create();
    m_listener->setSwallowTouches(true);
    m_listener->setPrecedesDescendants(true);
    // These handlers call virtual methods, so a subclass's overrides receive the touches.
    m_listener->onBegan = [this](const Touch& touch) { return touchBegan(touch); };
    m_listener->onMoved = [this](const Touch& touch) { touchMoved(touch); };
    m_listener->onEnded = [this](const Touch& touch) { touchEnded(touch); };
    m_listener->onCancelled = [this](const Touch& touch) { touchCancelled(touch); };
    addTouchListener(m_listener);
}

Handle<ScrollView> ScrollView::create(Size viewSize, Handle<Node> container) {
    return std::make_shared<ScrollView>(viewSize, std::move(container));
}

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
}

void ScrollView::setContainer(Handle<Node> container) {
    // Null leaves the present container in place, which keeps m_container set for the view's whole
    // life.
    if (!container) {
        return;
    }
    if (m_container) {
        removeChild(m_container.get());
    }
    m_container = std::move(container);
    // With the anchor at zero the position is the container's lower-left corner, which the offset
    // limits rely on.
    m_container->setAnchorPoint({0, 0});
    m_container->setPosition({0, 0});
    addChild(m_container);
}

void ScrollView::setInnerSize(Size size) {
    m_container->setContentSize(size);
}

void ScrollView::setTouchEnabled(bool enabled) {
    m_listener->setEnabled(enabled);
}

Vec2 ScrollView::minContentOffset() const {
    const Size view = viewSize();
    const Size inner = m_container->boundingBox().size;
    // Content smaller than the window sits at its top-left.
    return {std::min(0.0f, view.width - inner.width), view.height - inner.height};
}

Vec2 ScrollView::maxContentOffset() const {
    const Size view = viewSize();
    const Size inner = m_container->boundingBox().size;
    return {0, std::max(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::constrained(Vec2 offset) const {
    const Vec2 current = contentOffset();
    // The axis that does not scroll keeps its present value, so a slanting finger moves the
    // content along one axis only.
    if (m_direction == Direction::Horizontal) {
        offset.y = current.y;
    } else if (m_direction == Direction::Vertical) {
        offset.x = current.x;
    }
    return offset;
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    const Vec2 low = minContentOffset();
    const Vec2 high = maxContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::moveContent(Vec2 offset) {
    if (offset == contentOffset()) {
        return;
    }
    m_container->setPosition(offset);
    didScroll();
}

void ScrollView::didScroll() {
    if (m_delegate) {
        m_delegate->scrollViewDidScroll(*this);
    }
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kSpringSeconds);
        return;
    }
    stopScrolling();
    moveContent(m_bounceable ? offset : clamped(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopScrolling();
    if (seconds <= 0) {
        moveContent(offset);
        return;
    }
    // Moves the container and reports every step, so that cells follow.
    const Vec2 from = contentOffset();
    // The scheduler calls a copy of the callback, so the time passed lives behind a shared
    // pointer; a count held in the callback itself would start from zero at every step.
    auto elapsed = std::make_shared<float>(0);
    schedule(kGlide, [this, from, offset, seconds, elapsed](float step) {
        *elapsed = std::min(seconds, *elapsed + step);
        // Each step is worked out from the fixed start, not from the last position, so rounding
        // does not build up; the capped time makes the last factor exactly 1.
        moveContent(from + (offset - from) * (*elapsed / seconds));
        if (*elapsed >= seconds) {
            unschedule(kGlide);
        }
    });
}

void ScrollView::stopScrolling() {
    unschedule(kGlide);
    m_container->stopActionByTag(kSlideTag);
    m_velocity = {};
}

bool ScrollView::scrollTowardsEnd(float points) {
    const Vec2 before = contentOffset();
    // Going right along a row moves the container left, and going down a column moves it up, hence
    // the opposite signs. A view that scrolls both ways moves vertically here.
    const Vec2 step = m_direction == Direction::Horizontal ? Vec2{-points, 0} : Vec2{0, points};
    stopScrolling();
    moveContent(clamped(before + step));
    return contentOffset() != before;
}

bool ScrollView::draggableAt(Vec2 scenePoint) const {
    return m_listener->isEnabled() && isShown() && containsScenePoint(scenePoint);
}

void ScrollView::glide(float seconds) {
    // The velocity is per 1/60 s, so a step of 1/30 s counts as two frames.
    const float frames = seconds * 60;
    Vec2 offset = contentOffset() + m_velocity * frames;
    const Vec2 inside = clamped(offset);
    const bool outside = inside != offset;
    // Raising to the frame count keeps the slowing independent of the frame rate: two frames leave
    // 0.95², about 0.90, of the speed inside the ends and 0.25 beyond them.
    const float decay = std::pow(outside ? 0.5f : 0.95f, frames);
    m_velocity = m_velocity * decay;
    if (!m_bounceable) {
        offset = inside;
    }
    moveContent(offset);
    if (m_velocity.length() < 0.5f) {
        unschedule(kGlide);
        m_velocity = {};
        springBack();
    }
}

void ScrollView::springBack() {
    const Vec2 inside = clamped(contentOffset());
    if (inside != contentOffset()) {
        setContentOffsetInDuration(inside, kSpringSeconds);
    }
}

bool ScrollView::passesTouchesAt(Vec2 scenePoint) const {
    return containsScenePoint(scenePoint);
}

bool ScrollView::touchBegan(const Touch& touch) {
    // While one finger is followed, a second is refused.
    if (m_touchId >= 0 || !isShown() || !containsScenePoint(touch.location)) {
        return false;
    }
    stopScrolling();
    m_touchId = touch.id;
    m_touchStart = touch.location;
    m_lastPoint = touch.location;
    m_dragging = false;
    // Unlike m_dragging, this stays set after the finger lifts, so that wasDragged() can still be
    // asked then; only the next touch clears it.
    m_touchMoved = false;
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (touch.id != m_touchId) {
        return;
    }
    if (!m_dragging) {
        if ((touch.location - m_touchStart).length() < kDeadZone) {
            return;
        }
        m_dragging = true;
        m_touchMoved = true;
        // Dragging counts from here, so the content does not jump by the dead zone: a finger that
        // starts at 100, crosses at 112 and goes on to 115 moves it by 3, not 15.
        m_lastPoint = touch.location;
        // From here on the finger drags the list; a button under it no longer gets the tap.
        Director::getInstance()->touches().takeOver(touch.id, m_listener.get());
        return;
    }
    const Vec2 delta = constrained(contentOffset() + (touch.location - m_lastPoint)) - contentOffset();
    m_lastPoint = touch.location;
    // The latest step becomes the speed at which a glide starts.
    m_velocity = delta;
    Vec2 offset = contentOffset() + delta;
    if (!m_bounceable) {
        offset = clamped(offset);
    }
    moveContent(offset);
}

void ScrollView::touchEnded(const Touch& touch) {
    if (touch.id != m_touchId) {
        return;
    }
    m_touchId = -1;
    const bool wasDragging = m_dragging;
    m_dragging = false;
    if (wasDragging && m_velocity.length() >= 0.5f) {
        // stopScrolling() clears the velocity, so it is saved across the call and put back for the
        // glide.
        const Vec2 velocity = m_velocity;
        stopScrolling();
        m_velocity = velocity;
        schedule(kGlide, [this](float seconds) { glide(seconds); });
    } else {
        springBack();
    }
}

void ScrollView::touchCancelled(const Touch& touch) {
    if (touch.id != m_touchId) {
        return;
    }
    // A cancelled drag does not glide, but content pulled past an end still returns.
    m_touchId = -1;
    m_dragging = false;
    springBack();
}

void ScrollView::onExit() {
    Layer::onExit();
    // If the touch's end never arrived after leaving, a kept id would make touchBegan() refuse all
    // later touches.
    m_touchId = -1;
    m_dragging = false;
}

void ScrollView::beginVisit(DrawContext& context, const Transform& toScene) {
    // The clip is given in the view's own space and stays in force while the children draw;
    // endVisit() must take it off again.
    context.pushClip(toScene, {{0, 0}, viewSize()}, false);
}

void ScrollView::endVisit(DrawContext& context, const Transform&) {
    context.popClip();
}

} // namespace mirvo
