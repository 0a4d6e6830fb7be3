#pragma once

// Stand-ins for the platform that record what the engine asks of them, for the tests of the engine and of
// everything built on it.

#include "engine/Backend.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mirvo::testing {

class FakeTexture final : public Texture {
public:
    FakeTexture(int width, int height, Image image) : m_width(width), m_height(height), image(std::move(image)) {}
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }

private:
    int m_width;
    int m_height;

public:
    /// The pixels uploaded, or what was drawn into a target.
    Image image;
};

/// One call of drawTriangles, with the clip in force.
struct DrawCall {
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BlendMode blend;
    std::optional<Rect> clip;
    const Texture* target;
};

class FakeRenderer final : public Renderer {
public:
    explicit FakeRenderer(Size output = {540, 960}) : output(output) {}

    Size outputSize() const override { return output; }
    TextureRef createTexture(const Image& image) override;
    TextureRef createTarget(int width, int height) override;
    void setTarget(Texture* target) override { m_target = target; }
    void clear(Color4B colour) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void setClip(std::optional<Rect> pixels) override { m_clip = pixels; }
    Image readPixels() override;
    void present() override {
        ++presented;
        m_presented = true;
    }

    /// The draw calls onto the window since it was last cleared or presented, a target copied onto it standing
    /// for the calls drawn into the target, and the calls drawn into targets meanwhile.
    std::vector<DrawCall> frame;
    Size output;
    int texturesCreated = 0;
    int presented = 0;
    /// Draws into targets, and targets copied onto the window.
    int drawsIntoTargets = 0;
    int targetsCopied = 0;
    std::vector<Color4B> clears;

private:
    Texture* m_target = nullptr;
    std::optional<Rect> m_clip;
    bool m_presented = false;
    /// What each target holds, by the calls drawn into it since it was cleared, with the target's serial.
    std::map<const Texture*, std::pair<std::uint64_t, std::vector<DrawCall>>> m_drawnInto;
};

/// Glyphs of plain boxes: half the pixel size wide for ASCII, the full size for anything else; nothing for U+0001.
class FakeGlyphSource final : public GlyphSource {
public:
    FontMetrics metrics(FontFace face, int pixelSize) override;
    std::optional<Glyph> glyph(FontFace face, int pixelSize, char32_t character) override;
    std::optional<int> advance(FontFace face, int pixelSize, char32_t character) override;

    /// Glyphs drawn; advances asked for are not counted.
    int glyphRequests = 0;
};

/// Pictures in a tiny text format, "PIC width height", decoded to opaque white. Written files are kept.
class FakeImageCodec final : public ImageCodec {
public:
    std::optional<Image> decode(std::span<const std::byte> file) const override;
    /// The nearest pixel of the picture for each.
    Image resized(const Image& image, int width, int height) const override;
    bool writePng(const Image& image, const std::string& path) const override;

    mutable std::map<std::string, Image> written;
};

class FakeTextInput final : public TextInput {
public:
    void start(Rect shownAt) override {
        active = true;
        area = shownAt;
    }
    void stop() override { active = false; }
    bool active = false;
    Rect area;
};

class FakeClipboard final : public Clipboard {
public:
    void setText(const std::string& text) override { content = text; }
    std::string text() const override { return content; }
    std::string content;
};

/// Everything above, installed as the platform, with a fresh assets folder of its own; removes the folder and
/// ends the engine's singletons when it goes.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();

    /// Writes a picture of the given size into the assets folder.
    void addPicture(const std::string& name, int width, int height);
    void addFile(const std::string& name, const std::string& content);

    FakeRenderer renderer;
    FakeGlyphSource glyphs;
    FakeImageCodec images;
    FakeTextInput textInput;
    FakeClipboard clipboard;
    std::filesystem::path assets;
    std::filesystem::path writable;
};

} // namespace mirvo::testing
