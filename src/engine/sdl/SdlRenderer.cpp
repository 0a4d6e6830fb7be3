#include "engine/sdl/SdlRenderer.h"

#include "engine/TextureMemory.h"
#include "engine/sdl/SdlQuad.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace mirvo {
namespace {

/// A picture drawn stretched again and again at one size, such as a page's backdrop or the middle of its frame, is
/// stretched once into a texture of that size, which is then copied without stretching.
struct StretchedCopy {
    SDL_Rect source{};
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr; ///< null while the stretch has been asked for only once
    std::uint64_t lastUse = 0;
};

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, std::weak_ptr<bool> rendererAlive)
        : m_texture(texture), m_width(width), m_height(height), m_rendererAlive(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        // SDL frees a renderer's textures with it, so one that outlives its renderer is already gone.
        if (m_rendererAlive.lock()) {
            dropStretched();
            SDL_DestroyTexture(m_texture);
        }
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    SDL_Texture* get() const { return m_texture; }

    /// The copies of this picture stretched to the sizes it is drawn at: the renderer's, not part of the picture.
    std::vector<StretchedCopy>& stretched() const { return m_stretched; }
    /// Lets the copies go, when the picture is drawn into and they no longer show it.
    void dropStretched() const {
        for (const StretchedCopy& copy : m_stretched) {
            if (copy.texture) {
                SDL_DestroyTexture(copy.texture);
            }
        }
        m_stretched.clear();
    }

private:
    SDL_Texture* m_texture;
    int m_width;
    int m_height;
    std::weak_ptr<bool> m_rendererAlive;
    mutable std::vector<StretchedCopy> m_stretched;
};

SDL_Texture* native(const Texture* texture) {
    return texture ? static_cast<const SdlTexture*>(texture)->get() : nullptr;
}

/// A stretch is worth keeping for draws of at least this many pixels; smaller ones cost little either way.
constexpr int kFewestStretchedPixels = 220 * 220;
/// The sizes of one picture whose stretch is kept, or remembered as asked for once.
constexpr std::size_t kMostStretchedSizes = 4;

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    bool accelerated = renderer != nullptr;
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, accelerated));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, false));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated)
    : m_renderer(renderer), m_surface(surface), m_accelerated(accelerated), m_alive(std::make_shared<bool>(true)) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_white = createTexture(Image{1, 1, {255, 255, 255, 255}});
    // One pixel stretched over a rectangle is the same colour however it is sampled, and the nearest is quickest.
    if (m_white) {
        SDL_SetTextureScaleMode(native(m_white.get()), SDL_ScaleModeNearest);
    }
}

SdlRenderer::~SdlRenderer() {
    m_white.reset();
    m_alive.reset();
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) {
        SDL_FreeSurface(m_surface);
    }
}

Size SdlRenderer::outputSize() const {
    int width = 0;
    int height = 0;
    if (m_surface) {
        width = m_surface->w;
        height = m_surface->h;
    } else {
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

TextureRef SdlRenderer::createTexture(const Image& image) {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(texture, image.width, image.height, m_alive);
}

TextureRef SdlRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // A new target starts transparent, whatever the driver leaves in fresh memory.
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, texture);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderTarget(m_renderer, previous);
    return std::make_shared<SdlTexture>(texture, width, height, m_alive);
}

void SdlRenderer::setTarget(Texture* target) {
    // What is drawn into it from now on is not in its stretched copies.
    if (target) {
        static_cast<const SdlTexture*>(target)->dropStretched();
    }
    SDL_SetRenderTarget(m_renderer, native(target));
}

