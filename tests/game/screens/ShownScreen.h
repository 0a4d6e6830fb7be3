#pragma once

// Popups and overlays shown through the driver as a player meets them: over a plain screen of the game's sky,
// worked by touch, and written as pictures into the folder that MIRVO_SHOTS names, for a person to look at.

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MissingAssets.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "journeys/Journey.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace mirvo::test {

/// A screen to show popups on: the night sky and a line of text, so that the dimming shows.
class PlainScreen : public Layer {};

class ShownOnScreen : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        // The effect atlases, as the logo scene loads them at start.
        for (int atlas = 1; atlas <= 5; ++atlas) {
            SpriteFrameCache::getInstance()->addAtlas("Effect/compress" + std::to_string(atlas) + ".plist");
        }
        screen = std::make_shared<PlainScreen>();
        addSprite(*screen, "Background/most_bg.png", VisibleRect::center(), {.scale = 12.0f / 11});
        addLabel(*screen, "答题星球", 90, {540, 1500}, kTitleStyle);
        Director::getInstance()->replaceScene(Scene::containing(screen));
        step(0.1);
        clearMissingAssets(); // whatever the game's own first scene asked for
    }

    /// Writes the screen as NAME.png where MIRVO_SHOTS says, and checks that a picture was made.
    void shot(const std::string& name) {
        const char* folder = std::getenv("MIRVO_SHOTS");
        const std::filesystem::path file =
            // A name of this process's own, so that test runs side by side never share a picture.
            folder ? std::filesystem::path(folder) / (name + ".png")
                   : std::filesystem::temp_directory_path() /
                         ("mirvo-shot-" + std::to_string(::getpid()) + "-" + name + ".png");
        EXPECT_TRUE(driver().shot(file)) << file;
        if (!folder) {
            std::filesystem::remove(file);
        }
    }
    /// Whether something on screen shows the text.
    bool showing(std::string_view text) { return driver().waitFor(text, 0); }

    Handle<PlainScreen> screen;
};

} // namespace mirvo::test
