/*
 * Records what the engine draws and supplies it with simple glyphs, pictures and temporary
 * folders. The renderer keeps the calls made into a target and repeats them when that target is
 * drawn onto the window, so a test sees the same calls whether the engine drew directly or through
 * a target. FakePlatform points FileUtils at its folders and installs pointers to its own members
 * as the platform, which is why its destructor ends the singletons before those members go.
 */
#include "FakePlatform.h"

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/MissingAssets.h"
#include "engine/Platform.h"
#include "engine/Singleton.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mirvo::testing {

TextureRef FakeRenderer::createTexture(const Image& image) {
    ++texturesCreated;
    return std::make_shared<FakeTexture>(image.width, image.height, image);
}

TextureRef FakeRenderer::createTarget(int width, int height) {
    return std::make_shared<FakeTexture>(width, height,
                                         Image{width, height, std::vector<std::uint8_t>(width * height * 4)});
}

void FakeRenderer::clear(Color4B colour) {
    if (!m_target) {
        frame.clear();
        m_presented = false;
        clears.push_back(colour);
        return;
    }
    // Clearing a target forgets the calls drawn into it. The serial is stored because the map is
    // keyed by address, and a later texture may be given the address of a target that is gone.
    m_drawnInto[m_target] = {m_target->serial(), {}};
    auto* target = static_cast<FakeTexture*>(m_target);
    for (std::size_t i = 0; i + 3 < target->image.pixels.size(); i += 4) {
        target->image.pixels[i] = colour.r;
        target->image.pixels[i + 1] = colour.g;
        target->image.pixels[i + 2] = colour.b;
        target->image.pixels[i + 3] = colour.a;
    }
}

void FakeRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                 BlendMode blend) {
    if (!m_target && m_presented) {
        // A frame that copies a picture over the whole window need not clear it first.
        frame.clear();
        m_presented = false;
    }
    if (const auto drawn = m_drawnInto.find(texture);
        !m_target && drawn != m_drawnInto.end() && drawn->second.first == texture->serial()) {
        // A target copied onto the window stands for what was drawn into it.
        ++targetsCopied;
        // The repeated calls keep their own vertices, blend and clip. The copying call itself is
        // not recorded.
        for (DrawCall call : drawn->second.second) {
            call.target = nullptr;
            frame.push_back(std::move(call));
        }
        return;
    }
    frame.push_back(
        {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, blend, m_clip, m_target});
    if (!m_target) {
        return;
    }
    ++drawsIntoTargets;
    // A target that was not cleared first gets an empty entry with serial 0 here, and its calls
    // are kept only if that matches.
    if (auto& drawn = m_drawnInto[m_target]; drawn.first == m_target->serial()) {
        drawn.second.push_back(frame.back());
    }
    // Into a target, each quad's bounding box is filled with its first vertex's colour, enough to see what lands where.
    auto* target = static_cast<FakeTexture*>(m_target);
    // Vertices are taken four at a time as quads; the indices, clip and blend mode play no part in
    // the pixels.
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        float left = vertices[q].position.x, right = left, top = vertices[q].position.y, bottom = top;
        for (std::size_t k = q; k < q + 4; ++k) {
            left = std::min(left, vertices[k].position.x);
            right = std::max(right, vertices[k].position.x);
            top = std::min(top, vertices[k].position.y);
            bottom = std::max(bottom, vertices[k].position.y);
        }
        const Color4B c = vertices[q].color;
        // Limited to the target, with the lower edge left out: a box from 2 to 5 fills rows 2, 3
        // and 4.
        for (int y = std::max(0, static_cast<int>(top)); y < std::min(target->height(), static_cast<int>(bottom));
             ++y) {
            for (int x = std::max(0, static_cast<int>(left)); x < std::min(target->width(), static_cast<int>(right));
                 ++x) {
                std::uint8_t* pixel = &target->image.pixels[(y * target->width() + x) * 4];
                pixel[0] = c.r;
                pixel[1] = c.g;
                pixel[2] = c.b;
                pixel[3] = c.a;
            }
        }
    }
}

