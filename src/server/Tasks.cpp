// The task lists. The client asks for them again when a heartbeat shows that a new day has begun; until
// tasks are handed out, the lists are empty.

#include "server/Features.h"
#include "server/Server.h"

namespace mirvo::server {

void installTasks(Server& server) {
    server.platform.on<msg::TaskInfoReq>(
        Access::Entered, [](Connection& connection, const msg::TaskInfoReq&) { connection.send(msg::TaskInfoResp()); });
    server.snapshotParts.push_back(
        [](std::uint32_t, msg::PlayerInfo& info) { info.mutable_b_info()->mutable_task_info(); });
}

} // namespace mirvo::server
