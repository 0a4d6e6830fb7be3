#pragma once

#include "engine/Layer.h"

#include <string>

namespace mirvo {

struct Touch;

/// A layer over the visible area that claims every touch reaching it, in two uses. `create()` is transparent:
/// popups and panels put it under their own content, so that nothing behind them reacts while their own buttons,
/// drawn above it, still work. `createLoading()` is the network-wait overlay, a dimmed layer with a turning ring and
/// three dots that light in turn: it goes 0.1 s after any server message, and when none comes within 5 s it turns
/// into the network-error box on its parent. It is the game's only time-out on replies.
class BlockLayer : public ColorLayer {
public:
    /// How long the overlay waits for a server message before it gives up.
    static constexpr float kReplyTimeout = 5.0f;
    /// How long it stays after a message, so that a quick reply does not flicker.
    static constexpr float kLingerAfterReply = 0.1f;
    /// What the network-error box says when the overlay gives up.
    static constexpr char kNetworkErrorText[] = "您的网络异常!";
    /// The z order at which the senders put the overlay on the running scene.
    static constexpr int kOverlayZ = 100;
    /// The z order of the network-error box on the overlay's parent.
    static constexpr int kNetworkErrorZ = 20;

    BlockLayer();

    static Handle<BlockLayer> create();
    static Handle<BlockLayer> createLoading();

    void onEnter() override;
    void onExit() override;

    /// Claims every touch, wherever it lies.
    bool onTouchBegan(const Touch& touch);
    /// A server message arrived: the overlay goes shortly after.
    void haveReceivedNetData();
    /// No message in time: the network-error box takes the overlay's place.
    void NetWorkError();
    void removeSelf();

private:
    bool init();
    bool initLoading();
};

} // namespace mirvo
