#include "engine/TextureMemory.h"

#include "engine/Platform.h"

#include <atomic>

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

TextureRef uploadTexture(const Image& image) {
    Renderer* renderer = platform().renderer;
    if (!renderer || image.empty()) {
        return nullptr;
    }
    return counted(renderer->createTexture(image));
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
