#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <string>

namespace mirvo {

/// The popup of the login screen when the configuration server could not be reached: the message and one
/// button that starts the login screen again, configuration check and all. Nothing beneath it can be touched.
class NetError : public Layer {
public:
    static constexpr char kRetryCaption[] = "重  试";

    /// The popup showing the text; the caller places and adds it.
    static Handle<NetError> createError(const std::string& text);
    /// The retry button: a new login screen.
    void MenuAllCallback(MenuItem& sender);

private:
    bool initError(const std::string& text);
};

} // namespace mirvo
