/*
 * Draws into an offscreen SDL renderer, reads the pixels back and compares them with colours
 * worked out by hand or with an earlier shot. Rectangles go in as four corners and six indices,
 * the form that `uprightQuads` can turn into plain copies, and one test checks that decision
 * directly. Target and clip are state of the renderer that lasts from call to call, so the tests
 * set them before a draw and reset them before the next step.
 */
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlQuad.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace mirvo {
namespace {

// Rows run from the top and lie close together, four bytes to a pixel. The position isn't checked,
// so it must lie within the image.
Color4B pixel(const Image& image, int x, int y) {
    const auto* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

/// Two triangles covering the rectangle, in pixels of the target, y downwards.
std::array<Vertex, 4> quad(float left, float top, float right, float bottom, Color4B colour) {
    // The corners go clockwise from the top left, the order `kQuadIndices` relies on, and the
    // texture coordinates span the whole texture.
    return {Vertex{{left, top}, {0, 0}, colour}, Vertex{{right, top}, {1, 0}, colour},
            Vertex{{right, bottom}, {1, 1}, colour}, Vertex{{left, bottom}, {0, 1}, colour}};
}
// Both triangles share the diagonal from corner 0 to corner 2.
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kNavy{0, 0, 128, 255};

TEST(SdlRenderer, DrawsColouredAndTexturedTrianglesInMemory) {
    auto renderer = SdlRenderer::offscreen(40, 20);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->outputSize(), (Size{40, 20}));
    renderer->clear(kNavy);
    renderer->drawTriangles(nullptr, quad(0, 0, 10, 20, kRed), kQuadIndices, BlendMode::Alpha);

    // Left half green, right half transparent, tinted by the vertices' half grey.
    Image picture{2, 1, {0, 255, 0, 255, 0, 0, 0, 0}};
    const TextureRef texture = renderer->createTexture(picture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->bytes(), 8u);
    renderer->drawTriangles(texture.get(), quad(20, 0, 40, 20, {128, 128, 128, 255}), kQuadIndices, BlendMode::Alpha);

    const Image shot = renderer->readPixels();
    ASSERT_EQ(shot.width, 40);
    ASSERT_EQ(shot.height, 20);
    EXPECT_EQ(pixel(shot, 5, 10), kRed);
    EXPECT_EQ(pixel(shot, 15, 10), kNavy);
    // White light of 128 on a green of 255 leaves 128. Columns 22 and 38 lie outside the texel
    // centres at 25 and 35, away from the border at 30 where the two halves could mix.
    const Color4B tinted = pixel(shot, 22, 10);
    EXPECT_NEAR(tinted.g, 128, 2);
    EXPECT_EQ(tinted.r, 0);
    EXPECT_EQ(pixel(shot, 38, 10), kNavy);
}

/// Quads one after another in one draw, as a stretched frame sends them: each its four corners and six indices.
struct Batch {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void add(const std::array<Vertex, 4>& corners) {
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        // Indices count from the start of the batch, so the second quad's become 4, 5, 6, 4, 6, 7.
        for (const int index : kQuadIndices) {
            indices.push_back(first + index);
        }
    }
};

// A batch is taken whole or not at all: one quad that is tilted or mirrored sends its upright
// neighbours to the triangles too.
TEST(SdlRenderer, CopiesEachQuadOfABatchOnlyWhenAllAreUprightRectangles) {
    const auto upright = [](float left, float right) { return quad(left, 0, right, 10, kRed); };
    struct Case {
        const char* what;
        std::vector<std::array<Vertex, 4>> quads;
        bool plain;
        std::size_t copies; ///< 0 when the batch must be drawn as triangles
    };
    auto rotated = upright(10, 20);
    rotated[1].position.y += 3;
    auto fromElsewhere = upright(0, 10);
    // Swapping the upper two texture coordinates while the positions stay makes the corners
    // disagree about left and right.
    std::swap(fromElsewhere[0].texCoord, fromElsewhere[1].texCoord);
    auto noCoordinates = upright(0, 10);
    // All four corners name the same point of the texture, which covers no area to copy. With
    // plain colour that doesn't matter, so only the `plain` cases accept it.
    for (Vertex& corner : noCoordinates) {
        corner.texCoord = {0, 0};
    }
    const Case cases[] = {
        {"three upright quads", {upright(0, 10), upright(10, 30), upright(30, 40)}, false, 3},
        {"one of them tilted", {upright(0, 10), rotated}, false, 0},
        {"one of them flipped", {upright(20, 30), fromElsewhere}, false, 0},
        {"plain colour without texture coordinates", {noCoordinates, upright(10, 20)}, true, 2},
        {"a texture without coordinates samples nothing whole", {noCoordinates}, false, 0},
    };
    for (const Case& each : cases) {
        Batch batch;
        for (const auto& corners : each.quads) {
            batch.add(corners);
        }
        const auto quads = uprightQuads(batch.vertices, batch.indices, 1, 1, each.plain);
        EXPECT_EQ(quads ? quads->size() : 0u, each.copies) << each.what;
    }

    // Indices that reach into another quad's corners are triangles, whatever the corners are.
    Batch crossing;
    crossing.add(upright(0, 10));
    crossing.add(upright(10, 20));
    // The last index of the first quad goes from 3 to 4, the first corner of the second quad. Both
    // quads are still upright, so only a check of the indices themselves can notice.
    crossing.indices[5] = 4;
    EXPECT_FALSE(uprightQuads(crossing.vertices, crossing.indices, 1, 1)) << "a triangle across two quads";
    EXPECT_FALSE(uprightQuads(crossing.vertices, std::span(crossing.indices).first(9), 1, 1)) << "indices short";

    // A frame of a shrunk picture may begin between two of its texels: it takes the nearest only when asked to.
    Batch between;
    auto half = upright(0, 10);
    for (Vertex& corner : half) {
        corner.texCoord.x = corner.texCoord.x == 0 ? 0.25f : 0.75f; // 1.25 and 3.75 of 5 texels
    }
    between.add(half);
    EXPECT_FALSE(uprightQuads(between.vertices, between.indices, 5, 1));
    // The last argument allows rounding to whole texels: 1.25 becomes 1 and 3.75 becomes 4, so the
    // source starts at 1 and is 3 wide. Without it the same batch is refused above.
    const auto nearest = uprightQuads(between.vertices, between.indices, 5, 1, false, true);
    ASSERT_TRUE(nearest);
    EXPECT_EQ((*nearest)[0].source.x, 1);
    EXPECT_EQ((*nearest)[0].source.w, 3);
}

TEST(SdlRenderer, DrawsABatchOfQuadsAndAPlainLayerAsItsTrianglesWould) {
    auto renderer = SdlRenderer::offscreen(40, 10);
    ASSERT_TRUE(renderer);
    renderer->clear(kNavy);
    // Two stripes of a texture, split as a stretched frame is, and a half-transparent plain layer over the right.
    Image picture{2, 1, {0, 255, 0, 255, 255, 255, 0, 255}};
    const TextureRef texture = renderer->createTexture(picture);
    ASSERT_TRUE(texture);
    Batch batch;
    auto left = quad(0, 0, 10, 10, {255, 255, 255, 255});
    auto right = quad(10, 0, 30, 10, {255, 255, 255, 255});
    for (Vertex& corner : left) {
        corner.texCoord.x *= 0.5f;
    }
    // The right quad takes the second half of the texture, so the two quads meet at 0.5 in the
    // texture and at column 10 on the target.
    for (Vertex& corner : right) {
        corner.texCoord.x = 0.5f + corner.texCoord.x * 0.5f;
    }
    batch.add(left);
    batch.add(right);
    renderer->drawTriangles(texture.get(), batch.vertices, batch.indices, BlendMode::Alpha);
    auto layer = quad(20, 0, 40, 10, {255, 0, 0, 128});
    for (Vertex& corner : layer) {
        corner.texCoord = {0, 0};
    }
    renderer->drawTriangles(nullptr, layer, kQuadIndices, BlendMode::Alpha);

    const Image shot = renderer->readPixels();
    EXPECT_EQ(pixel(shot, 5, 5), (Color4B{0, 255, 0, 255}));
    // Column 15 samples at about 0.64, left of the right texel's centre at 0.75. Mixing with the
    // green texel across the seam would pull its red below 255.
    EXPECT_EQ(pixel(shot, 15, 5), (Color4B{255, 255, 0, 255}));
    // The layer's alpha of 128 is about half: over yellow it leaves a green of 127, and over navy
    // it gives a red of 128 and a blue of 64.
    const Color4B over = pixel(shot, 25, 5);
    EXPECT_NEAR(over.r, 255, 2);
    EXPECT_NEAR(over.g, 127, 2);
    const Color4B onNavy = pixel(shot, 35, 5);
    EXPECT_NEAR(onNavy.r, 128, 2);
    EXPECT_NEAR(onNavy.b, 64, 2);
}

TEST(SdlRenderer, AddsLightInAdditiveModeAndKeepsToTheClip) {
    auto renderer = SdlRenderer::offscreen(20, 20);
    ASSERT_TRUE(renderer);
    renderer->clear({0, 0, 100, 255});
    renderer->setClip(Rect{{0, 0}, {10, 20}});
    renderer->drawTriangles(nullptr, quad(0, 0, 20, 20, {100, 0, 0, 255}), kQuadIndices, BlendMode::Additive);
    // An empty clip is not the same as none: `std::nullopt` is what lifts the clip.
    renderer->setClip(Rect{{5, 5}, {0, 0}}); // an empty clip hides everything
    renderer->drawTriangles(nullptr, quad(0, 0, 20, 20, kRed), kQuadIndices, BlendMode::Alpha);
    renderer->setClip(std::nullopt);

    const Image shot = renderer->readPixels();
    // Adding keeps the blue of 100 beneath the new red of 100, where blending an opaque colour
    // would have replaced it. Any trace of the second draw would show as a red of 255.
    EXPECT_EQ(pixel(shot, 2, 2), (Color4B{100, 0, 100, 255}));
    EXPECT_EQ(pixel(shot, 15, 2), (Color4B{0, 0, 100, 255}));
}

TEST(SdlRenderer, DrawsIntoATargetThatCanThenBeDrawnAndRead) {
    auto renderer = SdlRenderer::offscreen(16, 16);
    ASSERT_TRUE(renderer);
    const TextureRef target = renderer->createTarget(8, 4);
    ASSERT_TRUE(target);
    renderer->setTarget(target.get());
    EXPECT_EQ(pixel(renderer->readPixels(), 0, 0).a, 0) << "a new target starts transparent";
    renderer->drawTriangles(nullptr, quad(0, 0, 4, 4, kRed), kQuadIndices, BlendMode::Alpha);
    // `readPixels` reads the current target, so it gives 8 pixels across here and 16 once the
    // target is set back.
    const Image inside = renderer->readPixels();
    EXPECT_EQ(inside.width, 8);
    EXPECT_EQ(pixel(inside, 1, 1), kRed);
    EXPECT_EQ(pixel(inside, 6, 1).a, 0);

    renderer->setTarget(nullptr);
    renderer->clear(kNavy);
    // Drawn at twice its size, the red 4 × 4 corner covers the left 8 columns, and the untouched
    // rest stays transparent and lets the navy through.
    renderer->drawTriangles(target.get(), quad(0, 0, 16, 8, {255, 255, 255, 255}), kQuadIndices, BlendMode::Alpha);
    const Image shot = renderer->readPixels();
    EXPECT_EQ(shot.width, 16);
    EXPECT_EQ(pixel(shot, 2, 2), kRed);
    EXPECT_EQ(pixel(shot, 14, 2), kNavy);
}

TEST(SdlRenderer, DrawsAPictureStretchedAgainAndAgainAsSdlStretchesItAndAsItIsNow) {
    auto renderer = SdlRenderer::offscreen(300, 300);
    ASSERT_TRUE(renderer);
    // Colour and transparency that change from pixel to pixel, so that any other sampling shows.
    Image picture{60, 50, std::vector<std::uint8_t>(60 * 50 * 4)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // `i / 240` is the row, at 60 pixels of four bytes each, so each row is shifted by a
        // further 11.
        picture.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 240 * 11) % 256);
    }
    const TextureRef texture = renderer->createTexture(picture);
    ASSERT_TRUE(texture);
    struct Case {
        const char* what;
        Color4B tint;
        BlendMode blend;
        std::optional<Rect> clip;
    };
    const Case cases[] = {
        {"blended", {255, 255, 255, 255}, BlendMode::Alpha, std::nullopt},
        {"tinted and faded", {200, 100, 50, 180}, BlendMode::Alpha, std::nullopt},
        {"added", {255, 255, 255, 255}, BlendMode::Additive, std::nullopt},
        {"within a clip", {255, 255, 255, 255}, BlendMode::Alpha, Rect{{10, 10}, {280, 280}}},
        {"cut by a clip", {255, 255, 255, 255}, BlendMode::Alpha, Rect{{100, 0}, {200, 300}}},
    };
    for (const Case& c : cases) {
        std::vector<Image> shots;
        // The same stretch is drawn three times, and the later shots must equal the first byte for
        // byte, however the renderer treats a repeated draw.
        for (int turn = 0; turn < 3; ++turn) {
            renderer->clear(kNavy);
            renderer->setClip(c.clip);
            renderer->drawTriangles(texture.get(), quad(20, 30, 270, 260, c.tint), kQuadIndices, c.blend);
            // The clip would otherwise stay set for whatever is drawn next.
            renderer->setClip(std::nullopt);
            shots.push_back(renderer->readPixels());
        }
        EXPECT_EQ(shots[1].pixels, shots[0].pixels) << c.what;
        EXPECT_EQ(shots[2].pixels, shots[0].pixels) << c.what;
    }

    // A target drawn stretched, then drawn into: what it shows now, not what it showed.
    const TextureRef target = renderer->createTarget(40, 40);
    ASSERT_TRUE(target);
    // The second round fills the same target with another colour after it was already drawn
    // stretched three times, so pixels kept from the first round would show up as red.
    for (const Color4B colour : {kRed, Color4B{0, 200, 0, 255}}) {
        renderer->setTarget(target.get());
        renderer->clear(colour);
        renderer->setTarget(nullptr);
        for (int turn = 0; turn < 3; ++turn) {
            renderer->clear(kNavy);
            renderer->drawTriangles(target.get(), quad(0, 0, 250, 250, {255, 255, 255, 200}), kQuadIndices,
                                    BlendMode::Alpha);
        }
        const Color4B shown = pixel(renderer->readPixels(), 125, 125);
        // An alpha of 200 leaves 200 of the red 255 in the first round, and 156 of the green 200
        // in the second.
        EXPECT_NEAR(shown.r, colour.r * 200 / 255, 2);
        EXPECT_NEAR(shown.g, colour.g * 200 / 255, 2);
    }
}

TEST(SdlRenderer, IgnoresDrawsThatWouldReadPastTheirVertices) {
    auto renderer = SdlRenderer::offscreen(8, 8);
    ASSERT_TRUE(renderer);
    renderer->clear(kNavy);
    const auto corners = quad(0, 0, 8, 8, kRed);
    // Four corners allow indices 0 to 3. With a 9 among them the draw must leave the target as it
    // was.
    constexpr std::array<int, 3> bad{0, 1, 9};
    renderer->drawTriangles(nullptr, corners, bad, BlendMode::Alpha);
    EXPECT_EQ(pixel(renderer->readPixels(), 4, 4), kNavy);
    // A 4 × 4 picture needs 64 bytes and gets 8, so no texture may come back.
    EXPECT_FALSE(renderer->createTexture(Image{4, 4, std::vector<std::uint8_t>(8)})) << "too few pixels for its size";
}

} // namespace
} // namespace mirvo
