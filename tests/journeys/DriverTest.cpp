/*
 * Drives the driver through its C++ calls, through its text commands and as a separate program,
 * checking what comes back. The fixture tests share one setup: a driver on a temporary profile,
 * then a known scene in place of the game's first one, holding a red square that counts its taps
 * and a label. Game time moves when the driver steps or handles a gesture, so expected times and
 * frame counts can be worked out exactly. Pictures are checked by writing a shot, decoding it and
 * looking up single pixels. The last two tests do without the fixture and build their own driver
 * or process, to reach the local servers and the command stream.
 */
#include "drive/Driver.h"
#include "BuildPaths.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Http.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MissingAssets.h"
#include "engine/NotificationCentre.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/sdl/SdlImageCodec.h"
#include "game/kit/HostBridge.h"
#include "tables/PropertyList.h"
#include "tables/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace mirvo::drive {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// A screen of the driver's own: a red square that counts the taps on it, beside a label, on a plain layer.
class TestScreen : public Layer {
public:
    int taps = 0;
};

/// A 4 × 4 red square as a PNG file.
std::string redSquare(const std::filesystem::path& folder) {
    Image image{4, 4, {}};
    for (int i = 0; i < 16; ++i) {
        // Each pass appends one opaque RGBA pixel, so the 16 passes fill the 4 × 4 × 4 = 64 bytes
        // that the image size calls for.
        image.pixels.insert(image.pixels.end(), {255, 0, 0, 255});
    }
    const auto file = folder / "Test" / "red.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(SdlImageCodec().writePng(image, file.string()));
    // The name is relative to the given folder, because sprites look it up through the search
    // path; the same text comes back later as the node's picture.
    return "Test/red.png";
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_driver.emplace(Driver::Options{.dataDir = m_profile.path(), .seed = 7});
        // The profile folder is searched before the baked assets, so the test brings its own picture.
        const std::string picture = redSquare(m_profile.path());
        auto screen = std::make_shared<TestScreen>();
        auto square = Sprite::create(picture);
        // With the anchor in the corner, the position is the lower left of the box: the square
        // covers 100 to 300 across and 200 to 400 up, which the touch points in the tests rely on.
        square->setAnchorPoint({0, 0});
        square->setPosition(100, 200);
        square->setScale(50); // 200 × 200 points
        square->setTag(7);
        screen->addChild(square);
        auto label = Label::create("开始", 40);
        label->setPosition(540, 1500);
        screen->addChild(label);
        auto listener = TouchListener::create();
        // The callbacks capture plain pointers because the listener hangs on the square, which
        // hangs on the screen; owning handles here would close a cycle.
        listener->onBegan = [square = square.get()](const Touch& touch) {
            return square->containsScenePoint(touch.location);
        };
        // Counts on lifting without looking at where the finger is, so the start of a touch alone
        // decides whether it is a tap.
        listener->onEnded = [screen = screen.get()](const Touch&) { ++screen->taps; };
        square->addTouchListener(listener);
        m_screen = screen;
        Director::getInstance()->replaceScene(Scene::containing(screen));
        // These 0.1 seconds count towards the driver's elapsed time, so a test that sums up time
        // has to include them.
        m_driver->step(0.1);
        clearMissingAssets(); // whatever the game's own first scene asked for
    }

    Driver& driver() { return *m_driver; }
    int taps() const { return m_screen->taps; }
    // Finds the square by the tag given in SetUp and dereferences the result, so it may be called
    // only while the square is on the screen.
    Node& square() const { return *m_screen->childByTag(7); }

private:
    // Members are destroyed in reverse order: the screen's handle goes first, then the driver, and
    // last the folder the driver works in.
    test::TemporaryDirectory m_profile;
    std::optional<Driver> m_driver;
    Handle<TestScreen> m_screen;
};

TEST_F(DriverTest, ListsWhatIsShownAndTapsItByTagOrText) {
    EXPECT_EQ(driver().sceneClass(), "TestScreen");
    const auto nodes = driver().nodes();
    EXPECT_THAT(nodes, Contains(AllOf(Field(&Driver::NodeInfo::className, "Sprite"), Field(&Driver::NodeInfo::tag, 7),
                                      Field(&Driver::NodeInfo::box, Rect{{100, 200}, {200, 200}}),
                                      Field(&Driver::NodeInfo::picture, "Test/red.png"))));
    EXPECT_THAT(nodes, Contains(Field(&Driver::NodeInfo::text, "开始")));

    // Nothing shows the text "7", so this tap finds the square by its tag.
    EXPECT_TRUE(driver().tap("7"));
    EXPECT_EQ(taps(), 1);
    driver().tap(Vec2{150, 250});
    EXPECT_EQ(taps(), 2);
    // The square ends at 300 points across, so 350 misses it, though the tap still takes its
    // frames.
    driver().tap(Vec2{350, 250});
    EXPECT_EQ(taps(), 2) << "beside the square";
    driver().drag({120, 220}, {900, 900});
    EXPECT_EQ(taps(), 3) << "a claimed touch ends wherever the finger is lifted";
    EXPECT_FALSE(driver().tap("没有这个"));
    EXPECT_TRUE(driver().waitFor("开始", 0));
    EXPECT_FALSE(driver().waitFor("结束", 0.5));
    // The setup's 0.1 s, three taps of 5 frames, one drag of 14 frames and the failed wait's full
    // 0.5 s. The tap on an absent text and the wait of 0 s add nothing.
    EXPECT_NEAR(driver().elapsedSeconds(), 0.1 + 3 * 5 / 60.0 + 14 / 60.0 + 0.5, 1e-9);
}

