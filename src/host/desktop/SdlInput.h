#pragma once

#include "engine/Backend.h"

namespace mirvo::desktop {

/// The keyboard and its input method, switched on while an edit box is in use.
class SdlTextInput final : public TextInput {
public:
    SdlTextInput();
    void start(Rect area) override;
    void stop() override;
    bool active() const { return m_active; }

private:
    bool m_active = false;
};

/// The desktop's clipboard, for text.
class SdlClipboard final : public Clipboard {
public:
    void setText(const std::string& text) override;
    std::string text() const override;
};

} // namespace mirvo::desktop
