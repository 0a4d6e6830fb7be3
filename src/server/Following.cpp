// Finding players, following and unfollowing them, and giving friends a stamina point a day. A follow goes one
// way: the followed player is told by a friend mail and may follow back from it.

#include "server/Features.h"
#include "server/GameData.h"
#include "server/Server.h"
#include "server/Social.h"
#include "wire/Frame.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kRefused = 1;
constexpr std::uint32_t kNoSuchPlayer = 320;

/// The fixed profile of the guided first duel's robot, which no table lists.
RobotProfile tutorialRobot() {
    // The values follow the field order of RobotProfile: accid, nickname, location, gender, title,
    // wisdom, icon id. The robot thus has an empty location, gender 1, title 12, wisdom 693 and
    // icon 1.
    return {kTutorialRobot, "别人家的孩子", "", 1, 12, 693, 1};
}
// RobotProfile carries no level, so describePlayer gives this one to the tutorial robot and 0 to
// the other robots.
constexpr std::uint32_t kTutorialRobotLevel = 90008;

// A row means that accid follows friendId; the opposite direction is a row of its own and is not
// looked at here.
bool follows(Server& server, std::uint32_t accid, std::uint32_t friendId) {
    return server.database.integer("SELECT 1 FROM friends WHERE accid = ? AND friend_id = ?", accid, friendId)
        .has_value();
}

// The gift is tied to the server's day number, so the answer turns false again as soon as today()
// moves on, without any cleanup of old rows.
bool gaveStaminaToday(Server& server, std::uint32_t giver, std::uint32_t receiver) {
    return server.database
        .integer("SELECT 1 FROM stamina_gifts WHERE giver = ? AND receiver = ? AND day = ?", giver, receiver,
                 server.today())
        .has_value();
}

void search(Server& server, Connection& connection, const msg::SearchFriendReq& request) {
    msg::SearchFriendResp response;
    if (describePlayer(server, request.accid(), *response.mutable_f_info())) {
        response.set_result(0);
    } else {
        // mutable_f_info has already created the submessage, so it is removed again; otherwise the
        // refusal would carry an empty player.
        response.clear_f_info();
        response.set_result(kNoSuchPlayer);
    }
    connection.send(response);
}

std::uint32_t follow(Server& server, std::uint32_t accid, std::uint32_t target) {
    msg::FriendInfo described;
    // Existence is checked first, so an unknown id gets its own result code before the other rules
    // are considered. The description itself is not used.
    if (!describePlayer(server, target, described)) {
        return kNoSuchPlayer;
    }
    if (target == accid) {
        return kRefused;
    }
    // This comes before the limit check, so following someone again succeeds even when the list is
    // full.
    if (follows(server, accid, target)) {
        return 0; // followed already: nothing changes and nobody is told again
    }
    // The count takes in every row of the account, including the tutorial robot that a new account
    // starts with.
    const auto count = server.database.integer("SELECT COUNT(*) FROM friends WHERE accid = ?", accid).value_or(0);
    if (count >= static_cast<std::int64_t>(kMaxFriends)) {
        return kRefused;
    }
    server.database.run("INSERT INTO friends (accid, friend_id, added_at) VALUES (?, ?, ?)", accid, target,
                        server.now());
    // Ids below kFirstPlayerId belong to robots, as in describePlayer, and robots get no mail.
    if (target >= kFirstPlayerId) {
        NewMail mail;
        mail.owner = target;
        mail.type = msg::ADD_FRIEND;
        mail.sender = accid;
        deliverMail(server, mail);
    }
    spdlog::info("account {} follows {}", accid, target);
    return 0;
}

std::uint32_t unfollow(Server& server, std::uint32_t accid, std::uint32_t target) {
    // The number of deleted rows decides the answer: unfollowing someone who is not followed is
    // refused, whereas a repeated follow succeeds.
    return server.database.run("DELETE FROM friends WHERE accid = ? AND friend_id = ?", accid, target) > 0 ? 0
                                                                                                           : kRefused;
}

