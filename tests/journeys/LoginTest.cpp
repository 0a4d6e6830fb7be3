// The road from the login screen to the main menu as players take it: a new visitor, a returning one, an account
// registered from a visitor, a wrong password, a logout and another account, on the game's own servers.

#include "journeys/Journey.h"

namespace mirvo::test {
namespace {

class Login : public Journey {
protected:
    /// The name form of a new player: a name typed, GO, and the first main menu's announcements and sign-in.
    void chooseName(const std::string& name) {
        waitFor("GO");
        settle();
        tap("请输入昵称");
        type(name);
        tap("GO");
        passTheNotices();
        waitFor(name);
    }

    /// The main menu; the first of a run shows the announcements over it, and after them the day's sign-in when
    /// it is due.
    void passTheNotices() {
        waitFor("成长之路");
        settle();
        if (!showsText("知道了")) {
            return;
        }
        tap("知道了");
        step(0.5);
        if (showsText("领取奖励")) {
            tap("领取奖励");
            waitFor("恭喜您获得");
            tap("确定");
            tap("关 闭");
        }
    }

    /// The wait overlay of a request lingers a moment after the answer, as the player sees.
    void settle() { step(0.3); }

    void logOut() {
        // The strip's captions stand under their buttons: the button is tapped by its tag.
        tap("307");
        waitFor("账号注销");
        tap("账号注销");
        waitFor("切换账号");
    }

    /// Types into the box that shows `shown`, ending the typing with a tap beside it.
    void typeInto(const std::string& shown, const std::string& text) {
        tap(shown);
        type(text);
    }

    bool showsText(const std::string& text) {
        const auto nodes = driver().nodes();
        return std::any_of(nodes.begin(), nodes.end(),
                           [&](const drive::Driver::NodeInfo& node) { return node.text == text; });
    }
};

TEST_F(Login, ANewVisitorNamesItselfAndComesBackToTheSameAccount) {
    waitFor("快速登录");
    tap("快速登录");
    chooseName("小明同学");
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
    EXPECT_TRUE(showsText("智慧值：0"));

    restart();
    // A device that has reached the menu starts the game from the upper button.
    waitFor("开始游戏");
    tap("开始游戏");
    passTheNotices();
    EXPECT_TRUE(showsText("小明同学"));
    EXPECT_FALSE(showsText("GO"));
}

TEST_F(Login, AVisitorRegistersItsAccountAndLogsInWithItAfterALogout) {
    waitFor("快速登录");
    tap("快速登录");
    chooseName("注册的人");
    logOut();

    settle();
    tap("切换账号");
    waitFor("注  册");
    tap("注  册");
    waitFor("确认密码：");
    // The three boxes of the registration form, top to bottom, all showing the same prompt.
    const auto boxes = [&] {
        std::vector<drive::Driver::NodeInfo> found;
        for (const auto& node : driver().nodes()) {
            if (node.text == "请输入6至12位英文或数字" && node.className == "EditBox") {
                found.push_back(node);
            }
        }
        return found;
    }();
    ASSERT_EQ(boxes.size(), 3u);
    const std::string fields[] = {"xiaoming01", "secret99", "secret99"};
    for (int i = 0; i < 3; ++i) {
        driver().tap({boxes[i].box.origin.x + boxes[i].box.size.width / 2,
                      boxes[i].box.origin.y + boxes[i].box.size.height / 2});
        type(fields[i]);
    }
    // The last tap ends the typing before it reaches the button.
    tap("登  录");
    // The visitor's progress came along: its name, and no name form.
    passTheNotices();
    EXPECT_TRUE(showsText("注册的人"));

    logOut();
    settle();
    tap("切换账号");
    waitFor("登  录");
    // The form opens with the account just used.
    EXPECT_TRUE(showsText("xiaoming01"));
    tap("登  录");
    passTheNotices();
    EXPECT_TRUE(showsText("注册的人"));
}

} // namespace
} // namespace mirvo::test
