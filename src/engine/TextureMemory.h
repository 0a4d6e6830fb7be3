#pragma once

#include "engine/Backend.h"

#include <cstddef>

namespace mirvo {

/// Whether every pixel of the image has an alpha of 255.
bool isOpaque(const Image& image);
/// Uploads an image through the renderer and counts its bytes while the texture lives. Null when there is
/// no renderer or the upload fails. The texture knows whether it is opaque.
TextureRef uploadTexture(const Image& image);
/// A drawing target of the renderer, counted in the same way.
TextureRef createTargetTexture(int width, int height);

/// Bytes held by the engine's textures that are still alive.
std::size_t liveTextureBytes();

} // namespace mirvo
