/*
 * Checks the node tree: drawing order, culling of hidden nodes, transforms, lifetime, and entry
 * and exit. Ordering tests build trees of small markers that carry an id in their red channel; a
 * step of the director draws them, and the ids are read back from the fake renderer in the order
 * of drawing. The other tests ask the nodes directly, before and after changes to the tree.
 */
#include "FakePlatform.h"

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/Layer.h"
#include "engine/MissingAssets.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

/// A node that draws one square of its own colour, so that the order of the draw calls shows the order of nodes.
class Marker final : public Node {
public:
    // The id is held as the node's colour, so it must fit in the 0 to 255 of one channel.
    explicit Marker(std::uint8_t id) { setContentSize({10, 10}), setColor({id, 0, 0}); }

protected:
    void draw(DrawContext& context, const Transform& toScene) override {
        context.drawQuad(nullptr, {}, toScene, {{0, 0}, contentSize()}, {color().r, 0, 0, 255});
    }
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        director().runScene(scene);
        director().step(0);
    }
    static Director& director() { return *Director::getInstance(); }
    /// The red channel of each quad drawn in the last frame, in order.
    std::vector<int> drawnOrder() {
        // Calling this draws a new frame, so changes made just before it are included.
        director().step(0);
        std::vector<int> ids;
        for (const auto& call : platform.renderer.frame) {
            // Four vertices make a quad and one call may hold several quads, so the loop visits
            // the first vertex of each.
            for (std::size_t q = 0; q < call.vertices.size(); q += 4) {
                ids.push_back(call.vertices[q].color.r);
            }
        }
        return ids;
    }
    static Handle<Marker> marker(int id) { return std::make_shared<Marker>(static_cast<std::uint8_t>(id)); }

    testing::FakePlatform platform;
    Handle<Scene> scene;
};

TEST_F(NodeTest, DrawsNegativeZThenTheNodeThenTheRestWithEqualZInOrderOfAdding) {
    auto parent = marker(1);
    parent->addChild(marker(2), 1);
    parent->addChild(marker(3), -1);
    parent->addChild(marker(4), 1);
    parent->addChild(marker(5), 0);
    scene->addChild(parent);
    // Marker 3 has z -1 and comes before its parent 1; then 5 at z 0, then 2 and 4, which share z
    // 1 and keep the order in which they were added.
    EXPECT_EQ(drawnOrder(), (std::vector<int>{3, 1, 5, 2, 4}));
}

TEST_F(NodeTest, GlobalZOutranksTheTreeAndIsNotPassedToChildren) {
    auto high = marker(1);
    high->setGlobalZ(10);
    high->addChild(marker(2));
    scene->addChild(high);
    scene->addChild(marker(3));
    // Marker 1 goes last because of its global z. Its child 2 does not take that over and is drawn
    // at its own place in the tree, before 3.
    EXPECT_EQ(drawnOrder(), (std::vector<int>{2, 3, 1}));
}

TEST_F(NodeTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    auto hidden = marker(1);
    hidden->addChild(marker(2));
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(marker(3));
    EXPECT_EQ(drawnOrder(), (std::vector<int>{3}));
}

TEST_F(NodeTest, WhatAnOpaqueRectangleDrawnLaterHidesWhollyIsNotDrawn) {
    auto under = marker(1);
    under->setPosition({700, 500});
    auto cover = ColorLayer::create({2, 0, 0, 255});
    scene->addChild(under);
    scene->addChild(cover);
    scene->addChild(marker(3));
    // Marker 1 lies wholly under the opaque layer and is left out. Marker 3 was added after the
    // layer, so it is drawn on top of it.
    EXPECT_EQ(drawnOrder(), (std::vector<int>{2, 3}));

    cover->setColor({2, 0, 0});
    // The red channel stays 2, so the layer is still recognised by its id; only its opacity falls
    // below 255.
    cover->setOpacity(254);
    EXPECT_EQ(drawnOrder(), (std::vector<int>{1, 2, 3})) << "a cover that lets anything through hides nothing";

    // Clipped to the left half, the cover hides only what lies there.
    scene->removeAllChildren();
    auto clip = ClippingNode::create(Rect{{0, 0}, {540, 1920}});
    clip->addChild(ColorLayer::create({2, 0, 0, 255}));
    // z 1 keeps the clip above the marker that is added after it, which has to be drawn first to
    // be hidden.
    scene->addChild(clip, 1);
    auto moved = marker(4);
    moved->setPosition({100, 500});
    scene->addChild(moved);
    // At x 100 the marker is inside the clipped half, which ends at 540. At x 700 it is outside,
    // although the layer itself, unclipped, would reach it.
    EXPECT_EQ(drawnOrder(), (std::vector<int>{2}));
    moved->setPosition({700, 500});
    EXPECT_EQ(drawnOrder(), (std::vector<int>{4, 2}));
}

