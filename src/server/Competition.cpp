// The national competition's schedule. Every client asks for it when it enters; until sessions are held,
// the answer is that none is planned.

#include "server/Features.h"
#include "server/Server.h"

namespace mirvo::server {

void installCompetition(Server& server) {
    server.platform.on<msg::FDOpenTimeReq>(Access::Entered,
                                           [&server](Connection& connection, const msg::FDOpenTimeReq&) {
                                               msg::FDOpenTimeResp response;
                                               response.set_time(0);
                                               response.set_cost_type(0);
                                               response.set_cost_num(0);
                                               response.set_server_time(static_cast<std::uint32_t>(server.now()));
                                               connection.send(response);
                                           });
}

} // namespace mirvo::server
