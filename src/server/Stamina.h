#pragma once

#include <cstdint>
#include <memory>

namespace mirvo::server {

struct Server;
class Connection;

/// One stamina point comes back every this many seconds, offline too, until the cap.
inline constexpr std::int64_t kStaminaSeconds = 600;

/// Adds the points that have come back since the last one; true when the count changed.
bool restoreStamina(Server& server, std::uint32_t accid);

/// Sets the clock of the connection's next point again, after its stamina changed.
void watchStamina(Server& server, const std::shared_ptr<Connection>& connection);

} // namespace mirvo::server
