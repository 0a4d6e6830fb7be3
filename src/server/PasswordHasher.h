#pragma once

#include <asio/io_context.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace mirvo::server {

/// Hashes and checks passwords on a thread of its own: a hash takes a good fraction of a second on purpose,
/// and the server's one thread must not stall for it. Each job's completion runs back on the server's thread.
class PasswordHasher {
public:
    explicit PasswordHasher(asio::io_context& loop);
    ~PasswordHasher();

    /// The stored form of a password (salted, slow to test), computed on the hashing thread; empty when the
    /// memory for it could not be had.
    static std::string hash(const std::string& password);
    /// Whether `password` is the one that `stored` was made from, computed on the hashing thread.
    static bool matches(const std::string& password, const std::string& stored);

    /// Runs `work` on the hashing thread, then `done` on the server's thread.
    void submit(std::function<void()> work, std::function<void()> done);

    /// Jobs submitted whose completion has not run yet.
    std::size_t outstanding() const { return m_outstanding; }

private:
    void work();

    asio::io_context& m_loop;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_jobs;
    bool m_stopping = false;
    std::atomic<std::size_t> m_outstanding = 0;
    std::thread m_thread;
};

} // namespace mirvo::server
