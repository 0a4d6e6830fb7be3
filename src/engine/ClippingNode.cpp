/*
 * Pushes a clip in beginVisit() and pops it in endVisit(), so the two calls must come in pairs.
 */
#include "engine/ClippingNode.h"

#include "engine/DrawContext.h"

namespace mirvo {

Handle<ClippingNode> ClippingNode::create() {
    return std::make_shared<ClippingNode>();
}

Handle<ClippingNode> ClippingNode::create(Rect clip) {
    auto node = create();
    node->setClipRect(clip);
    return node;
}

// The comparison flips the answer when inverted: a point inside gives true != true, so false.
bool ClippingNode::passesTouchesAt(Vec2 scenePoint) const {
    return clipRect().contains(fromScene(scenePoint)) != m_inverted;
}

void ClippingNode::beginVisit(DrawContext& context, const Transform& toScene) {
    context.pushClip(toScene, clipRect(), m_inverted);
}

void ClippingNode::endVisit(DrawContext& context, const Transform&) {
    context.popClip();
}

} // namespace mirvo
