/*
 * Fades the logo in, and once the fade has ended asks for all the effect textures together. Each
 * load that ends steps a counter, and the counter picks the frame list to add. The load that
 * brings the counter to the total replaces the scene with the login screen, so loads and lists
 * must stay equal in number.
 */
#include "game/screens/account/LogoScene.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "game/kit/Builders.h"
#include "game/screens/account/LoginLayer.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr char kLogo[] = "Background/gameLogo.png";
constexpr float kLogoScale = 2.0f;
constexpr int kLogoZ = 10;

std::string atlasTexture(int k) {
    return fmt::format("Effect/compress{}.png", k);
}

std::string atlasList(int k) {
    return fmt::format("Effect/compress{}.plist", k);
}

} // namespace

Handle<Scene> LogoScene::createScene() {
    return Scene::containing(create());
}

Handle<LogoScene> LogoScene::create() {
    auto layer = std::make_shared<LogoScene>();
    return layer->init() ? layer : nullptr;
}

bool LogoScene::init() {
    const Size window = Director::getInstance()->visibleSize();
    auto logo =
        addSprite(*this, kLogo, {window.width / 2, window.height / 2}, {.scale = kLogoScale, .slot = {.z = kLogoZ}});
    // Fully transparent at first, so that the fade has something to bring in; loading waits for
    // its end, two seconds later.
    logo->setOpacity(0);
    logo->runAction(sequence(fadeIn(kFadeInSeconds), callFunc([this] { LoadResouce(); })));
    m_logo = logo.get();
    return true;
}

void LogoScene::LoadResouce() {
    // Set before any load is requested, because loadingCallBack compares its count with it.
    m_atlasTotal = kAtlasCount;
    // File numbers start at 1, as the count does after its first step: compress1 up to compress5.
    for (int k = 1; k <= kAtlasCount; ++k) {
        // The layer may be gone before a load ends; a late load then changes nothing.
        TextureCache::getInstance()->loadAsync(atlasTexture(k),
                                               [weak = WeakHandle<Node>(handle())](const TextureRef& texture) {
                                                   if (auto self = std::static_pointer_cast<LogoScene>(weak.lock())) {
                                                       self->loadingCallBack(texture);
                                                   }
                                               });
    }
}

void LogoScene::loadingCallBack(const TextureRef&) {
    ++m_loadedCount;
    SpriteFrameCache::getInstance()->addAtlas(atlasList(m_loadedCount));
    if (m_loadedCount == m_atlasTotal) {
        Director::getInstance()->replaceScene(LoginLayer::createScene());
    }
}

} // namespace mirvo
