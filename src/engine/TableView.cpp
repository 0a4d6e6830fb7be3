/*
 * Shows a long list with few cells by building those in sight and reusing those that leave.
 * reloadData() asks the source for sizes and keeps their running sums in m_starts, from which
 * positions and visible indices are worked out. Scrolling runs layOutCells(), which moves cells
 * from m_used to m_free and fills gaps through placeCell(). Sizes are read only in reloadData(),
 * so a change in count or size needs another call to it.
 */
#include "engine/TableView.h"

#include "engine/Director.h"
#include "engine/Touch.h"

#include <algorithm>

namespace mirvo {

TableView::TableView(TableViewDataSource* source, Size viewSize) : ScrollView(viewSize), m_source(source) {}

Handle<TableView> TableView::create(TableViewDataSource* source, Size viewSize) {
    return std::make_shared<TableView>(source, viewSize);
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    setDelegate(delegate);
}

Rect TableView::cellRect(int index) const {
    // The index must lie in 0 to cellCount() - 1, as the entry after it is read too. In a column
    // 150 high, a first cell of 50 lies at y = 150 - 0 - 50 = 100.
    const float begin = m_starts[index];
    const float length = m_starts[index + 1] - begin;
    const Size inner = innerSize();
    if (vertical()) {
        // The first cell at the top of the content.
        return {{0, inner.height - begin - length}, {inner.width, length}};
    }
    return {{begin, 0}, {length, inner.height}};
}

int TableView::indexAt(float along) const {
    // With starts {0, 50, 100, 150}, 50 gives cell 1, since a cell owns its beginning but not its
    // end. 150 would give 3 and is clamped to 2; an empty table gives 0.
    const auto found = std::upper_bound(m_starts.begin(), m_starts.end(), along);
    return std::clamp(static_cast<int>(found - m_starts.begin()) - 1, 0, std::max(0, cellCount() - 1));
}

void TableView::recycle(const Handle<TableViewCell>& cell) {
    cell->removeFromParent(false);
    cell->setIndex(-1);
    m_free.push_back(cell);
}

Handle<TableViewCell> TableView::dequeueCell() {
    if (m_free.empty()) {
        return nullptr;
    }
    auto cell = std::move(m_free.back());
    m_free.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int index) const {
    for (const auto& cell : m_used) {
        if (cell->index() == index) {
            return cell.get();
        }
    }
    return nullptr;
}

void TableView::reloadData() {
    for (const auto& cell : m_used) {
        recycle(cell);
    }
    m_used.clear();
    // The leading 0 makes m_starts one longer than the cell count: lengths 40 and 60 give {0, 40,
    // 100}.
    m_starts.assign(1, 0);
    const int count = m_source ? std::max(0, m_source->numberOfCells(*this)) : 0;
    float widest = 0;
    for (int i = 0; i < count; ++i) {
        const Size size = m_source->cellSize(*this, i);
        m_starts.push_back(m_starts.back() + (vertical() ? size.height : size.width));
        widest = std::max(widest, vertical() ? size.width : size.height);
    }
    const Size view = viewSize();
    setInnerSize(vertical() ? Size{std::max(widest, view.width), m_starts.back()}
                            : Size{m_starts.back(), std::max(widest, view.height)});
    // The beginning in sight: the top of a column, the left of a row.
    stopScrolling();
    container()->setPosition(vertical() ? Vec2{0, minContentOffset().y} : Vec2{0, 0});
    layOutCells();
    didScroll();
}

void TableView::placeCell(int index) {
    Handle<TableViewCell> cell = m_source->cellAt(*this, index);
    if (!cell) {
        return;
    }
    const Rect rect = cellRect(index);
    cell->setIndex(index);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(rect.origin);
    cell->setContentSize(rect.size);
    if (cell->parent() != container().get()) {
        cell->removeFromParent(false);
        container()->addChild(cell);
    }
    // A cell the source returns may still be in the free list; left there, it could be handed out
    // again while in use.
    std::erase(m_free, cell);
    m_used.push_back(std::move(cell));
}

void TableView::updateCellAtIndex(int index) {
    if (index < 0 || index >= cellCount() || !m_source) {
        return;
    }
    for (auto it = m_used.begin(); it != m_used.end(); ++it) {
        if ((*it)->index() == index) {
            // A copy of the handle, because erase() destroys the one in the list. Recycling before
            // placeCell() lets the source dequeue this same cell.
            const auto cell = *it;
            m_used.erase(it);
            recycle(cell);
            break;
        }
    }
    placeCell(index);
}

void TableView::layOutCells() {
    if (!m_source || cellCount() == 0) {
        return;
    }
    // The stretch of the table in sight, measured from its start.
    const Vec2 offset = contentOffset();
    const Size view = viewSize();
    float from = 0, to = 0;
    if (vertical()) {
        const float top = innerSize().height;
        // With content 1000 high, a view of 300 and an offset of -700, the stretch is 0 to 300,
        // the beginning of the table.
        from = top - (view.height - offset.y);
        to = top + offset.y;
    } else {
        from = -offset.x;
        to = -offset.x + view.width;
    }
    const int first = indexAt(std::max(0.0f, from));
    // The small step back leaves out a cell that only begins at the far edge: with cells of 100
    // and an end at 300, the last is 2, not 3.
    const int last = indexAt(std::max(0.0f, to - 0.001f));
    for (auto it = m_used.begin(); it != m_used.end();) {
        if ((*it)->index() < first || (*it)->index() > last) {
            recycle(*it);
            it = m_used.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (!cellAtIndex(index)) {
            placeCell(index);
        }
    }
}

void TableView::didScroll() {
    layOutCells();
    ScrollView::didScroll();
}

void TableView::touchEnded(const Touch& touch) {
    // Read before the base class handles the touch, so that its handling cannot change the answer.
    const bool tapped = !isDragging() && !wasDragged() && m_tableDelegate;
    ScrollView::touchEnded(touch);
    if (!tapped) {
        return;
    }
    // A button on the cell that held the same touch answers it instead.
    if (Director::getInstance()->touches().claimantCount(touch.id) > 1) {
        return;
    }
    const Vec2 local = container()->fromScene(touch.location);
    for (const auto& cell : m_used) {
        if (cellRect(cell->index()).contains(local)) {
            // Keeps the cell alive through the callback, which may reload the table; the return
            // straight after avoids walking on through a list that may have changed.
            const Handle<TableViewCell> keep = cell;
            m_tableDelegate->cellTouched(*this, *keep);
            return;
        }
    }
}

} // namespace mirvo
