#pragma once

// The popups and the tutorial overlay on a running scene of the fake platform, with routes that note the login
// road and the guided duel as well as what they open, and helpers that find what is shown and tap it.

#include "engine/Label.h"
#include "game/kit/KitFixture.h"

#include <string>
#include <string_view>

namespace mirvo::test {

class ScreenRoutes : public RecordingRoutes {
public:
    void openLoginScene() override { log.push_back("login scene"); }
    void openMainMenu() override { log.push_back("main menu"); }
    void closeConnection(ConnectionKind connection) override {
        static const char* const names[] = {"login", "platform", "battle"};
        log.push_back(std::string("close ") + names[static_cast<int>(connection)]);
    }
    void forceLogin() override { log.push_back("force login"); }
    void reloginSilently() override { log.push_back("relogin"); }
    void guidedDuelReady() override { log.push_back("duel ready"); }
    void guidedDuelNextQuestion() override { log.push_back("next question"); }
    void guidedDuelResumeTimer() override { log.push_back("resume timer"); }
};

class ScreenTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Seam<Routes>::connect(&screenRoutes);
        for (const auto& [picture, width, height] : kPictures) {
            platform.addPicture(picture, width, height);
        }
    }

    /// The shown node below `root` whose text is `text`, drawn last; null when there is none.
    static Node* shown(Node& root, std::string_view text) {
        Node* found = nullptr;
        root.walkInDrawingOrder([&](Node& node) {
            if (node.isShown() && node.shownText() == text) {
                found = &node;
            }
        });
        return found;
    }
    static Node* shownPicture(Node& root, std::string_view picture) {
        Node* found = nullptr;
        root.walkInDrawingOrder([&](Node& node) {
            if (node.isShown() && node.shownPicture() == picture) {
                found = &node;
            }
        });
        return found;
    }
    /// Taps the middle of what shows the text on the running scene; fails the test when nothing does.
    void tapText(std::string_view text) {
        Node* node = shown(*scene, text);
        ASSERT_NE(node, nullptr) << "nothing shows \"" << text << "\"";
        const Rect box = node->sceneBoundingBox();
        tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }
    std::vector<std::string>& routeLog() { return screenRoutes.log; }

    ScreenRoutes screenRoutes;

private:
    struct Picture {
        const char* name;
        int width;
        int height;
    };
    static constexpr Picture kPictures[] = {
        {"PublicUI/pop_up.png", 240, 240},      {"PublicUI/pulic_btn1.png", 320, 120},
        {"PublicUI/pulic_btn3.png", 200, 96},   {"PublicUI/frame_big.png", 300, 300},
        {"PublicUI/frame_mask.png", 180, 180},  {"PublicUI/frame_lr.png", 44, 220},
        {"PublicUI/publicTitle.png", 480, 140}, {"ShakeGift/baoxiang1.png", 300, 260},
        {"ShakeGift/baoxiang2.png", 300, 260},  {"ShakeGift/show1.png", 280, 340},
        {"Game/dianquan.png", 120, 120},        {"Game/shouzhi.png", 90, 110},
    };
};

} // namespace mirvo::test
