#pragma once

#include "engine/Layer.h"
#include "engine/TableView.h"
#include "game/screens/duel/DuelTopics.h"

#include <vector>

namespace mirvo {

class MenuItem;
class Scene;

/// The list of duel topics from which every duel that the player starts by hand begins. In a random match (match
/// kind 1) a tap opens a panel under the row with quick start and challenge a friend; when the opponent is chosen
/// already (kinds 2 and 4: a friend, a rematch against a person or a robot) a tap challenges them on the topic at
/// once. Shown alone in its own scene.
class ChoseTopicScene : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    static Handle<ChoseTopicScene> create();
    /// A new scene holding a new topic list.
    static Handle<Scene> createScene();

    // The list.
    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;
    void cellTouched(TableView& table, TableViewCell& cell) override;
    void scrollViewDidScroll(ScrollView& view) override;

    /// The buttons of the open row's panel: quick start, challenge a friend, and the catcher behind them.
    void ButtonEnd(MenuItem& sender);

    int selectedRow() const { return _selectedRow; }
    TableView* table() const { return _tableView.get(); }

    static constexpr int kQuickStartTag = 100;
    static constexpr int kChallengeFriendTag = 200;
    static constexpr int kCatcherTag = 300;
    static constexpr int kBackTag = 200;

private:
    bool init();
    void initDisplay();
    /// A row with its panel open, in a random match.
    void CreateCellView(TableViewCell& cell, int index);
    /// A row without a panel.
    void CreateCellView_1(TableViewCell& cell, int index);
    /// The frame and its four labels.
    void addTopicFrame(TableViewCell& cell, int index, float rowHeight);
    void addPanel(TableViewCell& cell);
    /// Opens or closes the row, keeping the rows above where they are.
    void toggleRow(int index);
    /// Challenges the current opponent on the row's topic.
    void challengeOnTopic(int index);
    void quickStart();
    /// False, with the no-stamina popup shown, when the player has no stamina left.
    bool hasStamina();

    std::vector<DuelTopic> _topics;
    Handle<TableView> _tableView;
    int _selectedRow = -1;
    Size _rowSize;
    Size _expandedRowSize;
    float _lastOffsetY = 0;
    float _expandShift = 0;
};

} // namespace mirvo
