#pragma once

#include "engine/Layer.h"

namespace mirvo {

/// The gift-code popup of the settings page: the player types a code and redeems it; the reward comes by mail.
/// It stays open after sending, so that a code can be tried again.
class GiftExchange : public Layer {
public:
    static constexpr char kEmptyCodeText[] = "输入内容不能为空";
    static constexpr int kTipZ = 20;

    static Handle<GiftExchange> create();

    /// Sends the typed code.
    void redeem();

private:
    bool init();
};

} // namespace mirvo
