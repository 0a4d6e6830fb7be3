#pragma once

#include <memory>

namespace mirvo::server {

struct Server;
class Connection;

/// Sends the connection a heartbeat now and then one at every interval for as long as its entry lasts.
void startHeartbeats(Server& server, const std::shared_ptr<Connection>& connection);

} // namespace mirvo::server
