#pragma once

#include "engine/Layer.h"

#include <vector>

namespace mirvo {

/// Shows exactly one of its pages. The others are off the stage, their schedules and touches paused, but keep
/// their state for when they are shown again.
class PageSwitcher : public Layer {
public:
    explicit PageSwitcher(std::vector<Handle<Node>> pages);
    static Handle<PageSwitcher> create(std::vector<Handle<Node>> pages);

    void switchTo(int index);
    int currentIndex() const { return m_current; }
    Handle<Node> page(int index) const;
    int pageCount() const { return static_cast<int>(m_pages.size()); }

private:
    std::vector<Handle<Node>> m_pages;
    int m_current = -1;
};

} // namespace mirvo
