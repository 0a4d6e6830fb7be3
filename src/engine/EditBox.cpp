/*
 * Builds a text field out of child nodes and edits its text at the end only. Typed and pasted text
 * passes through insertText, which filters it with accepted, appends it to m_text and tells the
 * delegate; unfinished input is kept apart in m_composition. Changes to the text or its look
 * finish in refresh, which lays out the labels, underline and cursor again. beginEditing takes the
 * director's text focus and adds a listener for taps outside, and stopTextInput undoes both.
 * endEditing adds the delegate call to that, while leaving the stage and destruction do not.
 */
#include "engine/EditBox.h"

#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Platform.h"
#include "engine/Touch.h"

#include <algorithm>
#include <limits>

namespace mirvo {
namespace {

/// The frame's rim, which text never covers, above and below.
constexpr float kRim = 4;
constexpr float kCursorWidth = 2;
/// Ahead of every other listener: ending the edit must come before the tap that ends it reaches anything else.
constexpr int kOutsideTapPriority = std::numeric_limits<int>::min() + 1;
constexpr const char* kMask = "\u25CF";

// Encodes one code point in one to four bytes: the first byte carries the length mark and the top
// bits, and each later byte carries six bits. U+25CF, for example, becomes E2 97 8F.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Judges each character by itself, so a Decimal box limits the characters but does not promise a
// well-formed number. Modes without a case of their own drop control characters, so line breaks
// vanish from text pasted into a single-line box.
bool allowed(EditBox::InputMode mode, char32_t c) {
    const bool digit = c >= U'0' && c <= U'9';
    switch (mode) {
    case EditBox::InputMode::Numeric:
        return digit;
    case EditBox::InputMode::PhoneNumber:
        return digit || c == U'+' || c == U'-' || c == U' ';
    case EditBox::InputMode::Decimal:
        return digit || c == U'.' || c == U'-';
    case EditBox::InputMode::Any:
        return c >= 0x20 || c == U'\n';
    default:
        return c >= 0x20;
    }
}

} // namespace

// A height of 100 gives 25, while 60 gives 15, raised to 16, and 200 gives 50, cut to 32.
float EditBox::padding(Size size) {
    // A quarter of the height clears the rounded corners of the game's frames; very flat or very tall boxes
    // keep a usual margin.
    return std::clamp(size.height * 0.25f, 16.0f, 32.0f);
}

EditBox::EditBox(Size size, Handle<NineSliceSprite> background) : m_background(std::move(background)) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    if (m_background) {
        m_background->setAnchorPoint({0, 0});
        m_background->setContentSize(size);
        addChild(m_background, -1);
    }
    // What is typed shows only inside the padding: a long text scrolls under it rather than over the frame.
    m_textArea = ClippingNode::create();
    addChild(m_textArea, 1);
    m_label = Label::create("", m_fontSize);
    m_label->setAnchorPoint({0, 0.5f});
    m_textArea->addChild(m_label);
    m_compositionLabel = Label::create("", m_fontSize);
    m_compositionLabel->setAnchorPoint({0, 0.5f});
    m_textArea->addChild(m_compositionLabel);
    m_underline = ColorLayer::create({255, 255, 255, 255}, {0, 2});
    m_textArea->addChild(m_underline);
    m_cursor = ColorLayer::create({255, 255, 255, 255}, {kCursorWidth, 0});
    m_textArea->addChild(m_cursor, 1);

    m_listener = TouchListener::create();
    m_listener->onBegan = [this](const Touch& touch) { return isShown() && containsScenePoint(touch.location); };
    // Editing starts on release and only if the finger is still over the box, so sliding off
    // cancels the tap.
    m_listener->onEnded = [this](const Touch& touch) {
        if (containsScenePoint(touch.location)) {
            beginEditing();
        }
    };
    m_listener->setSwallowTouches(true);
    addTouchListener(m_listener);
    // Must come last, since refresh uses the text area, both labels, the underline and the cursor
    // without checking them.
    refresh();
}

EditBox::~EditBox() {
    // The director holds a plain pointer to this box while it is edited, so the focus has to be
    // given up here. The delegate is not told.
    stopTextInput();
}

Handle<EditBox> EditBox::create(Size size, const std::string& backgroundPicture) {
    return std::make_shared<EditBox>(size, NineSliceSprite::create(backgroundPicture));
}

