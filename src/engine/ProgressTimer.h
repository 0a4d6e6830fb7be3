#pragma once

#include "engine/Action.h"
#include "engine/Sprite.h"

namespace mirvo {

/// Shows part of a sprite: a bar that grows from its midpoint along the axes whose change rate is 1, or a
/// wedge that sweeps clockwise from twelve o'clock round the midpoint.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    explicit ProgressTimer(Handle<Sprite> sprite);
    static Handle<ProgressTimer> create(Handle<Sprite> sprite);

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    /// From 0 to 100.
    float percentage() const { return m_percentage; }
    void setPercentage(float percentage);
    /// Where the bar grows from, or the centre of the sweep, in fractions of the sprite.
    void setMidpoint(Vec2 midpoint) { m_midpoint = midpoint; }
    Vec2 midpoint() const { return m_midpoint; }
    /// For a bar: 1 on an axis along which it grows, 0 on one it always fills.
    void setBarChangeRate(Vec2 rate) { m_rate = rate; }
    /// Sweeps anticlockwise instead.
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    const Handle<Sprite>& sprite() const { return m_sprite; }
    std::string shownPicture() const override { return m_sprite ? m_sprite->shownPicture() : std::string(); }

protected:
    void draw(DrawContext& context, const Transform& toScene) override;

private:
    void drawBar(DrawContext& context, const Transform& toScene);
    void drawRadial(DrawContext& context, const Transform& toScene);
    Vertex corner(Vec2 fraction) const;

    Handle<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1, 1};
    bool m_reverse = false;
};

/// Moves a progress timer's percentage from where it is, or from a given value, to another.
class ProgressTo final : public Action {
public:
    ProgressTo(float seconds, float to, std::optional<float> from = std::nullopt)
        : Action(seconds), m_to(to), m_givenFrom(from) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    float m_to;
    std::optional<float> m_givenFrom;
    float m_from = 0;
};

std::shared_ptr<Action> progressTo(float seconds, float percentage);
std::shared_ptr<Action> progressFromTo(float seconds, float from, float to);

} // namespace mirvo