void SdlRenderer::clear(Color4B colour) {
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) {
    if (vertices.empty()) {
        return;
    }
    // Bad indices would make SDL read past the vertices; such a draw is dropped whole.
    const auto count = static_cast<int>(vertices.size());
    if (std::any_of(indices.begin(), indices.end(), [count](int index) { return index < 0 || index >= count; })) {
        return;
    }
    const SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Plain colour that is added is drawn with a white pixel: SDL's software renderer takes a rectangle of plain
    // colour for a fill, which ignores additive blending.
    const Texture* source = texture ? texture : m_white.get();
    // A shrunk picture's frames may begin between two of its pixels; the nearest is as near as drawing gets. One
    // with an opaque part is drawn 1:1, so that the part can be copied apart.
    if (const auto quads = uprightQuads(vertices, indices, source->pixelWidth(), source->pixelHeight(), !texture,
                                        source->shrunk(), source->shrunk() && splitsOverOpaque(texture, blend))) {
        for (const SdlQuad& quad : *quads) {
            // What covers its rectangle wholly is copied over it rather than blended: several times quicker.
            const bool opaque = blend == BlendMode::Alpha && quad.colour.a == 255 && (!texture || texture->opaque());
            if (!texture && blend == BlendMode::Alpha) {
                fillQuad(m_renderer, quad, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            } else if (const auto split = !opaque && splitsOverOpaque(texture, blend)
                                              ? splitOverOpaque(quad, texture->opaqueArea(), kLeastOpaqueArea)
                                              : std::nullopt) {
                // A pixel of alpha 255 blended is the pixel itself, so its opaque part is copied instead.
                copyQuad(m_renderer, native(source), split->inside, SDL_BLENDMODE_NONE);
                for (int band = 0; band < split->bandCount; ++band) {
                    copyQuad(m_renderer, native(source), split->bands[static_cast<std::size_t>(band)], mode);
                }
            } else if (SDL_Texture* stretched = opaque || !texture ? nullptr : stretchedCopy(*texture, quad)) {
                SdlQuad unstretched = quad;
                unstretched.source = {0, 0, quad.destination.w, quad.destination.h};
                copyQuad(m_renderer, stretched, unstretched, opaque ? SDL_BLENDMODE_NONE : mode);
            } else {
                copyQuad(m_renderer, native(source), quad, opaque ? SDL_BLENDMODE_NONE : mode);
            }
        }
        return;
    }
    std::vector<SDL_Vertex> converted(vertices.size());
    std::transform(vertices.begin(), vertices.end(), converted.begin(), [](const Vertex& vertex) {
        return SDL_Vertex{{vertex.position.x, vertex.position.y},
                          {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a},
                          {vertex.texCoord.x, vertex.texCoord.y}};
    });
    SDL_Texture* sdlTexture = native(source);
    SDL_SetTextureBlendMode(sdlTexture, mode);
    SDL_RenderGeometry(m_renderer, sdlTexture, converted.data(), count, indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

SDL_Texture* SdlRenderer::stretchedCopy(const Texture& texture, const SdlQuad& quad) {
    const SDL_Rect& to = quad.destination;
    // On the graphics card stretching costs nothing. In software, SDL stretches a blended or tinted draw into a
    // picture of the drawn size and copies that, blended and tinted as asked, so a copy stretched beforehand draws
    // the same pixels; but it stretches only the part that the clip and the target leave, whose edges sample
    // differently. An opaque draw it stretches straight into the target, and a copy would save little.
    if (m_accelerated || (quad.source.w == to.w && quad.source.h == to.h) || to.w * to.h < kFewestStretchedPixels) {
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    SDL_Rect bounds{};
    if (target) {
        SDL_QueryTexture(target, nullptr, nullptr, &bounds.w, &bounds.h);
    } else {
        SDL_GetRendererOutputSize(m_renderer, &bounds.w, &bounds.h);
    }
    SDL_Rect viewport{};
    SDL_RenderGetViewport(m_renderer, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(m_renderer, &clip);
    const SDL_Rect onTarget{to.x + viewport.x, to.y + viewport.y, to.w, to.h};
    if (!inside(onTarget, bounds) || !inside(to, {0, 0, viewport.w, viewport.h}) || (clipped && !inside(to, clip))) {
        return nullptr;
    }

    auto& copies = static_cast<const SdlTexture&>(texture).stretched();
    ++m_stretchUses;
    const auto found = std::find_if(copies.begin(), copies.end(), [&](const StretchedCopy& copy) {
        return copy.width == to.w && copy.height == to.h && SDL_RectEquals(&copy.source, &quad.source);
    });
    if (found == copies.end()) {
        // The first time, only remembered: a size that changes at every frame, as a picture that grows into view,
        // is stretched as it is drawn.
        if (copies.size() >= kMostStretchedSizes) {
            const auto oldest = std::min_element(copies.begin(), copies.end(),
                                                 [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
            if (oldest->texture) {
                SDL_DestroyTexture(oldest->texture);
            }
            copies.erase(oldest);
        }
        copies.push_back({quad.source, to.w, to.h, nullptr, m_stretchUses});
        return nullptr;
    }
    found->lastUse = m_stretchUses;
    if (found->texture) {
        return found->texture;
    }
    SDL_Texture* copy = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, to.w, to.h);
    if (!copy) {
        return nullptr;
    }
    // Stretched as SDL stretches a draw, untinted and unblended, into a target whose viewport and clip are its own;
    // then the target drawn into goes back to its viewport and clip.
    SDL_Texture* source = native(&texture);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(m_renderer, copy);
    const bool stretched = SDL_RenderCopy(m_renderer, source, &quad.source, nullptr) == 0;
    SDL_SetRenderTarget(m_renderer, target);
    SDL_RenderSetViewport(m_renderer, &viewport);
    SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(source, blend);
    if (!stretched) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    found->texture = copy;
    return copy;
}

void SdlRenderer::setClip(std::optional<Rect> pixels) {
    if (!pixels) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect area = toPixels(*pixels);
    // SDL takes an empty rectangle as no clip at all, while an empty clip must hide everything.
    if (area.w <= 0 || area.h <= 0) {
        area = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(m_renderer, &area);
}

Image SdlRenderer::readPixels() {
    SDL_Rect area{};
    SDL_RenderGetViewport(m_renderer, &area);
    Image image;
    image.width = area.w;
    image.height = area.h;
    image.pixels.resize(static_cast<std::size_t>(area.w) * area.h * 4);
    if (image.empty() ||
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), area.w * 4) != 0) {
        return {};
    }
    return image;
}

void SdlRenderer::present() {
    SDL_RenderPresent(m_renderer);
}

} // namespace mirvo