void EditBox::setText(std::string text) {
    // The game's own texts go in as they are, messages in a numeric box included; only typing is filtered.
    m_text = std::move(text);
    refresh();
}

void EditBox::setPlaceholder(std::string text) {
    m_placeholder = std::move(text);
    refresh();
}

void EditBox::setFontSize(float size) {
    m_fontSize = size;
    refresh();
}

void EditBox::setFontColor(Color3B colour) {
    m_fontColour = colour;
    refresh();
}

void EditBox::setPlaceholderFontSize(float size) {
    m_placeholderSize = size;
    refresh();
}

void EditBox::setPlaceholderFontColor(Color3B colour) {
    m_placeholderColour = colour;
    refresh();
}

void EditBox::setInputFlag(InputFlag flag) {
    m_flag = flag;
    refresh();
}

std::string EditBox::accepted(const std::string& typed) const {
    // Keeps what the mode allows, and no more characters than the limit leaves room for.
    const std::size_t have = countCharacters(m_text);
    // With a limit of 10 and 8 characters present, room is 2. The comparison comes first because
    // setText ignores the limit: with 12 characters the unsigned subtraction would wrap to a huge
    // number.
    std::size_t room = m_maxLength > 0 ? (have >= static_cast<std::size_t>(m_maxLength) ? 0 : m_maxLength - have)
                                       : std::numeric_limits<std::size_t>::max();
    std::string out;
    for (char32_t c : decodeUtf8(typed)) {
        if (room == 0) {
            break;
        }
        if (!allowed(m_mode, c)) {
            // Rejected characters use up no room: an empty Numeric box with limit 3 turns "1a23"
            // into "123".
            continue;
        }
        // Only the letters a to z are raised; accented and other letters stay as typed.
        if (m_flag == InputFlag::InitialCapsAllCharacters && c >= U'a' && c <= U'z') {
            c = c - U'a' + U'A';
        }
        out += encodeUtf8(c);
        --room;
    }
    return out;
}

void EditBox::insertText(const std::string& text) {
    // Committed text takes the place of the composition, which therefore goes even when nothing in
    // the new text is accepted.
    m_composition.clear();
    const std::string added = accepted(text);
    if (!added.empty()) {
        m_text += added;
        if (m_delegate) {
            m_delegate->textChanged(*this, m_text);
        }
    }
    refresh();
}

void EditBox::setComposition(const std::string& text) {
    // Neither the mode nor the limit applies yet; the filter runs when the input method commits
    // its text through insertText.
    m_composition = text;
    refresh();
}

void EditBox::deleteBackward() {
    if (!m_composition.empty()) {
        return; // the input method edits its own text
    }
    // Works on decoded characters because dropping the last byte of a multi-byte character would
    // leave broken UTF-8.
    std::u32string characters = decodeUtf8(m_text);
    if (characters.empty()) {
        return;
    }
    characters.pop_back();
    m_text.clear();
    for (const char32_t c : characters) {
        m_text += encodeUtf8(c);
    }
    if (m_delegate) {
        m_delegate->textChanged(*this, m_text);
    }
    refresh();
}

// The delegate hears of the key first, so returnPressed comes before editingDidEnd. In Any mode
// editing goes on, and the line break counts against the limit like any other character.
void EditBox::pressReturn() {
    if (m_delegate) {
        m_delegate->returnPressed(*this);
    }
    if (m_mode == InputMode::Any) {
        insertText("\n");
        return;
    }
    endEditing();
}

void EditBox::paste() {
    if (const Clipboard* clipboard = platform().clipboard) {
        insertText(clipboard->text());
    }
}

void EditBox::beginEditing() {
    if (m_editing) {
        return;
    }
    Director& director = *Director::getInstance();
    // The other box is ended before this one takes the focus: its stopTextInput stops the platform
    // input only while it still holds the focus, and that stop must precede the start below.
    if (auto* other = dynamic_cast<EditBox*>(director.textFocus()); other && other != this) {
        other->endEditing();
    }
    m_editing = true;
    director.setTextFocus(this);
    if (TextInput* input = platform().textInput) {
        input->start(director.designToOutput(sceneBoundingBox()));
    }
    m_outsideListener = TouchListener::create();
    m_outsideListener->onBegan = [this](const Touch& touch) {
        if (!containsScenePoint(touch.location)) {
            endEditing();
        }
        // Returning false leaves the touch unclaimed, so the tap that ends the edit can still act
        // on what it hit.
        return false;
    };
    director.touches().addListener(m_outsideListener, kOutsideTapPriority);
    m_cursor->runAction(repeatForever(sequence(show(), delayTime(0.5f), hide(), delayTime(0.5f))));
    if (m_delegate) {
        m_delegate->editingDidBegin(*this);
    }
    refresh();
}

