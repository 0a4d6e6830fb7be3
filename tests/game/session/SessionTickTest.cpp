/*
 * Drives the session's tick by calling it directly with chosen time steps, after setting
 * countdowns, scene type and flags in the data store. A step of 1.0 runs the once-a-second work,
 * while steps of 0.1 reach the duel invitation without completing a second. State carries over
 * within a test, so a later phase starts from what the one before left. The last test feeds server
 * heartbeats and uses run(), because the request it waits for is sent after a delay.
 */
#include "SessionFixture.h"

#include "game/kit/MoneyBar.h"

#include <ctime>

namespace mirvo::test {
namespace {

constexpr int kLocalNoticeTextTag = 121;

class SessionTick : public SessionTest {
protected:
    /// One once-a-second step of the tick, and only that.
    void step(int times = 1) {
        for (int k = 0; k < times; ++k) {
            session().gameRuning(1.0f);
        }
    }
    // step() does not step the director, so the texts do not travel or go away, and the count adds
    // up over a whole test.
    int localNoticesShown() const {
        int count = 0;
        for (const auto& child : scene->children()) {
            count += child->tag() == kLocalNoticeTextTag ? 1 : 0;
        }
        return count;
    }
    void writeLocalNotices() {
        // num covers the two ordinary notices and leaves out 16, the competition's. The draws are
        // not scripted here, so a test can count notices but not foresee which text comes.
        ValueMap notices{{"num", 2},
                         {"1", ValueMap{{"notice", "每天签到有礼"}}},
                         {"2", ValueMap{{"notice", "好友可以互送体力"}}},
                         {"16", ValueMap{{"notice", "全民竞技即将开始"}}}};
        ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(notices, "MoveNotice.plist"));
    }
};

TEST_F(SessionTick, StaminaComesBackEverySixHundredAndOneStepsWhileItIsBelowItsBound) {
    Posts posts{kUpdateStamina};
    store()._userData._OwnInformation._brain = 14;
    // One step takes 1 to 0, and the next finds 0, posts and starts over at 600. The values 600
    // down to 0 make the 601 steps.
    store()._brainCountdown = 1;
    step();
    EXPECT_EQ(store()._brainCountdown, 0);
    EXPECT_TRUE(posts.seen.empty());
    step();
    EXPECT_EQ(store()._brainCountdown, 600);
    EXPECT_EQ(posts.seen.size(), 1u);

    // Full, and no restore time: the countdown stands. A restore time makes it run even when full.
    store()._userData._OwnInformation._brain = 15;
    store()._brainRestoreTime = 100;
    step(3);
    EXPECT_EQ(store()._brainCountdown, 600);
    store()._brainRestoreTime = 101;
    step(3);
    EXPECT_EQ(store()._brainCountdown, 597);

    // Ticks between the steps count nothing.
    session().gameRuning(0.5f);
    EXPECT_EQ(store()._brainCountdown, 597);
    session().gameRuning(0.5f);
    EXPECT_EQ(store()._brainCountdown, 596);
}

TEST_F(SessionTick, TheCompetitionIsAnnouncedAMinuteAheadOutsideGamesAndTutorials) {
    store()._fdOpenTime = 5000;
    // The popup opens on the step from 61 to 60. A countdown already at 60 opens none, which keeps
    // it to one announcement.
    store()._fdCountdown = 61;
    store().SetSceneType(SCENE_MAINMENU);
    step();
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"competition start"}));
    EXPECT_EQ(scene->children().back()->localZ(), 100);

    struct Case {
        float countdown;
        EnumScene scene;
        bool tutorial;
    };
    for (const Case& row : {Case{60, SCENE_MAINMENU, false}, Case{61, SCENE_GAME, false},
                            Case{61, SCENE_FDENTER, false}, Case{61, SCENE_MAINMENU, true}}) {
        store()._fdCountdown = row.countdown;
        store().SetSceneType(row.scene);
        store().SetIsPVENewbieGuide(row.tutorial);
        step();
    }
    EXPECT_EQ(routed.opened.size(), 1u);

    // No session scheduled: the countdown stands; past the opening it rests at -5.
    store()._fdOpenTime = 10;
    store()._fdCountdown = 30;
    step(2);
    EXPECT_FLOAT_EQ(store()._fdCountdown, 30);
    store()._fdOpenTime = 5000;
    // Two steps reach -5 and the other three leave it there.
    store()._fdCountdown = -3;
    step(5);
    EXPECT_FLOAT_EQ(store()._fdCountdown, -5);
}

