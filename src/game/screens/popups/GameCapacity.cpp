/*
 * Reads the visible window size once, at construction, and centres an older popup's background
 * picture by it, returning the sprite for further content.
 */
#include "game/screens/popups/GameCapacity.h"

#include "engine/Director.h"
#include "engine/Sprite.h"

namespace mirvo {

GameCapacity::GameCapacity() : m_winSize(Director::getInstance()->visibleSize()) {}

Node& GameCapacity::addOldBackground(const char* picture) {
    auto background = Sprite::create(picture);
    background->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(background);
    return *background;
}

} // namespace mirvo
