/*
 * Plays through the competition, from choosing a session to the result, by touching the running
 * game. A test writes times, flags, questions or rankings into the shared store, steps the clock,
 * and then reads back what is on screen, which scene is running and which request ids were noted.
 * The store is one object shared between tests, so `SetUp` puts the fields used here back to a
 * Tuesday with no session planned, and `TearDown` gives back the connections it replaced. Opening
 * a screen can itself send requests, so the list is cleared before the step whose requests are
 * compared.
 */
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/kit/HostBridge.h"
#include "game/kit/PlayerPictures.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/competition/FDEntereScene.h"
#include "game/screens/competition/FDSceneOfMode.h"
#include "game/screens/competition/GameAccount.h"
#include "game/screens/popups/GameCapacity.h"

#include <gmock/gmock.h>

#include <ctime>
#include <optional>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class RecordingOutbox final : public Outbox {
public:
    // Keeps the id alone, in sending order; the connection and the message's content are not
    // noted.
    void send(ConnectionKind, MessageId id, const google::protobuf::MessageLite&) override { sent.push_back(id); }
    std::vector<MessageId> sent;
};

class RecordingHost final : public HostBridge {
public:
    void call(int code, int, const std::string& text, const std::string&) override {
        // Code and text are joined by a space, so a call without text is noted with the space at
        // its end, as in "50 ".
        calls.push_back(std::to_string(code) + " " + text);
    }
    std::vector<std::string> calls;
};

/// Noon of a day of December 2026 in the device's time zone; the 26th is a Saturday.
int noonOn(int day) {
    std::tm local{};
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 126 and 11 stand for December 2026.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = day;
    local.tm_hour = 12;
    // A negative value lets `mktime` work out whether daylight saving applies, so noon stays noon
    // in whatever zone the test runs.
    local.tm_isdst = -1;
    return static_cast<int>(std::mktime(&local));
}
const int kSaturday = noonOn(26);
const int kTuesday = noonOn(29);

/// The competition's screens and popups in the running game, shown as the player meets them and worked by touch;
/// the requests are noted rather than sent, and the server's replies are what the test puts into the store.
class CompetitionShown : public ShownOnScreen {
protected:
    void SetUp() override {
        ShownOnScreen::SetUp();
        // Remembers what was connected before, or null when nothing was, so that `TearDown` can
        // restore exactly that. The check comes first because `get` is called on a connected seam
        // only.
        m_outbox = Seam<Outbox>::isConnected() ? &Seam<Outbox>::get() : nullptr;
        m_host = Seam<HostBridge>::isConnected() ? &Seam<HostBridge>::get() : nullptr;
        Seam<Outbox>::connect(&outbox);
        Seam<HostBridge>::connect(&host);
        DataManagement& data = store();
        data._userData._OwnInformation._diamond = 500;
        // Both clocks start on the Tuesday, which is a day of the ticket session; tests of the red
        // envelope session move `_fdServerTime` to the Saturday.
        data._serverTime = kTuesday;
        data._userData._PlayerZoneInfo._vip = 0;
        data._userData._RankingList = {};
        data._fdServerTime = kTuesday;
        data._fdOpenTime = 0;
        data._fdCountdown = 0;
        data._isFDSignedUp = false;
        data._isFDQuestionReady = false;
        data.SetFDMode(FD_JIANGQUAN);
    }
    void TearDown() override {
        // The recorders are members of this fixture and end with it, so the seams must stop
        // pointing at them first.
        Seam<HostBridge>::connect(m_host);
        Seam<Outbox>::connect(m_outbox);
        ShownOnScreen::TearDown();
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }
    void show(Handle<Node> screen) {
        // The steps after the change give the new scene time to come on before a test looks for
        // it.
        Director::getInstance()->replaceScene(Scene::containing(std::move(screen)));
        step(0.3);
    }
    /// Puts a popup over the plain screen.
    void popUp(Handle<Node> popup) {
        screen->addChild(std::move(popup), 20);
        step(0.2);
    }
    std::string scene() { return driver().sceneClass(); }
    /// A session planned so many seconds from now, as the open-time reply stores it.
    static void planSession(float seconds) {
        DataManagement& data = store();
        // The opening time is cut to whole seconds while the countdown keeps its fraction. The
        // flag goes up together with both values, so that a room never finds it set beside an old
        // time.
        data._fdOpenTime = data._fdServerTime + static_cast<int>(seconds);
        data._fdCountdown = seconds;
        data._isFDTimeNew = true;
    }
    static FDEntereScene* room() {
        Scene* running = Director::getInstance()->runningScene();
        // Gives null when no scene runs, when the scene is empty or when its first child is
        // something else. Tests that use the result directly must have shown the room before.
        return running && !running->children().empty() ? dynamic_cast<FDEntereScene*>(running->children().front().get())
                                                       : nullptr;
    }
    void tapSignUp() {
        // A fatal check leaves this helper but not the test that called it, so the test goes on
        // after a failure here.
        ASSERT_NE(room(), nullptr);
        const Rect box = room()->signUpButton()->sceneBoundingBox();
        driver().tap(box.origin + Vec2{box.size.width / 2, box.size.height / 2});
        step(0.1);
    }
    /// The ranking of the last session with `count` entrants, 1.5 s apart from 12.34 s on.
    static void rankEntrants(int count) {
        RankingList& rows = store()._userData._RankingList;
        // The lists are parallel: index `rank - 1` in each belongs to the same entrant. They are
        // emptied first, so a second call replaces the ranking instead of adding to it.
        rows = {};
        for (int rank = 1; rank <= count; ++rank) {
            rows.v_rank.push_back(rank);
            // Icons run from 1 to 6: rank 1 gets 2, rank 5 gets 6 and rank 6 gets 1. Odd ranks
            // have gender 1, even ranks 0. The portrait test repeats these two formulas to find
            // the pictures.
            rows.v_iconId.push_back(rank % 6 + 1);
            rows.v_gender.push_back(rank % 2);
            rows.v_nickname.push_back("棋手" + std::to_string(rank));
            // Times are in milliseconds: rank 1 has 12340, shown as 12.34 s, and rank 2 has 13840.
            rows.v_time.push_back(12340 + 1500 * (rank - 1));
            rows.v_accid.push_back(30000 + rank);
        }
    }

