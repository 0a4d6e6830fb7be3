#include "server/ConfigServer.h"

#include "server/LocalServer.h"
#include "tables/PropertyList.h"
#include "tables/Value.h"

#include <fmt/format.h>
#include <httplib.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace mirvo::server {

std::string ConfigServer::loginList(const std::string& address, std::uint16_t loginPort) {
    ValueMap list;
    list["num"] = Value(kLoginListEntries);
    for (int entry = 1; entry <= kLoginListEntries; ++entry) {
        list[std::to_string(entry)] = Value(ValueMap{{"ip", Value(address)}, {"port", Value(int(loginPort))}});
    }
    return formatPropertyList(Value(std::move(list)));
}

ConfigServer::ConfigServer(const std::string& address, std::uint16_t port, std::uint16_t loginPort)
    : m_http(std::make_unique<httplib::Server>()) {
    const bool anyAddress = address == "0.0.0.0";
    const std::string fixedList = loginList(address, loginPort);
    m_http->Get("/check/update.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kUpdatePage, "text/plain");
    });
    m_http->Get("/check/download/LoginInfo.plist", [anyAddress, fixedList, loginPort](const httplib::Request& request,
                                                                                      httplib::Response& response) {
        // Listening everywhere, we tell each client the address that it reached us at.
        response.set_content(anyAddress ? loginList(request.local_addr, loginPort) : fixedList, "application/xml");
    });

    // The library's own choice lets a second server share the port; a taken port must be refused instead.
    m_http->set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    errno = 0;
    const int bound = port == 0 ? m_http->bind_to_any_port(address) : (m_http->bind_to_port(address, port) ? port : -1);
    if (bound < 0) {
        const int error = errno;
        throw StartError(fmt::format("cannot listen on {}:{}: {}", address, port,
                                     error ? std::strerror(error) : "the address cannot be used"));
    }
    m_port = static_cast<std::uint16_t>(bound);
    m_thread = std::thread([this] {
        m_http->listen_after_bind();
        m_finished = true;
    });
}

ConfigServer::~ConfigServer() {
    // A stop that comes before the thread has begun to listen would be lost.
    while (!m_http->is_running() && !m_finished) {
        std::this_thread::yield();
    }
    m_http->stop();
    m_thread.join();
}

} // namespace mirvo::server
