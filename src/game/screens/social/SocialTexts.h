#pragma once

// The numbers and texts that the friends, mail, profile and ranking screens share: who is a robot, and how an
// age, a remaining VIP time, a growth-road progress, a win rate or a share's boast reads.

#include <cstdint>
#include <string>

namespace mirvo {

/// Account ids below this belong to robots, whose cards the game makes itself.
inline constexpr std::uint32_t kFirstPlayerAccountId = 20000;
/// The robot of the guided first duel, whose card is fixed.
inline constexpr std::uint32_t kTutorialRobotId = 1999;
/// `DataManagement::_menuTag` while no entry of the main menu is open.
inline constexpr int kMenuClosed = 3;
/// The title of the operators' own mails, by which a stamina mail of theirs is told from a friend's.
inline constexpr char kOperatorMailTitle[] = "《Mirvo》运营团队";
/// Posted by a player card after an unfollow, so that the lists that show friends redraw; the object is the name.
inline constexpr char kNotificationRefreshFriends[] = "shuaxinFriendLayer";

/// How old a mail is by the local calendar: "今天", "N天前", or "未知" while the server's time is not known.
std::string MailTime(int sentDate, int serverTime);

/// The VIP time left, `remaining` seconds: whole days from 99 on, days and hours from one day on, hours below
/// (never fewer than one).
std::string vipTimeText(std::int64_t remaining);

/// The growth-road progress of a level id (school × 10000 + level): the school's name and the level, or
/// "还未闯" for no level passed; the screens append "关".
std::string growthRoadText(std::uint32_t level);

/// The duel win rate in whole percent, truncated; "0" without games.
std::string winRateText(std::uint32_t wins, std::uint32_t games);

/// The rows of a national list that lists as many players as it may; a shorter list holds every player.
inline constexpr int kFullNationalList = 100;
/// The share of the nation a player surpasses, in percent, from the player's place in it: counted from the
/// players listed when the list holds them all (`listed` rows), else from a nation of a million players.
int nationalShareNumber(std::int64_t rank, int listed);
/// The share of the week's streak list a streak surpasses, in percent, against the last streak listed.
int streakShareNumber(std::int64_t streak, std::int64_t lastListed);

/// The scale at which the rank digits draw a number, so that long numbers fit the row's badge.
float rankDigitScale(std::int64_t number);

} // namespace mirvo
