#include "../FakePlatform.h"

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace mirvo {
namespace {

/// SDL's software renderer, counting what is drawn on the output itself.
class CountingRenderer final : public Renderer {
public:
    explicit CountingRenderer(std::unique_ptr<SdlRenderer> drawing) : m_drawing(std::move(drawing)) {}
    Size outputSize() const override { return m_drawing->outputSize(); }
    TextureRef createTexture(const Image& image) override { return m_drawing->createTexture(image); }
    TextureRef createTarget(int width, int height) override { return m_drawing->createTarget(width, height); }
    void setTarget(Texture* target) override {
        m_intoTarget = target != nullptr;
        m_drawing->setTarget(target);
    }
    void clear(Color4B colour) override { m_drawing->clear(colour); }
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override {
        ++(m_intoTarget ? drawsIntoTargets : drawsOnOutput);
        m_drawing->drawTriangles(texture, vertices, indices, blend);
    }
    void setClip(std::optional<Rect> pixels) override { m_drawing->setClip(pixels); }
    Image readPixels() override { return m_drawing->readPixels(); }
    void present() override { m_drawing->present(); }

    int drawsOnOutput = 0;
    int drawsIntoTargets = 0;

private:
    std::unique_ptr<SdlRenderer> m_drawing;
    bool m_intoTarget = false;
};

/// Lets the director draw through `renderer`, with the fake platform's pictures and glyphs, while it lives.
class DrawingThrough {
public:
    DrawingThrough(testing::FakePlatform& fake, Renderer& renderer) {
        Backend backend;
        backend.renderer = &renderer;
        backend.images = &fake.images;
        backend.glyphs = &fake.glyphs;
        Director::getInstance()->setPlatform(backend);
    }
    ~DrawingThrough() { Director::getInstance()->setPlatform(Backend{}); }
    DrawingThrough(const DrawingThrough&) = delete;
    DrawingThrough& operator=(const DrawingThrough&) = delete;
};

/// A list of translucent rows that scrolls within its clip over a shaded backdrop, with translucent buttons drawn
/// after it: one far from the list, one over its edge, and one over that one but clear of the list. Each frame,
/// drawn over the picture of what stays still, must show the pixels of the same frame drawn in full.
TEST(StillPicture, AScrollingListShowsTheSamePixelsAsTheFrameDrawnInFullAndItsButtonsComeFromThePicture) {
    testing::FakePlatform fake;
    auto drawing = SdlRenderer::offscreen(270, 480);
    ASSERT_TRUE(drawing);
    auto counting = std::make_unique<CountingRenderer>(std::move(drawing));
    CountingRenderer& renderer = *counting;
    const DrawingThrough through(fake, renderer);
    Director& director = *Director::getInstance();

    // Pictures of their own, so that no two draws that follow each other are one batch.
    for (const char* name : {"row-a.png", "row-b.png"}) {
        fake.addPicture(name, 700, 180);
    }
    for (const char* name : {"far.png", "edge.png", "over.png"}) {
        fake.addPicture(name, 300, 150);
    }
    const auto translucent = [](const char* name, Color3B colour, Vec2 at) {
        auto sprite = Sprite::create(name);
        sprite->setColor(colour);
        sprite->setOpacity(150);
        sprite->setPosition(at);
        return sprite;
    };
    auto scene = Scene::create();
    scene->addChild(GradientLayer::create({20, 30, 90, 255}, {60, 20, 40, 255}));
    auto clip = ClippingNode::create(Rect{{100, 300}, {800, 1200}});
    scene->addChild(clip);
    auto rows = Node::create();
    clip->addChild(rows);
    for (int i = 0; i < 12; ++i) {
        rows->addChild(translucent(i % 2 ? "row-b.png" : "row-a.png",
                                   {static_cast<std::uint8_t>(40 + 15 * i), 120, 200},
                                   {500, 90 + 200.0f * static_cast<float>(i)}));
    }
    auto far = translucent("far.png", {250, 200, 0}, {250, 1725});
    auto overEdge = translucent("edge.png", {0, 250, 100}, {750, 1500});
    auto overThat = translucent("over.png", {250, 0, 100}, {850, 1600});
    for (const auto& button : {far, overEdge, overThat}) {
        scene->addChild(button);
    }
    director.runScene(scene);
    director.step(1.0f / 60);

    int drawsOnOutput = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Steps of a finger, not all of them whole pixels.
        rows->setPosition(0, rows->position().y + 23.5f);
        const int before = renderer.drawsOnOutput;
        director.step(1.0f / 60);
        drawsOnOutput = renderer.drawsOnOutput - before;
        const Image shown = renderer.readPixels();
        director.draw();
        const Image full = renderer.readPixels();
        ASSERT_EQ(shown.pixels.size(), full.pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
            differing += shown.pixels[i] != full.pixels[i] ? 1 : 0;
        }
        ASSERT_EQ(differing, 0u) << "frame " << frame;
        director.redraw();
    }
    // The picture, the three rows left in sight within the clip, and the two buttons that touch them or each
    // other; the far one and the backdrop come from the picture.
    EXPECT_EQ(drawsOnOutput, 1 + 3 + 2);
    const int drawnInto = renderer.drawsIntoTargets;
    EXPECT_GT(drawnInto, 0);
    for (int frame = 0; frame < 5; ++frame) {
        rows->setPosition(0, rows->position().y + 20);
        director.step(1.0f / 60);
    }
    EXPECT_EQ(renderer.drawsIntoTargets, drawnInto) << "the picture stays while the list scrolls";

    // A row that moves over the far button takes it out of the picture, and the frames still match.
    far->setPosition(250, 1425);
    for (int frame = 0; frame < 3; ++frame) {
        far->setPosition(250, far->position().y + 10);
        director.step(1.0f / 60);
        const Image shown = renderer.readPixels();
        director.draw();
        EXPECT_EQ(shown.pixels, renderer.readPixels().pixels) << "frame " << frame;
        director.redraw();
    }
}

Color4B pixelAt(const Image& image, int x, int y) {
    const auto* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

/// A guide's shade over a screen, with a hole over one button: a turning ring drawn as triangles, a sprite turned
/// by 45 degrees and an upright button outside the hole are dimmed alike by the shade, frame after frame, whether
/// they come from the picture of what stays still or are drawn over it.
TEST(StillPicture, AShadeWithAHoleDimsTurningAndTurnedSpritesAsItDimsTheRest) {
    testing::FakePlatform fake;
    auto drawing = SdlRenderer::offscreen(270, 480);
    ASSERT_TRUE(drawing);
    SdlRenderer& renderer = *drawing;
    const DrawingThrough through(fake, renderer);
    Director& director = *Director::getInstance();
    for (const char* name : {"ring.png", "turned.png", "button.png"}) {
        fake.addPicture(name, 200, 200);
    }
    const auto sprite = [](const char* name, Color3B colour, Vec2 at, float rotation) {
        auto node = Sprite::create(name);
        node->setColor(colour);
        node->setPosition(at);
        node->setRotation(rotation);
        return node;
    };
    auto scene = Scene::create();
    scene->addChild(GradientLayer::create({20, 30, 90, 255}, {60, 20, 40, 255}));
    auto button = sprite("button.png", {70, 90, 180}, {300, 250}, 0);
    auto turned = sprite("turned.png", {250, 160, 60}, {900, 250}, -45);
    auto ring = sprite("ring.png", {240, 200, 80}, {600, 700}, 0);
    scene->addChild(button);
    scene->addChild(turned, 3);
    scene->addChild(ring, 3);
    director.runScene(scene);
    director.step(1.0f / 60);
    // Design points to the output's pixels: a quarter of the size, y downwards.
    const auto at = [](const Image& image, Vec2 point) {
        return pixelAt(image, static_cast<int>(point.x / 4), static_cast<int>((1920 - point.y) / 4));
    };
    const Vec2 inHole{540, 1380};
    const Image bare = renderer.readPixels();

    const Rect hole{{300, 1300}, {480, 160}};
    auto container = Layer::create();
    container->setGlobalZ(400);
    auto clip = ClippingNode::create(hole);
    clip->setInverted(true);
    auto shade = ColorLayer::create({0, 0, 0, 200});
    shade->setShade(true);
    clip->addChild(shade);
    container->addChild(clip, 1);
    scene->addChild(container, 100);
    for (int frame = 0; frame < 20; ++frame) {
        ring->setRotation(ring->rotation() + 7.5f);
        director.step(1.0f / 60);
        const Image shown = renderer.readPixels();
        director.draw();
        const Image full = renderer.readPixels();
        director.redraw();
        // What is left of a colour under black at 200 of 255.
        const auto dimmed = [&](Vec2 point) {
            const Color4B before = at(bare, point);
            const Color4B after = at(shown, point);
            for (const auto& [was, is] : {std::pair{before.r, after.r}, {before.g, after.g}, {before.b, after.b}}) {
                if (std::abs(static_cast<int>(is) - was * 55 / 255) > 2) {
                    return false;
                }
            }
            return true;
        };
        EXPECT_TRUE(dimmed(ring->position())) << "frame " << frame;
        EXPECT_TRUE(dimmed(turned->position())) << "frame " << frame;
        EXPECT_TRUE(dimmed(button->position())) << "frame " << frame;
        EXPECT_EQ(at(shown, inHole), at(bare, inHole)) << "frame " << frame;
        ASSERT_EQ(shown.pixels.size(), full.pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
            differing += shown.pixels[i] != full.pixels[i] ? 1 : 0;
        }
        ASSERT_EQ(differing, 0u) << "frame " << frame;
    }
}

} // namespace
} // namespace mirvo
