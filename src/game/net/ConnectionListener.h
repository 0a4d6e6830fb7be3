#pragma once

#include "game/model/Outbox.h"

#include <cstdint>

namespace mirvo {

/// What the connections tell the session above them. Every call comes from inside a connection's poll, on
/// the main thread, after the connection's own work is done. Connected through `Seam<ConnectionListener>`;
/// without one, the events only reach the log.
class ConnectionListener {
public:
    virtual ~ConnectionListener() = default;

    /// The connection is up and sends from now on. The login connection goes on along the login road of the
    /// moment (a silent re-login sends the stored account at once); the platform connection enters the
    /// platform, the battle connection the game.
    virtual void connectionUp(ConnectionKind connection) = 0;

    /// The connection ended: the peer closed it, it failed, or our side ended it. A connect that failed or
    /// timed out is not reported. A dropped platform connection logs in again by itself, unless the player
    /// logged out.
    virtual void connectionDropped(ConnectionKind connection) = 0;

    /// A server heartbeat, already answered and its time stored. The platform connection notices a new day
    /// by it.
    virtual void heartbeat(ConnectionKind connection, std::uint32_t serverTime) = 0;
};

} // namespace mirvo
