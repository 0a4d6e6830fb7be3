/*
 * Plays sounds through Audio on a device that only writes down its calls, then compares that list
 * and the list of missing assets with what is expected. Two small files in a temporary directory
 * serve as the assets. Each test connects its device, or none, before it asks for Audio. The
 * platform, the singletons and the missing assets belong to the process, so the fixture resets
 * them after every test.
 */
#include "engine/Audio.h"

#include "engine/Backend.h"
#include "engine/FileUtils.h"
#include "engine/MissingAssets.h"
#include "engine/Platform.h"
#include "tables/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mirvo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Notes what it was asked to do, as one word and a file name a call.
class RecordingDevice final : public AudioDevice {
public:
    std::vector<std::string> calls;
    bool musicPlaying = false;

    bool playMusic(const std::string& path, bool loop) override {
        calls.push_back("music " + path + (loop ? " looped" : ""));
        musicPlaying = true;
        return true;
    }
    void stopMusic() override { calls.push_back("stop music"), musicPlaying = false; }
    void pauseMusic() override { calls.push_back("pause music"); }
    void resumeMusic() override { calls.push_back("resume music"); }
    // Follows play and stop alone: paused music still counts as playing here.
    bool isMusicPlaying() const override { return musicPlaying; }
    // Volume changes stay out of the list, because the tests compare it whole and an extra entry
    // would fail them.
    void setMusicVolume(float) override {}
    int playEffect(const std::string& path, bool loop) override {
        calls.push_back("effect " + path + (loop ? " looped" : ""));
        // The length of the list after the new entry serves as the id, so it is at least 1 and
        // cannot be mistaken for the 0 that Audio returns when nothing plays.
        return static_cast<int>(calls.size());
    }
    void stopEffect(int id) override { calls.push_back("stop effect " + std::to_string(id)); }
    void stopAllEffects() override { calls.push_back("stop effects"); }
    void preloadEffect(const std::string& path) override { calls.push_back("preload " + path); }
    void setEffectsVolume(float) override {}
    void pauseAll() override { calls.push_back("pause effects"); }
    void resumeAll() override { calls.push_back("resume effects"); }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The contents need not be real audio, since the recording device never opens a file.
        m_assets.write("Music/E_Button.ogg", "sound");
        m_assets.write("Music/B_Outside.ogg", "music");
        FileUtils::getInstance()->setAssetsPath(m_assets.path());
        clearMissingAssets();
    }
    void TearDown() override {
        destroySingletons();
        setPlatform({});
        clearMissingAssets();
    }
    // Takes no ownership: the device is a local variable of the test, or null for a platform
    // without sound.
    void connect(AudioDevice* device) {
        Backend backend;
        backend.audio = device;
        setPlatform(backend);
    }
    std::string file(const std::string& name) const { return (m_assets.path() / name).string(); }

private:
    test::TemporaryDirectory m_assets;
};

TEST_F(AudioTest, PlaysFilesByTheirAssetNameAndReportsThoseThatAreMissing) {
    RecordingDevice device;
    connect(&device);
    Audio& audio = *Audio::getInstance();

    EXPECT_GT(audio.playEffect("Music/E_Button.ogg"), 0);
    EXPECT_EQ(audio.playEffect("Music/E_Nothing.ogg", true), 0);
    audio.playBackgroundMusic("Music/B_Outside.ogg");

    // The missing effect never reaches the device, and background music is looped without the
    // caller asking for it.
    EXPECT_THAT(device.calls, ElementsAre("effect " + file("Music/E_Button.ogg"),
                                          "music " + file("Music/B_Outside.ogg") + " looped"));
    EXPECT_THAT(missingAssets(), ElementsAre(HasSubstr("Music/E_Nothing.ogg")));
}

TEST_F(AudioTest, WithoutADeviceNothingPlaysButMissingFilesAreStillReported) {
    connect(nullptr);
    Audio& audio = *Audio::getInstance();
    EXPECT_EQ(audio.playEffect("Music/E_Button.ogg"), 0);
    // A result of 0 does not by itself mean a missing file: this one exists and must not be
    // reported.
    EXPECT_THAT(missingAssets(), IsEmpty());
    audio.playBackgroundMusic("Music/B_Gone.ogg");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_THAT(missingAssets(), ElementsAre(HasSubstr("Music/B_Gone.ogg")));
}

TEST_F(AudioTest, ComingBackFromTheBackgroundResumesOnlyWhatThePlayerLeftPlaying) {
    RecordingDevice device;
    connect(&device);
    Audio& audio = *Audio::getInstance();
    audio.playBackgroundMusic("Music/B_Outside.ogg");
    audio.pauseBackgroundMusic(); // the player switched the music off
    // Drops the entries made so far, so the "pause music" expected below can only come from going
    // into the background.
    device.calls.clear();

    audio.enterBackground();
    audio.resumeAllEffects(); // asked while in the background: waits for the foreground
    audio.enterForeground();
    // A second return without a new departure must add nothing to the list.
    audio.enterForeground();

    // There is no "resume music", as the player had paused it, and "resume effects" appears once
    // although the test both asked for it and came back twice.
    EXPECT_THAT(device.calls, ElementsAre("pause music", "pause effects", "resume effects"));
}

} // namespace
} // namespace mirvo
