/*
 * Drives the director frame by frame on the fake platform and judges the engine by what that
 * platform recorded: textures created, frames presented and calls drawn onto the window or into
 * targets. A test sets up a scene, steps, and compares counters taken before and after, so an
 * extra step or draw in between changes the numbers expected. The director and the texture cache
 * are singletons that the fixture's platform ends after a test.
 */
#include "FakePlatform.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MissingAssets.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/TextureMemory.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace mirvo {
namespace {

class DirectorTest : public ::testing::Test {
protected:
    static Director& director() { return *Director::getInstance(); }
    /// Before the platform, so that it outlives the scenes the platform ends.
    std::vector<std::string> log;
    testing::FakePlatform platform;
};

/// Writes what happens to it into a shared log.
class LoggedScene final : public Scene {
public:
    LoggedScene(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    ~LoggedScene() override { m_log.push_back(m_name + " destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        m_log.push_back(m_name + " enters");
    }
    void onExit() override {
        Scene::onExit();
        m_log.push_back(m_name + " exits");
    }

private:
    std::string m_name;
    // Held by reference because the destructor still writes to it, so the log must outlive the
    // scene.
    std::vector<std::string>& m_log;
};

TEST_F(DirectorTest, ReplacementWaitsForTheEndOfTheFrameAndTheOldSceneGoesBeforeTheNewOneRuns) {
    director().runScene(std::make_shared<LoggedScene>("old", log));
    director().step(0);
    auto next = std::make_shared<LoggedScene>("new", log);
    next->schedule(
        "poll", [&](float) { log.push_back("new polls"); }, 0);
    director().runningScene()->schedule(
        "switch",
        [this, next](float) {
            director().replaceScene(next);
            log.push_back("asked");
            // Inside the callback the old scene is still the running one; the request has been
            // noted but not carried out.
            EXPECT_NE(director().runningScene(), next.get());
        },
        0, 1);
    // From here the copy captured by the scheduled function keeps the new scene alive until the
    // switch.
    next.reset();
    director().step(0.1f);
    director().step(0.1f);
    // Two steps give a single poll: the first belongs to the old scene and ends with the switch,
    // the second runs the new one. The old scene's destruction stands before the new one's entry,
    // so the two are not held side by side while the new one starts.
    EXPECT_EQ(log, (std::vector<std::string>{"old enters", "asked", "old exits", "old destroyed", "new enters",
                                             "new polls"}));
}

TEST_F(DirectorTest, DesignAreaIsLetterboxedAtNineToSixteen) {
    // The design area is 1080 by 1920. In a window of 1000 by 1000 the height limits the scale to
    // 1000 / 1920, so the width is 1080 * 1000 / 1920 = 562.5, and half of the remaining 437.5 is
    // the left margin of 218.75.
    platform.renderer.output = {1000, 1000};
    const Rect view = director().viewport();
    EXPECT_FLOAT_EQ(view.size.height, 1000);
    EXPECT_FLOAT_EQ(view.size.width, 562.5f);
    EXPECT_FLOAT_EQ(view.origin.x, 218.75f);
    const Vec2 topLeft = director().outputToDesign({218.75f, 0});
    EXPECT_NEAR(topLeft.x, 0, 0.01f);
    // Design y grows upwards and output y downwards, so output row 0 is design height 1920.
    EXPECT_NEAR(topLeft.y, 1920, 0.01f);
    const Rect back = director().designToOutput({{0, 0}, {1080, 960}});
    // The lower half of the design area covers output rows 500 to 1000, and the origin of an
    // output rectangle is its top.
    EXPECT_NEAR(back.origin.y, 500, 0.01f);
}

TEST_F(DirectorTest, UnusedTexturesStayWithinTheBudgetTheLongestUnusedGoingFirst) {
    // Four bytes a pixel make 40000 bytes for a big picture and 400 for the small one, so the
    // budget set below is 80400.
    constexpr std::size_t kBig = 100u * 100 * 4;
    constexpr std::size_t kSmall = 10u * 10 * 4;
    for (const char* name : {"first.png", "second.png", "third.png", "fourth.png"}) {
        platform.addPicture(name, 100, 100);
    }
    platform.addPicture("small.png", 10, 10);
    // Drawn at their own size, the pictures take as many bytes as they have pixels.
    platform.renderer.output = {1080, 1920};
    director().step(0);
    TextureCache& cache = *TextureCache::getInstance();
    cache.setBudget(2 * kBig + kSmall);
    // Shows the given pictures in a new scene. The step carries out the replacement, which leaves
    // the pictures of the scene before without a user.
    const auto show = [](std::initializer_list<const char*> pictures) {
        auto scene = Scene::create();
        for (const char* picture : pictures) {
            scene->addChild(Sprite::create(picture));
        }
        director().replaceScene(scene);
        director().step(0);
    };
    show({"first.png"});
    show({"second.png"});
    show({"small.png"});
    EXPECT_NE(cache.find("first.png"), nullptr) << "two unused pictures still fit";
    // The first and second pictures are unused and the small one is shown: 40000 + 40000 + 400
    // fills the budget exactly, so nothing has to go.
    EXPECT_EQ(liveTextureBytes(), 2 * kBig + kSmall);

    // A new picture overfills the budget: the one unused for longest goes at once, not at the next scene.
    auto third = cache.texture("third.png");
    EXPECT_EQ(cache.find("first.png"), nullptr);
    EXPECT_NE(cache.find("second.png"), nullptr);

    // What is in use stays whatever the budget; what is not is all let go when nothing fits.
    show({"third.png", "fourth.png", "small.png"});
    // The scene holds the third picture by now, so giving up this reference does not make it
    // unused.
    third.reset();
    EXPECT_EQ(cache.find("second.png"), nullptr);
    EXPECT_EQ(liveTextureBytes(), 2 * kBig + kSmall);
    cache.setBudget(0);
    EXPECT_EQ(liveTextureBytes(), 2 * kBig + kSmall) << "all three are shown";
    // An empty scene leaves the three pictures without a user, and under a budget of 0 none of
    // them can stay.
    show({});
    EXPECT_EQ(liveTextureBytes(), 0u);
}

TEST_F(DirectorTest, PicturesAreShrunkAsTheyLoadToTheScaleOfTheWindowAndNeverEnlarged) {
    struct Case {
        Size output;
        int pixelWidth;
    };
    // The scale is the smaller of width / 1080 and height / 1920, held at 1 or below. A window of
    // 540 by 960 gives 0.5 and 50 pixels; 2160 by 3840 would give 2 but stays at 100; 600 by 600
    // gives 0.3125, and 31.25 becomes 31.
    const Case cases[] = {{{540, 960}, 50}, {{1080, 1920}, 100}, {{2160, 3840}, 100}, {{600, 600}, 31}};
    int count = 0;
    for (const Case& test : cases) {
        platform.renderer.output = test.output;
        director().step(0);
        // A new name for each case, since a name loaded before would be answered from the cache at
        // the earlier scale.
        const std::string name = "picture" + std::to_string(count++) + ".png";
        platform.addPicture(name, 100, 61);
        const auto texture = TextureCache::getInstance()->texture(name);
        EXPECT_EQ(texture->pixelWidth(), test.pixelWidth) << test.output.width;
        EXPECT_EQ(texture->bytes(), static_cast<std::size_t>(texture->pixelWidth() * texture->pixelHeight() * 4));
        // What is drawn of it keeps the picture's size.
        EXPECT_EQ(texture->width(), 100);
        EXPECT_EQ(texture->height(), 61);
        EXPECT_EQ(Sprite::create(name)->contentSize(), (Size{100, 61}));
    }
    // A picture loaded in the background is shrunk too, and its grey copy.
    platform.renderer.output = {540, 960};
    director().step(0);
    platform.addPicture("late.png", 40, 40);
    TextureRef late;
    TextureCache::getInstance()->loadAsync("late.png", [&](const TextureRef& texture) { late = texture; });
    TextureCache::getInstance()->finishLoading();
    ASSERT_NE(late, nullptr);
    // Half scale again: 40 pixels become 20, while width() keeps reporting the 40 of the picture
    // file.
    EXPECT_EQ(late->pixelWidth(), 20);
    EXPECT_EQ(late->width(), 40);
    const auto grey = TextureCache::getInstance()->grey(late);
    EXPECT_EQ(grey->pixelWidth(), 20);
    EXPECT_EQ(grey->width(), 40);
}

TEST_F(DirectorTest, BackgroundLoadingDecodesOffTheMainThreadAndDeliversInAFrame) {
    platform.addPicture("big.png", 64, 32);
    TextureRef delivered;
    TextureCache::getInstance()->loadAsync("big.png", [&](const TextureRef& texture) { delivered = texture; });
    TextureCache::getInstance()->loadAsync("missing.png", [](const TextureRef&) {});
    // Even if the decoding is done by now, the completion waits for the main thread to collect it,
    // here in finishLoading().
    EXPECT_EQ(delivered, nullptr);
    TextureCache::getInstance()->finishLoading();
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->width(), 64);
    // A picture that cannot be found is reported by name and does not hold up the one that can.
    EXPECT_EQ(missingAssets(), (std::vector<std::string>{"missing.png"}));
}

TEST_F(DirectorTest, FrameWithNothingChangedLoadsNoPictureAgain) {
    platform.addPicture("a.png", 8, 8);
    auto scene = Scene::create();
    scene->addChild(Sprite::create("a.png"));
    director().runScene(scene);
    director().step(0);
    // Counted after the first frame, which is the one that loads the picture.
    const int created = platform.renderer.texturesCreated;
    director().step(0);
    director().step(0);
    EXPECT_EQ(platform.renderer.texturesCreated, created);
}

TEST_F(DirectorTest, OnlyFramesThatShowSomethingNewAreDrawn) {
    platform.addPicture("a.png", 8, 8);
    platform.addPicture("b.png", 8, 8);
    auto scene = Scene::create();
    auto sprite = Sprite::create("a.png");
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    director().runScene(scene);
    // Steps the given number of frames at 60 a second and returns how many of them reached the
    // window.
    const auto presentedOver = [&](int frames) {
        const int before = platform.renderer.presented;
        for (int i = 0; i < frames; ++i) {
            director().step(1.0f / 60);
        }
        return platform.renderer.presented - before;
    };
    EXPECT_EQ(presentedOver(5), 1) << "the first frame, then nothing";
    EXPECT_EQ(director().drawnFrameCount(), 1u);

    // A moving node draws every frame of its move, and nothing once it stands still again.
    sprite->runAction(std::make_shared<MoveBy>(0.1f, Vec2{60, 0}));
    // A move of 0.1 s at 60 frames a second lasts 6 frames; the other 4 find nothing new to show.
    EXPECT_EQ(presentedOver(10), 6);
    EXPECT_EQ(presentedOver(10), 0);

    // A change that moves nothing is seen too: a colour, another picture of the same size, a hidden node.
    const std::function<void()> changes[] = {
        [&] {
            sprite->setColor({255, 0, 0});
        },
        [&] { sprite->setTexture("b.png"); },
        [&] { sprite->setVisible(false); },
        [&] { scene->addChild(Sprite::create("a.png")); },
    };
    // The changes add up on one scene, so their order matters: colour and picture come while the
    // sprite is still visible, and the last adds a second sprite because the first is hidden by
    // then.
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(presentedOver(3), 1);
    }

