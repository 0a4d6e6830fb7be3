// The new player's first forty seconds, by touch: the story of the model pupil next door, for a boy and for a
// girl, the guided first duel against her, and the way on to the main menu, which the next start takes at once.

#include "BuildPaths.h"
#include "journeys/Journey.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/model/DataManagement.h"
#include "game/screens/duel/Newhandanimation.h"

#include <fmt/format.h>

namespace mirvo::test {
namespace {

/// The story's sheets by the panel that ends each, and the moment after it when the whole sheet stands.
constexpr int kSheetEnds[] = {4, 7, 11, 16, Newhandanimation::kFinalePanel};

/// The new player's story for a boy (0) and a girl (1).
class FirstStory : public Journey, public ::testing::WithParamInterface<int> {
protected:
    static Newhandanimation* story() {
        for (const auto& child : Director::getInstance()->runningScene()->children()) {
            if (auto* layer = dynamic_cast<Newhandanimation*>(child.get())) {
                return layer;
            }
        }
        return nullptr;
    }
    bool showsPicture(const std::string& picture) {
        const auto shown = driver().nodes();
        return std::any_of(shown.begin(), shown.end(), [&](const auto& node) { return node.picture == picture; });
    }
};

TEST_P(FirstStory, ANewPlayerSeesTheirOwnStoryThenPlaysTheGuidedDuelAndReachesTheMenu) {
    const int gender = GetParam();
    const std::string name = gender == 0 ? "小明" : "小红";
    waitFor("快速登录");
    tap("快速登录");
    waitFor("GO");
    settle();
    if (gender == 1) {
        tapPicture("Register/choose_w.png");
    }
    chooseName(name);
    // The first login opens the story in place of the main menu.
    ASSERT_TRUE(runUntil([this] { return driver().sceneClass() == "Newhandanimation"; }, 20));
    const double began = driver().elapsedSeconds();
    int sheet = 1;
    for (const int last : kSheetEnds) {
        ASSERT_TRUE(runUntil([&] { return story() && story()->panelIndex() >= last; }, 20)) << "sheet " << sheet;
        // The last panel slides in, its decorations come, and the sheet stands a moment before it goes.
        step(last == Newhandanimation::kFinalePanel ? 1.6 : 1.4);
        if (sheet == 1) {
            EXPECT_TRUE(showsPicture(fmt::format("newhandantion/newhandantion1_{}.png", gender)));
            EXPECT_TRUE(showsPicture("newhandantion/newhandantion2_0.png"));
        }
        driver().shot(fmt::format("{}/../story-{}-{}.png", mirvo::test::binDir(), gender, sheet));
        ++sheet;
    }
    // Nobody can hurry it: about 39 seconds after it began, the duel against the model pupil is matched.
    ASSERT_TRUE(runUntil([this] { return driver().sceneClass() == "MatchPlayerScene"; }, 10));
    EXPECT_NEAR(driver().elapsedSeconds() - began, 39, 2);
    const DataManagement& store = *DataManagement::getInstance();
    EXPECT_EQ(store._userData._OpponentInformation._accid, 1999);
    EXPECT_EQ(store._userData._OpponentInformation._nickname, "别人家的孩子");
    duel::finishTheGuidedDuel(driver());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(store.getIsNewbieGuide());
    EXPECT_TRUE(store.getIsPVENewbieGuide()) << "the growth road's tutorial follows the first duel";

    // The servers keep the duel's tutorial done: the next start goes to the main menu.
    restart();
    waitFor("开始游戏");
    tap("开始游戏");
    waitFor("成长之路");
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
    EXPECT_FALSE(DataManagement::getInstance()->getIsNewbieGuide());
}

INSTANTIATE_TEST_SUITE_P(BothSexes, FirstStory, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Boy" : "Girl"; });

} // namespace
} // namespace mirvo::test
