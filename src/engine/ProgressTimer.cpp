/*
 * Draws part of a sprite's picture as triangles, with points given as fractions from (0, 0) at the
 * bottom left to (1, 1) at the top right. drawBar() and drawRadial() choose the points, and
 * corner() turns each into a position, texture coordinate and tint. The sprite is not added as a
 * child here; it is read for its picture and look. ProgressTo animates the percentage of such a
 * timer.
 */
#include "engine/ProgressTimer.h"

#include "engine/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirvo {

ProgressTimer::ProgressTimer(Handle<Sprite> sprite) : m_sprite(std::move(sprite)) {
    setAnchorPoint({0.5f, 0.5f});
    if (!m_sprite) {
        m_sprite = Sprite::create();
    }
    setContentSize(m_sprite->contentSize());
}

Handle<ProgressTimer> ProgressTimer::create(Handle<Sprite> sprite) {
    return std::make_shared<ProgressTimer>(std::move(sprite));
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

// Relies on draw() having checked that the frame and its texture exist.
Vertex ProgressTimer::corner(Vec2 fraction) const {
    const SpriteFrame& frame = *m_sprite->spriteFrame();
    const float width = static_cast<float>(frame.texture->width());
    const float height = static_cast<float>(frame.texture->height());
    const Vec2 uv{(frame.pixels.minX() + fraction.x * frame.pixels.size.width) / width,
                  (frame.pixels.minY() + (1 - fraction.y) * frame.pixels.size.height) / height};
    const Color3B tint = m_sprite->color();
    // Multiplies both opacities: 128 on each gives 64.
    const auto alpha = static_cast<std::uint8_t>(m_sprite->opacity() * opacity() / 255);
    const Size size = contentSize();
    return {{fraction.x * size.width, fraction.y * size.height}, uv, {tint.r, tint.g, tint.b, alpha}};
}

void ProgressTimer::draw(DrawContext& context, const Transform& toScene) {
    if (!m_sprite->hasPicture() || !m_sprite->spriteFrame()->texture || m_percentage <= 0 || !m_sprite->isVisible()) {
        return;
    }
    if (m_type == Type::Bar) {
        drawBar(context, toScene);
    } else {
        drawRadial(context, toScene);
    }
}

void ProgressTimer::drawBar(DrawContext& context, const Transform& toScene) {
    const float share = m_percentage / 100;
    const auto extent = [share](float rate, float midpoint) {
        // A rate of 1 shows just the share and a rate of 0 the full extent. The hidden rest is
        // split by the midpoint: at 25% with rate 1, midpoint 0.5 gives 0.375 to 0.625 and
        // midpoint 0 gives 0 to 0.25.
        const float shown = share * rate + (1 - rate);
        const float low = midpoint * (1 - shown);
        return std::make_pair(low, low + shown);
    };
    const auto [left, right] = extent(std::clamp(m_rate.x, 0.0f, 1.0f), m_midpoint.x);
    const auto [bottom, top] = extent(std::clamp(m_rate.y, 0.0f, 1.0f), m_midpoint.y);
    const Vertex vertices[4] = {corner({left, bottom}), corner({right, bottom}), corner({right, top}),
                                corner({left, top})};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    context.drawTriangles(m_sprite->spriteFrame()->texture.get(), vertices, kIndices, toScene, m_sprite->blendMode());
}

void ProgressTimer::drawRadial(DrawContext& context, const Transform& toScene) {
    // A fan round the midpoint: from twelve o'clock along the edge of the picture to the swept angle.
    const float sweep = m_percentage / 100 * 2 * std::numbers::pi_v<float>;
    const Vec2 centre{std::clamp(m_midpoint.x, 0.0f, 1.0f), std::clamp(m_midpoint.y, 0.0f, 1.0f)};
    const float direction = m_reverse ? -1.0f : 1.0f;
    // Follows a ray from the centre to the nearest side of the unit square: a quarter turn from
    // (0.5, 0.5) ends at (1, 0.5). The thresholds avoid dividing by almost 0; as the ray has
    // length 1, at least one axis always passes them.
    const auto edgePoint = [&](float angle) {
        const Vec2 ray{direction * std::sin(angle), std::cos(angle)};
        float reach = 1e9f;
        if (ray.x > 1e-6f) {
            reach = std::min(reach, (1 - centre.x) / ray.x);
        } else if (ray.x < -1e-6f) {
            reach = std::min(reach, -centre.x / ray.x);
        }
        if (ray.y > 1e-6f) {
            reach = std::min(reach, (1 - centre.y) / ray.y);
        } else if (ray.y < -1e-6f) {
            reach = std::min(reach, -centre.y / ray.y);
        }
        return Vec2{centre.x + ray.x * reach, centre.y + ray.y * reach};
    };
    std::vector<Vertex> vertices{corner(centre), corner(edgePoint(0))};
    // The corners passed on the way, by their angle from twelve o'clock in the sweep's direction.
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2 point : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        // With x before y, atan2 measures from twelve o'clock. From the middle, (1, 1) gives π/4,
        // while (0, 0) gives −3π/4, which is folded to 5π/4.
        float angle = std::atan2(direction * (point.x - centre.x), point.y - centre.y);
        if (angle < 0) {
            angle += 2 * std::numbers::pi_v<float>;
        }
        corners.emplace_back(angle, point);
    }
    // The fan joins neighbours, so its points must come in sweep order, which depends on the
    // midpoint and direction.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [angle, point] : corners) {
        // Strict on both sides, because the edge points at 0 and at the sweep are added
        // separately.
        if (angle > 0 && angle < sweep) {
            vertices.push_back(corner(point));
        }
    }
    vertices.push_back(corner(edgePoint(sweep)));
    std::vector<int> indices;
    // At 25% from the middle there are four points, centre, top, corner and right, which make
    // triangles 0, 1, 2 and 0, 2, 3.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    context.drawTriangles(m_sprite->spriteFrame()->texture.get(), vertices, indices, toScene, m_sprite->blendMode());
}

void ProgressTo::start(Node* target) {
    Action::start(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read when the action starts, not when it is made, so it continues from wherever the timer
    // then stands.
    m_from = m_givenFrom.value_or(timer ? timer->percentage() : 0);
}

void ProgressTo::update(float progress) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) {
        // From 20 to 80, a progress of 0.5 sets 50; setPercentage() clamps any overshoot.
        timer->setPercentage(m_from + (m_to - m_from) * progress);
    }
}

std::shared_ptr<Action> progressTo(float seconds, float percentage) {
    return std::make_shared<ProgressTo>(seconds, percentage);
}

std::shared_ptr<Action> progressFromTo(float seconds, float from, float to) {
    // The constructor takes the destination first, hence the swapped order.
    return std::make_shared<ProgressTo>(seconds, to, from);
}

} // namespace mirvo
