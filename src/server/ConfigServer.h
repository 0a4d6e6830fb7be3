#pragma once

#include "server/HttpPages.h"

#include <cstdint>
#include <string>

namespace mirvo::server {

/// The configuration server: the update page that the login screen checks at every start, and the login
/// list that tells the client where the login server is. It serves from memory on a thread of its own and
/// shares nothing with the rest of the server; slow clients are let go after a while.
class ConfigServer {
public:
    /// Listens on the address and port (0 picks a free one). Throws StartError.
    ConfigServer(const std::string& address, std::uint16_t port, std::uint16_t loginPort,
                 std::chrono::milliseconds timeLimit = HttpPages::kTimeLimit);

    std::uint16_t port() const { return m_http.port(); }

    /// The update page: nine flags with separators. Only the login list is announced, and since that flag
    /// counts only with the switch at position 14, both are set.
    static constexpr char kUpdatePage[] = "1,0,0,0,0,0,0,1,0";
    /// Each connection attempt of the client uses up one entry of the list.
    static constexpr int kLoginListEntries = 20;

    /// The login list, as a property list.
    static std::string loginList(const std::string& address, std::uint16_t loginPort);

private:
    HttpPages m_http;
};

} // namespace mirvo::server
