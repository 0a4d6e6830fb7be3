#include "engine/DrawContext.h"

#include <algorithm>
#include <array>
#include <bit>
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

/// The smallest rectangle of whole pixels around every corner.
Rect outerBox(std::span<const Vertex> vertices) {
    const Extent extent = extentOf(vertices, &Vertex::position);
    // A pixel more on each side for what filtering spreads past the edges.
    const float left = std::floor(extent.minX) - 1;
    const float top = std::floor(extent.minY) - 1;
    return {{left, top}, {std::ceil(extent.maxX) + 1 - left, std::ceil(extent.maxY) + 1 - top}};
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

float area(const Rect& rect) {
    return rect.size.width * rect.size.height;
}

/// The whole pixels that a draw covers with opaque pixels alone, when it is one quad of an opaque texture (or of
/// opaque colour), blended normally: two triangles over the four corners of an upright rectangle, split along a
/// diagonal. Nullopt for anything else.
std::optional<Rect> solidInterior(const Texture* texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices, BlendMode blend) {
    if (blend != BlendMode::Alpha || (texture && !texture->opaque()) || vertices.size() != 4 || indices.size() != 6) {
        return std::nullopt;
    }
    if (std::any_of(vertices.begin(), vertices.end(), [](const Vertex& vertex) { return vertex.color.a != 255; })) {
        return std::nullopt;
    }
    const auto [left, right, top, bottom] = extentOf(vertices, &Vertex::position);
    // Each vertex on a corner, and each corner once; a corner's two bits say right and below.
    int cornerOf[4] = {};
    int corners = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 p = vertices[i].position;
        if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom)) {
            return std::nullopt;
        }
        cornerOf[i] = (p.x == right ? 1 : 0) | (p.y == bottom ? 2 : 0);
        corners |= 1 << cornerOf[i];
    }
    if (corners != 0b1111) {
        return std::nullopt;
    }
    // Two triangles cover the rectangle when each leaves out the corner opposite the one the other leaves out.
    int missing[2] = {};
    for (int t = 0; t < 2; ++t) {
        int used = 0;
        for (int k = 0; k < 3; ++k) {
            const int index = indices[static_cast<std::size_t>(3 * t + k)];
            if (index < 0 || index > 3) {
                return std::nullopt;
            }
            used |= 1 << cornerOf[index];
        }
        if (std::popcount(static_cast<unsigned>(used)) != 3) {
            return std::nullopt;
        }
        missing[t] = std::countr_zero(static_cast<unsigned>(~used & 0b1111));
    }
    if ((missing[0] ^ missing[1]) != 0b11) {
        return std::nullopt;
    }
    // Only the pixels wholly inside: a pixel cut by an edge may be drawn in part or not at all.
    const float innerLeft = std::ceil(left), innerTop = std::ceil(top);
    const float innerRight = std::floor(right), innerBottom = std::floor(bottom);
    if (innerRight <= innerLeft || innerBottom <= innerTop) {
        return std::nullopt;
    }
    return Rect{{innerLeft, innerTop}, {innerRight - innerLeft, innerBottom - innerTop}};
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
    // An opaque quad stays a command of its own, so that what it hides can be told command by command.
    std::optional<Rect> solid;
    if (vertices.size() == 4) {
        std::array<Vertex, 4> corners{};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            corners[i] = {toPixels.apply(vertices[i].position), vertices[i].texCoord, vertices[i].color};
        }
        solid = solidInterior(texture, corners, indices, blend);
    }
    m_arranged = false;
    Command* command = nullptr;
    if (!m_commands.empty() && !solid) {
        Command& last = m_commands.back();
        if (last.globalZ == m_globalZ && last.texture == texture && last.blend == blend && last.clip == clip &&
            !last.solid) {
            command = &last;
        }
    }
    if (!command) {
        m_commands.push_back({m_globalZ, texture, texture ? texture->serial() : 0, blend, clip, solid, {}, {}});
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

bool DrawContext::inSight(const Transform& toScene, const Rect& local) const {
    const Transform toPixels = m_sceneToPixels.after(toScene);
    const Vertex corners[4] = {
        {toPixels.apply({local.minX(), local.minY()}), {}, {}},
        {toPixels.apply({local.maxX(), local.minY()}), {}, {}},
        {toPixels.apply({local.maxX(), local.maxY()}), {}, {}},
        {toPixels.apply({local.minX(), local.maxY()}), {}, {}},
    };
    // The same box as the one by which a collected command is found outside its clip.
    const Rect box = outerBox(corners);
    const std::vector<Rect>& region = m_regions[m_clipStack.back()];
    return std::any_of(region.begin(), region.end(),
                       [&](const Rect& allowed) { return !isEmpty(intersection(box, allowed)); });
}

void DrawContext::pushClip(const Transform& toScene, const Rect& local, bool inverted) {
    const Transform toPixels = m_sceneToPixels.after(toScene);
    const Vec2 corners[4] = {toPixels.apply({local.minX(), local.minY()}), toPixels.apply({local.maxX(), local.minY()}),
                             toPixels.apply({local.maxX(), local.maxY()}),
                             toPixels.apply({local.minX(), local.maxY()})};
    const Rect box = snapped(extentOf(corners).rect());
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

std::vector<bool> DrawContext::hiddenCommands(const std::vector<bool>* chosen) const {
    // From the last drawn back: a command whose every visible pixel lies under an opaque rectangle drawn after it,
    // or that falls outside its clip altogether, is left out. A page over the menu hides the whole menu behind its
    // background this way.
    constexpr std::size_t kMostCovers = 4;
    std::vector<Rect> covers;
    std::vector<bool> hidden(m_commands.size(), false);
    for (std::size_t i = m_commands.size(); i-- > 0;) {
        if (chosen && !(*chosen)[i]) {
            continue;
        }
        const Command& command = m_commands[i];
        const std::vector<Rect>& region = m_regions[command.clip];
        const Rect box = outerBox(command.vertices);
        hidden[i] = std::all_of(region.begin(), region.end(), [&](const Rect& allowed) {
            const Rect part = intersection(box, allowed);
            return isEmpty(part) ||
                   std::any_of(covers.begin(), covers.end(), [&](const Rect& cover) { return contains(cover, part); });
        });
        if (hidden[i] || !command.solid) {
            continue;
        }
        for (const Rect& allowed : region) {
            const Rect cover = intersection(*command.solid, allowed);
            if (isEmpty(cover)) {
                continue;
            }
            std::erase_if(covers, [&](const Rect& smaller) { return contains(cover, smaller); });
            covers.push_back(cover);
            std::sort(covers.begin(), covers.end(), [](const Rect& a, const Rect& b) { return area(a) > area(b); });
            if (covers.size() > kMostCovers) {
                covers.pop_back();
            }
        }
    }
    return hidden;
}

std::vector<Rect> DrawContext::touchedPixels(std::size_t index) const {
    const Command& command = m_commands[index];
    const Rect box = outerBox(command.vertices);
    std::vector<Rect> touched;
    for (const Rect& allowed : m_regions[command.clip]) {
        const Rect part = intersection(box, allowed);
        if (!isEmpty(part)) {
            touched.push_back(part);
        }
    }
    return touched;
}

void DrawContext::arrange() {
    if (!m_arranged) {
        std::stable_sort(m_commands.begin(), m_commands.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
        m_arranged = true;
    }
}

bool DrawContext::drawsTheSameAs(DrawContext& other) {
    arrange();
    other.arrange();
    return m_target == other.m_target && m_commands == other.m_commands && m_regions == other.m_regions;
}

bool DrawContext::alike(const Command& a, const Command& b, const DrawContext& other) const {
    // Clips are numbered as the visit met them, not in drawing order, so their pixels are compared.
    return a.globalZ == b.globalZ && a.texture == b.texture && a.serial == b.serial && a.blend == b.blend &&
           a.solid == b.solid && a.vertices == b.vertices && a.indices == b.indices &&
           m_regions[a.clip] == other.m_regions[b.clip];
}

std::size_t DrawContext::sharedStart(DrawContext& other) {
    arrange();
    other.arrange();
    if (m_target != other.m_target) {
        return 0;
    }
    const std::size_t most = std::min(m_commands.size(), other.m_commands.size());
    std::size_t shared = 0;
    while (shared < most && alike(m_commands[shared], other.m_commands[shared], other)) {
        ++shared;
    }
    return shared;
}

std::size_t DrawContext::sharedEnd(DrawContext& other, std::size_t after) {
    arrange();
    other.arrange();
    if (m_target != other.m_target || after > m_commands.size() || after > other.m_commands.size()) {
        return 0;
    }
    const std::size_t most = std::min(m_commands.size(), other.m_commands.size()) - after;
    std::size_t shared = 0;
    while (shared < most && alike(m_commands[m_commands.size() - 1 - shared],
                                  other.m_commands[other.m_commands.size() - 1 - shared], other)) {
        ++shared;
    }
    return shared;
}

std::vector<bool> DrawContext::clearOf(std::size_t begin, std::size_t end) {
    arrange();
    end = std::min(end, m_commands.size());
    begin = std::min(begin, end);
    // What a command drawn later than those that changed touches, when it touches none of their pixels, comes
    // out the same before them as after; one that touches some is drawn after them, and what it touches counts
    // as theirs for the commands after it.
    std::vector<Rect> changed;
    for (std::size_t i = begin; i < end; ++i) {
        const std::vector<Rect> touched = touchedPixels(i);
        changed.insert(changed.end(), touched.begin(), touched.end());
    }
    std::vector<bool> clear(m_commands.size() - end, true);
    for (std::size_t i = end; i < m_commands.size(); ++i) {
        const std::vector<Rect> touched = touchedPixels(i);
        const bool meets = std::any_of(touched.begin(), touched.end(), [&](const Rect& mine) {
            return std::any_of(changed.begin(), changed.end(),
                               [&](const Rect& theirs) { return !isEmpty(intersection(mine, theirs)); });
        });
        if (meets) {
            clear[i - end] = false;
            changed.insert(changed.end(), touched.begin(), touched.end());
        }
    }
    return clear;
}

bool DrawContext::hidesPartOf(const std::vector<bool>& chosen) {
    arrange();
    const std::vector<bool> underAll = hiddenCommands();
    const std::vector<bool> underItself = hiddenCommands(&chosen);
    for (std::size_t i = 0; i < m_commands.size() && i < chosen.size(); ++i) {
        if (chosen[i] && underAll[i] && !underItself[i]) {
            return true;
        }
    }
    return false;
}

void DrawContext::submit() {
    arrange();
    draw(std::vector<bool>(m_commands.size(), true), hiddenCommands());
}

void DrawContext::submitAlone(const std::vector<bool>& chosen) {
    arrange();
    std::vector<bool> drawn(m_commands.size(), false);
    std::copy_n(chosen.begin(), std::min(chosen.size(), drawn.size()), drawn.begin());
    draw(drawn, hiddenCommands(&drawn));
}

void DrawContext::submitOver(const std::vector<bool>& chosen) {
    arrange();
    std::vector<bool> drawn(m_commands.size(), true);
    for (std::size_t i = 0; i < chosen.size() && i < drawn.size(); ++i) {
        drawn[i] = !chosen[i];
    }
    // A chosen command touches no pixel of those that are not and come before it, so it hides none of them:
    // what is hidden is found over the whole pass.
    draw(drawn, hiddenCommands());
}

void DrawContext::draw(const std::vector<bool>& drawn, const std::vector<bool>& hidden) {
    std::optional<Rect> activeClip;
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        if (!drawn[i] || hidden[i]) {
            continue;
        }
        const Command& command = m_commands[i];
        for (const Rect& rect : m_regions[command.clip]) {
            if (activeClip != rect) {
                m_renderer.setClip(rect);
                activeClip = rect;
            }
            m_renderer.drawTriangles(command.texture, command.vertices, command.indices, command.blend);
        }
    }
    m_renderer.setClip(std::nullopt);
}

} // namespace mirvo