    // A window that was covered has lost its picture; a shot drew over the one shown.
    director().redraw();
    EXPECT_EQ(presentedOver(3), 1);
    // A draw outside step() leaves other contents in the window without presenting them, so the
    // next step has to draw again although the scene has not changed.
    director().draw();
    EXPECT_EQ(presentedOver(3), 1);
    platform.renderer.output = {1080, 1920};
    EXPECT_EQ(presentedOver(3), 1) << "a window of another size";
}

/// The draws of a frame as the window receives them, a copied target standing for what was drawn into it.
std::vector<std::tuple<const Texture*, std::vector<Vertex>, std::vector<int>, BlendMode, std::optional<Rect>>>
windowDraws(const std::vector<testing::DrawCall>& frame) {
    std::vector<std::tuple<const Texture*, std::vector<Vertex>, std::vector<int>, BlendMode, std::optional<Rect>>> out;
    for (const auto& call : frame) {
        // Calls into a target are left out, because the fake renderer repeats them as window calls
        // when the target is copied. A frame built from a cached picture can then be compared with
        // one drawn directly.
        if (!call.target) {
            out.emplace_back(call.texture, call.vertices, call.indices, call.blend, call.clip);
        }
    }
    return out;
}

TEST_F(DirectorTest, WhatStaysStillIsDrawnOnceIntoAPictureBeneathWhatMovesAndAgainWhenItChanges) {
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        platform.addPicture(name, 8, 8);
    }
    auto scene = Scene::create();
    std::vector<Handle<Sprite>> still;
    // The textures alternate, so the three sprites take three draw calls, and the counts below can
    // tell how many of them went into the picture.
    for (const char* name : {"a.png", "b.png", "a.png"}) {
        still.push_back(Sprite::create(name));
        // The size is taken after the push, which puts the sprites at x 150, 200 and 250.
        still.back()->setPosition(100 + 50 * static_cast<float>(still.size()), 100);
        scene->addChild(still.back());
    }
    auto moving = Sprite::create("c.png");
    moving->setPosition(100, 300);
    scene->addChild(moving);
    director().runScene(scene);
    director().step(1.0f / 60);
    moving->runAction(std::make_shared<MoveBy>(1.0f, Vec2{60, 0}));

