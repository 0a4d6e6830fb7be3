// The pictures that the README points to: a new player's first minutes, from the login screen through the name
// form and the main menu to the growth road and a duel's topics, written to screenshots/ beside bin/.

#include "BuildPaths.h"
#include "journeys/Journey.h"
#include "journeys/RoadWalk.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace mirvo::test {
namespace {

class Screenshots : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        std::filesystem::create_directories(m_folder);
    }

    /// Lets the screen come to rest and writes it as NAME.png.
    void shoot(const std::string& name) {
        step(1.5);
        EXPECT_TRUE(driver().shot(m_folder / (name + ".png"))) << name;
    }

    bool showsText(std::string_view text) {
        const auto shown = driver().nodes();
        return std::any_of(shown.begin(), shown.end(), [&](const auto& node) { return node.text == text; });
    }

private:
    std::filesystem::path m_folder = std::filesystem::path(mirvo::test::binDir()) / ".." / "screenshots";
};

TEST_F(Screenshots, OfANewPlayersFirstMinutes) {
    waitFor("快速登录");
    shoot("login");
    tap("快速登录");
    waitFor("GO");
    step(0.3);
    tap("请输入昵称");
    type("小明同学");
    shoot("name");
    tap("GO");
    passTheFirstDuel();
    step(0.3);
    RoadWalk(driver()).passTheTutorial();
    if (showsText("知道了")) {
        shoot("announcements");
        tap("知道了");
        step(0.5);
    }
    if (showsText("领取奖励")) {
        shoot("sign-in");
        tap("领取奖励");
        waitFor("恭喜您获得");
        tap("确定");
        tap("关 闭");
    }
    shoot("main-menu");
    tap("成长之路");
    step(1);
    EXPECT_EQ(driver().sceneClass(), "GrowUpScene");
    shoot("growth-road");
}

} // namespace
} // namespace mirvo::test
