// A monkey plays the whole game from its first start: it taps what is shown and anywhere else, drags, types,
// shakes the phone, waits, and now and then drops one of the connections. It must never crash, never leak
// and never leave the player where neither a touch nor waiting moves on.
//
// MIRVO_MONKEY_ACTIONS and MIRVO_MONKEY_SEED choose how long it plays and which game it plays.

#include "journeys/Journey.h"

#include "engine/Director.h"
#include "game/net/NetManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace mirvo::test {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr Size kScreen{1080, 1920};
/// Stepped time on one screen with nothing to tap after which the player counts as stuck.
constexpr double kStuckSeconds = 60;
constexpr int kDefaultActions = 100;
/// Drawing takes most of a frame's time, so the monkey plays unseen and draws one frame after each so many actions,
/// which still draws every screen it reaches, most of them many times over.
constexpr std::uint32_t kDrawEvery = 16;
/// A long run says how it goes this often, so that a slowdown shows while it runs.
constexpr std::uint32_t kReportEvery = 1000;

std::uint32_t setting(const char* name, std::uint32_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

/// What a finger can act on: buttons, boxes to type in, lists to scroll.
bool isTappable(const drive::Driver::NodeInfo& node) {
    return node.className.find("MenuItem") != std::string::npos || node.className == "EditBox" ||
           node.className == "TableView" || node.className == "ScrollView" || node.className == "PageSwitcher";
}

class Monkey : public Journey {
protected:
    Monkey() : m_random(setting("MIRVO_MONKEY_SEED", 1)) {}

    drive::Driver::Options driverOptions() override {
        drive::Driver::Options options = Journey::driverOptions();
        options.draw = false;
        return options;
    }

    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    Vec2 anywhere() {
        return {static_cast<float>(uniform(0, kScreen.width)), static_cast<float>(uniform(0, kScreen.height))};
    }

    std::string someText() {
        static constexpr const char* kPieces[] = {"小明", "春",     "a", "9", "密码",
                                                  " ",    "测试者", "!", "😀", "abcdefghijklmnop"};
        std::string text;
        for (int piece = below(4) + 1; piece > 0; --piece) {
            text += kPieces[below(std::size(kPieces))];
        }
        return text;
    }

    /// One action of the monkey on the screen that shows these nodes.
    void act(const std::vector<drive::Driver::NodeInfo>& shown) {
        std::vector<const drive::Driver::NodeInfo*> tappable;
        for (const auto& node : shown) {
            if (isTappable(node) && node.box.size.width > 0 && node.box.size.height > 0) {
                tappable.push_back(&node);
            }
        }
        const int pick = below(100);
        if (pick < 45 && !tappable.empty()) {
            const Rect& box = tappable[below(static_cast<int>(tappable.size()))]->box;
            driver().tap({static_cast<float>(box.origin.x + uniform(0.2, 0.8) * box.size.width),
                          static_cast<float>(box.origin.y + uniform(0.2, 0.8) * box.size.height)});
        } else if (pick < 65) {
            driver().tap(anywhere());
        } else if (pick < 75) {
            driver().drag(anywhere(), anywhere());
        } else if (pick < 80) {
            driver().type(someText());
        } else if (pick < 82) {
            driver().shake();
        } else if (pick < 84) {
            // The network goes away under the player: the game must find its way back by itself.
            connectionOf(static_cast<ConnectionKind>(below(3))).disconnect();
        } else if (pick < 85) {
            // Long enough for every wait of the game to give up.
            step(uniform(5, 12));
        } else if (pick < 95) {
            step(uniform(0.1, 1));
        }
        step(kFrame * (1 + below(3)));
    }

    std::mt19937 m_random;
};

TEST_F(Monkey, PlaysTheWholeGameWithoutCrashingOrGettingStuck) {
    const std::uint32_t actions = setting("MIRVO_MONKEY_ACTIONS", kDefaultActions);
    std::string scene;
    double stillSince = 0;
    std::set<std::string> scenesSeen;
    const auto started = std::chrono::steady_clock::now();
    for (std::uint32_t action = 0; action < actions; ++action) {
        const auto shown = driver().nodes();
        const std::string now = driver().sceneClass();
        if (action > 0 && action % kReportEvery == 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            std::fprintf(stderr, "monkey: %u actions in %.0f s; %s shows %zu nodes, %zu live\n", action, spent.count(),
                         now.c_str(), shown.size(), driver().stats().liveNodes);
        }
        scenesSeen.insert(now);
        if (now != scene || std::any_of(shown.begin(), shown.end(), isTappable)) {
            scene = now;
            stillSince = driver().elapsedSeconds();
        } else if (driver().elapsedSeconds() - stillSince > kStuckSeconds) {
            driver().shot("monkey-stuck.png");
            FAIL() << "stuck on " << now << " with nothing to tap since " << stillSince << " s, after " << action
                   << " actions; the screen is in monkey-stuck.png";
        }
        act(shown);
        if (action % kDrawEvery == 0) {
            Director::getInstance()->setDrawing(true);
            step(kFrame);
            Director::getInstance()->setDrawing(false);
        }
    }
    // A monkey that never got past the login screen proves little.
    EXPECT_GE(scenesSeen.size(), 3u) << "the monkey saw too few screens";
    RecordProperty("screens", static_cast<int>(scenesSeen.size()));
}

} // namespace
} // namespace mirvo::test
