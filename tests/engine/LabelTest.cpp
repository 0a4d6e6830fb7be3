/*
 * Checks how text is measured, wrapped, drawn and cached, using a fake font whose widths can be
 * worked out by hand. Layout tests ask a label for its size and line count straight away, while
 * drawing tests add it to the scene, step the director and read the texture out of the fake
 * renderer's last frame. Caching tests take the counts of rasterised texts and requested glyphs
 * before a change and compare them afterwards, so just the difference matters.
 */
#include "FakePlatform.h"

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace mirvo {
namespace {

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runScene(scene);
        Director::getInstance()->step(0);
    }
    testing::FakePlatform platform;
    Handle<Scene> scene;
};

// The fake font: ASCII is half the size wide, anything else the full size; lines are the size high.

TEST_F(LabelTest, SizeFollowsTheTextAndChineseWrapsBetweenAnyTwoCharacters) {
    auto label = Label::create("ab中文", 20);
    EXPECT_EQ(label->contentSize(), (Size{60, 20}));
    // "ab中" is 10 + 10 + 20 = 40 wide and a further 20 would pass 45, so there are two lines. The
    // widest is 40 whether the break falls before or after "中", and two lines of 20 make the
    // height 40.
    label->setWrapWidth(45);
    EXPECT_EQ(label->lineCount(), 2);
    EXPECT_EQ(label->contentSize(), (Size{40, 40}));
}

TEST_F(LabelTest, PunctuationNeverStartsALineAndBracketsNeverEndOne) {
    auto label = Label::create("一二三。", 20); // 80 wide; the full stop would be alone on line two
    label->setWrapWidth(60);
    EXPECT_EQ(label->lineCount(), 2);
    EXPECT_EQ(label->contentSize().width, 40); // "一二" above, "三。" below
    label->setText("一二《三》");
    EXPECT_EQ(label->lineCount(), 2);
    // The lower line is exactly as wide as the wrap width, so a line that just fills the limit is
    // not broken.
    EXPECT_EQ(label->contentSize().width, 60); // "《" goes down with what it opens: "一二" and "《三》"
}

TEST_F(LabelTest, ALastLineTakesACharacterAlongRatherThanStandAlone) {
    struct Case {
        const char* text;
        float wrap;
        int lines;
        float width; // of the widest line
    };
    // With size 20 the first text is 120 wide: five characters fill 100 and leave one alone, so
    // the fifth goes down too, giving 80 and 40. In the third, "10次" is 10 + 10 + 20 = 40, under a
    // quarter of 200, so nine characters (180) stay above. In the fourth, moving "二" as well would
    // give 20 above and 60 below. The last is 60 wide and fits, so nothing moves.
    const Case cases[] = {
        {"我今天没洗脸", 100, 2, 80},               // "我今天没" and "洗脸", not "我今天没洗" and "脸"
        {"我爱全民竞技!", 100, 2, 80},              // the "!" stays with "技", which goes down with "竞"
        {"一二三四五六七八九十 10次", 200, 2, 180}, // "10次" is under a quarter: "十" goes down to it
        {"一二三。", 60, 2, 40}, // "三。" is alone, but "二三。" would leave "一" the narrower: it stays
        {"一二三", 100, 1, 60},
    };
    for (const Case& c : cases) {
        // Adds the text to any failure message, since the cases share the same checks.
        SCOPED_TRACE(c.text);
        auto label = Label::create(c.text, 20);
        label->setWrapWidth(c.wrap);
        EXPECT_EQ(label->lineCount(), c.lines);
        EXPECT_EQ(label->contentSize().width, c.width);
    }
}

TEST_F(LabelTest, LatinWordsWrapAtSpacesAndAWordWiderThanTheLineIsSplit) {
    auto label = Label::create("aaaa bbbb", 20); // each word 40 wide, a space 10
    label->setWrapWidth(60);
    EXPECT_EQ(label->lineCount(), 2);
    // 40 and not 50: the space at which the line breaks adds nothing to its width.
    EXPECT_EQ(label->contentSize().width, 40);
    label->setText("aaaaaaaaaaaaaaaa");
    // Sixteen letters of 10 are 160 wide and six fit in 60, so the word is split into 6, 6 and 4.
    EXPECT_EQ(label->lineCount(), 3);
}

