#pragma once

#include "engine/Node.h"

namespace mirvo {

/// A node that covers the design area from its parent's origin; screens and popups are layers.
class Layer : public Node {
public:
    Layer();
    static Handle<Layer> create();
};

/// A layer filled with one colour. Its opacity is the colour's alpha.
class ColorLayer : public Layer {
public:
    explicit ColorLayer(Color4B colour);
    ColorLayer(Color4B colour, Size size);
    static Handle<ColorLayer> create(Color4B colour);
    static Handle<ColorLayer> create(Color4B colour, Size size);

protected:
    void draw(DrawContext& context, const Transform& toScene) override;
};

/// A layer shaded from one colour to another along a direction; (0, −1), the default, runs from top to bottom.
class GradientLayer : public Layer {
public:
    GradientLayer(Color4B start, Color4B end, Vec2 direction = {0, -1});
    static Handle<GradientLayer> create(Color4B start, Color4B end, Vec2 direction = {0, -1});
    void setColors(Color4B start, Color4B end);
    void setDirection(Vec2 direction) { m_direction = direction; }

protected:
    void draw(DrawContext& context, const Transform& toScene) override;

private:
    Color4B m_start, m_end;
    Vec2 m_direction;
};

} // namespace mirvo
