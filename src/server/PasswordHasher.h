#pragma once

#include <asio/io_context.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mirvo::server {

/// Hashes and checks passwords on worker threads of their own: a hash takes a good fraction of a second on
/// purpose, and the server's one thread must not stall for it. Each job's completion runs back on the server's
/// thread. Jobs start in the order submitted and run side by side, one a worker.
class PasswordHasher {
public:
    /// `workers` threads; 0 for one a core of the machine.
    explicit PasswordHasher(asio::io_context& loop, unsigned workers = 0);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    /// The stored form of a password (salted, slow to test), computed on a worker; empty when the memory for it
    /// could not be had.
    static std::string hash(const std::string& password);
    /// Whether `password` is the one that `stored` was made from, computed on a worker.
    static bool matches(const std::string& password, const std::string& stored);

    /// Runs `work` on a worker, then `done` on the server's thread.
    void submit(std::function<void()> work, std::function<void()> done);

    /// Jobs submitted whose completion has not run yet.
    std::size_t outstanding() const { return m_outstanding; }
    std::size_t workers() const { return m_threads.size(); }

private:
    void work();

    asio::io_context& m_loop;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_jobs;
    bool m_stopping = false;
    std::atomic<std::size_t> m_outstanding = 0;
    std::vector<std::thread> m_threads;
};

} // namespace mirvo::server
