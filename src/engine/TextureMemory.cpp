#include "engine/TextureMemory.h"

#include "engine/Platform.h"

#include <atomic>
#include <cstdint>

namespace mirvo {
namespace {

std::atomic<std::size_t> liveBytes{0};

TextureRef counted(TextureRef raw) {
    if (!raw) {
        return nullptr;
    }
    const std::size_t bytes = raw->bytes();
    liveBytes += bytes;
    Texture* texture = raw.get();
    // The returned handle shares nothing with `raw` but keeps it alive, so the count drops exactly once.
    return TextureRef(texture, [raw = std::move(raw), bytes](Texture*) mutable {
        liveBytes -= bytes;
        raw.reset();
    });
}

} // namespace

bool isOpaque(const Image& image) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    if (image.empty() || image.pixels.size() < pixels * 4) {
        return false;
    }
    // Row by row, so that a picture with a transparent corner, as most sprites have, is told almost at once.
    const auto width = static_cast<std::size_t>(image.width);
    const std::uint8_t* pixel = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t all = 255;
        for (std::size_t x = 0; x < width; ++x, pixel += 4) {
            all &= pixel[3];
        }
        if (all != 255) {
            return false;
        }
    }
    return true;
}

TextureRef uploadTexture(const Image& image) {
    Renderer* renderer = platform().renderer;
    if (!renderer || image.empty()) {
        return nullptr;
    }
    TextureRef texture = counted(renderer->createTexture(image));
    if (texture) {
        texture->setOpaque(isOpaque(image));
    }
    return texture;
}

TextureRef createTargetTexture(int width, int height) {
    Renderer* renderer = platform().renderer;
    if (!renderer || width <= 0 || height <= 0) {
        return nullptr;
    }
    return counted(renderer->createTarget(width, height));
}

std::size_t liveTextureBytes() {
    return liveBytes;
}

} // namespace mirvo
