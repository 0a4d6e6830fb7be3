/*
 * Covers the visible area with a layer that takes the touches meant for what lies beneath, either
 * fully transparent or as a dimmed loading screen with a turning ring and blinking dots. The touch
 * listener lives only between entering and leaving the scene. The loading form has two ways to
 * end: network data starts a short linger and then removal, while the timeout reports an error
 * through the parent and removes the layer.
 */
#include "game/kit/BlockLayer.h"

#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/net/MessageDispatcher.h"

namespace mirvo {
namespace {

constexpr char kRing[] = "PublicUI/loading/loadingring.png";
constexpr char kWord[] = "PublicUI/loading/loadingword.png";
constexpr char kDot[] = "PublicUI/loading/loadingpoint.png";
constexpr float kRingTurnSeconds = 2.0f;
constexpr float kDotSpacing = 25;
constexpr float kDotFade = 0.1f;

/// When each dot lights within the cycle of 2.1 s, and how long it stays lit; all three go out together.
struct DotTiming {
    float before;
    float lit;
};
// Each row must add up to 1.9, which the two 0.1 s fades bring to 2.1, as in 1.0 + 0.1 + 0.9 +
// 0.1. Every dot repeats on its own, so a row with another sum would drift out of step.
constexpr DotTiming kDots[] = {{0.5f, 1.4f}, {1.0f, 0.9f}, {1.5f, 0.4f}};

} // namespace

BlockLayer::BlockLayer() : ColorLayer({0, 0, 0, 0}) {}

Handle<BlockLayer> BlockLayer::create() {
    auto layer = std::make_shared<BlockLayer>();
    return layer->init() ? layer : nullptr;
}

Handle<BlockLayer> BlockLayer::createLoading() {
    auto layer = std::make_shared<BlockLayer>();
    return layer->initLoading() ? layer : nullptr;
}

bool BlockLayer::init() {
    setColor({0, 0, 0});
    setOpacity(0);
    setContentSize(VisibleRect::getVisibleRect().size);
    return true;
}

bool BlockLayer::initLoading() {
    // The notification's value is ignored, so any network data ends the wait, whatever it carries.
    observe(kReceiveNetData, [this](const Value&) { haveReceivedNetData(); });
    setColor({0, 0, 0});
    setOpacity(200);
    setContentSize(VisibleRect::getVisibleRect().size);

    auto ring = Sprite::create(kRing);
    ring->setPosition(VisibleRect::center());
    ring->runAction(repeatForever(rotateBy(kRingTurnSeconds, 360)));
    addChild(ring, 1);

    auto word = Sprite::create(kWord);
    // Positions are centres, so half the ring plus one and a half word heights leaves a gap of one
    // word height between the two.
    word->setPosition(ring->position().x,
                      ring->position().y - ring->contentSize().height / 2 - 1.5f * word->contentSize().height);
    addChild(word, 1);

    // The dots sit on the word's bottom edge, one after another to its right.
    const Size dotSize = Sprite::create(kDot)->contentSize();
    Vec2 at{word->position().x + word->contentSize().width / 2 + kDotSpacing,
            word->position().y - word->contentSize().height / 2 + dotSize.height / 2};
    for (const DotTiming& timing : kDots) {
        auto dot = Sprite::create(kDot);
        dot->setPosition(at);
        dot->setOpacity(0);
        dot->runAction(repeatForever(
            sequence(delayTime(timing.before), fadeIn(kDotFade), delayTime(timing.lit), fadeOut(kDotFade))));
        addChild(dot, 1);
        at.x += kDotSpacing;
    }

    runAction(sequence(delayTime(kReplyTimeout), callFunc([this] { NetWorkError(); })));
    return true;
}

void BlockLayer::onEnter() {
    ColorLayer::onEnter();
    auto listener = TouchListener::create();
    listener->onBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    listener->setSwallowTouches(true);
    addTouchListener(listener);
}

void BlockLayer::onExit() {
    ColorLayer::onExit();
    // Entering adds a new listener each time, so without this a layer that enters again would hold
    // two.
    removeTouchListeners();
}

bool BlockLayer::onTouchBegan(const Touch&) {
    // Claiming the touch is what lets the swallowing listener keep it from the nodes below.
    return true;
}

void BlockLayer::haveReceivedNetData() {
    scheduleOnce(
        "removeSelf", [this](float) { removeSelf(); }, kLingerAfterReply);
}

void BlockLayer::removeSelf() {
    removeFromParent();
}

void BlockLayer::NetWorkError() {
    // Without a parent, or without room on it, the error is not shown, but the layer still goes.
    // The message is handed to the parent because this layer is about to leave.
    if (Node* holder = parent(); holder && roomForUnasked(*holder)) {
        const std::string& damaged = DataManagement::getInstance()->_damagedDataText;
        showUnasked(*holder, routes().networkErrorFrame(damaged.empty() ? kNetworkErrorText : damaged), kNetworkErrorZ);
    }
    // This may release the last handle to the layer, so it stays the final step and no member is
    // used after it.
    removeFromParent();
}

} // namespace mirvo