    RecordingOutbox outbox;
    RecordingHost host;

private:
    Outbox* m_outbox = nullptr;
    HostBridge* m_host = nullptr;
};

// ---- The session choice ----

TEST_F(CompetitionShown, TheChoiceOffersOnlyTheSessionOfTheServersDay) {
    struct Case {
        int serverTime;
        const char* open;
        const char* closed;
        FDType kind;
    };
    // The last case is a server time of 0, for which the choice has to behave as on the Tuesday.
    for (const Case& day :
         {Case{kTuesday, "奖券场", "红包场", FD_JIANGQUAN}, Case{kSaturday, "红包场", "奖券场", FD_HONGBAO},
          Case{0, "奖券场", "红包场", FD_JIANGQUAN}}) {
        store()._fdServerTime = day.serverTime;
        // Starts from the opposite kind, so the check at the end of the pass holds only if the tap
        // itself sets the mode.
        store().SetFDMode(day.kind == FD_HONGBAO ? FD_JIANGQUAN : FD_HONGBAO);
        outbox.sent.clear();
        show(FDSceneOfMode::create());
        if (day.serverTime == kSaturday) {
            shot("competition-choice-saturday");
        }
        EXPECT_THAT(outbox.sent, ElementsAre(MessageId::FDOpenTimeReq, MessageId::GetRank));
        // The closed session is tapped first, since a tap on the open one leaves this screen.
        tap(day.closed);
        EXPECT_EQ(scene(), "FDSceneOfMode") << day.closed << " is not held on this day";
        tap(day.open);
        EXPECT_EQ(scene(), "FDEntereScene");
        EXPECT_EQ(store().GetFDMode(), day.kind);
    }
    // The last pass ended in the waiting room, and its button leads to the main menu rather than
    // back to the choice.
    tap(std::to_string(FDEntereScene::kButtonTag));
    EXPECT_EQ(scene(), "MainMenuScene");
}

// ---- The waiting room ----