TEST_F(NodeTest, ChildrenArePlacedFromTheParentsLowerLeftCornerAndInheritScaleAndRotation) {
    auto parent = Node::create();
    parent->setContentSize({100, 50});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition({500, 500});
    auto child = Node::create();
    child->setPosition({10, 20});
    parent->addChild(child);
    // The parent's centre is at (500, 500), so its lower-left corner is at (450, 475), and adding
    // (10, 20) gives (460, 495).
    EXPECT_EQ(child->toScene({0, 0}), (Vec2{460, 495}));

    parent->setScale(2);
    // Scaling is about the anchor. The child is (-40, -5) from the centre; doubled, that is (-80,
    // -10), which gives (420, 490).
    EXPECT_EQ(child->toScene({0, 0}), (Vec2{420, 490}));
    EXPECT_EQ(parent->contentSize(), (Size{100, 50})) << "content size ignores scale";
    EXPECT_EQ(parent->boundingBox().size, (Size{200, 100}));

    parent->setScale(1);
    parent->setRotation(90); // clockwise
    const Vec2 rotated = child->toScene({0, 0});
    // A clockwise quarter turn takes (x, y) to (y, -x), so (-40, -5) becomes (-5, 40) and the
    // child lands at (495, 540). The rotation is computed in floating point, hence the tolerance.
    EXPECT_NEAR(rotated.x, 495, 0.01f);
    EXPECT_NEAR(rotated.y, 540, 0.01f);
    EXPECT_NEAR(child->fromScene(rotated).x, 0, 0.01f);
}

TEST_F(NodeTest, ColourAndOpacityAreNotInheritedAndTintSurvivesAChangeOfPicture) {
    platform.addPicture("a.png", 20, 10);
    platform.addPicture("b.png", 30, 40);
    auto sprite = Sprite::create("a.png");
    sprite->setColor({12, 34, 56});
    sprite->setOpacity(77);
    auto child = Sprite::create("a.png");
    sprite->addChild(child);
    sprite->setTexture("b.png");
    EXPECT_EQ(sprite->color(), (Color3B{12, 34, 56}));
    // The size follows the new picture, while colour and opacity belong to the node and stay.
    EXPECT_EQ(sprite->contentSize(), (Size{30, 40}));
    EXPECT_EQ(child->color(), (Color3B{255, 255, 255}));
    EXPECT_EQ(child->opacity(), 255);
}

TEST_F(NodeTest, RemovedNodeLivesUntilTheEndOfTheFrameAndLiveNodesAreCounted) {
    // Taken after the scene exists, so the count rises just by the parent and its child.
    const std::size_t before = Node::liveCount();
    auto parent = Node::create();
    parent->addChild(Node::create());
    scene->addChild(parent);
    EXPECT_EQ(Node::liveCount(), before + 2);
    // A weak pointer watches the node without keeping it alive. Once the test's own handle is
    // reset, only the engine can still be holding it, and it lets go during the next step.
    std::weak_ptr<Node> watch = parent;
    parent->removeFromParent();
    parent.reset();
    EXPECT_FALSE(watch.expired());
    director().step(0);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Node::liveCount(), before);
}

TEST_F(NodeTest, EntryAndExitReachTheWholeSubtree) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    // Being in a tree is not enough: a node runs only once that tree hangs under a running scene.
    // A node added to a running parent starts at once.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    auto late = Node::create();
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, MissingPictureGivesAPlaceholderAndIsRecorded) {
    auto sprite = Sprite::create("nowhere.png");
    EXPECT_TRUE(sprite->hasPicture());
    EXPECT_GT(sprite->contentSize().width, 0);
    // The name is the whole list, so nothing recorded earlier may still be in it.
    EXPECT_EQ(missingAssets(), (std::vector<std::string>{"nowhere.png"}));
}

} // namespace
} // namespace mirvo
