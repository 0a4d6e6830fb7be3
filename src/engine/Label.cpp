/*
 * Lays text out as soon as a setting changes, but makes its picture only when the label is drawn
 * in sight. relayout() sets the content size and marks the texture stale; draw() then takes a
 * matching texture from the shared map or builds one: glyph coverage into a mask, then shadow,
 * outline and face painted from it, tinted, shrunk to the window's scale and uploaded. relayout()
 * and draw() work out the same padding, and must go on agreeing, or the picture would be stretched
 * over the content box.
 */
#include "engine/Label.h"

#include "engine/DrawContext.h"
#include "engine/GlyphCache.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"
#include "engine/TextureMemory.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>

namespace mirvo {
namespace {

// Counts the pictures built, not the textures reused from the shared map.
std::size_t rasterised = 0;

/// Textures of labels by everything that decides their pixels, so that a rebuilt screen reuses them.
/// Past this many entries, those whose labels have all gone are swept out.
constexpr std::size_t kSharedTexturesBeforeSweep = 512;
// Holds weak references, so the map keeps no texture alive: one goes when its last owner lets go,
// and its entry stays behind, expired, until a sweep or a new texture under the same key.
std::map<std::string, std::weak_ptr<Texture>>& sharedTextures() {
    static std::map<std::string, std::weak_ptr<Texture>> textures;
    return textures;
}

// Rounds to the nearest whole pixel and turns negative sizes into 0: 12.6 gives 13, -3 gives 0.
int pixels(float points) {
    return std::max(0, static_cast<int>(std::lround(points)));
}

/// Pastes `colour` with the coverage mask `alpha` over the image, with straight alpha.
void paint(Image& image, const std::vector<std::uint8_t>& alpha, Color4B colour) {
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        const float source = static_cast<float>(alpha[i]) / 255.0f * static_cast<float>(colour.a) / 255.0f;
        // Skipping empty coverage also keeps `out` above zero for the division below.
        if (source <= 0) {
            continue;
        }
        std::uint8_t* pixel = &image.pixels[i * 4];
        const float below = static_cast<float>(pixel[3]) / 255.0f;
        const float out = source + below * (1 - source);
        const std::uint8_t channels[3] = {colour.r, colour.g, colour.b};
        for (int c = 0; c < 3; ++c) {
            // Each colour is weighted by its share of the resulting alpha, then divided by that
            // alpha because the image stores colours unmultiplied. White at half coverage over
            // opaque black gives a mid grey at full alpha; over an empty pixel it stays white at
            // half alpha.
            const float mixed =
                (static_cast<float>(channels[c]) * source + static_cast<float>(pixel[c]) * below * (1 - source)) / out;
            pixel[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
        }
        pixel[3] = static_cast<std::uint8_t>(std::clamp(out * 255.0f, 0.0f, 255.0f));
    }
}

/// Multiplies the image's colours by the tint, as drawing it tinted would.
void tint(Image& image, Color3B colour) {
    // The default colour stands for no tint.
    if (colour == Color3B{}) {
        return;
    }
    const std::uint8_t channels[3] = {colour.r, colour.g, colour.b};
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value instead of down: 255 times 255 gives 255
            // again, and 200 times 128 gives 100.
            image.pixels[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * channels[c] + 127) / 255);
        }
    }
}

// Moves the mask right by dx and down by dy. Each target pixel looks back to its source, so what
// leaves the image is lost and what is uncovered stays 0.
std::vector<std::uint8_t> shifted(const std::vector<std::uint8_t>& mask, int width, int height, int dx, int dy) {
    std::vector<std::uint8_t> out(mask.size());
    for (int y = 0; y < height; ++y) {
        const int from = y - dy;
        if (from < 0 || from >= height) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int source = x - dx;
            if (source >= 0 && source < width) {
                out[y * width + x] = mask[from * width + source];
            }
        }
    }
    return out;
}

