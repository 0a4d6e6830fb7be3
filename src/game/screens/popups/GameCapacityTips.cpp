// The message box, the answer scene's network-lost box, and the older popups that no screen opens any more.

#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/ErrorCode.h"
#include "game/kit/Routes.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

// The frame and kTipRaise place the box of InitTheTip only; InitTip sizes its own panel from the
// visible area instead.
constexpr Size kTipFrameSize{750, 460};
constexpr float kTipRaise = 80;
// Wrapping at 700 inside a frame 750 wide leaves 25 on either side of the centred text.
constexpr float kTipTextWidth = 700;
constexpr char kOkCaption[] = "确  定";
constexpr char kOkCaptionNarrow[] = "确 定";
constexpr ButtonStyle kTipButton{.fontSize = 55, .pressedFontSize = 49};
// The older popups' pieces.
constexpr char kOldDigits[] = "Number/SZ-1.png";
constexpr char kOldSure[] = "GamePlayBox/Sure01.png";
constexpr char kOldOk[] = "LoginInterface/w_okButton.png";
constexpr char kOldCancel[] = "LoginInterface/w_cancelUp.png";
constexpr int kOldDigitWidth = 29;
constexpr int kOldDigitHeight = 30;
// MenuAllCallback compares tags with kNetworkLostButtonTag alone, so a tag added here must differ
// from that one, or its button would abandon the duel and open the main menu.
constexpr int kOldSureTag = 0;
constexpr int kOldCancelTag = 2;
constexpr int kOldOkTag = 3;
constexpr int kOldMessageSureTag = 4;
/// The stand-alone OK button hears touches before everything else.
constexpr int kOkButtonPriority = -129;

/// An image button whose pressed picture is its normal one, as the older popups have them.
void addOldButton(Menu& menu, const char* picture, Vec2 position, int tag, MenuItem::Callback callback) {
    auto item = MenuItemImage::create(picture, picture, std::move(callback));
    item->setPosition(position);
    // The string_view makes this compare the characters; comparing the bare pointers would depend
    // on where each literal is stored. Only the cancel picture earns the Back role, which lets
    // Escape press that button.
    if (std::string_view(picture) == kOldCancel) {
        item->setRole(ButtonRole::Back);
    }
    menu.addItem(item, 0, tag);
}

} // namespace

Handle<GameCapacity> GameCapacity::createTipFrame(std::string text) {
    // The lambda holds the text by reference and moves it on, so it is good for a single call
    // while this function is still running.
    return build([&](GameCapacity& popup) { return popup.InitTheTip(std::move(text)); });
}

// The text is both what the player reads and the key to what OK does, because the button carries
// it as its name. Callers must pass the two special constants exactly; any other wording makes a
// plain tip. For example, kAskForcedLoginText gets no Back role here, and pressing OK then reaches
// the forced login in MenuAllCallback.
bool GameCapacity::InitTheTip(std::string text) {
    setContentSize(Director::getInstance()->visibleSize());
    if (text == kLoggedInElsewhereText) {
        // The server drops the connection of a device it has thrown out; that drop must not log it back in while
        // the player reads this.
        DataManagement::getInstance()->_isUserLogout = true;
    }
    auto [frame, menu] = addModalFrame(*this, kTipFrameSize, VisibleRect::center() + Vec2{0, kTipRaise});
    const Size size = frame->contentSize();
    // The label gets a copy, since the text is still needed for the role test and the button's
    // name below.
    addLabel(*frame, text, 40, {size.width / 2, size.height / 2},
             {.wrapWidth = kTipTextWidth, .align = TextAlign::Center});
    auto ok = addButton(
        *menu, kActionButton, kOkCaption, {size.width / 2, -kTipRaise},
        [this](MenuItem& item) { MenuAllCallback(item); }, kTipButton);
    // Where it only closes the tip, the OK is the tip's close, which Escape presses too.
    if (text != kAskForcedLoginText && text != kLoggedInElsewhereText) {
        ok->setRole(ButtonRole::Back);
    }
    // This move has to be the last use of the text. Done earlier, it would leave the comparisons
    // above without a dependable value to test.
    ok->setName(std::move(text));
    return true;
}