TEST_F(DriverTest, AnswersEachCommandWithOneLineOfJson) {
    EXPECT_EQ(driver().command("step 0.5"), R"({"ok":true})");
    EXPECT_EQ(driver().command("tap 150 250"), R"({"ok":true})");
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(driver().command("shake"), R"({"ok":true})");
    // Covers a missing, negative or unreadable number, too few and too many coordinates, an
    // unknown command, and an argument where none is taken.
    for (const char* bad :
         {"step", "step -1", "step soon", "tap 1", "tap 1 2 3", "drag 1 2 3 x", "fly 1 2", "dump now"}) {
        SCOPED_TRACE(bad);
        EXPECT_THAT(driver().command(bad), StartsWith(R"({"ok":false,"error":")"));
    }
    EXPECT_EQ(driver().command("type 你好"), R"({"ok":false,"error":"no edit box is in use"})");
    EXPECT_THAT(driver().command("dump"),
                AllOf(StartsWith(R"({"ok":true,"scene":"TestScreen","nodes":[)"),
                      HasSubstr(R"({"class":"Sprite","tag":7,"box":[100,200,200,200],"picture":"Test/red.png"})"),
                      HasSubstr(R"("text":"开始")")));
    // The quote, the backslash and the line break of the command come back escaped; a raw line
    // break would split the answer over two lines.
    EXPECT_EQ(driver().command("bad \"quote\\\n"), R"({"ok":false,"error":"unknown command: bad \"quote\\\n"})");
}