TEST_F(SessionTick, LocalNoticesComeEveryThreeMinutesAndFiveMinutesBeforeTheCompetition) {
    writeLocalNotices();
    step(179);
    EXPECT_EQ(localNoticesShown(), 0);
    step();
    EXPECT_EQ(localNoticesShown(), 1);

    // At five minutes the competition's notice comes, and the three minutes count from there.
    store()._fdOpenTime = 5000;
    // 100 steps bring 400 down to 300, the five-minute mark. Only 100 of the 180 seconds since the
    // last notice have gone, so the new one is the competition's. Had the count not restarted, an
    // ordinary one would follow after 80 more steps, well inside the 179 below.
    store()._fdCountdown = 400;
    step(100);
    ASSERT_EQ(localNoticesShown(), 2);
    EXPECT_EQ(scene->children().back()->tag(), kLocalNoticeTextTag);
    store()._fdOpenTime = 0; // the countdown stands from here
    store()._fdCountdown = 299;
    step(179);
    EXPECT_EQ(localNoticesShown(), 2);
    step();
    EXPECT_EQ(localNoticesShown(), 3);
}

TEST_F(SessionTick, ADuelByMailInvitesOnceWhenTheMainMenuAllowsIt) {
    PKMailData challenge;
    challenge._senderName = "小红";
    challenge._senderId = 20000002;
    challenge._pkInfo.set_type(14);
    // The first sender matches this id, which selects the wording for another round; the second
    // sender, 20000003, gets that of a first challenge.
    store()._userData._OpponentInformation._accid = 20000002; // the last duel's opponent
    store().SetPKMail(challenge);
    store().SetIsGetPkmail(true);
    store().SetSceneType(SCENE_MAINMENU);
    session().gameRuning(0.1f);
    EXPECT_TRUE(routed.opened.empty()); // the main menu has not allowed it yet

    store().SetIsShowPKmessageKuang(true);
    store().SetIsCapacityIsOn(true);
    session().gameRuning(0.1f);
    EXPECT_TRUE(routed.opened.empty());
    store().SetIsCapacityIsOn(false);
    store().SetSceneType(SCENE_GAME);
    session().gameRuning(0.1f);
    EXPECT_TRUE(routed.opened.empty());

    store().SetSceneType(SCENE_MAINMENU);
    session().gameRuning(0.1f);
    // A second tick must not open a second popup: showing the invitation turns IsCapacityIsOn on,
    // and that flag blocks until the test clears it.
    session().gameRuning(0.1f);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"invitation 小红 邀请您再来一局 14"}));
    EXPECT_TRUE(store().IsCapacityIsOn());

    // A first challenge, from another player, on its own topic.
    routed.opened.clear();
    challenge._senderName = "小刚";
    challenge._senderId = 20000003;
    challenge._pkInfo.set_type(24);
    store().SetPKMail(challenge);
    store().SetIsCapacityIsOn(false);
    session().gameRuning(0.1f);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"invitation 小刚 向您发起了挑战 24"}));
}

TEST_F(SessionTick, ANewDayOnThePlatformRenewsTheStaminaGiftsAndAsksForTheTasksAMinuteLater) {
    // Ten seconds before a local midnight.
    std::tm evening{};
    evening.tm_year = 2026 - 1900;
    evening.tm_mon = 4;
    evening.tm_mday = 20;
    evening.tm_hour = 23;
    evening.tm_min = 59;
    evening.tm_sec = 50;
    // -1 lets mktime work out whether daylight saving applies. The day changes at local midnight,
    // so the time is built as local time.
    evening.tm_isdst = -1;
    const auto lateEvening = static_cast<std::uint32_t>(std::mktime(&evening));
    FriendData given;
    given._isBrain = 1;
    store()._userData._friendVec = {given, given};

    EXPECT_TRUE(session().is_the_same_day(lateEvening)); // the first heartbeat never starts a day
    session().heartbeat(ConnectionKind::Platform, lateEvening + 5);
    EXPECT_EQ(store().getUserInfo()._friendVec[0]._isBrain, 1u);
    // 23:59:50 plus 20 seconds is 00:00:10 of the next day, while plus 5 was still 23:59:55.
    session().heartbeat(ConnectionKind::Platform, lateEvening + 20);
    EXPECT_EQ(session().lastServerTime, lateEvening + 5);
    EXPECT_EQ(session().curServerTime, lateEvening + 20);
    EXPECT_EQ(store().getUserInfo()._friendVec[0]._isBrain, 0u);
    EXPECT_EQ(store().getUserInfo()._friendVec[1]._isBrain, 0u);
    run(59);
    EXPECT_TRUE(outbox.sent.empty());
    run(1.1);
    EXPECT_EQ(sentIds(), (std::vector<MessageId>{MessageId::TaskInfoReq}));

    // The battle server's heartbeats say nothing of the day.
    store()._userData._friendVec = {given};
    // 90,000 seconds are more than the 86,400 of a day, so a platform heartbeat with this time
    // would have cleared the flag.
    session().heartbeat(ConnectionKind::Battle, lateEvening + 90'000);
    EXPECT_EQ(store().getUserInfo()._friendVec[0]._isBrain, 1u);
}

} // namespace
} // namespace mirvo::test
