// Task and achievement bookkeeping: the local counters that game and social events advance, the reports to the
// server, the main menu's task dot and the popup of a newly reached achievement.

#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/model/Presenter.h"

#include "engine/NotificationCentre.h"

#include <spdlog/spdlog.h>

namespace mirvo {

namespace {

/// The task id that a list gives a statistic, 0 for none; an absent statistic is added with 0, as lookups always
/// have done.
int taskIdOf(std::map<TaskType, int>& list, TaskType type) {
    return list[type];
}

} // namespace

void DataManagement::LookForTask(TaskType type, int value) {
    ChangeTaskData(type, value);
    Task_Data& tasks = _userData._Task_Data;
    for (auto* list : {&tasks.m_mapTaskId1, &tasks.m_mapTaskId2, &tasks.m_mapTaskId3}) {
        if (const int taskId = taskIdOf(*list, type); taskId != 0) {
            sendDataToServerTaskTouch(taskId, value);
        }
    }
}

void DataManagement::ChangeTaskData(TaskType type, int value) {
    int& counter = m_mapTaskNum[type];
    if (type == TASK_PVP_WIN_STREAK) {
        counter = value == 1 ? counter + 1 : 0;
    } else if (type == TASK_PVP_TOPIC) {
        m_mapTopicRecord.emplace(value, 1);
        counter = static_cast<int>(m_mapTopicRecord.size());
    } else {
        counter += value;
    }
    spdlog::debug("task statistic {} now {}", static_cast<int>(type), counter);
}

void DataManagement::getSerTaskData(TaskType type, int value) {
    m_mapTaskNum[type] = value;
    spdlog::debug("task statistic {} from the server: {}", static_cast<int>(type), value);
    for (const int topic : _taskTopicVec) {
        m_mapTopicRecord[topic] = 1;
    }
}

void DataManagement::ClearTaskVctor() {
    Task_Data& tasks = _userData._Task_Data;
    _userData._taskVec1.clear();
    tasks.m_mapTaskId1.clear();
    _userData._taskVec2.clear();
    tasks.m_mapTaskId2.clear();
    _userData._taskVec3.clear();
    tasks.m_mapTaskId3.clear();
    _taskTopicVec.clear();
}

bool DataManagement::IsNewTaskGet() {
    auto& flags = _userData._Task_Data._isNewTask;
    flags = {false, false, false};
    const std::array<const std::vector<TaskSystemData>*, 3> lists = {&_userData._taskVec1, &_userData._taskVec2,
                                                                     &_userData._taskVec3};
    for (std::size_t k = 0; k < lists.size(); ++k) {
        for (const TaskSystemData& task : *lists[k]) {
            const int counter = m_mapTaskNum[static_cast<TaskType>(task._type)];
            // A task without a target is never finished.
            const bool finished = task._condNeed > 0 && counter >= task._condNeed;
            if (finished && task._awarded == 0) {
                flags[k] = true;
                break;
            }
        }
    }
    spdlog::debug("finished tasks to claim: daily {}, weekly {}, monthly {}", flags[0], flags[1], flags[2]);
    _isNewTaskGet = flags[0] || flags[1] || flags[2];
    NotificationCentre::getInstance()->post(kNotificationUpdateTaskIsNew, Value(kNotificationUpdateTaskIsNew));
    return _isNewTaskGet;
}

void DataManagement::changeAchieveData(AchieveType type, int amount, int subKind) {
    const bool twoTopics = type == ACHIEVE_FILM_GEOGRAPHY || type == ACHIEVE_POETRY_HISTORY;
    if (twoTopics && subKind != 1 && subKind != 2) {
        return;
    }
    if (const int slot = achieveSlot(type, subKind); slot >= 0) {
        _userData._achieveNum[static_cast<std::size_t>(slot)] += amount;
    }

    // At most one achievement a call: the first of the group that is not reached yet.
    int announced = 0;
    for (const Achievement& achievement : kAchievements) {
        if (achievement.type != type) {
            continue;
        }
        bool& reached = m_mapAchieveFinish[achievement.id];
        if (reached) {
            continue;
        }
        const auto progress = achievementProgress(achievement.id, _userData._achieveNum);
        if (progress.value >= progress.target) {
            reached = true;
            if (achievement.id == 1) {
                _newAchieveId = 1;
            }
            announced = achievement.id;
        }
        break;
    }

    msg::SetAchievementReq request;
    request.set_type(static_cast<std::uint32_t>(type));
    request.set_subtype(twoTopics && subKind == 2 ? 1 : 0);
    request.set_value(static_cast<std::uint32_t>(amount));
    sendRequest(ConnectionKind::Platform, MessageId::SetAchievementReq, request);
    // Announced after the send, so that the popup lies over the send's wait overlay at the same depth and hears
    // the player's first tap rather than the overlay swallowing it.
    if (announced != 0) {
        achieveFinish(announced, 1);
    }
}

void DataManagement::achieveFinish(int id, int depth) {
    if (Seam<Presenter>::isConnected()) {
        Seam<Presenter>::get().showNewAchievement(id, depth * 100);
    }
}

} // namespace mirvo
