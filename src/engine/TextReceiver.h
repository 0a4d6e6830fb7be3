#pragma once

#include <string>

namespace mirvo {

/// What typing reaches: the edit box being edited. The host feeds the keyboard and the input method to the
/// director, which passes them on to the receiver in focus.
class TextReceiver {
public:
    virtual ~TextReceiver() = default;
    /// Text committed by the keyboard or the input method.
    virtual void insertText(const std::string& text) = 0;
    /// The input method's unfinished text, shown but not yet part of the text; empty when it ends.
    virtual void setComposition(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void pressReturn() = 0;
    /// Inserts the clipboard's text.
    virtual void paste() = 0;
    /// Whether return starts a new line rather than ending the text.
    virtual bool takesNewLines() const { return false; }
};

enum class EditKey { Backspace, Return, Paste };

} // namespace mirvo
