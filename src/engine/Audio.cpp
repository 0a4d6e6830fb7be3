/*
 * Plays music and effects by file name through the platform's audio device, and does nothing when
 * there is none. Two flags remember whether the game itself paused the music or the effects, and a
 * third whether the app is in the background. Keeping them apart lets the return to the foreground
 * resume only what the game had not paused.
 */
#include "engine/Audio.h"

#include "engine/Backend.h"
#include "engine/FileUtils.h"
#include "engine/MissingAssets.h"
#include "engine/Platform.h"

namespace mirvo {

AudioDevice* Audio::device() const {
    return platform().audio;
}

// Returns an empty string for a file that is not found, after reporting it; callers take that as
// nothing to play.
std::string Audio::find(const std::string& name) const {
    const auto path = FileUtils::getInstance()->fullPath(name);
    if (path.empty()) {
        reportMissingAsset("sound", name);
        return {};
    }
    return path.string();
}

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    const std::string path = find(name);
    if (path.empty()) {
        return;
    }
    m_musicPaused = false;
    // Music begun in the background is paused right after it starts. The paused flag stays false,
    // so enterForeground() lets it play.
    if (AudioDevice* audio = device(); audio && audio->playMusic(path, loop) && m_inBackground) {
        audio->pauseMusic();
    }
}

void Audio::stopBackgroundMusic() {
    m_musicPaused = false;
    if (AudioDevice* audio = device()) {
        audio->stopMusic();
    }
}

void Audio::pauseBackgroundMusic() {
    m_musicPaused = true;
    if (AudioDevice* audio = device()) {
        audio->pauseMusic();
    }
}

void Audio::resumeBackgroundMusic() {
    m_musicPaused = false;
    // In the background only the flag changes, and enterForeground() does the resuming later.
    if (AudioDevice* audio = device(); audio && !m_inBackground) {
        audio->resumeMusic();
    }
}

bool Audio::isBackgroundMusicPlaying() const {
    const AudioDevice* audio = device();
    return audio && audio->isMusicPlaying();
}

void Audio::setBackgroundMusicVolume(float volume) {
    if (AudioDevice* audio = device()) {
        audio->setMusicVolume(volume);
    }
}

int Audio::playEffect(const std::string& name, bool loop) {
    const std::string path = find(name);
    AudioDevice* audio = device();
    if (path.empty() || !audio) {
        // 0 is the answer when nothing could be played, for a missing file as well as for a
        // missing device.
        return 0;
    }
    return audio->playEffect(path, loop);
}

void Audio::stopEffect(int id) {
    if (AudioDevice* audio = device()) {
        audio->stopEffect(id);
    }
}

void Audio::stopAllEffects() {
    if (AudioDevice* audio = device()) {
        audio->stopAllEffects();
    }
}

void Audio::pauseAllEffects() {
    m_effectsPaused = true;
    if (AudioDevice* audio = device()) {
        audio->pauseAll();
    }
}

void Audio::resumeAllEffects() {
    m_effectsPaused = false;
    if (AudioDevice* audio = device(); audio && !m_inBackground) {
        audio->resumeAll();
    }
}

void Audio::preloadEffect(const std::string& name) {
    const std::string path = find(name);
    if (AudioDevice* audio = device(); audio && !path.empty()) {
        audio->preloadEffect(path);
    }
}

void Audio::setEffectsVolume(float volume) {
    if (AudioDevice* audio = device()) {
        audio->setEffectsVolume(volume);
    }
}

void Audio::enterBackground() {
    // A second call in a row changes nothing, so the calls need not come in strict pairs.
    if (m_inBackground) {
        return;
    }
    m_inBackground = true;
    if (AudioDevice* audio = device()) {
        audio->pauseMusic();
        audio->pauseAll();
    }
}

void Audio::enterForeground() {
    if (!m_inBackground) {
        return;
    }
    m_inBackground = false;
    AudioDevice* audio = device();
    if (!audio) {
        return;
    }
    // Music paused by the game before or during the stay in the background remains paused.
    if (!m_musicPaused) {
        audio->resumeMusic();
    }
    if (!m_effectsPaused) {
        audio->resumeAll();
    }
}

} // namespace mirvo
