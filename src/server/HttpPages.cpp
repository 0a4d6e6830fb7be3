/*
 * Answers HTTP GET and HEAD requests from a fixed map of pages, with one event loop run by one
 * thread. An accept loop gives each client's socket to an exchange, which reads up to the blank
 * line, has the answer built, writes it, and then reads until the client closes. The pending
 * callbacks hold an exchange alive, so it goes when its last one has run. Accept state and
 * exchanges are touched only by the loop's thread once that runs, which is why nothing here is
 * locked.
 */
#include "server/HttpPages.h"

#include "server/Listener.h"
#include "server/LocalServer.h"

#include <asio/write.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <memory>

namespace mirvo::server {
namespace {

constexpr auto kAcceptPause = std::chrono::seconds(1);

// Content-Length gives the size of the body even when the body is held back, as HEAD requires: a
// page of 120 bytes announces 120 and sends none.
std::string response(std::string_view status, const char* contentType, const std::string& body, bool withBody) {
    return fmt::format("HTTP/1.1 {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", status,
                       contentType, body.size(), withBody ? std::string_view(body) : std::string_view());
}

} // namespace

/// One client: its request read, its answer written, all within the time limit.
class HttpPages::Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(HttpPages& pages, asio::ip::tcp::socket socket)
        : m_pages(pages), m_socket(std::move(socket)), m_deadline(pages.m_loop) {}

    // Kept apart from the constructor because shared_from_this needs a shared_ptr that already
    // owns the object.
    void start() {
        m_deadline.expires_after(m_pages.m_timeLimit);
        // Closing the socket makes the pending read or write fail, and that failure leads to
        // finish(). A cancelled wait arrives with an error and does nothing.
        m_deadline.async_wait([self = shared_from_this()](const asio::error_code& error) {
            if (!error) {
                asio::error_code ignored;
                self->m_socket.close(ignored);
            }
        });
        readMore();
    }

private:
    void readMore() {
        m_socket.async_read_some(asio::buffer(m_block),
                                 [self = shared_from_this()](const asio::error_code& error, std::size_t length) {
                                     if (error) {
                                         return self->finish();
                                     }
                                     self->m_request.append(self->m_block.data(), length);
                                     // The whole text is searched, not just the new block, since
                                     // the blank line may be split between two reads.
                                     const bool whole = self->m_request.find("\r\n\r\n") != std::string::npos;
                                     // The size is checked after appending, so a request can grow
                                     // to 8192 + 2048 = 10240 bytes. One that is too long and
                                     // still lacks the blank line gets the 400 answer.
                                     if (whole || self->m_request.size() > kLongestRequest) {
                                         return self->reply();
                                     }
                                     self->readMore();
                                 });
    }

    void reply() {
        asio::error_code error;
        const auto local = m_socket.local_endpoint(error);
        // Held in a member because async_write reads from the buffer until its callback runs.
        m_answer = m_pages.answer(m_request, error ? std::string("127.0.0.1") : local.address().to_string());
        asio::async_write(m_socket, asio::buffer(m_answer),
                          [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                              if (error) {
                                  return self->finish();
                              }
                              // Closed with unread bytes, the socket would be reset and the answer could be lost;
                              // so our side ends, and what the client still sends is read until it ends too.
                              asio::error_code ignored;
                              self->m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
                              self->drain();
                          });
    }

    // The bytes read are discarded. A client that never closes its side is cut off by the
    // deadline.
    void drain() {
        m_socket.async_read_some(asio::buffer(m_block),
                                 [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                                     if (error) {
                                         return self->finish();
                                     }
                                     self->drain();
                                 });
    }

    void finish() {
        asio::error_code ignored;
        m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
        // The waiting timer also owns this exchange, so without the cancel it would linger until
        // the deadline.
        m_deadline.cancel();
    }

    HttpPages& m_pages;
    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_deadline;
    std::array<char, 2048> m_block{};
    std::string m_request;
    std::string m_answer;
};

HttpPages::HttpPages(const std::string& address, std::uint16_t port, std::map<std::string, Page, std::less<>> pages,
                     std::chrono::milliseconds timeLimit)
    : m_pages(std::move(pages)), m_timeLimit(timeLimit) {
    // Each step runs only if those before it succeeded, so the error thrown is that of the first
    // failure.
    asio::error_code error;
    const auto listenAddress = asio::ip::make_address_v4(address, error);
    const asio::ip::tcp::endpoint endpoint(listenAddress, port);
    if (!error) {
        m_acceptor.open(endpoint.protocol(), error);
    }
    if (!error) {
        // The address may be reused right after a restart, but a port that another server holds is refused.
        m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        m_acceptor.bind(endpoint, error);
    }
    if (!error) {
        m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        throw StartError(fmt::format("cannot listen on {}:{}: {}", address, port, error.message()));
    }
    // Asked of the socket, since port 0 lets the system choose.
    m_port = m_acceptor.local_endpoint().port();
    // Must come before the thread starts: run() returns at once when the loop has no work.
    acceptMore();
    m_thread = std::thread([this] { m_loop.run(); });
}

HttpPages::~HttpPages() {
    // Exchanges still under way are dropped unanswered. The thread must be joined before the
    // members it uses are destroyed.
    m_loop.stop();
    m_thread.join();
}

void HttpPages::acceptMore() {
    m_acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted) {
            return;
        }
        if (!error) {
            if (std::exchange(m_acceptPaused, false)) {
                spdlog::info("configuration connections are accepted again");
            }
            std::make_shared<Exchange>(*this, std::move(socket))->start();
        } else if (!failedForOneClient(error)) {
            // Retried at once, the failure would come back at once, in a loop.
            if (!std::exchange(m_acceptPaused, true)) {
                spdlog::warn("configuration connections are not accepted for now: {}; trying again every second",
                             error.message());
            }
            m_acceptAgain.expires_after(kAcceptPause);
            m_acceptAgain.async_wait([this](const asio::error_code& waited) {
                if (!waited) {
                    acceptMore();
                }
            });
            // The timer carries on the accept loop; falling through would retry without the pause.
            return;
        }
        acceptMore();
    });
}

std::string HttpPages::answer(std::string_view request, const std::string& localAddress) const {
    // The request line: a method, the target and the version, apart by single spaces.
    const std::string_view line = request.substr(0, request.find("\r\n"));
    const auto firstSpace = line.find(' ');
    const auto secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    // The check for a missing second space must precede the substr, as npos + 1 wraps to 0.
    if (request.find("\r\n\r\n") == std::string_view::npos || secondSpace == std::string_view::npos ||
        !line.substr(secondSpace + 1).starts_with("HTTP/1.")) {
        return response("400 Bad Request", "text/plain", "", false);
    }
    const std::string_view method = line.substr(0, firstSpace);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so six characters from 4 give
    // "/a?x=1", and the next line cuts that to "/a".
    std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    target = target.substr(0, target.find('?'));
    const bool head = method == "HEAD";
    if (method != "GET" && !head) {
        return response("405 Method Not Allowed", "text/plain", "", false);
    }
    const auto page = m_pages.find(target);
    if (page == m_pages.end()) {
        return response("404 Not Found", "text/plain", "", false);
    }
    // HEAD builds the body too, for its length.
    return response("200 OK", page->second.contentType, page->second.body(localAddress), !head);
}

} // namespace mirvo::server
