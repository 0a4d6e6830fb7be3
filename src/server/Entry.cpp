// The platform's door: a client enters with the session id that the login server gave it, and gets the
// player's whole state. An account is entered on one connection at a time.

#include "server/Entry.h"

#include "server/Accounts.h"
#include "server/Features.h"
#include "server/Names.h"
#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kInvalidSession = 106;
constexpr std::uint32_t kNoSuchPlayer = 107;
constexpr std::uint32_t kAlreadyOnline = 108;
constexpr std::uint32_t kBadName = 150;
constexpr std::int32_t kEnteredElsewhere = 112;

/// What the client says about itself is only kept to this length.
constexpr std::size_t kMaxKeptText = 64;

/// Cuts a text to at most `limit` bytes without splitting a character.
std::string clipped(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end));
}

void refuse(Server& server, Connection& connection, std::uint32_t result) {
    msg::EnterPlatResp response;
    response.set_result(result);
    response.set_server_time(static_cast<std::uint32_t>(server.now()));
    connection.send(response);
}

/// The player has no name yet and sent none: the placeholder "*" sends the client to its name form, whose
/// answer comes as a nickname change on this connection.
void askForName(Server& server, Connection& connection, std::uint32_t accid) {
    msg::EnterPlatResp response;
    response.set_accid(accid);
    response.set_freshman(true);
    response.set_result(0);
    response.set_server_time(static_cast<std::uint32_t>(server.now()));
    response.mutable_p_info()->set_accid(accid);
    response.mutable_p_info()->set_nickname("*");
    connection.send(response);
}

void enter(Server& server, Connection& connection, const msg::EnterServer& request) {
    const std::uint32_t accid = request.accid();
    if (!server.sessions.check(accid, request.session_id(), server.now())) {
        return refuse(server, connection, kInvalidSession);
    }
    const auto player = findPlayer(server.database, accid);
    if (!player) {
        return refuse(server, connection, kNoSuchPlayer);
    }
    if (connection.accid() != 0 && connection.accid() != accid) {
        server.presence.unbind(connection.accid(), connection);
        connection.signOut();
    }

    auto online = server.presence.find(accid);
    if (online && online.get() != &connection && online->peerHasLeft()) {
        // A client that dropped its connection and logs in again often comes back before we read the drop.
        online->close("the client left before entering again");
        online = nullptr;
    }
    if (online && online.get() != &connection) {
        if (request.force_in() == 0) {
            return refuse(server, connection, kAlreadyOnline);
        }
        msg::LogoutResp logout;
        logout.set_accid(accid);
        logout.set_result(kEnteredElsewhere);
        online->send(logout);
        server.presence.unbind(accid, *online);
        online->signOut();
        spdlog::info("account {} entered again elsewhere; connection {} signed out", accid, online->number());
    }

    if (player->nickname.empty()) {
        connection.verify(accid);
        if (request.nickname().empty()) {
            return askForName(server, connection, accid);
        }
        if (const auto problem = nicknameProblem(server.data, request.nickname())) {
            spdlog::info("account {}: nickname refused: {}", accid, *problem);
            return refuse(server, connection, kBadName);
        }
        server.database.run("UPDATE players SET nickname = ?, gender = ?, location = ?, imei = ? WHERE accid = ?",
                            request.nickname(), request.gender() != 0 ? 1 : 0,
                            clipped(request.location(), kMaxKeptText), clipped(request.imei(), kMaxKeptText), accid);
        wisdomChanged(server, accid);
    } else if (!request.location().empty()) {
        // A returning player's client sends an empty name and gender 0, which say nothing.
        server.database.run("UPDATE players SET location = ? WHERE accid = ?",
                            clipped(request.location(), kMaxKeptText), accid);
        listedRowChanged(server, accid);
    }
    completeEntry(server, connection.shared_from_this(), accid);
}

} // namespace

void completeEntry(Server& server, const std::shared_ptr<Connection>& connection, std::uint32_t accid) {
    connection->enter(accid);
    server.presence.bind(accid, connection);

    Entering entering{connection, accid, {}};
    for (const auto& step : server.onEntering) {
        step(entering);
    }
    msg::EnterPlatResp response;
    response.set_accid(accid);
    response.set_freshman(false);
    for (const auto& part : server.snapshotParts) {
        part(accid, *response.mutable_p_info());
    }
    response.set_result(0);
    response.set_server_time(static_cast<std::uint32_t>(server.now()));
    // A snapshot that cannot be framed would keep the player out for good.
    fitInFrame(response, *response.mutable_p_info()->mutable_b_friends()->mutable_friends()->mutable_friend_list());
    connection->send(response);
    for (const auto& push : entering.afterSnapshot) {
        push();
    }
    spdlog::info("account {} entered on connection {}", accid, connection->number());
}

void installEntry(Server& server) {
    server.platform.on<msg::EnterServer>(
        Access::Anyone,
        [&server](Connection& connection, const msg::EnterServer& request) { enter(server, connection, request); });
}

} // namespace mirvo::server
