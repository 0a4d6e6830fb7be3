#include "engine/TextLayout.h"

#include "engine/GlyphCache.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace mirvo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool breaksAnywhere(char32_t c) {
    return c >= 0x2E80;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

/// Punctuation that may not begin a line, such as a full stop or a closing quote.
bool mayNotStartLine(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：！？）》」』】〉”’…—·～,.;:!?)]}%~";
    return kClosing.find(c) != std::u32string_view::npos;
}

/// Punctuation that may not end a line, such as an opening bracket.
bool mayNotEndLine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（《「『【〈“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

struct Unit {
    std::size_t begin;
    std::size_t end;
    int width;
    bool space;
};

struct Line {
    std::vector<std::size_t> characters;
    int width = 0;
};

/// The character shown for each character and its advance; a line break, or a character that no font has
/// nor any stand-in, shows none.
struct Shaped {
    std::vector<std::optional<char32_t>> shown;
    std::vector<int> advances;
};

/// Finds every character's glyph: a character that the font lacks shows the replacement character, or a
/// question mark where that is missing too, and one with no glyph at all still takes half the size.
Shaped shape(GlyphCache& cache, const std::u32string& characters, FontFace face, int size) {
    Shaped shaped{std::vector<std::optional<char32_t>>(characters.size()), std::vector<int>(characters.size())};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == U'\n') {
            continue;
        }
        for (const char32_t candidate : {characters[i], kReplacement, U'?'}) {
            if (const std::optional<int> advance = cache.advance(face, size, candidate)) {
                shaped.shown[i] = candidate;
                shaped.advances[i] = *advance;
                break;
            }
        }
        if (!shaped.shown[i]) {
            shaped.advances[i] = size / 2;
        }
    }
    return shaped;
}

/// The units of a paragraph that stay together: a word of Latin letters, one Chinese character, or one space.
std::vector<Unit> unitsOf(const std::u32string& characters, const std::vector<int>& advances, std::size_t begin,
                          std::size_t end) {
    std::vector<Unit> units;
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        const bool space = isSpace(characters[i]);
        if (!space && !breaksAnywhere(characters[i])) {
            while (j < end && !isSpace(characters[j]) && !breaksAnywhere(characters[j])) {
                ++j;
            }
        }
        int width = 0;
        for (std::size_t k = i; k < j; ++k) {
            width += advances[k];
        }
        // Closing punctuation stays with what it closes, and opening punctuation with what it opens.
        const bool gluedToPrevious =
            !units.empty() && !units.back().space && !space &&
            (mayNotStartLine(characters[i]) || mayNotEndLine(characters[units.back().end - 1]));
        if (gluedToPrevious) {
            units.back().end = j;
            units.back().width += width;
        } else {
            units.push_back({i, j, width, space});
        }
        i = j;
    }
    return units;
}

/// Breaks one paragraph at the wrap width, greedily, and also before the unit `breakBefore` when it is one;
/// a width of 0 keeps the paragraph on one line. Notes the unit that begins each line.
std::vector<Line> breakGreedily(const std::vector<Unit>& units, const std::vector<int>& advances, int wrap,
                                std::size_t breakBefore, std::vector<std::size_t>& lineStarts) {
    std::vector<Line> lines;
    Line line;
    int trailingSpace = 0;
    const auto finishLine = [&] {
        line.width -= trailingSpace;
        lines.push_back(std::move(line));
        line = Line();
        trailingSpace = 0;
    };
    lineStarts.assign(1, 0);
    for (std::size_t u = 0; u < units.size(); ++u) {
        const Unit& unit = units[u];
        if (wrap > 0 && !line.characters.empty() && !unit.space &&
            (line.width - trailingSpace + unit.width > wrap || u == breakBefore)) {
            finishLine();
            lineStarts.push_back(u);
        }
        if (unit.space && line.characters.empty() && !lines.empty() && wrap > 0) {
            continue; // no space at the start of a wrapped line
        }
        for (std::size_t k = unit.begin; k < unit.end; ++k) {
            // A word wider than the whole line is split between characters.
            if (wrap > 0 && !unit.space && !line.characters.empty() && line.width + advances[k] > wrap) {
                finishLine();
                lineStarts.push_back(u);
            }
            line.characters.push_back(k);
            line.width += advances[k];
        }
        trailingSpace = unit.space ? trailingSpace + unit.width : 0;
    }
    finishLine();
    return lines;
}