TEST_F(CompetitionShown, TheCountdownShowsHoursMinutesAndSecondsWithTheirSigns) {
    // 3725 is 1 * 3600 + 2 * 60 + 5. Fractions are cut and not rounded, so 59.9 stays at 59, and a
    // negative countdown keeps its sign in the seconds.
    EXPECT_EQ(FDEntereScene::countdownText(3725), "01:02:05");
    EXPECT_EQ(FDEntereScene::countdownText(59.9f), "00:00:59");
    EXPECT_EQ(FDEntereScene::countdownText(0), "00:00:00");
    EXPECT_EQ(FDEntereScene::countdownText(-3), "00:00:-3");
    // The prompt's text has no hours: the same 3725 seconds leave 02:05.
    EXPECT_EQ(GameCapacity::startCountdownText(3725), "02:05");
    EXPECT_EQ(GameCapacity::startCountdownText(60), "01:00");
}

TEST_F(CompetitionShown, WithoutASessionTheRoomCannotBeSignedUpFor) {
    // `SetUp` left the opening time and the countdown at 0, which the room takes as no session.
    show(FDEntereScene::create());
    EXPECT_EQ(store().GetSceneType(), SCENE_FDENTER);
    EXPECT_TRUE(showing("暂无场次"));
    EXPECT_TRUE(showing("不能报名"));
    outbox.sent.clear();
    tapSignUp();
    EXPECT_THAT(outbox.sent, IsEmpty());
    // A schedule that arrives now leaves the room as it is until it is opened again.
    planSession(600);
    // Longer than a second, so a room that took up the new schedule on a one-second beat would
    // have shown it by now.
    step(1.5);
    EXPECT_TRUE(showing("暂无场次"));
}

TEST_F(CompetitionShown, SigningUpAndWithdrawingFollowTheFlagAndARefusalTurnsItBack) {
    planSession(3725);
    show(FDEntereScene::create());
    shot("competition-room-ticket");
    EXPECT_TRUE(showing("我要报名"));
    EXPECT_TRUE(showing("3.开场时间为 12:30,18:00,20:00"));
    outbox.sent.clear();
    tapSignUp();
    EXPECT_THAT(outbox.sent, ElementsAre(MessageId::EnterSubmitReq));
    // Nothing answers the recorded request, so the flag and the caption change on the tap itself,
    // ahead of any reply.
    EXPECT_TRUE(store()._isFDSignedUp);
    EXPECT_TRUE(showing("已报名"));

    store()._isFDSignedUp = false; // what a refused sign-up leaves
    step(0.1);
    EXPECT_TRUE(showing("我要报名"));

    tapSignUp();
    tapSignUp();
    // The list still holds the first sign-up: the two taps since then added one more submit and
    // one cancel.
    EXPECT_THAT(outbox.sent,
                ElementsAre(MessageId::EnterSubmitReq, MessageId::EnterSubmitReq, MessageId::EnterCancelReq));
    EXPECT_FALSE(store()._isFDSignedUp);
    EXPECT_TRUE(showing("我要报名"));
}

TEST_F(CompetitionShown, TheRedEnvelopeSessionWantsTwoHundredDiamondsOrVip) {
    store()._fdServerTime = kSaturday;
    store().SetFDMode(FD_HONGBAO);
    // One diamond below the limit. VIP is 0 from `SetUp`, so the diamonds alone decide here.
    store()._userData._OwnInformation._diamond = 199;
    planSession(600);
    show(FDEntereScene::create());
    shot("competition-room-red-envelope");
    EXPECT_TRUE(showing("3.开场时间为 20:25,20:50,21:20,21:40"));
    outbox.sent.clear();
    tapSignUp();
    EXPECT_TRUE(showing("您的钻石数量不足"));
    EXPECT_THAT(outbox.sent, IsEmpty());
    EXPECT_FALSE(store()._isFDSignedUp);
    // The message has to be confirmed before the second try can reach the sign-up button.
    tap("确  定");

    // Exactly 200 is enough: the limit itself is included.
    store()._userData._OwnInformation._diamond = 200;
    tapSignUp();
    EXPECT_THAT(outbox.sent, ElementsAre(MessageId::EnterSubmitReq));
}

