/*
 * Follows scrolling notices across the scene: the tests deliver or draw some, step the clock with
 * run() and look for strips and texts by tag. Server notices are shown one at a time from a
 * bounded queue, the next starting once the strip before has gone; local ones are drawn from a
 * plist and may overlap one another. The run times rest on a server notice making two passes of
 * ten seconds each, so 20 seconds and a little more end it.
 */
#include "SessionFixture.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "game/model/SettingsKeys.h"

namespace mirvo::test {
namespace {

constexpr int kServerStrip = 110;
constexpr int kLocalStrip = 111;
// This tag marks a holder whose children are the labels, one for each coloured segment, while a
// local notice's tag is on the label itself. Hence labelOf() for the one and a direct cast for the
// other.
constexpr int kServerText = 120;
constexpr int kLocalText = 121;
constexpr float kRight = 1080;
/// Without a top HUD the strip lies along the top edge, and the text along its middle.
constexpr float kTextY = 1920 - 33.75f;

msg::SystemNotice notice(const std::string& text) {
    msg::SystemNotice message;
    message.set_content(text);
    return message;
}

class ScrollingNotices : public SessionTest {
protected:
    // The pointers are borrowed from the scene and dangle once a notice is removed, so search
    // again after a run() that may end one.
    std::vector<Node*> withTag(int tag) const {
        std::vector<Node*> found;
        for (const auto& child : scene->children()) {
            if (child->tag() == tag) {
                found.push_back(child.get());
            }
        }
        return found;
    }
    static Label& labelOf(Node& holder, std::size_t index) {
        return dynamic_cast<Label&>(*holder.children().at(index));
    }
};

TEST_F(ScrollingNotices, OnlyANoticeMadeOfColouredSegmentsIsShownInColours) {
    using Segments = std::vector<NetWorkManager::NoticeSegment>;
    const Segments two = NetWorkManager::parseColouredNotice("255,000,000(红色)000,255,000(绿色)");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].red, 255);
    EXPECT_EQ(two[0].text, "红色");
    EXPECT_EQ(two[1].green, 255);
    EXPECT_EQ(NetWorkManager::parseColouredNotice("300 256|999(x)")[0].red, 44); // numbers wrap at 256
    // One part that does not fit rejects the whole text: the sixth example opens with a valid
    // segment, and the x after it still leaves no segments.
    for (const char* plain : {"123 天天向上", "12", "", "255,000,000(没有结尾", "255,000,000)反了(", "255,000,000(一)x",
                              "25a,000,000(一)"}) {
        EXPECT_TRUE(NetWorkManager::parseColouredNotice(plain).empty()) << plain;
    }
}

TEST_F(ScrollingNotices, ColouredSegmentsSitSideBySideAndTravelTogether) {
    const std::string text = "255,000,000(红色)000,255,000(绿色)";
    ASSERT_EQ(text.size(), 38u);
    deliver(notice(text));
    EXPECT_TRUE(session().iscolor);
    ASSERT_EQ(withTag(kServerStrip).size(), 1u);
    ASSERT_EQ(withTag(kServerText).size(), 1u);
    Node& holder = *withTag(kServerText)[0];
    ASSERT_EQ(holder.children().size(), 2u);
    EXPECT_EQ(labelOf(holder, 0).text(), "红色");
    EXPECT_EQ(labelOf(holder, 0).color(), (Color3B{255, 0, 0}));
    // A character takes 45 points, so each two-character label is 90 wide: the first is centred 45
    // past the edge and the second 90 + 45 = 135 past it.
    EXPECT_EQ(labelOf(holder, 0).position(), (Vec2{kRight + 45, kTextY}));
    EXPECT_EQ(labelOf(holder, 1).position(), (Vec2{kRight + 135, kTextY}));
    EXPECT_EQ(labelOf(holder, 1).color(), (Color3B{0, 255, 0}));

    // Halfway through the first pass both have gone half of the screen and the notice's 540 points.
    run(5);
    // The 540 come from the raw text, colour codes included: 38 bytes / 3 = 12 characters of 45
    // points. Half a pass is (1080 + 540) / 2 = 810 points, which takes the first label from 1125
    // to 315.
    EXPECT_NEAR(labelOf(holder, 0).position().x, kRight + 45 - (kRight + 540) / 2, 1);
    EXPECT_NEAR(labelOf(holder, 1).position().x, kRight + 135 - (kRight + 540) / 2, 1);
    run(15.5);
    EXPECT_TRUE(withTag(kServerText).empty()) << "the labels go, and what held them";
    EXPECT_TRUE(withTag(kServerStrip).empty());
}

TEST_F(ScrollingNotices, AServerNoticeTravelsByThreeBytesACharacterAndALocalOneByTwo) {
    const std::string text = "Welcome to the quiz, friends!!"; // 30 bytes
    ASSERT_EQ(text.size(), 30u);
    deliver(notice(text));
    Label& server = labelOf(*withTag(kServerText)[0], 0);
    // 30 bytes / 3 = 10 characters, 450 points wide, with the centre at 225. The local notice
    // below divides by 2: 15 characters, 675 points, centre at 337.5.
    EXPECT_EQ(server.position(), (Vec2{kRight + 225, kTextY}));
    EXPECT_EQ(server.color(), (Color3B{255, 255, 255}));

    ValueMap notices{{"num", 1}, {"1", ValueMap{{"notice", text}}}};
    ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(notices, "MoveNotice.plist"));
    session().randLocalNotice(1);
    ASSERT_EQ(withTag(kLocalText).size(), 1u);
    EXPECT_EQ(withTag(kLocalText)[0]->position(), (Vec2{kRight + 337.5f, kTextY}));
    EXPECT_EQ(withTag(kLocalStrip)[0]->localZ(), 0);
    // Three frames into the second pass. At (1080 + 450) / 10 = 153 points a second the server
    // text has moved about 7.7, inside the tolerance of 12.
    run(10.05);
    EXPECT_NEAR(server.position().x, kRight + 225, 12); // back at the start for the second pass
    EXPECT_NEAR(withTag(kLocalText)[0]->position().x, kRight + 337.5f, 12);
}