Image FakeRenderer::readPixels() {
    // Pixels are kept for targets. The window has none, so reading it gives zeroes in the size of
    // the output.
    if (m_target) {
        return static_cast<FakeTexture*>(m_target)->image;
    }
    const int width = static_cast<int>(output.width);
    const int height = static_cast<int>(output.height);
    return Image{width, height, std::vector<std::uint8_t>(width * height * 4)};
}

FontMetrics FakeGlyphSource::metrics(FontFace, int pixelSize) {
    // Size 20 gives 16, 4 and 20. Integer division drops fractions, so size 24 gives 19, 4 and 24.
    return {pixelSize * 8 / 10, pixelSize * 2 / 10, pixelSize};
}

std::optional<Glyph> FakeGlyphSource::glyph(FontFace, int pixelSize, char32_t character) {
    ++glyphRequests;
    if (character == 1) {
        return std::nullopt;
    }
    // The same rule as in advance(), so that text measured without drawing is as wide as text
    // drawn.
    const int width = character < 0x80 ? pixelSize / 2 : pixelSize;
    const int height = pixelSize * 8 / 10;
    Glyph glyph;
    glyph.image = Image{width, height, std::vector<std::uint8_t>(width * height * 4, 255)};
    glyph.bearingX = 0;
    glyph.bearingY = height;
    glyph.advance = width;
    return glyph;
}

std::optional<int> FakeGlyphSource::advance(FontFace, int pixelSize, char32_t character) {
    if (character == 1) {
        return std::nullopt;
    }
    return character < 0x80 ? pixelSize / 2 : pixelSize;
}

std::optional<Image> FakeImageCodec::decode(std::span<const std::byte> file) const {
    std::string text(reinterpret_cast<const char*>(file.data()), file.size());
    std::istringstream in(text);
    std::string magic;
    int width = 0, height = 0;
    // "PIC 8 4" becomes 8 by 4 pixels; another first word, a missing number or a size of zero or
    // less counts as undecodable.
    if (!(in >> magic >> width >> height) || magic != "PIC" || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return Image{width, height, std::vector<std::uint8_t>(width * height * 4, 255)};
}

Image FakeImageCodec::resized(const Image& image, int width, int height) const {
    Image result{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division picks the source pixel: shrinking a width of 4 to 2 takes columns 0
            // and 2.
            const int fromX = x * image.width / width;
            const int fromY = y * image.height / height;
            std::copy_n(&image.pixels[(static_cast<std::size_t>(fromY) * image.width + fromX) * 4], 4,
                        &result.pixels[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
    }
    return result;
}

bool FakeImageCodec::writePng(const Image& image, const std::string& path) const {
    // Nothing goes to disk, and a second picture for the same path replaces the first.
    written[path] = image;
    return true;
}

FakePlatform::FakePlatform() {
    static std::atomic<int> counter{0};
    // The process number keeps test programs running side by side apart, and the counter does so
    // for platforms within one program.
    const auto base = std::filesystem::temp_directory_path() /
                      ("mirvo-engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    assets = base / "assets";
    writable = base / "data";
    std::filesystem::create_directories(assets);
    FileUtils::getInstance()->setAssetsPath(assets);
    FileUtils::getInstance()->setWritablePath(writable);
    Backend backend;
    backend.renderer = &renderer;
    backend.images = &images;
    backend.glyphs = &glyphs;
    backend.textInput = &textInput;
    backend.clipboard = &clipboard;
    setPlatform(backend);
    clearMissingAssets();
}

FakePlatform::~FakePlatform() {
    // Comes first, while the renderer and the other members that the singletons may still use are
    // installed and alive.
    destroySingletons();
    setPlatform(Backend{});
    clearMissingAssets();
    std::error_code error;
    // The parent folder holds both assets and writable. With the error code passed in, a failed
    // removal is not thrown out of the destructor.
    std::filesystem::remove_all(assets.parent_path(), error);
}

void FakePlatform::addPicture(const std::string& name, int width, int height) {
    addFile(name, "PIC " + std::to_string(width) + " " + std::to_string(height));
}

void FakePlatform::addFile(const std::string& name, const std::string& content) {
    const auto path = assets / name;
    // A name may contain folders, as in "lists/servers.txt".
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace mirvo::testing
