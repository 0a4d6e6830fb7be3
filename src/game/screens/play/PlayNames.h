#pragma once

// The names by which the answer scene, its head-up display and its banners talk to each other.

namespace mirvo {

/// Posted when a duel question's banner starts: the scene builds that question's board.
inline constexpr char kNotificationPVPModeResetNextTopic[] = "PVPModeResetNextTopic";
/// Posted when a duel question's banner ends: the scene turns the new board over and starts the clock.
inline constexpr char kNotificationPVPModeNextTopic[] = "PVPModeNextTopic";
/// Observed for the duel's step to the next question; nothing posts it, the scene calls the step itself.
inline constexpr char kNotificationPVPModeJudge[] = "PVPModeJudge";

/// Posted by the mentor buttons of the head-up display when the player presses one.
inline constexpr char kNotificationDaoshiSkillBelko[] = "DaoshiSkill_belko";
inline constexpr char kNotificationDaoshiSkillKalep[] = "DaoshiSkill_kalep";
inline constexpr char kNotificationDaoshiSkillDelvo[] = "DaoshiSkill_delvo";
inline constexpr char kNotificationDaoshiSkillSelka[] = "DaoshiSkill_selka";

/// Posted by the scene after a confirmed skill, so that mentor button 1 to 4 redraws its badge.
inline constexpr const char* kNotificationUpdateDaoshi[] = {"UpdateDaoshi_1", "UpdateDaoshi_2", "UpdateDaoshi_3",
                                                            "UpdateDaoshi_4"};

} // namespace mirvo
