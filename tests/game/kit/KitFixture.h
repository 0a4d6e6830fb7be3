#pragma once

// The kit's widgets on a running scene of the fake platform, over a fresh data store, with the routes replaced
// by a recorder that hands back plain layers for what it is asked to open.

#include "engine/Director.h"
#include "engine/FakePlatform.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Touch.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mirvo::test {

/// A layer that stands for a screen or popup opened through the routes, named after what it stands for.
class RoutedLayer : public Layer {
public:
    explicit RoutedLayer(std::string what) : what(std::move(what)) {}
    std::string what;
};

class RecordingRoutes : public Routes {
public:
    Handle<Node> tipFrame(const std::string& text) override { return opened("tip: " + text); }
    Handle<Node> networkErrorFrame(const std::string& text) override { return opened("network error: " + text); }
    Handle<Node> shopPage() override { return opened("shop"); }
    Handle<Node> playerCard(int kind, std::int64_t accountId) override {
        return opened("card " + std::to_string(kind) + " " + std::to_string(accountId));
    }
    void tellStory(int storyId) override { log.push_back("story " + std::to_string(storyId)); }

    std::vector<std::string> log;

private:
    Handle<Node> opened(std::string what) {
        log.push_back(what);
        return std::make_shared<RoutedLayer>(std::move(what));
    }
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::getInstance()->open(platform.writable / "settings.plist");
        Seam<Routes>::connect(&routed);
        scene = Scene::create();
        director().runScene(scene);
        director().step(0);
    }
    void TearDown() override { Seam<Routes>::connect(nullptr); }

    static Director& director() { return *Director::getInstance(); }
    static DataManagement& store() { return *DataManagement::getInstance(); }

    /// Runs frames of 1/60 s for this long.
    static void run(double seconds) {
        constexpr float kFrame = 1.0f / 60;
        for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames) {
            director().step(kFrame);
        }
    }
    static void tap(Vec2 at) {
        director().handleTouch(TouchPhase::Began, 0, at);
        director().step(1.0f / 60);
        director().handleTouch(TouchPhase::Ended, 0, at);
        director().step(1.0f / 60);
    }
    /// The children of the scene that stand for something opened through the routes.
    std::vector<RoutedLayer*> routedOnScene() const {
        std::vector<RoutedLayer*> found;
        for (const auto& child : scene->children()) {
            if (auto* layer = dynamic_cast<RoutedLayer*>(child.get())) {
                found.push_back(layer);
            }
        }
        return found;
    }

    testing::FakePlatform platform;
    RecordingRoutes routed;
    Handle<Scene> scene;
};

} // namespace mirvo::test
