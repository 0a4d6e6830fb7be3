/*
 * Looks up achievements by id and measures them against the player's counters. An id leads to a
 * table row, the row's type to a counter slot, and the counter there is compared with the row's
 * target.
 */
#include "game/model/Achievements.h"

#include "game/model/DataManagement.h"

#include <algorithm>

namespace mirvo {

const Achievement* findAchievement(int id) {
    if (id < 1 || id > kAchievementCount) {
        return nullptr;
    }
    // Relies on row `id - 1` holding that id, so the table must stay in id order without gaps.
    return &kAchievements[static_cast<std::size_t>(id - 1)];
}

int achieveSlot(int type, int subKind) {
    if (type >= ACHIEVE_PVE_PASS && type <= ACHIEVE_CHALLENGE_FRIEND) {
        return type - 1;
    }
    if (type == ACHIEVE_FILM_GEOGRAPHY || type == ACHIEVE_POETRY_HISTORY) {
        if (subKind != 1 && subKind != 2) {
            return -1;
        }
        // Two slots for each type: 9 and 10 for the first, 11 and 12 for the second.
        return (type == ACHIEVE_FILM_GEOGRAPHY ? 9 : 11) + subKind - 1;
    }
    if (type >= ACHIEVE_EVENT_IQ_FIRST && type <= ACHIEVE_EVENT_STREAK_TOP3) {
        // The two-topic types above use two slots more than they have type numbers, hence + 1 here
        // instead of - 1.
        return type + 1;
    }
    return -1;
}

AchievementProgress achievementProgress(int id, const std::array<int, kAchieveCounterCount>& counters) {
    const Achievement* achievement = findAchievement(id);
    if (!achievement) {
        return {};
    }
    const auto counter = [&](int slot) { return counters[static_cast<std::size_t>(slot)]; };
    if (achievement->type == ACHIEVE_FILM_GEOGRAPHY || achievement->type == ACHIEVE_POETRY_HISTORY) {
        // Each counter is capped before adding, so a surplus in one topic cannot make up for the
        // other: 1500 and 300 count as 1000 + 300 = 1300 of 2000.
        const int first = std::min(counter(achieveSlot(achievement->type, 1)), kTopicWisdomTarget);
        const int second = std::min(counter(achieveSlot(achievement->type, 2)), kTopicWisdomTarget);
        return {first + second, achievement->target};
    }
    // A type used in the table must have a slot in achieveSlot(); its -1 would index far outside
    // the array.
    return {counter(achieveSlot(achievement->type)), achievement->target};
}

std::string getAchieveStr(int id) {
    if (id <= 0) {
        return "初出茅庐";
    }
    const Achievement* achievement = findAchievement(id);
    return achievement ? achievement->title : "无";
}

std::string getAchieveWay(int id) {
    const Achievement* achievement = findAchievement(id);
    return achievement ? achievement->way : "";
}

bool getTotalNum(int id) {
    const auto progress = achievementProgress(id, DataManagement::getInstance()->_userData._achieveNum);
    return progress.value >= progress.target;
}

} // namespace mirvo
