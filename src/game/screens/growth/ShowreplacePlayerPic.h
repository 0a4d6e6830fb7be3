#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include <array>
#include <cstdint>
#include <string>

namespace mirvo {

/// The three lines that tell what a growth stage gives; a line a stage does not have is empty.
struct string_showpic {
    std::string first;
    std::string second;
    std::string third;
};

/// A player's growth stage: the whole figure of the stage and the skills it gives. For the own player below the
/// last stage it sets the current stage beside the next one, with marching arrows between them, and says which
/// school unlocks the next; right after a school is finished it greets the new stage instead. A tap anywhere
/// closes it.
class ShowreplacePlayerPic : public Layer {
public:
    /// `mode` 0 is the own player; other modes show a card looked at. `isNewStage`: a school was just finished
    /// and the stage is about to be raised.
    static Handle<ShowreplacePlayerPic> create(int mode, int accountId, bool isNewStage);
    virtual bool init(int mode, int accountId, bool isNewStage);

    /// The skills of stage `n`, 0 to 10.
    static string_showpic ReasonNowWitchNumGetStringNewJineng(int n);
    /// What unlocks the portrait after icon id `n`, 1 to 10.
    static std::string ReasonNowWitchNumGetString(int n);

    /// The account of the tutorial's robot, whose card always shows the model pupil at the last stage.
    static constexpr int kTutorialRobot = 1999;

    void Backbutton(MenuItem& item);

private:
    void showLines(const string_showpic& lines, int level, float x, const std::array<float, 3>& ys);
    void Addtime_action(int iconId, int level);
    void YidongAction();
    void TihuanSpriteBioahaoPointOne();
    void TihuanSpriteBioahaoPointTwo();
    void TihuanSpriteBioahaoPointThree();
    void placeArrows(const std::array<float, 3>& xs);
    /// Where the unlock banner stands: lower when more skill lines are shown.
    static float bannerY(int level);

    string_showpic _showPic;
    string_showpic _showPicPrev;
    std::array<Handle<Sprite>, 3> _arrows;
    int _unlockIconId = 0;
    int _unlockLines = 1;
    bool _isNewStage = false;
};

} // namespace mirvo
