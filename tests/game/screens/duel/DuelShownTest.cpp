// The duel's screens shown through the driver as a player meets them, worked by touch and written as pictures
// into the folder that MIRVO_SHOTS names.

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/model/DataManagement.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/duel/ChoseTopicScene.h"
#include "game/screens/duel/FightMessageLayer.h"
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/duel/OverTest.h"
#include "game/screens/popups/GameCapacity.h"

#include <algorithm>

namespace mirvo::test {
namespace {

class DuelShown : public ShownOnScreen {
protected:
    void SetUp() override {
        ShownOnScreen::SetUp();
        // The nickname is in two records. Both get the same one, so a screen shows the same name
        // whichever record it reads.
        UserData& user = store()._userData;
        user._OwnInformation._accid = 20500;
        user._OwnInformation._nickname = "小书童";
        user._OwnInformation._city = "杭州";
        user._OwnInformation._brain = 12;
        user._PlayerZoneInfo._nickname = "小书童";
        user._PlayerZoneInfo._iconId = 3;
        user._PlayerZoneInfo._title = 2;
        user._PlayerZoneInfo._wisdom = 1280;
    }
    static DataManagement& store() { return *DataManagement::getInstance(); }
    // The time is a parameter because the screens differ in how long they need before a picture
    // shows them complete; the matching screen gets 1.3 seconds.
    void show(Handle<Scene> scene, double seconds = 0.5) {
        Director::getInstance()->replaceScene(std::move(scene));
        step(seconds);
    }
    /// The strip of an open row's two buttons lies between the row's frame and the next row, on neither of them.
    void expectTheStripClearOfTheRows() {
        // One snapshot serves for the strip and the rows, so all boxes come from the same moment.
        const auto nodes = driver().nodes();
        const auto strip = std::find_if(nodes.begin(), nodes.end(),
                                        [](const auto& node) { return node.picture == "Game/pkmenubg.png"; });
        // Fatal, because the iterator is read next. A call before any row has been opened
        // therefore fails here.
        ASSERT_NE(strip, nodes.end());
        const float stripBottom = strip->box.origin.y;
        const float stripTop = stripBottom + strip->box.size.height;
        for (const auto& node : nodes) {
            if (node.picture == "RankingList/kuang_xiao.png") {
                const float bottom = node.box.origin.y;
                const float top = bottom + node.box.size.height;
                // Edges may touch. With a strip from 500 to 600, a frame ending at 500 or starting
                // at 600 passes, and one ending at 501 fails.
                EXPECT_TRUE(top <= stripBottom || bottom >= stripTop)
                    << "a row's frame from " << bottom << " to " << top << " meets the strip from " << stripBottom
                    << " to " << stripTop;
            }
        }
    }
    static PKMailData mail(std::uint64_t id, std::uint32_t sender, const char* name, int topic, int result = 0) {
        PKMailData record;
        record._mailId = id;
        record._senderId = sender;
        record._senderName = name;
        record._senderInfo.set_icon_id(5);
        record._senderInfo.set_gender(1);
        record._senderInfo.set_title(3);
        // The wisdom is filed under the same topic as the duel itself, so a screen that looks it
        // up by the mail's topic finds 88.
        auto* wisdom = record._senderInfo.add_wisdom_info();
        wisdom->set_q_type(static_cast<std::uint32_t>(topic));
        wisdom->set_q_wisdom(88);
        record._pkInfo.set_type(static_cast<std::uint32_t>(topic));
        // The default of 0 leaves the result list empty, as for a challenge or a refusal; any
        // other value adds one entry against the sender.
        if (result != 0) {
            auto* entry = record._pkInfo.add_pk_result();
            entry->set_enemy_id(sender);
            entry->set_result(static_cast<msg::GameResultState>(result));
        }
        return record;
    }
};

TEST_F(DuelShown, TheTopicListOpensARowWithItsTwoWaysToPlay) {
    store()._matchKind = 1;
    store().m_mapTopicNum[14] = 36;
    show(ChoseTopicScene::createScene());
    shot("duel-topics");
    // The strip with the two buttons appears on a tap, so the row is opened before its place is
    // checked.
    tap("中外影视");
    step(0.3);
    shot("duel-topics-open");
    EXPECT_TRUE(showing("快速开始"));

    expectTheStripClearOfTheRows();
}

TEST_F(DuelShown, TheMatchingScreenSearchesAndShowsBothPlayers) {
    store()._matchKind = 1;
    show(MatchPlayerScene::createScene(), 1.3);
    shot("duel-matching");
    // The second round shows a named challenge: the rival's details are in the store before the
    // screen is created.
    store()._matchKind = 2;
    OpponentInformation& rival = store()._userData._OpponentInformation;
    rival._accid = 1999;
    rival._nickname = "别人家的孩子";
    rival._title = 5;
    rival._city = "北京";
    show(MatchPlayerScene::createScene(), 1.3);
    shot("duel-matching-challenge");
}

TEST_F(DuelShown, TheInboxListsChallengesRefusalsAndResults) {
    // Challenges, refusals and results are kept in three separate maps, each keyed by mail id. The
    // key repeats the id inside the record, and the ids differ across the maps, so the rows stay
    // distinct on one screen.
    store().GetPKMailVec()->emplace(7, mail(7, 20601, "橘子汽水", 14));
    store().GetPKRefuseMailVec()->emplace(9, mail(9, 20602, "大白兔", 24));
    store().GetPKResultMailVec()->emplace(11, mail(11, 20603, "月亮船", 28, 1));
    // Another result state than the mail before, so the picture shows two kinds of result row.
    store().GetPKResultMailVec()->emplace(12, mail(12, 20604, "小青蛙", 12, 3));
    show(FightMessageLayer::createScene());
    shot("duel-inbox");
    // The challenge is the row that can be accepted, so this is the one opened.
    tap("橘子汽水");
    step(0.3);
    shot("duel-inbox-open");
    EXPECT_TRUE(showing("接收挑战"));
    expectTheStripClearOfTheRows();
}

TEST_F(DuelShown, TheResultScreenShowsAWinAmongFriends) {
    DataManagement& data = store();
    data.GameOverResult = 1;
    // The topic has to match the key of the friends' wisdom below, or their scores would belong to
    // another topic.
    data._topicType = 14;
    data._userData._OwnInformation._score = 2150;
    OpponentInformation& rival = data._userData._OpponentInformation;
    rival._nickname = "别人家的孩子"; // as long as the packaged names get
    rival._iconId = 4;
    rival._gender = 1;
    for (int k = 0; k < 7; ++k) {
        FriendData friendRow;
        friendRow._accid = 20700 + static_cast<std::uint32_t>(k);
        friendRow._nickname = "好友" + std::to_string(k + 1);
        friendRow._iconId = k + 1;
        // Wisdom falls by 10 with each friend, from 100 for the first to 40 for the seventh, so no
        // two friends are level.
        friendRow.m_mapWisdom[14] = 100 - 10 * k;
        data._userData._friendVec.push_back(friendRow);
    }
    show(OverTest::createScene(), 0.8);
    shot("duel-result-win");
    // Both names stay inside the panel under the portraits, however long they are.
    int names = 0;
    for (const drive::Driver::NodeInfo& node : driver().nodes()) {
        if (node.text == "别人家的孩子" || node.text == "小书童") {
            ++names;
            // Every node with one of the two names is measured, and its whole box must lie between
            // 60 and 1020, not just its starting point.
            EXPECT_GE(node.box.origin.x, 60) << node.text;
            EXPECT_LE(node.box.origin.x + node.box.size.width, 1020) << node.text;
        }
    }
    // Guards the loop: if the names were missing or cut short, no box would be compared and the
    // test would pass without having looked. More than two is fine, as a name may appear elsewhere
    // on the screen.
    EXPECT_GE(names, 2);
}

TEST_F(DuelShown, TheInvitationOffersToAcceptOrRefuse) {
    // The invitation's mail goes into the store before the popup is made, with the same sender
    // name that the popup is given.
    store().SetPKMail(mail(21, 20601, "橘子汽水", 14));
    auto popup = GameCapacity::createEnterFightFrame(1, "橘子汽水", "邀请您再来一局", "诗词歌赋", {972, 576});
    // Fatal, because a null popup must not be added to the screen.
    ASSERT_NE(popup, nullptr);
    screen->addChild(popup, 100);
    step(0.3);
    shot("duel-invitation");
    EXPECT_TRUE(showing("同意"));
}

} // namespace
} // namespace mirvo::test
