// The friend list of the login snapshot. Every new player starts with the robot of the guided first match.

#include "server/Features.h"
#include "server/Server.h"
#include "server/Social.h"

namespace mirvo::server {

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
        listFriends(server, accid, *info.mutable_b_friends()->mutable_friends()->mutable_friend_list());
    });
}

} // namespace mirvo::server