/// Adds the lines of one paragraph, broken at the wrap width. A last line that would hold a lone character or
/// word, or less than a quarter of the width, takes the last unit of the line above along, when the paragraph
/// keeps its number of lines and the line above stays the wider: "我今天没洗脸" breaks as "我今天没" and "洗脸",
/// not "我今天没洗" and "脸".
void breakIntoLines(const std::vector<Unit>& units, const std::vector<int>& advances, int wrap,
                    std::vector<Line>& lines) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> starts;
    std::vector<Line> paragraph = breakGreedily(units, advances, wrap, kNone, starts);
    if (wrap > 0 && paragraph.size() >= 2 && starts.size() == paragraph.size()) {
        const std::size_t lastStart = starts.back();
        const std::size_t aboveStart = starts[starts.size() - 2];
        const auto solid = std::count_if(units.begin() + static_cast<std::ptrdiff_t>(lastStart), units.end(),
                                         [](const Unit& unit) { return !unit.space; });
        const bool lone = solid <= 1 || 4 * paragraph.back().width < wrap;
        // The unit to take down: the last one above that is not a space, while the line above keeps one.
        std::size_t taken = lastStart > aboveStart ? lastStart - 1 : aboveStart;
        while (taken > aboveStart && units[taken].space) {
            --taken;
        }
        if (lone && taken > aboveStart) {
            std::vector<std::size_t> evenStarts;
            std::vector<Line> even = breakGreedily(units, advances, wrap, taken, evenStarts);
            // Only a better balance: the line above stays at least as wide as the last.
            if (even.size() == paragraph.size() && even[even.size() - 2].width >= even.back().width) {
                paragraph = std::move(even);
            }
        }
    }
    std::move(paragraph.begin(), paragraph.end(), std::back_inserter(lines));
}

/// Places the lines' glyphs in the box, aligned as the style says.
TextLayout place(const std::vector<Line>& lines, const Shaped& shaped, const TextStyle& style,
                 const FontMetrics& metrics, int size) {
    const int lineHeight = metrics.lineHeight > 0 ? metrics.lineHeight : size;
    TextLayout layout;
    layout.lineCount = static_cast<int>(lines.size());
    int widest = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    const int textHeight = layout.lineCount * lineHeight;
    layout.width = style.boxWidth > 0 ? style.boxWidth : widest;
    layout.height = style.boxHeight > 0 ? style.boxHeight : textHeight;
    int top = 0;
    if (style.verticalAlign == VerticalAlign::Center) {
        top = (layout.height - textHeight) / 2;
    } else if (style.verticalAlign == VerticalAlign::Bottom) {
        top = layout.height - textHeight;
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        int pen = 0;
        if (style.align == TextAlign::Center) {
            pen = (layout.width - line.width) / 2;
        } else if (style.align == TextAlign::Right) {
            pen = layout.width - line.width;
        }
        const int baseline = top + static_cast<int>(l) * lineHeight + (metrics.ascent > 0 ? metrics.ascent : size);
        for (const std::size_t k : line.characters) {
            if (const std::optional<char32_t> shown = shaped.shown[k]) {
                layout.glyphs.push_back({*shown, pen, baseline});
            }
            pen += shaped.advances[k];
        }
    }
    return layout;
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool valid = i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Over-long forms, surrogates and values past the last character are broken too.
        static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

std::size_t countCharacters(std::string_view text) {
    return decodeUtf8(text).size();
}

TextLayout layOutText(std::string_view text, const TextStyle& style) {
    GlyphCache& cache = *GlyphCache::getInstance();
    const int size = std::max(1, style.pixelSize);
    const FontMetrics metrics = cache.metrics(style.face, size);
    const std::u32string characters = decodeUtf8(text);
    const Shaped shaped = shape(cache, characters, style.face, size);

    const int wrap = style.wrapWidth > 0 ? style.wrapWidth : style.boxWidth;
    std::vector<Line> lines;
    std::size_t paragraphStart = 0;
    while (paragraphStart <= characters.size()) {
        std::size_t paragraphEnd = characters.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos) {
            paragraphEnd = characters.size();
        }
        breakIntoLines(unitsOf(characters, shaped.advances, paragraphStart, paragraphEnd), shaped.advances, wrap,
                       lines);
        paragraphStart = paragraphEnd + 1;
    }
    return place(lines, shaped, style, metrics, size);
}

} // namespace mirvo