// Thickens the mask by giving each pixel the strongest coverage within the radius. The work grows
// with the square of the radius, which enableOutline() holds to 8.
std::vector<std::uint8_t> dilated(const std::vector<std::uint8_t>& mask, int width, int height, int radius) {
    std::vector<std::uint8_t> out(mask.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t strongest = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int sy = y + dy;
                if (sy < 0 || sy >= height) {
                    continue;
                }
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx;
                    // The extra radius in the limit rounds the disc outwards. At radius 1 the
                    // limit is 2, so the diagonal neighbours count; at radius 2 it is 6, which
                    // takes in (2, 1) with 5 and leaves out the corner (2, 2) with 8.
                    if (sx >= 0 && sx < width && dx * dx + dy * dy <= radius * radius + radius) {
                        strongest = std::max(strongest, mask[sy * width + sx]);
                    }
                }
            }
            out[y * width + x] = strongest;
        }
    }
    return out;
}

/// The coverage of the laid-out glyphs, one byte a pixel of a width × height image with the text's top left at
/// the origin given; where glyphs overlap, the stronger wins.
std::vector<std::uint8_t> glyphMask(const TextLayout& layout, const TextStyle& style, int width, int height,
                                    int originX, int originY) {
    GlyphCache& cache = *GlyphCache::getInstance();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height);
    for (const auto& placed : layout.glyphs) {
        const Glyph* drawn = cache.glyph(style.face, std::max(1, style.pixelSize), placed.character);
        if (!drawn) {
            continue;
        }
        const Image& glyph = drawn->image;
        const int left = placed.pen + drawn->bearingX;
        // The bearing is measured upwards from the baseline while rows run downwards, hence the
        // subtraction.
        const int top = placed.baseline - drawn->bearingY;
        for (int y = 0; y < glyph.height; ++y) {
            const int ty = originY + top + y;
            if (ty < 0 || ty >= height) {
                continue;
            }
            for (int x = 0; x < glyph.width; ++x) {
                const int tx = originX + left + x;
                if (tx < 0 || tx >= width) {
                    continue;
                }
                std::uint8_t& cell = mask[ty * width + tx];
                // The glyph's coverage is read from the alpha byte, the fourth of each pixel.
                cell = std::max(cell, glyph.pixels[(y * glyph.width + x) * 4 + 3]);
            }
        }
    }
    return mask;
}

/// The text's picture at the size the window shows it, when that is smaller: shrunk once here rather than at
/// every draw, as the pictures are when they load. It keeps the text's own size as its picture size.
TextureRef shrunkUpload(const Image& image, float scale) {
    const ImageCodec* codec = platform().images;
    // At least one pixel is kept on each side. At scale 0.5 an image of 101 by 31 becomes 51 by
    // 16, as halves round up.
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.width) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.height) * scale)));
    if (scale >= 1 || !codec || (width == image.width && height == image.height)) {
        return uploadTexture(image);
    }
    const Image smaller = codec->resized(image, width, height);
    // When the codec gives back an empty image, the full-size one is uploaded, and it needs no
    // separate picture size.
    TextureRef texture = uploadTexture(smaller.empty() ? image : smaller);
    if (texture && !smaller.empty()) {
        texture->setPictureSize(image.width, image.height);
    }
    return texture;
}

} // namespace

Label::Label(std::string text, float fontSize, FontFace face) : m_text(std::move(text)), m_fontSize(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    m_style.face = face;
    m_style.pixelSize = std::max(1, pixels(fontSize));
    relayout();
}

Handle<Label> Label::create(std::string text, float fontSize, FontFace face) {
    return std::make_shared<Label>(std::move(text), fontSize, face);
}

