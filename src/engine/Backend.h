#pragma once

// What the engine needs of the platform. engine/sdl/ implements it over SDL; tests use their own fakes.
// Every call is made on the main thread, except ImageCodec::decode, which the texture loader calls
// from its own thread.

#include "engine/Geometry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

/// Pixels in memory: RGBA, 8 bits a channel, straight alpha, the top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
};

/// A rectangle of a texture's pixels, from its top-left corner.
struct TexelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const TexelRect&) const = default;
};

/// A picture uploaded to the renderer.
class Texture {
public:
    Texture() : m_serial(nextSerial()) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    /// Never the same for two textures of a run, even when one takes the memory of another that is gone: a
    /// frame that names the same serials in the same places shows the same pictures.
    std::uint64_t serial() const { return m_serial; }
    /// The picture's size in its own pixels, in which sprites and the frames of an atlas measure it.
    int width() const { return m_pictureWidth > 0 ? m_pictureWidth : pixelWidth(); }
    int height() const { return m_pictureHeight > 0 ? m_pictureHeight : pixelHeight(); }
    /// The pixels the texture holds: fewer than the picture's when it was shrunk, as it was loaded, to the size at
    /// which it is drawn.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    void setPictureSize(int width, int height) {
        m_pictureWidth = width;
        m_pictureHeight = height;
    }
    bool shrunk() const { return width() != pixelWidth() || height() != pixelHeight(); }
    std::size_t bytes() const { return static_cast<std::size_t>(pixelWidth()) * pixelHeight() * 4; }
    /// Every pixel fully opaque: whatever it covers need not be drawn.
    bool opaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    /// A rectangle of its pixels that are all fully opaque, in a picture that is translucent only about its edges
    /// (rounded corners, an antialiased rim): a copy of it need not blend there. Empty when none was looked for.
    const TexelRect& opaqueArea() const { return m_opaqueArea; }
    void setOpaqueArea(const TexelRect& area) { m_opaqueArea = area; }

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    std::uint64_t m_serial;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    bool m_opaque = false;
    TexelRect m_opaqueArea;
};
using TextureRef = std::shared_ptr<Texture>;

/// A corner of a drawn triangle: position in pixels of the current target (y downwards, as the
/// renderer sees it), texture coordinate from 0 to 1, and a colour that multiplies the texture.
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;

    constexpr bool operator==(const Vertex&) const = default;
};

enum class BlendMode { Alpha, Additive };

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Size of the window or of the off-screen surface, in pixels.
    virtual Size outputSize() const = 0;
    virtual TextureRef createTexture(const Image& image) = 0;
    /// A texture that can be drawn into with setTarget().
    virtual TextureRef createTarget(int width, int height) = 0;
    /// Null draws to the output again.
    virtual void setTarget(Texture* target) = 0;
    virtual void clear(Color4B colour) = 0;
    /// Triangles of the texture, or of plain colour when the texture is null.
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                               BlendMode blend) = 0;
    /// Limits drawing to a rectangle in pixels of the current target (y downwards); nullopt lifts it.
    virtual void setClip(std::optional<Rect> pixels) = 0;
    /// Reads the current target back.
    virtual Image readPixels() = 0;
    virtual void present() = 0;
};

/// A side of a picture shrunk by `scale`, to the nearest pixel and never to nothing.
constexpr int shrunkSide(int side, float scale) {
    const float shrunk = static_cast<float>(side) * scale + 0.5f;
    return shrunk < 1 ? 1 : static_cast<int>(shrunk);
}

/// Decodes and encodes picture files.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    /// Safe to call from any thread.
    virtual std::optional<Image> decode(std::span<const std::byte> file) const = 0;
    /// The picture resampled to another size, smoothly, as drawing it at that size would. Safe on any thread.
    virtual Image resized(const Image& image, int width, int height) const = 0;
    /// The picture decoded and, when `scale` is less than one, shrunk by it as resized() shrinks it; `width` and
    /// `height` receive its own size. A codec may shrink from its own copy, so that a large picture is never held
    /// twice at its own size. Safe on any thread.
    virtual std::optional<Image> decodeShrunk(std::span<const std::byte> file, float scale, int& width,
                                              int& height) const {
        auto image = decode(file);
        if (!image) {
            return std::nullopt;
        }
        width = image->width;
        height = image->height;
        const int shrunkWidth = shrunkSide(width, scale);
        const int shrunkHeight = shrunkSide(height, scale);
        if (scale >= 1 || (shrunkWidth == width && shrunkHeight == height)) {
            return image;
        }
        Image smaller = resized(*image, shrunkWidth, shrunkHeight);
        return smaller.empty() ? std::move(image) : std::optional(std::move(smaller));
    }
    virtual bool writePng(const Image& image, const std::string& path) const = 0;
};

enum class FontFace { Regular, Bold, Display };

/// One rasterised character: its coverage as white pixels with alpha, and where it sits on the line.
struct Glyph {
    Image image;
    int bearingX = 0; ///< from the pen to the image's left edge
    int bearingY = 0; ///< from the baseline up to the image's top edge
    int advance = 0;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0; ///< positive, below the baseline
    int lineHeight = 0;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual FontMetrics metrics(FontFace face, int pixelSize) = 0;
    /// Nullopt when no font has the character.
    virtual std::optional<Glyph> glyph(FontFace face, int pixelSize, char32_t character) = 0;
    /// The advance that glyph() gives the character, for laying text out without drawing it; nullopt where
    /// glyph() is.
    virtual std::optional<int> advance(FontFace face, int pixelSize, char32_t character) {
        const std::optional<Glyph> drawn = glyph(face, pixelSize, character);
        return drawn ? std::optional<int>(drawn->advance) : std::nullopt;
    }
};

/// Music and sound effects. A device that cannot play simply plays nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    /// Returns an id for stopEffect(), or 0 when nothing plays.
    virtual int playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    /// Pauses every effect that plays; the music has its own pause.
    virtual void pauseAll() = 0;
    /// Resumes the effects that pauseAll() paused.
    virtual void resumeAll() = 0;
};

/// The system's text input: the keyboard and its input method.
class TextInput {
public:
    virtual ~TextInput() = default;
    /// `area` is where the edited text is shown, in window pixels, so that the input method can place its window.
    virtual void start(Rect area) = 0;
    virtual void stop() = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

/// The platform's protected store for short secrets, such as passwords.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual bool write(std::string_view name, std::string_view secret) = 0;
    virtual std::optional<std::string> read(std::string_view name) = 0;
    virtual bool erase(std::string_view name) = 0;
};

/// Everything a host hands to the engine. The host owns the objects and keeps them alive while the engine runs.
struct Backend {
    Renderer* renderer = nullptr;
    ImageCodec* images = nullptr;
    GlyphSource* glyphs = nullptr;
    AudioDevice* audio = nullptr;
    TextInput* textInput = nullptr;
    Clipboard* clipboard = nullptr;
    CredentialStore* credentials = nullptr;
};

} // namespace mirvo
