#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace mirvo::server {

/// A few fixed pages over HTTP, on a thread of its own. Every client gets one answer, after which its connection
/// closes, and must have sent its request and read the answer within a time limit. Clients wait on no worker:
/// each is a socket and a timer, so slow ones hold nothing but their own connection.
class HttpPages {
public:
    struct Page {
        const char* contentType;
        /// The page for a client that reached the server at this dotted address.
        std::function<std::string(const std::string& localAddress)> body;
    };

    /// The longest request head taken, and the time a client has from connecting to having read its answer.
    static constexpr std::size_t kLongestRequest = 8192;
    static constexpr std::chrono::milliseconds kTimeLimit{10'000};

    /// Serves the pages, by path, on the address and port (0 picks a free one). Throws StartError.
    HttpPages(const std::string& address, std::uint16_t port, std::map<std::string, Page, std::less<>> pages,
              std::chrono::milliseconds timeLimit = kTimeLimit);
    ~HttpPages();
    HttpPages(const HttpPages&) = delete;
    HttpPages& operator=(const HttpPages&) = delete;

    std::uint16_t port() const { return m_port; }

    /// The answer to a request head, whole: status line, headers and body.
    std::string answer(std::string_view request, const std::string& localAddress) const;

private:
    class Exchange;
    void acceptMore();

    asio::io_context m_loop;
    asio::ip::tcp::acceptor m_acceptor{m_loop};
    asio::steady_timer m_acceptAgain{m_loop};
    bool m_acceptPaused = false;
    std::map<std::string, Page, std::less<>> m_pages;
    std::chrono::milliseconds m_timeLimit;
    std::uint16_t m_port = 0;
    std::thread m_thread;
};

} // namespace mirvo::server