// Only the text has an effect; the other two arguments are accepted and ignored.
Handle<GameCapacity> GameCapacity::createTip(const char* picture, const char* text, const char* extra) {
    (void)picture;
    (void)extra;
    return build([&](GameCapacity& popup) { return popup.InitTip(text); });
}

// Sizes and positions are shares of the visible area. With its right edge at 1000 and top at 2000,
// the panel is 694 by 480 and centred at height 1238; the button lies 0.6 * 480 = 288 below that
// centre, at 950, which is 48 under the panel's lower edge.
bool GameCapacity::InitTip(const char* text) {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    addBlocker(*this);
    addDimmer(*this);
    // The panel and the label are siblings with the same z of 1, so the panel must be added first
    // for the text to be drawn over it.
    auto frame = addPanel(*this, {0.694f * width, 0.24f * height}, {VisibleRect::center().x, 0.619f * height},
                          kPopupFrame, {.z = 1});
    // White on the indigo panel, where red could hardly be read.
    addLabel(*this, text, 55, frame->position(), {.slot = {.z = 1}});
    auto menu = addMenu(*this);
    // The tag, not a name, is how MenuAllCallback recognises this button; without it the press
    // would only close the box and leave the game paused.
    addButton(*menu, kSecondButton, kOkCaptionNarrow, frame->position() - Vec2{0, 0.6f * frame->contentSize().height},
              [this](MenuItem& item) { MenuAllCallback(item); }, {.fontSize = 55, .pressedFontSize = 49})
        ->setTag(kNetworkLostButtonTag);
    return true;
}

// The tag is tested first and the button's name second. The popup may be destroyed once it leaves
// its parent, so the code after each removal uses no member of it, and additions should keep to
// that.
void GameCapacity::MenuAllCallback(MenuItem& sender) {
    if (sender.tag() == kNetworkLostButtonTag) {
        removeFromParent();
        Director::getInstance()->resume(); // the answer scene paused the game for this box
        resetDuelState();                  // the duel is abandoned: nothing of it may reach the next one
        routes().openMainMenu();
        return;
    }
    // This may refer to a string inside the button, which goes away with the popup, so every
    // comparison is made before removeFromParent.
    const std::string& message = sender.name();
    if (message == kAskForcedLoginText) {
        // The flag is raised before forceLogin so that it is already in place when the login
        // begins.
        DataManagement::getInstance()->_forceIn = 1;
        routes().forceLogin();
        removeFromParent();
    } else if (message == kLoggedInElsewhereText) {
        // InitTheTip has already set _isUserLogout, so closing these connections does not start a
        // new login. The Login connection is left alone here, whereas the quit choice in
        // CallBackNetworkError closes it too.
        routes().closeConnection(ConnectionKind::Platform);
        routes().closeConnection(ConnectionKind::Battle);
        routes().openLoginScene(); // the box goes with the old scene
    } else {
        // Plain tips end here, and so do buttons made by addOldButton, which gives them a tag but
        // no name.
        removeFromParent();
    }
}

// ---- The older popups ----

Handle<GameCapacity> GameCapacity::createGetRewards(const char* background, const char* picture1, const char* picture2,
                                                    const char* picture3, int number, int a, int b, int c) {
    (void)a;
    (void)b;
    (void)c;
    return build(
        [&](GameCapacity& popup) { return popup.InitGetRewards(background, picture1, picture2, picture3, number); });
}

bool GameCapacity::InitGetRewards(const char* background, const char* picture1, const char* picture2,
                                  const char* picture3, int number) {
    // The pieces are children of the background and placed by shares of its size, so they follow
    // the picture passed in and not the screen.
    Node& back = addOldBackground(background);
    const Size size = back.contentSize();
    mirvo::addSprite(back, picture1, {size.width / 2, 0.9f * size.height});
    mirvo::addSprite(back, picture2, {size.width / 2, 0.8f * size.height});
    mirvo::addSprite(back, picture3, {size.width / 2, 0.6f * size.height});
    auto digits = DigitLabel::create(std::to_string(number), kOldDigits, kOldDigitWidth, kOldDigitHeight, '0');
    digits->setPosition(size.width / 2, 0.3f * size.height);
    back.addChild(digits);
    auto menu = addMenu(back);
    addOldButton(*menu, kOldSure, {size.width / 2, 0.1f * size.height}, kOldSureTag,
                 [this](MenuItem& item) { MenuAllCallback(item); });
    return true;
}

