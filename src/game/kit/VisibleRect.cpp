/*
 * Works out the named points of the visible area from one rectangle, an origin with a size. Each
 * point function goes through getVisibleRect(), which asks the director again, so a result is a
 * snapshot that a caller should not keep across a change of the design area. The origin is added
 * in every point: an area of 100 by 200 starting at (10, 20) has its centre at (60, 120) and its
 * right top corner at (110, 220).
 */
#include "game/kit/VisibleRect.h"

#include "engine/Director.h"

namespace mirvo {
namespace {

// The halves are taken before the sums, so the centre of an odd-sized area falls on a half point.
float halfWidth(const Rect& r) {
    return r.size.width / 2;
}
float halfHeight(const Rect& r) {
    return r.size.height / 2;
}

} // namespace

// Nothing is lazy here: every call overwrites the stored rectangle.
void VisibleRect::lazyInit() {
    s_visibleRect = Director::getInstance()->visibleRect();
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

Vec2 VisibleRect::left() {
    const Rect r = getVisibleRect();
    return {r.origin.x, r.origin.y + halfHeight(r)};
}

Vec2 VisibleRect::right() {
    const Rect r = getVisibleRect();
    return {r.origin.x + r.size.width, r.origin.y + halfHeight(r)};
}

Vec2 VisibleRect::top() {
    const Rect r = getVisibleRect();
    return {r.origin.x + halfWidth(r), r.origin.y + r.size.height};
}

Vec2 VisibleRect::bottom() {
    const Rect r = getVisibleRect();
    return {r.origin.x + halfWidth(r), r.origin.y};
}

Vec2 VisibleRect::center() {
    const Rect r = getVisibleRect();
    return {r.origin.x + halfWidth(r), r.origin.y + halfHeight(r)};
}

Vec2 VisibleRect::leftTop() {
    const Rect r = getVisibleRect();
    return {r.origin.x, r.origin.y + r.size.height};
}

Vec2 VisibleRect::rightTop() {
    const Rect r = getVisibleRect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height};
}

Vec2 VisibleRect::leftBottom() {
    return getVisibleRect().origin;
}

Vec2 VisibleRect::rightBottom() {
    const Rect r = getVisibleRect();
    return {r.origin.x + r.size.width, r.origin.y};
}

} // namespace mirvo
