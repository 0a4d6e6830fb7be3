#pragma once

#include "engine/Node.h"
#include "engine/TextLayout.h"

#include <optional>
#include <string>

namespace mirvo {

/// A line or block of text in one of the game's faces, Chinese included. Laid out at once, so its size is known
/// as soon as its text is set; drawn into one texture only when something about it changed, and labels that
/// look the same share that texture. The colour tints the text (and any outline and shadow with it): the texture is
/// drawn in the label's colour when its text is set, since a tinted copy costs several times an untinted one in
/// software, and a label recoloured later is tinted as it is drawn.
class Label : public Node {
public:
    Label(std::string text, float fontSize, FontFace face = FontFace::Regular);

    static Handle<Label> create(std::string text, float fontSize, FontFace face = FontFace::Regular);
    /// Text in a fixed box: wrapped to the box's width and aligned within it. A zero height follows the text.
    static Handle<Label> createInBox(std::string text, float fontSize, Size box, TextAlign align = TextAlign::Left,
                                     VerticalAlign verticalAlign = VerticalAlign::Top,
                                     FontFace face = FontFace::Regular);

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size);
    FontFace face() const { return m_style.face; }
    void setFace(FontFace face);
    /// A fixed box; (0, 0) lets the label follow its text again.
    void setDimensions(Size box);
    /// Wraps at this width without fixing the box; 0 stops wrapping.
    void setWrapWidth(float width);
    void setAlignment(TextAlign align, VerticalAlign verticalAlign = VerticalAlign::Top);
    void enableOutline(Color4B colour, int width);
    void enableShadow(Color4B colour, Vec2 offset = {2, -2});
    void disableEffects();

    int lineCount() const { return m_lineCount; }
    std::string shownText() const override { return m_text; }
    /// How often labels have been drawn into textures, for tests of the cache.
    static std::size_t rasterisedCount();

protected:
    void draw(DrawContext& context, const Transform& toScene) override;

private:
    void relayout();
    std::string cacheKey() const;

    std::string m_text;
    float m_fontSize;
    TextStyle m_style;
    std::optional<Color4B> m_outline;
    int m_outlineWidth = 0;
    std::optional<Color4B> m_shadow;
    Vec2 m_shadowOffset;
    TextLayout m_layout; ///< as the text, its style and its box stand
    int m_lineCount = 0;
    bool m_textureDirty = true;
    float m_textureScale = 1; ///< the window's scale that the texture was shrunk to
    Color3B m_textureTint;    ///< the colour that the texture's pixels were drawn in
    TextureRef m_texture;
};

} // namespace mirvo
