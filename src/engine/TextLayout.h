#pragma once

#include "engine/Backend.h"

#include <string_view>
#include <vector>

namespace mirvo {

/// The characters of UTF-8 text; a broken sequence reads as U+FFFD, so no input can break a label.
std::u32string decodeUtf8(std::string_view text);
/// The number of characters, counted as decodeUtf8() counts them.
std::size_t countCharacters(std::string_view text);

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

struct TextStyle {
    FontFace face = FontFace::Regular;
    int pixelSize = 24;
    /// Wraps at this width; 0 keeps every paragraph on one line.
    int wrapWidth = 0;
    /// A fixed box; a zero side follows the text.
    int boxWidth = 0;
    int boxHeight = 0;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
};

/// Where every glyph of a text goes, in pixels from the top-left corner of the text's box. The glyphs are
/// named, not drawn: the glyph cache draws each when the text is first drawn.
struct TextLayout {
    struct Placed {
        char32_t character; ///< the one shown, a stand-in where the fonts lack the text's own
        int pen;            ///< where the pen stands
        int baseline;
    };
    std::vector<Placed> glyphs;
    int width = 0;
    int height = 0;
    int lineCount = 0;
};

/// Lays text out from the glyph cache's metrics: lines break at new-line characters, and at the wrap width
/// between words of Latin letters or between any two Chinese characters.
TextLayout layOutText(std::string_view text, const TextStyle& style);

} // namespace mirvo
