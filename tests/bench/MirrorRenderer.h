#pragma once

#include "engine/Backend.h"
#include "engine/sdl/SdlQuad.h"

#include <SDL.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace mirvo::bench {

/// Draws what the game draws, and keeps a copy of every texture in a second, bare SDL software renderer of the same
/// size. While recording, it also keeps each frame's draw calls as SDL's own arguments, so that the bare renderer
/// can replay exactly the same calls, rectangles copied where the game's renderer copies them: the cost of drawing
/// alone, against which the game's frame is measured.
class MirrorRenderer final : public Renderer {
public:
    explicit MirrorRenderer(Renderer& game);
    ~MirrorRenderer() override;
    MirrorRenderer(const MirrorRenderer&) = delete;
    MirrorRenderer& operator=(const MirrorRenderer&) = delete;

    /// Starts keeping the draw calls of each frame, forgetting those kept so far.
    void startRecording();
    void stopRecording() { m_recording = false; }
    std::size_t recordedFrames() const { return m_frames.size(); }
    /// Textures and targets made while recording, and their bytes: work that a frame should not need.
    std::size_t texturesMade() const { return m_made; }
    std::size_t bytesMade() const { return m_madeBytes; }
    /// Draws every recorded frame once with bare SDL calls.
    void replay();
    /// The floor of a frame: one opaque picture of the output's size copied over the whole output, without
    /// blending, and presented.
    void drawFloorFrame();

    Size outputSize() const override { return m_game.outputSize(); }
    TextureRef createTexture(const Image& image) override;
    TextureRef createTarget(int width, int height) override;
    void setTarget(Texture* target) override;
    void clear(Color4B colour) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void setClip(std::optional<Rect> pixels) override;
    Image readPixels() override { return m_game.readPixels(); }
    void present() override;

private:
    struct Call {
        enum class Kind { Target, Clear, Draw, Copy, Fill, Clip } kind;
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color colour{};
        std::optional<SDL_Rect> clip;
        SdlQuad quad{};
    };

    SDL_Texture* bareTexture(const Texture* texture) const;
    void remember(const TextureRef& texture, SDL_Texture* bare);
    std::vector<Call>& current() { return m_frames.back(); }

    Renderer& m_game;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_bare = nullptr;
    SDL_Texture* m_white = nullptr;
    SDL_Texture* m_floor = nullptr;
    /// The bare copy of each of the game's textures, by the game's texture; a dead one is replaced when its
    /// address comes again.
    std::map<const Texture*, std::pair<std::weak_ptr<Texture>, SDL_Texture*>> m_copies;
    bool m_recording = false;
    std::size_t m_made = 0;
    std::size_t m_madeBytes = 0;
    std::vector<std::vector<Call>> m_frames;
};

} // namespace mirvo::bench
