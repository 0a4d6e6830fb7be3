#pragma once

#include "engine/ScrollView.h"

#include <vector>

namespace mirvo {

class TableView;

/// A row (or, across, a column) of a table view. Cells that scroll out of sight are kept for reuse.
class TableViewCell : public Node {
public:
    static Handle<TableViewCell> create() { return std::make_shared<TableViewCell>(); }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    int m_index = -1;
};

/// What a table view shows: how many cells, how large each is, and the cell for an index.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCells(TableView& table) = 0;
    virtual Size cellSize(TableView& table, int index) = 0;
    /// A cell filled for the index: one from TableView::dequeueCell(), emptied, or a new one.
    virtual Handle<TableViewCell> cellAt(TableView& table, int index) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A tap on a cell: the finger went down and up on it without dragging the table.
    virtual void cellTouched(TableView& table, TableViewCell& cell) {
        (void)table;
        (void)cell;
    }
};

/// A scroll view of cells in a column, the first at the top, or in a row, the first at the left. Only the cells in
/// sight exist; the rest are asked of the data source as they scroll in.
class TableView : public ScrollView {
public:
    TableView(TableViewDataSource* source, Size viewSize);
    static Handle<TableView> create(TableViewDataSource* source, Size viewSize);

    void setDataSource(TableViewDataSource* source) { m_source = source; }
    void setTableDelegate(TableViewDelegate* delegate);
    /// Counts the cells again, shows the beginning of the table and builds the cells in sight.
    void reloadData();
    /// Builds the cell of one index again, if it is in sight.
    void updateCellAtIndex(int index);
    /// A cell that scrolled out of sight, or null.
    Handle<TableViewCell> dequeueCell();
    /// The cell of an index while it is in sight, or null.
    TableViewCell* cellAtIndex(int index) const;
    int cellCount() const { return static_cast<int>(m_starts.size()) - 1; }

protected:
    void didScroll() override;
    void touchEnded(const Touch& touch) override;

private:
    bool vertical() const { return direction() != Direction::Horizontal; }
    /// The cell's rectangle in the container.
    Rect cellRect(int index) const;
    int indexAt(float along) const;
    void placeCell(int index);
    void recycle(const Handle<TableViewCell>& cell);
    void layOutCells();

    TableViewDataSource* m_source;
    TableViewDelegate* m_tableDelegate = nullptr;
    /// Where each cell begins along the table, from its start, and where the last ends.
    std::vector<float> m_starts{0};
    std::vector<Handle<TableViewCell>> m_used;
    std::vector<Handle<TableViewCell>> m_free;
};

} // namespace mirvo