    // Each frame shows what the whole scene drawn afresh shows.
    const auto stepAndCompare = [&] {
        director().step(1.0f / 60);
        // Copied out before draw() runs, since that call replaces the recorded frame.
        const auto shown = windowDraws(platform.renderer.frame);
        director().draw();
        EXPECT_EQ(shown, windowDraws(platform.renderer.frame));
        // Marks the comparison frame as finished. A following frame that starts by copying a
        // target does not clear the window, and its calls would otherwise be added to these.
        platform.renderer.present();
    };
    stepAndCompare();
    const int drawnInto = platform.renderer.drawsIntoTargets;
    EXPECT_EQ(drawnInto, 3) << "the three still sprites, once";
    const int copied = platform.renderer.targetsCopied;
    for (int i = 0; i < 5; ++i) {
        stepAndCompare();
    }
    EXPECT_EQ(platform.renderer.drawsIntoTargets, drawnInto);
    // One copy for each of the five frames and no new draw into a target: the picture is reused
    // while the sprite above it moves.
    EXPECT_EQ(platform.renderer.targetsCopied, copied + 5);

    // A change beneath what moves is shown at once, and goes into the picture when it stands.
    still[1]->setColor({255, 0, 0});
    stepAndCompare();
    stepAndCompare();
    // The first frame after the change draws the sprites directly, and the second, finding them
    // still, draws the three into the picture again.
    EXPECT_EQ(platform.renderer.drawsIntoTargets, drawnInto + 3);
    still[0]->setVisible(false);
    stepAndCompare();
    stepAndCompare();
    // With one sprite hidden, the new picture takes two calls, making 3 + 2 = 5 since the first
    // count.
    EXPECT_EQ(platform.renderer.drawsIntoTargets, drawnInto + 5);

