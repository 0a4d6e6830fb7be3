#include "engine/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

namespace mirvo {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Larger pictures are no asset of ours; refusing them keeps a damaged header from asking for gigabytes.
constexpr int kMaxSide = 8192;

} // namespace

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlImageCodec::~SdlImageCodec() {
    IMG_Quit();
}

namespace {

/// The file decoded into a surface of RGBA32, or null when it is no picture of ours.
SurfacePtr decodeRgba(std::span<const std::byte> file) {
    if (file.empty() || file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SurfacePtr decoded(IMG_Load_RW(stream, 1));
    if (!decoded || decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxSide || decoded->h > kMaxSide) {
        return nullptr;
    }
    // A picture that comes out of the decoder in the wanted order is not converted; one that is not is let go
    // once converted, so that a large picture is held twice at most, not three times.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) {
        return decoded;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

} // namespace

std::optional<Image> SdlImageCodec::decode(std::span<const std::byte> file) const {
    int width = 0;
    int height = 0;
    return decodeShrunk(file, 1, width, height);
}

std::optional<Image> SdlImageCodec::decodeShrunk(std::span<const std::byte> file, float scale, int& width,
                                                 int& height) const {
    const SurfacePtr rgba = decodeRgba(file);
    if (!rgba) {
        return std::nullopt;
    }
    width = rgba->w;
    height = rgba->h;
    const bool shrink = scale < 1 && (shrunkSide(width, scale) != width || shrunkSide(height, scale) != height);
    Image image;
    image.width = shrink ? shrunkSide(width, scale) : width;
    image.height = shrink ? shrunkSide(height, scale) : height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (shrink) {
        // Straight from the decoder's copy, which goes as soon as it is shrunk: the picture is never held twice at
        // its own size.
        SurfacePtr to(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                         image.width * 4, SDL_PIXELFORMAT_RGBA32));
        if (!to || SDL_SoftStretchLinear(rgba.get(), nullptr, to.get(), nullptr) != 0) {
            return std::nullopt;
        }
        return image;
    }
    const auto row = static_cast<std::size_t>(image.width) * 4;
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.pixels.data() + y * row, source + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
    }
    return image;
}

Image SdlImageCodec::resized(const Image& image, int width, int height) const {
    if (image.empty() || width <= 0 || height <= 0) {
        return {};
    }
    Image result{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    // The surfaces only borrow the pixels; neither is written by anything else meanwhile.
    SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                       image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    SurfacePtr to(
        SDL_CreateRGBSurfaceWithFormatFrom(result.pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!from || !to || SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0) {
        return {};
    }
    return result;
}

bool SdlImageCodec::writePng(const Image& image, const std::string& path) const {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return false;
    }
    // Written beside the target and renamed, so that a reader never sees half a picture.
    const std::string temporary = path + ".partial";
    if (IMG_SavePNG(surface.get(), temporary.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace mirvo
