#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <string>

namespace mirvo {

/// The details of one achievement over its page: badge, how it is earned and its title; a bar of the progress
/// and a button that closes it while it is not earned, else a button that makes it the player's title. It holds
/// the middle step of the achievements tutorial.
class AchieveBombbox : public ColorLayer {
public:
    AchieveBombbox();
    static Handle<AchieveBombbox> createLayer(int id);

    /// The target and the progress of an id into the popup's fields; an id outside the table leaves them.
    void getTotalNum2(int id);
    /// "确 定": closes the popup.
    void sureTheAchieve();
    /// "使 用": wears the title, tells the server and closes the popup.
    void useTheAchieve();

    int achieveId() const { return _achieveId; }
    int targetNum() const { return _targetNum; }
    int progressNum() const { return _progressNum; }

private:
    bool init(int id);

    int _achieveId = 0;
    int _targetNum = 0;
    int _progressNum = 0;
    std::string _text;
};

} // namespace mirvo
