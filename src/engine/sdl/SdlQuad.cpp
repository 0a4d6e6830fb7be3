#include "engine/sdl/SdlQuad.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mirvo {
namespace {

/// How far a coordinate may lie from the corner or texel it stands for: rounding in the layout, nothing more.
constexpr float kSlack = 0.01f;

bool near(float a, float b) {
    return std::fabs(a - b) <= kSlack;
}

/// The whole number of texels that a texture coordinate names, or nullopt when it falls between two.
std::optional<int> texel(float coordinate, int size, bool nearest) {
    const float pixels = coordinate * static_cast<float>(size);
    const float whole = std::round(pixels);
    if ((!nearest && std::fabs(pixels - whole) > kSlack) || whole < 0 || whole > static_cast<float>(size)) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

} // namespace

std::optional<SdlQuad> uprightQuad(std::span<const Vertex> vertices, std::span<const int> indices, int textureWidth,
                                   int textureHeight, bool plain, bool nearestTexel, bool oneToOne) {
    if (vertices.size() != 4 || indices.size() != 6 ||
        std::any_of(indices.begin(), indices.end(), [](int index) { return index < 0 || index > 3; })) {
        return std::nullopt;
    }
    const auto [left, right, top, bottom] = extentOf(vertices, &Vertex::position);
    if (right - left <= kSlack || bottom - top <= kSlack) {
        return std::nullopt;
    }

    // Each vertex is a corner, 0 to 3 as bit 0 (right) and bit 1 (bottom), and each corner is taken once.
    std::array<int, 4> corner{};
    std::array<bool, 4> taken{};
    std::array<std::optional<float>, 2> u;
    std::array<std::optional<float>, 2> v;
    const Color4B colour = vertices[0].color;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vertex& vertex = vertices[i];
        const int column = near(vertex.position.x, left) ? 0 : near(vertex.position.x, right) ? 1 : -1;
        const int row = near(vertex.position.y, top) ? 0 : near(vertex.position.y, bottom) ? 1 : -1;
        if (column < 0 || row < 0 || taken[static_cast<std::size_t>(column) + 2 * static_cast<std::size_t>(row)] ||
            vertex.color.r != colour.r || vertex.color.g != colour.g || vertex.color.b != colour.b ||
            vertex.color.a != colour.a) {
            return std::nullopt;
        }
        corner[i] = column + 2 * row;
        taken[static_cast<std::size_t>(corner[i])] = true;
        if (plain) {
            continue;
        }
        // The texture must be upright: its coordinate across depends on the column alone, down on the row alone.
        auto& across = u[static_cast<std::size_t>(column)];
        auto& down = v[static_cast<std::size_t>(row)];
        if ((across && !near(*across, vertex.texCoord.x)) || (down && !near(*down, vertex.texCoord.y))) {
            return std::nullopt;
        }
        across = vertex.texCoord.x;
        down = vertex.texCoord.y;
    }
    if (plain) {
        u = {0.0f, 1.0f};
        v = {0.0f, 1.0f};
    }

    // Two triangles of three different corners each, which share a diagonal and so cover the rectangle.
    int shared = 0;
    int sharedCorners = 0;
    for (std::size_t t = 0; t < 2; ++t) {
        const int a = indices[3 * t];
        const int b = indices[3 * t + 1];
        const int c = indices[3 * t + 2];
        if (a == b || b == c || a == c) {
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 3; j < 6; ++j) {
            if (indices[i] == indices[j]) {
                ++shared;
                sharedCorners ^= corner[static_cast<std::size_t>(indices[i])];
            }
        }
    }
    // The two shared corners of a diagonal differ in both bits: 0 and 3, or 1 and 2.
    if (shared != 2 || sharedCorners != 3) {
        return std::nullopt;
    }

    const auto sourceLeft = texel(*u[0], textureWidth, nearestTexel);
    const auto sourceRight = texel(*u[1], textureWidth, nearestTexel);
    const auto sourceTop = texel(*v[0], textureHeight, nearestTexel);
    const auto sourceBottom = texel(*v[1], textureHeight, nearestTexel);
    if (!sourceLeft || !sourceRight || !sourceTop || !sourceBottom || *sourceRight <= *sourceLeft ||
        *sourceBottom <= *sourceTop) {
        return std::nullopt;
    }
    // A triangle covers the pixels whose centres lie inside it, so its edges round to the nearest pixel edge.
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    int width = static_cast<int>(std::lround(right)) - x;
    int height = static_cast<int>(std::lround(bottom)) - y;
    // Only a whole picture: the parts of a stretched frame or of an atlas meet their neighbours at the drawn edges,
    // and a part copied at its own size would leave a pixel's gap or overlap between them.
    const bool whole =
        *sourceLeft == 0 && *sourceTop == 0 && *sourceRight == textureWidth && *sourceBottom == textureHeight;
    if (oneToOne && whole) {
        // Never more than half a pixel wider than drawn, so that no pixel wholly inside the triangles is left out.
        const auto onePerTexel = [](float drawn, int texels) {
            const float over = drawn - static_cast<float>(texels);
            return over <= 0.5f && over >= -0.5f - kSlack;
        };
        if (onePerTexel(right - left, *sourceRight - *sourceLeft)) {
            width = *sourceRight - *sourceLeft;
        }
        if (onePerTexel(bottom - top, *sourceBottom - *sourceTop)) {
            height = *sourceBottom - *sourceTop;
        }
    }
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return SdlQuad{{*sourceLeft, *sourceTop, *sourceRight - *sourceLeft, *sourceBottom - *sourceTop},
                   {x, y, width, height},
                   {colour.r, colour.g, colour.b, colour.a}};
}

