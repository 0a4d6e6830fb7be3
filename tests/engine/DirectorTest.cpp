#include "FakePlatform.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MissingAssets.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/TextureMemory.h"

#include <gtest/gtest.h>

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
            EXPECT_NE(director().runningScene(), next.get());
        },
        0, 1);
    next.reset();
    director().step(0.1f);
    director().step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"old enters", "asked", "old exits", "old destroyed", "new enters",
                                             "new polls"}));
}

TEST_F(DirectorTest, DesignAreaIsLetterboxedAtNineToSixteen) {
    platform.renderer.output = {1000, 1000};
    const Rect view = director().viewport();
    EXPECT_FLOAT_EQ(view.size.height, 1000);
    EXPECT_FLOAT_EQ(view.size.width, 562.5f);
    EXPECT_FLOAT_EQ(view.origin.x, 218.75f);
    const Vec2 topLeft = director().outputToDesign({218.75f, 0});
    EXPECT_NEAR(topLeft.x, 0, 0.01f);
    EXPECT_NEAR(topLeft.y, 1920, 0.01f);
    const Rect back = director().designToOutput({{0, 0}, {1080, 960}});
    EXPECT_NEAR(back.origin.y, 500, 0.01f);
}

TEST_F(DirectorTest, UnusedTexturesStayWithinTheBudgetTheLongestUnusedGoingFirst) {
    constexpr std::size_t kBig = 100u * 100 * 4;
    constexpr std::size_t kSmall = 10u * 10 * 4;
    for (const char* name : {"first.png", "second.png", "third.png", "fourth.png"}) {
        platform.addPicture(name, 100, 100);
    }
    platform.addPicture("small.png", 10, 10);
    TextureCache& cache = *TextureCache::getInstance();
    cache.setBudget(2 * kBig + kSmall);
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
    EXPECT_EQ(liveTextureBytes(), 2 * kBig + kSmall);

    // A new picture overfills the budget: the one unused for longest goes at once, not at the next scene.
    auto third = cache.texture("third.png");
    EXPECT_EQ(cache.find("first.png"), nullptr);
    EXPECT_NE(cache.find("second.png"), nullptr);

    // What is in use stays whatever the budget; what is not is all let go when nothing fits.
    show({"third.png", "fourth.png", "small.png"});
    third.reset();
    EXPECT_EQ(cache.find("second.png"), nullptr);
    EXPECT_EQ(liveTextureBytes(), 2 * kBig + kSmall);
    cache.setBudget(0);
    EXPECT_EQ(liveTextureBytes(), 2 * kBig + kSmall) << "all three are shown";
    show({});
    EXPECT_EQ(liveTextureBytes(), 0u);
}

TEST_F(DirectorTest, BackgroundLoadingDecodesOffTheMainThreadAndDeliversInAFrame) {
    platform.addPicture("big.png", 64, 32);
    TextureRef delivered;
    TextureCache::getInstance()->loadAsync("big.png", [&](const TextureRef& texture) { delivered = texture; });
    TextureCache::getInstance()->loadAsync("missing.png", [](const TextureRef&) {});
    EXPECT_EQ(delivered, nullptr);
    TextureCache::getInstance()->finishLoading();
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->width(), 64);
    EXPECT_EQ(missingAssets(), (std::vector<std::string>{"missing.png"}));
}

TEST_F(DirectorTest, FrameWithNothingChangedLoadsNoPictureAgain) {
    platform.addPicture("a.png", 8, 8);
    auto scene = Scene::create();
    scene->addChild(Sprite::create("a.png"));
    director().runScene(scene);
    director().step(0);
    const int created = platform.renderer.texturesCreated;
    director().step(0);
    director().step(0);
    EXPECT_EQ(platform.renderer.texturesCreated, created);
    EXPECT_EQ(platform.renderer.presented, 3);
}

} // namespace
} // namespace mirvo