TEST_F(CompetitionShown, ASignedUpPlayerGoesIntoTheGameWithOnlyThisSessionsQuestions) {
    store().questionlist_vec = {110010001, 110010002}; // left by a game that never started
    store()._isFDQuestionReady = true;
    planSession(3);
    store()._isFDSignedUp = true;
    show(FDEntereScene::create());
    // Cleared once the room is open, so that the list holds what the end of the countdown sends
    // and nothing from the opening.
    outbox.sent.clear();
    // The countdown of 3 seconds runs out within these steps. The room then asks for questions
    // once and throws away those left over.
    step(3.5);
    EXPECT_THAT(outbox.sent, ElementsAre(MessageId::QuestionReq));
    EXPECT_THAT(store().questionlist_vec, IsEmpty());
    EXPECT_TRUE(showing("00:00:00"));
    // The ready flag was still set from before. That the room stays shows that the flag was
    // dropped along with the old questions.
    step(1);
    EXPECT_EQ(scene(), "FDEntereScene") << "the room waits for its questions";

    store().questionlist_vec = {500010001, 500010002, 500010003};
    store()._isFDQuestionReady = true;
    step(0.5);
    EXPECT_EQ(scene(), "GameScene");
    EXPECT_EQ(store().GetGameMode(), GAME_FD);
    EXPECT_FALSE(store()._isFDSignedUp);
    // Still the one request from the end of the countdown: waiting and starting have not asked
    // again.
    EXPECT_THAT(outbox.sent, ElementsAre(MessageId::QuestionReq));
    // The room has gone; the game keeps its own scene kind, so that no prompt opens over it.
    EXPECT_EQ(store().GetSceneType(), SCENE_GAME);
}

TEST_F(CompetitionShown, QuestionsForAGameThatDoesNotStartAreDropped) {
    planSession(2);
    store()._isFDSignedUp = true;
    show(FDEntereScene::create());
    // The countdown of 2 seconds has ended, so the questions have been asked for when the player
    // withdraws.
    step(2.5);
    tapSignUp(); // withdrawn while the questions are on their way
    store().questionlist_vec = {500010001, 500010002};
    store()._isFDQuestionReady = true;
    // The room finds questions ready for a player who is no longer signed up. It stays open and
    // clears both the list and the flag, so a later game cannot start with them.
    step(0.5);
    EXPECT_EQ(scene(), "FDEntereScene");
    EXPECT_THAT(store().questionlist_vec, IsEmpty());
    EXPECT_FALSE(store()._isFDQuestionReady);

    // The second way to miss the start: questions come in and the player leaves at once. No step
    // lies between the two, so leaving has to drop them as well.
    store().questionlist_vec = {500010001};
    store()._isFDQuestionReady = true;
    tap(std::to_string(FDEntereScene::kButtonTag));
    EXPECT_EQ(scene(), "MainMenuScene");
    EXPECT_THAT(store().questionlist_vec, IsEmpty());
    EXPECT_EQ(store().GetSceneType(), SCENE_MAINMENU);
}

TEST_F(CompetitionShown, APlayerNotSignedUpWaitsForTheNextSession) {
    planSession(2);
    show(FDEntereScene::create());
    outbox.sent.clear();
    step(2.5);
    // At the end of the countdown a player who is not signed up causes a request for the next
    // opening time, not one for questions.
    EXPECT_THAT(outbox.sent, ElementsAre(MessageId::FDOpenTimeReq));
    store()._isFDSignedUp = true; // the reply names the next session, for which nobody is signed up yet
    // The server's clock moves on by the 2 seconds of the session just ended, so the new opening
    // time is counted from a later moment.
    store()._fdServerTime += 2;
    planSession(900);
    step(0.5);
    EXPECT_FALSE(store()._isFDSignedUp);
    // 900 seconds are 15 minutes, and after half a second the countdown may already read 899.5,
    // cut to 14:59. Either text is right.
    EXPECT_TRUE(showing("00:14:59") || showing("00:15:00"));
    EXPECT_TRUE(room()->isSignUpOpen());

    // A later end with no session after it closes the sign-up.
    store()._fdCountdown = 0;
    // The room needs a step in which it sees the countdown at its end before the new schedule is
    // put in.
    step(0.1);
    // An opening time equal to the server's time lies no longer ahead, so the room treats it as no
    // session.
    store()._fdOpenTime = store()._fdServerTime;
    store()._isFDTimeNew = true;
    step(0.5);
    EXPECT_TRUE(showing("暂无场次"));
    EXPECT_TRUE(showing("不能报名"));
}

