#pragma once

#include "engine/Singleton.h"

#include <string>

namespace mirvo {

class AudioDevice;

/// Background music and sound effects by file name, played through the platform's audio device. A file that is
/// not there is reported as a missing asset and plays nothing; so does everything when there is no device.
/// Main thread only.
class Audio : public Singleton<Audio> {
public:
    /// Starts the music, replacing any other. A name is found as every asset is, in the data folder first.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    /// Stops it, keeping its data for the next start.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);

    /// Returns an id for stopEffect(), or 0 when nothing plays.
    int playEffect(const std::string& name, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& name);
    void setEffectsVolume(float volume);

    /// The game goes to the background: everything pauses. Back in front, what the game itself had not paused
    /// plays on.
    void enterBackground();
    void enterForeground();

private:
    AudioDevice* device() const;
    /// The file of a sound, or empty after reporting it missing.
    std::string find(const std::string& name) const;

    bool m_musicPaused = false;
    bool m_effectsPaused = false;
    bool m_inBackground = false;
};

} // namespace mirvo
