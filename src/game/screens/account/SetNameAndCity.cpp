/*
 * Lets a new player choose a picture and a name, shows the region, and sends the result. The
 * choice of sex lives in m_sex and in the scales of the two pictures, which choose keeps in step;
 * the name lives in the settings store, where go reads it. The region is settled once, while the
 * form is built. Pictures belong to the layer and the remaining controls to the backdrop, so the
 * two groups use different coordinates.
 */
#include "game/screens/account/SetNameAndCity.h"

#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/kit/Builders.h"
#include "game/kit/InputBox.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountForms.h"
#include "game/screens/account/AccountTips.h"
#include "game/session/NetWorkManager.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kMalePicture[] = "Register/choose_m.png";
constexpr char kFemalePicture[] = "Register/choose_w.png";
constexpr char kBoxPicture[] = "Register/shuruk.png";
constexpr char kDice[] = "Register/shaizi.png";
constexpr char kNamePrompt[] = "请输入昵称";
/// The backdrop is drawn at 12/11; what lies on it at 11/12 comes out at its own size.
constexpr float kOnBackground = 11.0f / 12;
constexpr Size kNameBoxSize{446.4167f, 89.83334f};
constexpr Color3B kBoxGrey{166, 166, 166};
constexpr int kNameCharacters = 15;
constexpr int kNameFontSize = 38;
constexpr int kBoxZ = 2;
constexpr int kMenuZ = 1;

} // namespace

Handle<SetNameAndCity> SetNameAndCity::create() {
    auto form = std::make_shared<SetNameAndCity>();
    return form->init() ? form : nullptr;
}

bool SetNameAndCity::init() {
    // A name typed into an earlier form does not carry over.
    DataManagement::setXmlString(keys::kPlayerName, "");
    addBlocker(*this, {.z = -1});
    // Must exist before InitUi and InitButton, which measure it and add their controls to it.
    m_bg = addSprite(*this, kBackground, VisibleRect::center(), {.scale = kBackdropScale}).get();
    InitUi();
    InitButton();

    const Size size = m_bg->contentSize();
    auto box = InputBox::getInstace()->createEditbox(
        kBoxPicture, kNameBoxSize, kNamePrompt, kBoxGrey, kBoxGrey, kNameCharacters, EditBox::ReturnType::Done,
        EditBox::InputMode::SingleLine, EditBox::InputFlag::Sensitive, kNameFontSize, IPUTBOX_NICKNAME);
    // A fraction of the backdrop's unscaled size, as the box is its child; 0.35 is also the height
    // of the name label.
    box->setPosition(0.5f * size.width, 0.35f * size.height);
    m_bg->addChild(box, kBoxZ);
    return true;
}

void SetNameAndCity::InitUi() {
    const float right = VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    // Children of the layer and not of the backdrop, because onTouchBegan compares their positions
    // with a touch in layer coordinates.
    m_manSprite = addSprite(*this, kMalePicture, {0.26f * right, 0.70f * top}, {.scale = kChosenScale}).get();
    m_womanSprite = addSprite(*this, kFemalePicture, {0.74f * right, 0.70f * top}, {.scale = kOtherScale}).get();

    const Size size = m_bg->contentSize();
    addLabel(*m_bg, "昵    称：", 55, {0.18f * size.width, 0.35f * size.height})->setScale(kOnBackground);
    // Has to match the scales given above, where the male picture starts as the chosen one.
    m_sex = kMale;
    addLabel(*m_bg, "所在地区：", 55, {0.18f * size.width, 0.25f * size.height})->setScale(kOnBackground);
    // The region the host reported, or the store's own when it reported none; a later report is not shown.
    DataManagement& store = *DataManagement::getInstance();
    if (store.getUserInfo()._OwnInformation._city.empty()) {
        store.setName();
    }
    // This copy is both shown here and sent by go, so the player enters with the region that was
    // on screen.
    m_city = store.getUserInfo()._OwnInformation._city;
    auto frame = addSprite(*m_bg, kBoxPicture, {0.5f * size.width, 0.25f * size.height},
                           {.scale = kOnBackground, .slot = {.z = kBoxZ}});
    const Size frameSize = frame->contentSize();
    addLabel(*frame, m_city, 50, {frameSize.width / 2, frameSize.height / 2}, {.slot = {.z = 1}});
}

