#pragma once

#include "engine/Backend.h"
#include "engine/Singleton.h"

#include <map>
#include <optional>
#include <tuple>

namespace mirvo {

/// Glyphs and font metrics from the platform's glyph source, each asked for once.
class GlyphCache : public Singleton<GlyphCache> {
public:
    /// Null when no font has the character.
    const Glyph* glyph(FontFace face, int pixelSize, char32_t character);
    FontMetrics metrics(FontFace face, int pixelSize);
    void clear();

private:
    std::map<std::tuple<FontFace, int, char32_t>, std::optional<Glyph>> m_glyphs;
    std::map<std::pair<FontFace, int>, FontMetrics> m_metrics;
};

} // namespace mirvo
