/*
 * Compares the digests of CMD5Checksum with known values along its three routes: a whole string, a
 * file, and pieces passed to Update and closed by Final. The lengths are chosen around the 64-byte
 * blocks that MD5 works in, where buffering and padding change course. All routes must agree on
 * the same bytes.
 */
#include "tables/MD5Checksum.h"

#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

TEST(MD5Checksum, MatchesTheReferenceDigests) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(CMD5Checksum::GetMD5OfString(text), digest) << text;
    }
}

// Padding takes at least 9 bytes, a marker and an 8-byte length. 55 bytes therefore just fill one
// block, while 56 need a second.
TEST(MD5Checksum, HandlesEveryBlockBoundary) {
    // Computed independently of this code, for 'a' repeated.
    const std::pair<int, std::string> cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"}, {1500, "1f48b79d54a4df476c771e928bb5e0c7"},
    };
    test::TemporaryDirectory directory;
    for (const auto& [count, digest] : cases) {
        const std::string text(static_cast<std::size_t>(count), 'a');
        EXPECT_EQ(CMD5Checksum::GetMD5OfString(text), digest) << count;
        EXPECT_EQ(CMD5Checksum::GetMD5(directory.write("file", text).string()), digest) << count;
    }
    // Fed in uneven pieces, the digest is the same.
    CMD5Checksum pieces;
    const std::string text(1500, 'a');
    // The pieces are 1, 3, 7, 15, 31, 63 bytes and so on. The first five leave 57 bytes pending,
    // so the sixth crosses a block end; the last is cut to 487.
    for (std::size_t at = 0, step = 1; at < text.size(); at += step, step = step * 2 + 1) {
        const std::size_t size = std::min(step, text.size() - at);
        pieces.Update(reinterpret_cast<const unsigned char*>(text.data() + at), size);
    }
    EXPECT_EQ(pieces.Final(), "1f48b79d54a4df476c771e928bb5e0c7");
}

// An empty file has a digest of its own, so the empty result is left to mean that the file could
// not be opened.
TEST(MD5Checksum, FilesThatCannotBeOpenedGiveNoDigest) {
    test::TemporaryDirectory directory;
    EXPECT_EQ(CMD5Checksum::GetMD5((directory.path() / "missing").string()), "");
    EXPECT_EQ(CMD5Checksum::GetMD5(directory.write("empty", "").string()), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
} // namespace mirvo
