#pragma once

// The 41 achievements: the counter that each one watches, its target, its title and how it is earned. The
// achievement screens, the login handling and the store's event entry point all read this one table.

#include "game/model/GameEnums.h"
#include "game/model/PlayerRecords.h"

#include <array>
#include <string>

namespace mirvo {

struct Achievement {
    int id;
    AchieveType type;
    int target; ///< for the two-topic achievements, the sum of both counters, each counted up to kTopicWisdomTarget
    const char* title;
    const char* way; ///< how it is earned
};

inline constexpr int kAchievementCount = 41;
/// Each of the two counters of a two-topic achievement counts up to this much.
inline constexpr int kTopicWisdomTarget = 1000;

// clang-format off
inline constexpr std::array<Achievement, kAchievementCount> kAchievements = {{
    {1, ACHIEVE_PVE_PASS, 10, "我是新手我怕谁", "在成长之路中通关成功10次"},
    {2, ACHIEVE_PVE_PASS, 50, "加油努力冲", "在成长之路中通关成功50次"},
    {3, ACHIEVE_PVE_PASS, 100, "成功路上", "在成长之路中通关成功100次"},
    {4, ACHIEVE_PVE_PASS, 500, "通关达人", "在成长之路中通关成功500次"},
    {5, ACHIEVE_PVE_PASS, 1000, "通关之神", "在成长之路中通关成功1000次"},
    {6, ACHIEVE_PVP_GAME, 10, "小试身手", "参与10次万人PK"},
    {7, ACHIEVE_PVP_GAME, 100, "百战达人", "参与100次万人PK"},
    {8, ACHIEVE_PVP_GAME, 500, "答题狂人", "参与500次万人PK"},
    {9, ACHIEVE_PVP_GAME, 1000, "答题机器人", "参与1000次万人PK"},
    {10, ACHIEVE_PVP_GAME, 2000, "答题可绕地球两圈", "参与2000次万人PK"},
    {11, ACHIEVE_PVP_WIN, 10, "小赢家", "在万人PK中获得10场胜利"},
    {12, ACHIEVE_PVP_WIN, 100, "想输真难", "在万人PK中获得100场胜利"},
    {13, ACHIEVE_PVP_WIN, 500, "答题赢家", "在万人PK中获得500场胜利"},
    {14, ACHIEVE_PVP_WIN, 1000, "战无不胜", "在万人PK中获得1000场胜利"},
    {15, ACHIEVE_PVP_WIN, 2000, "还有谁？", "在万人PK中获得2000场胜利"},
    {16, ACHIEVE_LOSE_STREAK, 5, "运气不佳？", "在万人PK中连败5场"},
    {17, ACHIEVE_LOSE_STREAK, 10, "我今天没洗脸", "在万人PK中连败10场"},
    {18, ACHIEVE_LOSE_STREAK, 20, "脸被炸弹炸黑了", "在万人PK中连败20场"},
    {19, ACHIEVE_WIN_STREAK, 5, "五连杀", "在万人PK中连胜5场"},
    {20, ACHIEVE_WIN_STREAK, 10, "十连斩", "在万人PK中连胜10场"},
    {21, ACHIEVE_WIN_STREAK, 20, "独孤求败", "在万人PK中连胜20场"},
    {22, ACHIEVE_FD_GAME, 10, "重在参与", "参与10次全民竞技"},
    {23, ACHIEVE_FD_GAME, 20, "我爱全民竞技", "参与20次全民竞技"},
    {24, ACHIEVE_FD_GAME, 50, "我要兑奖券！", "参与50次全民竞技"},
    {25, ACHIEVE_FD_GAME, 100, "我要大红包！", "参与100次全民竞技"},
    {26, ACHIEVE_FD_GAME, 200, "100块都不给我~", "参与200次全民竞技"},
    {27, ACHIEVE_FD_RANKED, 1, "我是全国前100名", "在全民竞技中进入1次排行榜"},
    {28, ACHIEVE_FD_RANKED, 10, "全国前100？小case", "在全民竞技中进入10次排行榜"},
    {29, ACHIEVE_ADD_FRIEND, 10, "我魅力十足哟~", "加10位陌生的TA为好友"},
    {30, ACHIEVE_ADD_FRIEND, 50, "都来迷恋我吧~", "加50位陌生的TA为好友"},
    {31, ACHIEVE_ADD_FRIEND, 100, "我上面有人~", "加100位陌生的TA为好友"},
    {32, ACHIEVE_CHALLENGE_FRIEND, 20, "和小伙伴快乐玩耍", "挑战20次好友"},
    {33, ACHIEVE_CHALLENGE_FRIEND, 100, "你就是我的小伙伴", "挑战100次好友"},
    {34, ACHIEVE_CHALLENGE_FRIEND, 200, "我们的欢乐你不懂", "挑战200次好友"},
    {35, ACHIEVE_CHALLENGE_FRIEND, 500, "小伙伴什么的太好啦", "挑战500次好友"},
    {36, ACHIEVE_CHALLENGE_FRIEND, 1000, "答题和小伙伴更配哦", "挑战1000次好友"},
    {37, ACHIEVE_FILM_GEOGRAPHY, 2000, "我要去世界各地看电影", "中外影视和世界地理智慧值分别达到1000"},
    {38, ACHIEVE_POETRY_HISTORY, 2000, "回到过去写诗逗女孩", "诗词歌赋和神秘历史智慧值分别达到1000"},
    {39, ACHIEVE_EVENT_IQ_FIRST, 1, "最强王者", "8月30日全国排行榜第一名"},
    {40, ACHIEVE_EVENT_STREAK_FIRST, 1, "百战百胜", "7月27日至8月2日连胜榜第一名"},
    {41, ACHIEVE_EVENT_STREAK_TOP3, 1, "福至心灵", "7月27日至8月2日连胜榜第二至三名"},
}};
// clang-format on

/// The row of an id 1 to 41, or null.
const Achievement* findAchievement(int id);

/// The counter slot of a type; for the two-topic types, the slot of sub-kind 1 or 2. -1 for anything else.
int achieveSlot(int type, int subKind = 1);

/// An achievement's progress and target by the counters: for the two-topic ones, each counter up to its share.
/// Any id outside the table has value and target 0.
struct AchievementProgress {
    int value = 0;
    int target = 0;
};
AchievementProgress achievementProgress(int id, const std::array<int, kAchieveCounterCount>& counters);

/// The title of an id: "初出茅庐" when none is chosen (0 or less), "无" beyond the table.
std::string getAchieveStr(int id);
/// How an achievement is earned; the empty text beyond the table.
std::string getAchieveWay(int id);
/// Whether the player's counters meet an achievement's target. An id outside the table counts as done.
bool getTotalNum(int id);

} // namespace mirvo