void EditBox::stopTextInput() {
    if (!m_editing) {
        return;
    }
    // Cleared first, so a second call, such as the destructor's after onExit, returns at once.
    m_editing = false;
    m_composition.clear();
    // Asks for an existing director rather than creating one, as this can run from the destructor
    // during shutdown.
    if (Director* director = Director::existingInstance()) {
        // If another receiver has taken the focus meanwhile, its focus and the platform input are
        // left alone.
        if (director->textFocus() == this) {
            director->setTextFocus(nullptr);
            if (TextInput* input = platform().textInput) {
                input->stop();
            }
        }
        if (m_outsideListener) {
            director->touches().removeListener(m_outsideListener.get());
        }
    }
    m_outsideListener.reset();
}

void EditBox::endEditing() {
    if (!m_editing) {
        return;
    }
    // The editing state is gone before the delegate runs, so a delegate that calls endEditing
    // again returns at once and isEditing is already false.
    stopTextInput();
    m_cursor->stopAllActions();
    refresh();
    if (m_delegate) {
        // Keeps the box alive through the call even if the delegate removes it from the scene and
        // drops the last other handle.
        const Handle<Node> keep = handle();
        m_delegate->editingDidEnd(*this);
    }
}

void EditBox::onExit() {
    // Leaving the stage ends the edit quietly: the screen that owned the delegate is going too.
    stopTextInput();
    Node::onExit();
}

std::string EditBox::shownText() const {
    if (m_text.empty()) {
        return m_placeholder;
    }
    if (m_flag == InputFlag::Password) {
        std::string masked;
        // Counts characters, not bytes, so a two-byte letter shows one mark.
        for (std::size_t i = countCharacters(m_text); i > 0; --i) {
            masked += kMask;
        }
        return masked;
    }
    return m_text;
}

void EditBox::refresh() {
    const Size size = contentSize();
    const float inset = padding(size);
    m_textArea->setContentSize(size);
    m_textArea->setClipRect(
        Rect{{inset, kRim}, {std::max(0.0f, size.width - 2 * inset), std::max(0.0f, size.height - 2 * kRim)}});
    const bool showingPlaceholder = m_text.empty() && m_composition.empty();
    // While a composition is under way with no committed text the label must be blank; shownText
    // would return the placeholder here.
    m_label->setText(showingPlaceholder ? m_placeholder : (m_text.empty() ? std::string() : shownText()));
    m_label->setFontSize(showingPlaceholder ? std::max(1.0f, m_placeholderSize) : m_fontSize);
    m_label->setColor(showingPlaceholder ? m_placeholderColour : m_fontColour);
    m_compositionLabel->setText(m_composition);
    m_compositionLabel->setFontSize(m_fontSize);
    m_compositionLabel->setColor(m_fontColour);
    // Too long to fit: the end of the text, and the cursor after it, stay in sight.
    const float room = std::max(0.0f, size.width - 2 * inset - kCursorWidth);
    const float shownWidth = m_label->contentSize().width + m_compositionLabel->contentSize().width;
    // The widths are only right once texts and font sizes are set above. In a 300 by 100 box the
    // inset is 25 and room is 248, so 280 of text gives a shift of 32. The text then ends at 273
    // and the cursor fills the last 2 points up to the clip edge at 275.
    const float shift = std::max(0.0f, shownWidth - room);
    m_label->setPosition({inset - shift, size.height / 2});
    // The placeholder's width is left out, so the cursor stands at its start, where typing will
    // begin.
    const float afterText = inset - shift + (showingPlaceholder ? 0 : m_label->contentSize().width);
    m_compositionLabel->setPosition({afterText, size.height / 2});
    const Size composed = m_compositionLabel->contentSize();
    m_underline->setVisible(!m_composition.empty());
    m_underline->setContentSize({composed.width, 2});
    m_underline->setPosition({afterText, size.height / 2 - composed.height / 2});
    m_cursor->setContentSize({2, m_fontSize});
    m_cursor->setPosition({afterText + (m_composition.empty() ? 0 : composed.width), (size.height - m_fontSize) / 2});
    m_cursor->setVisible(m_editing);
}

} // namespace mirvo