Handle<Label> Label::createInBox(std::string text, float fontSize, Size box, TextAlign align,
                                 VerticalAlign verticalAlign, FontFace face) {
    auto label = create(std::move(text), fontSize, face);
    // Written straight into the style, which lays nothing out; setDimensions() must follow, so
    // that one layout takes in both the alignment and the box.
    label->m_style.align = align;
    label->m_style.verticalAlign = verticalAlign;
    label->setDimensions(box);
    return label;
}

void Label::setText(std::string text) {
    // Setting the same text again costs neither a layout nor a new picture.
    if (text != m_text) {
        m_text = std::move(text);
        relayout();
    }
}

void Label::setFontSize(float size) {
    if (size != m_fontSize) {
        m_fontSize = size;
        m_style.pixelSize = std::max(1, pixels(size));
        relayout();
    }
}

void Label::setFace(FontFace face) {
    if (face != m_style.face) {
        m_style.face = face;
        relayout();
    }
}

void Label::setDimensions(Size box) {
    m_style.boxWidth = pixels(box.width);
    m_style.boxHeight = pixels(box.height);
    relayout();
}

void Label::setWrapWidth(float width) {
    m_style.wrapWidth = pixels(width);
    relayout();
}

void Label::setAlignment(TextAlign align, VerticalAlign verticalAlign) {
    m_style.align = align;
    m_style.verticalAlign = verticalAlign;
    relayout();
}

void Label::enableOutline(Color4B colour, int width) {
    m_outline = colour;
    // A width of 0 or less still gives an outline of one pixel; disableEffects() is what removes
    // it.
    m_outlineWidth = std::clamp(width, 1, 8);
    relayout();
}

void Label::enableShadow(Color4B colour, Vec2 offset) {
    m_shadow = colour;
    m_shadowOffset = offset;
    relayout();
}

void Label::disableEffects() {
    m_outline.reset();
    m_shadow.reset();
    relayout();
}

std::size_t Label::rasterisedCount() {
    return rasterised;
}

// A setting that changes the pixels needs its place in this key, or labels that differ in it would
// share one texture. The text comes last, so that a "|" inside it cannot be mistaken for the end
// of a field.
std::string Label::cacheKey() const {
    const Color4B outline = m_outline.value_or(Color4B{0, 0, 0, 0});
    const Color4B shadow = m_shadow.value_or(Color4B{0, 0, 0, 0});
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{},{},{},{},{}|{},{},{},{},{},{}|{}", static_cast<int>(m_style.face),
                       m_style.pixelSize, m_style.wrapWidth, m_style.boxWidth, m_style.boxHeight,
                       static_cast<int>(m_style.align), static_cast<int>(m_style.verticalAlign), m_outline.has_value(),
                       outline.r, outline.g, outline.b, outline.a, m_outlineWidth, shadow.r, shadow.g, shadow.b,
                       shadow.a, m_shadowOffset.x, m_shadowOffset.y, m_text);
}

// The size is known at once, before anything is drawn. The outline pads both sides and the shadow
// adds its offset once: a text of 100 by 20 with an outline of 2 and a shadow at (3, -3) measures
// 107 by 27.
void Label::relayout() {
    m_layout = layOutText(m_text, m_style);
    const TextLayout& layout = m_layout;
    m_lineCount = layout.lineCount;
    const int pad = m_outline ? m_outlineWidth : 0;
    const int shadowX = m_shadow ? pixels(std::abs(m_shadowOffset.x)) : 0;
    const int shadowY = m_shadow ? pixels(std::abs(m_shadowOffset.y)) : 0;
    setContentSize(
        {static_cast<float>(layout.width + 2 * pad + shadowX), static_cast<float>(layout.height + 2 * pad + shadowY)});
    m_textureDirty = true;
}

