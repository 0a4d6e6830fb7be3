#pragma once

#include "engine/Backend.h"

namespace mirvo {

/// Reads PNG and JPEG files and writes PNG files, through SDL_image.
class SdlImageCodec final : public ImageCodec {
public:
    /// Loads the decoders here, on the main thread, so that no two loader threads race to load them.
    SdlImageCodec();
    ~SdlImageCodec() override;
    SdlImageCodec(const SdlImageCodec&) = delete;
    SdlImageCodec& operator=(const SdlImageCodec&) = delete;

    std::optional<Image> decode(std::span<const std::byte> file) const override;
    std::optional<Image> decodeShrunk(std::span<const std::byte> file, float scale, int& width,
                                      int& height) const override;
    /// With SDL's own smooth stretch, the one its renderer draws a shrunk copy with.
    Image resized(const Image& image, int width, int height) const override;
    bool writePng(const Image& image, const std::string& path) const override;
};

} // namespace mirvo
