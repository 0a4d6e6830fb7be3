/*
 * Draws one textured quad from a picture given as a file path, a frame name or a frame. The ways
 * of setting a picture end in setSpriteFrame(SpriteFrameRef), which stores the frame, takes its
 * size and keeps the grey copy in step; draw() then reads that state without altering it.
 */
#include "engine/Sprite.h"

#include "engine/DrawContext.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

#include <utility>

namespace mirvo {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::Sprite(SpriteFrameRef frame) : Sprite() {
    setSpriteFrame(std::move(frame));
}

Handle<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

Handle<Sprite> Sprite::create(const std::string& path) {
    auto sprite = create();
    sprite->setTexture(path);
    return sprite;
}

Handle<Sprite> Sprite::createWithFrame(const std::string& frameName) {
    return std::make_shared<Sprite>(SpriteFrameCache::getInstance()->frame(frameName));
}

Handle<Sprite> Sprite::createWithFrame(SpriteFrameRef frame) {
    return std::make_shared<Sprite>(std::move(frame));
}

void Sprite::setTexture(const std::string& path) {
    setSpriteFrame(SpriteFrame::whole(TextureCache::getInstance()->texture(path), path));
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->frame(frameName));
}

void Sprite::setSpriteFrame(SpriteFrameRef frame) {
    // A null frame leaves the present picture, name and size as they are; it does not clear the
    // sprite.
    if (!frame) {
        return;
    }
    m_pictureName = frame->name;
    // A grey copy is of one frame's pixels: another part of the same atlas needs its own.
    const bool samePixels = m_frame && m_frame->texture == frame->texture && m_frame->pixels == frame->pixels;
    // The comparison needs the old frame and the name comes from the new one, so both precede this
    // move.
    m_frame = std::move(frame);
    setContentSize(m_frame->size());
    if (!samePixels) {
        updateGreyTexture();
    }
}

void Sprite::setGrey(bool grey) {
    if (m_grey != grey) {
        m_grey = grey;
        updateGreyTexture();
    }
}

void Sprite::updateGreyTexture() {
    // With grey off or no frame, the sprite lets go of its grey copy, and draw() uses the frame's
    // own texture.
    m_greyTexture = m_grey && m_frame ? TextureCache::getInstance()->grey(m_frame->texture, m_frame->pixels) : nullptr;
}

std::string Sprite::shownPicture() const {
    return m_pictureName;
}

void Sprite::draw(DrawContext& context, const Transform& toScene) {
    if (!m_frame || !m_frame->texture || opacity() == 0) {
        return;
    }
    const Texture& texture = *m_frame->texture;
    const float width = static_cast<float>(texture.width());
    const float height = static_cast<float>(texture.height());
    const Rect& pixels = m_frame->pixels;
    // Pixels become fractions of the texture: in one 256 wide, a frame from 64 to 128 runs from
    // 0.25 to 0.5.
    float left = pixels.minX() / width, right = pixels.maxX() / width;
    float top = pixels.minY() / height, bottom = pixels.maxY() / height;
    if (m_greyTexture && m_greyTexture.get() != &texture) {
        // The grey copy holds the frame's pixels alone.
        left = top = 0;
        right = bottom = 1;
    }
    // Swapped edges give the source rectangle a negative extent: 0.25 to 0.5 becomes a start at
    // 0.5 with width -0.25. This follows the grey case so that a grey copy is flipped too.
    if (m_flipX) {
        std::swap(left, right);
    }
    if (m_flipY) {
        std::swap(top, bottom);
    }
    const Color3B tint = color();
    const Texture* drawn = m_greyTexture ? m_greyTexture.get() : &texture;
    context.drawQuad(drawn, {{left, top}, {right - left, bottom - top}}, toScene, {{0, 0}, contentSize()},
                     {tint.r, tint.g, tint.b, opacity()}, m_blend);
}

} // namespace mirvo
