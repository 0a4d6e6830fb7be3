/*
 * Looks glyphs, advances and metrics up in three maps and asks the platform's glyph source when a
 * map has no entry. The answer is stored even when it is empty, so a character that no font has is
 * not asked for again until clear(). Pointers from glyph() lead into a map whose entries stay put
 * as others are added, so they hold until clear().
 */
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

std::optional<int> GlyphCache::advance(FontFace face, int pixelSize, char32_t character) {
    const auto key = std::make_tuple(face, pixelSize, character);
    // A glyph already fetched settles the advance, a stored miss included, without asking the
    // source.
    if (auto drawn = m_glyphs.find(key); drawn != m_glyphs.end()) {
        return drawn->second ? std::optional<int>(drawn->second->advance) : std::nullopt;
    }
    auto found = m_advances.find(key);
    if (found == m_advances.end()) {
        GlyphSource* source = platform().glyphs;
        found = m_advances.emplace(key, source ? source->advance(face, pixelSize, character) : std::nullopt).first;
    }
    return found->second;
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
    m_advances.clear();
    m_metrics.clear();
}

} // namespace mirvo
