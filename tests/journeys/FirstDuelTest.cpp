// The new player's first forty seconds, by touch: the story of the model pupil next door, for a boy and for a
// girl, the guided first duel against her, and the way on to the main menu.

#include "BuildPaths.h"
#include "journeys/DuelJourney.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/screens/duel/Newhandanimation.h"

#include <fmt/format.h>

namespace mirvo::test {
namespace {

/// The story's sheets by the panel that ends each, and the moment after it when the whole sheet stands.
constexpr int kSheetEnds[] = {4, 7, 11, 16, Newhandanimation::kFinalePanel};

/// The new player's story for a boy (0) and a girl (1).
class FirstStory : public DuelJourney, public ::testing::WithParamInterface<int> {};

TEST_P(FirstStory, ANewPlayerSeesTheirOwnStoryThenPlaysTheGuidedDuelAndReachesTheMenu) {
    const int gender = GetParam();
    join(gender == 0 ? "小明" : "小红");
    // The tutorial that a new player's first login opens: the story in place of the main menu.
    store()._userData._PlayerZoneInfo._gender = gender;
    store().SetIsNewbieGuide(true);
    Director::getInstance()->replaceScene(Newhandanimation::createScene());
    const double began = driver().elapsedSeconds();
    step(0.2);
    const auto story = [] {
        for (const auto& child : Director::getInstance()->runningScene()->children()) {
            if (auto* layer = dynamic_cast<Newhandanimation*>(child.get())) {
                return layer;
            }
        }
        return static_cast<Newhandanimation*>(nullptr);
    };
    ASSERT_NE(story(), nullptr);
    int sheet = 1;
    for (const int last : kSheetEnds) {
        ASSERT_TRUE(duel::runUntil(
            driver(), [&] { return story() && story()->panelIndex() >= last; }, 20))
            << "sheet " << sheet;
        // The last panel slides in, its decorations come, and the sheet stands a moment before it goes.
        step(last == Newhandanimation::kFinalePanel ? 1.6 : 1.4);
        driver().shot(fmt::format("{}/../story-{}-{}.png", mirvo::test::binDir(), gender, sheet));
        ++sheet;
    }
    // Nobody can hurry it: about 39 seconds after it began, the duel against the model pupil is matched.
    ASSERT_TRUE(duel::runUntil(
        driver(), [this] { return driver().sceneClass() == "MatchPlayerScene"; }, 10));
    EXPECT_NEAR(driver().elapsedSeconds() - began, 39, 2);
    EXPECT_EQ(store()._userData._OpponentInformation._accid, 1999);
    duel::playGuidedDuel(driver());
    waitFor("再来一局", 20);
    // The result's tutorial points at the back button, which leads to the main menu.
    ASSERT_TRUE(duel::runUntil(
        driver(), [this] { return duel::storyShown(driver()); }, 5));
    duel::closeStory(driver());
    tapPicture("PublicUI/go_back.png");
    waitFor("成长之路");
    EXPECT_FALSE(store().getIsNewbieGuide());
}

INSTANTIATE_TEST_SUITE_P(BothSexes, FirstStory, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Boy" : "Girl"; });

} // namespace
} // namespace mirvo::test
