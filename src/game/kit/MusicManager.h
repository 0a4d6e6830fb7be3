#pragma once

#include "engine/Singleton.h"

namespace mirvo {

/// Sound effects by their established numbers.
enum class Sound : int {
    Button = 0,   ///< login buttons, the main menu's feature buttons
    Rotation = 1, ///< the main menu's own buttons
    Cancel = 2,   ///< a placed character taken back
    Selected = 3, ///< a candidate character placed
    Belko1 = 4,
    Belko2 = 5,
    Belko3 = 6,
    Shake = 7,
    ShakeGift = 8,
    OpenGift = 9,
    PveWin = 10,
    PveFail = 11,
    PvpFail = 12,
    PvpWin = 13,
    PvpDraw = 14,
    PvpHisTurn = 15,
    Kalep = 16,
    Delvo = 17,
    GameStar = 18,
    TurnCube = 19,
    Praise = 23, ///< one of five voices, drawn at random: a right answer
    PveStar = 24,
    AnswerError = 25,
    OpenDoor = 26,
    QuestionNumber = 27,
    SlipQuestion = 28,
    GameStart = 29,
    DoubleRight = 30,
    AllRight = 31,
    Ansor1 = 32,
    Ansor2 = 33,
    OpenQuestion = 34,
    Warning = 35,
    Matching = 36, ///< the matching screen's loop, which sounds until stopEffect()
    Back = 37,     ///< the back and close buttons; silent
    Score59 = 38,
    Score99 = 39,
    Clock = 40,
    LookOtherChild = 41,
    MotherSays = 42,
    TwoBumps = 43,
    FireMother = 44,
    GodNight = 45,
};

/// Background tracks by their established numbers; they always loop.
enum class Music : int {
    Outside = 20, ///< every screen outside the answer scene
    Game = 21,    ///< the answer scene
    Newhand = 22, ///< the new-player animation
};

/// Turns sound ids into the packaged files and plays them, under the player's two switches, sound effects and
/// background music, which live in the stored settings. No screen names a sound file.
class MusicManager : public Singleton<MusicManager> {
public:
    /// Whether sound effects are on; on until the player first switches them.
    bool GetPlayingEffect() const;
    /// Stores the switch and pauses or resumes the effects already playing.
    void SetPlayingEffect(bool on);
    bool GetPlayingMusic() const;
    /// Stores the switch and pauses or resumes the background music.
    void SetPlayingMusic(bool on);

    void playEffect(int id);
    void playEffect(Sound sound) { playEffect(static_cast<int>(sound)); }
    /// Starts a track, unless the data store marks it as the one already playing. With music off it stops
    /// whatever plays instead.
    void playMusic(int id);
    void playMusic(Music music) { playMusic(static_cast<int>(music)); }
    /// Stops every effect, the matching loop included.
    void stopEffect();
    /// Stops the background music, keeping it for the next start.
    void stopMusic();
};

} // namespace mirvo