TEST_F(LabelTest, FixedBoxKeepsItsSizeAndAlignsTheText) {
    platform.renderer.output = {1080, 1920}; // one pixel per point
    auto label = Label::createInBox("中", 20, {100, 60}, TextAlign::Right, VerticalAlign::Bottom);
    EXPECT_EQ(label->contentSize(), (Size{100, 60}));
    scene->addChild(label);
    Director::getInstance()->step(0);
    ASSERT_EQ(platform.renderer.frame.size(), 1u);
    const auto* texture = static_cast<const testing::FakeTexture*>(platform.renderer.frame[0].texture);
    const Image& image = texture->image;
    // Pixels are four bytes each, row by row from the top, with alpha as the fourth.
    const auto alphaAt = [&](int x, int y) { return image.pixels[(y * image.width + x) * 4 + 3]; };
    // The character is 20 × 20 in a box of 100 × 60, so it covers columns 80 to 99 and rows 40 to
    // 59. Column 79 is the first one outside it.
    EXPECT_EQ(alphaAt(99, 55), 255) << "the character sits in the lower-right corner, on the last line's baseline";
    EXPECT_EQ(alphaAt(79, 55), 0);
    EXPECT_EQ(alphaAt(0, 0), 0);
}

TEST_F(LabelTest, ALabelOutOfSightIsDrawnWithItsLatestTextOnceAnyOfItComesIntoSight) {
    platform.renderer.output = {1080, 1920}; // one pixel per point
    auto clip = ClippingNode::create(Rect{{0, 0}, {100, 100}});
    scene->addChild(clip);
    auto label = Label::create("远方", 20); // 40 × 20 about its centre
    // Spans x 280 to 320, while the clip ends at 100.
    label->setPosition({300, 50});
    clip->addChild(label);
    const std::size_t rasterised = Label::rasterisedCount();
    const int glyphs = platform.glyphs.glyphRequests;
    Director::getInstance()->step(0);
    EXPECT_EQ(Label::rasterisedCount(), rasterised) << "wholly outside the clip";
    EXPECT_EQ(platform.glyphs.glyphRequests, glyphs) << "its glyphs wait too";
    label->setText("远方的山");
    // The left edge is 139 - 40 = 99, one point short of the clip's edge at 100. The text was
    // changed while out of sight, so a single rasterisation shows that the first text was never
    // set.
    label->setPosition({139, 50}); // 80 wide: one point of it inside
    Director::getInstance()->step(0);
    EXPECT_EQ(Label::rasterisedCount(), rasterised + 1);
    const auto drawn =
        std::find_if(platform.renderer.frame.begin(), platform.renderer.frame.end(), [](const testing::DrawCall& call) {
            // A dynamic cast, so that a call with no texture or another kind of texture is passed
            // over instead of misread.
            const auto* texture = dynamic_cast<const testing::FakeTexture*>(call.texture);
            return texture && texture->image.width == 80 && texture->image.height == 20;
        });
    EXPECT_NE(drawn, platform.renderer.frame.end()) << "the picture of the four characters, cut by the clip";
}

TEST_F(LabelTest, BrokenUtf8AndUnknownCharactersStillLayOut) {
    // Holds a three-byte sequence cut off after two bytes, a byte that never occurs in UTF-8 and a
    // control character. The "b" is a separate literal because "\x01b" would be read as one
    // hexadecimal escape.
    const std::string broken = std::string("a\xE4\xB8") + "\xFF" + "\x01" + "b";
    auto label = Label::create(broken, 20);
    // "a" and "b" alone are 20 wide, so something must be laid out for the broken part as well.
    EXPECT_GT(label->contentSize().width, 20);
    EXPECT_EQ(countCharacters("中a\xFF"), 3u);
    // These two bytes are an over-long form of "/". Each byte becomes a replacement character of
    // its own.
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD})) << "an over-long form is refused";
}

TEST_F(LabelTest, FrameWithNothingChangedRasterisesNoTextAndEqualLabelsShareATexture) {
    auto first = Label::create("同一", 30);
    auto second = Label::create("同一", 30);
    scene->addChild(first);
    scene->addChild(second);
    Director::getInstance()->step(0);
    const std::size_t rasterised = Label::rasterisedCount();
    const int glyphs = platform.glyphs.glyphRequests;
    Director::getInstance()->step(0);
    first->setPosition({100, 100});
    // A label that was white is recoloured through its vertices, so its texture can stay as it is.
    first->setColor({255, 0, 0});
    Director::getInstance()->step(0);
    EXPECT_EQ(Label::rasterisedCount(), rasterised);
    EXPECT_EQ(platform.glyphs.glyphRequests, glyphs);
    first->setText("不同");
    Director::getInstance()->step(0);
    EXPECT_EQ(Label::rasterisedCount(), rasterised + 1);
}

