#pragma once

#include "engine/Backend.h"

#include <cstdint>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace mirvo {

struct SdlQuad;

/// Draws through SDL's 2D renderer, either into a window or into a surface in memory.
class SdlRenderer final : public Renderer {
public:
    /// Draws into the window on the graphics card, or in software where the card offers no renderer.
    /// Null when neither can be had; SDL's error then says why.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    /// Draws into memory, with no display at all; for the driver and the tests.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Whether the renderer runs on the graphics card.
    bool accelerated() const { return m_accelerated; }

    Size outputSize() const override;
    TextureRef createTexture(const Image& image) override;
    TextureRef createTarget(int width, int height) override;
    void setTarget(Texture* target) override;
    void clear(Color4B colour) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void setClip(std::optional<Rect> pixels) override;
    Image readPixels() override;
    void present() override;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated);

    /// The picture's copy stretched to the quad's size, for a quad drawn stretched at the same size before; null
    /// when the quad is to be drawn from the picture itself.
    SDL_Texture* stretchedCopy(const Texture& texture, const SdlQuad& quad);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface; ///< owned, for the renderer in memory
    bool m_accelerated;
    std::shared_ptr<bool> m_alive; ///< textures outliving the renderer must not free into it
    TextureRef m_white;            ///< one white pixel, for plain colour
    std::uint64_t m_stretchUses = 0;
};

} // namespace mirvo
