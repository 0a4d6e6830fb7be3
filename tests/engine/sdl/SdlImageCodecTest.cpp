/*
 * Sends pictures through the SDL codec's PNG writer and decoder and expects every byte back, also
 * when several threads decode at once. Input that is no picture, and writes that can't succeed,
 * must come back as an empty result or false.
 */
#include "engine/sdl/SdlImageCodec.h"

#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>

namespace mirvo {
namespace {

std::vector<std::byte> bytesOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

TEST(SdlImageCodec, WritesAPngThatDecodesToTheSamePixelsFromManyThreads) {
    const SdlImageCodec codec;
    const test::TemporaryDirectory folder;
    Image image{3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        // The first pixel has alpha 0 but still a green of 7 and a blue of 200, so a codec that
        // dropped the colour of transparent pixels would fail here.
        image.pixels.insert(image.pixels.end(),
                            {static_cast<std::uint8_t>(40 * i), 7, 200, static_cast<std::uint8_t>(i * 50)});
    }
    const auto file = folder.path() / "shot.png";
    ASSERT_TRUE(codec.writePng(image, file.string()));
    const auto bytes = bytesOf(file);

    constexpr int kDecodes = 4;
    std::vector<std::future<std::optional<Image>>> decodes;
    decodes.reserve(kDecodes);
    for (int i = 0; i < kDecodes; ++i) {
        // Each decode runs on a thread of its own and shares `codec` and `bytes` by reference.
        // That holds even if an assertion leaves the test early, since the futures are destroyed
        // first and wait for their threads.
        decodes.push_back(std::async(std::launch::async, [&] { return codec.decode(bytes); }));
    }
    for (auto& decode : decodes) {
        const auto decoded = decode.get();
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 3);
        EXPECT_EQ(decoded->height, 2);
        EXPECT_EQ(decoded->pixels, image.pixels);
    }
}

TEST(SdlImageCodec, RefusesWhatIsNoPicture) {
    const SdlImageCodec codec;
    // Begins with the real PNG signature, so the decoder must fail on what follows and not only on
    // the first bytes.
    const std::string text = "\x89PNG\r\n\x1a\n but then nothing of a picture";
    const auto* start = reinterpret_cast<const std::byte*>(text.data());
    EXPECT_FALSE(codec.decode({start, text.size()}));
    EXPECT_FALSE(codec.decode({}));
    const test::TemporaryDirectory folder;
    EXPECT_FALSE(codec.writePng(Image{}, (folder.path() / "empty.png").string()));
    // Sixteen bytes are just right for 2 × 2 pixels, so the missing folder is what makes the write
    // fail.
    EXPECT_FALSE(
        codec.writePng(Image{2, 2, std::vector<std::uint8_t>(16)}, (folder.path() / "no/such/folder.png").string()));
}

} // namespace
} // namespace mirvo
