#include "engine/TextureMemory.h"
#include "engine/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirvo {
namespace {

/// A picture of `width` × `height` whose alpha at each pixel `shape` gives (0 to 1), its colours changing from
/// pixel to pixel so that a part copied to the wrong place shows.
Image picture(int width, int height, const std::function<float(int x, int y)>& shape) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(40 + (x * 7) % 200);
            p[1] = static_cast<std::uint8_t>((y * 5) % 256);
            p[2] = static_cast<std::uint8_t>(((x + y) * 3) % 256);
            p[3] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(shape(x, y), 0.0f, 1.0f)));
        }
    }
    return image;
}

/// A row's frame: a rectangle with rounded corners, antialiased, and a rim a little translucent along its edge.
float roundedFrame(int width, int height, float radius, int x, int y) {
    // The share of the pixel inside the rounded rectangle, from 4 × 4 samples.
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4;
            const float dx = std::max({radius - px, px - (static_cast<float>(width) - radius), 0.0f});
            const float dy = std::max({radius - py, py - (static_cast<float>(height) - radius), 0.0f});
            inside += dx * dx + dy * dy <= radius * radius ? 1 : 0;
        }
    }
    const bool rim = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
    return static_cast<float>(inside) / 16 * (rim ? 0.8f : 1.0f);
}

