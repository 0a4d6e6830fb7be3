/*
 * Computes the MD5 digest of a file or a text. Both static entry points feed a fresh object
 * through Update and end with Final, which pads the message and prints the state as text. Update
 * gathers bytes in m_buffer until 64 are there and hands each full block to Transform, which folds
 * it into m_state. m_count holds the message length and also tells how far m_buffer is filled, so
 * the two must change together.
 */
#include "tables/MD5Checksum.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>
#include <memory>

namespace mirvo {

namespace {

// How far each step rotates, one row a round; the steps of a round go through its four amounts in
// turn.
constexpr int S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr int S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr int S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr int S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// Lets unique_ptr close the file on every way out of GetMD5. It is not called for a null pointer,
// so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string CMD5Checksum::GetMD5(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return {};
    }
    CMD5Checksum checksum;
    unsigned char block[1024];
    std::size_t read = 0;
    // The last block is mostly a short one, so Update gets the count read, not the block size. An
    // empty file skips the loop and still gives 32 digits, unlike one that cannot be opened.
    while ((read = std::fread(block, 1, sizeof block, file.get())) > 0) {
        checksum.Update(block, read);
    }
    return checksum.Final();
}

std::string CMD5Checksum::GetMD5OfString(std::string text) {
    CMD5Checksum checksum;
    checksum.Update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return checksum.Final();
}

// The starting words that MD5 prescribes. The counters start at zero in the class, which Update
// needs to find the buffer empty.
CMD5Checksum::CMD5Checksum() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

// The count must lie between 1 and 31, as a shift by 32 is undefined; the amounts above run from 4
// to 23. The word is unsigned so that the right shift brings in zeros.
std::uint32_t CMD5Checksum::RotateLeft(std::uint32_t word, int count) {
    return (word << count) | (word >> (32 - count));
}

// A step of the first round, which changes only a. The mix takes the bit of c where b has a 1 and
// the bit of d where b has a 0. The sums are meant to wrap at 32 bits.
void CMD5Checksum::FF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                      std::uint32_t t) {
    a = b + RotateLeft(a + ((b & c) | (~b & d)) + x + t, s);
}

// As FF, but d chooses: the bit of b where d has a 1, the bit of c where it has a 0.
void CMD5Checksum::GG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                      std::uint32_t t) {
    a = b + RotateLeft(a + ((b & d) | (c & ~d)) + x + t, s);
}

void CMD5Checksum::HH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                      std::uint32_t t) {
    a = b + RotateLeft(a + (b ^ c ^ d) + x + t, s);
}

void CMD5Checksum::II(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                      std::uint32_t t) {
    a = b + RotateLeft(a + (c ^ (b | ~d)) + x + t, s);
}

// The count is in bytes and must be a multiple of 4. The lowest byte comes first whatever the
// machine's own order: 01 02 00 00 gives 0x201. Each byte is widened before its shift, so that the
// top one cannot run into a sign bit.
void CMD5Checksum::ByteToDWord(std::uint32_t* output, const unsigned char* input, unsigned count) {
    for (unsigned i = 0, j = 0; j < count; ++i, j += 4) {
        output[i] = static_cast<std::uint32_t>(input[j]) | (static_cast<std::uint32_t>(input[j + 1]) << 8) |
                    (static_cast<std::uint32_t>(input[j + 2]) << 16) | (static_cast<std::uint32_t>(input[j + 3]) << 24);
    }
}

