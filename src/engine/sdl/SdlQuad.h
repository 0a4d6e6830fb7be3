#pragma once

#include "engine/Backend.h"

#include <SDL.h>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace mirvo {

/// Two triangles that together cover an upright rectangle, with the texture upright and unflipped in it and one
/// colour on every corner: what SDL can copy as a rectangle. SDL's software renderer copies a rectangle many
/// times faster than it fills the same triangles, and nearly every draw of the game is such a sprite.
struct SdlQuad {
    SDL_Rect source;      ///< in texture pixels
    SDL_Rect destination; ///< in target pixels, its edges rounded as the triangles' would be
    SDL_Color colour;
};

/// The rectangle that the triangles draw, or nullopt when they are anything else: rotated, skewed, flipped,
/// sampling between texels, of several colours, or not exactly two triangles over four corners. A draw of plain
/// colour (`plain`) samples one colour whatever its texture coordinates say, and copies the whole texture.
/// With `nearestTexel`, a coordinate between two texels takes the nearest rather than refusing the draw. With
/// `oneToOne`, for a picture that was shrunk as it was loaded, a side drawn within half a pixel of its texels'
/// count is copied 1:1: the shrinking rounded the picture's size to whole pixels, and a copy stretched by that one
/// pixel could not be split into parts.
std::optional<SdlQuad> uprightQuad(std::span<const Vertex> vertices, std::span<const int> indices, int textureWidth,
                                   int textureHeight, bool plain = false, bool nearestTexel = false,
                                   bool oneToOne = false);

/// The rectangles of a draw of several quads, each its own four corners and six indices in turn, as a stretched
/// frame and a row of digits draw: nullopt unless every one of them is such a rectangle.
std::optional<std::vector<SdlQuad>> uprightQuads(std::span<const Vertex> vertices, std::span<const int> indices,
                                                 int textureWidth, int textureHeight, bool plain = false,
                                                 bool nearestTexel = false, bool oneToOne = false);

/// A copy of a texture over an opaque area of it, as a copy of that part without blending and blended copies of the
/// bands around it, which together draw the pixels of the one blended copy.
struct SdlSplitQuad {
    SdlQuad inside;
    std::array<SdlQuad, 4> bands;
    int bandCount = 0;
};

/// Whether a draw of the texture may be split over its opaque area: a picture translucent about its edges alone,
/// blended normally.
inline bool splitsOverOpaque(const Texture* texture, BlendMode blend) {
    return texture && blend == BlendMode::Alpha && !texture->opaque() && !texture->opaqueArea().empty();
}

/// The quad split over the texels of `opaque`, all fully opaque, or nullopt when it cannot be split exactly or is
/// not worth it: it must copy its texels 1:1 and untinted, and the opaque part within it must be at least
/// `leastArea` pixels.
std::optional<SdlSplitQuad> splitOverOpaque(const SdlQuad& quad, const TexelRect& opaque, int leastArea);

/// A clip rectangle in whole pixels, each edge rounded to the nearest.
SDL_Rect toPixels(const Rect& rect);

/// Copies the rectangle with the colour and blending asked, and leaves the texture's colour as it was.
void copyQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SdlQuad& quad, SDL_BlendMode blend);
/// Fills the rectangle's destination with its colour, blended as asked, and leaves the renderer's blending as
/// it was.
void fillQuad(SDL_Renderer* renderer, const SdlQuad& quad, SDL_BlendMode blend);

} // namespace mirvo