std::optional<std::vector<SdlQuad>> uprightQuads(std::span<const Vertex> vertices, std::span<const int> indices,
                                                 int textureWidth, int textureHeight, bool plain, bool nearestTexel,
                                                 bool oneToOne) {
    const std::size_t count = vertices.size() / 4;
    if (count == 0 || vertices.size() != 4 * count || indices.size() != 6 * count) {
        return std::nullopt;
    }
    std::vector<SdlQuad> quads;
    quads.reserve(count);
    for (std::size_t q = 0; q < count; ++q) {
        // This quad's indices, counted from its own first corner.
        int own[6];
        for (std::size_t i = 0; i < 6; ++i) {
            own[i] = indices[6 * q + i] - static_cast<int>(4 * q);
        }
        const auto quad =
            uprightQuad(vertices.subspan(4 * q, 4), own, textureWidth, textureHeight, plain, nearestTexel, oneToOne);
        if (!quad) {
            return std::nullopt;
        }
        quads.push_back(*quad);
    }
    return quads;
}

std::optional<SdlSplitQuad> splitOverOpaque(const SdlQuad& quad, const TexelRect& opaque, int leastArea) {
    const SDL_Rect& source = quad.source;
    const SDL_Rect& destination = quad.destination;
    if (opaque.empty() || source.w != destination.w || source.h != destination.h || quad.colour.r != 255 ||
        quad.colour.g != 255 || quad.colour.b != 255 || quad.colour.a != 255) {
        return std::nullopt;
    }
    const int left = std::max(source.x, opaque.x);
    const int top = std::max(source.y, opaque.y);
    const int right = std::min(source.x + source.w, opaque.x + opaque.width);
    const int bottom = std::min(source.y + source.h, opaque.y + opaque.height);
    if (right <= left || bottom <= top || static_cast<long>(right - left) * (bottom - top) < leastArea) {
        return std::nullopt;
    }
    // A part of the source, in texels, and where a 1:1 copy puts it.
    const auto part = [&quad](int x, int y, int w, int h) {
        return SdlQuad{{x, y, w, h},
                       {quad.destination.x + x - quad.source.x, quad.destination.y + y - quad.source.y, w, h},
                       quad.colour};
    };
    SdlSplitQuad split{part(left, top, right - left, bottom - top), {}, 0};
    const auto band = [&split, &part](int x, int y, int w, int h) {
        if (w > 0 && h > 0) {
            split.bands[static_cast<std::size_t>(split.bandCount++)] = part(x, y, w, h);
        }
    };
    // Above and below across the whole width; beside it, between them.
    band(source.x, source.y, source.w, top - source.y);
    band(source.x, bottom, source.w, source.y + source.h - bottom);
    band(source.x, top, left - source.x, bottom - top);
    band(right, top, source.x + source.w - right, bottom - top);
    return split;
}

void copyQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SdlQuad& quad, SDL_BlendMode blend) {
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, quad.colour.r, quad.colour.g, quad.colour.b);
    SDL_SetTextureAlphaMod(texture, quad.colour.a);
    SDL_RenderCopy(renderer, texture, &quad.source, &quad.destination);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void fillQuad(SDL_Renderer* renderer, const SdlQuad& quad, SDL_BlendMode blend) {
    SDL_BlendMode previous = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &previous);
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_SetRenderDrawColor(renderer, quad.colour.r, quad.colour.g, quad.colour.b, quad.colour.a);
    SDL_RenderFillRect(renderer, &quad.destination);
    SDL_SetRenderDrawBlendMode(renderer, previous);
}

SDL_Rect toPixels(const Rect& rect) {
    const int left = static_cast<int>(std::lround(rect.minX()));
    const int top = static_cast<int>(std::lround(rect.minY()));
    return {left, top, static_cast<int>(std::lround(rect.maxX())) - left,
            static_cast<int>(std::lround(rect.maxY())) - top};
}

} // namespace mirvo