    // What moved and came to rest goes in too, once it has rested a while; an animation that rests a frame does not.
    moving->stopAllActions();
    const int before = platform.renderer.drawsIntoTargets;
    for (int i = 0; i < 30; ++i) {
        stepAndCompare();
    }
    // The two sprites still visible and the one that came to rest make three calls, made once in
    // the 30 frames.
    EXPECT_EQ(platform.renderer.drawsIntoTargets, before + 3);

    platform.renderer.output = {1080, 1920};
    stepAndCompare();
    stepAndCompare();
    EXPECT_EQ(platform.renderer.drawsIntoTargets, before + 6) << "a picture of the new size";
}

TEST_F(DirectorTest, APageOpenedOverAScreenKeepsWhatItHidesOutOfThePicture) {
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        platform.addPicture(name, 8, 8);
    }
    auto scene = Scene::create();
    for (const char* name : {"a.png", "b.png", "a.png"}) {
        auto sprite = Sprite::create(name);
        // The size is taken before the child is added, which puts the sprites at x 100, 150 and
        // 200.
        sprite->setPosition(100 + 50 * static_cast<float>(scene->children().size()), 100);
        scene->addChild(sprite);
    }
    director().runScene(scene);
    director().step(1.0f / 60);
    // Without this the second step would have nothing new to show and would not draw, and the
    // picture is made in a second drawn frame, once the sprites have proved still.
    director().redraw();
    director().step(1.0f / 60);
    const int drawnInto = platform.renderer.drawsIntoTargets;
    EXPECT_EQ(drawnInto, 3);

    // An opaque page over the whole screen, with something moving on it.
    scene->addChild(ColorLayer::create({20, 30, 40, 255}));
    auto moving = Sprite::create("c.png");
    moving->setPosition(100, 300);
    moving->runAction(std::make_shared<MoveBy>(1.0f, Vec2{60, 0}));
    scene->addChild(moving);
    const int copied = platform.renderer.targetsCopied;
    // Twenty frames are a third of a second, well within the move of one second, so something
    // moves throughout.
    for (int i = 0; i < 20; ++i) {
        director().step(1.0f / 60);
        ASSERT_EQ(platform.renderer.frame.size(), 2u) << "the page and what moves on it, and nothing it hides";
    }
    // One call is the page itself; had the three sprites beneath gone in with it, the count would
    // have risen by four.
    EXPECT_EQ(platform.renderer.drawsIntoTargets, drawnInto + 1) << "the page alone, once it has stayed a while";
    EXPECT_GT(platform.renderer.targetsCopied, copied) << "and copied beneath what moves";
}

} // namespace
} // namespace mirvo
