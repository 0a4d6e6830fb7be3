#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <vector>

namespace mirvo {

class TouchListener;

/// Holds menu items and turns touches into their taps. It lies at its parent's origin and covers the design
/// area, but items answer wherever they are, also outside it. A touch on an item is claimed and swallowed; a
/// touch elsewhere goes on to what lies below.
class Menu : public Layer {
public:
    explicit Menu(std::vector<Handle<MenuItem>> items = {});
    static Handle<Menu> create(std::vector<Handle<MenuItem>> items = {});
    template <class... Items>
    static Handle<Menu> create(Handle<Items>... items) {
        return create(std::vector<Handle<MenuItem>>{std::move(items)...});
    }

    void addItem(Handle<MenuItem> item, int localZ = 0, int tag = kNoTag);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setSwallowTouches(bool swallow);

    /// Lays the items out in a row or column, `padding` apart, centred on the menu's origin.
    void alignItemsHorizontally(float padding = 5);
    void alignItemsVertically(float padding = 5);

    /// The item that a touch at the point would press: the one drawn on top there that is visible and enabled.
    MenuItem* itemAt(Vec2 scenePoint) const;
    const std::shared_ptr<TouchListener>& listener() const { return m_listener; }

private:
    bool began(Vec2 location);

    std::shared_ptr<TouchListener> m_listener;
    Handle<MenuItem> m_pressed;
    bool m_enabled = true;
};

} // namespace mirvo
