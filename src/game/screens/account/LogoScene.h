#pragma once

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"

namespace mirvo {

class Sprite;

/// The first screen: the game's logo fades in, and while it stands the four effect atlases that the animations
/// of the whole game draw from are loaded in the background; then the login screen follows. Nothing returns here.
class LogoScene : public Layer {
public:
    /// The effect atlases, loaded in this order.
    static constexpr int kAtlasCount = 5;
    static constexpr float kFadeInSeconds = 2.0f;

    static Handle<Scene> createScene();
    static Handle<LogoScene> create();

    /// Starts loading the atlases' textures, all at once.
    void LoadResouce();
    /// One texture has loaded, or failed to: the next frame list goes into the frame cache, and after the last
    /// the login screen opens. The list is chosen by how many have finished, not by the texture that did.
    void loadingCallBack(const TextureRef& texture);

    int loadedCount() const { return m_loadedCount; }

private:
    bool init();

    Sprite* m_logo = nullptr;
    int m_loadedCount = 0;
    int m_atlasTotal = 0;
};

} // namespace mirvo
