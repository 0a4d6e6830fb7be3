#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo::half {

// A large picture is baked with a copy of half its size beside it, shrunk by the same stretch as the loader
// shrinks the picture for a window of half the design's size: such a window decodes a quarter of the pixels and
// gets the same ones. An atlas is shrunk whole there as any picture is, and its frames are cut from it at the
// same scale, so it has its copy too: the effect atlases, of up to 18 MB decoded, are the largest that a scene
// decodes. The copy is a PNG that carries the picture's own size in a chunk of its own,
// since sprites measure a picture in its own pixels and half a side does not tell an odd side from an even one.

/// The one window scale that the copies are for.
constexpr float kScale = 0.5f;
/// Pictures smaller than this on their longer side decode quickly enough as they are, and have no copy.
constexpr int kLeastSide = 256;

struct OwnSize {
    int width = 0;
    int height = 0;
};

/// "Background/sky.png" gives "Background/sky.half.png"; a name that is no PNG gives an empty name.
std::string copyName(std::string_view picture);
bool isCopyName(std::string_view name);

/// The size in a PNG file's header; nullopt for anything that is not a PNG.
std::optional<OwnSize> pngSize(std::span<const std::byte> file);
/// The PNG with the picture's own size written into it; empty when `png` is no PNG.
std::vector<std::byte> withOwnSize(std::span<const std::byte> png, OwnSize own);
/// The own size that withOwnSize() wrote, when the file is a copy whose chunk is whole.
std::optional<OwnSize> ownSize(std::span<const std::byte> copy);

} // namespace mirvo::half
