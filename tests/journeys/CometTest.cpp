/*
 * Flies a particle comet over a dark layer and checks in a rendered frame that its tail glows near
 * the head and has faded by the start. The frame is saved as a picture and decoded again, then
 * sampled at points given in design coordinates.
 */
#include "journeys/Journey.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlImageCodec.h"
#include "tables/TemporaryDirectory.h"

#include <fstream>
#include <iterator>

namespace mirvo::test {
namespace {

class Comet : public Journey {};

TEST_F(Comet, ARightAnswersCometLeavesABrightTailAlongItsFlight) {
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({18, 26, 74, 255}));
    auto comet = ParticleSystem::create("Effect/daduituowei.plist");
    comet->setAdditive(true);
    comet->setPosition(200, 400);
    // As the score bar's comet flies: from a cell of the board to the bar in 0.7 s.
    comet->runAction(moveTo(0.7f, {900, 1500}));
    scene->addChild(comet);
    Director::getInstance()->replaceScene(scene);
    // Stops at 0.5 s of the 0.7 s flight, with the head near (700, 1186).
    step(0.5);
    ASSERT_GT(comet->particleCount(), 50u);

    const TemporaryDirectory folder;
    const auto file = folder.path() / "comet.png";
    ASSERT_TRUE(driver().shot(file));
    std::ifstream stream(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const auto shot = SdlImageCodec().decode({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(shot);
    const auto brightness = [&](Vec2 design) {
        const int x = static_cast<int>(design.x * static_cast<float>(shot->width) / 1080);
        // Design y grows upwards but picture rows run down, hence the flip: at 540 × 960, (200,
        // 400) is column 100, row 759.
        const int y = shot->height - 1 - static_cast<int>(design.y * static_cast<float>(shot->height) / 1920);
        const auto* pixel = &shot->pixels[(static_cast<std::size_t>(y) * shot->width + x) * 4];
        return (pixel[0] + pixel[1] + pixel[2]) / 3;
    };
    const Vec2 head = comet->position();
    const Vec2 start{200, 400};
    EXPECT_GT(brightness(head), 200) << "the head burns white";
    // From a head at (700, 1186) this is about (625, 1068).
    const Vec2 tail = head + (start - head) * 0.15f;
    EXPECT_GT(brightness(tail), 120) << "sparks glow just behind the head";
    EXPECT_LT(brightness(start), 60) << "and burn out well before the start";
    // The bare layer averages (18 + 26 + 74) / 3 = 39, just under the limit, so a lighter backdrop
    // would fail here.
    EXPECT_LT(brightness({900, 400}), 40) << "away from the flight the sky stays dark";
}

} // namespace
} // namespace mirvo::test
