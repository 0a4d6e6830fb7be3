/*
 * Builds the login list and gives the HTTP server its two pages: a constant update page, and the
 * list, made once for a fixed address or anew for each request under the wildcard address.
 */
#include "server/ConfigServer.h"

#include "tables/PropertyList.h"
#include "tables/Value.h"

namespace mirvo::server {

std::string ConfigServer::loginList(const std::string& address, std::uint16_t loginPort) {
    ValueMap list;
    list["num"] = Value(kLoginListEntries);
    // Keys run from "1" to "20" with the same address and port under each, so whichever entry an
    // attempt uses up, it leads to one login server.
    for (int entry = 1; entry <= kLoginListEntries; ++entry) {
        list[std::to_string(entry)] = Value(ValueMap{{"ip", Value(address)}, {"port", Value(int(loginPort))}});
    }
    return formatPropertyList(Value(std::move(list)));
}

// The page handler captures copies, because it runs after the constructor's parameters are gone.
ConfigServer::ConfigServer(const std::string& address, std::uint16_t port, std::uint16_t loginPort,
                           std::chrono::milliseconds timeLimit)
    : m_http(address, port,
             {{"/check/update.html", {"text/plain", [](const std::string&) { return std::string(kUpdatePage); }}},
              {"/check/download/LoginInfo.plist",
               {"application/xml",
                [anyAddress = address == "0.0.0.0", fixedList = loginList(address, loginPort),
                 loginPort](const std::string& localAddress) {
                    // Listening everywhere, we tell each client the address that it reached us at.
                    return anyAddress ? loginList(localAddress, loginPort) : fixedList;
                }}}},
             timeLimit) {}

} // namespace mirvo::server
