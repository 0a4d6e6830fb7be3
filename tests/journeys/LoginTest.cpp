// The road from the login screen to the main menu as players take it: a new visitor, a returning one, an account
// registered from a visitor, a wrong password, a logout and another account, on the game's own servers.

#include "journeys/Journey.h"

#include "game/model/DataManagement.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace mirvo::test {
namespace {

class Login : public Journey {
protected:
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

    /// Fills the registration form's three boxes, top to bottom, and sends it.
    void registerAs(const std::string& account, const std::string& password) {
        waitFor("确认密码：");
        std::vector<drive::Driver::NodeInfo> boxes;
        for (const auto& node : driver().nodes()) {
            if (node.text == "请输入6至12位英文或数字" && node.className == "EditBox") {
                boxes.push_back(node);
            }
        }
        ASSERT_EQ(boxes.size(), 3u);
        const std::string fields[] = {account, password, password};
        for (int i = 0; i < 3; ++i) {
            driver().tap({boxes[i].box.origin.x + boxes[i].box.size.width / 2,
                          boxes[i].box.origin.y + boxes[i].box.size.height / 2});
            type(fields[i]);
        }
        // The tap on the button ends the typing before it reaches the button.
        tap("注  册");
    }
};

TEST_F(Login, ANewVisitorNamesItselfAndComesBackToTheSameAccount) {
    joinAs("小明同学");
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
    // The guided first duel is lost, as it is meant to be, and pays the wisdom of a lost duel once.
    EXPECT_TRUE(shows("智慧值：1"));

    restart();
    // A device that has reached the menu starts the game from the upper button.
    comeBack();
    EXPECT_TRUE(shows("小明同学"));
    EXPECT_TRUE(shows("智慧值：1"));
    EXPECT_FALSE(shows("GO"));
}

TEST_F(Login, ANewPlayerMayTakeAWhileOnTheNameFormAndKeepsWhatItChose) {
    waitFor("快速登录");
    tap("快速登录");
    waitFor("GO");
    settle();
    tapPicture("Register/choose_w.png");
    tap("请输入昵称");
    type("慢慢想");
    // Longer than the platform lets a connection that has not entered stay silent.
    step(60);
    int forms = 0;
    for (const auto& node : driver().nodes()) {
        forms += node.text == "GO" ? 1 : 0;
    }
    EXPECT_EQ(forms, 1);
    EXPECT_TRUE(shows("慢慢想"));
    EXPECT_FALSE(shows("请输入昵称"));
    tap("GO");
    passTheFirstDuel();
    passTheNotices();
    waitFor("慢慢想");
    EXPECT_EQ(DataManagement::getInstance()->getUserInfo()._OwnInformation._sex, "女");
}

TEST_F(Login, AVisitorRegistersItsAccountAndLogsInWithItAfterALogout) {
    joinAs("注册的人");
    logOut();

    settle();
    tap("切换账号");
    waitFor("注  册");
    tap("注  册");
    registerAs("xiaoming01", "secret99");
    // The visitor's progress came along: its name, and no name form.
    passTheNotices();
    EXPECT_TRUE(shows("注册的人"));

    logOut();
    settle();
    tap("切换账号");
    waitFor("登  录");
    // The form opens with the account just used.
    EXPECT_TRUE(shows("xiaoming01"));
    tap("登  录");
    passTheNotices();
    EXPECT_TRUE(shows("注册的人"));
}

TEST_F(Login, AWrongPasswordIsRefusedAndTheKeptOneStillLetsThePlayerIn) {
    waitFor("账号登录");
    tap("账号登录");
    waitFor("注  册");
    tap("注  册");
    registerAs("xiaohong02", "secret77");
    beginAs("小红");
    logOut();
    settle();

    // The form opens with the account; a slip of the finger adds to the password.
    tap("切换账号");
    waitFor("●●●●●●●●");
    tap("●●●●●●●●");
    type("8");
    tap("登  录");
    waitFor("账号不存在或密码错误");
    settle();
    tap("确  定");
    EXPECT_EQ(driver().sceneClass(), "LoginLayer");

    // Closed and opened again, the form holds the password that worked, and it works.
    tap("3");
    settle();
    tap("切换账号");
    waitFor("登  录");
    tap("登  录");
    passTheNotices();
    EXPECT_TRUE(shows("小红"));
}

TEST_F(Login, AfterALogoutAnotherAccountIsRegisteredAndNamed) {
    waitFor("账号登录");
    tap("账号登录");
    waitFor("注  册");
    tap("注  册");
    registerAs("first003", "secret55");
    beginAs("第一个人");
    logOut();
    settle();
    tap("切换账号");
    waitFor("注  册");
    tap("注  册");
    registerAs("second03", "secret66");
    // A new account: the name form again, and the menu under the new name.
    beginAs("第二个人");
    EXPECT_FALSE(shows("第一个人"));
}

TEST_F(Login, TheSettingsPageTellsTheAccountTakesFeedbackAndRedeemsAGiftCode) {
    joinAs("设置的人");
    tap("307");
    waitFor("查看账号");
    tap("查看账号");
    waitFor("账号密码请妥善保管");
    EXPECT_TRUE(shows("密码：******"));
    // Held, the password shows; let go, it is masked again.
    const auto nodes = driver().nodes();
    const auto masked =
        std::find_if(nodes.begin(), nodes.end(), [](const auto& node) { return node.text == "密码：******"; });
    ASSERT_NE(masked, nodes.end());
    const Vec2 held = masked->box.origin + Vec2{masked->box.size.width / 2, masked->box.size.height / 2};
    driver().press(held);
    step(1);
    EXPECT_TRUE(shows("密码：908172"));
    driver().release(held);
    EXPECT_TRUE(shows("密码：******"));
    driver().tap({540, 100});
    settle();
    EXPECT_FALSE(shows("账号密码请妥善保管"));

    tap("请输入您的个人意见,我们会认真对待!");
    type("第三关的提示不太清楚");
    tap("提交反馈");
    waitFor("提交反馈成功");
    settle();
    tap("确  定");

    tap("礼品兑换码");
    waitFor("立即兑换");
    tap("立即兑换");
    waitFor("输入内容不能为空");
    tap("确  定");
}

/// Every file below the folder, with its whole content.
std::map<std::filesystem::path, std::string> filesBelow(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ostringstream content;
            content << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            files[entry.path()] = content.str();
        }
    }
    return files;
}

