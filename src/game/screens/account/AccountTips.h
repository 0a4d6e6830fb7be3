#pragma once

#include "engine/Node.h"
#include "game/screens/popups/GameCapacity.h"

#include <string>

namespace mirvo {

/// Puts the standard message box with the text over the whole of `parent`, as the account screens tell the player
/// what is wrong with what was typed.
inline void addTip(Node& parent, const std::string& text, int z = 0) {
    if (auto tip = GameCapacity::createTipFrame(text)) {
        tip->setPosition(0, 0);
        parent.addChild(tip, z);
    }
}

} // namespace mirvo
