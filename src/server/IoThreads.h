#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace mirvo::server {

/// The threads that read and write the clients' sockets, each with an event loop of its own, so that the
/// server's thread spends its turns on the game and the database rather than in the kernel's TCP, which on
/// loopback carries a write all the way into the receiving socket. With no threads, the sockets are served
/// on the server's own loop, as inside the game, and every hand-over below is a plain call.
class IoThreads {
public:
    /// `count` threads beside `loop`, the server's own; 0 for none.
    IoThreads(asio::io_context& loop, unsigned count);
    ~IoThreads();
    IoThreads(const IoThreads&) = delete;
    IoThreads& operator=(const IoThreads&) = delete;

    bool threaded() const { return !m_contexts.empty(); }
    std::size_t count() const { return m_contexts.size(); }
    asio::io_context& loop() { return m_loop; }
    /// The loop that serves the next connection's socket, each thread's in turn.
    asio::io_context& next();

    /// Runs `action` on `context`'s thread; at once when there are no threads.
    template <class Action>
    void handOver(asio::io_context& context, Action action) {
        if (!threaded()) {
            action();
            return;
        }
        ++m_inFlight;
        asio::post(context, [this, action = std::move(action)]() mutable {
            action();
            --m_inFlight;
        });
    }

    /// Runs `action` on `context`'s thread after what is ready there now, even on the thread that asks.
    template <class Action>
    void later(asio::io_context& context, Action action) {
        ++m_inFlight;
        asio::post(context, [this, action = std::move(action)]() mutable {
            action();
            --m_inFlight;
        });
    }

    /// Hand-overs between the threads that have not run yet. The reads that the socket threads have made and
    /// not handed over yet are not counted: see LocalServer::settle.
    std::size_t inFlight() const { return m_inFlight.load(); }

    /// Runs what each thread has been handed, then ends the threads; the loops themselves stay until the object
    /// goes, so that the sockets that outlive the threads can still be closed.
    void stop();

private:
    using Guard = asio::executor_work_guard<asio::io_context::executor_type>;

    asio::io_context& m_loop;
    std::vector<std::unique_ptr<asio::io_context>> m_contexts;
    std::vector<Guard> m_guards;
    std::vector<std::thread> m_threads;
    std::size_t m_next = 0;
    std::atomic<std::size_t> m_inFlight = 0;
};

} // namespace mirvo::server