TEST_F(LabelTest, TextShowsInTheLabelsColourThroughEveryChangeAndIsCopiedUntintedOnceItsTextIsSetInIt) {
    auto label = Label::create("色", 20);
    label->setColor({255, 200, 0});
    scene->addChild(label);
    struct Shown {
        Color3B colour;
        bool tinted; ///< tinted as it is drawn
    };
    // The colour of a wholly covered pixel of the text as drawn: the texture's times the vertices'.
    const auto shown = [&]() -> std::optional<Shown> {
        Director::getInstance()->step(0);
        if (platform.renderer.frame.size() != 1) {
            return std::nullopt;
        }
        const testing::DrawCall& call = platform.renderer.frame[0];
        const Image& image = static_cast<const testing::FakeTexture*>(call.texture)->image;
        const Color4B vertex = call.vertices.at(0).color;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            if (image.pixels[i + 3] == 255) {
                const auto times = [](std::uint8_t a, std::uint8_t b) {
                    // The product is computed as an int, so 255 × 255 does not overflow before the
                    // division. A white vertex (255) leaves the texture's value unchanged.
                    return static_cast<std::uint8_t>(a * b / 255);
                };
                return Shown{{times(image.pixels[i], vertex.r), times(image.pixels[i + 1], vertex.g),
                              times(image.pixels[i + 2], vertex.b)},
                             vertex.r != 255 || vertex.g != 255 || vertex.b != 255};
            }
        }
        return std::nullopt;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        Color3B colour;
        bool tinted;
    };
    // The steps share one label and build on each other, so their order matters. Going from white
    // to green keeps the white texture and tints it: 255 × 255 / 255 in green, 0 in red and blue.
    // Setting the text afterwards puts the green into the texture, and the vertices are white
    // again.
    const Step steps[] = {
        {"set in its colour", [] {}, {255, 200, 0}, false},
        {"recoloured",
         [&] {
             label->setColor({0, 0, 255});
         },
         {0, 0, 255},
         false},
        {"white again", [&] { label->setColor({}); }, {255, 255, 255}, false},
        {"recoloured from white",
         [&] {
             label->setColor({0, 255, 0});
         },
         {0, 255, 0},
         true},
        {"its text set again", [&] { label->setText("色色"); }, {0, 255, 0}, false},
    };
    for (const Step& step : steps) {
        step.change();
        const auto drawn = shown();
        ASSERT_TRUE(drawn) << step.what;
        EXPECT_EQ(drawn->colour, step.colour) << step.what;
        EXPECT_EQ(drawn->tinted, step.tinted) << step.what;
    }
}

TEST_F(LabelTest, TextIsShrunkOnceToTheWindowsScaleAndSetAgainWhenTheWindowGrows) {
    auto label = Label::createInBox("中", 20, {100, 60}, TextAlign::Right, VerticalAlign::Bottom);
    scene->addChild(label);
    const auto drawnTexture = [&] {
        Director::getInstance()->step(0);
        // An ASSERT cannot be used in a lambda that returns a value, so an empty frame is reported
        // here and turned into a null that the caller asserts on.
        EXPECT_EQ(platform.renderer.frame.size(), 1u);
        return platform.renderer.frame.empty() ? nullptr : platform.renderer.frame[0].texture;
    };
    // The window of 540 × 960 shows a point as half a pixel.
    const Texture* half = drawnTexture();
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->pixelWidth(), 50);
    EXPECT_EQ(half->pixelHeight(), 30);
    EXPECT_EQ(half->width(), 100) << "measured in points, as the text was laid out";
    const Image& image = static_cast<const testing::FakeTexture*>(half)->image;
    // Pixel (49, 27) of the 50 × 30 texture is point (99, 55) of the full-size box, halved.
    EXPECT_EQ(image.pixels[(27 * 50 + 49) * 4 + 3], 255) << "the character still in the lower-right corner";
    EXPECT_EQ(image.pixels[3], 0);
    const std::size_t rasterised = Label::rasterisedCount();
    label->setPosition({200, 200});
    EXPECT_EQ(drawnTexture(), half) << "moved, not set again";
    EXPECT_EQ(Label::rasterisedCount(), rasterised);

    platform.renderer.output = {1080, 1920};
    const Texture* full = drawnTexture();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->pixelWidth(), 100);
    EXPECT_FALSE(full->shrunk());
}

TEST_F(LabelTest, OutlineAndShadowWidenTheLabel) {
    auto label = Label::create("a", 20);
    const Size plain = label->contentSize();
    label->enableOutline({0, 0, 0, 255}, 2);
    // An outline of 2 adds 2 on both sides, so 4 to each dimension.
    EXPECT_EQ(label->contentSize(), (Size{plain.width + 4, plain.height + 4}));
    label->enableShadow({0, 0, 0, 128}, {3, -3});
    // The shadow adds the size of its offset whatever its sign: 4 + 3 = 7 for x and also for y,
    // where the offset is -3.
    EXPECT_EQ(label->contentSize(), (Size{plain.width + 7, plain.height + 7}));
}

} // namespace
} // namespace mirvo