TEST_F(CompetitionShown, TheRankingShowsMedalsNumbersAndTimesAndSurvivesAShorterList) {
    rankEntrants(120);
    // Index 3 is the fourth row, the first one below the top three, so a three-digit number is
    // drawn among the first rows.
    store()._userData._RankingList.v_rank[3] = 100;
    planSession(600);
    show(FDEntereScene::create());
    shot("competition-room-ranking");
    EXPECT_TRUE(showing("答题用时：12.34秒"));
    EXPECT_TRUE(showing("棋手1"));
    EXPECT_EQ(FDEntereScene::answerTimeText(9000), "9.00");
    EXPECT_EQ(room()->rankTable()->cellCount(), 120);

    // Another rank list replaces this one while the room is open; rows built later must not read past it.
    rankEntrants(2);
    // Drags the list by 360 so that other rows are built while the table still goes back to the
    // longer ranking.
    driver().drag({540, 200}, {540, 560});
    step(1);
    // Index 2 is the first one past a list of two entrants, so rebuilding this row is the exact
    // edge case.
    room()->rankTable()->updateCellAtIndex(2);
    step(0.1);

    // An empty ranking has to give a table without rows in a newly opened room.
    store()._userData._RankingList = {};
    show(FDEntereScene::create());
    EXPECT_EQ(room()->rankTable()->cellCount(), 0);
}

TEST_F(CompetitionShown, ARankedPortraitIsAPictureAndOpensNoInventedCard) {
    rankEntrants(3);
    planSession(600);
    show(FDEntereScene::create());
    outbox.sent.clear();
    for (const int rank : {1, 2}) {
        // Rank 1 is icon 2 with gender 1, rank 2 is icon 3 with gender 0, as `rankEntrants` fills
        // them.
        tapPicture(TongguoFacPicGetString(rank % 6 + 1, rank % 2));
        step(0.3);
        EXPECT_FALSE(showing("个人中心")) << "rank " << rank;
        // 4294967295 is -1 read as an unsigned 32-bit number, the id a card would show if it were
        // opened for nobody.
        EXPECT_FALSE(showing("ID:4294967295"));
    }
    EXPECT_THAT(outbox.sent, IsEmpty());
    EXPECT_EQ(scene(), "FDEntereScene");
}

TEST_F(CompetitionShown, TheQuestionMarkOpensThePrizesOfTheRoomsKind) {
    planSession(600);
    show(FDEntereScene::create());
    driver().tap(Vec2{948, 710}); // the question mark at the header's right end
    step(0.3);
    shot("competition-prizes-ticket");
    // `SetUp` chose the ticket session, so the ticket prizes have to appear without the test
    // naming a kind.
    EXPECT_TRUE(showing("第51-100名"));
    EXPECT_TRUE(showing("1000兑换劵"));
    tap("确定");
    EXPECT_FALSE(showing("第51-100名"));
}

// ---- The popups ----

TEST_F(CompetitionShown, ThePrizeRulesShowTheTextsOfTheirKindOnly) {
    const Size size{0.9f * 1080, 0.6f * 960};
    struct Case {
        FDType kind;
        int texts;
    };
    // The third case is a kind that has no texts of its own; the box must still be built, with
    // nothing but its button.
    for (const Case& row : {Case{FD_JIANGQUAN, 10}, Case{FD_HONGBAO, 3}, Case{static_cast<FDType>(2), 0}}) {
        auto box = GameCapacity::createFDKuang(row.kind, size);
        int texts = 0;
        box->walkInDrawingOrder([&](Node& node) {
            const auto* label = dynamic_cast<Label*>(&node);
            // The comparison adds 1 for a label and 0 for any other node.
            texts += label != nullptr;
            // The server pays a quarter of an hour after the start, as the room's rules say.
            if (label && label->text().find("分钟") != std::string::npos) {
                EXPECT_THAT(label->text(), HasSubstr("开场15分钟后")) << "kind " << row.kind;
            }
        });
        EXPECT_EQ(texts, row.texts + 2) << "the button's two captions and the texts of kind " << row.kind;
    }
    // The loop above walks boxes that were never put on screen; this one is shown, to take its
    // picture and look for its text.
    popUp(GameCapacity::createFDKuang(FD_HONGBAO, size));
    shot("competition-prizes-red-envelope");
    EXPECT_TRUE(showing(" 全名竞技红包场前50名每人将获得价值100元的教育基金"));
}

