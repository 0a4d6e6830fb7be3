#pragma once

#include "engine/Backend.h"
#include "engine/Node.h"

#include <string>

namespace mirvo {

/// Text drawn from a picture of equal cells, such as the digits of a score: the cell of a character is its
/// distance from the first character, counted along the picture's rows.
class DigitLabel : public Node {
public:
    DigitLabel(std::string text, const std::string& picture, int cellWidth, int cellHeight, char firstCharacter);
    static Handle<DigitLabel> create(std::string text, const std::string& picture, int cellWidth, int cellHeight,
                                     char firstCharacter);

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    std::string shownText() const override { return m_text; }
    std::string shownPicture() const override { return m_picture; }

protected:
    void draw(DrawContext& context, const Transform& toScene) override;

private:
    std::string m_text;
    std::string m_picture;
    TextureRef m_texture;
    int m_cellWidth;
    int m_cellHeight;
    char m_first;
};

} // namespace mirvo