Handle<GameCapacity> GameCapacity::createBug(const char* background, const char* picture1, const char* picture2, int a,
                                             int b) {
    (void)a;
    (void)b;
    return build([&](GameCapacity& popup) { return popup.InitBug(background, picture1, picture2); });
}

bool GameCapacity::InitBug(const char* background, const char* picture1, const char* picture2) {
    Node& back = addOldBackground(background);
    const Size size = back.contentSize();
    mirvo::addSprite(back, picture1, {size.width / 2, 0.9f * size.height});
    mirvo::addSprite(back, picture2, {size.width / 2, 0.7f * size.height});
    auto menu = addMenu(back);
    // Both buttons get a copy of this one handler, so OK and Cancel have the same result; they
    // differ in picture, tag and the Back role that addOldButton gives Cancel.
    const auto close = [this](MenuItem& item) { MenuAllCallback(item); };
    addOldButton(*menu, kOldOk, {0.2f * size.width, 0.1f * size.height}, kOldOkTag, close);
    addOldButton(*menu, kOldCancel, {0.8f * size.width, 0.1f * size.height}, kOldCancelTag, close);
    return true;
}

Handle<GameCapacity> GameCapacity::createPlayerMessage(const char* background, const char* picture1, const char* text,
                                                       const char* number, const char* picture2) {
    return build(
        [&](GameCapacity& popup) { return popup.InitPlayerMessage(background, picture1, text, number, picture2); });
}

bool GameCapacity::InitPlayerMessage(const char* background, const char* picture1, const char* text, const char* number,
                                     const char* picture2) {
    Node& back = addOldBackground(background);
    const Size size = back.contentSize();
    mirvo::addSprite(back, picture1, {size.width / 2, 0.9f * size.height});
    addLabel(back, text, 35, {size.width / 2, 0.7f * size.height}, {.colour = {255, 0, 0}, .slot = {.z = 1}});
    // The number arrives as text and goes to the digit label unconverted, unlike in
    // InitGetRewards, so the caller must pass only characters that the digit picture holds,
    // counted from '0'.
    auto digits = DigitLabel::create(number, kOldDigits, kOldDigitWidth, kOldDigitHeight, '0');
    digits->setPosition(size.width / 2, 0.6f * size.height);
    back.addChild(digits);
    mirvo::addSprite(back, picture2, {size.width / 2, 0.4f * size.height});
    auto menu = addMenu(back);
    addOldButton(*menu, kOldSure, {size.width / 2, 0.1f * size.height}, kOldMessageSureTag,
                 [this](MenuItem& item) { MenuAllCallback(item); });
    return true;
}

// The button is a bare sprite with its own touch listener, not a menu item. Call this at most once
// per popup: m_okListener remembers one listener, and onExit removes just that one.
void GameCapacity::OKButton() {
    auto button = mirvo::addSprite(*this, kActionButton, VisibleRect::center() - Vec2{0, 350});
    const Size size = button->contentSize();
    addLabel(*button, "确定", 40, {size.width / 2, size.height / 2});
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // The captured pointers own nothing, so the listener does not keep the popup alive. They stay
    // valid because the button is the popup's child and onExit takes the listener away.
    listener->onBegan = [this, button = button.get()](const Touch& touch) {
        // Returning false leaves a touch outside the button to the other listeners. A touch inside
        // is claimed by returning true and, as swallowing is on, goes no further.
        if (!button->containsScenePoint(touch.location)) {
            return false;
        }
        removeFromParent();
        return true;
    };
    Director::getInstance()->touches().addListener(listener, kOkButtonPriority);
    // Kept so that onExit can find the listener again.
    m_okListener = listener;
}

// Popups that never called OKButton have an empty handle and skip straight to the base class,
// which must be called in either case. Clearing the handle keeps a second exit from removing the
// same listener twice.
void GameCapacity::onExit() {
    // A listener of fixed priority belongs to no node, so it goes with the popup here.
    if (m_okListener) {
        Director::getInstance()->touches().removeListener(m_okListener.get());
        m_okListener.reset();
    }
    Layer::onExit();
}

} // namespace mirvo