std::uint32_t giveStamina(Server& server, std::uint32_t accid, std::uint32_t target) {
    // The giver has to follow the receiver, but the receiver need not follow back. The second test
    // also keeps the insert below from meeting the table's primary key, which allows one gift for
    // each giver, receiver and day.
    if (!follows(server, accid, target) || gaveStaminaToday(server, accid, target)) {
        return kRefused;
    }
    server.database.run("INSERT INTO stamina_gifts (giver, receiver, day) VALUES (?, ?, ?)", accid, target,
                        server.today());
    // A robot takes the gift and says nothing.
    if (target >= kFirstPlayerId) {
        NewMail mail;
        mail.owner = target;
        mail.systemKind = msg::BRAIN_MAIL;
        mail.sender = accid;
        mail.attachment = {msg::BRAIN, 0, 1};
        msg::FriendInfo giver;
        // Only the nickname is wanted here. describePlayer clears the message before it looks
        // anything up, so a giver it cannot describe would leave the title empty.
        describePlayer(server, accid, giver);
        mail.title = giver.nickname();
        deliverMail(server, mail);
    }
    return 0;
}

// The responses to follow, unfollow and stamina requests differ in type but carry just a result,
// so the caller names the type and this fills it.
template <class Response>
void answer(Connection& connection, std::uint32_t result) {
    Response response;
    response.set_result(result);
    connection.send(response);
}

} // namespace

const RobotProfile* findRobot(const Server& server, std::uint32_t accid) {
    // Being static, the profile is built once and outlives the call, so its address can be
    // returned like that of a table row.
    static const RobotProfile tutorial = tutorialRobot();
    if (accid == kTutorialRobot) {
        return &tutorial;
    }
    const auto& robots = server.data.robots;
    // The binary search relies on the robots being sorted by accid, which readRobots sees to. A
    // row added out of order could make existing robots impossible to find.
    const auto found = std::lower_bound(robots.begin(), robots.end(), accid,
                                        [](const RobotProfile& robot, std::uint32_t id) { return robot.accid < id; });
    // lower_bound stops at the first id that is not smaller, which need not be the wanted one:
    // with robots 10 and 20, a search for 15 stops at 20 and gives null.
    return found != robots.end() && found->accid == accid ? &*found : nullptr;
}

// The id alone decides the source: robots come from memory, players from the database. The message
// is cleared first, so on false it is empty and holds nothing from an earlier use.
bool describePlayer(Server& server, std::uint32_t accid, msg::FriendInfo& info) {
    info.Clear();
    if (accid < kFirstPlayerId) {
        const RobotProfile* robot = findRobot(server, accid);
        if (!robot) {
            return false;
        }
        info.set_accid(accid);
        info.set_nickname(robot->nickname);
        info.set_level(accid == kTutorialRobot ? kTutorialRobotLevel : 0);
        info.set_gender(robot->gender);
        info.set_title(robot->title);
        info.set_wisdom(robot->wisdom);
        info.set_icon_id(robot->iconId);
        info.set_location(robot->location);
        // Robots have no connection to look up, so they are shown as online at all times.
        info.set_online(1);
        return true;
    }
    auto row = server.database.query(
        "SELECT nickname, level, gender, title, wisdom, icon_id, location FROM players WHERE accid = ?", accid);
    // A player who never chose a name has not really joined yet.
    if (!row.next() || row.text(0).empty()) {
        return false;
    }
    const auto number = [&row](int column) { return static_cast<std::uint32_t>(row.integer(column)); };
    info.set_accid(accid);
    info.set_nickname(row.text(0));
    info.set_level(number(1));
    info.set_gender(number(2));
    info.set_title(number(3));
    info.set_wisdom(number(4));
    info.set_icon_id(number(5));
    info.set_location(row.text(6));
    info.set_online(server.presence.isOnline(accid) ? 1 : 0);
    listTopicWisdom(server, accid, *info.mutable_wisdom_info());
    return true;
}