void CMD5Checksum::DWordToByte(unsigned char* output, const std::uint32_t* input, unsigned count) {
    for (unsigned i = 0, j = 0; j < count; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

void CMD5Checksum::Transform(const unsigned char block[64]) {
    // The rounds work on copies, because the old state is still needed for the sums at the end.
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    std::uint32_t x[16];
    ByteToDWord(x, block, 64);

    // The four words change places from call to call, so each step overwrites another one and
    // builds on the word just written. The calls cannot be reordered.
    FF(a, b, c, d, x[0], S11, 0xd76aa478);
    FF(d, a, b, c, x[1], S12, 0xe8c7b756);
    FF(c, d, a, b, x[2], S13, 0x242070db);
    FF(b, c, d, a, x[3], S14, 0xc1bdceee);
    FF(a, b, c, d, x[4], S11, 0xf57c0faf);
    FF(d, a, b, c, x[5], S12, 0x4787c62a);
    FF(c, d, a, b, x[6], S13, 0xa8304613);
    FF(b, c, d, a, x[7], S14, 0xfd469501);
    FF(a, b, c, d, x[8], S11, 0x698098d8);
    FF(d, a, b, c, x[9], S12, 0x8b44f7af);
    FF(c, d, a, b, x[10], S13, 0xffff5bb1);
    FF(b, c, d, a, x[11], S14, 0x895cd7be);
    FF(a, b, c, d, x[12], S11, 0x6b901122);
    FF(d, a, b, c, x[13], S12, 0xfd987193);
    FF(c, d, a, b, x[14], S13, 0xa679438e);
    FF(b, c, d, a, x[15], S14, 0x49b40821);

    // Each later round reads the same 16 words in another order: here the index goes up by 5
    // modulo 16, then by 3, then by 7.
    GG(a, b, c, d, x[1], S21, 0xf61e2562);
    GG(d, a, b, c, x[6], S22, 0xc040b340);
    GG(c, d, a, b, x[11], S23, 0x265e5a51);
    GG(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], S21, 0xd62f105d);
    GG(d, a, b, c, x[10], S22, 0x02441453);
    GG(c, d, a, b, x[15], S23, 0xd8a1e681);
    GG(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], S21, 0x21e1cde6);
    GG(d, a, b, c, x[14], S22, 0xc33707d6);
    GG(c, d, a, b, x[3], S23, 0xf4d50d87);
    GG(b, c, d, a, x[8], S24, 0x455a14ed);
    GG(a, b, c, d, x[13], S21, 0xa9e3e905);
    GG(d, a, b, c, x[2], S22, 0xfcefa3f8);
    GG(c, d, a, b, x[7], S23, 0x676f02d9);
    GG(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    HH(a, b, c, d, x[5], S31, 0xfffa3942);
    HH(d, a, b, c, x[8], S32, 0x8771f681);
    HH(c, d, a, b, x[11], S33, 0x6d9d6122);
    HH(b, c, d, a, x[14], S34, 0xfde5380c);
    HH(a, b, c, d, x[1], S31, 0xa4beea44);
    HH(d, a, b, c, x[4], S32, 0x4bdecfa9);
    HH(c, d, a, b, x[7], S33, 0xf6bb4b60);
    HH(b, c, d, a, x[10], S34, 0xbebfbc70);
    HH(a, b, c, d, x[13], S31, 0x289b7ec6);
    HH(d, a, b, c, x[0], S32, 0xeaa127fa);
    HH(c, d, a, b, x[3], S33, 0xd4ef3085);
    HH(b, c, d, a, x[6], S34, 0x04881d05);
    HH(a, b, c, d, x[9], S31, 0xd9d4d039);
    HH(d, a, b, c, x[12], S32, 0xe6db99e5);
    HH(c, d, a, b, x[15], S33, 0x1fa27cf8);
    HH(b, c, d, a, x[2], S34, 0xc4ac5665);

    II(a, b, c, d, x[0], S41, 0xf4292244);
    II(d, a, b, c, x[7], S42, 0x432aff97);
    II(c, d, a, b, x[14], S43, 0xab9423a7);
    II(b, c, d, a, x[5], S44, 0xfc93a039);
    II(a, b, c, d, x[12], S41, 0x655b59c3);
    II(d, a, b, c, x[3], S42, 0x8f0ccc92);
    II(c, d, a, b, x[10], S43, 0xffeff47d);
    II(b, c, d, a, x[1], S44, 0x85845dd1);
    II(a, b, c, d, x[8], S41, 0x6fa87e4f);
    II(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    II(c, d, a, b, x[6], S43, 0xa3014314);
    II(b, c, d, a, x[13], S44, 0x4e0811a1);
    II(a, b, c, d, x[4], S41, 0xf7537e82);
    II(d, a, b, c, x[11], S42, 0xbd3af235);
    II(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    II(b, c, d, a, x[9], S44, 0xeb86d391);

    // Adding to the old state, not replacing it, ties each block to all those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMD5Checksum::Update(const unsigned char* input, unsigned long length) {
    // Bits to bytes, modulo 64: the bytes already waiting in m_buffer. This must be read before
    // the count goes up.
    unsigned index = (m_count[0] >> 3) & 0x3F;
    const auto bits = static_cast<std::uint64_t>(length) << 3;
    const auto low = static_cast<std::uint32_t>(bits);
    m_count[0] += low;
    // An unsigned sum smaller than what was added has wrapped, so one is carried into the high
    // word.
    if (m_count[0] < low) {
        ++m_count[1];
    }
    m_count[1] += static_cast<std::uint32_t>(bits >> 32);

    const unsigned partLength = 64 - index;
    unsigned long i = 0;
    // With 60 bytes waiting and 10 new ones, 4 complete the block and the other 6 go to the start
    // of the buffer.
    if (length >= partLength) {
        std::copy(input, input + partLength, m_buffer + index);
        Transform(m_buffer);
        for (i = partLength; i + 63 < length; i += 64) {
            Transform(input + i);
        }
        index = 0;
    }
    // Keeps the rest, always less than a block, for the next call. If no block was filled, i is
    // still 0 and the bytes go behind those waiting.
    std::copy(input + i, input + length, m_buffer + index);
}

std::string CMD5Checksum::Final() {
    unsigned char bits[8];
    // The length is saved before the padding, since Update counts the padding too.
    DWordToByte(bits, m_count, 8);

    const unsigned index = (m_count[0] >> 3) & 0x3f;
    // Pads to 8 bytes short of a full block: 3 waiting bytes take 53 more, while 60 take 60 and
    // run into a second block. The result is 1 to 64, so at least the 0x80 byte goes in and the
    // array is long enough.
    const unsigned padLength = index < 56 ? 56 - index : 120 - index;
    static constexpr unsigned char padding[64] = {0x80};
    Update(padding, padLength);
    // These 8 bytes fill the last block exactly, so Transform runs now and m_state is complete
    // when it is read below.
    Update(bits, 8);

    unsigned char digest[16];
    DWordToByte(digest, m_state, 16);
    std::string text;
    for (const unsigned char byte : digest) {
        const std::string piece = fmt::format("{:02x}", byte);
        if (piece.size() != 2) {
            spdlog::error("CMD5Checksum: a digest byte gave {} digits", piece.size());
        }
        text += piece;
    }
    if (text.size() != 32) {
        spdlog::error("CMD5Checksum: the digest has {} digits", text.size());
    }
    return text;
}

} // namespace mirvo
