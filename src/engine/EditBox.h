#pragma once

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextReceiver.h"

#include <memory>
#include <string>

namespace mirvo {

class ClippingNode;
class EditBox;
class TouchListener;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editingDidBegin(EditBox& box) { (void)box; }
    /// Editing ended: the player tapped elsewhere or pressed return. Runs before whatever the tap hit.
    virtual void editingDidEnd(EditBox& box) { (void)box; }
    virtual void textChanged(EditBox& box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void returnPressed(EditBox& box) { (void)box; }
};

/// A text field on a stretched background. A tap starts editing through the platform's text input, whose input
/// method's unfinished text is shown underlined in place; a tap anywhere else ends editing before that tap goes
/// on. Lengths count characters, not bytes.
class EditBox : public Node, public TextReceiver {
public:
    enum class InputMode { SingleLine, Any, Numeric, PhoneNumber, Decimal, Email, Url };
    enum class InputFlag { Sensitive, Password, InitialCapsAllCharacters, InitialCapsWord, InitialCapsSentence };
    enum class ReturnType { Default, Done, Send, Search, Go };

    EditBox(Size size, Handle<NineSliceSprite> background);
    ~EditBox() override;
    static Handle<EditBox> create(Size size, const std::string& backgroundPicture);

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    void setPlaceholder(std::string text);
    const std::string& placeholder() const { return m_placeholder; }
    void setFontSize(float size);
    void setFontColor(Color3B colour);
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(Color3B colour);
    /// In characters; 0 or less: no limit.
    void setMaxLength(int characters) { m_maxLength = characters; }
    int maxLength() const { return m_maxLength; }
    void setInputMode(InputMode mode) { m_mode = mode; }
    void setInputFlag(InputFlag flag);
    void setReturnType(ReturnType type) { m_returnType = type; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }

    void beginEditing();
    /// Ends editing and tells the delegate.
    void endEditing();
    bool isEditing() const { return m_editing; }
    const std::string& composition() const { return m_composition; }

    /// What the box shows: the text, masked for a password, or the placeholder.
    std::string shownText() const override;

    void insertText(const std::string& text) override;
    void setComposition(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override;
    void paste() override;
    bool takesNewLines() const override { return m_mode == InputMode::Any; }

    void onExit() override;

    /// The room between the frame and the text on the left and on the right, for a box of this size.
    static float padding(Size size);

private:
    std::string accepted(const std::string& typed) const;
    void refresh();
    void stopTextInput();

    Handle<NineSliceSprite> m_background;
    Handle<ClippingNode> m_textArea;
    Handle<Label> m_label;
    Handle<Label> m_compositionLabel;
    Handle<Node> m_underline;
    Handle<Node> m_cursor;
    std::shared_ptr<TouchListener> m_listener;
    std::shared_ptr<TouchListener> m_outsideListener;
    EditBoxDelegate* m_delegate = nullptr;
    std::string m_text;
    std::string m_placeholder;
    std::string m_composition;
    Color3B m_fontColour{255, 255, 255};
    Color3B m_placeholderColour{166, 166, 166};
    float m_fontSize = 30;
    float m_placeholderSize = 30;
    int m_maxLength = 0;
    InputMode m_mode = InputMode::SingleLine;
    InputFlag m_flag = InputFlag::Sensitive;
    ReturnType m_returnType = ReturnType::Default;
    bool m_editing = false;
};

} // namespace mirvo
