/*
 * Checks glyph metrics and pictures made from the installed fonts, through ranges and ratios
 * rather than exact pixels, so that the tests don't depend on one rendering of a font. The fixture
 * finds the fonts before each test and fails there when they are missing, and the tests then ask
 * for glyphs by face, size and character.
 */
#include "engine/sdl/SdlGlyphSource.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

class SdlGlyphSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fonts = FontSet::find();
        ASSERT_TRUE(fonts) << "Noto Sans CJK SC is not installed";
        // The source can only be built once the fonts are found, hence the optional. If the
        // assertion above fails, GoogleTest skips the test body, so `glyphs()` isn't called on an
        // empty one.
        m_glyphs.emplace(*fonts);
    }
    SdlGlyphSource& glyphs() { return *m_glyphs; }

private:
    std::optional<SdlGlyphSource> m_glyphs;
};

int inkedPixels(const Image& image) {
    int count = 0;
    // Starts at the first alpha byte and steps by whole pixels; faintly covered edge pixels count
    // as much as solid ones.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        count += image.pixels[i] > 0;
    }
    return count;
}

TEST_F(SdlGlyphSourceTest, SetsChineseAndLatinOnTheBaselineInEveryFace) {
    for (const FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Display}) {
        SCOPED_TRACE(static_cast<int>(face));
        const FontMetrics metrics = glyphs().metrics(face, 40);
        EXPECT_GT(metrics.ascent, 20);
        EXPECT_GT(metrics.descent, 0);
        EXPECT_GE(metrics.lineHeight, metrics.ascent + metrics.descent - 1);

        const auto han = glyphs().glyph(face, 40, U'成');
        ASSERT_TRUE(han);
        EXPECT_GT(han->advance, 30);
        EXPECT_GT(han->image.width, 20);
        EXPECT_LE(han->bearingY, metrics.ascent);
        EXPECT_GT(han->bearingY, 20);
        EXPECT_GT(inkedPixels(han->image), 100);

        // "g" reaches below the baseline: its top is above it by less than its height.
        const auto g = glyphs().glyph(face, 40, U'g');
        ASSERT_TRUE(g);
        EXPECT_LT(g->bearingY, g->image.height);
    }
}

TEST_F(SdlGlyphSourceTest, BoldIsHeavierAndLargerSizesAreLarger) {
    const auto regular = glyphs().glyph(FontFace::Regular, 40, U'国');
    const auto bold = glyphs().glyph(FontFace::Bold, 40, U'国');
    const auto large = glyphs().glyph(FontFace::Regular, 80, U'国');
    ASSERT_TRUE(regular && bold && large);
    // Integer ratios: at least a tenth more ink for bold, and for twice the size more than 1.8
    // times the height, which leaves room for rounding. A regular height of 35 asks for more than
    // 63.
    EXPECT_GT(inkedPixels(bold->image), inkedPixels(regular->image) * 11 / 10);
    EXPECT_GT(large->image.height, regular->image.height * 18 / 10);
}

TEST_F(SdlGlyphSourceTest, GivesASpaceItsAdvanceAndNothingForCharactersNoFontHas) {
    const auto space = glyphs().glyph(FontFace::Regular, 30, U' ');
    ASSERT_TRUE(space);
    EXPECT_GT(space->advance, 0);
    // A space is a glyph with an advance and no pixels, unlike a character that no font has, which
    // gives no glyph at all.
    EXPECT_TRUE(space->image.empty());
    EXPECT_FALSE(glyphs().glyph(FontFace::Regular, 30, U'\U000F0000')) << "a private-use character";
    EXPECT_TRUE(glyphs().glyph(FontFace::Regular, 0, U'a')) << "a size of nothing is taken as the smallest";
}

} // namespace
} // namespace mirvo
