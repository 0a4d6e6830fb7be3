#include "engine/GlyphCache.h"

#include "engine/Platform.h"

namespace mirvo {

const Glyph* GlyphCache::glyph(FontFace face, int pixelSize, char32_t character) {
    const auto key = std::make_tuple(face, pixelSize, character);
    auto found = m_glyphs.find(key);
    if (found == m_glyphs.end()) {
        GlyphSource* source = platform().glyphs;
        found = m_glyphs.emplace(key, source ? source->glyph(face, pixelSize, character) : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
}

FontMetrics GlyphCache::metrics(FontFace face, int pixelSize) {
    const auto key = std::make_pair(face, pixelSize);
    auto found = m_metrics.find(key);
    if (found == m_metrics.end()) {
        GlyphSource* source = platform().glyphs;
        found = m_metrics.emplace(key, source ? source->metrics(face, pixelSize) : FontMetrics{}).first;
    }
    return found->second;
}

void GlyphCache::clear() {
    m_glyphs.clear();
    m_metrics.clear();
}

} // namespace mirvo
