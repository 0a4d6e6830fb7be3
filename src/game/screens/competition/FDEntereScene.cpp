/*
 * Runs the waiting room as a chain of steps over flags in the data store. While a countdown runs,
 * update draws it each frame; when it ends, update stops itself and hands over to one of two
 * polls. EnterFD waits for the questions and opens the game, and GetLastMatchTime waits for the
 * next schedule, then restarts the countdown or closes sign-up. Replies are not received here: a
 * flag is cleared, the request is sent, and the poll waits until the flag is true. The sign-up is
 * also a flag in the store, and the button's caption is redrawn from it on a schedule.
 */
#include "game/screens/competition/FDEntereScene.h"

#include "engine/Touch.h"
#include "game/kit/Builders.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/popups/GameCapacity.h"

#include <array>
#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kBack[] = "PublicUI/go_back.png";
constexpr int kContentZ = 4;
constexpr int kTipZ = 20;
constexpr Color3B kRed{255, 70, 70};

constexpr char kSignedUp[] = "已报名";
constexpr char kSignUp[] = "我要报名";
constexpr char kSignUpClosed[] = "不能报名";
constexpr char kNoSession[] = "暂无场次";
constexpr char kTooFewDiamonds[] = "您的钻石数量不足";
/// The red-envelope session takes this many diamonds, or VIP; nothing is charged.
constexpr int kRedEnvelopeDiamonds = 200;

/// Open times below this mean that no session is planned.
constexpr int kNoOpenTime = 10;
/// The countdown rests here once a session has opened.
constexpr float kCountdownFloor = -5;
/// The countdown ends in this interval; below it a session has opened without this room.
constexpr float kEndFrom = -1;
constexpr float kEndTo = 0;
constexpr char kEnterFD[] = "EnterFD";
constexpr float kQuestionPoll = 0.1f;
constexpr char kGetLastMatchTime[] = "GetLastMatchTime";
constexpr float kSchedulePoll = 0.2f;
constexpr char kSignUpCaption[] = "SignUpCaption";

// The text rows of one session kind, paired by index with kRuleHeights. A rule too long for one
// row runs on in the next, so a changed text may need both arrays adjusted.
struct RuleRows {
    std::array<const char*, 8> rows;
};
// Shares of the visible top: with a top of 1280 the first row stands at 896 and the last at 665.6.
constexpr std::array<float, 8> kRuleHeights{0.70f, 0.68f, 0.655f, 0.63f, 0.60f, 0.57f, 0.545f, 0.52f};
constexpr RuleRows kTicketRules{{
    "1.每天(除周六)开放3场奖券场,每场前100名将获得大量兑",
    "换券",
    "2.最终比赛结果将在15分钟后发放至邮件",
    "3.开场时间为 12:30,18:00,20:00",
    "4.所有场次均不消耗体力",
    "5.比赛开始前在此界面报名。需在该界面等待,倒计时结束",
    "后直接从此界面进入比赛",
    "6.Android和Ios用户数据互不影响",
}};
constexpr RuleRows kRedEnvelopeRules{{
    "1.每周六开放4场红包场,每场前50名将获得《Mirvo》教育",
    "基金100元",
    "2.最终比赛结果将在15分钟后发放至邮件",
    "3.开场时间为 20:25,20:50,21:20,21:40",
    "4.所有场次均不消耗体力",
    "5.比赛开始前在此界面报名。需在该界面等待,倒计时结束",
    "后直接从此界面进入比赛",
    "6.Android和Ios用户数据互不影响",
}};

void sendEmpty(MessageId id, const google::protobuf::MessageLite& message) {
    sendRequest(ConnectionKind::Platform, id, message);
}

} // namespace

// The store is looked up without being created and tested for null, so the room can also be torn
// down when there is none.
FDEntereScene::~FDEntereScene() {
    // The answer scene that this room opened has set its own kind by now; that one stays.
    if (DataManagement* data = DataManagement::existingInstance(); data && data->GetSceneType() == SCENE_FDENTER) {
        data->SetSceneType(SCENE_MAINMENU);
    }
}

Handle<FDEntereScene> FDEntereScene::create() {
    auto room = std::make_shared<FDEntereScene>();
    return room->init() ? room : nullptr;
}