bool allOpaque(const Image& image, const TexelRect& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

TEST(OpaqueArea, HoldsOnlyOpaquePixelsAndMostOfAFrameTranslucentAboutItsEdges) {
    constexpr int kWidth = 160;
    constexpr int kHeight = 90;
    struct Case {
        const char* what;
        std::function<float(int, int)> shape;
        int leastArea; ///< 0 when none must be found
    };
    const Case cases[] = {
        {"a frame with rounded corners and a translucent rim",
         [](int x, int y) { return roundedFrame(kWidth, kHeight, 20, x, y); }, 130 * 75},
        {"opaque but for one pixel in a corner", [](int x, int y) { return x == 0 && y == 0 ? 0.5f : 1.0f; },
         kWidth * (kHeight - 1)},
        {"a pane of glass in the centre's row, beside the centre",
         [](int x, int y) { return x >= 90 && x < 100 && y >= 30 && y < 60 ? 0.5f : 1.0f; }, 80 * kHeight},
        {"a speck of glass off the centre's row and column",
         [](int x, int y) { return x == 100 && y == 60 ? 0.9f : 1.0f; }, kWidth * 45},
        {"a ring: its centre is clear",
         [](int x, int y) { return std::abs(x - 80) < 20 && std::abs(y - 45) < 20 ? 0 : 1; }, 0},
        {"a translucent body, as a frame baked at its opacity", [](int, int) { return 0.92f; }, 0},
    };
    for (const Case& each : cases) {
        const Image image = picture(kWidth, kHeight, each.shape);
        const TexelRect area = opaqueArea(image);
        EXPECT_TRUE(allOpaque(image, area)) << each.what;
        if (each.leastArea == 0) {
            EXPECT_TRUE(area.empty()) << each.what;
        } else {
            EXPECT_GE(area.width * area.height, each.leastArea) << each.what;
        }
    }
    // Opaque through and through, but too small to be worth a copy of its own.
    EXPECT_TRUE(opaqueArea(picture(60, 60, [](int x, int y) { return x == 0 && y == 0 ? 0 : 1; })).empty());
}

/// Two triangles over the rectangle, in pixels of the target, with the texture coordinates given.
std::array<Vertex, 4> quad(Rect place, Rect uv) {
    const Color4B white{255, 255, 255, 255};
    return {Vertex{{place.minX(), place.minY()}, {uv.minX(), uv.minY()}, white},
            Vertex{{place.maxX(), place.minY()}, {uv.maxX(), uv.minY()}, white},
            Vertex{{place.maxX(), place.maxY()}, {uv.maxX(), uv.maxY()}, white},
            Vertex{{place.minX(), place.maxY()}, {uv.minX(), uv.maxY()}, white}};
}
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

TEST(OpaqueArea, AFrameWhoseOpaquePartIsCopiedApartDrawsThePixelsOfOneBlendedCopy) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 160;
    auto renderer = SdlRenderer::offscreen(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    // A gradient beneath, as the page's panel is, with a translucent corner of its own.
    const TextureRef backdrop =
        renderer->createTexture(picture(kWidth, kHeight, [](int x, int y) { return x < 20 && y < 20 ? 0.5f : 1.0f; }));
    const Image frame = picture(120, 70, [](int x, int y) { return roundedFrame(120, 70, 17, x, y); });
    const TextureRef split = renderer->createTexture(frame);
    split->setOpaqueArea(opaqueArea(frame));
    ASSERT_FALSE(split->opaqueArea().empty());
    // The same picture as a texture that knows nothing of its opaque part, and so is blended whole.
    const TextureRef whole = renderer->createTexture(frame);

    struct Case {
        std::string what;
        Rect place;
        Rect uv{{0, 0}, {1, 1}};
        std::optional<Rect> clip;
    };
    std::vector<Case> cases;
    for (const float fraction : {0.0f, 0.25f, 0.5f, 0.75f}) {
        cases.push_back({"placed at " + std::to_string(fraction) + " of a pixel",
                         {{30 + fraction, 40 + fraction}, {120, 70}},
                         {{0, 0}, {1, 1}},
                         std::nullopt});
    }
    cases.push_back({"over the target's edges", {{-30.5f, 120}, {120, 70}}, {{0, 0}, {1, 1}}, std::nullopt});
    cases.push_back({"within a clip that cuts through its middle",
                     {{40, 20}, {120, 70}},
                     {{0, 0}, {1, 1}},
                     Rect{{70, 50}, {60, 80}}});
    cases.push_back({"a frame of it cut through its opaque part, as an atlas's",
                     {{50.5f, 30.25f}, {90, 40}},
                     {{0.25f, 1.0f / 7}, {0.75f, 4.0f / 7}},
                     std::nullopt});
    for (const Case& each : cases) {
        std::array<Image, 2> shots;
        for (std::size_t k = 0; k < 2; ++k) {
            renderer->setClip(std::nullopt);
            renderer->clear({0, 0, 0, 255});
            renderer->drawTriangles(backdrop.get(), quad({{0, 0}, {kWidth, kHeight}}, {{0, 0}, {1, 1}}), kQuadIndices,
                                    BlendMode::Alpha);
            renderer->setClip(each.clip);
            renderer->drawTriangles((k == 0 ? split : whole).get(), quad(each.place, each.uv), kQuadIndices,
                                    BlendMode::Alpha);
            shots[k] = renderer->readPixels();
        }
        ASSERT_EQ(shots[0].pixels.size(), shots[1].pixels.size());
        int differing = 0;
        for (std::size_t i = 0; i < shots[0].pixels.size(); ++i) {
            differing += shots[0].pixels[i] != shots[1].pixels[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << each.what;
    }
}

TEST(OpaqueArea, AShrunkFrameDrawnWithinHalfAPixelOfItsSizeIsCopied1To1AndStillDrawsItsOwnPixels) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 160;
    auto renderer = SdlRenderer::offscreen(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    const TextureRef backdrop = renderer->createTexture(picture(kWidth, kHeight, [](int, int) { return 1.0f; }));
    // Shrunk from a picture of 241 × 141 to 120 × 70 pixels, as a picture of odd size is at half the scale.
    const Image frame = picture(120, 70, [](int x, int y) { return roundedFrame(120, 70, 17, x, y); });
    const TextureRef split = renderer->createTexture(frame);
    split->setPictureSize(241, 141);
    split->setOpaqueArea(opaqueArea(frame));
    const TextureRef whole = renderer->createTexture(frame);

    // Drawn 120.5 × 70.5 pixels at a half pixel, which rounds to 119 × 69, or 120 × 71 a quarter further.
    for (const Vec2 corner : {Vec2{30.5f, 40.5f}, Vec2{30.25f, 40.25f}, Vec2{30.75f, 40.75f}}) {
        std::array<Image, 2> shots;
        for (std::size_t k = 0; k < 2; ++k) {
            renderer->clear({0, 0, 0, 255});
            renderer->drawTriangles(backdrop.get(), quad({{0, 0}, {kWidth, kHeight}}, {{0, 0}, {1, 1}}), kQuadIndices,
                                    BlendMode::Alpha);
            // One blended copy at its own size, its corner where the drawn corner rounds to.
            const Rect place =
                k == 0 ? Rect{corner, {120.5f, 70.5f}} : Rect{{std::round(corner.x), std::round(corner.y)}, {120, 70}};
            renderer->drawTriangles((k == 0 ? split : whole).get(), quad(place, {{0, 0}, {1, 1}}), kQuadIndices,
                                    BlendMode::Alpha);
            shots[k] = renderer->readPixels();
        }
        EXPECT_EQ(shots[0].pixels, shots[1].pixels) << "at " << corner.x << ", " << corner.y;
    }
}

TEST(OpaqueArea, ThePartsOfAShrunkPictureDrawnSideBySideMeetWithoutAGap) {
    // A stretched frame's parts, or an atlas's frames, meet at their drawn edges: a part copied at its own size
    // would leave a column of what lies beneath between it and the next.
    constexpr int kWidth = 200;
    constexpr int kHeight = 120;
    auto renderer = SdlRenderer::offscreen(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    const Image frame = picture(120, 70, [](int x, int y) { return roundedFrame(120, 70, 17, x, y); });
    const TextureRef split = renderer->createTexture(frame);
    split->setPictureSize(241, 141);
    split->setOpaqueArea(opaqueArea(frame));
    renderer->clear({0, 0, 0, 255});
    // The left half drawn 60.45 pixels wide from 30.4, which rounds to 61 pixels, the right half from where it ends.
    constexpr float kLeft = 30.4f;
    constexpr float kMiddle = kLeft + 60.45f;
    renderer->drawTriangles(split.get(), quad({{kLeft, 20}, {kMiddle - kLeft, 70}}, {{0, 0}, {0.5f, 1}}), kQuadIndices,
                            BlendMode::Alpha);
    renderer->drawTriangles(split.get(), quad({{kMiddle, 20}, {60, 70}}, {{0.5f, 0}, {0.5f, 1}}), kQuadIndices,
                            BlendMode::Alpha);
    const Image shot = renderer->readPixels();
    constexpr int kRow = 55;
    for (int x = 32; x < 148; ++x) {
        const std::uint8_t* pixel = &shot.pixels[(static_cast<std::size_t>(kRow) * kWidth + x) * 4];
        EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 0) << "column " << x;
    }
}

} // namespace
} // namespace mirvo
