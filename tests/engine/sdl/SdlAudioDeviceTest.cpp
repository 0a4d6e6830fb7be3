/*
 * Runs the SDL audio device without a sound card, once in its silent mode and once with SDL's
 * dummy driver, on a WAV file built in memory. The tests hold it to one convention: an effect that
 * plays gets a positive id that grows with each call, and 0 means nothing was played.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace mirvo {
namespace {

/// A second of silence as a WAV file.
std::string silentWave() {
    const std::uint32_t rate = 22050;
    const std::uint32_t dataBytes = rate * 2;
    std::string wave = "RIFF";
    // Appends the lowest `bytes` bytes of the value, least significant first, as WAV requires:
    // 22050 is 0x5622 and becomes 22 56 00 00.
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wave.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 44100 of samples.
    put(36 + dataBytes, 4);
    wave += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    wave += "data";
    put(dataBytes, 4);
    wave.append(dataBytes, '\0');
    return wave;
}

TEST(SdlAudioDevice, PlaysNothingAndSaysSoWhenSilent) {
    SdlAudioDevice device(SdlAudioDevice::Output::Silent);
    EXPECT_FALSE(device.audible());
    EXPECT_EQ(device.playEffect("Music/E_Button.ogg", false), 0);
    EXPECT_FALSE(device.playMusic("Music/B_Outside.ogg", true));
    EXPECT_FALSE(device.isMusicPlaying());
    device.stopEffect(1);
    device.pauseAll();
    device.resumeAll();
}

TEST(SdlAudioDevice, GivesEachPlayedEffectItsOwnIdAndNoneForAMissingFile) {
    // SDL's silent driver runs the whole mixer without a sound card.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared before the device and so destroyed after it, which keeps the file in place as long
    // as the device may use it.
    const test::TemporaryDirectory folder;
    const auto file = folder.write("tick.wav", silentWave()).string();
    SdlAudioDevice device;
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(device.audible());

    const int first = device.playEffect(file, true);
    const int second = device.playEffect(file, false);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(device.playEffect((folder.path() / "missing.wav").string(), false), 0);
    device.stopEffect(first);
    // Stopping an id a second time must do no harm, and the next line shows that a stopped id
    // isn't handed out again.
    device.stopEffect(first);
    EXPECT_GT(device.playEffect(file, false), second);
    device.stopAllEffects();

    EXPECT_FALSE(device.playMusic((folder.path() / "missing.ogg").string(), true));
    EXPECT_FALSE(device.isMusicPlaying());
}

} // namespace
} // namespace mirvo
