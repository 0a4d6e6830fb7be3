// The achievements' pages as a player sees them: every badge with its title, checked box by box.

#include "game/model/Achievements.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/rewards/AchieveSystem.h"

#include <set>
#include <string>
#include <vector>

namespace mirvo::test {
namespace {

class RewardsShown : public ShownOnScreen {};

/// The least room between a title and the badge below it, in design points.
constexpr float kClearance = 50;

TEST_F(RewardsShown, EveryAchievementsTitleStandsClearOfTheBadgesTheOtherTitlesAndThePageDots) {
    screen->addChild(AchieveSystem::createLayer(1, 38), 15);
    step(0.5);
    shot("achievements");
    std::set<std::string> named;
    for (int id = 1; id <= 38; ++id) {
        named.insert(getAchieveStr(id));
    }
    std::vector<drive::Driver::NodeInfo> titles;
    std::vector<drive::Driver::NodeInfo> others;
    for (const auto& node : driver().nodes()) {
        const bool badge = node.picture.starts_with("AchieveMenu");
        if (named.contains(node.text)) {
            titles.push_back(node);
        } else if (badge || node.picture == "PublicUI/page_dark.png" || node.picture == "PublicUI/page_cur.png") {
            others.push_back(node);
        }
    }
    ASSERT_EQ(titles.size(), 38u);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        for (const auto& other : others) {
            const Rect& title = titles[i].box;
            EXPECT_FALSE(title.intersects(other.box)) << titles[i].text << " over " << other.picture;
            // A badge below in the same column keeps a clear gap, the room of its stars and ribbon.
            const bool below =
                other.box.maxY() <= title.minY() && other.box.minX() < title.maxX() && title.minX() < other.box.maxX();
            if (below && other.picture.starts_with("AchieveMenu")) {
                EXPECT_GE(title.minY() - other.box.maxY(), kClearance) << titles[i].text << " near " << other.picture;
            }
        }
        for (std::size_t j = i + 1; j < titles.size(); ++j) {
            EXPECT_FALSE(titles[i].box.intersects(titles[j].box)) << titles[i].text << " over " << titles[j].text;
        }
    }
}

} // namespace
} // namespace mirvo::test
