/*
 * Builds the settings page and carries out its switches and buttons. The two switches read and
 * write their state in MusicManager, and the knobs are redrawn from it. Feedback goes through the
 * settings store: an event records what happened, a short timer then shows the typed text or a
 * success tip, and the send button reads the stored text. The other buttons share one callback
 * that tells them apart by tag. InitUi must run before InitButton, because the knobs are placed on
 * switch bases that InitUi creates.
 */
#include "game/screens/account/SetLayer.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Touch.h"
#include "game/kit/Builders.h"
#include "game/kit/InputBox.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/net/NetManager.h"
#include "game/screens/account/AccountTips.h"
#include "game/screens/account/GiftExchange.h"
#include "game/screens/account/LoginLayer.h"
#include "game/screens/account/ShowMesaage.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg.png";
constexpr char kTitle[] = "设     置";
constexpr char kDivider[] = "PublicUI/heng.png";
constexpr char kPanel[] = "PublicUI/activitydise.png";
constexpr char kSwitchBase[] = "SetLayer/kaiguyandi.png";
constexpr char kKnobOn[] = "SetLayer/kai.png";
constexpr char kKnobOff[] = "SetLayer/guan.png";
constexpr Color3B kGrey{166, 166, 166};
// Seconds between a feedback event and the refresh that shows it.
constexpr float kRefreshDelay = 0.2f;
constexpr int kAccountViewZ = 10;
constexpr int kGiftCodeZ = 20;
constexpr int kMenuZ = 1;

/// The about texts: their key in the file and where they stand, as fractions of the page.
struct AboutLine {
    const char* key;
    Vec2 at;
};
// Order matters: lines of one row must follow each other and have the same height, since InitUi
// compares a line only with the one before it.
constexpr AboutLine kAboutLines[] = {
    {"anthor", {0.1f, 0.52f}},   {"qqnum", {0.1f, 0.48f}},     {"qq", {0.5f, 0.48f}},
    {"versions", {0.1f, 0.44f}}, {"statement", {0.1f, 0.40f}},
};

// One entry of the button table. The tag is what ButtonCallBack switches on, so a new entry also
// needs a case there; the position is a fraction of the visible area.
struct PageButton {
    int tag;
    const char* caption;
    const char* picture;
    Vec2 at;
    float scale;
};
constexpr PageButton kButtons[] = {
    {SetLayer::kAccountTag, "查看账号", kActionButton, {0.25f, 0.68f}, 0.7f},
    {SetLayer::kLogoutTag, "账号注销", kActionButton, {0.25f, 0.61f}, 0.7f},
    {SetLayer::kFeedbackTag, "提交反馈", kActionButton, {0.5f, 0.065f}, 0.7f},
    {SetLayer::kGiftCodeTag, "礼品兑换码", kActionButton, {0.75f, 0.68f}, 0.7f},
    {SetLayer::kBackTag, "", kBackButton, {0.937f, 0.9358f}, 1.0f},
};

} // namespace

// Both notifications end in one method, so each passes its own name along to say which of the two
// it was.
SetLayer::SetLayer() {
    observe(kNotificationUpdateFeedback, [this](const Value&) { MessageCallBack(kNotificationUpdateFeedback); });
    observe(kNotificationFeedback, [this](const Value&) { MessageCallBack(kNotificationFeedback); });
}

Handle<SetLayer> SetLayer::create() {
    auto page = std::make_shared<SetLayer>();
    return page->init() ? page : nullptr;
}

bool SetLayer::init() {
    // Each opening starts with no feedback typed.
    DataManagement::setXmlString(keys::kFeedback, "");
    InitUi();
    InitButton();
    return true;
}

