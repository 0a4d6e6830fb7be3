/*
 * Resolves effect and track numbers to files under Music/ and passes them to Audio, after looking
 * up the matching switch in the stored settings. The switches are read anew at each call and no
 * copy is kept here, so a change applies from the next sound on. Effects go through a table
 * indexed by id, tracks through a switch that also asks the data store whether the track is
 * already marked as playing.
 */
#include "game/kit/MusicManager.h"

#include "engine/Audio.h"
#include "engine/Random.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"

#include <array>
#include <fmt/format.h>
#include <string>

namespace mirvo {
namespace {

constexpr int kFirstEffect = 0;
// Also sizes kEffectKeys, so a new last effect needs both this number and an entry in the table;
// an entry left out would be a null pointer, which playEffect() would dereference.
constexpr int kLastEffect = 45;

/// The file keys of the effects by id; empty for the ids that play nothing (the track ids, the praise voices'
/// id, which draws its file, and the silent back button).
constexpr std::array<const char*, kLastEffect + 1> kEffectKeys = {
    "E_Button",
    "E_Rotation",
    "E_Cancel",
    "E_Selected",
    "E_Belko1",
    "E_Belko2",
    "E_Belko3",
    "E_Shake",
    "E_ShakeGift",
    "E_OpenGift",
    "E_PVE_Win",
    "E_PVE_Fail",
    "E_PVP_Fail",
    "E_PVP_Win",
    "E_PVP_Dogfall",
    "E_PVP_HisTurn",
    "E_Kalep",
    "E_Delvo",
    "E_GameStar",
    "E_TurnCube",
    "",
    "",
    "",
    "",
    "E_PVE_Star",
    "E_AnswerError",
    "E_OpenDoor",
    "E_PVP_XQuestion",
    "E_SlipQuestion",
    "E_GameStart",
    "E_DoubleRight",
    "E_AllRight",
    "E_Ansor1",
    "E_Ansor2",
    "E_OpenQuestion",
    "E_Warning",
    "E_IsMatching",
    "",
    "E_59scoreshow",
    "E_99scoreshow",
    "E_clock",
    "E_LookOtherChild",
    "E_motherheavySay",
    "E_twoPengPeng",
    "E_fireMother",
    "E_shennight",
};

/// The praise voices of a right answer, in the order of the draw.
constexpr std::array<const char*, 5> kPraise = {"zan", "bangbangda", "yes", "Bingo", "know"};

// Serves effects and tracks alike: E_Button becomes Music/E_Button.ogg.
std::string effectFile(const char* key) {
    return fmt::format("Music/{}.{}", key, "ogg");
}

} // namespace

bool MusicManager::GetPlayingEffect() const {
    return DataManagement::getXmlBool(keys::kSoundEffect);
}

// Acts on effects already started as well as on the setting; playEffect() does the refusing of new
// ones while the switch is off.
void MusicManager::SetPlayingEffect(bool on) {
    DataManagement::setXmlBool(keys::kSoundEffect, on);
    if (on) {
        Audio::getInstance()->resumeAllEffects();
    } else {
        Audio::getInstance()->pauseAllEffects();
    }
}

bool MusicManager::GetPlayingMusic() const {
    return DataManagement::getXmlBool(keys::kMusic);
}

void MusicManager::SetPlayingMusic(bool on) {
    DataManagement::setXmlBool(keys::kMusic, on);
    if (on) {
        Audio::getInstance()->resumeBackgroundMusic();
    } else {
        Audio::getInstance()->pauseBackgroundMusic();
    }
}

// The range test must stay ahead of the table lookup, since callers may pass any int. An id whose
// entry is empty, such as 20 or 37, returns without a sound.
void MusicManager::playEffect(int id) {
    if (!GetPlayingEffect() || id < kFirstEffect || id > kLastEffect) {
        return;
    }
    std::string file;
    // Tested before the table, where this id has an empty entry and would stay silent.
    if (id == static_cast<int>(Sound::Praise)) {
        // The remainder is an index from 0 to 4: a draw of 12 gives 2, so the file is
        // Music/ogg/yes.ogg.
        const int pick = random().next() % static_cast<int>(kPraise.size());
        file = fmt::format("Music/{}/{}.{}", "ogg", kPraise[static_cast<std::size_t>(pick)], "ogg");
    } else if (*kEffectKeys[static_cast<std::size_t>(id)] != '\0') {
        file = effectFile(kEffectKeys[static_cast<std::size_t>(id)]);
    } else {
        return;
    }
    // The second argument is true for the matching sound alone, the one effect that loops.
    Audio::getInstance()->playEffect(file, id == static_cast<int>(Sound::Matching));
}

void MusicManager::playMusic(int id) {
    // Comes before the id is looked at, so with music off even an unknown id stops the current
    // track.
    if (!GetPlayingMusic()) {
        stopMusic();
        return;
    }
    const DataManagement& data = *DataManagement::getInstance();
    const char* key = nullptr;
    switch (id) {
    case static_cast<int>(Music::Outside):
        // A mark other than 0 leaves the current music alone. The marks are only read here, not
        // set; the new-player track has none and starts at each call.
        if (data.getIsOutSideB() != 0) {
            return;
        }
        key = "B_Outside";
        break;
    case static_cast<int>(Music::Game):
        if (data.getIsGameB() != 0) {
            return;
        }
        key = "B_Game";
        break;
    case static_cast<int>(Music::Newhand):
        key = "B_Newhand";
        break;
    default:
        return;
    }
    Audio::getInstance()->playBackgroundMusic(effectFile(key), true);
}

void MusicManager::stopEffect() {
    Audio::getInstance()->stopAllEffects();
}

void MusicManager::stopMusic() {
    Audio::getInstance()->stopBackgroundMusic();
}

} // namespace mirvo
