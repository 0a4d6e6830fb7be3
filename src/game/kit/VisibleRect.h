#pragma once

#include "engine/Geometry.h"

namespace mirvo {

/// The points screens lay themselves out by: the corners, the middles of the edges and the centre of the visible
/// part of the design area. Each is read from the director on every call, so that nothing goes stale when the
/// design area changes; screens place nodes at these points or at fractions of `right().x` and `top().y`.
class VisibleRect {
public:
    VisibleRect() = delete;

    /// Reads the visible rectangle into `s_visibleRect`.
    static void lazyInit();
    static Rect getVisibleRect();

    static Vec2 left();
    static Vec2 right();
    static Vec2 top();
    static Vec2 bottom();
    static Vec2 center();
    static Vec2 leftTop();
    static Vec2 rightTop();
    static Vec2 leftBottom();
    static Vec2 rightBottom();

private:
    /// The rectangle of the latest call.
    static inline Rect s_visibleRect{};
};

} // namespace mirvo
