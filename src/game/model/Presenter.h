#pragma once

#include "engine/Singleton.h"

#include <string>

namespace mirvo {

/// What the model and the connections show of their own accord: tips, the wait overlay and the popups that
/// arrive unasked. Each goes over the running scene of the moment. Connected through `Seam<Presenter>` by the
/// application; without one, nothing is shown.
class Presenter {
public:
    virtual ~Presenter() = default;
    /// A message box with the text and one OK button.
    virtual void showTip(const std::string& text) = 0;
    /// Covers the running scene until the next server message arrives; after a while without one it turns into
    /// the network error.
    virtual void showWaitOverlay() = 0;
    /// The box that says the network failed, with the ways back to the login and to a new connection.
    virtual void showNetworkError(const std::string& text) = 0;
    /// The popup of an achievement just reached, at the given drawing order.
    virtual void showNewAchievement(int achievementId, int zOrder) = 0;
};

} // namespace mirvo
