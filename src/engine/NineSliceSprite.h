#pragma once

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

#include <optional>
#include <string>

namespace mirvo {

/// A picture cut into nine parts, so that it stretches to any size: the corners keep their size, the edges
/// stretch along their length and the centre both ways. Panels and input boxes are drawn with it.
class NineSliceSprite : public Node {
public:
    /// `centre` is the stretching part in picture pixels from the top-left corner; by default the middle third.
    explicit NineSliceSprite(SpriteFrameRef frame, std::optional<Rect> centre = std::nullopt);
    static Handle<NineSliceSprite> create(const std::string& path, std::optional<Rect> centre = std::nullopt);
    static Handle<NineSliceSprite> createWithFrame(const std::string& frameName,
                                                   std::optional<Rect> centre = std::nullopt);

    /// The same as setContentSize(): the size the picture is stretched to.
    void setPreferredSize(Size size) { setContentSize(size); }
    std::string shownPicture() const override { return m_frame ? m_frame->name : std::string(); }

protected:
    void draw(DrawContext& context, const Transform& toScene) override;

private:
    SpriteFrameRef m_frame;
    Rect m_centre;
};

} // namespace mirvo
