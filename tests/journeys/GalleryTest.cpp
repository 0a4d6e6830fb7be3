/*
 * Fills one layer with the engine's widgets, shows it as the running scene, lets it run for a
 * moment and saves a picture of it. Gallery::create() makes the layer and calls build() once,
 * which places everything at fixed coordinates from the title down to the particles. The task list
 * alone gets its content on demand, from a data source that the layer owns. The test checks only
 * the scene's class, two texts and that the picture was taken, so the look itself is judged by
 * eye.
 */
#include "BuildPaths.h"
#include "journeys/Journey.h"

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/ClippingNode.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NineSliceSprite.h"
#include "engine/PageSwitcher.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TableView.h"

namespace mirvo::test {
namespace {

constexpr Color3B kGold{255, 185, 46};

/// Every widget of the engine on one screen, in the game's own pictures, for a look at them side by side.
class Gallery : public Layer {
public:
    // Building is a step of its own after construction: a Gallery from the constructor alone has
    // no children.
    static Handle<Gallery> create() {
        auto gallery = std::make_shared<Gallery>();
        gallery->build();
        return gallery;
    }

private:
    // Hands back a reference to the node, so a temporary handle can be passed in and the node
    // styled afterwards, as the title is. The position counts in the layer's coordinates; what
    // belongs inside a panel is added to that panel instead.
    template <class T>
    T& add(Handle<T> node, Vec2 position, int z = 0) {
        node->setPosition(position);
        addChild(node, z);
        return *node;
    }

    // The anchor is the middle, so a position given later is the text's centre. The task rows move
    // it to the left edge to line up their texts.
    static Handle<Label> caption(const std::string& text, float size = 34) {
        auto label = Label::create(text, size, FontFace::Bold);
        label->setAnchorPoint({0.5f, 0.5f});
        return label;
    }

