/*
 * Turns each byte of a text into a cell number in a grid picture and draws that cell as one quad.
 * The text sets the content size in setText(), while draw() works out the grid afresh from the
 * texture's size.
 */
#include "engine/DigitLabel.h"

#include "engine/DrawContext.h"
#include "engine/TextureCache.h"

#include <algorithm>

namespace mirvo {

// Both cell sides are at least 1, since draw() divides by them.
DigitLabel::DigitLabel(std::string text, const std::string& picture, int cellWidth, int cellHeight, char firstCharacter)
    : m_picture(picture), m_texture(TextureCache::getInstance()->texture(picture)), m_cellWidth(std::max(1, cellWidth)),
      m_cellHeight(std::max(1, cellHeight)), m_first(firstCharacter) {
    setAnchorPoint({0.5f, 0.5f});
    setText(std::move(text));
}

Handle<DigitLabel> DigitLabel::create(std::string text, const std::string& picture, int cellWidth, int cellHeight,
                                      char firstCharacter) {
    return std::make_shared<DigitLabel>(std::move(text), picture, cellWidth, cellHeight, firstCharacter);
}

void DigitLabel::setText(std::string text) {
    m_text = std::move(text);
    // Counted in bytes, so a character of several UTF-8 bytes widens the label by as many cells.
    setContentSize(
        {static_cast<float>(m_cellWidth) * static_cast<float>(m_text.size()), static_cast<float>(m_cellHeight)});
}

void DigitLabel::draw(DrawContext& context, const Transform& toScene) {
    if (!m_texture || opacity() == 0) {
        return;
    }
    const int columns = std::max(1, m_texture->width() / m_cellWidth);
    const int rows = std::max(1, m_texture->height() / m_cellHeight);
    const float width = static_cast<float>(m_texture->width());
    const float height = static_cast<float>(m_texture->height());
    const Color3B tint = color();
    const Color4B colour{tint.r, tint.g, tint.b, opacity()};
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        // Taken as unsigned, so that bytes above 127 do not turn negative where char is signed.
        // With '0' first and 5 columns, '7' is cell 7: column 2, row 1.
        const int cell = static_cast<unsigned char>(m_text[i]) - static_cast<unsigned char>(m_first);
        if (cell < 0 || cell >= columns * rows) {
            continue; // a character the picture has no cell for leaves a gap
        }
        const int column = cell % columns;
        const int row = cell / columns;
        const float x = static_cast<float>(column * m_cellWidth);
        const float y = static_cast<float>(row * m_cellHeight);
        // Fractions of the picture's own size, so they stay right for a texture that was shrunk as
        // it was loaded.
        const Rect uv{{x / width, y / height},
                      {static_cast<float>(m_cellWidth) / width, static_cast<float>(m_cellHeight) / height}};
        const Rect local{{static_cast<float>(i) * static_cast<float>(m_cellWidth), 0},
                         {static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight)}};
        context.drawQuad(m_texture.get(), uv, toScene, local, colour);
    }
}

} // namespace mirvo