void SetLayer::InitUi() {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    addBlocker(*this);
    m_bg = addSprite(*this, kBackground, VisibleRect::center(), {.scale = kBackdropScale}).get();
    addChild(GameCapacity::createBigFrame(kTitle));
    addSprite(*this, kDivider, {0.5f * w, 0.87f * h});

    // The box has no prompt of its own. The label created below shows the prompt instead, and
    // later the stored text, wrapped to a width of 870.
    auto box = InputBox::getInstace()->createEditbox(
        kPopupFrame, {900, 500}, "", kGrey, kGrey, 200, EditBox::ReturnType::Done, EditBox::InputMode::SingleLine,
        EditBox::InputFlag::InitialCapsAllCharacters, 45, IPUTBOX_FEEDBACK);
    box->setPosition(0.5f * w, 0.23f * h);
    addChild(box);
    m_feedbackLabel = addLabel(*this, kFeedbackPrompt, 38, {0.1f * w, 0.3f * h},
                               {.colour = kGrey, .anchor = {0, 0.5f}, .wrapWidth = 870})
                          .get();

    addPanel(*this, {935, 240}, {0.5f * w, 0.8f * h}, kPanel);
    addPanel(*this, {935, 310}, {0.5f * w, 0.47f * h}, kPanel);
    // A missing file or key leaves its line empty.
    const Value about(FileUtils::getInstance()->readDictionary(kAboutFile));
    const Size page = contentSize();
    const Label* before = nullptr;
    // No row has a negative height, so the first line always starts a row of its own.
    float rowY = -1;
    for (const auto& line : kAboutLines) {
        Vec2 at{line.at.x * page.width, line.at.y * page.height};
        // The second text of a row follows its caption, rather than standing apart in mid-row.
        if (before && line.at.y == rowY) {
            // The label is anchored at its left edge, so its position plus its drawn width is
            // where it ends. On a page 1000 wide, "qqnum" starts at 100; if it is 180 wide at
            // scale 1, "qq" starts at 280 and its own 0.5 is not used.
            at.x = before->position().x + before->contentSize().width * before->scale();
        }
        rowY = line.at.y;
        before = addLabel(*this, about["gamedata"][line.key].asString(), 42, at, {.anchor = {0, 0}}).get();
    }
    addLabel(*this, "音乐：", 50, {0.1f * page.width, 0.83f * page.height}, kLeftStyle);
    addLabel(*this, "音效：", 50, {0.1f * page.width, 0.77f * page.height}, kLeftStyle);
    // Only the bases are made here; MusicButton and MusicEffectButton add the knobs and the touch
    // listeners.
    m_musicSwitch = addSprite(*this, kSwitchBase, {0.8f * w, 0.83f * h}).get();
    m_effectSwitch = addSprite(*this, kSwitchBase, {0.8f * w, 0.77f * h}).get();
}

void SetLayer::InitButton() {
    MusicButton();
    MusicEffectButton();
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    auto menu = addMenu(*this, {.z = kMenuZ});
    for (const auto& button : kButtons) {
        // The table's fractions become positions here, and the tag goes into the item's slot, from
        // where ButtonCallBack reads it back.
        auto item = addButton(*menu, button.picture, button.caption, {button.at.x * w, button.at.y * h},
                              [this](MenuItem& item) { ButtonCallBack(item); },
                              {.fontSize = 55, .scale = button.scale, .slot = {.tag = button.tag}});
        if (button.tag == kFeedbackTag) {
            item->setRole(ButtonRole::Main); // the feedback box's
        }
    }
}

// The position is in the base's own coordinates, as the knob is its child. On a base 200 wide the
// knob stands at 30 when on and at 170 when off. The picture changes along with the place, so
// callers need only pass the state.
void SetLayer::placeKnob(Sprite& knob, const Sprite& base, bool on) {
    const Size size = base.contentSize();
    knob.setTexture(on ? kKnobOn : kKnobOff);
    knob.setPosition((on ? 0.15f : 0.85f) * size.width, 0.5f * size.height);
}

// The first knob position comes from MusicManager, so the page opens showing the current state.
// The base holds the knob as its child; m_musicKnob is a plain pointer for later moves.
void SetLayer::MusicButton() {
    auto knob = Sprite::create(MusicManager::getInstance()->GetPlayingMusic() ? kKnobOn : kKnobOff);
    placeKnob(*knob, *m_musicSwitch, MusicManager::getInstance()->GetPlayingMusic());
    m_musicSwitch->addChild(knob);
    m_musicKnob = knob.get();
    listenToSwitch(*m_musicSwitch, &SetLayer::toggleMusic);
}

void SetLayer::MusicEffectButton() {
    auto knob = Sprite::create(MusicManager::getInstance()->GetPlayingEffect() ? kKnobOn : kKnobOff);
    placeKnob(*knob, *m_effectSwitch, MusicManager::getInstance()->GetPlayingEffect());
    m_effectSwitch->addChild(knob);
    m_effectKnob = knob.get();
    listenToSwitch(*m_effectSwitch, &SetLayer::toggleEffect);
}

// One listener serves both switches, with the member to call passed in. The lambda keeps a
// reference to the base, which is also the node the listener is added to.
void SetLayer::listenToSwitch(Sprite& base, void (SetLayer::*toggle)()) {
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // A touch beside the switch goes on to whatever lies there.
    listener->onBegan = [this, &base, toggle](const Touch& touch) {
        // The touch is converted to the base's coordinates, so the test rectangle starts at zero
        // wherever the switch stands.
        const Size size = base.contentSize();
        if (!Rect{{0, 0}, size}.contains(base.fromScene(touch.location))) {
            return false;
        }
        (this->*toggle)();
        // Accepting the touch lets the listener swallow it, so nothing beneath reacts too. The
        // switch has already turned by then: it acts on touch down, not on release.
        return true;
    };
    base.addTouchListener(listener);
}

