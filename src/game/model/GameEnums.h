#pragma once

// The small enumerations that the data store keeps and every feature reads. Their names are the established
// ones; the values are those of the wire schemas where one exists.

namespace mirvo {

/// The mode of the current game (the wire's game model).
enum EnumGameTpye : int {
    GAME_PVP = 1,           ///< a duel: matched, against a robot, a friend challenge, by mail, the tutorial
    GAME_PVE = 2,           ///< a growth-road level
    GAME_FD = 3,            ///< the national competition
    GAME_PVP_MENU_ENTRY = 5 ///< a duel started from the main-menu entry that no button carries
};

/// The kind of the running scene.
enum EnumScene : int { SCENE_MAINMENU = 3, SCENE_GAME = 11, SCENE_FDENTER = 12 };

/// The kind of a national-competition session.
enum FDType : int {
    FD_HONGBAO = 0,  ///< the red-envelope session, on Saturdays
    FD_JIANGQUAN = 1 ///< the ticket session, on the other days
};

/// The task statistic that an event advances.
enum TaskType : int {
    TASK_SEND_STAMINA = 1,
    TASK_SHAKE_GIFT = 2,
    TASK_PVE_LEVEL = 3,
    TASK_PVP_GAME = 4,
    TASK_PVP_WIN = 5,
    TASK_PVP_WIN_STREAK = 6,
    TASK_PVP_TOPIC = 7,
    TASK_PVP_ENTER = 8,
    TASK_USE_MENTOR = 9,
    TASK_UNUSED = 10, ///< reported by no event
    TASK_SHARE = 11,
    TASK_ADD_FRIEND = 12,
    TASK_FD_GAME = 13,
    TASK_DAILY_AWARD = 14,
    TASK_WEEKLY_AWARD = 15
};
inline constexpr int kTaskTypeCount = 15;

/// The achievement counter that an event advances.
enum AchieveType : int {
    ACHIEVE_PVE_PASS = 1,
    ACHIEVE_PVP_GAME = 2,
    ACHIEVE_PVP_WIN = 3,
    ACHIEVE_LOSE_STREAK = 4,
    ACHIEVE_WIN_STREAK = 5,
    ACHIEVE_FD_GAME = 6,
    ACHIEVE_FD_RANKED = 7,
    ACHIEVE_ADD_FRIEND = 8,
    ACHIEVE_CHALLENGE_FRIEND = 9,
    ACHIEVE_FILM_GEOGRAPHY = 10, ///< two counters, told apart by a sub-kind 1 or 2
    ACHIEVE_POETRY_HISTORY = 11, ///< two counters, told apart by a sub-kind 1 or 2
    ACHIEVE_EVENT_IQ_FIRST = 12,
    ACHIEVE_EVENT_STREAK_FIRST = 13,
    ACHIEVE_EVENT_STREAK_TOP3 = 14
};

/// Which mail list a request or a deletion concerns; the numbers of the wire's mail types.
enum MAIL_TPYE : int { MAIL_SYSTEM = 1, MAIL_FRIEND = 2 };

/// The kind of a reward in the reward popup; the key of the store's award map.
enum AWARD_TYPE : int {
    AWARD_TILI = 1,     ///< stamina
    AWARD_GOLD = 2,     ///< gold
    AWARD_DIAMOND = 3,  ///< diamonds
    AWARD_DUIHUAN = 4,  ///< exchange tickets
    AWARD_VIP = 5,      ///< VIP time
    AWARD_DAOSHI03 = 6, ///< mentor card of the skill item 10007
    AWARD_DAOSHI02 = 7, ///< mentor card of the skill item 10008
    AWARD_DAOSHI04 = 8, ///< mentor card of the skill item 10009
    AWARD_DAOSHI01 = 9, ///< mentor card of the skill item 10010
    AWARD_TITLE39 = 10, ///< title 39
    AWARD_TITLE40 = 11, ///< title 41, shown with the badge of 40
    AWARD_TITLE41 = 12, ///< title 40, shown with the badge of 41
    AWARD_TILI_MAX = 13 ///< a raise of the stamina cap
};

} // namespace mirvo
