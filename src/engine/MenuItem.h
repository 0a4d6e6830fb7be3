#pragma once

#include "engine/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace mirvo {

/// What a button is to the keyboard of a desktop: the screen's way back (or a popup's close or cancel), which
/// Escape presses, or a form's main button, which Enter presses. The key taps the button as a finger would.
enum class ButtonRole { None, Back, Main };

/// A tappable element of a Menu. It is pressed while a finger is on it and fires when the finger lifts on it.
/// A hidden or disabled item takes no touches; a transparent one does.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem& item)>;

    explicit MenuItem(Callback callback = {});
    static Handle<MenuItem> create(Callback callback = {});

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    /// Fires the item, as a tap does; a disabled item does nothing.
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setRole(ButtonRole role) { m_role = role; }
    ButtonRole role() const { return m_role; }

private:
    Callback m_callback;
    ButtonRole m_role = ButtonRole::None;
    bool m_selected = false;
    bool m_enabled = true;
};

/// An item made of pictures: the normal one, the one shown while pressed and the one shown while disabled (the
/// last two optional). The pictures are centred on the item, which takes the size of the normal picture as it
/// is scaled; colour and opacity pass to the pictures.
class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite(Handle<Node> normal, Handle<Node> selected, Handle<Node> disabled, Callback callback);
    static Handle<MenuItemSprite> create(Handle<Node> normal, Handle<Node> selected, Callback callback);
    static Handle<MenuItemSprite> create(Handle<Node> normal, Handle<Node> selected, Handle<Node> disabled,
                                         Callback callback);

    void setNormalImage(Handle<Node> image);
    void setSelectedImage(Handle<Node> image);
    void setDisabledImage(Handle<Node> image);
    const Handle<Node>& normalImage() const { return m_normal; }
    const Handle<Node>& selectedImage() const { return m_selectedImage; }
    const Handle<Node>& disabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(Color3B colour) override;
    void setOpacity(std::uint8_t opacity) override;

private:
    void replace(Handle<Node>& slot, Handle<Node> image);
    void showState();

    Handle<Node> m_normal;
    Handle<Node> m_selectedImage;
    Handle<Node> m_disabled;
};

/// An item made of picture files.
class MenuItemImage : public MenuItemSprite {
public:
    using MenuItemSprite::MenuItemSprite;
    static Handle<MenuItemImage> create(const std::string& normal, const std::string& selected, Callback callback);
    static Handle<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Callback callback);
};

/// An item that switches between other items each time it fires, and then calls back.
class MenuItemToggle : public MenuItem {
public:
    MenuItemToggle(std::vector<Handle<MenuItem>> items, Callback callback);
    static Handle<MenuItemToggle> create(std::vector<Handle<MenuItem>> items, Callback callback);

    int selectedIndex() const { return m_index; }
    void setSelectedIndex(int index);
    const Handle<MenuItem>& selectedItem() const { return m_items[m_index]; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<Handle<MenuItem>> m_items;
    int m_index = 0;
};

} // namespace mirvo
