#pragma once

#include "engine/Backend.h"

#include <cstddef>

namespace mirvo {

/// Whether every pixel of the image has an alpha of 255.
bool isOpaque(const Image& image);
/// A large rectangle of fully opaque pixels about the image's centre, in a picture whose centre is opaque: the
/// largest that holds the centre column among those grown a row at a time from the centre row. Empty when the
/// centre is translucent or the rectangle would be smaller than `kLeastOpaqueArea` pixels.
TexelRect opaqueArea(const Image& image);
/// The fewest pixels an opaque area is worth knowing for: a smaller one saves less in blending than its own copy
/// costs.
inline constexpr int kLeastOpaqueArea = 4096;
/// Uploads an image through the renderer and counts its bytes while the texture lives. Null when there is
/// no renderer or the upload fails. The texture knows whether it is opaque, and if not, its opaque area.
TextureRef uploadTexture(const Image& image);
/// A drawing target of the renderer, counted in the same way.
TextureRef createTargetTexture(int width, int height);

/// Bytes held by the engine's textures that are still alive.
std::size_t liveTextureBytes();

} // namespace mirvo
