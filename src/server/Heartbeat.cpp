// Heartbeats: the server sends them, with its clock, and the client answers each. The answers need no
// reply, and a client that stops answering, say in the background, is left alone until its connection has been
// silent for the hour that an entered connection may be.

#include "server/Heartbeat.h"

#include "server/Features.h"
#include "server/Server.h"

namespace mirvo::server {
namespace {

constexpr std::int64_t kHeartbeatIntervalMilliseconds = 20'000;

void beat(Server& server, const std::weak_ptr<Connection>& weak) {
    const auto connection = weak.lock();
    if (!connection || !connection->isOpen() || connection->stage() != Stage::Entered) {
        return;
    }
    msg::Heartbeat heartbeat;
    heartbeat.set_server_time(static_cast<std::uint32_t>(server.now()));
    connection->send(heartbeat);
    const auto due = server.clock.wallMilliseconds() + kHeartbeatIntervalMilliseconds;
    connection->keepEntryTimer("heartbeat", Timer(server.timers, server.timers.at(due, [&server, weak] {
                                   server.transact(nullptr, [&] { beat(server, weak); });
                               })));
}

} // namespace

void startHeartbeats(Server& server, const std::shared_ptr<Connection>& connection) {
    beat(server, connection);
}

void installHeartbeat(Server& server) {
    const auto ignore = [](Connection&, const auto&) {};
    server.login.on<msg::Heartbeat>(Access::Anyone, ignore);
    server.platform.on<msg::Heartbeat>(Access::Anyone, ignore);
    server.battle.on<msg::Heartbeat>(Access::Anyone, ignore);
    // The client says when it goes to share something and comes back; nothing here depends on it.
    server.platform.on<msg::HeartbeatAction>(Access::Entered, ignore);

    server.onEntering.push_back([&server](Entering& entering) {
        entering.afterSnapshot.push_back(
            [&server, connection = entering.connection] { startHeartbeats(server, connection); });
    });
}

} // namespace mirvo::server
