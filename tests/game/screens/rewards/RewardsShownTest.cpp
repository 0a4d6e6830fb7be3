// The achievements' pages as a player sees them, every badge with its title, checked box by box; and the task
// list's tab dots.

#include "engine/NotificationCentre.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/model/ModelFixture.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/rewards/AchieveSystem.h"
#include "game/screens/rewards/TaskSystem.h"
#include "game/session/SessionNotifications.h"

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

TEST_F(RewardsShown, ATaskTabsDotStaysWhileARewardIsLeftToClaimAndGoesWithTheLast) {
    // The claims are recorded: no server answers them here.
    RecordingOutbox outbox;
    Seam<Outbox>::connect(&outbox);
    DataManagement& store = *DataManagement::getInstance();
    UserData& user = store._userData;
    // Two finished daily tasks and one still running; the other tabs hold nothing to claim.
    user._taskVec1 = {{._taskId = 101, ._type = TASK_SEND_STAMINA, ._condNeed = 3},
                      {._taskId = 102, ._type = TASK_SHAKE_GIFT, ._condNeed = 3},
                      {._taskId = 103, ._type = TASK_PVE_LEVEL, ._condNeed = 3}};
    user._taskVec2.clear();
    user._taskVec3.clear();
    store.m_mapTaskNum[TASK_SEND_STAMINA] = 3;
    store.m_mapTaskNum[TASK_SHAKE_GIFT] = 5;
    store.m_mapTaskNum[TASK_PVE_LEVEL] = 1;
    store.IsNewTaskGet(); // as the main menu counts them
    auto tasks = TaskSystem::create();
    screen->addChild(tasks, 15);
    step(0.5);
    const auto dotsShown = [&] {
        int dots = 0;
        for (const auto& node : driver().nodes()) {
            dots += node.picture == "PublicUI/tishi.png" ? 1 : 0;
        }
        return dots;
    };
    EXPECT_EQ(dotsShown(), 1);

    // Each claim as the server grants it.
    for (const int left : {1, 0}) {
        const auto shown = driver().nodes();
        const auto claim =
            std::find_if(shown.begin(), shown.end(), [](const auto& node) { return node.text == "领取"; });
        ASSERT_NE(claim, shown.end());
        driver().tap(
            {claim->box.origin.x + claim->box.size.width / 2, claim->box.origin.y + claim->box.size.height / 2});
        step(0.3);
        NotificationCentre::getInstance()->post(kNotificationTaskAward, Value(kNotificationTaskAward));
        step(0.5);
        EXPECT_EQ(dotsShown(), left) << left << " left to claim";
        EXPECT_EQ(store._isNewTaskGet, left > 0) << "the main menu's dot";
        tap("确定"); // the reward's popup
        step(0.5);
    }
    shot("tasks-claimed");
    EXPECT_EQ(outbox.sent.size(), 2u);
    Seam<Outbox>::connect(nullptr);
}

} // namespace
} // namespace mirvo::test