bool FDEntereScene::init() {
    DataManagement& data = store();
    data._isFDTimeNew = false;
    sendEmpty(MessageId::FDOpenTimeReq, msg::FDOpenTimeReq{});
    data.SetSceneType(SCENE_FDENTER);

    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    // Set before initDisplay, because the table asks cellSize for it and the rows are placed by
    // its height.
    m_cellSize = {VisibleRect::rightTop().x, 0.21f * centre.y};
    m_isSignUpOpen = true;

    m_background = addSprite(*this, kBackground, centre, {.scale = kBackdropScale, .slot = {.z = -10}});
    AddTouxiangKuang();

    auto back = addMenu(*this, {.z = kContentZ});
    addButton(*back, kBack, "", {0.2f * centre.x, 0.95f * top},
              [](MenuItem&) {
                  discardQuestions();
                  routes().openMainMenu();
              },
              {.slot = {.tag = kButtonTag}});

    // Has to come before initLabel: with no session planned, that one reaches drawSignUpCaption
    // through showNoSession, which uses the label made here.
    Baoming();
    initLabel();
    initDisplay();

    auto rules = GameCapacity::createFrame("规则介绍", {VisibleRect::rightTop().x, 0.36f * VisibleRect::rightTop().y});
    rules->setPosition(0, 0.2f * centre.y);
    addChild(rules, -10);

    drawSignUpCaption();
    // Repeated, so that a flag changed elsewhere than by this room's own touches still reaches the
    // button.
    schedule(kSignUpCaption, [this](float) { drawSignUpCaption(); });
    return true;
}

void FDEntereScene::onEnter() {
    Layer::onEnter();
    auto bar = MoneyBar::MainMenuMoneyBar();
    bar->setPosition(0, 0.85f * VisibleRect::top().y);
    addChild(bar, 1);
}

Handle<Label> FDEntereScene::addLabel(Node& parent, const std::string& first, const std::string& second,
                                      const std::string& third, Vec2 position, float fontSize, Color3B colour) {
    auto label = Label::createInBox(first + second + third, fontSize, {0.9f * VisibleRect::right().x, 100},
                                    TextAlign::Left, VerticalAlign::Top);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    label->setColor(colour);
    parent.addChild(label, kContentZ);
    return label;
}

std::string FDEntereScene::countdownText(float seconds) {
    // The fraction is cut off, not rounded: 3725.9 becomes 3725 and reads 01:02:05, and -0.3 reads
    // 00:00:00.
    const int whole = static_cast<int>(seconds);
    return fmt::format("{:02d}:{:02d}:{:02d}", whole / 3600, whole % 3600 / 60, whole % 60);
}

// ---- Signing up ----

void FDEntereScene::Baoming() {
    m_signUpLabel = Label::create(store()._isFDSignedUp ? kSignedUp : kSignUp, 70);
    m_signUpButton = Sprite::create(kActionButton);
    const Size size = m_signUpButton->contentSize();
    m_signUpLabel->setPosition(size.width / 2, size.height / 2);
    m_signUpButton->addChild(m_signUpLabel);
    m_signUpButton->setScale(0.7f);
    m_signUpButton->setPosition(1.54f * VisibleRect::center().x, 0.49f * VisibleRect::top().y);
    addChild(m_signUpButton, kContentZ);

    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](const Touch& touch) { return onSignUpBegan(touch); };
    listener->onEnded = [this](const Touch&) { onSignUpEnded(); };
    m_signUpButton->addTouchListener(listener);
}

bool FDEntereScene::onSignUpBegan(const Touch& touch) {
    // In the button's own space its area runs from 0 to contentSize, so the scale of 0.7 needs no
    // allowance here.
    const Vec2 at = m_signUpButton->fromScene(touch.location);
    const Size size = m_signUpButton->contentSize();
    if (!m_isSignUpOpen || at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height) {
        return false;
    }
    DataManagement& data = store();
    // With 199 diamonds and no VIP a red-envelope touch ends here, with 200 it goes on. Returning
    // false leaves the touch unclaimed, so the flag stays and no request is sent, even if no tip
    // could be made.
    if (data.getUserInfo()._OwnInformation._diamond < kRedEnvelopeDiamonds && data.GetFDMode() == FD_HONGBAO &&
        !VIPIsKaiTong()) {
        if (auto tip = GameCapacity::createTipFrame(kTooFewDiamonds)) {
            tip->setPosition(0, 0);
            addChild(tip, kTipZ);
        }
        return false;
    }
    // Flipped as the finger lands; onSignUpEnded then reads the new value to choose between
    // signing up and withdrawing.
    data._isFDSignedUp = !data._isFDSignedUp;
    return true;
}

void FDEntereScene::onSignUpEnded() {
    // A refusal from the server sets the flag back, and the caption follows it.
    if (store()._isFDSignedUp) {
        sendEmpty(MessageId::EnterSubmitReq, msg::EnterSubmitReq{});
    } else {
        // The questions may already have been asked for if the countdown has ended. Those in the
        // store are dropped here, and those still to come are dropped by EnterFD, which finds the
        // player withdrawn.
        discardQuestions();
        sendEmpty(MessageId::EnterCancelReq, msg::EnterCancelReq{});
    }
    drawSignUpCaption();
}

void FDEntereScene::drawSignUpCaption() {
    // Closed wins over the flag, so a player still marked as signed up also sees that there is no
    // session.
    const char* caption = !m_isSignUpOpen ? kSignUpClosed : store()._isFDSignedUp ? kSignedUp : kSignUp;
    // This runs again and again from the schedule, so the text is set only when it differs.
    if (m_signUpLabel->text() != caption) {
        m_signUpLabel->setText(caption);
    }
}

// ---- The rules and the countdown ----