void Label::draw(DrawContext& context, const Transform& toScene) {
    // A window of another size shows the text at another scale.
    const float scale = TextureCache::getInstance()->drawnScale();
    const Color3B colour = color();
    // The text is tinted as it is set; a label recoloured later is tinted as it is drawn, unless that would have to
    // undo another tint.
    if (m_textureDirty || scale != m_textureScale || (colour != m_textureTint && m_textureTint != Color3B{})) {
        // The texture stays marked as stale on this way out, so the next draw tests again.
        if (!context.inSight(toScene, {{0, 0}, contentSize()})) {
            // Nothing of it would show, as on a page of a list not yet scrolled to: its glyphs and its picture
            // are drawn once it comes into sight.
            return;
        }
        // Cleared before the picture is made, so that a text without glyphs or a failed upload is
        // not tried again at every draw.
        m_textureDirty = false;
        m_textureScale = scale;
        m_textureTint = colour;
        m_texture.reset();
        // Scale and tint are part of the pixels here, so they go in front of the label's own key.
        const std::string key = fmt::format("{}|{},{},{}|{}", scale, colour.r, colour.g, colour.b, cacheKey());
        auto& shared = sharedTextures();
        if (auto found = shared.find(key); found != shared.end()) {
            // Gives null when the last label using the texture has gone; the picture is then built
            // anew.
            m_texture = found->second.lock();
        }
        if (!m_texture) {
            const TextLayout& layout = m_layout;
            const int pad = m_outline ? m_outlineWidth : 0;
            const int shadowX = m_shadow ? pixels(std::abs(m_shadowOffset.x)) : 0;
            const int shadowY = m_shadow ? pixels(std::abs(m_shadowOffset.y)) : 0;
            const int width = layout.width + 2 * pad + shadowX;
            const int height = layout.height + 2 * pad + shadowY;
            if (!layout.glyphs.empty() && width > 0 && height > 0) {
                // Image rows run downwards, design y upwards; the text sits away from the side the shadow falls to.
                const int shadowDx = m_shadow ? static_cast<int>(std::lround(m_shadowOffset.x)) : 0;
                const int shadowDy = m_shadow ? -static_cast<int>(std::lround(m_shadowOffset.y)) : 0;
                // Only a shadow falling left or up moves the text. With an outline of 2, a shadow
                // at (3, -3) leaves the origin at (2, 2), while one at (-3, 3) moves it to (5, 5).
                const int originX = pad + std::max(0, -shadowDx);
                const int originY = pad + std::max(0, -shadowDy);
                const std::vector<std::uint8_t> mask = glyphMask(layout, m_style, width, height, originX, originY);
                Image image{width, height, std::vector<std::uint8_t>(mask.size() * 4)};
                if (m_shadow) {
                    // Design y grows upwards, image rows downwards.
                    paint(image, shifted(mask, width, height, shadowDx, shadowDy), *m_shadow);
                }
                if (m_outline) {
                    // Painted over the shadow and under the face, so the widened shape shows only
                    // around the glyphs.
                    paint(image, dilated(mask, width, height, m_outlineWidth), *m_outline);
                }
                // The face is painted white, which lets the tint after it give the label's colour.
                // The tint falls on the shadow and outline too.
                paint(image, mask, {255, 255, 255, 255});
                tint(image, colour);
                m_texture = shrunkUpload(image, scale);
                ++rasterised;
                if (m_texture) {
                    // Entries still in use survive the sweep, so the map can grow past the limit.
                    if (shared.size() > kSharedTexturesBeforeSweep) {
                        std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
                    }
                    shared[key] = m_texture;
                }
            }
        }
    }
    if (!m_texture || opacity() == 0) {
        return;
    }
    // A tint already in the pixels must not be applied twice. When the colours differ here, the
    // texture was made untinted, as the condition above rebuilds it otherwise. Opacity is applied
    // at drawing, so a fade needs no new picture.
    const Color3B drawnTint = colour == m_textureTint ? Color3B{} : colour;
    context.drawQuad(m_texture.get(), {{0, 0}, {1, 1}}, toScene, {{0, 0}, contentSize()},
                     {drawnTint.r, drawnTint.g, drawnTint.b, opacity()});
}

} // namespace mirvo