void SetNameAndCity::InitButton() {
    const Size size = m_bg->contentSize();
    auto menu = addMenu(*m_bg, {.z = kMenuZ});
    // The factor is applied twice, about 0.84. The backdrop's 12/11 takes one of them back, so the
    // dice appears at 11/12 of its own size, while the GO button, with one factor, appears at full
    // size.
    addButton(*menu, kDice, "", {0.84f * size.width, 0.33f * size.height}, [this](MenuItem&) { randomName(); },
              {.scale = kOnBackground * kOnBackground});
    addButton(*menu, kActionButton, "GO", {0.5f * size.width, 0.1f * size.height}, [this](MenuItem&) { go(); },
              {.fontSize = 60, .pressedFontSize = 54, .scale = kOnBackground})
        ->setRole(ButtonRole::Main);
}

// A new listener is made on each entry, since onExit removes and drops the previous one.
void SetNameAndCity::onEnter() {
    Layer::onEnter();
    m_listener = TouchListener::create();
    m_listener->setSwallowTouches(true);
    m_listener->onBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    m_listener->onEnded = [this](const Touch& touch) { onTouchEnded(touch); };
    addTouchListener(m_listener);
}

void SetNameAndCity::onExit() {
    removeTouchListeners();
    m_listener.reset();
    Layer::onExit();
}

// The picture's rectangle in layer coordinates, taking its position as the centre. A picture of
// 200 by 400 at (300, 800) gives a rectangle starting at (200, 600). The scale is left out, so the
// area that reacts stays the same whether or not the picture is chosen.
Rect SetNameAndCity::getSpritRect(const Sprite& sprite) {
    const Size size = sprite.contentSize();
    const Vec2 position = sprite.position();
    return {{position.x - size.width / 2, position.y - size.height / 2}, size};
}

// The choice is made on touch down, which leaves onTouchEnded nothing to do. The male picture is
// tested first and would win where the two overlap. The result is true even beside both pictures,
// so the form takes those touches as well and the choice stays as it was.
bool SetNameAndCity::onTouchBegan(const Touch& touch) {
    const Vec2 at = fromScene(touch.location);
    if (getSpritRect(*m_manSprite).contains(at)) {
        choose(kMale);
    } else if (getSpritRect(*m_womanSprite).contains(at)) {
        choose(kFemale);
    }
    return true;
}

void SetNameAndCity::onTouchEnded(const Touch&) {}

// Both scales are set on every call, so one picture is large and the other small whatever was
// chosen before; choosing the same one again changes nothing.
void SetNameAndCity::choose(int sex) {
    m_sex = sex;
    m_manSprite->setScale(sex == kMale ? kChosenScale : kOtherScale);
    m_womanSprite->setScale(sex == kFemale ? kChosenScale : kOtherScale);
}

void SetNameAndCity::randomName() {
    InputBox::getInstace()->RandomInput();
}

// Checks the stored name, then sends it in one of two ways. Each failed check shows a tip and
// returns, leaving the form open for another try.
void SetNameAndCity::go() {
    const std::string name = DataManagement::getXmlString(keys::kPlayerName);
    if (name.empty()) {
        addTip(*this, kEmptyNameText);
        return;
    }
    // A name the box refused, too long or holding a banned word, is shown and never sent.
    if (const auto warning = checkWarning({name})) {
        addTip(*this, *warning);
        return;
    }
    DataManagement& store = *DataManagement::getInstance();
    // A player who only has to rename sends the name alone; the region and the sex chosen here are
    // not part of that request.
    if (NetWorkManager::getInstance()->needRename != 0) {
        store.sendDataToServerNicname(name);
        return;
    }
    // A new player enters with all three values: the region kept by InitUi, the sex last chosen
    // and the checked name.
    NetWorkManager::getInstance()->enterAsNewPlayer(m_city, m_sex, name);
}

} // namespace mirvo
