// Two players on one of the game's own servers, by touch: finding and following each other, stamina for one
// friend and for all, the mail that follows, the cards of oneself, a friend, a stranger and a robot, and every
// ranking list with a share.

#include "journeys/Journey.h"

#include "game/model/DataManagement.h"
#include "tables/TemporaryDirectory.h"

#include <filesystem>

namespace mirvo::test {
namespace {

/// The first two visitors of a fresh server.
constexpr char kFirstId[] = "10000001";

class Friends : public Journey {
protected:
    Friends() {
        // The second phone plays on the first one's servers.
        std::filesystem::create_directories(profile() / "local-server");
        std::filesystem::create_directory_symlink(profile() / "local-server", m_second.path() / "local-server");
    }
    /// The journey takes no pictures, so its frames go undrawn.
    drive::Driver::Options driverOptions() override {
        drive::Driver::Options options = Journey::driverOptions();
        options.draw = false;
        return options;
    }

    /// Starts the game on one of the two phones.
    void play(bool first) { phone(first ? profile() : m_second.path()); }

    /// A tap, and the moment that the wait overlay of its request lingers after the answer.
    void tap(std::string_view textOrTag) {
        Journey::tap(textOrTag);
        settle();
    }
    bool showsPicture(const std::string& picture) {
        const auto nodes = driver().nodes();
        return std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) { return node.picture == picture; });
    }
    /// A message box read and closed.
    void confirm(std::string_view text) {
        waitFor(text);
        tap("确  定");
    }

    /// A follow counts towards an achievement a second later, which the server is told of.
    void followed() { step(1.5); }

    /// The account id of the first head shown whose id passes the test, or 0.
    template <class Test>
    int firstHead(Test test) {
        for (const auto& node : driver().nodes()) {
            if (node.className == "HeadPortraits" && test(node.tag)) {
                return node.tag;
            }
        }
        return 0;
    }

    /// Taps the head in a list whose player has this account id.
    void tapHead(int accountId) {
        for (const auto& node : driver().nodes()) {
            if (node.className == "HeadPortraits" && node.tag == accountId) {
                driver().tap(
                    {node.box.origin.x + node.box.size.width / 2, node.box.origin.y + node.box.size.height / 2});
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no head of " << accountId;
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }

private:
    TemporaryDirectory m_second;
};

TEST_F(Friends, TwoPlayersFindFollowAndGiveStaminaAndTheMailBringsItHome) {
    joinAs("小明");
    tap("306");
    waitFor(std::string("ID:") + kFirstId);
    tap("1"); // a card's back button has no caption

    // The second player finds the first by id, follows and gives stamina, to one and then to all.
    play(false);
    joinAs("小红");
    findAndFollow(kFirstId, "小明");
    confirm("关注好友成功");
    followed();
    tapPicture("Friend/tilizengs.png");
    confirm("成功为你的好友补充体力！");
    EXPECT_FALSE(showsPicture("Friend/tilizengs.png")) << "given today";
    tap("一键赠送");
    confirm("成功为您的所有好友补充体力！");
    tap("挑战");
    EXPECT_EQ(store()._challengeEnemyId, 10000001);

    // The first player's mail: the welcome mails, the stamina and the follow.
    play(true);
    comeBack();
    tap("303");
    waitFor("赠送了您一点体力");
    EXPECT_TRUE(shows("《Mirvo》运营团队"));
    tap("一键领取");
    waitFor("恭喜您获得");
    tap("确定");
    EXPECT_FALSE(shows("赠送了您一点体力"));
    tap("新手礼包");
    waitFor("恭喜您获得");
    tap("确定");
    tap("好友邮件");
    waitFor("已经关注了您");
    // A stranger's card, from the mail.
    tapHead(10000002);
    waitFor("添加关注");
    tap("1");
    tap("关注");
    confirm("关注好友成功");
    followed();
    EXPECT_FALSE(shows("已经关注了您"));
    tap("1");

    // A friend's card, from the friends, and an unfollow from it.
    tap("302");
    waitFor("小红");
    tapHead(10000002);
    waitFor("取消关注");
    tap("取消关注");
    confirm("取消关注成功");
    tap("1");
    EXPECT_FALSE(shows("小红")) << "the list drew itself again";
    tap("1");

    // Every ranking list, a share, and a robot's card from the national list.
    tap("304");
    waitFor("排 行 榜");
    for (const char* list : {"全国榜", "连胜榜", "酱油榜", "好友榜"}) {
        tap(list);
        step(0.5);
    }
    tap("连胜榜");
    waitFor("连胜:");
    tap("一键分享");
    waitFor("确  定");
    tap("确  定");
    const int robot = firstHead([](int accountId) { return accountId < 20000; });
    ASSERT_GT(robot, 0) << "robots fill the week's streaks";
    tapHead(robot);
    waitFor("ID:" + std::to_string(robot));
    EXPECT_FALSE(shows("添加关注")) << "nobody follows a robot";
}

} // namespace
} // namespace mirvo::test
