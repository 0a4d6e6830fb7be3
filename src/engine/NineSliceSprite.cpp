/*
 * Draws one picture as a grid of three by three quads that fills the node's content size. The
 * constructor fixes the stretching part in picture pixels; draw() turns it into cut lines in the
 * picture and matching lines in the node, afresh on each call, so a new content size needs no
 * other update.
 */
#include "engine/NineSliceSprite.h"

#include "engine/DrawContext.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

#include <algorithm>

namespace mirvo {

NineSliceSprite::NineSliceSprite(SpriteFrameRef frame, std::optional<Rect> centre) : m_frame(std::move(frame)) {
    setAnchorPoint({0.5f, 0.5f});
    const Size size = m_frame ? m_frame->size() : Size{};
    // A picture of 30 by 60 gets a centre from (10, 20) to (20, 40). Without a frame the size and
    // the default centre are both zero.
    m_centre = centre.value_or(Rect{{size.width / 3, size.height / 3}, {size.width / 3, size.height / 3}});
    setContentSize(size);
}

Handle<NineSliceSprite> NineSliceSprite::create(const std::string& path, std::optional<Rect> centre) {
    return std::make_shared<NineSliceSprite>(SpriteFrame::whole(TextureCache::getInstance()->texture(path), path),
                                             centre);
}

Handle<NineSliceSprite> NineSliceSprite::createWithFrame(const std::string& frameName, std::optional<Rect> centre) {
    return std::make_shared<NineSliceSprite>(SpriteFrameCache::getInstance()->frame(frameName), centre);
}

void NineSliceSprite::draw(DrawContext& context, const Transform& toScene) {
    if (!m_frame || !m_frame->texture || opacity() == 0) {
        return;
    }
    const Texture& texture = *m_frame->texture;
    const Rect& frame = m_frame->pixels;
    const Size size = contentSize();
    // Picture columns and rows (pixels from the frame's top-left), and where they land (points from the bottom-left).
    const float sourceX[4] = {0, m_centre.minX(), m_centre.maxX(), frame.size.width};
    const float sourceY[4] = {0, m_centre.minY(), m_centre.maxY(), frame.size.height};
    float left = sourceX[1], right = frame.size.width - sourceX[2];
    float top = sourceY[1], bottom = frame.size.height - sourceY[2];
    // Too small for the corners: they shrink together.
    if (left + right > size.width && left + right > 0) {
        // With corners 20 and 20 wide in a node 30 wide, shrink is 0.75 and each becomes 15, which
        // leaves nothing for the middle column.
        const float shrink = size.width / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (top + bottom > size.height && top + bottom > 0) {
        const float shrink = size.height / (top + bottom);
        top *= shrink;
        bottom *= shrink;
    }
    const float targetX[4] = {0, left, size.width - right, size.width};
    // The values fall while the row index rises, because picture rows count from the top and node
    // space from the bottom. So row + 1 is the lower edge of a row below.
    const float targetY[4] = {size.height, size.height - top, bottom, 0};
    const Color3B tint = color();
    const Color4B colour{tint.r, tint.g, tint.b, opacity()};
    const float width = static_cast<float>(texture.width());
    const float height = static_cast<float>(texture.height());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect local{{targetX[column], targetY[row + 1]},
                             {targetX[column + 1] - targetX[column], targetY[row] - targetY[row + 1]}};
            // A column or row squeezed to nothing, or cut with no width in a corner, gives no
            // quad.
            if (local.size.width <= 0 || local.size.height <= 0) {
                continue;
            }
            // The cut lines are relative to the frame, so the frame's own corner is added before
            // dividing by the texture size.
            const Rect uv{
                {(frame.minX() + sourceX[column]) / width, (frame.minY() + sourceY[row]) / height},
                {(sourceX[column + 1] - sourceX[column]) / width, (sourceY[row + 1] - sourceY[row]) / height}};
            context.drawQuad(&texture, uv, toScene, local, colour);
        }
    }
}

} // namespace mirvo
