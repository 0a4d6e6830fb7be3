#pragma once

// The main menu and its notices on a running scene of the fake platform, with the settings page, the friends
// and the duel topics routed to stand-ins and every other screen opening nothing.

#include "engine/Credentials.h"
#include "game/model/ModelFixture.h"
#include "game/screens/ScreenFixture.h"

#include <string>
#include <string_view>

namespace mirvo::test {

class MenuRoutes : public ScreenRoutes {
public:
    Handle<Node> settingsPage() override { return opened("settings"); }
    Handle<Node> friendsPage() override { return opened("friends"); }
    Handle<Node> topicChoiceScene() override { return opened("topics"); }

private:
    Handle<Node> opened(std::string what) {
        log.push_back(what);
        return std::make_shared<RoutedLayer>(std::move(what));
    }
};

class MenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Credentials::getInstance()->connect(&credentials);
        Seam<Outbox>::connect(&outbox);
        Seam<Routes>::connect(&menuRoutes);
    }
    void TearDown() override {
        Seam<Outbox>::connect(nullptr);
        ScreenTest::TearDown();
    }

    bool showsText(std::string_view text) const { return shown(*scene, text) != nullptr; }
    /// How many shown nodes show the text.
    int countShown(std::string_view text) const {
        int count = 0;
        scene->walkInDrawingOrder([&](Node& node) { count += node.isShown() && node.shownText() == text; });
        return count;
    }
    void tapPicture(std::string_view picture) {
        Node* node = shownPicture(*scene, picture);
        ASSERT_NE(node, nullptr) << picture;
        const Rect box = node->sceneBoundingBox();
        tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }

    RecordingOutbox outbox;
    MemoryCredentialStore credentials;
    MenuRoutes menuRoutes;
};

} // namespace mirvo::test