    /// A picture button with its text, pressed at nine tenths of its size.
    static Handle<MenuItemSprite> button(const std::string& picture, const std::string& text) {
        // Called twice, because each state of the button needs a sprite and a label of its own.
        // The label is a child of the sprite, so the pressed face shrinks picture and text
        // together.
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

    /// The rows of a list of daily tasks, as the task screen shows them.
    class Tasks final : public TableViewDataSource {
    public:
        int numberOfCells(TableView&) override { return 6; }
        Size cellSize(TableView&, int) override { return {600, 120}; }
        // A cell that scrolled away is used again; only when none is free is a new one built, with
        // its frame under tag 1 and its text under tag 2. The frame of 580 by 104 at (10, 8)
        // leaves 10 at the sides and 8 above and below in a row of 600 by 120.
        Handle<TableViewCell> cellAt(TableView& table, int index) override {
            static constexpr const char* kTasks[] = {"完成3场对战",  "通过2个关卡", "赠送好友体力",
                                                     "参加全民竞技", "登录7天",     "分享1次"};
            auto cell = table.dequeueCell();
            if (!cell) {
                cell = TableViewCell::create();
                auto row = NineSliceSprite::create("PublicUI/frame_mask.png");
                row->setPreferredSize({580, 104});
                row->setAnchorPoint({0, 0});
                row->setPosition(10, 8);
                cell->addChild(row, 0, 1);
                auto text = caption("", 34);
                text->setAnchorPoint({0, 0.5f});
                text->setPosition(40, 60);
                cell->addChild(text, 1, 2);
            }
            // Set for new and reused cells alike, or a reused one would still show its former
            // row's task. The remainder keeps the index inside the six texts if the number of rows
            // grows.
            cell->childByTag<Label>(2)->setText(kTasks[index % 6]);
            return cell;
        }
    };

    void build() {
        // The effect animation in the strip below finds its frames by name, so the atlases are
        // registered before anything is built.
        for (int atlas = 1; atlas <= 5; ++atlas) {
            SpriteFrameCache::getInstance()->addAtlas("Effect/compress" + std::to_string(atlas) + ".plist");
        }
        add(GradientLayer::create({20, 26, 77, 255}, {67, 40, 127, 255}), {0, 0}, -10);

        auto& title = add(Label::create("控件一览", 96, FontFace::Display), {540, 1830});
        title.setAnchorPoint({0.5f, 0.5f});
        title.setColor(kGold);
        title.enableOutline({90, 50, 10, 255}, 4);
        auto dot = Sprite::create("PublicUI/tishi.png");
        // One pulse lasts 1.2 seconds, so a picture taken after 1.5 seconds catches the dot on its
        // second way up.
        dot->runAction(repeatForever(sequence(scaleTo(0.6f, 1.15f), scaleTo(0.6f, 1.0f))));
        add(dot, {980, 1830});

        // A panel with wrapped text and a row of buttons: a plain one, a disabled one and a toggle.
        auto panel = NineSliceSprite::create("PublicUI/pop_up.png");
        panel->setPreferredSize({960, 400});
        panel->setAnchorPoint({0.5f, 0.5f});
        add(panel, {540, 1540});
        auto text = Label::createInBox("九宫格面板：文字在框里自动换行、居中对齐。下面是按钮、开关和禁用的按钮。", 40,
                                       {820, 0}, TextAlign::Center);
        // Anchored at its top edge, the text hangs from 40 below the panel's top and grows
        // downwards with each wrapped line.
        text->setAnchorPoint({0.5f, 1});
        text->setPosition(480, 360);
        panel->addChild(text);
        auto start = button("PublicUI/pulic_btn1.png", "开始");
        auto locked = button("PublicUI/pulic_btn3.png", "锁定");
        locked->setEnabled(false);
        locked->setColor({150, 150, 150});
        auto toggle =
            MenuItemToggle::create({MenuItemImage::create("PublicUI/go_back.png", "PublicUI/go_back.png", {}),
                                    MenuItemImage::create("PublicUI/go_back1.png", "PublicUI/go_back1.png", {})},
                                   {});
        auto menu = Menu::create(start, locked, toggle);
        menu->alignItemsHorizontally(40);
        menu->setPosition(480, 110);
        panel->addChild(menu);

        // An edit box holding what the player typed, beside the button that sends it.
        auto name = EditBox::create({600, 100}, "PublicUI/frame_mask.png");
        name->setPlaceholder("请输入昵称");
        name->setFontSize(40);
        name->setText("小书童");
        name->setAnchorPoint({0.5f, 0.5f});
        add(name, {360, 1250});
        auto confirm = Menu::create(button("PublicUI/pulic_btn2_blank.png", "确  定"));
        confirm->setScale(0.8f);
        confirm->setPosition(850, 1250);
        addChild(confirm);

        // A list of rows, and pages of which one shows, with their dots.
        auto tasks = TableView::create(&m_tasks, {600, 380});
        tasks->setPosition(40, 790);
        addChild(tasks);
        tasks->reloadData();
        std::vector<Handle<Node>> pages;
        for (const char* picture : {"PublicUI/wupingkuang.png", "PublicUI/p_headframe.png", "PublicUI/_kuang.png"}) {
            auto page = Node::create();
            auto framed = Sprite::create(picture);
            framed->setPosition(180, 210);
            page->addChild(framed);
            pages.push_back(page);
        }
        auto switcher = PageSwitcher::create(pages);
        // Pages count from 0, so this is the middle one. The dots below don't ask the switcher:
        // their test for 1 must change along with this number. They stand at 820, 860 and 900,
        // centred under the page's picture at 680 + 180.
        switcher->switchTo(1);
        add(switcher, {680, 790});
        for (int i = 0; i < 3; ++i) {
            add(Sprite::create(i == 1 ? "PublicUI/page_cur.png" : "PublicUI/page_dark.png"),
                {820 + 40.0f * static_cast<float>(i), 830});
        }

        // A well with digits and a money frame.
        auto well = NineSliceSprite::create("PublicUI/frame_mask.png");
        well->setPreferredSize({960, 170});
        well->setAnchorPoint({0.5f, 0.5f});
        add(well, {540, 680});
        auto digits = DigitLabel::create("2048", "Numbers/gt_dashuzi.png", 75, 94, '0');
        digits->setAnchorPoint({0.5f, 0.5f});
        digits->setPosition(230, 85);
        well->addChild(digits);
        auto money = Sprite::create("PublicUI/moneykuang.png");
        money->setPosition(640, 85);
        auto count = caption("12345", 36);
        count->setPosition(150, 36);
        money->addChild(count);
        well->addChild(money);

        // Progress: a bar that fills and a ring that sweeps.
        auto bar = ProgressTimer::create(Sprite::create("PublicUI/activitygamehengtiao.png"));
        bar->setType(ProgressTimer::Type::Bar);
        // The bar grows from its left edge and in width only, so 70 percent shows the left seven
        // tenths at full height.
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(70);
        bar->setScale(0.6f, 0.5f);
        add(bar, {330, 520});
        auto ring = ProgressTimer::create(Sprite::create("PublicUI/loading/loadingring.png"));
        ring->setType(ProgressTimer::Type::Radial);
        ring->setPercentage(65);
        ring->setScale(0.7f);
        add(ring, {860, 520});

        // Sprites that scroll sideways: plain, grey, flipped, tinted, additive, and an effect animation.
        auto strip = Node::create();
        // Scrolling goes by this size, not by the sprites: 1400 in a window of 1000 leaves 400 to
        // scroll. The offset of -60 set below starts it a little to the left.
        strip->setContentSize({1400, 190});
        const std::vector<Handle<Sprite>> sprites = [] {
            auto plain = Sprite::create("PublicUI/p_headframe.png");
            auto grey = Sprite::create("PublicUI/p_headframe.png");
            grey->setGrey(true);
            auto flipped = Sprite::create("PublicUI/go_back.png");
            flipped->setFlippedX(true);
            auto tinted = Sprite::create("PublicUI/wupingkuang.png");
            tinted->setColor({255, 122, 168});
            auto sparkle = Sprite::create();
            sparkle->setBlendMode(BlendMode::Additive);
            // The sprite has no picture of its own and shows only these frames: 13 of 0.08 seconds
            // make a round of 1.04.
            sparkle->runAction(repeatForever(animate(Animation::fromFrameNames("effect25_", 13, 0.08f))));
            auto ring = Sprite::create("PublicUI/_kuang.png");
            ring->setScale(0.6f);
            return std::vector{plain, grey, flipped, tinted, sparkle, ring};
        }();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setPosition(100 + 200 * static_cast<float>(i), 95);
            strip->addChild(sprites[i]);
        }
        auto scroller = ScrollView::create({1000, 190}, strip);
        scroller->setDirection(ScrollView::Direction::Horizontal);
        scroller->setContentOffset({-60, 0});
        add(scroller, {40, 290});

        // Clipping: a picture cut to a window, and the same cut out; particles rising beside them.
        auto clip = ClippingNode::create(Rect{{0, 0}, {300, 150}});
        clip->setPosition(90, 110);
        auto inside = Sprite::create("PublicUI/frame_big.png");
        inside->setPosition(150, 30);
        clip->addChild(inside);
        addChild(clip);
        auto cut = ClippingNode::create(Rect{{100, 40}, {100, 70}});
        // Now the rectangle is the hole: it runs from (100, 40) to (200, 110), and its centre
        // (150, 75) is also the picture's.
        cut->setInverted(true);
        cut->setPosition(420, 110);
        auto outside = Sprite::create("PublicUI/frame_big.png");
        outside->setPosition(150, 75);
        outside->setScale(0.5f);
        cut->addChild(outside);
        addChild(cut);
        add(caption("裁剪与反向裁剪"), {390, 70});
        auto shadowed = caption("阴影文字", 44);
        shadowed->enableShadow({0, 0, 0, 160}, {3, -3});
        add(shadowed, {720, 180});
        add(ParticleSystem::createFire(), {910, 120});
        add(caption("粒子"), {910, 50});
    }

    // A member rather than a local of build(), because the table keeps asking it for rows after
    // build() has returned.
    Tasks m_tasks;
};

class Widgets : public Journey {};

TEST_F(Widgets, AllShowTogetherInTheGamesOwnPictures) {
    Director::getInstance()->replaceScene(Scene::containing(Gallery::create()));
    // Gives the actions and the fire time to get going before the picture.
    step(1.5);
    EXPECT_EQ(driver().sceneClass(), "Gallery");
    // With no time to wait, the texts must be on the screen already.
    EXPECT_TRUE(driver().waitFor("控件一览", 0));
    EXPECT_TRUE(driver().waitFor("2048", 0));
    EXPECT_TRUE(driver().shot(mirvo::test::binDir() + "/../gallery.png"));
}

} // namespace
} // namespace mirvo::test
