/*
 * Checks the lookups that turn a player's stage, sex and VIP end time into picture paths, colours
 * and score factors, and the head portrait that shows such a picture. The lookups called without a
 * stage read it from the shared store, so the tests write the player's fields there before they
 * call. The portrait tests put a node on the fixture's scene, send touches to it through the
 * director and read from the fixture's log which cards were opened.
 */
#include "game/kit/PlayerPictures.h"

#include "engine/SpriteFrameCache.h"
#include "game/kit/HeadPortraits.h"
#include "game/kit/KitFixture.h"

namespace mirvo::test {
namespace {

class PlayerPictures : public KitTest {
protected:
    // Sex 1 selects the woman's pictures and 0 the man's. The stage goes in unchecked, so tests
    // can also store numbers outside 1 to 11.
    void ownStage(int iconId, int gender) {
        store()._userData._PlayerZoneInfo._iconId = iconId;
        store()._userData._PlayerZoneInfo._gender = static_cast<std::uint32_t>(gender);
    }
};

TEST_F(PlayerPictures, PortraitsAndFiguresFollowStageAndSex) {
    ownStage(7, 1);
    EXPECT_EQ(TongguoFacPicGetString(false), "PublicUI/manicon/womantouxiang7.png");
    EXPECT_EQ(TongguoFacPicGetString(true), "7.png");
    EXPECT_EQ(TongguotypeGetNowStringPic(0, false), "PublicUI/womanplayerall/womanplayerall7.png");
    EXPECT_EQ(TongguoFacPicGetString(7, 0), "PublicUI/manicon/mantouxiang7.png");
    ownStage(7, 0);
    EXPECT_EQ(TongguotypeGetNowStringPic(0, false), "PublicUI/manplayerall/manplayerall7.png");
    // With true the picture of the next stage is asked for: stage 7 gives picture 8.
    EXPECT_EQ(TongguotypeGetNowStringPic(0, true), "PublicUI/manplayerall/manplayerall8.png");
    // Stage 11 is the last, so the next one stays at 11 instead of naming picture 12.
    ownStage(11, 0);
    EXPECT_EQ(TongguotypeGetNowStringPic(0, true), "PublicUI/manplayerall/manplayerall11.png");
    EXPECT_EQ(TongguotypeGetNowStringPic(3, true), "PublicUI/womanplayerall/beirenjiadehaiwoman.png");

    // Kind 1 reads the _OtherZoneInfo record, so the own stage 11 set above must not show through.
    store()._userData._OtherZoneInfo._iconId = 4;
    store()._userData._OtherZoneInfo._gender = 1;
    EXPECT_EQ(TongguotypeGetNowStringPic(1, false), "PublicUI/womanplayerall/womanplayerall4.png");
    store()._userData._OpponentInformation._iconId = 2;
    EXPECT_EQ(TongguoFacPicGetString_Wang(), "PublicUI/manicon/mantouxiang2.png");
}

TEST_F(PlayerPictures, AnIdFromOutsideTheStagesShowsTheFirst) {
    // 0 and 12 are the nearest numbers outside the stages 1 to 11, and 2147483647 is the largest
    // 32-bit int.
    for (const int id : {0, -1, 12, 99, 2147483647}) {
        EXPECT_EQ(TongguoFacPicGetString(id, 0), "PublicUI/manicon/mantouxiang1.png") << id;
    }
    ownStage(-5, 1);
    EXPECT_EQ(TongguoFacPicGetString(true), "1.png");
    EXPECT_EQ(TongguotypeGetNowStringPic(0, false), "PublicUI/womanplayerall/womanplayerall1.png");
    store()._userData._OtherZoneInfo._iconId = 40;
    EXPECT_EQ(TongguotypeGetNowStringPic(2, false), "PublicUI/manplayerall/manplayerall1.png");
}

TEST_F(PlayerPictures, SchoolNames) {
    EXPECT_EQ(TonguoAllchengzhangGetString(0), "还未闯关");
    EXPECT_EQ(TonguoAllchengzhangGetString(5), "粒子大学");
    EXPECT_EQ(TonguoAllchengzhangGetString(10), "宙外空间");
    EXPECT_EQ(TonguoAllchengzhangGetString(-1), "ET幼儿园");
    EXPECT_EQ(TonguoAllchengzhangGetString(11), "ET幼儿园");
}

TEST_F(PlayerPictures, VipRunsOnlyWhileItsEndLiesAheadOfTheServerClock) {
    store()._serverTime = 1'700'000'000;
    // The active case expects an animation, so a frame for it goes into the cache before the
    // lookups run.
    SpriteFrameCache::getInstance()->add(
        "goldVIP1.png", std::make_shared<const SpriteFrame>(SpriteFrame{nullptr, {{0, 0}, {10, 10}}, "goldVIP1.png"}));
    struct Case {
        std::uint32_t end;
        bool active;
    };
    // The comparison is strict: an end equal to the server time of 1'700'000'000 is already over,
    // and one second more still runs.
    for (const Case c : {Case{0, false}, Case{1'700'000'000, false}, Case{1'700'000'001, true}}) {
        store()._userData._PlayerZoneInfo._vip = c.end;
        EXPECT_EQ(VIPIsKaiTong(), c.active) << c.end;
        EXPECT_EQ(ThouthIsVipGetPlayerNamecoler(), c.active ? (Color3B{255, 0, 0}) : (Color3B{255, 255, 255}));
        EXPECT_EQ(ThouthNowVipGetStdString(), c.active ? "VIP/VIPtitlelight.png" : "VIP/VIPtitleanse.png");
        EXPECT_EQ(AnimatebacltonguonowPlayerVipTime() != nullptr, c.active);
    }
}

TEST_F(PlayerPictures, TheStageSetsTheFactorsFromScratch) {
    struct Case {
        int stage;
        float factor;
        int items;
    };
    // The factor is 1 plus 0.01 for each stage after the first, so stage 7 gives 1.06. Extra items
    // grow in steps, to 1 at stage 5, 2 at stage 8 and 3 at stage 11. Stages 0 and 12 get the
    // plain factor and no items.
    for (const Case c :
         {Case{1, 1.0f, 0}, Case{2, 1.01f, 0}, Case{4, 1.03f, 0}, Case{5, 1.04f, 1}, Case{7, 1.06f, 1},
          Case{8, 1.07f, 2}, Case{10, 1.09f, 2}, Case{11, 1.1f, 3}, Case{0, 1.0f, 0}, Case{12, 1.0f, 0}}) {
        ownStage(c.stage, 0);
        JisuanEwaiAddFenshu();
        // The second call must not build on the first: stage 4 has to stay at 1.03 and not climb
        // to 1.06.
        JisuanEwaiAddFenshu();
        EXPECT_FLOAT_EQ(store().getUserInfo()._scoreRate, c.factor) << c.stage;
        EXPECT_FLOAT_EQ(store().getUserInfo()._rewardRate, c.factor) << c.stage;
        EXPECT_EQ(store().getUserInfo()._extraItemNum, c.items) << c.stage;
    }
}

// ---- The head portrait ----

class Portraits : public PlayerPictures {
protected:
    // The frame picture gets a fixed size because the touch tests aim at the edges of the
    // portrait. The tag carries the account id, which is what an opened card is asked for.
    Handle<HeadPortraits> portraitAt(int iconId, int sex, int accountId) {
        platform.addPicture("PublicUI/p_headframe.png", 170, 170);
        auto portrait = HeadPortraits::crateHead(iconId, sex);
        portrait->setTag(accountId);
        portrait->setPosition(300, 300); // covers 215 to 385 both ways
        scene->addChild(portrait);
        return portrait;
    }
};

TEST_F(Portraits, ShowThePictureOfTheStageOrTheRobotInTheFrame) {
    EXPECT_EQ(portraitAt(5, 0, 30000)->picture()->shownPicture(), "PublicUI/manicon/mantouxiang5.png");
    EXPECT_EQ(portraitAt(5, 1, 30000)->picture()->shownPicture(), "PublicUI/manicon/womantouxiang5.png");
    // 99 has a picture of its own for the robot, while 40 is just an unknown stage: it falls back
    // to the first picture and keeps the sex.
    EXPECT_EQ(portraitAt(99, 0, 30000)->picture()->shownPicture(), "PublicUI/manicon/beirejiadehaiziwoman.png");
    EXPECT_EQ(portraitAt(40, 1, 30000)->picture()->shownPicture(), "PublicUI/manicon/womantouxiang1.png");
    const auto portrait = portraitAt(3, 0, 30000);
    EXPECT_FLOAT_EQ(portrait->picture()->scale(), 0.6f);
    EXPECT_EQ(portrait->picture()->position(), (Vec2{85, 85}));
    EXPECT_EQ(portraitAt(0, 0, 30000)->picture(), nullptr);
}

TEST_F(Portraits, AFingerDownOnItOpensTheCardOfAFriendOrAnotherPlayer) {
    FriendData friendRecord;
    friendRecord._accid = 20001;
    // Being in the friend list decides the kind of card: 20001 opens kind 1, and 1234, which is
    // not listed, opens kind 2.
    store()._userData._friendVec.push_back(friendRecord);
    portraitAt(5, 0, 20001);
    director().handleTouch(TouchPhase::Began, 0, {300, 300});
    ASSERT_EQ(routed.log, (std::vector<std::string>{"card 1 20001"})) << "the card opens as the finger goes down";
    director().handleTouch(TouchPhase::Ended, 0, {300, 300});
    // Clears away the first portrait and its card, so the count at the end sees the second card
    // alone.
    scene->removeAllChildren();

    portraitAt(99, 1, 1234);
    tap({380, 220});
    EXPECT_EQ(routed.log.back(), "card 2 1234");
    EXPECT_EQ(routedOnScene().size(), 1u);
}

TEST_F(Portraits, ATouchBesideItOrOnTheBareFrameOpensNothingAndGoesOn) {
    int below = 0;
    auto listener = TouchListener::create();
    listener->onBegan = [&below](const Touch&) {
        ++below;
        return true;
    };
    scene->addTouchListener(listener);
    portraitAt(5, 0, 20001);
    // 390 lies 5 to the right of the portrait's edge at 385, so this tap reaches the listener
    // alone. The next one hits the portrait and the listener, which makes two calls below but one
    // card.
    tap({390, 300});
    tap({300, 300});
    EXPECT_EQ(below, 2) << "the portrait does not swallow";
    EXPECT_EQ(routed.log.size(), 1u);
    scene->removeChildByTag(20001);
    // Stage 0 builds a portrait without a picture, and the log must stay at the one card opened
    // before.
    portraitAt(0, 0, 20001);
    tap({300, 300});
    EXPECT_EQ(routed.log.size(), 1u);
}

} // namespace
} // namespace mirvo::test