TEST_F(CompetitionShown, TheStartPromptCountsDownAndClosesOnceTheSessionHasOpened) {
    // More than an hour ahead: the prompt shows minutes and seconds, so 3725 reads 02:05.
    store()._fdCountdown = 3725;
    popUp(GameCapacity::createEnterFDFrame(0, "", {972, 576}));
    EXPECT_TRUE(showing("02:05"));
    store()._fdCountdown = 60;
    step(0.1);
    shot("competition-start-prompt");
    EXPECT_TRUE(showing("01:00"));
    EXPECT_TRUE(showing("(PS：只有在报名界面才能进入比赛哟!)"));
    // The server moved the session: the countdown jumps past zero, and the prompt goes all the same.
    store()._fdCountdown = -2;
    step(0.1);
    EXPECT_FALSE(showing("立即前往"));

    // A second prompt with time left, since the first has closed by itself; this one is closed by
    // its button.
    store()._fdCountdown = 50;
    popUp(GameCapacity::createEnterFDFrame(0, "", {972, 576}));
    tap("等会再说");
    EXPECT_FALSE(showing("立即前往"));
}

TEST_F(CompetitionShown, HeadingThereNowOpensTheRoomOfTheServersDay) {
    for (const auto& [serverTime, kind] : {std::pair{kSaturday, FD_HONGBAO}, std::pair{kTuesday, FD_JIANGQUAN}}) {
        // The first pass ends in the room, so the next needs a new plain screen. It is stored in
        // `screen` because `popUp` adds to that member.
        screen = std::make_shared<PlainScreen>();
        show(screen);
        store()._fdServerTime = serverTime;
        store()._fdCountdown = 58;
        popUp(GameCapacity::createEnterFDFrame(0, "", {972, 576}));
        tap("立即前往");
        step(0.3);
        EXPECT_EQ(scene(), "FDEntereScene");
        // The mode starts as the ticket session, so the Saturday pass has to change it and the
        // Tuesday pass has to change it back.
        EXPECT_EQ(store().GetFDMode(), kind);
    }
}

TEST_F(CompetitionShown, TheContinuePromptOnlyCloses) {
    for (const char* answer : {"继续", "放弃"}) {
        popUp(GameCapacity::createEnterFDFrame(GameCapacity::kContinuePrompt, "已经有100人完成比赛了，是否继续比赛？",
                                               {972, 576}));
        if (std::string(answer) == "继续") {
            shot("competition-continue-prompt");
        }
        // This kind of prompt has no countdown, so not even a zero time may appear.
        EXPECT_FALSE(showing("00:00"));
        tap(answer);
        EXPECT_FALSE(showing("已经有100人完成比赛了，是否继续比赛？"));
        EXPECT_EQ(scene(), "PlainScreen");
    }
}

