/*
 * Steps the game through its first seconds and reads the current scene and the drawn nodes, to
 * show that the logo covers the 1080 by 1920 screen until the login screen replaces it.
 */
#include "journeys/Journey.h"

namespace mirvo::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;

class Start : public Journey {
protected:
    bool shows(const char* picture) {
        const auto nodes = driver().nodes();
        return std::any_of(nodes.begin(), nodes.end(),
                           [&](const drive::Driver::NodeInfo& node) { return node.picture == picture; });
    }
};

TEST_F(Start, TheLogoFillsTheScreenUntilTheLoginScreenTakesOver) {
    step(1.0);
    EXPECT_EQ(driver().sceneClass(), "LogoScene");
    EXPECT_THAT(driver().nodes(), Contains(AllOf(Field(&drive::Driver::NodeInfo::picture, "Background/gameLogo.png"),
                                                 Field(&drive::Driver::NodeInfo::box, Rect{{0, 0}, {1080, 1920}}))));
    // The logo fades in for two seconds before anything else is loaded.
    step(0.9);
    // 1.9 seconds in all, just short of the two-second fade, so the logo must still be up.
    EXPECT_EQ(driver().sceneClass(), "LogoScene");
    waitFor("快速登录", 3);
    EXPECT_EQ(driver().sceneClass(), "LoginLayer");
    EXPECT_FALSE(shows("Background/gameLogo.png"));
    EXPECT_TRUE(shows("Register/logo.png"));
}

} // namespace
} // namespace mirvo::test
