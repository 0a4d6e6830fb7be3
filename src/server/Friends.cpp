// The friend list of the login snapshot. Every new player starts with the robot of the guided first match.

#include "server/Features.h"
#include "server/Server.h"

namespace mirvo::server {
namespace {

/// The robot that a new player's first duel is played against; its profile is fixed.
constexpr std::uint32_t kTutorialRobot = 1999;

void describeTutorialRobot(msg::FriendInfo& info) {
    info.set_accid(kTutorialRobot);
    info.set_nickname("别人家的孩子");
    info.set_level(90008);
    info.set_gender(1);
    info.set_title(12);
    info.set_wisdom(693);
    info.set_online(1);
    info.set_icon_id(1);
}

} // namespace

void installFriends(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS friends (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            friend_id INTEGER NOT NULL,
            added_at INTEGER NOT NULL,
            PRIMARY KEY (accid, friend_id));
    )");

    server.onAccountCreated.push_back([&server](std::uint32_t accid) {
        server.database.run("INSERT OR IGNORE INTO friends (accid, friend_id, added_at) VALUES (?, ?, ?)", accid,
                            kTutorialRobot, server.now());
    });

    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        auto& list = *info.mutable_b_friends()->mutable_friends()->mutable_friend_list();
        auto row = server.database.query(
            "SELECT f.friend_id, p.nickname, p.level, p.gender, p.title, p.wisdom, p.icon_id, p.location "
            "FROM friends f LEFT JOIN players p ON p.accid = f.friend_id WHERE f.accid = ? ORDER BY f.added_at, "
            "f.friend_id",
            accid);
        while (row.next()) {
            const auto friendId = static_cast<std::uint32_t>(row.integer(0));
            if (friendId == kTutorialRobot) {
                describeTutorialRobot(*list.Add());
                continue;
            }
            if (row.isNull(1)) {
                continue;
            }
            msg::FriendInfo& entry = *list.Add();
            entry.set_accid(friendId);
            entry.set_nickname(row.text(1));
            entry.set_level(static_cast<std::uint32_t>(row.integer(2)));
            entry.set_gender(static_cast<std::uint32_t>(row.integer(3)));
            entry.set_title(static_cast<std::uint32_t>(row.integer(4)));
            entry.set_wisdom(static_cast<std::uint32_t>(row.integer(5)));
            entry.set_icon_id(static_cast<std::uint32_t>(row.integer(6)));
            entry.set_location(row.text(7));
            entry.set_online(server.presence.isOnline(friendId) ? 1 : 0);
        }
    });
}

} // namespace mirvo::server
