#include "journeys/Journey.h"

namespace mirvo::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;

class Start : public Journey {};

TEST_F(Start, TheGameOpensOnItsTitlePictureOverTheWholeScreen) {
    step(2.5);
    EXPECT_THAT(driver().nodes(), Contains(AllOf(Field(&drive::Driver::NodeInfo::picture, "Background/gameLogo.png"),
                                                 Field(&drive::Driver::NodeInfo::box, Rect{{0, 0}, {1080, 1920}}))));
}

} // namespace
} // namespace mirvo::test
