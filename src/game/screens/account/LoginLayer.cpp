#include "game/screens/account/LoginLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "game/kit/Builders.h"
#include "game/kit/MusicManager.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountLogin.h"
#include "game/screens/account/SetNameAndCity.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/register_bg.png";
constexpr char kLogo[] = "Register/logo.png";
constexpr char kBoy[] = "Register/login_m.png";
constexpr char kGirl[] = "Register/login_w.png";
constexpr int kLogoZ = 2;
constexpr int kMenuZ = 3;
constexpr int kAccountFormZ = 10;
constexpr int kNameFormZ = 15;
constexpr int kTimerZ = 1;
constexpr int kStartNoteZ = 20;

std::string& startNote() {
    static std::string text;
    return text;
}

/// The figures float up and down, out of step with each other.
constexpr float kFloatDistance = 50;
constexpr float kFloatSeconds = 2.0f;

constexpr float kLowerButtonY = 200;
constexpr float kButtonGap = 50;

/// The captions before the first visit to the main menu, and after it.
constexpr const char* kFirstCaptions[] = {"快速登录", "账号登录"};
constexpr const char* kReturningCaptions[] = {"开始游戏", "切换账号"};

Handle<Action> floating(float firstDirection) {
    return repeatForever(sequence(moveBy(kFloatSeconds, {0, firstDirection * kFloatDistance}),
                                  moveBy(kFloatSeconds, {0, -firstDirection * kFloatDistance})));
}

} // namespace

LoginLayer::LoginLayer() {
    copyData();
    observe(kNotificationSetName, [this](const Value&) { MessageCallBack(kNotificationSetName); });
    observe(kNotificationGoMainScene, [this](const Value&) { MessageCallBack(kNotificationGoMainScene); });
    observe(kNotificationFirstEnterGame, [this](const Value&) { firstEnterGame(); });
    getCheckUpdateFromServer();

    DataManagement& store = *DataManagement::getInstance();
    // While this screen is up, a dropped platform connection logs in again in full, back to this screen's end.
    store._menuTag = NetWorkManager::kLoginMenuTag;
    store._isLoginAgain = 0;
    // A name asked for by an earlier login must not stop the next new account at its first entry.
    NetWorkManager::getInstance()->needRename = 0;
}

LoginLayer::~LoginLayer() = default;

void LoginLayer::setStartNote(std::string text) {
    startNote() = std::move(text);
}

Handle<Scene> LoginLayer::createScene() {
    return Scene::containing(create());
}

Handle<LoginLayer> LoginLayer::create() {
    auto layer = std::make_shared<LoginLayer>();
    return layer->init() ? layer : nullptr;
}

bool LoginLayer::init() {
    InitUi();
    InitAction();
    InitButton();
    if (!startNote().empty()) {
        if (auto box = routes().tipFrame(startNote())) {
            addChild(box, kStartNoteZ);
        }
        startNote().clear();
    }
    // A logout from the settings has done its work once this screen stands.
    DataManagement::getInstance()->_isUserLogout = false;
    return true;
}

void LoginLayer::InitUi() {
    MusicManager::getInstance()->playMusic(Music::Outside);
    DataManagement::getInstance()->setBackgroundMusic(true, false);

    const float right = VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    m_bgSprite = addSprite(*this, kBackground, VisibleRect::center(), {.scale = kBackdropScale}).get();
    addSprite(*this, kLogo, {VisibleRect::top().x, 0.82f * top}, {.slot = {.z = kLogoZ}});
    m_boy = addSprite(*this, kBoy, {0.2361f * right, 0.3646f * top}).get();
    m_girl = addSprite(*this, kGirl, {0.6991f * right, 0.4688f * top}).get();
}

void LoginLayer::InitAction() {
    m_boy->runAction(floating(+1));
    m_girl->runAction(floating(-1));
}

void LoginLayer::InitButton() {
    const bool returning = Settings::getInstance()->getBool(keys::kIsLogin, false);
    const auto& captions = returning ? kReturningCaptions : kFirstCaptions;
    auto menu = addMenu(*this, {.z = kMenuZ});
    const float x = VisibleRect::center().x;
    auto callback = [this](MenuItem& item) { ButtonCallBack(item); };
    auto first = addButton(*menu, kActionButton, captions[0], {x, kLowerButtonY}, callback,
                           {.fontSize = 55, .pressedFontSize = 49, .slot = {.tag = kQuickLoginTag}});
    const float upperY = kLowerButtonY + first->contentSize().height + kButtonGap;
    auto second = addButton(*menu, kActionButton, captions[1], {x, upperY}, callback,
                            {.fontSize = 55, .pressedFontSize = 49, .slot = {.tag = kAccountLoginTag}});
    if (returning) {
        // A returning player's start stands on top.
        first->setPosition(x, upperY);
        second->setPosition(x, kLowerButtonY);
    }
}

void LoginLayer::ButtonCallBack(MenuItem& sender) {
    if (!m_isReady) {
        return;
    }
    MusicManager::getInstance()->playEffect(Sound::Button);
    if (sender.tag() == kQuickLoginTag) {
        NetWorkManager::getInstance()->setLoginType(NetWorkManager::kQuickLogin);
        NetWorkManager::getInstance()->connectServer(0);
    } else if (auto form = AccountLogin::create()) {
        addChild(form, kAccountFormZ);
    }
}

void LoginLayer::firstEnterGame() {
    DataManagement& store = *DataManagement::getInstance();
    const std::string account = DataManagement::getXmlString(keys::kAccount);
    std::string password = DataManagement::getXmlString(keys::kPassword);
    const bool visitor = Settings::getInstance()->getBool(keys::kIsVisit, false);
    if (!account.empty() && password.empty() && visitor) {
        // The kept password is gone, but a visitor's is the visitors' own: a new visitor account would leave the
        // kept one and its progress behind for good.
        password = NetWorkManager::visitorPassword();
    }
    if (!account.empty() && !password.empty()) {
        store.setDataToServerLogin(false, visitor, account, password, "", "");
        return;
    }
    // Nothing kept on this device: the login server makes a visitor account.
    DataManagement::setXmlBool(keys::kIsVisit, true);
    store.setDataToServerLogin(true, true, "", "", "", "");
}

void LoginLayer::MessageCallBack(const std::string& name) {
    // The screen changes after the notification is delivered, never inside it.
    auto timer = Sprite::create();
    timer->setTag(name == kNotificationSetName ? kNameFormTimerTag : kMainMenuTimerTag);
    addChild(timer, kTimerZ, timer->tag());
    timer->runAction(sequence(delayTime(kLeaveDelay), callFuncWithNode([this](Node& node) { MsssageDilewith(node); })));
}

void LoginLayer::MsssageDilewith(Node& timer) {
    switch (timer.tag()) {
    case kMainMenuTimerTag:
        if (DataManagement::getInstance()->getIsNewbieGuide()) {
            if (auto story = routes().newPlayerStory()) {
                Director::getInstance()->replaceScene(Scene::containing(std::move(story)));
                break;
            }
        }
        routes().openMainMenu();
        break;
    case kNameFormTimerTag:
        // A name form already open keeps what the player has chosen and typed.
        if (childByTag(kNameFormTag)) {
            break;
        }
        if (auto form = SetNameAndCity::create()) {
            addChild(form, kNameFormZ, kNameFormTag);
        }
        break;
    default:
        break;
    }
}

void LoginLayer::GotoNewbieGuide() {
    routes().startGuidedDuel();
}

} // namespace mirvo
