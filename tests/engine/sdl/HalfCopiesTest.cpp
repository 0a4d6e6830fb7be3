/*
 * Follows a picture's half-size copy from bytes to screen: the chunk that records the picture's
 * own size, the texture cache's choice between copy and picture, and the tool that bakes copies
 * into a folder. The helpers paint small images, encode them with the real SDL codec and write
 * them to disk, so that each test decodes files as a running program would. A copy is made in two
 * steps: an ordinary PNG first, then the same bytes with the size chunk added. The loading tests
 * swap the real codec into the fake platform and tell by red value and width which file was used.
 */
#include "engine/HalfCopies.h"

#include "BuildPaths.h"
#include "engine/FakePlatform.h"
#include "engine/MissingAssets.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlImageCodec.h"
#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace mirvo {
namespace {

namespace fs = std::filesystem;

// Gives the whole file as bytes, or an empty vector when it can't be opened. The extra parentheses
// around the first iterator keep the line from being parsed as a function declaration.
std::vector<std::byte> bytesOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// anything reads it. An empty span still leaves a file of no bytes, which is how the atlas's plist
// is made below.
void writeBytes(const fs::path& file, std::span<const std::byte> bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A picture whose pixels vary across it, so that a shrink of it shows how it was made; `seed` tells two apart.
Image pattern(int width, int height, int seed) {
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap at 256: with seed 3, x = 40 gives 283, stored as 27. Alpha stays
            // between 128 and 255, so no pixel is fully transparent and its colour counts in a
            // shrink.
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 5 + x * seed),
                                 static_cast<std::uint8_t>((x ^ y) + seed),
                                 static_cast<std::uint8_t>(128 + (x + y) % 128)});
        }
    }
    return image;
}

Image plain(int width, int height, std::uint8_t red) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {red, 40, 90, 255});
    }
    return image;
}

// Returns void because ASSERT_TRUE needs it; a failed write ends only this helper, is recorded as
// a failure, and the calling test goes on.
void writePicture(const SdlImageCodec& codec, const fs::path& file, const Image& image) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(codec.writePng(image, file.string()));
}

/// A half copy of the given pixels that says the picture's own size is `own`.
void writeCopy(const SdlImageCodec& codec, const fs::path& file, const Image& image, half::OwnSize own) {
    writePicture(codec, file, image);
    // The PNG just written is read back in full before the same file is overwritten, so the copy
    // differs from it only by the added size.
    writeBytes(file, half::withOwnSize(bytesOf(file), own));
}

// The size put in, 7 × 5, differs on purpose from the 3 × 2 pixels, so a reader that took it from
// the PNG's header would be caught.
TEST(HalfCopies, TheOwnSizeIsReadBackOnlyFromAWholeChunkOfAPng) {
    const SdlImageCodec codec;
    const test::TemporaryDirectory folder;
    writePicture(codec, folder.path() / "a.png", plain(3, 2, 10));
    const auto png = bytesOf(folder.path() / "a.png");
    EXPECT_FALSE(half::ownSize(png)) << "a plain picture carries no own size";
    auto copy = half::withOwnSize(png, {7, 5});
    ASSERT_FALSE(copy.empty());
    const auto own = half::ownSize(copy);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width, 7);
    EXPECT_EQ(own->height, 5);
    const auto decoded = codec.decode(copy);
    ASSERT_TRUE(decoded) << "decoders pass over the chunk";
    EXPECT_EQ(decoded->pixels, plain(3, 2, 10).pixels);
    copy[45] ^= std::byte{1}; // inside the width
    EXPECT_FALSE(half::ownSize(copy)) << "a damaged chunk is not believed";
    const std::string text = "not a picture at all, but long enough to be one";
    EXPECT_TRUE(half::withOwnSize(std::as_bytes(std::span(text.data(), text.size())), {7, 5}).empty());
    EXPECT_EQ(half::copyName("Background/sky.png"), "Background/sky.half.png");
    // A copy has no copy name of its own, so a folder that already holds copies doesn't lead to
    // copies of copies.
    EXPECT_EQ(half::copyName("Background/sky.half.png"), "");
    EXPECT_EQ(half::copyName("Background/sky.jpg"), "");
}

