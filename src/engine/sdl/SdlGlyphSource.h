#pragma once

#include "engine/Backend.h"
#include "engine/sdl/BlockFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace mirvo {

/// A font file and the face inside it.
struct FontFile {
    std::filesystem::path path;
    int index = 0;
};

/// The fonts that labels are set in, as fontconfig finds them.
struct FontSet {
    FontFile regular;
    FontFile bold;
    /// The display lettering; where its font lacks a character, the bold face stands in.
    std::optional<FontFile> display;

    /// Finds Noto Sans CJK SC in its regular and bold weights and, where installed, Smiley Sans.
    /// Nullopt when the CJK font is not installed.
    static std::optional<FontSet> find();
};

/// Rasterises characters through SDL_ttf. Each face is opened once for each size that is asked for, and all the
/// sizes of a file read it through one store of its blocks.
class SdlGlyphSource final : public GlyphSource {
public:
    explicit SdlGlyphSource(FontSet fonts);
    ~SdlGlyphSource() override;
    SdlGlyphSource(const SdlGlyphSource&) = delete;
    SdlGlyphSource& operator=(const SdlGlyphSource&) = delete;

    FontMetrics metrics(FontFace face, int pixelSize) override;
    std::optional<Glyph> glyph(FontFace face, int pixelSize, char32_t character) override;
    std::optional<int> advance(FontFace face, int pixelSize, char32_t character) override;

private:
    struct FontCloser {
        void operator()(TTF_Font* font) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

    TTF_Font* font(const FontFile& file, int pixelSize);
    /// The faces to try for a character, the preferred one first.
    std::vector<const FontFile*> faces(FontFace face) const;

    FontSet m_fonts;
    std::map<std::filesystem::path, std::shared_ptr<BlockFile>> m_files;
    std::map<std::pair<std::string, int>, FontPtr> m_open; ///< by file, face index and size
};

} // namespace mirvo
