#pragma once

#include "game/model/Presenter.h"

namespace mirvo {

/// Shows what the model and the connections present of their own accord over the running scene: the message box
/// and the network-error box of the routes, the network-wait overlay, and the popup of an achievement.
class ScenePresenter : public Presenter {
public:
    void showTip(const std::string& text) override;
    void showWaitOverlay() override;
    void showNetworkError(const std::string& text) override;
    void showNewAchievement(int achievementId, int zOrder) override;
};

} // namespace mirvo