/// The loader over a folder of assets and one of downloads, decoding real PNGs.
class HalfCopyLoading : public ::testing::Test {
protected:
    // Changes only the image codec of the current backend and leaves its other entries alone. Both
    // members exist by the time this body runs.
    HalfCopyLoading() {
        Backend backend = platform();
        backend.images = &codec;
        setPlatform(backend);
    }
    // The body runs before the members are destroyed, so the backend stops pointing at `codec`
    // while that still exists.
    ~HalfCopyLoading() override {
        Backend backend = platform();
        backend.images = &fake.images;
        setPlatform(backend);
    }

    testing::FakePlatform fake;
    SdlImageCodec codec;
};

// The red value names the source of the pixels: 10 for the packaged picture, 200 for its copy, 90
// for the download. The width names the scale: 300 × 0.75 is 225, and 300 × 0.5 is 150 whether the
// pixels came from a copy or from shrinking the picture.
TEST_F(HalfCopyLoading, TheCopyIsDecodedAtHalfScaleOnlyWhenItBelongsToThePictureAndHoldsWhatItShould) {
    const Image own = plain(300, 200, 10);
    const Image copy = plain(150, 100, 200);
    const Image downloaded = plain(300, 200, 90);
    struct Case {
        const char* what;
        float scale;
        /// What lies in the folders besides the picture itself in the assets.
        enum { Copy, NoCopy, CopyWithoutSize, CopyOfAnotherSize, Downloaded } setting;
        std::uint8_t red; ///< of the pixels loaded
        int pixelWidth;
    };
    const Case cases[] = {
        {"the copy at half scale", 0.5f, Case::Copy, 200, 150},
        {"the picture at another scale", 0.75f, Case::Copy, 10, 225},
        {"the picture at full scale", 1.0f, Case::Copy, 10, 300},
        {"the picture shrunk when the copy is missing", 0.5f, Case::NoCopy, 10, 150},
        {"the picture when the copy does not say its size", 0.5f, Case::CopyWithoutSize, 10, 150},
        {"the picture when the copy is of another size", 0.5f, Case::CopyOfAnotherSize, 10, 150},
        {"a downloaded picture over the packaged one and its copy", 0.5f, Case::Downloaded, 90, 150},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own, since the cache keeps what it loaded.
        const std::string name = "Pics/sky" + std::to_string(++number) + ".png";
        writePicture(codec, fake.assets / name, own);
        const fs::path copyFile = fake.assets / half::copyName(name);
        switch (c.setting) {
        case Case::Copy:
        case Case::Downloaded:
            writeCopy(codec, copyFile, copy, {300, 200});
            break;
        case Case::CopyWithoutSize:
            writePicture(codec, copyFile, copy);
            break;
        case Case::CopyOfAnotherSize:
            // The chunk names the right picture size, but half of 300 × 200 is 150 × 100, not 100
            // × 100. So the recorded size alone must not be enough to accept a copy.
            writeCopy(codec, copyFile, plain(100, 100, 200), {300, 200});
            break;
        case Case::NoCopy:
            break;
        }
        if (c.setting == Case::Downloaded) {
            writePicture(codec, fake.writable / name, downloaded);
        }
        TextureCache& cache = *TextureCache::getInstance();
        // The cache is one shared instance that keeps its scale from case to case, so each case
        // sets the scale before asking for its picture.
        cache.setDrawnScale(c.scale);
        const TextureRef texture = cache.texture(name);
        ASSERT_TRUE(texture);
        // The fake texture keeps the image it was made from, which lets the test look at the
        // loaded pixels without a renderer.
        const auto* pixels = dynamic_cast<const testing::FakeTexture*>(texture.get());
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(texture->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(texture->width(), 300) << "sprites measure the picture in its own pixels";
        EXPECT_EQ(texture->height(), 200);
        ASSERT_FALSE(pixels->image.pixels.empty());
        EXPECT_EQ(pixels->image.pixels[0], c.red);
        EXPECT_TRUE(missingAssets().empty());
    }
}

/// The build's tool that bakes the copies, run over a folder of its own.
int halve(const fs::path& folder) {
    // The quotes keep a path with spaces as one argument. The tool's normal output is dropped,
    // while its error output still reaches the test log.
    const std::string command = "'" + test::binDir() + "/mirvo-halve' '" + folder.string() + "' >/dev/null";
    return std::system(command.c_str());
}

// The sizes sit around the limit for a copy: 257 × 301 gets one and 255 × 200 does not, and one
// long side is enough, as 400 × 40 shows. An atlas with its plist is copied like any picture,
// while the folder whose name starts with a dot is passed over.
TEST(HalvePictures, CopiesEachLargePictureAsTheLoaderShrinksItAndKeepsTheCopiesInStep) {
    const SdlImageCodec codec;
    const test::TemporaryDirectory folder;
    const fs::path assets = folder.path();
    writePicture(codec, assets / "Background/even.png", pattern(300, 260, 3));
    writePicture(codec, assets / "Background/odd.png", pattern(257, 301, 5));
    writePicture(codec, assets / "Background/wide.png", pattern(400, 40, 9));
    writePicture(codec, assets / "Icons/small.png", pattern(255, 200, 1));
    writePicture(codec, assets / "Effect/atlas.png", pattern(300, 300, 2));
    writeBytes(assets / "Effect/atlas.plist", {});
    writePicture(codec, assets / ".bake-art/cache/x.png", pattern(300, 300, 4));
    ASSERT_EQ(halve(assets), 0);

    // Shrinks the picture as it is now on disk and compares the result with the copy, so after a
    // second run it also proves that an old copy was replaced.
    const auto expectCopy = [&](const char* picture) {
        SCOPED_TRACE(picture);
        const auto file = bytesOf(assets / picture);
        int width = 0;
        int height = 0;
        // `width` and `height` are filled with the picture's own size before shrinking, which is
        // what the copy's chunk must say.
        const auto shrunk = codec.decodeShrunk(file, half::kScale, width, height);
        ASSERT_TRUE(shrunk);
        const auto copy = bytesOf(assets / half::copyName(picture));
        const auto own = half::ownSize(copy);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->width, width);
        EXPECT_EQ(own->height, height);
        const auto decoded = codec.decode(copy);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, shrunk->width);
        EXPECT_EQ(decoded->height, shrunk->height);
        EXPECT_TRUE(decoded->pixels == shrunk->pixels) << "the copy holds the very pixels the loader would make";
    };
    expectCopy("Background/even.png");
    expectCopy("Background/odd.png");
    expectCopy("Background/wide.png");
    expectCopy("Effect/atlas.png");
    EXPECT_FALSE(fs::exists(assets / "Icons/small.half.png"));
    EXPECT_FALSE(fs::exists(assets / ".bake-art/cache/x.half.png"));

    // A picture baked again is copied again; one that went, or became too small, takes its copy along.
    writePicture(codec, assets / "Background/odd.png", pattern(320, 290, 11));
    fs::remove(assets / "Background/even.png");
    writePicture(codec, assets / "Background/wide.png", pattern(200, 40, 9));
    // This run starts with the first run's copies in place, so it must tell them from pictures and
    // remove those whose picture is gone or, at 200 × 40, no longer large enough.
    ASSERT_EQ(halve(assets), 0);
    expectCopy("Background/odd.png");
    EXPECT_FALSE(fs::exists(assets / "Background/even.half.png"));
    EXPECT_FALSE(fs::exists(assets / "Background/wide.half.png"));
}

} // namespace
} // namespace mirvo
