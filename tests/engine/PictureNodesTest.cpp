/*
 * Checks nodes that draw pictures by looking at the quads, texture coordinates and clip rectangles
 * that reach the fake renderer. The window is set to one pixel per point, so sizes carry over
 * unchanged, but window y counts down from the top while scene y counts up from the bottom: a
 * scene height y appears at 1920 - y. Other tests follow textures through the cache by counting
 * live bytes, read back a saved image, or step the clock to make particles.
 */
#include "FakePlatform.h"

#include "engine/ClippingNode.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MissingAssets.h"
#include "engine/NineSliceSprite.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderToImage.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TextureMemory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace mirvo {
namespace {

class PictureNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.renderer.output = {1080, 1920}; // one pixel per point
        scene = Scene::create();
        Director::getInstance()->runScene(scene);
        Director::getInstance()->step(0);
    }
    // Returns the renderer's own list, which the next step changes. Tests that compare several
    // frames copy it into a variable.
    const std::vector<testing::DrawCall>& frame() {
        Director::getInstance()->step(0);
        return platform.renderer.frame;
    }
    /// Corners of every quad drawn, in window pixels.
    std::vector<Rect> quads() {
        std::vector<Rect> out;
        for (const auto& call : frame()) {
            for (std::size_t q = 0; q + 3 < call.vertices.size(); q += 4) {
                // Vertices 0 and 2 of a quad are opposite corners. Taking the minimum and the
                // absolute difference gives the same rectangle whichever of them comes first.
                const Vec2 a = call.vertices[q].position, c = call.vertices[q + 2].position;
                out.push_back({{std::min(a.x, c.x), std::min(a.y, c.y)}, {std::abs(c.x - a.x), std::abs(c.y - a.y)}});
            }
        }
        return out;
    }

    testing::FakePlatform platform;
    Handle<Scene> scene;
};

TEST_F(PictureNodesTest, NineSliceKeepsItsCornersAndStretchesTheMiddle) {
    platform.addPicture("panel.png", 30, 30);
    auto panel = NineSliceSprite::create("panel.png");
    panel->setAnchorPoint({0, 0});
    panel->setContentSize({300, 100});
    scene->addChild(panel);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[0].size, (Size{10, 10})) << "top-left corner";
    // The 30 × 30 picture is cut into thirds, so the corners stay 10 × 10 and the centre takes the
    // rest: 300 - 20 by 100 - 20. The pieces come row by row from the top left, which makes index
    // 4 the centre and 8 the last corner.
    EXPECT_EQ(drawn[4].size, (Size{280, 80})) << "centre";
    EXPECT_EQ(drawn[8].origin, (Vec2{290, 1910})) << "bottom-right corner";
}

TEST_F(PictureNodesTest, DigitLabelTakesCellsCountedFromTheFirstCharacter) {
    platform.addPicture("digits.png", 40, 20); // two rows of four cells
    auto digits = DigitLabel::create("05:", "digits.png", 10, 10, '0');
    EXPECT_EQ(digits->contentSize(), (Size{30, 10}));
    digits->setPosition({100, 100});
    scene->addChild(digits);
    std::vector<Vertex> corners;
    for (const auto& call : frame()) {
        corners.insert(corners.end(), call.vertices.begin(), call.vertices.end());
    }
    // ':' is ten characters after '0' and the picture has eight cells, so just two quads of four
    // vertices are drawn. The label is still 30 wide, with the gap counted.
    ASSERT_EQ(corners.size(), 8u) << "':' lies past the last cell: a gap";
    // '5' is cell 5, and with four cells to a row that is row 1, column 1: 10 / 40 = 0.25 across
    // and 10 / 20 = 0.5 down. Index 4 + 3 is the last vertex of the second quad.
    EXPECT_FLOAT_EQ(corners[4 + 3].texCoord.x, 0.25f) << "'5' is the second cell of the second row";
    EXPECT_FLOAT_EQ(corners[4 + 3].texCoord.y, 0.5f);
}

