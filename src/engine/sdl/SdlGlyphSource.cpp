#include "engine/sdl/SdlGlyphSource.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

namespace mirvo {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 400;
/// The blocks of each font file kept: what the outlines, metrics and character maps of the game's texts read
/// again and again.
constexpr std::size_t kFontBlocksKept = 256;

/// A stream over a font file's blocks, with its own position, for one opened size of the font.
struct BlockStream {
    std::shared_ptr<BlockFile> file;
    std::uint64_t position = 0;
};

BlockStream& streamOf(SDL_RWops* context) {
    return *static_cast<BlockStream*>(context->hidden.unknown.data1);
}

SDL_RWops* openStream(std::shared_ptr<BlockFile> file) {
    SDL_RWops* context = SDL_AllocRW();
    if (!context) {
        return nullptr;
    }
    context->type = SDL_RWOPS_UNKNOWN;
    context->hidden.unknown.data1 = new BlockStream{std::move(file)};
    context->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(streamOf(self).file->size()); };
    context->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        BlockStream& stream = streamOf(self);
        const auto size = static_cast<Sint64>(stream.file->size());
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                                    : size;
        const Sint64 target = base + offset;
        if (target < 0) {
            return SDL_SetError("seek before the start of a font file");
        }
        stream.position = static_cast<std::uint64_t>(target);
        return target;
    };
    context->read = [](SDL_RWops* self, void* out, std::size_t size, std::size_t count) -> std::size_t {
        BlockStream& stream = streamOf(self);
        if (size == 0 || count == 0) {
            return 0;
        }
        const std::size_t wanted = size * count;
        if (wanted / size != count) {
            return 0;
        }
        const std::size_t got = stream.file->read(stream.position, out, wanted);
        stream.position += got;
        return got / size;
    };
    context->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    context->close = [](SDL_RWops* self) -> int {
        delete &streamOf(self);
        SDL_FreeRW(self);
        return 0;
    };
    return context;
}

/// The installed font of exactly this family and weight; fontconfig would otherwise offer any other font.
std::optional<FontFile> match(const char* family, int weight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) {
        return std::nullopt;
    }
    std::optional<FontFile> file;
    bool sameFamily = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        sameFamily = sameFamily || std::strcmp(reinterpret_cast<const char*>(name), family) == 0;
    }
    FcChar8* path = nullptr;
    int index = 0;
    if (sameFamily && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        file = FontFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(found);
    return file;
}

} // namespace

std::optional<FontSet> FontSet::find() {
    if (!FcInit()) {
        return std::nullopt;
    }
    auto regular = match("Noto Sans CJK SC", FC_WEIGHT_REGULAR);
    auto bold = match("Noto Sans CJK SC", FC_WEIGHT_BOLD);
    auto display = match("Smiley Sans", FC_WEIGHT_REGULAR);
    // The files are all that is needed of fontconfig, so its caches are let go at once.
    FcFini();
    if (!regular) {
        return std::nullopt;
    }
    return FontSet{*regular, bold.value_or(*regular), display};
}

void SdlGlyphSource::FontCloser::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

SdlGlyphSource::SdlGlyphSource(FontSet fonts) : m_fonts(std::move(fonts)) {
    TTF_Init();
}

SdlGlyphSource::~SdlGlyphSource() {
    m_open.clear();
    TTF_Quit();
}

TTF_Font* SdlGlyphSource::font(const FontFile& file, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_pair(file.path.string() + '#' + std::to_string(file.index), pixelSize);
    auto found = m_open.find(key);
    if (found == m_open.end()) {
        // A font that fails to open stays null in the table, so that it is not tried again on every label.
        auto& blocks = m_files[file.path];
        if (!blocks) {
            blocks = BlockFile::open(file.path, kFontBlocksKept);
        }
        // SDL_ttf closes the stream with the font, and also when the font fails to open.
        SDL_RWops* stream = blocks ? openStream(blocks) : nullptr;
        FontPtr opened(stream ? TTF_OpenFontIndexRW(stream, 1, pixelSize, file.index) : nullptr);
        if (opened) {
            TTF_SetFontHinting(opened.get(), TTF_HINTING_LIGHT);
        }
        found = m_open.emplace(std::move(key), std::move(opened)).first;
    }
    return found->second.get();
}

std::vector<const FontFile*> SdlGlyphSource::faces(FontFace face) const {
    switch (face) {
    case FontFace::Display:
        if (m_fonts.display) {
            return {&*m_fonts.display, &m_fonts.bold, &m_fonts.regular};
        }
        return {&m_fonts.bold, &m_fonts.regular};
    case FontFace::Bold:
        return {&m_fonts.bold, &m_fonts.regular};
    case FontFace::Regular:
        break;
    }
    return {&m_fonts.regular};
}

FontMetrics SdlGlyphSource::metrics(FontFace face, int pixelSize) {
    for (const FontFile* file : faces(face)) {
        if (TTF_Font* opened = font(*file, pixelSize)) {
            return {TTF_FontAscent(opened), -TTF_FontDescent(opened), TTF_FontLineSkip(opened)};
        }
    }
    return {};
}

std::optional<int> SdlGlyphSource::advance(FontFace face, int pixelSize, char32_t character) {
    // The same choice of face as glyph() makes, so that the advance is the one the glyph is drawn with.
    for (const FontFile* file : faces(face)) {
        TTF_Font* opened = font(*file, pixelSize);
        int advance = 0;
        if (opened && TTF_GlyphIsProvided32(opened, character) &&
            TTF_GlyphMetrics32(opened, character, nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
            return advance;
        }
    }
    return std::nullopt;
}

std::optional<Glyph> SdlGlyphSource::glyph(FontFace face, int pixelSize, char32_t character) {
    for (const FontFile* file : faces(face)) {
        TTF_Font* opened = font(*file, pixelSize);
        if (!opened || !TTF_GlyphIsProvided32(opened, character)) {
            continue;
        }
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        if (TTF_GlyphMetrics32(opened, character, &minX, &maxX, &minY, &maxY, &advance) != 0) {
            continue;
        }
        Glyph result;
        result.advance = advance;
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(opened, character, SDL_Color{255, 255, 255, 255});
        if (!rendered) {
            return result; // a space, or a character with no ink
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) {
            return result;
        }
        // SDL_ttf sets the glyph on a whole line, its pen moved right by any overhang on the left and its
        // baseline at the ascent. Only the inked part is kept.
        const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
        const auto alpha = [&](int x, int y) {
            return pixels[static_cast<std::ptrdiff_t>(y) * rgba->pitch + x * 4 + 3];
        };
        int left = rgba->w;
        int right = -1;
        int top = rgba->h;
        int bottom = -1;
        for (int y = 0; y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                if (alpha(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right >= left && bottom >= top) {
            result.image.width = right - left + 1;
            result.image.height = bottom - top + 1;
            result.image.pixels.resize(static_cast<std::size_t>(result.image.width) * result.image.height * 4);
            for (int y = top; y <= bottom; ++y) {
                std::memcpy(result.image.pixels.data() + static_cast<std::size_t>(y - top) * result.image.width * 4,
                            pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch + left * 4,
                            static_cast<std::size_t>(result.image.width) * 4);
            }
            const int pen = std::max(0, -minX);
            result.bearingX = left - pen;
            result.bearingY = TTF_FontAscent(opened) - top;
        }
        SDL_FreeSurface(rgba);
        return result;
    }
    return std::nullopt;
}

} // namespace mirvo