TEST_F(ScrollingNotices, AServerNoticeReplacesALocalOneAndTheNextWaitsForItsStripToGo) {
    ValueMap notices{{"num", 1}, {"1", ValueMap{{"notice", "本地公告"}}}};
    ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(notices, "MoveNotice.plist"));
    session().randLocalNotice(1);
    deliver(notice("第一条"));
    EXPECT_TRUE(withTag(kLocalStrip).empty());
    EXPECT_TRUE(withTag(kLocalText).empty());
    deliver(notice("第二条"));
    EXPECT_EQ(withTag(kServerText).size(), 1u);
    EXPECT_EQ(withTag(kServerStrip).size(), 1u);
    EXPECT_EQ(session().noticeText, "第一条");
    run(20.1);
    ASSERT_EQ(withTag(kServerText).size(), 1u);
    EXPECT_EQ(labelOf(*withTag(kServerText)[0], 0).text(), "第二条");
    run(20.1);
    EXPECT_TRUE(withTag(kServerText).empty());
    EXPECT_TRUE(withTag(kServerStrip).empty());
}

TEST_F(ScrollingNotices, ABurstIsShownOneStripAtATimeFromABoundedQueue) {
    for (int n = 1; n <= 500; ++n) {
        deliver(notice("公告" + std::to_string(n) + "号快来参加比赛"));
    }
    EXPECT_EQ(withTag(kServerStrip).size(), 1u);
    EXPECT_EQ(withTag(kServerText).size(), 1u);
    // The first notice went straight to the screen and the other 499 were queued. The oldest fall
    // out at the limit, leaving 491 to 500.
    EXPECT_EQ(session().waitingNotices.size(), NetWorkManager::kWaitingNoticeLimit);
    EXPECT_EQ(session().waitingNotices.front(), "公告491号快来参加比赛") << "the newest are kept";
    for (int shown = 0; shown < 3; ++shown) {
        run(20.05);
        ASSERT_EQ(withTag(kServerText).size(), 1u);
        EXPECT_EQ(withTag(kServerStrip).size(), 1u);
        EXPECT_EQ(labelOf(*withTag(kServerText)[0], 0).text(), "公告" + std::to_string(491 + shown) + "号快来参加比赛");
    }
    // A change of scene takes the strip along, and the queue goes on on the new one.
    scene = Scene::create();
    director().replaceScene(scene);
    run(20.05);
    ASSERT_EQ(withTag(kServerText).size(), 1u);
    EXPECT_EQ(labelOf(*withTag(kServerText)[0], 0).text(), "公告494号快来参加比赛");
}

TEST_F(ScrollingNotices, NothingIsShownForAnEmptyOrDamagedNotice) {
    deliver(notice("第一条"));
    deliver(msg::SystemNotice());
    // In the protobuf wire format this announces nine bytes of content, but only five follow, so
    // parsing fails.
    deliverBytes(MessageId::SystemNotice, std::string("\x0a\x09short", 7));
    EXPECT_TRUE(session().waitingNotices.empty());
    EXPECT_EQ(session().noticeText, "第一条");
    EXPECT_EQ(withTag(kServerText).size(), 1u);

    deliver(notice("123 天天向上"));
    run(20.1);
    EXPECT_FALSE(session().iscolor);
    EXPECT_EQ(labelOf(*withTag(kServerText).back(), 0).text(), "123 天天向上");
}

TEST_F(ScrollingNotices, ALocalNoticeIsDrawnFromTheFileOnlyWhenTheFileHasOne) {
    session();
    ScriptedRandom draws;
    setRandom(&draws);
    draws.values = {7};
    ValueMap notices{{"num", 3},
                     {"1", ValueMap{{"notice", "一"}}},
                     {"2", ValueMap{{"notice", "二"}}},
                     {"16", ValueMap{{"notice", "全民竞技即将开始"}}}};
    ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(notices, "downloaded/MoveNotice.plist"));
    DataManagement::setXmlString(keys::kMoveNoticeAddress, "downloaded/MoveNotice.plist");
    session().randLocalNotice(1); // 7 mod 3 picks the second
    session().randLocalNotice(1); // 0 picks the first
    session().randLocalNotice(2);
    const auto texts = withTag(kLocalText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(dynamic_cast<Label&>(*texts[0]).text(), "二");
    EXPECT_EQ(dynamic_cast<Label&>(*texts[1]).text(), "一");
    EXPECT_EQ(dynamic_cast<Label&>(*texts[2]).text(), "全民竞技即将开始");

    // A third notice that is missing, and a file that lists none, show nothing.
    draws.values = {2};
    session().randLocalNotice(1);
    notices["num"] = 0;
    // The next call has to read the file anew: with the old contents the used-up script would draw
    // 0 and show entry 1.
    ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(notices, "downloaded/MoveNotice.plist"));
    session().randLocalNotice(1);
    EXPECT_EQ(withTag(kLocalText).size(), 3u);
    EXPECT_EQ(withTag(kLocalStrip).size(), 3u);
}

} // namespace
} // namespace mirvo::test
