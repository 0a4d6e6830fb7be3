#include "journeys/Journey.h"

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/ClippingNode.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NineSliceSprite.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace mirvo::test {
namespace {

constexpr Color3B kGold{255, 185, 46};

/// Every widget of the engine on one screen, in the game's own pictures, for a look at them side by side.
class Gallery : public Layer {
public:
    static Handle<Gallery> create() {
        auto gallery = std::make_shared<Gallery>();
        gallery->build();
        return gallery;
    }

private:
    template <class T>
    T& add(Handle<T> node, Vec2 position, int z = 0) {
        node->setPosition(position);
        addChild(node, z);
        return *node;
    }

    static Handle<Label> caption(const std::string& text, float size = 34) {
        auto label = Label::create(text, size, FontFace::Bold);
        label->setAnchorPoint({0.5f, 0.5f});
        return label;
    }

    /// A picture button with its text, pressed at nine tenths of its size.
    static Handle<MenuItemSprite> button(const std::string& picture, const std::string& text) {
        auto face = [&](float scale) {
            auto sprite = Sprite::create(picture);
            auto label = caption(text, 44);
            label->setPosition(sprite->contentSize().width / 2, sprite->contentSize().height / 2 + 4);
            sprite->addChild(label);
            sprite->setScale(scale);
            return sprite;
        };
        return MenuItemSprite::create(face(1.0f), face(0.9f), {});
    }

    void build() {
        for (int atlas = 1; atlas <= 4; ++atlas) {
            SpriteFrameCache::getInstance()->addAtlas("Effect/compress" + std::to_string(atlas) + ".plist");
        }
        add(GradientLayer::create({20, 26, 77, 255}, {67, 40, 127, 255}), {0, 0}, -10);

        auto& title = add(Label::create("控件一览", 96, FontFace::Display), {540, 1800});
        title.setAnchorPoint({0.5f, 0.5f});
        title.setColor(kGold);
        title.enableOutline({90, 50, 10, 255}, 4);

        // A panel with wrapped text and a row of buttons.
        auto panel = NineSliceSprite::create("PublicUI/pop_up.png");
        panel->setPreferredSize({960, 560});
        panel->setAnchorPoint({0.5f, 0.5f});
        add(panel, {540, 1430});
        auto text = Label::createInBox("九宫格面板：文字在框里自动换行，居中对齐。下面是按钮、开关和禁用的按钮。", 40,
                                       {820, 0}, TextAlign::Center);
        text->setAnchorPoint({0.5f, 1});
        text->setPosition(480, 500);
        panel->addChild(text);

        auto start = button("PublicUI/pulic_btn1.png", "开始");
        auto confirm = button("PublicUI/pulic_btn2_blank.png", "确  定");
        auto locked = button("PublicUI/pulic_btn3.png", "锁定");
        locked->setEnabled(false);
        locked->setColor({150, 150, 150});
        auto toggle =
            MenuItemToggle::create({MenuItemImage::create("PublicUI/go_back.png", "PublicUI/go_back.png", {}),
                                    MenuItemImage::create("PublicUI/go_back1.png", "PublicUI/go_back1.png", {})},
                                   {});
        auto menu = Menu::create(start, locked, toggle);
        menu->alignItemsHorizontally(40);
        menu->setPosition(480, 150);
        panel->addChild(menu);
        auto below = Menu::create(confirm);
        below->setPosition(540, 1070);
        addChild(below);

        // A well with digits, a money frame and a title plate.
        auto well = NineSliceSprite::create("PublicUI/frame_mask.png");
        well->setPreferredSize({960, 220});
        well->setAnchorPoint({0.5f, 0.5f});
        add(well, {540, 870});
        auto digits = DigitLabel::create("2048", "Numbers/gt_dashuzi.png", 75, 94, '0');
        digits->setAnchorPoint({0.5f, 0.5f});
        digits->setPosition(230, 110);
        well->addChild(digits);
        auto money = Sprite::create("PublicUI/moneykuang.png");
        money->setPosition(640, 110);
        auto count = caption("12345", 36);
        count->setPosition(150, 36);
        money->addChild(count);
        well->addChild(money);

        // Progress: a bar that fills and a ring that sweeps.
        auto bar = ProgressTimer::create(Sprite::create("PublicUI/activitygamehengtiao.png"));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(70);
        bar->setScale(0.8f);
        add(bar, {400, 700});
        auto ring = ProgressTimer::create(Sprite::create("PublicUI/loading/loadingring.png"));
        ring->setType(ProgressTimer::Type::Radial);
        ring->setPercentage(65);
        add(ring, {900, 700});

        // Sprites: plain, grey, flipped, tinted, additive, and a frame animation of the effect atlases.
        const float row = 500;
        add(Sprite::create("PublicUI/p_headframe.png"), {140, row});
        auto grey = Sprite::create("PublicUI/p_headframe.png");
        grey->setGrey(true);
        add(grey, {340, row});
        auto flipped = Sprite::create("PublicUI/go_back.png");
        flipped->setFlippedX(true);
        add(flipped, {520, row});
        auto tinted = Sprite::create("PublicUI/wupingkuang.png");
        tinted->setColor({255, 122, 168});
        add(tinted, {700, row});
        auto sparkle = Sprite::create();
        sparkle->setBlendMode(BlendMode::Additive);
        sparkle->runAction(repeatForever(animate(Animation::fromFrameNames("effect25_", 13, 0.08f))));
        add(sparkle, {920, row});

        // Clipping: a picture cut to a window, and the same cut out.
        auto clip = ClippingNode::create(Rect{{0, 0}, {300, 160}});
        clip->setPosition(90, 230);
        auto inside = Sprite::create("PublicUI/frame_big.png");
        inside->setPosition(150, 40);
        clip->addChild(inside);
        addChild(clip);
        auto cut = ClippingNode::create(Rect{{100, 40}, {100, 80}});
        cut->setInverted(true);
        cut->setPosition(420, 230);
        auto outside = Sprite::create("PublicUI/frame_big.png");
        outside->setPosition(150, 80);
        outside->setScale(0.55f);
        cut->addChild(outside);
        addChild(cut);

        // Particles, rising from the bottom right.
        auto fire = ParticleSystem::createFire();
        add(fire, {880, 150});
        add(caption("粒子"), {880, 60});
        add(caption("裁剪与反向裁剪"), {390, 180});
        auto shadowed = caption("阴影文字", 44);
        shadowed->enableShadow({0, 0, 0, 160}, {3, -3});
        add(shadowed, {540, 90});

        auto pulse = Sprite::create("PublicUI/tishi.png");
        pulse->runAction(repeatForever(sequence(scaleTo(0.6f, 1.15f), scaleTo(0.6f, 1.0f))));
        add(pulse, {980, 1800});
    }
};

class Widgets : public Journey {};

TEST_F(Widgets, AllShowTogetherInTheGamesOwnPictures) {
    Director::getInstance()->replaceScene(Scene::containing(Gallery::create()));
    step(1.5);
    EXPECT_EQ(driver().sceneClass(), "Gallery");
    EXPECT_TRUE(driver().waitFor("控件一览", 0));
    EXPECT_TRUE(driver().waitFor("2048", 0));
    EXPECT_TRUE(driver().shot(std::string(MIRVO_BIN_DIR) + "/../gallery.png"));
}

} // namespace
} // namespace mirvo::test