// Unlike the music, the effects need no start or stop here: the new state is stored and the knob
// follows.
void SetLayer::toggleEffect() {
    MusicManager& sound = *MusicManager::getInstance();
    const bool on = !sound.GetPlayingEffect();
    sound.SetPlayingEffect(on);
    placeKnob(*m_effectKnob, *m_effectSwitch, on);
}

// Three things have to agree after each toggle: the store's background-music flags, the state in
// MusicManager and the knob. Turning off returns early; turning on also starts the music.
void SetLayer::toggleMusic() {
    MusicManager& sound = *MusicManager::getInstance();
    DataManagement& store = *DataManagement::getInstance();
    if (sound.GetPlayingMusic()) {
        store.setBackgroundMusic(false, false);
        sound.SetPlayingMusic(false);
        placeKnob(*m_musicKnob, *m_musicSwitch, false);
        return;
    }
    sound.SetPlayingMusic(true);
    placeKnob(*m_musicKnob, *m_musicSwitch, true);
    // The outside music starts again, and counts as playing for the screens that follow.
    store.setBackgroundMusic(false, false);
    sound.playMusic(Music::Outside);
    store.setBackgroundMusic(true, false);
}

void SetLayer::ButtonCallBack(MenuItem& sender) {
    DataManagement& store = *DataManagement::getInstance();
    switch (sender.tag()) {
    case kLogoutTag:
        // The platform connection that goes down now must not log the player in again.
        store._isUserLogout = true;
        // Both connections are closed before the login scene is made, so that the new login starts
        // with neither of them left from this session.
        NetManager0::getInstance()->disconnect();
        NetWorkManager::getInstance()->closeSocket1();
        Director::getInstance()->replaceScene(LoginLayer::createScene());
        break;
    case kAccountTag:
        // Adds nothing when the view could not be created; the gift code popup is handled the same
        // way.
        if (auto view = ShowMesaage::create()) {
            addChild(view, kAccountViewZ);
        }
        break;
    case kFeedbackTag:
        sendMesage();
        break;
    case kBackTag:
        store._menuTag = 3;
        MusicManager::getInstance()->playEffect(Sound::Back);
        // Comes last, because removal may release the page; no member is used after it.
        removeFromParent();
        break;
    case kGiftCodeTag:
        if (auto popup = GiftExchange::create()) {
            addChild(popup, kGiftCodeZ);
        }
        break;
    default:
        break;
    }
}

// Only the kind of event is kept, not its content. UpdateFeedBack looks at the state when the
// timer fires, so if a second event comes within those 0.2 seconds, the later one decides what is
// shown.
void SetLayer::MessageCallBack(const std::string& name) {
    m_feedbackState = name == kNotificationFeedback ? kFeedbackAccepted : kFeedbackTyped;
    scheduleOnce(
        "UpdateFeedBack", [this](float) { UpdateFeedBack(); }, kRefreshDelay);
}

void SetLayer::UpdateFeedBack() {
    if (m_feedbackState == kFeedbackTyped) {
        m_feedbackLabel->setText(DataManagement::getXmlString(keys::kFeedback));
    } else if (m_feedbackState == kFeedbackAccepted) {
        // The tip goes on the running scene instead of this page, so it does not depend on the
        // page staying open. The label keeps its text.
        if (Scene* scene = Director::getInstance()->runningScene()) {
            addTip(*scene, kFeedbackSentText, kTipZ);
        }
    }
}

// Takes the text from the store, not from the label, which shows the prompt while nothing is
// typed. Sending leaves the stored text in place; opening the page anew empties it.
void SetLayer::sendMesage() {
    const std::string feedback = DataManagement::getXmlString(keys::kFeedback);
    if (feedback.empty()) {
        addTip(*this, kNoFeedbackText, kTipZ);
        return;
    }
    msg::GameSuggestReq request;
    request.set_accid(static_cast<std::uint32_t>(DataManagement::getInstance()->getUserInfo()._OwnInformation._accid));
    request.set_content(feedback);
    // Goes over the platform connection and returns at once. Success is reported later, through
    // kNotificationFeedback.
    sendRequest(ConnectionKind::Platform, MessageId::GameSuggestReq, request);
}

} // namespace mirvo
