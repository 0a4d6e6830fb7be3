/*
 * Runs slow jobs on a fixed set of threads that share one queue, guarded by a mutex and a
 * condition variable. A submitted pair is taken by one worker, which runs the first half and posts
 * the second to the event loop, so completions run on whichever thread runs that loop. The count
 * of outstanding jobs rises at submission and falls just before the completion is called.
 */
#include "server/PasswordHasher.h"

#include <asio/post.hpp>
#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace mirvo::server {

PasswordHasher::PasswordHasher(asio::io_context& loop, unsigned workers) : m_loop(loop) {
    // Only a negative value is a failure: libsodium returns 1 when it was already started.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not start");
    }
    // The core count may be reported as 0, hence the floor of one worker.
    if (workers == 0) {
        workers = std::max(1u, std::thread::hardware_concurrency());
    }
    for (unsigned i = 0; i < workers; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

// Jobs under way are finished and waited for; those still queued are dropped without running.
PasswordHasher::~PasswordHasher() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

std::string PasswordHasher::hash(const std::string& password) {
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};
    }
    return stored;
}

bool PasswordHasher::matches(const std::string& password, const std::string& stored) {
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::submit(std::function<void()> work, std::function<void()> done) {
    ++m_outstanding;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace_back(std::move(work), std::move(done));
    }
    m_wake.notify_one();
}

void PasswordHasher::work() {
    for (;;) {
        std::pair<std::function<void()>, std::function<void()>> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs with the mutex released, so other workers can take jobs meanwhile.
        job.first();
        // What the work held goes here, so that what outlives it is let go on the server's thread, with `done`.
        job.first = nullptr;
        asio::post(m_loop, [this, done = std::move(job.second)] {
            --m_outstanding;
            done();
        });
    }
}

} // namespace mirvo::server
