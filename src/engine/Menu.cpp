/*
 * Follows a touch from press to tap. The listener's callbacks share m_pressed, the item now held
 * down: a touch that begins on an item sets it, moving shifts it, ending releases and activates
 * it, and cancelling only releases it. Both the beginning and each move find their item through
 * itemAt.
 */
#include "engine/Menu.h"

#include "engine/Touch.h"

#include <algorithm>

namespace mirvo {

Menu::Menu(std::vector<Handle<MenuItem>> items) {
    for (auto& item : items) {
        addItem(std::move(item));
    }
    m_listener = TouchListener::create();
    m_listener->setSwallowTouches(true);
    m_listener->onBegan = [this](const Touch& touch) { return began(touch.location); };
    m_listener->onMoved = [this](const Touch& touch) {
        // A held touch may slide to another item, which then becomes the one that is tapped. Off
        // all items m_pressed is null, and lifting there does nothing.
        MenuItem* under = itemAt(touch.location);
        if (under != m_pressed.get()) {
            if (m_pressed) {
                m_pressed->unselected();
            }
            m_pressed = under ? std::static_pointer_cast<MenuItem>(under->handle()) : nullptr;
            if (m_pressed) {
                m_pressed->selected();
            }
        }
    };
    m_listener->onEnded = [this](const Touch&) {
        // Moving the handle out clears m_pressed and keeps the item alive before its callback
        // runs, which may remove this menu; no member is used after activate. Releasing comes
        // first because a toggle changes its current item in activate, and the release must reach
        // the item that was pressed.
        if (auto pressed = std::move(m_pressed)) {
            pressed->unselected();
            pressed->activate();
        }
    };
    m_listener->onCancelled = [this](const Touch&) {
        if (auto pressed = std::move(m_pressed)) {
            pressed->unselected();
        }
    };
    addTouchListener(m_listener);
}

Handle<Menu> Menu::create(std::vector<Handle<MenuItem>> items) {
    return std::make_shared<Menu>(std::move(items));
}

void Menu::addItem(Handle<MenuItem> item, int localZ, int tag) {
    addChild(std::move(item), localZ, tag);
}

void Menu::setSwallowTouches(bool swallow) {
    m_listener->setSwallowTouches(swallow);
}

MenuItem* Menu::itemAt(Vec2 scenePoint) const {
    // The item drawn on top is asked first.
    const auto& items = children();
    std::vector<Node*> ordered;
    ordered.reserve(items.size());
    for (const auto& child : items) {
        ordered.push_back(child.get());
    }
    // Equal localZ keeps the children's order, and the walk runs backwards. Children A, B, C at 0,
    // 1, 0 are asked as B, C, A.
    std::stable_sort(ordered.begin(), ordered.end(), [](Node* a, Node* b) { return a->localZ() < b->localZ(); });
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsScenePoint(scenePoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::began(Vec2 location) {
    // While an item is held, a second touch is turned down. m_enabled is checked only here, so a
    // press already begun runs on.
    if (!m_enabled || !isShown() || m_pressed) {
        return false;
    }
    MenuItem* item = itemAt(location);
    if (!item) {
        return false;
    }
    m_pressed = std::static_pointer_cast<MenuItem>(item->handle());
    m_pressed->selected();
    return true;
}

void Menu::alignItemsHorizontally(float padding) {
    // Starting at minus one padding leaves gaps only between items. Widths 40 and 60 with padding
    // 5 make 105, so x starts at -52.5 and the centres land at -32.5 and 22.5. This relies on
    // items being anchored at their middle.
    float width = -padding;
    for (const auto& child : children()) {
        width += child->boundingBox().size.width + padding;
    }
    float x = -width / 2;
    for (const auto& child : children()) {
        const float itemWidth = child->boundingBox().size.width;
        child->setPosition({x + itemWidth / 2, 0});
        x += itemWidth + padding;
    }
}

void Menu::alignItemsVertically(float padding) {
    float height = -padding;
    for (const auto& child : children()) {
        height += child->boundingBox().size.height + padding;
    }
    // Works down from the top edge, so the first child ends up highest.
    float y = height / 2;
    for (const auto& child : children()) {
        const float itemHeight = child->boundingBox().size.height;
        child->setPosition({0, y - itemHeight / 2});
        y -= itemHeight + padding;
    }
}

} // namespace mirvo
