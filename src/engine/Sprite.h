#pragma once

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

#include <string>

namespace mirvo {

/// A picture: a file, a frame of an atlas, or nothing yet (an empty sprite takes the size of each frame an
/// animation gives it). Its colour tints the picture; the tint stays through a change of picture.
class Sprite : public Node {
public:
    Sprite();
    explicit Sprite(SpriteFrameRef frame);

    /// An empty sprite.
    static Handle<Sprite> create();
    /// The picture in a file; a missing file gives the placeholder and is recorded.
    static Handle<Sprite> create(const std::string& path);
    /// A frame of the sprite-frame cache; a missing frame gives the placeholder and is recorded.
    static Handle<Sprite> createWithFrame(const std::string& frameName);
    static Handle<Sprite> createWithFrame(SpriteFrameRef frame);

    /// Shows another file; the sprite takes its size.
    void setTexture(const std::string& path);
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrameRef frame);
    const SpriteFrameRef& spriteFrame() const { return m_frame; }
    bool hasPicture() const { return m_frame != nullptr; }

    void setFlippedX(bool flipped) { m_flipX = flipped; }
    void setFlippedY(bool flipped) { m_flipY = flipped; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }
    /// Draws the picture in shades of grey, as for something still locked.
    void setGrey(bool grey);
    bool isGrey() const { return m_grey; }
    /// Additive blending brightens what lies below, for glows and sparks.
    void setBlendMode(BlendMode blend) { m_blend = blend; }
    BlendMode blendMode() const { return m_blend; }

    std::string shownPicture() const override;

protected:
    void draw(DrawContext& context, const Transform& toScene) override;

private:
    void updateGreyTexture();

    SpriteFrameRef m_frame;
    TextureRef m_greyTexture;
    std::string m_pictureName;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_grey = false;
    BlendMode m_blend = BlendMode::Alpha;
};

} // namespace mirvo
