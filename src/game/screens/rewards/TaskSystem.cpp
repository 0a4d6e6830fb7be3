/*
 * Lists the daily, weekly and monthly tasks with their progress, and claims the rewards of
 * finished ones. The tasks live in three vectors of the data store, while their texts and rewards
 * come from a packaged table, joined by task id. A claim remembers the task's id and asks the
 * server; the notification schedules MsssageDilewith, which marks the task, puts the reward where
 * the popup reads it, and redraws the rows and tab dots. The remembered id must be set before the
 * answer is handled, since with an id of 0 the answer only redraws.
 */
#include "game/screens/rewards/TaskSystem.h"

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "game/kit/Builders.h"
#include "game/kit/GetAward.h"
#include "game/kit/MusicManager.h"
#include "game/kit/TabbedList.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/session/SessionNotifications.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace mirvo {
namespace {

constexpr char kTitle[] = "任     务";
constexpr char kBackground[] = "Background/most_bg.png";
constexpr char kDivider[] = "PublicUI/heng.png";
constexpr char kRowFrame[] = "RankingList/kuang.png";
constexpr char kItemBox[] = "PublicUI/wupingkuang.png";
constexpr char kInProgressText[] = "进行中";
constexpr char kClaimText[] = "领取";
constexpr char kClaimedText[] = "已领取";
constexpr Color3B kProgressColour{227, 174, 42};
constexpr int kRewardPopupZ = 10;
constexpr int kClaimMenuZ = 5;
constexpr float kActDelay = 0.02f;
/// The carrier's tag when it carries a confirmed claim.
constexpr int kConfirmedTag = 100;
constexpr int kMainMenuTag = 3;
constexpr Size kTableSize{1070, 1420};

/// A task's reward as the task table names it: its picture and the pending counter that the reward popup reads.
struct RewardKind {
    // Compared letter for letter with the table's awrd_type, so the spelling must stay that of the
    // table.
    const char* name;
    int code;
    const char* icon;
    int pendingSlot;
};
// The code and the pending slot are separate numberings and must not be swapped: diamonds have
// code 1 but slot 2, gold has code 2 but slot 1.
constexpr RewardKind kRewardKinds[] = {
    {"dimond", 1, "PublicUI/diamond_1.png", 2},
    {"gold", 2, "PublicUI/gold_1.png", 1},
    {"exchage", 3, "PublicUI/duihuan.png", 3},
};

// Returns null for a name that is not listed. A found entry belongs to the constant array, so the
// pointer stays valid for good.
const RewardKind* rewardKind(const std::string& name) {
    for (const RewardKind& kind : kRewardKinds) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

struct Tab {
    const char* caption;
    const char* picture;
    const char* openPicture;
    Vec2 at;
};
// The position here is the tab number used throughout: tasksOf, kClaimStatistics and the tags
// counted from TASK_KIND_DAILY all follow this order.
constexpr std::array<Tab, 3> kTabs = {{
    {"每日任务", "Exchange/an1.png", "Exchange/liang1.png", {0.22f, 0.85f}},
    {"每周任务", "Exchange/an2.png", "Exchange/liang2.png", {0.5f, 0.85f}},
    {"每月任务", "Exchange/an3.png", "Exchange/liang3.png", {0.785f, 0.85f}},
}};

/// The claims that count a statistic of their own, by tab: a daily claim, a weekly one, and none for a monthly.
constexpr std::array<int, 3> kClaimStatistics = {TASK_DAILY_AWARD, TASK_WEEKLY_AWARD, 0};

/// The progress shown: the game's counter of the statistic, never past the target.
int progressOf(const TaskSystemData& task) {
    const int counter = store().m_mapTaskNum[static_cast<TaskType>(task._type)];
    // A counter of 12 for a target of 10 gives 10. Only the upper end is limited; a negative
    // counter passes through, and the row's label raises it to 0.
    return std::min(counter, task._condNeed);
}

/// Whether the task is finished: its progress is 100 percent. A task without a target never is.
bool isFinished(const TaskSystemData& task) {
    // Also keeps the division below from having a target of 0 as its divisor.
    if (task._condNeed <= 0) {
        return false;
    }
    // The cast cuts off the fraction, so 199 of 200 gives 99 and stays unfinished, while 200 of
    // 200 gives 100. As progressOf stops at the target, the percentage cannot pass 100 and the
    // test for equality is enough.
    const auto percent =
        static_cast<int>(static_cast<float>(progressOf(task)) / static_cast<float>(task._condNeed) * 100);
    return percent == 100;
}

} // namespace

TaskSystem::TaskSystem() {
    observe(kNotificationTaskAward, [this](const Value& object) { MessageCallBack(object); });
}

Handle<TaskSystem> TaskSystem::create() {
    auto list = std::make_shared<TaskSystem>();
    return list->init() ? list : nullptr;
}

bool TaskSystem::init() {
    _curTab = 0;
    _taskDict = Value(FileUtils::getInstance()->readDictionary(kTaskFile));

    TabbedListOptions options{.title = kTitle, .backdrop = kBackground, .tableSize = kTableSize, .backTag = kCloseTag};
    for (std::size_t k = 0; k < kTabs.size(); ++k) {
        options.tabs.push_back({kTabs[k].caption, kTabs[k].picture, kTabs[k].openPicture, kTabs[k].at,
                                TASK_KIND_DAILY + static_cast<int>(k)});
    }
    m_list = TabbedList::create(options, *this);
    addChild(m_list);
    addSprite(*m_list, kDivider, {0.5f * VisibleRect::right().x, 0.81f * VisibleRect::top().y}, {.slot = {.z = 1}});
    m_list->onBack = [this] { closeList(); };
    m_list->onTab = [this](int index) { showTab(index); };
    // The list has to exist from here on: the highlighted tab, the rows and the dots are all set
    // through it.
    setButtonState(TASK_KIND_DAILY);
    m_list->table().reloadData();
    showDots();
    return true;
}

void TaskSystem::showDots() {
    // The store's count also tells the main menu's task dot.
    store().IsNewTaskGet();
    const auto& claimable = store()._userData._Task_Data._isNewTask;
    for (std::size_t tab = 0; tab < claimable.size(); ++tab) {
        // Flag and dot share the tab number, so the store must keep its flags in the order of
        // kTabs.
        m_list->tabDot(static_cast<int>(tab)).setVisible(claimable[tab]);
    }
}

void TaskSystem::MenuAllCallback(MenuItem& item) {
    // The tab range is tested before the claim range, so kClaimTag has to lie above the tab tags
    // or a claim button would switch tabs. What remains after subtracting kClaimTag is the row.
    const int tag = item.tag();
    if (tag == kCloseTag) {
        closeList();
    } else if (tag >= TASK_KIND_DAILY && tag <= TASK_KIND_MONTHLY) {
        showTab(tag - TASK_KIND_DAILY);
    } else if (tag >= kClaimTag) {
        claim(tag - kClaimTag);
    }
}

void TaskSystem::setButtonState(EnumTaskKinds kind) {
    m_list->showTab(kind - TASK_KIND_DAILY);
}

void TaskSystem::showTab(int tab) {
    // Set before the reload, because the row count and each row's contents are looked up through
    // _curTab.
    _curTab = tab;
    setButtonState(static_cast<EnumTaskKinds>(TASK_KIND_DAILY + tab));
    m_list->table().reloadData();
}

void TaskSystem::closeList() {
    store()._menuTag = kMainMenuTag;
    MusicManager::getInstance()->playEffect(Sound::Back);
    // The claimable tasks are counted again on the way out, so the main menu's dot reflects what
    // was claimed here.
    store().IsNewTaskGet();
    // Kept last, since leaving the parent may release this screen.
    removeFromParent();
}

std::vector<TaskSystemData>* TaskSystem::tasksOf(int tab) const {
    // Callers get a pointer to the store's own vector, not a copy, so what they write into a task
    // outlasts this screen. A tab outside 0 to 2 gives null, which callers with an unchecked tab
    // number must test.
    UserData& user = store()._userData;
    switch (tab) {
    case 0:
        return &user._taskVec1;
    case 1:
        return &user._taskVec2;
    case 2:
        return &user._taskVec3;
    default:
        return nullptr;
    }
}

void TaskSystem::claim(int row) {
    std::vector<TaskSystemData>* tasks = tasksOf(_curTab);
    if (!tasks || row < 0 || row >= static_cast<int>(tasks->size())) {
        return;
    }
    // The reward is gathered for the popup only once the server has granted it.
    _claimTaskId = (*tasks)[static_cast<std::size_t>(row)]._taskId;
    // The id is kept instead of the row because the player may switch tabs before the answer
    // comes; MsssageDilewith then looks for it in all three lists.
    store().sendDataToServerTaskGetAward(_claimTaskId);
}

void TaskSystem::MessageCallBack(const Value& object) {
    // The carrier takes the outcome across the short delay in its tag: kConfirmedTag for a granted
    // claim, otherwise its default tag, which leads to a redraw only.
    auto carrier = Node::create();
    if (object.asString() == kNotificationTaskAward) {
        carrier->setTag(kConfirmedTag);
    }
    addChild(carrier, 1);
    Node* raw = carrier.get();
    // The carrier runs the action itself and is a child of this screen, so the raw pointer names
    // the very node whose action makes the call.
    carrier->runAction(sequence(delayTime(kActDelay), callFunc([this, raw] { MsssageDilewith(*raw); })));
}

void TaskSystem::MsssageDilewith(Node& carrier) {
    // Without a remembered claim, a confirmation grants nothing here and falls through to the
    // redraw.
    if (carrier.tag() == kConfirmedTag && _claimTaskId != 0) {
        for (int tab = 0; tab < static_cast<int>(kClaimStatistics.size()); ++tab) {
            // The pointer needs no null test, as the loop covers exactly the three tabs that
            // tasksOf knows.
            for (TaskSystemData& task : *tasksOf(tab)) {
                // A task already marked is passed over, so a repeated confirmation cannot add its
                // reward a second time.
                if (task._taskId != _claimTaskId || task._awarded != 0) {
                    continue;
                }
                task._awarded = 1;
                // Monthly tasks have 0 in kClaimStatistics, and their claims are not counted.
                if (const int statistic = kClaimStatistics[static_cast<std::size_t>(tab)]; statistic != 0) {
                    store().LookForTask(static_cast<TaskType>(statistic), 1);
                }
                const Value& entry = _taskDict[fmt::format("id_{}", task._taskId)];
                if (const RewardKind* kind = rewardKind(entry["awrd_type"].asString())) {
                    // The amount is added between the two store calls and before the popup is
                    // created, because the popup reads the pending counter. A reward of 200 gold
                    // adds 200 to slot 1.
                    store().CleanTtemData();
                    store()._userData._awardNum[static_cast<std::size_t>(kind->pendingSlot)] +=
                        entry["awrd_num"].asInt();
                    store().insertDataToMap();
                }
                if (auto popup = GetAward::create()) {
                    addChild(popup, kRewardPopupZ);
                }
            }
        }
        // Reset even when no task matched, so a later notification cannot be taken for the answer
        // to this claim.
        _claimTaskId = 0;
    }
    // Rows are filled only when they are built, so the claimed task changes its button for the
    // claimed text through this reload.
    m_list->table().reloadData();
    showDots();
}

int TaskSystem::numberOfCells(TableView&) {
    const std::vector<TaskSystemData>* tasks = tasksOf(_curTab);
    return tasks ? static_cast<int>(tasks->size()) : 0;
}

Size TaskSystem::cellSize(TableView&, int) {
    return TabbedList::kRowSize;
}

Handle<TableViewCell> TaskSystem::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    AddTaskTableViewCell(*cell, index);
    return cell;
}