TEST_F(PictureNodesTest, VerticalBarFillsFromTheBottomAndRadialSweepsClockwise) {
    platform.addPicture("bar.png", 20, 100);
    auto bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({1, 0});
    // Only the height changes with the percentage, and the midpoint's y of 0 fixes the bottom
    // edge. At 30 percent of 100 the bar is 30 high and its top is at 1920 - 30.
    bar->setBarChangeRate({0, 1});
    bar->setAnchorPoint({0, 0});
    scene->addChild(bar);
    bar->runAction(progressTo(1.0f, 30));
    Director::getInstance()->step(1.0f);
    auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].size, (Size{20, 30}));
    EXPECT_EQ(drawn[0].origin.y, 1920 - 30);

    bar->setType(ProgressTimer::Type::Radial);
    bar->setMidpoint({0.5f, 0.5f});
    bar->setPercentage(25);
    const auto& calls = frame();
    ASSERT_EQ(calls.size(), 1u);
    float right = 0;
    for (const Vertex& vertex : calls[0].vertices) {
        EXPECT_GE(vertex.position.x, 10 - 0.01f) << "a quarter turn from twelve o'clock stays on the right";
        EXPECT_LE(vertex.position.y, 1920 - 50 + 0.01f) << "and in the upper half";
        right = std::max(right, vertex.position.x);
    }
    // The bounds above would also hold for an empty shape; this shows that the sweep reaches the
    // picture's right edge.
    EXPECT_FLOAT_EQ(right, 20);
}

TEST_F(PictureNodesTest, ClippingLimitsChildrenToItsRectangleOrOutsideIt) {
    auto clip = ClippingNode::create(Rect{{100, 100}, {200, 50}});
    clip->addChild(ColorLayer::create({0, 0, 0, 255}));
    scene->addChild(clip);
    auto calls = frame();
    ASSERT_EQ(calls.size(), 1u);
    // The upper edge of the rectangle is at 100 + 50 = 150 in the scene, which is 1920 - 150 from
    // the top of the window.
    EXPECT_EQ(calls[0].clip, (Rect{{100, 1920 - 150}, {200, 50}}));

    clip->setInverted(true);
    calls = frame();
    ASSERT_EQ(calls.size(), 4u) << "the four bands around the hole";
    float area = 0;
    for (const auto& call : calls) {
        ASSERT_TRUE(call.clip);
        // The tested rectangle is the hole drawn in by one pixel, so bands that merely touch its
        // edge do not count as overlapping.
        EXPECT_FALSE(call.clip->intersects(Rect{{101, 1771}, {198, 48}}));
        area += call.clip->size.width * call.clip->size.height;
    }
    // The bands' areas add up to the window less the hole, so with none of them in the hole they
    // neither overlap nor leave a gap.
    EXPECT_FLOAT_EQ(area, 1080 * 1920 - 200 * 50);
}

/// An atlas of two square frames side by side.
void addAtlas(testing::FakePlatform& platform) {
    platform.addPicture("Sheet/sheet.png", 64, 32);
    std::string frames;
    for (const auto& [name, x] : {std::pair{"left.png", 0}, std::pair{"right.png", 32}}) {
        frames += fmt::format("<key>{}</key><dict><key>x</key><integer>{}</integer><key>y</key><integer>0</integer>"
                              "<key>width</key><integer>32</integer><key>height</key><integer>32</integer></dict>",
                              name, x);
    }
    // The list names its picture without a folder, and the picture is then found beside the list,
    // as "Sheet/sheet.png".
    platform.addFile("Sheet/sheet.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>texture</key>"
                                          "<string>sheet.png</string><key>frames</key><dict>" +
                                              frames + "</dict></dict></plist>");
}

TEST_F(PictureNodesTest, AtlasTextureIsHeldOnlyWhileItsFramesAreShown) {
    addAtlas(platform);
    TextureCache::getInstance()->setBudget(0); // nothing kept for its own sake
    const std::size_t before = liveTextureBytes();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addAtlas("Sheet/sheet.plist"));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->contains("right.png"));
    EXPECT_EQ(liveTextureBytes(), before) << "the list is read, the picture not yet";

    auto shown = Sprite::createWithFrame("right.png");
    EXPECT_EQ(shown->contentSize(), (Size{32, 32}));
    // The whole 64 × 32 atlas is loaded at four bytes a pixel, 8192 bytes, although the frame
    // shown is half of it.
    EXPECT_EQ(liveTextureBytes(), before + 64 * 32 * 4);
    TextureCache::getInstance()->removeUnused();
    EXPECT_EQ(liveTextureBytes(), before + 64 * 32 * 4) << "a shown frame keeps its atlas";

    // The sprite was never added to the scene, so this handle is the last to hold it, and through
    // it the atlas.
    shown.reset();
    TextureCache::getInstance()->removeUnused();
    EXPECT_EQ(liveTextureBytes(), before);
    EXPECT_EQ(TextureCache::getInstance()->find("Sheet/sheet.png"), nullptr);

    // Asked again, the picture is read again.
    scene->addChild(Sprite::createWithFrame("left.png"));
    const auto calls = frame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture->width(), 64);
    // A failed second read would have been recorded as missing.
    EXPECT_TRUE(missingAssets().empty());
}

