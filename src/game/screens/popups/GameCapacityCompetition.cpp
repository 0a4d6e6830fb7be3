// The national competition's popups: the prompt a minute before a session opens, with its live countdown and the
// way to the waiting room; the prompt during a game that the prize places are taken; the prize rules of each
// session kind; and the prize code that a notice mail carries.

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "game/kit/Builders.h"
#include "game/kit/HostBridge.h"
#include "game/kit/Routes.h"
#include "game/kit/Sharing.h"
#include "game/kit/VisibleRect.h"
#include "game/model/CompetitionDay.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"
#include "tables/TextHelpers.h"

#include <array>
#include <fmt/format.h>

namespace mirvo {
namespace {

// ---- The prompts ----

constexpr int kPromptTextZ = 6;
constexpr int kPromptButtonZ = 40;
constexpr int kCountdownZ = 3;
constexpr ButtonStyle kPromptButton{.fontSize = 70, .scale = 0.8f};
constexpr Color3B kPromptTextColour{229, 139, 38};
constexpr Color3B kCountdownColour{236, 203, 72};
constexpr char kStartPicture[] = "PublicUI/fdstart.png";
constexpr char kSignUpHint[] = "前往规则说明界面报名，时间到后直接进入比赛！";
constexpr char kRoomHint[] = "(PS：只有在报名界面才能进入比赛哟!)";
constexpr char kSetTime[] = "SetTime";
constexpr int kSecondsPerHour = 3600;

/// A text box of the prompt: as wide as the frame less its margins, the text from its top left.
Handle<Label> addPromptText(Node& frame, std::string text, float fontSize, Vec2 at, Color3B colour = kWhite) {
    const Size size = frame.contentSize();
    auto label = Label::createInBox(std::move(text), fontSize, {size.width - 150, size.height - 100}, TextAlign::Left,
                                    VerticalAlign::Top);
    label->setColor(colour);
    label->setPosition(at);
    frame.addChild(label, kPromptTextZ);
    return label;
}

/// One of the prompt's two buttons, on a menu of its own above the frame, at `across` times the centre's x.
void addPromptButton(Node& prompt, const char* text, float across, MenuItem::Callback action) {
    const Vec2 centre = VisibleRect::center();
    auto menu = addMenu(prompt, {.z = kPromptButtonZ});
    addButton(*menu, kActionButton, text, {across * centre.x, 0.6f * centre.y}, std::move(action), kPromptButton);
}

// ---- The prize rules ----

constexpr char kRulesFrame[] = "PublicUI/pop_up.png";
constexpr Color3B kRulesColour = kWhite;

struct RulesLine {
    const char* text;
    float fontSize;
    Vec2 at; ///< fractions of the frame
};
constexpr std::array<RulesLine, 10> kTicketRules{{
    {"全民竞技奖券场奖励", 60, {0.68f, 0.78f}},
    {"奖励将在开场15分钟后以邮件的形式发放", 45, {0.53f, 0.65f}},
    {"第1名", 40, {0.5f, 0.47f}},
    {"第2-10名", 40, {0.5f, 0.34f}},
    {"第11-50名", 40, {0.5f, 0.21f}},
    {"第51-100名", 40, {0.5f, 0.08f}},
    {"1000兑换劵", 40, {1.12f, 0.47f}},
    {"500兑换券", 40, {1.12f, 0.34f}},
    {"300兑换券", 40, {1.12f, 0.21f}},
    {"100兑换券", 40, {1.12f, 0.08f}},
}};
constexpr std::array<RulesLine, 3> kRedEnvelopeRules{{
    {"全民竞技红包场奖励", 60, {0.68f, 0.73f}},
    {" 全名竞技红包场前50名每人将获得价值100元的教育基金", 40, {0.5f, 0.4f}},
    {"奖励将在开场15分钟后以邮件的形式发放", 40, {0.57f, 0.1f}},
}};

/// A line of the rules: joined from three texts into a box of 0.8 × the visible width, whose middle lies at the
/// position, so that lines at the same x start in one column. Nothing for an empty first text.
void addRulesLabel(Node& parent, const std::string& first, const std::string& second, const std::string& third, Vec2 at,
                   float fontSize, Color3B colour) {
    if (first.empty()) {
        return;
    }
    const Size box{0.8f * VisibleRect::right().x, 0.2f * VisibleRect::center().y};
    auto label = Label::createInBox(first + second + third, fontSize, box, TextAlign::Left, VerticalAlign::Top);
    label->setColor(colour);
    label->setPosition(at);
    parent.addChild(label);
}

template <std::size_t N>
void addRules(Node& frame, const std::array<RulesLine, N>& lines) {
    const Size size = frame.contentSize();
    for (const RulesLine& line : lines) {
        addRulesLabel(frame, line.text, "", "", {line.at.x * size.width, line.at.y * size.height}, line.fontSize,
                      kRulesColour);
    }
}

// ---- The prize code ----

constexpr char kCodeFrame[] = "PublicUI/frame_big.png";
constexpr char kFundName[] = "《Mirvo》教育基金";
constexpr char kFundPicture[] = "Mail/wenzi.png";
constexpr char kCopyButton[] = "Exchange/duihuananniu.png";
constexpr char kCopiedText[] = "复制成功";
constexpr int kCodeButtonZ = 10;
constexpr int kCopiedZ = 20;
constexpr char kSeparator = '%';
/// Between the end of the code and the copy button.
constexpr float kCodeGap = 16;

/// The prize code of the system mail at the index, or nothing when the list no longer reaches it.
std::string prizeCodeAt(int mailIndex) {
    const auto& mails = store()._systemMailVec;
    if (mailIndex < 0 || static_cast<std::size_t>(mailIndex) >= mails.size()) {
        return {};
    }
    return mails[static_cast<std::size_t>(mailIndex)]._attachment._cdkey;
}

} // namespace

// ---- The prompts ----

Handle<GameCapacity> GameCapacity::createEnterFDFrame(int kind, std::string text, Size size) {
    return build([&](GameCapacity& popup) { return popup.InitEnterFDFrame(kind, std::move(text), size); });
}

std::string GameCapacity::startCountdownText(float seconds) {
    const int whole = static_cast<int>(seconds);
    const int rest = whole % kSecondsPerHour;
    return fmt::format("{:02d}:{:02d}", rest / 60, rest % 60);
}

bool GameCapacity::InitEnterFDFrame(int kind, std::string text, Size size) {
    addDimmer(*this);
    addBlocker(*this);
    InitFrame("", size);
    auto frame = std::dynamic_pointer_cast<NineSliceSprite>(children().back());
    const float w = size.width;
    const float h = size.height;
    if (kind == kContinuePrompt) {
        addPromptText(*frame, std::move(text), 60, {0.65f * w, 0.25f * h});
    } else {
        mirvo::addSprite(*frame, kStartPicture, {0.5f * w, 0.75f * h});
        addPromptText(*frame, std::move(text), 60, {0.5f * w, 0.25f * h}, kPromptTextColour);
        m_timeLabel = addLabel(*frame, startCountdownText(store()._fdCountdown), 120, {0.5f * w, 0.5f * h},
                               {.colour = kCountdownColour, .face = FontFace::Display, .slot = {.z = kCountdownZ}});
        addPromptText(*frame, kSignUpHint, 35, {0.5f * w, -0.09f * h});
        addPromptText(*frame, kRoomHint, 30, {0.5f * w, -0.18f * h});
        schedule(kSetTime, [this](float) { SetTime(); });
    }
    EnterFDOKButton(kind);
    EnterFDRefuseButton(kind);
    return true;
}

void GameCapacity::EnterFDOKButton(int kind) {
    const bool goOn = kind == kContinuePrompt;
    addPromptButton(*this, goOn ? "继续" : "等会再说", 0.55f, [this, goOn](MenuItem&) {
        if (goOn) {
            unschedule(kSetTime);
        }
        removeFromParent();
    });
}

void GameCapacity::EnterFDRefuseButton(int kind) {
    const bool goOn = kind == kContinuePrompt;
    addPromptButton(*this, goOn ? "放弃" : "立即前往", 1.45f, [this, goOn](MenuItem&) {
        if (goOn) {
            removeFromParent();
            return;
        }
        unschedule(kSetTime);
        DataManagement& data = store();
        data.SetFDMode(competitionKindOn(data._fdServerTime));
        // The prompt goes with the scene it stands on.
        routes().openCompetitionRoom();
    });
}

void GameCapacity::SetTime() {
    const float seconds = store()._fdCountdown;
    if (m_timeLabel) {
        m_timeLabel->setText(startCountdownText(seconds));
    }
    // The countdown may jump past zero when the server moves the session; the prompt closes all the same.
    if (seconds <= 0) {
        const Handle<Node> self = handle();
        unschedule(kSetTime);
        removeFromParent();
    }
}

// ---- The prize rules ----

Handle<GameCapacity> GameCapacity::createFDKuang(FDType kind, Size size) {
    return build([&](GameCapacity& popup) { return popup.initFDKuang(kind, size); });
}

bool GameCapacity::initFDKuang(FDType kind, Size size) {
    setContentSize(Director::getInstance()->visibleSize());
    addBlocker(*this);
    addDimmer(*this);
    const Vec2 centre = VisibleRect::center();
    auto frame = addPanel(*this, size, {centre.x, centre.y + 80}, kRulesFrame);
    auto menu = addMenu(*frame);
    addButton(*menu, kActionButton, "确定", {size.width / 2, -80}, [this](MenuItem&) { removeFromParent(); },
              {.fontSize = 40, .pressedFontSize = 36});
    switch (kind) {
    case FD_JIANGQUAN:
        initLotterygames(*frame);
        break;
    case FD_HONGBAO:
        initRedEnvelopeClub(*frame);
        break;
    default:
        break;
    }
    return true;
}

void GameCapacity::initLotterygames(Node& frame) {
    addRules(frame, kTicketRules);
}

void GameCapacity::initRedEnvelopeClub(Node& frame) {
    addRules(frame, kRedEnvelopeRules);
}

// ---- The prize code ----

Handle<GameCapacity> GameCapacity::createCdkeyTipFrame(std::string text, int mailIndex) {
    return build([&](GameCapacity& popup) { return popup.InitTheCdkeyTip(text, mailIndex); });
}

bool GameCapacity::InitTheCdkeyTip(const std::string& text, int mailIndex) {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    setContentSize(Director::getInstance()->visibleSize());
    addBlocker(*this);
    addDimmer(*this);
    const Size size{0.95f * width, 0.4f * height};
    auto frame = addPanel(*this, size, VisibleRect::center() + Vec2{0, 80}, kCodeFrame);
    const float w = size.width;
    const float h = size.height;

    const std::string sponsor = GetStrByIndex(text.c_str(), 1, kSeparator);
    if (sponsor == kFundName) {
        mirvo::addSprite(*frame, kFundPicture, {w / 2, 0.83f * h});
    } else {
        addLabel(*frame, sponsor, 50, {w / 2, 0.8f * h}, kTitleStyle);
    }
    addLabel(*frame, "  " + GetStrByIndex(text.c_str(), 0, kSeparator), 40, {w / 2, 0.7f * h},
             {.wrapWidth = 0.8f * width});
    // The code is read once, here: the mail list may be replaced while the popup is open.
    const std::string code = prizeCodeAt(mailIndex);
    auto codeLine =
        addLabel(*frame, "验证码:" + code, 45, {0.15f * w, 0.51f * h}, {.colour = kYellow, .anchor = {0, 0.5f}});
    addLabel(*frame, GetStrByIndex(text.c_str(), 2, kSeparator), 35, {w / 2, 0.35f * h}, {.wrapWidth = 0.8f * width});
    addLabel(*frame, "该邮件7天后自动删除", 35, {w / 2, 0.2f * h});

    auto menu = addMenu(*frame, {.z = kCodeButtonZ});
    const auto pressed = [this](MenuItem& item) { CdkCallBack(item); };
    addButton(*menu, kActionButton, "前往领取", {w / 2, 0.035f * h}, pressed,
              {.fontSize = 45, .pressedFontSize = 40, .scale = 0.7f, .slot = {.tag = kClaimTag}});
    addButton(*menu, kBackButton, "", {0.95f * w, 0.97f * h}, pressed, {.slot = {.tag = kCodeBackTag}});
    auto copy = addButton(*menu, kCopyButton, "复制", {0.7f * w, 0.51f * h}, pressed,
                          {.fontSize = 40, .pressedFontSize = 36, .scale = 0.7f, .slot = {.tag = kCopyTag}});
    copy->setName(code);
    // A long code is drawn smaller, so that it ends before the copy button rather than under it.
    const float room = copy->position().x - copy->scale() * copy->contentSize().width / 2 - kCodeGap - 0.15f * w;
    if (const float codeWidth = codeLine->contentSize().width; codeWidth > room) {
        codeLine->setScale(room / codeWidth);
    }
    return true;
}

void GameCapacity::CdkCallBack(MenuItem& sender) {
    switch (sender.tag()) {
    case kCopyTag:
        if (auto box = createTipFrame(kCopiedText)) {
            box->setPosition(0, 0);
            addChild(box, kCopiedZ);
        }
        CallToJava::genInstance()->CalltoJava(HOST_COPY, 0, sender.name(), "");
        break;
    case kCodeBackTag:
        removeFromParent();
        break;
    case kClaimTag:
        C_share::getInstace()->C_WeixinDeglu();
        break;
    default:
        break;
    }
}

} // namespace mirvo
