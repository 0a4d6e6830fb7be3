#pragma once

// The player's side of the client model: own profile and currencies, the duel opponent, lists received from the
// server, task lists, profile cards and pending rewards. Plain values with public fields; a copy shares nothing
// with its source. The client record `PlayerZoneInfo` is not the wire message `msg::PlayerZoneInfo`.

#include "game/model/GameEnums.h"
#include "game/model/MailRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mirvo {

/// Questions looked up in the question-bank files, one row per lookup.
struct TopicData {
    int _answerCount = 0; ///< option texts read per question
    std::vector<std::string> v_question;
    std::vector<std::vector<std::string>> v_options;
    std::vector<std::string> v_answer;
    std::vector<std::string> v_curOptions; ///< the options of the question being read; empty between lookups
};

/// The player.
struct OwnInformation {
    int _accid = 0; ///< from the login response; the last word of every request header
    int _title = 0; ///< the title worn, an achievement id
    int _score = 0; ///< own score in the running duel
    int _platsport = 0;
    // The counts are as wide as the server's: a total of 2^31 or more is still a total, never a negative one.
    std::int64_t _wisdom = 0;
    std::int64_t _gold = 0;
    std::int64_t _brain = 0; ///< stamina
    std::int64_t _diamond = 0;
    std::int64_t _ticket = 0;
    std::int64_t _gachaNum = 0; ///< shake gifts left today
    int _gachaRewardNum = 0;
    std::int64_t _myRank = 0;
    std::uint64_t _sessionId = 0;
    std::string _sex; ///< "男" or "女"
    std::string _platsip;
    std::string _pointCallData; ///< first text of the host's location report
    std::string _pointData;     ///< second text of the host's location report
    std::string _nickname;
    std::string _city;
    std::map<int, std::vector<std::int64_t>> m_mapPveLevel; ///< growth-road level id to [stars, score]
    int _powerCeiling = 0;                                  ///< stamina cap
    std::map<int, std::int64_t> m_mapWisdom;                ///< question category to wisdom
};

/// The current duel opponent: a matched player, a challenged friend, a robot or the sender of a mail challenge.
struct OpponentInformation {
    int _accid = 0;
    int _level = 0;
    int _score = 0;
    int _title = 0;
    std::string _nickname;
    std::string _city;
    std::string _sex;
    int _gender = 0;
    int _iconId = 0;
    std::int64_t _wisdom = 0;
};

/// The player found by the last friend search.
struct FriendSearchData {
    int _iconId = 0;
    int _accid = 0;
    int _level = 0;
    int _gender = 0;
    std::string _nickname;
    int _title = 0;
    std::int64_t _wisdom = 0;
};

/// One rank list as parallel columns: element i of every vector belongs to row i. The counts are as wide as the
/// server's.
struct RankingList {
    std::vector<std::int64_t> v_rank;
    std::vector<int> v_iconId;
    std::vector<int> v_accid;
    std::vector<int> v_gender;
    std::vector<std::int64_t> v_iq;
    std::vector<int> v_time;
    std::vector<std::int64_t> v_continuous;
    std::vector<std::string> v_nickname;
    std::vector<std::string> v_location;
};

/// The exchange-mall list as parallel columns: element i of every vector belongs to commodity i. Prices and
/// amounts are as wide as the server's.
struct Mall {
    std::vector<int> v_id;
    std::vector<std::string> v_name;
    std::vector<std::int64_t> v_price;
    std::vector<int> v_award;
    std::vector<std::int64_t> v_amount;
    std::vector<std::int64_t> v_flag; ///< per-row flag of the exchange screen; 0 when the list is stored
    std::vector<std::int64_t> v_num;
};

/// One task of a task list.
struct TaskSystemData {
    int _taskId = 0;
    int _type = 0;        ///< the `TaskType` it counts
    int _condCurt = 0;    ///< progress
    int _condNeed = 0;    ///< target
    int _awarded = 0;     ///< nonzero once the reward was taken
    int _awardKind = 0;   ///< 1 diamonds, 2 gold, 3 exchange tickets; filled by the task list
    int _awardAmount = 0; ///< filled by the task list with the kind
};

/// A profile card.
struct PlayerZoneInfo {
    int _iconId = 0; ///< portrait, also the growth stage 1 to 11
    std::uint32_t _accid = 0;
    std::uint32_t _level = 0;
    std::uint32_t _wisdom = 0;
    std::uint32_t _title = 0;
    std::uint32_t _rank = 0;
    std::uint32_t _vip = 0; ///< for the own card: the end of VIP on the server clock
    std::uint32_t _gameNum = 0;
    std::uint32_t _pkNum = 0;
    std::uint32_t _pkWinNum = 0;
    std::uint32_t _fdNum = 0;
    std::uint32_t _pkWeekUp = 0;
    std::uint32_t _pkWeekDown = 0;
    std::uint32_t _gender = 0;
    std::string _location;
    std::string _nickname;

    /// The card as the server sends it, field by field.
    static PlayerZoneInfo fromWire(const msg::PlayerZoneInfo& info);
};

/// Which task of each list counts a statistic, and whether a list has a finished task to claim.
struct Task_Data {
    std::map<TaskType, int> m_mapTaskId1;
    std::map<TaskType, int> m_mapTaskId2;
    std::map<TaskType, int> m_mapTaskId3;
    std::array<bool, 3> _isNewTask{};
};

inline constexpr int kAchieveCounterCount = 16;
inline constexpr int kAwardSlotCount = 13;

/// The player record that the data store holds.
struct UserData {
    int _time = 0; ///< whole seconds left on the running clock; -1 between two duel questions
    int _timeHundredths = 0;
    int _timeSeconds = 0;
    TopicData _TopicData;
    OwnInformation _OwnInformation;
    OpponentInformation _OpponentInformation;
    std::array<int, kAchieveCounterCount> _achieveNum{}; ///< achievement counters by slot
    std::vector<FriendData> _friendVec;
    FriendSearchData _FriendSearchData;
    RankingList _RankingList;
    Mall _mall;
    std::vector<TaskSystemData> _taskVec1;
    std::vector<TaskSystemData> _taskVec2;
    std::vector<TaskSystemData> _taskVec3;
    PlayerZoneInfo _PlayerZoneInfo;               ///< the player's own card
    PlayerZoneInfo _OtherZoneInfo;                ///< the card of the last other player looked at
    std::array<int, kAwardSlotCount> _awardNum{}; ///< pending reward amounts by slot
    bool _isShakeDone = false;
    bool _isShakeAllowed = false;
    bool _isRewardAllowed = false;
    Task_Data _Task_Data;
    float _scoreRate = 0;
    float _rewardRate = 0;
    int _extraItemNum = 0;
};

} // namespace mirvo
