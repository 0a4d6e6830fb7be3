#pragma once

#include <cstdint>
#include <memory>

namespace mirvo::server {

struct Server;
class Connection;

/// Enters the connection for the account: runs the entry steps of every feature and sends the login
/// snapshot. The connection has shown a valid session id for the account and its player has a name.
void completeEntry(Server& server, const std::shared_ptr<Connection>& connection, std::uint32_t accid);

} // namespace mirvo::server
