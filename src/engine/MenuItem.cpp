/*
 * Items that show their state and run a callback when tapped. The sprite kind keeps up to three
 * pictures as children and makes one visible; the toggle kind keeps a list of items with only the
 * current one as its child. State changes go to the base class first and then on to the pictures
 * or inner items, since the choice of picture reads the base's flags.
 */
#include "engine/MenuItem.h"

#include "engine/Sprite.h"

#include <algorithm>

namespace mirvo {

// ---- MenuItem ----

MenuItem::MenuItem(Callback callback) : m_callback(std::move(callback)) {
    // Positions refer to the item's middle, which the menu's alignment and the toggle's centring
    // count on.
    setAnchorPoint({0.5f, 0.5f});
}

Handle<MenuItem> MenuItem::create(Callback callback) {
    return std::make_shared<MenuItem>(std::move(callback));
}

void MenuItem::activate() {
    if (m_enabled && m_callback) {
        // Held for the call: the callback may remove the item or the whole screen.
        const Handle<Node> keep = handle();
        // Copied too, so the running call does not depend on the member staying unchanged.
        const Callback callback = m_callback;
        callback(*this);
    }
}

// ---- MenuItemSprite ----

MenuItemSprite::MenuItemSprite(Handle<Node> normal, Handle<Node> selected, Handle<Node> disabled, Callback callback)
    : MenuItem(std::move(callback)) {
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setDisabledImage(std::move(disabled));
}

Handle<MenuItemSprite> MenuItemSprite::create(Handle<Node> normal, Handle<Node> selected, Callback callback) {
    return std::make_shared<MenuItemSprite>(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

Handle<MenuItemSprite> MenuItemSprite::create(Handle<Node> normal, Handle<Node> selected, Handle<Node> disabled,
                                              Callback callback) {
    return std::make_shared<MenuItemSprite>(std::move(normal), std::move(selected), std::move(disabled),
                                            std::move(callback));
}

void MenuItemSprite::replace(Handle<Node>& slot, Handle<Node> image) {
    // Setting the same picture again leaves the child in place. Otherwise the old one must be
    // removed before the slot is overwritten, as the slot is what identifies it; a null image just
    // empties the slot.
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot.get(), true);
    }
    slot = std::move(image);
    if (slot) {
        addChild(slot);
    }
}

void MenuItemSprite::setNormalImage(Handle<Node> image) {
    replace(m_normal, std::move(image));
    // The normal picture alone decides the item's size, and without one the earlier size stays.
    // The size must be set before showState, which centres all pictures within it.
    if (m_normal) {
        setContentSize(m_normal->boundingBox().size);
    }
    showState();
}

void MenuItemSprite::setSelectedImage(Handle<Node> image) {
    replace(m_selectedImage, std::move(image));
    showState();
}

void MenuItemSprite::setDisabledImage(Handle<Node> image) {
    replace(m_disabled, std::move(image));
    showState();
}

void MenuItemSprite::showState() {
    const Size size = contentSize();
    for (const Handle<Node>& image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) {
            // Centred, so that a picture made at a smaller scale shrinks towards the middle.
            const Vec2 anchor = image->anchorPoint();
            const Rect box = image->boundingBox();
            // Position means the anchor point, so the anchor's offset is added to the corner. In
            // an item 100 wide, a picture 80 wide anchored at 0.5 gets 10 + 40 = 50.
            const Vec2 anchorOffset{box.size.width * anchor.x, box.size.height * anchor.y};
            image->setPosition(Vec2{(size.width - box.size.width) / 2, (size.height - box.size.height) / 2} +
                               anchorOffset);
            image->setVisible(false);
        }
    }
    // The normal picture stands in for a missing one. Being disabled outweighs being selected, so
    // a disabled item never shows the selected picture.
    Node* shown = m_normal.get();
    if (!isEnabled() && m_disabled) {
        shown = m_disabled.get();
    } else if (isEnabled() && isSelected() && m_selectedImage) {
        shown = m_selectedImage.get();
    }
    if (shown) {
        shown->setVisible(true);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showState();
}

void MenuItemSprite::setColor(Color3B colour) {
    MenuItem::setColor(colour);
    // Reaches the pictures held at this moment; replace does not pass the colour on to one set
    // later. The same goes for the opacity.
    for (const Handle<Node>& image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) {
            image->setColor(colour);
        }
    }
}

void MenuItemSprite::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (const Handle<Node>& image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) {
            image->setOpacity(opacity);
        }
    }
}

// ---- MenuItemImage ----

Handle<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

Handle<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, Callback callback) {
    // An empty name leaves that slot without a picture, and showState then falls back to the
    // normal one.
    return std::make_shared<MenuItemImage>(Sprite::create(normal),
                                           selected.empty() ? nullptr : Sprite::create(selected),
                                           disabled.empty() ? nullptr : Sprite::create(disabled), std::move(callback));
}

// ---- MenuItemToggle ----

MenuItemToggle::MenuItemToggle(std::vector<Handle<MenuItem>> items, Callback callback)
    : MenuItem(std::move(callback)), m_items(std::move(items)) {
    // Nulls are dropped and an empty list gets a plain item, so m_items always has an entry for
    // m_index and the remainder in activate never divides by zero.
    std::erase(m_items, nullptr);
    if (m_items.empty()) {
        m_items.push_back(MenuItem::create());
    }
    // No item is attached yet. With -1, index 0 counts as a change and there is no old child to
    // remove.
    m_index = -1;
    setSelectedIndex(0);
}

Handle<MenuItemToggle> MenuItemToggle::create(std::vector<Handle<MenuItem>> items, Callback callback) {
    return std::make_shared<MenuItemToggle>(std::move(items), std::move(callback));
}

void MenuItemToggle::setSelectedIndex(int index) {
    // An index out of range or already current changes nothing. Choosing an index here does not
    // run the callback.
    if (index < 0 || index >= static_cast<int>(m_items.size()) || index == m_index) {
        return;
    }
    if (m_index >= 0) {
        // The old item leaves the tree but stays in m_items, ready to be shown again.
        removeChild(m_items[m_index].get(), false);
    }
    m_index = index;
    const Handle<MenuItem>& item = m_items[m_index];
    const Size size = item->boundingBox().size;
    setContentSize(size);
    item->setPosition({size.width / 2, size.height / 2});
    addChild(item);
}

void MenuItemToggle::activate() {
    // The base checks this as well, but only after the index would have moved on.
    if (!isEnabled()) {
        return;
    }
    // Wraps round: with three items, 2 goes to (2 + 1) % 3 = 0. The step comes before the
    // callback, which therefore sees the new index.
    setSelectedIndex((m_index + 1) % static_cast<int>(m_items.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Only the current item is told, so the index must not change between selected and unselected.
    m_items[m_index]->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    m_items[m_index]->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items are set too, so whichever is shown next already has the right state.
    for (const auto& item : m_items) {
        item->setEnabled(enabled);
    }
}

} // namespace mirvo
