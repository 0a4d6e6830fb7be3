#include "engine/Clock.h"
#include "game/screens/duel/DuelFixture.h"
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/duel/Newhandanimation.h"
#include "game/screens/popups/GameCapacity.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Invitation : public DuelTest {
protected:
    /// The invitation as the session's tick opens it, for the challenge pushed last.
    WeakHandle<GameCapacity> offer(const PKMailData& mail) {
        store().GetPKMailVec()->emplace(static_cast<int>(mail._mailId), mail);
        store().SetPKMail(mail);
        store().SetIsGetPkmail(true);
        store().SetIsCapacityIsOn(true);
        auto popup = GameCapacity::createEnterFightFrame(GameCapacity::kInvitationWithButtons, mail._senderName,
                                                         "邀请您再来一局", "诗词歌赋", {972, 576});
        scene->addChild(popup, 100);
        run(0.02);
        return popup;
    }
};

TEST_F(Invitation, AcceptingAnswersTheMailShownAndWaitsForTheConfirmation) {
    const auto popup = offer(duelMail(7, 20601, 14));
    // A second challenge arrives while the first is on show.
    const PKMailData newer = duelMail(8, 20602, 24);
    store().GetPKMailVec()->emplace(8, newer);
    store().SetPKMail(newer);
    store().SetIsAccpectPKMail(true); // left over: it must not start anything
    tapText("同意");
    const auto request = lastSent<msg::ReadMailReq>(MessageId::ReadMailReq);
    EXPECT_THAT(request.mail_id(), ElementsAre(7u));
    EXPECT_EQ(request.opt(), msg::OPT_ACCEPT_PK);
    EXPECT_TRUE(popup.expired());
    EXPECT_FALSE(store().IsCapacityIsOn());
    EXPECT_TRUE(store().GetIsGetPkmail()) << "the newer challenge is offered next";
    run(0.5);
    EXPECT_THAT(routeLog(), IsEmpty());

    store().SetIsAccpectPKMail(true);
    run(0.25);
    EXPECT_THAT(routeLog(), ElementsAre("matching screen"));
    EXPECT_EQ(store().getUserInfo()._OpponentInformation._nickname, "对手20601");
    EXPECT_EQ(store()._startMatchResult, 0);
    EXPECT_EQ(store().MailId, 7u);
    EXPECT_TRUE(store().GetIsRefusePK());
    EXPECT_EQ(store()._matchKind, 5);
    EXPECT_EQ(store().GetPKMailVec()->count(7), 0u);
    EXPECT_EQ(store().GetPKMailVec()->count(8), 1u);
}

TEST_F(Invitation, AcceptingARecordedChallengePlaysItAtOnce) {
    PKMailData mail = duelMail(7, 20601, 14);
    mail._pkInfo.add_question_list(140010005);
    offer(mail);
    tapText("同意");
    store()._pkResultInfo.add_answer_infos()->set_score(300);
    store().SetIsAccpectPKMail(true);
    run(0.25);
    EXPECT_THAT(routeLog(), ElementsAre("answer scene"));
    EXPECT_TRUE(store()._isMailChallenge);
    EXPECT_THAT(store().questionlist_vec, ElementsAre(140010005));
}

TEST_F(Invitation, WithoutStaminaTheConfirmationOffersTheShop) {
    store()._userData._OwnInformation._brain = 0;
    offer(duelMail(7, 20601, 14));
    tapText("同意");
    store().SetIsAccpectPKMail(true);
    run(0.25);
    EXPECT_THAT(routeLog(), IsEmpty());
    EXPECT_NE(shown(*scene, "体力不足！是否前往商城购买？"), nullptr);
    EXPECT_EQ(store().GetPKMailVec()->count(7), 1u);
}

TEST_F(Invitation, RefusingAnswersAtOnceAndDropsTheMail) {
    const auto popup = offer(duelMail(7, 20601, 14));
    tapText("拒绝");
    const auto request = lastSent<msg::ReadMailReq>(MessageId::ReadMailReq);
    EXPECT_EQ(request.opt(), msg::OPT_REFUSE_PK);
    EXPECT_TRUE(popup.expired());
    EXPECT_TRUE(store().GetPKMailVec()->empty());
    EXPECT_FALSE(store().GetIsGetPkmail());
    EXPECT_FALSE(store().IsCapacityIsOn());
}