TEST_F(Login, NoPasswordSessionIdOrGiftCodeIsKeptInTheClearOrLogged) {
    constexpr char kPassword[] = "hush4417";
    constexpr char kGiftCode[] = "QX7ZK2P9";
    joinAs("守密的人");
    logOut();
    settle();
    tap("切换账号");
    waitFor("注  册");
    tap("注  册");
    registerAs("shoumi01", kPassword);
    passTheNotices();
    tap("307");
    waitFor("礼品兑换码");
    tap("礼品兑换码");
    waitFor("立即兑换");
    // The code's box is the last one drawn, over the settings page.
    const auto shown = driver().nodes();
    const auto box = std::find_if(shown.rbegin(), shown.rend(),
                                  [](const drive::Driver::NodeInfo& node) { return node.className == "EditBox"; });
    ASSERT_NE(box, shown.rend());
    driver().tap({box->box.origin.x + box->box.size.width / 2, box->box.origin.y + box->box.size.height / 2});
    type(kGiftCode);
    tap("立即兑换");
    step(1);
    const std::uint64_t session = DataManagement::getInstance()->getUserInfo()._OwnInformation._sessionId;
    ASSERT_NE(session, 0u);
    restart();
    step(1);

    const auto files = filesBelow(profile());
    ASSERT_FALSE(files.empty());
    for (const auto& [path, content] : files) {
        const std::string name = path.filename().string();
        // The sealed store is where the password belongs, encrypted.
        if (name.starts_with("passwords.")) {
            continue;
        }
        EXPECT_EQ(content.find(kPassword), std::string::npos) << path;
        // The servers' database keeps what the game runs on; logs and settings keep nothing secret.
        if (name.find(".sqlite") != std::string::npos) {
            continue;
        }
        EXPECT_EQ(content.find(std::to_string(session)), std::string::npos) << path;
        EXPECT_EQ(content.find(fmt::format("{:x}", session)), std::string::npos) << path;
        EXPECT_EQ(content.find(kGiftCode), std::string::npos) << path;
    }
}

} // namespace
} // namespace mirvo::test
