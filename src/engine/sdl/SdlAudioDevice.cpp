/*
 * Keeps loaded music and effects by path and plays them through SDL_mixer, one piece of music
 * beside up to 32 effects. Each is loaded at its first use and held until the device is destroyed.
 * When the device did not open, calls leave the mixer alone, and starting a sound reports false or
 * 0. Each started effect gets an id, noted against its channel, by which it can be stopped later.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirvo {
namespace {

constexpr int kChannels = 32;

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64; values outside are clamped first.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

void SdlAudioDevice::MusicCloser::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

void SdlAudioDevice::ChunkCloser::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlAudioDevice::SdlAudioDevice(Output output) {
    if (output == Output::Silent || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // On failure the steps already taken are undone here, because the destructor does nothing
    // while m_open is false.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    Mix_AllocateChannels(kChannels);
    m_effectOnChannel.assign(kChannels, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!m_open) {
        return;
    }
    // Playback stops first, then the sounds are freed while the mixer is still open, and only then
    // is the mixer closed.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    m_music.clear();
    m_effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!m_open) {
        return false;
    }
    auto found = m_music.find(path);
    if (found == m_music.end()) {
        // A failed load stays in the map as null, so later calls for that path fail without
        // reading the file again.
        found = m_music.emplace(path, Mix_LoadMUS(path.c_str())).first;
    }
    // Music counts plays, so 1 plays it once; effects count extra repeats, so theirs is 0. In
    // both, -1 repeats without end.
    return found->second && Mix_PlayMusic(found->second.get(), loop ? -1 : 1) == 0;
}

void SdlAudioDevice::stopMusic() {
    if (m_open) {
        Mix_HaltMusic();
    }
}

void SdlAudioDevice::pauseMusic() {
    if (m_open) {
        Mix_PauseMusic();
    }
}

void SdlAudioDevice::resumeMusic() {
    if (m_open) {
        Mix_ResumeMusic();
    }
}

bool SdlAudioDevice::isMusicPlaying() const {
    // The mixer still counts paused music as playing, hence the second check.
    return m_open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioDevice::setMusicVolume(float volume) {
    if (m_open) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

Mix_Chunk* SdlAudioDevice::effect(const std::string& path) {
    auto found = m_effects.find(path);
    if (found == m_effects.end()) {
        found = m_effects.emplace(path, Mix_LoadWAV(path.c_str())).first;
    }
    return found->second.get();
}

int SdlAudioDevice::playEffect(const std::string& path, bool loop) {
    if (!m_open) {
        return 0;
    }
    Mix_Chunk* chunk = effect(path);
    if (!chunk) {
        return 0;
    }
    // Channel -1 asks for any free one; when all are busy the call returns -1 and the effect is
    // dropped.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(m_effectOnChannel.size())) {
        return 0;
    }
    Mix_Volume(channel, m_effectsVolume);
    // Ids start at 1 and return to 1 after the largest int, as 0 means that nothing was started.
    m_lastEffectId = m_lastEffectId == std::numeric_limits<int>::max() ? 1 : m_lastEffectId + 1;
    m_effectOnChannel[channel] = m_lastEffectId;
    return m_lastEffectId;
}

void SdlAudioDevice::stopEffect(int id) {
    // A channel that has moved on to another effect is left alone.
    const auto channel = std::find(m_effectOnChannel.begin(), m_effectOnChannel.end(), id);
    // Channels with no effect noted hold 0, so an id of 0 would otherwise match one of them.
    if (id != 0 && channel != m_effectOnChannel.end()) {
        Mix_HaltChannel(static_cast<int>(channel - m_effectOnChannel.begin()));
        *channel = 0;
    }
}

void SdlAudioDevice::stopAllEffects() {
    if (m_open) {
        Mix_HaltChannel(-1);
        std::fill(m_effectOnChannel.begin(), m_effectOnChannel.end(), 0);
    }
}

void SdlAudioDevice::preloadEffect(const std::string& path) {
    if (m_open) {
        effect(path);
    }
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    // Stored even without a device; playEffect sets it again on the channel it gets.
    m_effectsVolume = mixerVolume(volume);
    if (m_open) {
        Mix_Volume(-1, m_effectsVolume);
    }
}

void SdlAudioDevice::pauseAll() {
    if (m_open) {
        // This reaches the effect channels only; music has its own pause.
        Mix_Pause(-1);
    }
}

void SdlAudioDevice::resumeAll() {
    if (m_open) {
        Mix_Resume(-1);
    }
}

} // namespace mirvo