TEST_F(Invitation, TheChallengersWaitIsCountedDownAndTheInvitationClosesWhenItEnds) {
    SteppedClock stepped;
    setClock(&stepped);
    store()._invitationDeadline = stepped.steadySeconds() + 20;
    const auto popup = offer(duelMail(7, 20601, 14));
    EXPECT_NE(shown(*scene, "20秒"), nullptr);
    stepped.advance(5.5);
    run(0.2);
    EXPECT_NE(shown(*scene, "15秒"), nullptr);
    stepped.advance(15);
    run(0.2);
    EXPECT_TRUE(popup.expired()) << "the challenger plays alone now";
    EXPECT_FALSE(store().IsCapacityIsOn());
    EXPECT_EQ(store().GetPKMailVec()->count(7), 1u) << "the challenge waits in the inbox for the scores";
    EXPECT_TRUE(outbox.sent.empty()) << "nothing is answered";

    // A challenge that waits no more, recorded already, is offered without a time.
    store()._invitationDeadline = 0;
    offer(duelMail(8, 20602, 14));
    stepped.advance(60);
    run(0.2);
    EXPECT_NE(shown(*scene, "同意"), nullptr);
    setClock(nullptr);
}

TEST_F(Invitation, AnInvitationThatGoesWithItsSceneLetsTheNextOneCome) {
    offer(duelMail(7, 20601, 14));
    show(Scene::create());
    EXPECT_FALSE(store().IsCapacityIsOn());
}

TEST_F(Invitation, OtherKindsShowTheirTextsWithoutButtons) {
    auto popup = GameCapacity::createEnterFightFrame(2, "橘子汽水", "邀请您再来一局", "诗词歌赋", {972, 576});
    scene->addChild(popup, 100);
    run(0.02);
    EXPECT_NE(shown(*scene, "橘子汽水"), nullptr);
    EXPECT_EQ(shown(*scene, "同意"), nullptr);
}

class Story : public DuelTest {};

TEST_F(Story, TheGenderedPanelsHaveAPictureForEachSex) {
    const std::vector<int> gendered = {1, 5, 8, 9, 12, 14, 15, 18};
    for (int panel = 1; panel <= Newhandanimation::kPanels; ++panel) {
        const bool own = std::find(gendered.begin(), gendered.end(), panel) != gendered.end();
        EXPECT_EQ(Newhandanimation::panelPicture(panel, 0) != Newhandanimation::panelPicture(panel, 1), own) << panel;
    }
    EXPECT_EQ(Newhandanimation::panelPicture(12, 1), "newhandantion/newhandantion12_1.png");
    EXPECT_EQ(Newhandanimation::panelPicture(13, 1), "newhandantion/newhandantion13_0.png");
}

TEST_F(Story, TheStoryRunsByItselfIntoTheGuidedDuel) {
    store().questionlist_vec = {5};
    store()._userData._friendVec.clear(); // the friend list has not come yet
    show(Newhandanimation::createScene());
    auto* story = running<Newhandanimation>();
    ASSERT_NE(story, nullptr);
    run(20);
    EXPECT_GT(story->panelIndex(), 8);
    EXPECT_LT(story->panelIndex(), Newhandanimation::kFinalePanel);
    for (int frame = 0; frame < 20 * 60 && !running<MatchPlayerScene>(); ++frame) {
        run(1.0 / 60);
    }
    ASSERT_NE(running<MatchPlayerScene>(), nullptr) << "the matching screen follows the story's last sheet";
    const DataManagement& data = store();
    EXPECT_THAT(data.questionlist_vec, ElementsAre(970010001, 970010002, 970010003));
    EXPECT_EQ(data._topicType, 20);
    EXPECT_EQ(data._startMatchResult, 0);
    EXPECT_EQ(data._enterGameResult, 0);
    EXPECT_EQ(data._matchKind, 2);
    EXPECT_EQ(data.getUserInfo()._OpponentInformation._accid, 1999);
    EXPECT_EQ(data.getUserInfo()._OpponentInformation._nickname, "别人家的孩子");
}

} // namespace
} // namespace mirvo::test