void FDEntereScene::initLabel() {
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    const FDType kind = store().GetFDMode();
    const RuleRows* rules = nullptr;
    if (kind == FD_JIANGQUAN) {
        rules = &kTicketRules;
        addSprite(*this, "Game/jiangquan.png", {0.87f * VisibleRect::rightTop().x, 0.95f * top}, {.slot = {.z = 1}});
    } else if (kind == FD_HONGBAO) {
        rules = &kRedEnvelopeRules;
        addSprite(*this, "Game/hongbao.png", {0.87f * VisibleRect::rightTop().x, 0.95f * top}, {.slot = {.z = 1}});
    }
    // A kind other than these two leaves the pointer null and gets neither icon nor rules, but
    // still the countdown.
    if (rules) {
        for (std::size_t row = 0; row < kRuleHeights.size(); ++row) {
            addLabel(*this, rules->rows[row], "", "", {0.12f * centre.x, kRuleHeights[row] * top}, 38, kWhite);
        }
    }
    addLabel(*this, "开场倒计时:", "", "", {0.28f * centre.x, 0.469f * top}, 36, kWhite);
    // Qualified with the namespace, because the class's own addLabel hides the kit's function of
    // the same name.
    m_countdownLabel = mirvo::addLabel(*this, "00:00:00", 40, {0.7f * centre.x, 0.485f * top},
                                       {.colour = kRed, .anchor = {0, 0.5f}, .slot = {.z = 3}});

    const DataManagement& data = store();
    // Decided from what the store holds at this moment; the reply to the request sent in init is
    // not waited for.
    if (data._fdOpenTime >= kNoOpenTime && data._fdCountdown >= kCountdownFloor) {
        scheduleUpdate();
    } else {
        showNoSession();
    }
}

void FDEntereScene::showNoSession() {
    // Without this the next frame would write the countdown over the notice.
    unscheduleUpdate();
    m_countdownLabel->setText(kNoSession);
    m_isSignUpOpen = false;
    drawSignUpCaption();
}

void FDEntereScene::update(float) {
    DataManagement& data = store();
    // The time comes from the store and is not counted here, so the frame's length is left unused.
    const float seconds = data._fdCountdown;
    m_countdownLabel->setText(countdownText(seconds));
    // The end is an interval because frames seldom hit zero exactly: 0.4 goes on counting, -0.3
    // ends the countdown, and -1.5 is past it and only redraws the text.
    if (seconds < kEndFrom || seconds > kEndTo) {
        return;
    }
    // Stopped before either branch, since the next frame may still lie in the interval and would
    // send the request a second time.
    unscheduleUpdate();
    if (data._isFDSignedUp) {
        EnterFDGame();
        return;
    }
    // Cleared before asking, because GetLastMatchTime takes a true flag for the new schedule and
    // one left from an earlier reply would pass for it.
    data._isFDTimeNew = false;
    sendEmpty(MessageId::FDOpenTimeReq, msg::FDOpenTimeReq{});
    schedule(
        kGetLastMatchTime, [this](float dt) { GetLastMatchTime(dt); }, kSchedulePoll);
}

// ---- Into the game ----

void FDEntereScene::discardQuestions() {
    DataManagement& data = store();
    data.ClearQuestlist();
    data._isFDQuestionReady = false;
}

void FDEntereScene::EnterFDGame() {
    // Only the questions of this session may reach its game.
    discardQuestions();
    sendEmpty(MessageId::QuestionReq, msg::QuestionReq{});
    schedule(
        kEnterFD, [this](float dt) { EnterFD(dt); }, kQuestionPoll);
}

void FDEntereScene::EnterFD(float) {
    DataManagement& data = store();
    if (!data._isFDQuestionReady) {
        return;
    }
    data._isFDQuestionReady = false;
    // The poll ends here whether or not the game opens, so one set of questions opens it at most
    // once.
    unschedule(kEnterFD);
    if (!data._isFDSignedUp) {
        // Withdrawn while the questions were on their way.
        discardQuestions();
        return;
    }
    // The sign-up is used up by this session; the next one needs a new one.
    data._isFDSignedUp = false;
    data.SetGameMode(GAME_FD);
    routes().openAnswerScene();
}

void FDEntereScene::GetLastMatchTime(float) {
    DataManagement& data = store();
    if (!data._isFDTimeNew) {
        return;
    }
    // Serves only to decide whether a later session exists; the digits shown still come from
    // _fdCountdown. An open time 600 past the server's restarts the countdown, while an equal one
    // gives 0 and closes sign-up.
    m_nextCountdown = static_cast<float>(data._fdOpenTime - data._fdServerTime);
    // A sign-up does not carry over to the session that is now being counted down to.
    data._isFDSignedUp = false;
    data._isFDTimeNew = false;
    unschedule(kGetLastMatchTime);
    if (m_nextCountdown <= 0) {
        showNoSession();
        return;
    }
    m_isSignUpOpen = true;
    scheduleUpdate();
}

} // namespace mirvo
