/*
 * Hands images to the renderer and keeps a running total of the bytes held by the resulting
 * textures. Each texture leaves in a handle that adds its size when made and takes it off when the
 * last reference goes. An uploaded image also has its alpha scanned, first for full opacity and,
 * failing that, for an opaque rectangle, and the texture is told the result; targets are counted
 * but not scanned.
 */
#include "engine/TextureMemory.h"

#include "engine/Platform.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>

namespace mirvo {
namespace {

// Atomic, as a handle's deleter runs on whichever thread drops the last reference.
std::atomic<std::size_t> liveBytes{0};

TextureRef counted(TextureRef raw) {
    if (!raw) {
        return nullptr;
    }
    // Read once and captured, so that exactly what was added is taken off again.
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
        // The AND of a row's alphas stays 255 only when each of them is 255; a single 254 makes it
        // 254.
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

TexelRect opaqueArea(const Image& image) {
    // An image with fewer pixels than the least area cannot hold one: 64 by 64 just passes, 64 by
    // 63 does not.
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4 ||
        static_cast<long>(image.width) * image.height < kLeastOpaqueArea) {
        return {};
    }
    const int width = image.width;
    const int centreX = width / 2;
    const int centreY = image.height / 2;
    const auto opaqueAt = [&image, width](int x, int y) {
        return image.pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 255;
    };
    // Each row's run of opaque pixels through the centre column, for the rows whose centre pixel is opaque.
    struct Run {
        int left;
        int right; ///< one past
    };
    // Expects the row's centre pixel to be opaque. The run starts as that one pixel and spreads
    // both ways until a pixel that is not opaque or the edge.
    const auto runOf = [&opaqueAt, width, centreX](int y) {
        Run run{centreX, centreX + 1};
        while (run.left > 0 && opaqueAt(run.left - 1, y)) {
            --run.left;
        }
        while (run.right < width && opaqueAt(run.right, y)) {
            ++run.right;
        }
        return run;
    };
    if (!opaqueAt(centreX, centreY)) {
        return {};
    }
    // Grown from the centre row a row at a time, up or down, to whichever side keeps it wider; the largest seen.
    int top = centreY;
    int bottom = centreY + 1;
    Run span = runOf(centreY);
    TexelRect best{span.left, top, span.right - span.left, 1};
    // `above` and `below` hold the next row's run on each side. Once empty, at the image's edge or
    // at a centre pixel that is not opaque, that side is closed for good.
    std::optional<Run> above = top > 0 && opaqueAt(centreX, top - 1) ? std::optional(runOf(top - 1)) : std::nullopt;
    std::optional<Run> below =
        bottom < image.height && opaqueAt(centreX, bottom) ? std::optional(runOf(bottom)) : std::nullopt;
    // Both runs contain the centre column, so what they share is at least one pixel wide.
    const auto narrowed = [&span](const Run& run) {
        return Run{std::max(span.left, run.left), std::min(span.right, run.right)};
    };
    while (above || below) {
        // A closed side counts as -1 and loses to an open one, whose width is at least 1; a tie
        // goes up.
        const int upWidth = above ? narrowed(*above).right - narrowed(*above).left : -1;
        const int downWidth = below ? narrowed(*below).right - narrowed(*below).left : -1;
        if (upWidth >= downWidth) {
            span = narrowed(*above);
            --top;
            above = top > 0 && opaqueAt(centreX, top - 1) ? std::optional(runOf(top - 1)) : std::nullopt;
        } else {
            span = narrowed(*below);
            ++bottom;
            below = bottom < image.height && opaqueAt(centreX, bottom) ? std::optional(runOf(bottom)) : std::nullopt;
        }
        const int height = bottom - top;
        // Growing goes on past a worse result, as a later one may be better: after 100 by 50
        // (5000), 80 by 60 (4800) is not kept, but 80 by 70 (5600) is.
        if (static_cast<long>(span.right - span.left) * height > static_cast<long>(best.width) * best.height) {
            best = {span.left, top, span.right - span.left, height};
        }
    }
    if (static_cast<long>(best.width) * best.height < kLeastOpaqueArea) {
        return {};
    }
    return best;
}

TextureRef uploadTexture(const Image& image) {
    Renderer* renderer = platform().renderer;
    if (!renderer || image.empty()) {
        return nullptr;
    }
    TextureRef texture = counted(renderer->createTexture(image));
    // Scanned only once the texture exists, so a failed upload costs no pass over the pixels.
    if (texture) {
        const bool opaque = isOpaque(image);
        texture->setOpaque(opaque);
        texture->setOpaqueArea(opaque ? TexelRect{0, 0, image.width, image.height} : opaqueArea(image));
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