void listFriends(Server& server, std::uint32_t accid, google::protobuf::RepeatedPtrField<msg::FriendInfo>& list) {
    // The ids are collected first and the query is closed at the end of the inner block, so it is
    // no longer open when describePlayer runs its own queries for each friend.
    std::vector<std::uint32_t> ids;
    {
        // Rows in which an account follows itself are left out. The rest come oldest first, with
        // the id settling equal times, so the order is stable.
        auto row = server.database.query(
            "SELECT friend_id FROM friends WHERE accid = ? AND friend_id <> accid ORDER BY added_at, friend_id", accid);
        while (row.next()) {
            ids.push_back(static_cast<std::uint32_t>(row.integer(0)));
        }
    }
    for (const std::uint32_t id : ids) {
        // The game holds no more, and a longer list would not fit in one frame.
        if (static_cast<std::size_t>(list.size()) >= kMaxFriends) {
            break;
        }
        msg::FriendInfo entry;
        // Followed ids that can no longer be described, such as a robot that has left the table,
        // are skipped and take up no place under the limit.
        if (!describePlayer(server, id, entry)) {
            continue;
        }
        // The mark is about the viewer's side: it says that accid has already given this friend
        // today's stamina, not that the friend gave any.
        entry.set_is_brain(gaveStaminaToday(server, accid, id) ? 1 : 0);
        *list.Add() = std::move(entry);
    }
}

// The list has to be a field inside the message, since the loop measures the whole message again
// after each removal. Entries go from the end, so with listFriends' order the most recently
// followed are lost first. An empty list ends the loop even if the rest is still too long.
void fitInFrame(const google::protobuf::MessageLite& message,
                google::protobuf::RepeatedPtrField<msg::FriendInfo>& list) {
    while (message.ByteSizeLong() > kMaxSentBodyLength && !list.empty()) {
        list.RemoveLast();
    }
}

void installFollowing(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS stamina_gifts (
            giver INTEGER NOT NULL REFERENCES accounts (accid),
            receiver INTEGER NOT NULL,
            day INTEGER NOT NULL,
            PRIMARY KEY (giver, receiver, day));
    )");

    server.platform.on<msg::SearchFriendReq>(Access::Entered,
                                             [&server](Connection& connection, const msg::SearchFriendReq& request) {
                                                 search(server, connection, request);
                                             });
    server.platform.on<msg::AddFriendReq>(
        Access::Entered, [&server](Connection& connection, const msg::AddFriendReq& request) {
            // The request's accid is the target; the acting account is taken from the connection,
            // so a client can act only for the account it entered with. The two handlers below
            // work the same way.
            answer<msg::AddFriendResp>(connection, follow(server, connection.accid(), request.accid()));
        });
    server.platform.on<msg::DelFriendReq>(
        Access::Entered, [&server](Connection& connection, const msg::DelFriendReq& request) {
            answer<msg::DelFriendResp>(connection, unfollow(server, connection.accid(), request.accid()));
        });
    server.platform.on<msg::SendBrainReq>(
        Access::Entered, [&server](Connection& connection, const msg::SendBrainReq& request) {
            answer<msg::SendBrainResp>(connection, giveStamina(server, connection.accid(), request.accid()));
        });
    server.platform.on<msg::GetFriendsDataReq>(
        Access::Entered, [&server](Connection& connection, const msg::GetFriendsDataReq&) {
            msg::GetFriendsDataResp response;
            response.set_result(0);
            auto& friends = *response.mutable_f_data()->mutable_friends()->mutable_friend_list();
            listFriends(server, connection.accid(), friends);
            // The list is trimmed last, once the result and all friends are in place, so the
            // measured size is that of the message sent.
            fitInFrame(response, friends);
            connection.send(response);
        });
}

} // namespace mirvo::server
