#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "game/model/PlayerRecords.h"
#include "tables/Value.h"

#include <vector>

namespace mirvo {

class TabbedList;

/// The task list: the daily, weekly and monthly tasks that the server hands out, each with its reward, its
/// progress by the game's own counter of its statistic, and a claim button once it is finished. The reward
/// popup follows the server's confirmation and lists the task table's reward, not the reply's.
class TaskSystem : public Layer, public TableViewDataSource {
public:
    /// The tabs, by the tags of their buttons.
    enum EnumTaskKinds : int { TASK_KIND_DAILY = 2, TASK_KIND_WEEKLY = 3, TASK_KIND_MONTHLY = 4 };
    static constexpr int kCloseTag = 1;
    /// A claim button's tag is this plus its row.
    static constexpr int kClaimTag = 100;
    static constexpr char kTaskFile[] = "data/TaskData.plist";

    TaskSystem();
    static Handle<TaskSystem> create();

    /// Every button of the list: close, a tab, or a row's claim.
    void MenuAllCallback(MenuItem& item);
    /// Shows the tab of `kind` as the open one.
    void setButtonState(EnumTaskKinds kind);
    /// The server confirmed a claim; the list acts on it a moment later, on a carrier node of its own.
    void MessageCallBack(const Value& object);
    void MsssageDilewith(Node& carrier);

    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;

    /// 0 daily, 1 weekly, 2 monthly.
    int currentTab() const { return _curTab; }
    TabbedList& list() const { return *m_list; }

private:
    bool init();
    void closeList();
    void showTab(int tab);
    /// Shows a tab's dot while one of its tasks is finished and not yet claimed.
    void showDots();
    void claim(int row);
    /// The records of a tab, or null for another number.
    std::vector<TaskSystemData>* tasksOf(int tab) const;

    /// Fills a row: frame, reward, description, progress and the part that shows its state.
    void AddTaskTableViewCell(TableViewCell& row, int index);
    /// A task still in progress.
    void AddUnFinishUI(Node& row);
    /// A finished task whose reward waits: the claim button.
    void AddFinishButton(Node& row, int index);
    /// A task whose reward was taken.
    void AddGetAward(Node& row);

    int _curTab = 0;
    /// The task whose claim waits for the server, or 0. Tasks are told apart by their ids, not by a row of
    /// whatever tab is open when the answer comes.
    int _claimTaskId = 0;
    Value _taskDict;
    Handle<TabbedList> m_list;
};

} // namespace mirvo