TEST_F(CompetitionShown, APrizeCodeIsShownAndCopiedFromTheMailItBelongsTo) {
    MailData mail;
    mail._attachment._cdkey = "MV7K2Q9X";
    // The code is in the second mail and the first is empty, so the popup finds it only by using
    // the index it is given.
    store()._systemMailVec = {MailData{}, mail};
    popUp(GameCapacity::createCdkeyTipFrame("恭喜您获得全民竞技红包场第3名%《Mirvo》教育基金%凭验证码到官方公众号领取",
                                            1));
    shot("competition-prize-code");
    EXPECT_TRUE(showing("验证码:MV7K2Q9X"));
    EXPECT_FALSE(showing("《Mirvo》教育基金")) << "the fund is a picture";
    // Pressed twice to show that copying leaves the popup usable: the message box closes, the code
    // stays, and the button works again.
    for (int press = 0; press < 2; ++press) {
        tap("复制");
        EXPECT_TRUE(showing("复制成功"));
        tap("确  定");
        EXPECT_TRUE(showing("验证码:MV7K2Q9X")) << "the code stays while its message box closes";
    }
    // The host gets the bare code, without the caption that stands before it on screen.
    EXPECT_THAT(host.calls, ElementsAre("3 MV7K2Q9X", "3 MV7K2Q9X"));
    tap("前往领取");
    EXPECT_THAT(host.calls, ElementsAre("3 MV7K2Q9X", "3 MV7K2Q9X", "50 "));
    EXPECT_TRUE(showing("验证码:MV7K2Q9X"));
    tap(std::to_string(GameCapacity::kCodeBackTag));
    EXPECT_FALSE(showing("验证码:MV7K2Q9X"));

    // The mail list was replaced meanwhile: no code rather than another mail's, or a read past the list.
    store()._systemMailVec = {mail};
    // Index 1 is now one past the end of a list with a single mail; the caption stays with nothing
    // after it, and the prize's name is still shown.
    popUp(GameCapacity::createCdkeyTipFrame("奖券场奖励%星河文具%", 1));
    EXPECT_TRUE(showing("验证码:"));
    EXPECT_TRUE(showing("星河文具"));
    // A text without any separator and an index of -1: the whole text becomes the title.
    popUp(GameCapacity::createCdkeyTipFrame("只有标题", -1));
    EXPECT_TRUE(showing("  只有标题"));

    // A code of twelve characters, as the prizes carry, ends before the copy button.
    mail._attachment._cdkey = "QALTSUKQ4WJ5";
    store()._systemMailVec = {mail};
    popUp(GameCapacity::createCdkeyTipFrame("红包场奖励%《Mirvo》教育基金%", 0));
    std::optional<Rect> code;
    std::optional<Rect> copy;
    for (const auto& node : driver().nodes()) {
        if (node.text == "验证码:QALTSUKQ4WJ5") {
            code = node.box;
        } else if (node.picture == "Exchange/duihuananniu.png") {
            copy = node.box;
        }
    }
    // Both boxes must have been found before they are read; a missing one would make the
    // comparison below meaningless.
    ASSERT_TRUE(code && copy);
    EXPECT_LT(code->origin.x + code->size.width, copy->origin.x);
}

TEST_F(CompetitionShown, TheResultShowsTheTimeAndAnUnfinishedPuzzle) {
    // The counter belongs to the shared store and may already have a value, so the test compares
    // with where it started.
    const int tasks = store().m_mapTaskNum[TASK_FD_GAME];
    auto result = GameAccount::create();
    result->SetTime(83.456f);
    popUp(result);
    shot("competition-result");
    // Two decimals, rounded: 83.456 becomes 83.46.
    EXPECT_EQ(result->timeLabel()->text(), "83.46秒");
    EXPECT_EQ(result->titleLabel()->text(), "完成所有答题！");
    // The notice does not depend on the place: 0, the first and a four-digit rank all give the
    // same text.
    for (int rank : {0, 1, 4533}) {
        result->SetRank(rank);
        EXPECT_EQ(result->noticeLabel()->text(), "奖励结果以邮件通知为准！");
    }
    result->SetRank(GameAccount::kUnfinishedRank);
    EXPECT_EQ(result->titleLabel()->text(), "很遗憾!未完成答题！");
    EXPECT_EQ(result->noticeLabel()->text(), "您离奖励差一步！继续努力吧！");
    // `SetRank` has been called four times by now, yet the task counts once for this result.
    EXPECT_EQ(store().m_mapTaskNum[TASK_FD_GAME], tasks + 1);
    driver().tap(Vec2{540, 300});
    EXPECT_EQ(scene(), "PlainScreen") << "a tap beside the button reaches nothing below";
    tap("知道了");
    EXPECT_EQ(scene(), "MainMenuScene");
}

} // namespace
} // namespace mirvo::test