TEST_F(PictureNodesTest, GreyFrameOfAnAtlasIsACopyOfThatFrameAlone) {
    addAtlas(platform);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addAtlas("Sheet/sheet.plist"));
    auto right = Sprite::createWithFrame("right.png");
    right->setGrey(true);
    scene->addChild(right);
    auto calls = frame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture->width(), 32);
    EXPECT_EQ(calls[0].texture->height(), 32);
    for (const Vertex& corner : calls[0].vertices) {
        // The copy holds nothing but the frame, so its corners are the corners of the texture. In
        // the atlas, one side of the frame would be at 0.5.
        EXPECT_TRUE(corner.texCoord.x == 0 || corner.texCoord.x == 1) << corner.texCoord.x;
    }

    // Another frame of the same atlas is greyed from its own pixels.
    right->setSpriteFrame("left.png");
    calls = frame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].texture, nullptr);
    EXPECT_EQ(calls[0].texture->width(), 32);
    right->setGrey(false);
    calls = frame();
    // With grey off, the sprite draws from the shared atlas again, which is 64 wide.
    EXPECT_EQ(calls[0].texture->width(), 64);
}

TEST_F(PictureNodesTest, NodeIsSavedAsAPictureOfItsSizeInWholePoints) {
    auto node = ColorLayer::create({255, 0, 0, 255}, {100.7f, 50.2f});
    ASSERT_TRUE(saveNodeToPng(*node, "share.png"));
    // The fake platform keeps saved images by their full path, so the name is looked up under the
    // writable folder.
    const auto written = platform.images.written.find((platform.writable / "share.png").string());
    ASSERT_NE(written, platform.images.written.end());
    // Fractions are dropped: 100.7 becomes 100 and 50.2 becomes 50.
    EXPECT_EQ(written->second.width, 100);
    EXPECT_EQ(written->second.height, 50);
    EXPECT_EQ(written->second.pixels[0], 255);
}

TEST_F(PictureNodesTest, FreeParticlesStayBehindWhenTheEmitterMoves) {
    ParticleSettings trail;
    trail.speed = 0;
    trail.life = 5;
    trail.maxParticles = 10;
    // Ten a second makes one particle for each step of 0.1 seconds. Speed 0 leaves it where it was
    // born, and a life of 5 keeps both alive until they are drawn.
    trail.emissionRate = 10;
    auto emitter = ParticleSystem::create(trail);
    emitter->setPosition({100, 100});
    scene->addChild(emitter);
    Director::getInstance()->step(0.1f);
    emitter->setPosition({500, 100});
    Director::getInstance()->step(0.1f);
    EXPECT_EQ(emitter->particleCount(), 2u);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].origin.x + drawn[0].size.width / 2, 100, 0.01f);
    EXPECT_NEAR(drawn[1].origin.x + drawn[1].size.width / 2, 500, 0.01f);

    emitter->stopSystem();
    emitter->setAutoRemoveOnFinish(true);
    // Longer than a particle's life, so the stopped emitter runs empty and takes itself out of the
    // scene. The handle held here keeps it alive to be asked for its parent.
    Director::getInstance()->step(6);
    EXPECT_EQ(emitter->parent(), nullptr);
}

TEST_F(PictureNodesTest, MissingParticleFileIsRecordedAndStillEmits) {
    auto emitter = ParticleSystem::create("Effect/none.plist");
    scene->addChild(emitter);
    Director::getInstance()->step(0.5f);
    // With no file to read, the emitter must fall back on settings that still produce particles
    // within half a second.
    EXPECT_GT(emitter->particleCount(), 0u);
    EXPECT_EQ(missingAssets(), (std::vector<std::string>{"Effect/none.plist"}));
}

} // namespace
} // namespace mirvo