void TaskSystem::AddTaskTableViewCell(TableViewCell& row, int index) {
    std::vector<TaskSystemData>* tasks = tasksOf(_curTab);
    // A row without a task leaves its cell empty.
    if (!tasks || index < 0 || index >= static_cast<int>(tasks->size())) {
        return;
    }
    TaskSystemData& task = (*tasks)[static_cast<std::size_t>(index)];
    // Task 7 is described by the entry id_7.
    const Value& entry = _taskDict[fmt::format("id_{}", task._taskId)];

    auto frame = addSprite(row, kRowFrame, {}, {.anchor = {0, 0}});
    const Size size = frame->contentSize();
    // The three helpers that fill the right side of the row place their parts by the row's content
    // size, so it must be set before they are called.
    row.setContentSize(size);
    auto box = addSprite(*frame, kItemBox, {0.15f * size.width, 0.5f * size.height});
    const Size boxSize = box->contentSize();

    // A task that the table does not describe, or whose reward it does not know, is shown without its reward
    // and cannot be claimed.
    const RewardKind* kind = rewardKind(entry["awrd_type"].asString());
    // Written back into the store's task, not just used for the labels; a kind of 0 means that the
    // reward is not known.
    task._awardAmount = entry["awrd_num"].asInt();
    task._awardKind = kind ? kind->code : 0;
    if (kind) {
        addSprite(*box, kind->icon, {0.5f * boxSize.width, 0.65f * boxSize.height});
        addLabel(*box, std::to_string(task._awardAmount), 45, {0.5f * boxSize.width, 0.2f * boxSize.height},
                 {.colour = kSoftBlue});
    }
    addLabel(row, entry["discrible"].asString(), 35, {0.25f * size.width, 0.66f * size.height}, kLeftStyle);
    addLabel(row, fmt::format("/{}", task._condNeed), 30, {0.31f * size.width, 0.33f * size.height}, kLeftStyle);
    // Anchored at its right edge just before the slash, the number grows to the left, so 7 and 120
    // both end next to the target, as in 7/10 and 120/200.
    addLabel(row, std::to_string(std::max(0, progressOf(task))), 30, {0.305f * size.width, 0.33f * size.height},
             {.colour = kProgressColour, .anchor = {1, 0.5f}});

    // The order decides what is shown: an unfinished task reads as in progress whatever its award
    // mark says, and the claim button is left for a finished, unclaimed task with a known reward.
    if (!isFinished(task)) {
        AddUnFinishUI(row);
    } else if (task._awarded != 0) {
        AddGetAward(row);
    } else if (kind) {
        AddFinishButton(row, index);
    }
}

void TaskSystem::AddUnFinishUI(Node& row) {
    const Size size = row.contentSize();
    addLabel(row, kInProgressText, 40, {0.88f * size.width, 0.5f * size.height}, {.colour = kProgressColour});
}

void TaskSystem::AddFinishButton(Node& row, int index) {
    const Size size = row.contentSize();
    auto menu = addMenu(row, {.z = kClaimMenuZ});
    // The tag carries the row to MenuAllCallback, which hands it to claim. The row refers to the
    // tab shown when the button was built, which holds because each tab switch reloads the table.
    addButton(*menu, kSecondButton, kClaimText, {0.88f * size.width, 0.5f * size.height},
              [this](MenuItem& item) { MenuAllCallback(item); }, {.fontSize = 35, .slot = {.tag = kClaimTag + index}});
}

void TaskSystem::AddGetAward(Node& row) {
    const Size size = row.contentSize();
    addLabel(row, kClaimedText, 40, {0.88f * size.width, 0.5f * size.height}, {.colour = kSoftBlue});
}

} // namespace mirvo
