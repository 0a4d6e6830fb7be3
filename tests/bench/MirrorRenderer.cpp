/*
 * Forwards drawing to the game's renderer while keeping a second SDL software renderer supplied
 * with copies of the same textures. Textures are copied whether or not recording is on, because a
 * recorded frame may use one made long before. While recording, each call is also stored in the
 * current frame's list, with the quads or vertices it came to; present opens the next list and
 * replay runs the lists through SDL alone. Recorded calls hold plain pointers to the copies, which
 * belong to this object.
 */
#include "MirrorRenderer.h"

#include "engine/TextureMemory.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace mirvo::bench {

MirrorRenderer::MirrorRenderer(Renderer& game) : m_game(game) {
    const Size size = game.outputSize();
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width), static_cast<int>(size.height), 32,
                                               SDL_PIXELFORMAT_RGBA32);
    // A null surface leads to a null renderer, so the one check below covers both failures.
    m_bare = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
    if (!m_bare) {
        throw std::runtime_error(std::string("no bare software renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(m_bare, SDL_BLENDMODE_BLEND);
    const std::uint32_t white = 0xffffffff;
    // A single white pixel, for draws without a texture: multiplied by the vertex colour it gives
    // that colour unchanged.
    m_white = SDL_CreateTexture(m_bare, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    SDL_UpdateTexture(m_white, nullptr, &white, 4);
    // A picture of smooth colour, opaque everywhere, as a screen's background is.
    const int width = m_surface->w;
    const int height = m_surface->h;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto red = static_cast<std::uint32_t>(255 * x / width);
            const auto green = static_cast<std::uint32_t>(255 * y / height);
            // SDL_PIXELFORMAT_RGBA32 means the bytes R, G, B, A in memory, so on a little-endian
            // machine red is the lowest byte and alpha the highest. Halfway across a picture 100
            // pixels wide, red is 255 * 50 / 100 = 127; blue stays at 0x60.
            picture[static_cast<std::size_t>(y) * width + x] = 0xff000000u | (0x60u << 16) | (green << 8) | red;
        }
    }
    m_floor = SDL_CreateTexture(m_bare, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(m_floor, nullptr, picture.data(), width * 4);
    SDL_SetTextureBlendMode(m_floor, SDL_BLENDMODE_NONE);
}

// The order matters: textures belong to the renderer and the renderer draws into the surface, so
// each goes before what it depends on.
MirrorRenderer::~MirrorRenderer() {
    for (auto& [key, copy] : m_copies) {
        SDL_DestroyTexture(copy.second);
    }
    SDL_DestroyTexture(m_white);
    SDL_DestroyTexture(m_floor);
    SDL_DestroyRenderer(m_bare);
    SDL_FreeSurface(m_surface);
}

// Takes over the bare texture: it is either stored, to be destroyed later, or destroyed at once
// when the game made no texture to file it under.
void MirrorRenderer::remember(const TextureRef& texture, SDL_Texture* bare) {
    if (!texture) {
        SDL_DestroyTexture(bare);
        return;
    }
    SDL_SetTextureBlendMode(bare, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(bare, SDL_ScaleModeLinear);
    // A new texture can get the address of one that has died, so the slot may still hold the old
    // copy, which is destroyed before it is replaced.
    auto& slot = m_copies[texture.get()];
    if (slot.second) {
        SDL_DestroyTexture(slot.second);
    }
    slot = {texture, bare};
}

SDL_Texture* MirrorRenderer::bareTexture(const Texture* texture) const {
    if (!texture) {
        return m_white;
    }
    const auto found = m_copies.find(texture);
    // The expired test matters when no copy could be made for a new texture at a reused address:
    // the slot then still belongs to the dead one, and white is drawn instead of its picture.
    return found == m_copies.end() || found->second.first.expired() ? m_white : found->second.second;
}

TextureRef MirrorRenderer::createTexture(const Image& image) {
    TextureRef texture = m_game.createTexture(image);
    if (m_recording) {
        ++m_made;
        m_madeBytes += image.pixels.size();
    }
    SDL_Texture* bare =
        SDL_CreateTexture(m_bare, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (bare) {
        SDL_UpdateTexture(bare, nullptr, image.pixels.data(), image.width * 4);
        remember(texture, bare);
    }
    return texture;
}

TextureRef MirrorRenderer::createTarget(int width, int height) {
    TextureRef texture = m_game.createTarget(width, height);
    if (m_recording) {
        ++m_made;
        // Four bytes to a pixel: a target of 256 by 128 counts as 131072 bytes.
        m_madeBytes += static_cast<std::size_t>(width) * height * 4;
    }
    if (SDL_Texture* bare =
            SDL_CreateTexture(m_bare, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height)) {
        remember(texture, bare);
    }
    return texture;
}

void MirrorRenderer::setTarget(Texture* target) {
    m_game.setTarget(target);
    if (m_recording) {
        // A null target means the output and has to stay null; passed through bareTexture it would
        // become the white pixel.
        current().push_back({.kind = Call::Kind::Target, .texture = target ? bareTexture(target) : nullptr});
    }
}

void MirrorRenderer::clear(Color4B colour) {
    m_game.clear(colour);
    if (m_recording) {
        current().push_back({.kind = Call::Kind::Clear, .colour = {colour.r, colour.g, colour.b, colour.a}});
    }
}

void MirrorRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices, BlendMode blend) {
    m_game.drawTriangles(texture, vertices, indices, blend);
    if (!m_recording || vertices.empty()) {
        return;
    }
    const BlendMode mode = blend;
    Call call{.kind = Call::Kind::Draw, .texture = bareTexture(texture)};
    call.blend = mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Triangles that form upright rectangles are recorded as copies or fills; when no quads come
    // back, the general path below keeps them as geometry. Without a texture the size is given as
    // one by one.
    if (const auto quads =
            uprightQuads(vertices, indices, texture ? texture->pixelWidth() : 1, texture ? texture->pixelHeight() : 1,
                         texture == nullptr, texture && texture->shrunk(),
                         texture && texture->shrunk() && splitsOverOpaque(texture, blend))) {
        // As the game's renderer does: opaque rectangles copied without blending, plain ones filled, the opaque part of
        // a picture translucent about its edges copied apart.
        for (const SdlQuad& quad : *quads) {
            const bool opaque = blend == BlendMode::Alpha && quad.colour.a == 255 && (!texture || texture->opaque());
            // A plain rectangle becomes a fill with alpha blending only; an additive one stays a
            // copy, of the white pixel.
            call.kind = !texture && blend == BlendMode::Alpha ? Call::Kind::Fill : Call::Kind::Copy;
            call.blend = opaque                        ? SDL_BLENDMODE_NONE
                         : mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                                       : SDL_BLENDMODE_BLEND;
            call.quad = quad;
            if (const auto split = !opaque && splitsOverOpaque(texture, blend)
                                       ? splitOverOpaque(quad, texture->opaqueArea(), kLeastOpaqueArea)
                                       : std::nullopt) {
                // The same Call is reused for the inside and the bands, so the blend mode is kept
                // aside while the inside is stored without blending.
                const SDL_BlendMode around = call.blend;
                call.quad = split->inside;
                call.blend = SDL_BLENDMODE_NONE;
                current().push_back(call);
                call.blend = around;
                for (int band = 0; band < split->bandCount; ++band) {
                    call.quad = split->bands[static_cast<std::size_t>(band)];
                    current().push_back(call);
                }
                continue;
            }
            current().push_back(call);
        }
        return;
    }
    // The spans belong to the caller and may be gone by the time of the replay, so vertices and
    // indices are copied.
    call.vertices.reserve(vertices.size());
    for (const Vertex& vertex : vertices) {
        call.vertices.push_back({{vertex.position.x, vertex.position.y},
                                 {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a},
                                 {vertex.texCoord.x, vertex.texCoord.y}});
    }
    call.indices.assign(indices.begin(), indices.end());
    current().push_back(std::move(call));
}

void MirrorRenderer::setClip(std::optional<Rect> pixels) {
    m_game.setClip(pixels);
    if (m_recording) {
        Call call{.kind = Call::Kind::Clip};
        if (pixels) {
            SDL_Rect area = toPixels(*pixels);
            // An area without width or height becomes one pixel outside the picture, so nothing
            // shows. An empty optional would mean the opposite, no clipping at all.
            call.clip = area.w > 0 && area.h > 0 ? area : SDL_Rect{-2, -2, 1, 1};
        }
        current().push_back(std::move(call));
    }
}

void MirrorRenderer::present() {
    m_game.present();
    if (m_recording) {
        m_frames.emplace_back();
    }
}

void MirrorRenderer::startRecording() {
    // Begins with one empty list, because current() takes the last list and needs one to exist.
    m_frames.assign(1, {});
    m_made = 0;
    m_madeBytes = 0;
    m_recording = true;
}

void MirrorRenderer::replay() {
    for (const auto& frame : m_frames) {
        for (const Call& call : frame) {
            switch (call.kind) {
            case Call::Kind::Target:
                SDL_SetRenderTarget(m_bare, call.texture);
                break;
            case Call::Kind::Clear:
                SDL_SetRenderDrawColor(m_bare, call.colour.r, call.colour.g, call.colour.b, call.colour.a);
                SDL_RenderClear(m_bare);
                break;
            case Call::Kind::Draw:
                // The blend mode is a property of the SDL texture and not of the draw, so it is
                // set each time; one copy may be drawn with several modes.
                SDL_SetTextureBlendMode(call.texture, call.blend);
                // With no indices SDL takes the vertices in order, three to a triangle, and
                // expects a null pointer.
                SDL_RenderGeometry(m_bare, call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
                                   call.indices.empty() ? nullptr : call.indices.data(),
                                   static_cast<int>(call.indices.size()));
                break;
            case Call::Kind::Copy:
                copyQuad(m_bare, call.texture, call.quad, call.blend);
                break;
            case Call::Kind::Fill:
                fillQuad(m_bare, call.quad, call.blend);
                break;
            case Call::Kind::Clip:
                SDL_RenderSetClipRect(m_bare, call.clip ? &*call.clip : nullptr);
                break;
            }
        }
        SDL_RenderPresent(m_bare);
    }
}

void MirrorRenderer::drawFloorFrame() {
    // A replay may leave a target or a clip set, and either would keep the picture from covering
    // the whole output.
    SDL_SetRenderTarget(m_bare, nullptr);
    SDL_RenderSetClipRect(m_bare, nullptr);
    SDL_RenderCopy(m_bare, m_floor, nullptr, nullptr);
    SDL_RenderPresent(m_bare);
}

} // namespace mirvo::bench
