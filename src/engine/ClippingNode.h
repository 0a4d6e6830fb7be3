#pragma once

#include "engine/Node.h"

#include <optional>

namespace mirvo {

/// Draws its children only inside a rectangle of its own space, or, inverted, only outside it. By default the
/// rectangle is the node's content, from its lower-left corner.
class ClippingNode : public Node {
public:
    ClippingNode() = default;
    static Handle<ClippingNode> create();
    static Handle<ClippingNode> create(Rect clip);

    void setClipRect(std::optional<Rect> clip) { m_clip = clip; }
    Rect clipRect() const { return m_clip.value_or(Rect{{0, 0}, contentSize()}); }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    bool passesTouchesAt(Vec2 scenePoint) const override;

protected:
    void beginVisit(DrawContext& context, const Transform& toScene) override;
    void endVisit(DrawContext& context, const Transform& toScene) override;

private:
    std::optional<Rect> m_clip;
    bool m_inverted = false;
};

} // namespace mirvo
