#include "engine/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace mirvo {
namespace {

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.minX(), b.minX());
    const float top = std::max(a.minY(), b.minY());
    const float right = std::min(a.maxX(), b.maxX());
    const float bottom = std::min(a.maxY(), b.maxY());
    return {{left, top}, {std::max(0.0f, right - left), std::max(0.0f, bottom - top)}};
}

bool isEmpty(const Rect& rect) {
    return rect.size.width <= 0 || rect.size.height <= 0;
}

/// The parts of `area` outside `hole`: at most four bands.
std::vector<Rect> outside(const Rect& area, const Rect& hole) {
    const Rect inner = intersection(area, hole);
    if (isEmpty(inner)) {
        return {area};
    }
    std::vector<Rect> bands{
        {{area.minX(), area.minY()}, {area.size.width, inner.minY() - area.minY()}},
        {{area.minX(), inner.maxY()}, {area.size.width, area.maxY() - inner.maxY()}},
        {{area.minX(), inner.minY()}, {inner.minX() - area.minX(), inner.size.height}},
        {{inner.maxX(), inner.minY()}, {area.maxX() - inner.maxX(), inner.size.height}},
    };
    std::erase_if(bands, isEmpty);
    return bands;
}

Rect snapped(const Rect& rect) {
    const float left = std::round(rect.minX());
    const float top = std::round(rect.minY());
    return {{left, top}, {std::round(rect.maxX()) - left, std::round(rect.maxY()) - top}};
}

} // namespace

DrawContext::DrawContext(Renderer& renderer, const Transform& sceneToPixels, const Rect& target)
    : m_renderer(renderer), m_sceneToPixels(sceneToPixels), m_target(target),
      m_pixelsPerPoint(std::sqrt(std::abs(sceneToPixels.a * sceneToPixels.d - sceneToPixels.b * sceneToPixels.c))) {
    // Nothing is drawn outside the target's area, which for the window is the letterboxed view.
    m_regions.push_back({target});
    m_clipStack.push_back(0);
}

void DrawContext::drawQuad(const Texture* texture, const Rect& uv, const Transform& toScene, const Rect& local,
                           Color4B colour, BlendMode blend) {
    const Vertex corners[4] = {
        {{local.minX(), local.minY()}, {uv.minX(), uv.maxY()}, colour},
        {{local.maxX(), local.minY()}, {uv.maxX(), uv.maxY()}, colour},
        {{local.maxX(), local.maxY()}, {uv.maxX(), uv.minY()}, colour},
        {{local.minX(), local.maxY()}, {uv.minX(), uv.minY()}, colour},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, corners, kIndices, toScene, blend);
}

void DrawContext::drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                const Transform& toScene, BlendMode blend) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    const int clip = m_clipStack.back();
    if (m_regions[clip].empty()) {
        return; // clipped away entirely
    }
    const Transform toPixels = m_sceneToPixels.after(toScene);
    Command* command = nullptr;
    if (!m_commands.empty()) {
        Command& last = m_commands.back();
        if (last.globalZ == m_globalZ && last.texture == texture && last.blend == blend && last.clip == clip) {
            command = &last;
        }
    }
    if (!command) {
        m_commands.push_back({m_globalZ, texture, blend, clip, {}, {}});
        command = &m_commands.back();
    }
    const int base = static_cast<int>(command->vertices.size());
    for (const Vertex& vertex : vertices) {
        command->vertices.push_back({toPixels.apply(vertex.position), vertex.texCoord, vertex.color});
    }
    for (const int index : indices) {
        command->indices.push_back(base + index);
    }
}

void DrawContext::pushClip(const Transform& toScene, const Rect& local, bool inverted) {
    const Transform toPixels = m_sceneToPixels.after(toScene);
    const Vec2 corners[4] = {toPixels.apply({local.minX(), local.minY()}), toPixels.apply({local.maxX(), local.minY()}),
                             toPixels.apply({local.maxX(), local.maxY()}),
                             toPixels.apply({local.minX(), local.maxY()})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    const Rect box = snapped({{left, top}, {right - left, bottom - top}});
    const std::vector<Rect> allowed = inverted ? outside(m_target, box) : std::vector<Rect>{box};
    const std::vector<Rect> current = m_regions[m_clipStack.back()];
    std::vector<Rect> region;
    for (const Rect& a : current) {
        for (const Rect& b : allowed) {
            const Rect both = intersection(a, b);
            if (!isEmpty(both)) {
                region.push_back(both);
            }
        }
    }
    m_regions.push_back(std::move(region));
    m_clipStack.push_back(static_cast<int>(m_regions.size()) - 1);
}

void DrawContext::popClip() {
    if (m_clipStack.size() > 1) {
        m_clipStack.pop_back();
    }
}

void DrawContext::submit() {
    std::stable_sort(m_commands.begin(), m_commands.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    std::optional<Rect> activeClip;
    for (const Command& command : m_commands) {
        for (const Rect& rect : m_regions[command.clip]) {
            if (activeClip != rect) {
                m_renderer.setClip(rect);
                activeClip = rect;
            }
            m_renderer.drawTriangles(command.texture, command.vertices, command.indices, command.blend);
        }
    }
    m_renderer.setClip(std::nullopt);
    m_commands.clear();
    m_regions.resize(1);
    m_clipStack.resize(1);
}

} // namespace mirvo
