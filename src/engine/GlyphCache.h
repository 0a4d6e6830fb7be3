#pragma once

#include "engine/Backend.h"
#include "engine/Singleton.h"

#include <map>
#include <optional>
#include <tuple>

namespace mirvo {

/// Glyphs and font metrics from the platform's glyph source, each asked for once. A character's advance is
/// known without drawing it, so that text laid out but never shown costs no drawing of its glyphs.
class GlyphCache : public Singleton<GlyphCache> {
public:
    /// Null when no font has the character.
    const Glyph* glyph(FontFace face, int pixelSize, char32_t character);
    /// The glyph's advance, nullopt where glyph() is null.
    std::optional<int> advance(FontFace face, int pixelSize, char32_t character);
    FontMetrics metrics(FontFace face, int pixelSize);
    void clear();

private:
    std::map<std::tuple<FontFace, int, char32_t>, std::optional<Glyph>> m_glyphs;
    std::map<std::tuple<FontFace, int, char32_t>, std::optional<int>> m_advances;
    std::map<std::pair<FontFace, int>, FontMetrics> m_metrics;
};

} // namespace mirvo
