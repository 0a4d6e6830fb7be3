// The candidate button itself: its picture, label and touch, its marks and its effects.

#include "game/board/ChoseWordMenu.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "game/board/BoardTypes.h"
#include "game/kit/EffectManager.h"

namespace mirvo {
namespace {

constexpr int kPictureZ = 2;
constexpr int kLabelZ = 10;
constexpr int kEffectZ = 2;
constexpr int kBlinkAnimation = 1;
constexpr int kHighlightAnimation = 20;
constexpr int kStrikeAnimation = 25;
constexpr int kFlipAnimation = 35;
/// The fades of a strike-out, which a later deal that shows the button again must stop.
constexpr int kStrikeFadeTag = 25;

} // namespace

Handle<ChoseWordMenu> ChoseWordMenu::createPoint(const sInitData& data) {
    auto button = std::make_shared<ChoseWordMenu>();
    if (!button->init()) {
        return nullptr;
    }
    button->initWordMenuData();
    button->m_InitData = data;
    return button;
}

bool ChoseWordMenu::init() {
    m_MenuIsRight = false;
    m_IsTouched = false;
    m_IsErrorWord = false;
    m_IsBlink = false;
    return true;
}

void ChoseWordMenu::initWordMenuData() {
    m_MenuSprite = Sprite::create(kDarkCellPicture);
    addChild(m_MenuSprite, kPictureZ);

    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](const Touch& touch) { return onTouchBegan(touch.location); };
    listener->onEnded = [this](const Touch&) { onTouchEnded(); };
    m_MenuSprite->addTouchListener(listener);

    m_WordLabel = Label::create("", kWordFontSize, FontFace::Bold);
    const Size picture = m_MenuSprite->contentSize();
    m_WordLabel->setPosition(picture.width / 2, picture.height / 2);
    m_WordLabel->setColor(kFreeWhite);
    m_MenuSprite->addChild(m_WordLabel, kLabelZ, kWordLabelTag);

    // Touches come with the end of the flip that shows the character.
    SetIsTouched(true);
    m_WordLabel->setVisible(false);
}

bool ChoseWordMenu::onTouchBegan(Vec2 location) {
    log::debug("chosemenu:{} :{}", m_IsErrorWord, m_IsTouched);
    // A button dealt no character is blank and takes no touch.
    if (!m_MenuSprite->containsScenePoint(location) || m_IsErrorWord || m_IsTouched || m_WordLabel->text().empty()) {
        return false;
    }
    m_MenuSprite->setTexture(kDarkCellPicture);
    return true;
}

void ChoseWordMenu::onTouchEnded() {
    // Released anywhere, a press that began on the button is a tap.
    m_MenuSprite->setTexture(kLightCellPicture);
    log::debug("ontouchend:{}", m_WordLabel->text());
    Touchend();
}

// ---- Marks ----

void ChoseWordMenu::SetIsTouched(bool disabled) {
    m_IsTouched = disabled;
    if (!disabled) {
        m_IsErrorWord = false;
    }
}

void ChoseWordMenu::SetWord(const std::string& character) {
    m_WordLabel->setText(character);
}

void ChoseWordMenu::SetChoseWordColor(const Color3B& colour) {
    if (m_MenuSprite->color() == kUsedGreen && colour == kFreeWhite) {
        m_IsTouched = false;
    }
    m_MenuSprite->setColor(colour);
}

void ChoseWordMenu::SetIsErrorWord(bool wrong) {
    m_IsErrorWord = wrong;
    m_IsBlink = false;
    if (!m_WordLabel->isVisible()) {
        m_IsTouched = true;
    }
}

void ChoseWordMenu::SetChoseMenuVisible(bool visible) {
    // A strike-out that is still fading would otherwise hide the button again for the answer now shown.
    m_MenuSprite->stopActionByTag(kStrikeFadeTag);
    m_WordLabel->stopActionByTag(kStrikeFadeTag);
    const std::uint8_t opacity = visible ? 255 : 0;
    m_WordLabel->setOpacity(opacity);
    m_MenuSprite->setOpacity(opacity);
}

void ChoseWordMenu::destoryme() {
    removeFromParent();
}

// ---- Effects ----

void ChoseWordMenu::playFlipEffect() {
    m_MenuSprite->stopAllActions();
    std::vector<ActionHandle> steps;
    if (auto flip = EffectManager::getInstance()->getAnimate(kFlipAnimation)) {
        steps.push_back(flip);
    }
    steps.push_back(callFunc([this] { playFlipEffectend(); }));
    m_MenuSprite->runAction(sequence(std::move(steps)));
}

void ChoseWordMenu::playFlipEffectend() {
    m_WordLabel->setVisible(true);
    SetIsTouched(false);
}

void ChoseWordMenu::MenuBlink(float, int) {
    // One blink at a time: a second attack finds the first still repeating.
    if (m_IsErrorWord || !m_BlinkSprite.expired()) {
        return;
    }
    playBlinkEffect();
}

void ChoseWordMenu::playBlinkEffect() {
    auto blink = EffectManager::getInstance()->getAnimate(kBlinkAnimation);
    if (!blink) {
        return;
    }
    m_IsBlink = true;
    auto sprite = Sprite::create();
    const Size picture = m_MenuSprite->contentSize();
    sprite->setPosition(picture.width / 2, picture.height / 2);
    m_MenuSprite->addChild(sprite, kEffectZ);
    m_BlinkSprite = sprite;
    // Each round removes its own sprite and starts the next; a strike-out removes the sprite and so ends it.
    sprite->runAction(sequence(blink, callFuncWithNode([this](Node& node) {
                                   node.removeFromParent();
                                   playBlinkEffect();
                               })));
}

void ChoseWordMenu::SetErrorWord(float pictureSeconds, float characterSeconds) {
    if (auto blink = m_BlinkSprite.lock()) {
        blink->removeFromParent();
    }
    m_BlinkSprite.reset();
    m_IsBlink = false;
    m_IsErrorWord = true;
    m_WordLabel->stopAllActions();

    auto strike = Sprite::create();
    addChild(strike, kEffectZ);
    if (auto cross = EffectManager::getInstance()->getAnimate(kStrikeAnimation)) {
        strike->runAction(sequence(cross, removeSelf()));
    } else {
        strike->removeFromParent();
    }
    for (auto [node, seconds] : {std::pair<Node*, float>{m_MenuSprite.get(), pictureSeconds},
                                 std::pair<Node*, float>{m_WordLabel.get(), characterSeconds}}) {
        auto fade = fadeOut(seconds);
        fade->setTag(kStrikeFadeTag);
        node->runAction(fade);
    }
}

void ChoseWordMenu::PlayRightAnswerEffect() {
    RemoveCHoseRightEffect();
    auto highlight = Sprite::create();
    const Size picture = m_MenuSprite->contentSize();
    highlight->setPosition(picture.width / 2, picture.height / 2);
    m_MenuSprite->addChild(highlight, kEffectZ);
    m_RightEffectSprite = highlight;
    if (auto glow = EffectManager::getInstance()->getAnimate(kHighlightAnimation)) {
        highlight->runAction(repeatForever(glow));
    }
}

void ChoseWordMenu::RemoveCHoseRightEffect() {
    if (auto highlight = m_RightEffectSprite.lock()) {
        highlight->removeFromParent();
    }
    m_RightEffectSprite.reset();
}

} // namespace mirvo
