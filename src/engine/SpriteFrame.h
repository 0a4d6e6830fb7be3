#pragma once

#include "engine/Backend.h"
#include "engine/Geometry.h"

#include <memory>
#include <string>

namespace mirvo {

/// A named part of a texture. Pictures are baked at one pixel per design point, so the frame's size in points
/// is its size in pixels.
struct SpriteFrame {
    TextureRef texture;
    /// In texture pixels, from the texture's top-left corner.
    Rect pixels;
    std::string name;

    Size size() const { return pixels.size; }
    /// The frame that covers a whole texture.
    static std::shared_ptr<const SpriteFrame> whole(TextureRef texture, std::string name);
};

using SpriteFrameRef = std::shared_ptr<const SpriteFrame>;

} // namespace mirvo
