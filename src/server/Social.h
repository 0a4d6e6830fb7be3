#pragma once

// What the social features share with each other and offer the rest of the server: how a player or a robot is
// described to others, the friend list, the mail box that every feature may send a mail to, and the records of
// played games that the profile card shows.

#include "server/Rewards.h"
#include "wire/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mirvo::server {

struct Server;
struct RobotProfile;

/// Account ids below this belong to the packaged robots.
inline constexpr std::uint32_t kFirstPlayerId = 20000;
/// The robot of a new player's guided first duel, whose profile is fixed.
inline constexpr std::uint32_t kTutorialRobot = 1999;
/// No player follows more than this many.
inline constexpr std::size_t kMaxFriends = 200;

/// The packaged robot with this id, the tutorial robot included; null for any other id.
const RobotProfile* findRobot(const Server& server, std::uint32_t accid);

/// What others see of a player or robot: name, portrait, sex, wisdom, title, level, location and whether the
/// player is online. False when the id is neither a named player nor a robot.
bool describePlayer(Server& server, std::uint32_t accid, msg::FriendInfo& info);

/// The player's wisdom in each duel topic played, in topic order.
void listTopicWisdom(Server& server, std::uint32_t accid,
                     google::protobuf::RepeatedPtrField<msg::PlayerQuestionInfo>& list);

/// The players and robots that the player follows, in the order they were followed, each marked when the player
/// gave them stamina today.
void listFriends(Server& server, std::uint32_t accid, google::protobuf::RepeatedPtrField<msg::FriendInfo>& list);
/// Drops the last friends of `list`, a part of `message`, until the message fits in one frame: a reply that could
/// not be framed would never come. Whatever the database holds, the rest of what carries friends stays small.
void fitInFrame(const google::protobuf::MessageLite& message,
                google::protobuf::RepeatedPtrField<msg::FriendInfo>& list);

/// A mail to put in a player's box.
struct NewMail {
    std::uint32_t owner = 0;
    msg::MailType type = msg::SYSTEM;
    /// The kind of a system mail; ignored for other mails.
    msg::SysMailType systemKind = msg::SYS_NOTICE_MAIL;
    std::string title;
    std::string body;
    /// The player or robot it comes from; 0 for the game's operators.
    std::uint32_t sender = 0;
    /// What collecting the mail gives; an amount of 0 gives nothing.
    Reward attachment{msg::GOLD, 0, 0};
    /// A prize code that the mail shows.
    std::string code;
    /// The contents of a gift pack, given and listed when it is opened.
    std::vector<Reward> contents;
};

/// The title of the operators' own mails, by which the client tells them from a friend's.
inline constexpr char kOperatorTitle[] = "《Mirvo》运营团队";

/// Puts the mail in its owner's box, inside the running transaction, and tells the owner's client of the unread
/// mails once the change is committed. Gives the mail's id.
std::uint64_t deliverMail(Server& server, const NewMail& mail);

/// The games that the profile card counts.
enum class GameKind { Duel, Competition, Road };

/// How a duel ended for the player. A draw breaks no run of wins or losses, as the result screen keeps them.
enum class DuelEnd { Won, Lost, Drawn };

/// Counts one finished game of the player; `end` is read for duels, whose runs of wins and losses the card shows
/// for the week.
void recordGame(Server& server, std::uint32_t accid, GameKind kind, DuelEnd end = DuelEnd::Drawn);

/// The player's or robot's place in the national wisdom list, from 1; 0 for an unknown id.
std::uint32_t wisdomRank(Server& server, std::uint32_t accid);
/// Moves the player in the national list once the running transaction has changed their wisdom or name.
void wisdomChanged(Server& server, std::uint32_t accid);
/// Tells the national list that the running transaction changed what a player's row shows (name, gender, place,
/// portrait), so that a list kept from before is built again.
void listedRowChanged(Server& server, std::uint32_t accid);

/// The Monday that starts the week of the server's day, as YYYYMMDD; weekly lists and streaks start there.
std::int64_t weekOf(std::int64_t day);

} // namespace mirvo::server
