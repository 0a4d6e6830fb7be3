/*
 * Gives layers their size and draws the filled ones. A plain layer only takes the design size; a
 * coloured one hands the context one quad, and a shaded one two triangles whose corner colours are
 * worked out afresh on each draw. Both draw without a texture and multiply or replace alpha with
 * the node's opacity.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/DrawContext.h"

#include <algorithm>

namespace mirvo {

Layer::Layer() {
    setContentSize(Director::kDesignSize);
}

Handle<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

ColorLayer::ColorLayer(Color4B colour) : ColorLayer(colour, Director::kDesignSize) {}

// The colour is kept only as the node's own colour and opacity, which draw reads back, so a later
// setColor or setOpacity shows at the next draw.
ColorLayer::ColorLayer(Color4B colour, Size size) {
    setContentSize(size);
    setColor({colour.r, colour.g, colour.b});
    setOpacity(colour.a);
}

Handle<ColorLayer> ColorLayer::create(Color4B colour) {
    return std::make_shared<ColorLayer>(colour);
}

Handle<ColorLayer> ColorLayer::create(Color4B colour, Size size) {
    return std::make_shared<ColorLayer>(colour, size);
}

void ColorLayer::draw(DrawContext& context, const Transform& toScene) {
    if (opacity() == 0) {
        return;
    }
    const Color3B c = color();
    context.drawQuad(nullptr, {}, toScene, {{0, 0}, contentSize()}, {c.r, c.g, c.b, opacity()});
}

GradientLayer::GradientLayer(Color4B start, Color4B end, Vec2 direction)
    : m_start(start), m_end(end), m_direction(direction) {}

Handle<GradientLayer> GradientLayer::create(Color4B start, Color4B end, Vec2 direction) {
    return std::make_shared<GradientLayer>(start, end, direction);
}

void GradientLayer::setColors(Color4B start, Color4B end) {
    m_start = start;
    m_end = end;
}

void GradientLayer::draw(DrawContext& context, const Transform& toScene) {
    const Size size = contentSize();
    const float length = m_direction.length();
    // The direction may have any length; a zero one would divide by zero, so it falls back to top
    // to bottom.
    const Vec2 unit = length > 0 ? m_direction * (1 / length) : Vec2{0, -1};
    // Each corner's share of the way along the direction, measured across the layer.
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    float lowest = 0, highest = 0;
    float along[4];
    for (int i = 0; i < 4; ++i) {
        // Projects the corner onto the direction. For a 100 by 50 layer and (0, -1) this gives 0,
        // 0, -50, -50, so the top corners get share 0, the start colour, and the bottom ones 1.
        along[i] = corners[i].x * unit.x + corners[i].y * unit.y;
        lowest = i == 0 ? along[i] : std::min(lowest, along[i]);
        highest = i == 0 ? along[i] : std::max(highest, along[i]);
    }
    const float span = highest - lowest;
    const float layerAlpha = static_cast<float>(opacity()) / 255.0f;
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // A layer without extent along the direction has no span and takes the start colour
        // throughout.
        const float share = span > 0 ? (along[i] - lowest) / span : 0;
        const auto mix = [share](std::uint8_t from, std::uint8_t to) {
            return static_cast<std::uint8_t>(static_cast<float>(from) +
                                             (static_cast<float>(to) - static_cast<float>(from)) * share);
        };
        // The layer's opacity scales the mixed alpha: 200 at opacity 128 gives 100, the fraction
        // being cut off.
        const auto alpha = static_cast<std::uint8_t>(static_cast<float>(mix(m_start.a, m_end.a)) * layerAlpha);
        vertices[i] = {
            corners[i], {}, {mix(m_start.r, m_end.r), mix(m_start.g, m_end.g), mix(m_start.b, m_end.b), alpha}};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    context.drawTriangles(nullptr, vertices, kIndices, toScene);
}

} // namespace mirvo
