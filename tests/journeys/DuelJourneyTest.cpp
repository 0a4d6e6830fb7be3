// Duels as a player plays them on the game's own servers, by touch: a quick match that finds nobody and meets a
// robot, a rematch against the same robot, the way back to the main menu, and challenges by mail played alone,
// accepted against their record and refused.

#include "journeys/DuelJourney.h"
#include "BuildPaths.h"

#include "tables/TemporaryDirectory.h"

#include <filesystem>
#include <string>

namespace mirvo::test {
namespace {

TEST_F(DuelJourney, AQuickMatchMeetsARobotAndARematchMeetsItAgain) {
    joinAs("小明");
    const int stamina = store()._userData._OwnInformation._brain;
    tap("万人PK");
    waitFor("自然科学");
    tap("自然科学");
    waitFor("快速开始");
    tap("快速开始");
    waitFor("正在搜寻对手", 5);
    playToTheResult();
    EXPECT_TRUE(store().GetIsMatchMatine());
    const int robot = store()._userData._OpponentInformation._accid;
    EXPECT_GT(robot, 0);
    EXPECT_LT(robot, 20000) << "a robot's account";
    EXPECT_EQ(store().GameOverResult, msg::WINNER) << "every answer came at once";
    driver().shot(mirvo::test::binDir() + "/../duel-robot-result.png");

    tap("再来一局");
    playToTheResult();
    EXPECT_EQ(store()._userData._OpponentInformation._accid, robot) << "the rematch is against the same robot";
    EXPECT_EQ(store()._userData._OwnInformation._brain, stamina - 2) << "each duel takes a point of stamina";

    tapPicture("PublicUI/go_back.png");
    waitFor("成长之路");
}

/// The first visitor of a fresh server.
constexpr char kFirstId[] = "10000001";

/// Two phones on one of the game's own servers, played one after the other: a challenge sent to a player who is
/// away is played alone and waits in their mail.
class MailDuels : public DuelJourney {
protected:
    MailDuels() {
        std::filesystem::create_directories(m_first.path() / "local-server");
        std::filesystem::create_directory_symlink(m_first.path() / "local-server", m_second.path() / "local-server");
    }
    void play(bool first) { phone(first ? m_first.path() : m_second.path()); }
    /// A challenge on the natural sciences to the one friend, played alone to its result, and back to the main
    /// menu: from the friends list on the screen, which asks for the topic, or from the main menu's topic list,
    /// which asks for the friend.
    void challengeFriend(bool fromTheTopics) {
        if (fromTheTopics) {
            tap("万人PK");
            waitFor("自然科学");
            tap("自然科学");
            waitFor("挑战好友");
            tap("挑战好友");
            waitFor("好     友");
            settle();
            tap("挑战");
        } else {
            waitFor("挑战");
            tap("挑战");
            settle();
            waitFor("自然科学");
            tap("自然科学");
        }
        playToTheResult();
        EXPECT_EQ(store().GameOverResult, msg::NEXT) << "the friend's turn";
        EXPECT_EQ(store()._userData._OpponentInformation._nickname, "小明");
        tapPicture("PublicUI/go_back.png");
        waitFor("成长之路");
    }

private:
    TemporaryDirectory m_first;
    TemporaryDirectory m_second;
};

TEST_F(MailDuels, AChallengeToAPlayerAwayIsPlayedAloneThenAcceptedAgainstItsRecordAndAnotherRefused) {
    play(true);
    joinAs("小明");

    // The second player follows the first and challenges them twice while they are away.
    play(false);
    joinAs("小红");
    findAndFollow(kFirstId, "小明");
    tap("确  定");
    step(1.5);
    challengeFriend(false);
    challengeFriend(true);

    // The first player comes back to the invitation of the first challenge, a first one between the two on its
    // own topic, and plays against its record.
    play(true);
    comeBack();
    waitFor("向您发起了挑战", 10);
    EXPECT_TRUE(shows("自然科学"));
    EXPECT_FALSE(shows("20秒")) << "a recorded challenge waits without a time";
    EXPECT_TRUE(shows("小红"));
    tap("同意");
    playToTheResult();
    EXPECT_EQ(store()._userData._OpponentInformation._nickname, "小红");
    EXPECT_NE(store().GameOverResult, msg::NEXT);
    tapPicture("PublicUI/go_back.png");
    waitFor("成长之路");

    // The second waits in the inbox, and is refused there.
    settle();
    if (shows("向您发起了挑战")) {
        tap("拒绝");
    } else {
        tap("309");
        waitFor("您收到了挑战");
        tap("小红");
        tap("拒绝挑战");
        settle();
        EXPECT_FALSE(shows("您收到了挑战"));
        tapPicture("PublicUI/go_back1.png");
    }
    waitFor("成长之路");

    // The challenger comes back to the outcome of the first and the refusal of the second in the inbox.
    play(false);
    comeBack();
    tap("309");
    waitFor("他拒绝了挑战");
    waitFor("未读PK结果");
    EXPECT_EQ(store().GetPKRefuseMailVec()->size(), 1U);
    ASSERT_EQ(store().GetPKResultMailVec()->size(), 1U);
    driver().shot(mirvo::test::binDir() + "/../duel-inbox.png");
    tap("全部读取");
    settle();
    EXPECT_FALSE(shows("未读PK结果"));
}

} // namespace
} // namespace mirvo::test