TEST_F(DriverTest, WritesTheScreenAndCountsWhatIsMissing) {
    const test::TemporaryDirectory folder;
    const auto file = folder.path() / "screen shot.png";
    ASSERT_EQ(driver().command("shot " + file.string()), R"({"ok":true})");
    std::ifstream stream(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const auto shot = SdlImageCodec().decode({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(shot);
    // Compares the 9:16 shape by cross-multiplying, which holds at whatever size the shot is
    // written. The sums below therefore scale from points to pixels.
    ASSERT_EQ(shot->width * 16, shot->height * 9);
    // The middle of the square, at (200, 300) of 1080 × 1920 points, y upwards.
    const int x = 200 * shot->width / 1080;
    // Image rows run downwards, so the height is taken from the bottom: in a 540 × 960 shot the
    // point (200, 300) is column 100, row 960 - 150 = 810.
    const int y = shot->height - 300 * shot->height / 1920;
    // Four bytes a pixel, row after row; the cast makes the whole index a size_t product rather
    // than an int one.
    const auto* pixel = &shot->pixels[(static_cast<std::size_t>(y) * shot->width + x) * 4];
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);

    EXPECT_THAT(driver().stats().missing, ::testing::IsEmpty());
    // The sprite is thrown away at once: the failed look-up is enough to enter the name in the
    // list.
    Sprite::create("Test/none.png");
    EXPECT_THAT(driver().stats().missing, Contains(HasSubstr("Test/none.png")));
    EXPECT_THAT(driver().command("stats"), HasSubstr(R"("missing":["Test/none.png"])"));
    // The scene, the screen, the square and the label already make four.
    EXPECT_GT(driver().stats().liveNodes, 3u);
    EXPECT_GT(driver().stats().textureBytes, 0u);
}

TEST_F(DriverTest, DrawsOnlyTheFramesInWhichSomethingMovedAndAShotShowsTheLast) {
    Director& director = *Director::getInstance();
    // Steps one frame at a time and returns how far the drawn count rose, so frames that passed
    // undrawn show up as the difference from `frames`.
    const auto drawnOver = [&](int frames) {
        const std::uint64_t before = director.drawnFrameCount();
        for (int i = 0; i < frames; ++i) {
            driver().step(1.0 / 60);
        }
        return director.drawnFrameCount() - before;
    };
    EXPECT_EQ(drawnOver(30), 0u);
    square().runAction(std::make_shared<MoveBy>(0.25f, Vec2{300, 0}));
    const std::uint64_t moving = drawnOver(30);
    // A move of 0.25 s lasts 15 frames at 60 a second; one frame either way is allowed for where
    // it starts and ends. The other frames of the 30 must go undrawn.
    EXPECT_GE(moving, 14u);
    EXPECT_LE(moving, 16u);
    EXPECT_EQ(drawnOver(30), 0u);

    // The square stands at 400 to 600 points across now, and what a shot reads is that last picture.
    const test::TemporaryDirectory folder;
    const auto file = folder.path() / "moved.png";
    ASSERT_TRUE(driver().shot(file));
    std::ifstream stream(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const auto shot = SdlImageCodec().decode({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(shot);
    const int y = shot->height - 300 * shot->height / 1920;
    const auto red = [&](int pointsAcross) {
        const int x = pointsAcross * shot->width / 1080;
        const auto* pixel = &shot->pixels[(static_cast<std::size_t>(y) * shot->width + x) * 4];
        return pixel[0] == 255 && pixel[1] == 0;
    };
    EXPECT_TRUE(red(500));
    // 200 was the middle of the square before the move, so red here would mean the shot read an
    // older picture.
    EXPECT_FALSE(red(200));
}

TEST_F(DriverTest, TypesIntoTheEditBoxThatWasTapped) {
    auto box = EditBox::create({400, 80}, "Test/red.png");
    box->setAnchorPoint({0, 0});
    box->setPosition(500, 1000);
    Director::getInstance()->runningScene()->addChild(box);
    driver().step(0.1);
    // An edit box on the screen is not enough: typing is refused until a tap has put one in use.
    EXPECT_EQ(driver().command("type 你好"), R"({"ok":false,"error":"no edit box is in use"})");

    // The box covers 500 to 900 across and 1000 to 1080 up, so this is its middle. The text typed
    // next contains a space and must arrive whole, not cut at the first word.
    driver().tap(Vec2{700, 1040});
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(driver().command("type 你好 世界"), R"({"ok":true})");
    EXPECT_EQ(box->text(), "你好 世界");
}

TEST_F(DriverTest, ShakesThePhoneThroughTheHostsBridgeOnceTheGameListens) {
    int shakes = 0;
    const Subscription listening =
        NotificationCentre::getInstance()->observe(kNotificationYaoLiWu, [&](const Value&) { ++shakes; });
    // The command reports success even when the shake reaches nobody; only the count tells the two
    // cases apart.
    EXPECT_EQ(driver().command("shake"), R"({"ok":true})");
    EXPECT_EQ(shakes, 0) << "the game did not ask for shakes";
    // The game's own request through the bridge is what lets later shakes through.
    CallToJava::genInstance()->CalltoJava(HOST_START_SHAKE, 0, "", "");
    driver().shake();
    EXPECT_EQ(shakes, 1);
}

TEST(DriverServers, AloneTheGamePlaysOnItsOwnServersWhichAnswerWithinTheFrame) {
    const test::TemporaryDirectory data;
    Driver driver(Driver::Options{.dataDir = data.path()});
    const std::string servers = driver.configurationServer();
    ASSERT_THAT(servers, StartsWith("127.0.0.1:"));
    EXPECT_NE(servers, "127.0.0.1:9011") << "a free port, so that two profiles never clash";

    // Declared before the request, so it outlives the request whose callback writes to it.
    std::optional<HttpResponse> answer;
    const HttpRequest request = HttpClient::getInstance()->get("http://" + servers + "/check/download/LoginInfo.plist",
                                                               "TEST", [&](const HttpResponse& got) { answer = got; });
    // A single frame must be enough: the test never steps again to let the answer arrive.
    driver.step(1 / 60.0);
    ASSERT_TRUE(answer) << "the stepped frame waits for the configuration server";
    ASSERT_TRUE(answer->succeeded) << answer->error;
    const auto list = parsePropertyList(answer->body);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["1"]["ip"].asString(), "127.0.0.1");
    EXPECT_GT((*list)["1"]["port"].asInt(), 0);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "local-server" / "mirvo-server.sqlite"))
        << "the accounts of the game's own servers stay in the profile";
}

TEST(DriveProgram, ReadsCommandsAndAnswersEachOnOneLine) {
    const test::TemporaryDirectory folder;
    // The quick login makes the game's own servers log a new account: that stays off the answers.
    const auto commands = folder.write("commands", "step 3\ntap 540 200\nstep 3\n\n# a comment\nstats\nnonsense\n");
    const auto answers = folder.path() / "answers";
    // Runs the built program through the shell, with the paths in single quotes and only standard
    // output going to the answers file.
    const std::string command = mirvo::test::binDir() + "/mirvo-drive --seed 3 --data-dir '" +
                                (folder.path() / "profile").string() + "' < '" + commands.string() + "' > '" +
                                answers.string() + "'";
    // The status is 0 although the last command is nonsense: a bad command costs an error line,
    // not the run.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream stream(answers);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    // Seven lines go in and five answers come out, since the empty line and the comment get none.
    // The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i], R"({"ok":true})");
    }
    EXPECT_THAT(lines[3], StartsWith(R"({"ok":true,"live_nodes":)"));
    EXPECT_THAT(lines[4], StartsWith(R"({"ok":false)"));

    // Unlike a bad command, a bad command line must end the program with a failure status; the
    // empty input keeps it from waiting for commands.
    const std::string refused = mirvo::test::binDir() + "/mirvo-drive --speed 3 < /dev/null 2>/dev/null";
    EXPECT_NE(std::system(refused.c_str()), 0);
}

} // namespace
} // namespace mirvo::drive
