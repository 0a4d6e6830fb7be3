/*
 * Names the half-size copy of a PNG, and writes and reads the chunk in which the copy carries the
 * full picture's size. withOwnSize() puts that chunk directly behind the header chunk, at byte 33,
 * and ownSize() looks for it at that one place, so the two must change together. Both begin with
 * startsAsPng(), whose length check makes the fixed offsets into the header readable.
 */
#include "engine/HalfCopies.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace mirvo::half {
namespace {

constexpr std::string_view kPng = ".png";
constexpr std::string_view kCopy = ".half.png";
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
/// The signature, then the header chunk: its length, its type, 13 bytes and its check.
constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
/// Ancillary, private, and safe to copy: any decoder passes over it.
constexpr std::array<std::uint8_t, 4> kOwnSizeType{'o', 'r', 'S', 'z'};
constexpr std::size_t kOwnSizeLength = 8;
constexpr std::size_t kOwnSizeChunk = 4 + 4 + kOwnSizeLength + 4;

// Reads four bytes, the highest first, as PNG stores its numbers: 00 00 01 02 gives 258. The
// caller makes sure that at + 4 bytes exist.
std::uint32_t readBig(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

void writeBig(std::vector<std::byte>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::byte>(value >> shift & 0xff));
    }
}

/// The check of a PNG chunk over its type and data.
std::uint32_t crc(std::span<const std::byte> bytes) {
    std::uint32_t value = 0xffffffffu;
    for (const std::byte b : bytes) {
        value ^= static_cast<std::uint8_t>(b);
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is mixed in only when the bit shifted out was 1.
            value = (value >> 1) ^ (0xedb88320u & (0u - (value & 1u)));
        }
    }
    return value ^ 0xffffffffu;
}

bool startsAsPng(std::span<const std::byte> file) {
    return file.size() >= kHeaderEnd && std::memcmp(file.data(), kSignature.data(), kSignature.size()) == 0 &&
           std::memcmp(file.data() + 12, "IHDR", 4) == 0;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

std::string copyName(std::string_view picture) {
    // A copy's name ends in ".png" too, so it is turned away here: "a.half.png" gives an empty
    // name and not "a.half.half.png".
    if (!endsWith(picture, kPng) || endsWith(picture, kCopy)) {
        return {};
    }
    return std::string(picture.substr(0, picture.size() - kPng.size())) + std::string(kCopy);
}

bool isCopyName(std::string_view name) {
    return endsWith(name, kCopy);
}

std::optional<OwnSize> pngSize(std::span<const std::byte> file) {
    if (!startsAsPng(file)) {
        return std::nullopt;
    }
    // The width follows 8 bytes of signature, 4 of length and 4 of type, hence 16; the height
    // comes 4 bytes later.
    return OwnSize{static_cast<int>(readBig(file, 16)), static_cast<int>(readBig(file, 20))};
}

std::vector<std::byte> withOwnSize(std::span<const std::byte> png, OwnSize own) {
    if (!startsAsPng(png) || own.width <= 0 || own.height <= 0) {
        return {};
    }
    std::vector<std::byte> copy(png.begin(), png.begin() + kHeaderEnd);
    copy.reserve(png.size() + kOwnSizeChunk);
    writeBig(copy, kOwnSizeLength);
    // The check covers the type and data but not the length, so the place where the type begins is
    // kept.
    const std::size_t typeAt = copy.size();
    for (const std::uint8_t c : kOwnSizeType) {
        copy.push_back(static_cast<std::byte>(c));
    }
    writeBig(copy, static_cast<std::uint32_t>(own.width));
    writeBig(copy, static_cast<std::uint32_t>(own.height));
    // The check is worked out in full before writeBig() appends anything, so the span over the
    // vector is no longer in use when the vector grows.
    writeBig(copy, crc(std::span(copy).subspan(typeAt)));
    copy.insert(copy.end(), png.begin() + kHeaderEnd, png.end());
    return copy;
}

std::optional<OwnSize> ownSize(std::span<const std::byte> copy) {
    // The chunk takes 20 bytes, so a file under 53 bytes cannot hold it. From byte 33 come the
    // length, the type at 37, the sizes at 41 and 45 and the check at 49.
    if (!startsAsPng(copy) || copy.size() < kHeaderEnd + kOwnSizeChunk || readBig(copy, kHeaderEnd) != kOwnSizeLength ||
        std::memcmp(copy.data() + kHeaderEnd + 4, kOwnSizeType.data(), kOwnSizeType.size()) != 0) {
        return std::nullopt;
    }
    const auto checked = copy.subspan(kHeaderEnd + 4, 4 + kOwnSizeLength);
    if (crc(checked) != readBig(copy, kHeaderEnd + 8 + kOwnSizeLength)) {
        return std::nullopt;
    }
    const OwnSize own{static_cast<int>(readBig(copy, kHeaderEnd + 8)),
                      static_cast<int>(readBig(copy, kHeaderEnd + 12))};
    if (own.width <= 0 || own.height <= 0) {
        return std::nullopt;
    }
    return own;
}

} // namespace mirvo::half
