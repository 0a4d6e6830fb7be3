#pragma once

#include "engine/Backend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace mirvo {

/// Plays music and effects through SDL_mixer. Without a sound device, or when told to be silent, it plays nothing
/// and says that it did.
class SdlAudioDevice final : public AudioDevice {
public:
    enum class Output { Speakers, Silent };
    explicit SdlAudioDevice(Output output = Output::Speakers);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Whether a sound device was opened.
    bool audible() const { return m_open; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    int playEffect(const std::string& path, bool loop) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    struct MusicCloser {
        void operator()(Mix_Music* music) const;
    };
    struct ChunkCloser {
        void operator()(Mix_Chunk* chunk) const;
    };

    Mix_Chunk* effect(const std::string& path);

    bool m_open = false;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicCloser>> m_music;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkCloser>> m_effects;
    std::vector<int> m_effectOnChannel; ///< the id of the effect each channel last started
    int m_lastEffectId = 0;
    int m_effectsVolume = 128;
};

} // namespace mirvo
