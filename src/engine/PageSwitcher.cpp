/*
 * Holds every page in m_pages but keeps just the current one as a child, which switchTo() swaps.
 */
#include "engine/PageSwitcher.h"

namespace mirvo {

PageSwitcher::PageSwitcher(std::vector<Handle<Node>> pages) : m_pages(std::move(pages)) {
    // Nulls go first, so that indices count real pages; with none left, switchTo(0) returns at
    // once and m_current stays −1.
    std::erase(m_pages, nullptr);
    switchTo(0);
}

Handle<PageSwitcher> PageSwitcher::create(std::vector<Handle<Node>> pages) {
    return std::make_shared<PageSwitcher>(std::move(pages));
}

void PageSwitcher::switchTo(int index) {
    if (index < 0 || index >= pageCount() || index == m_current) {
        return;
    }
    if (m_current >= 0) {
        removeChild(m_pages[m_current].get(), false);
    }
    m_current = index;
    addChild(m_pages[m_current]);
}

Handle<Node> PageSwitcher::page(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[index] : nullptr;
}

} // namespace mirvo
