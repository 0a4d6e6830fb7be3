// Password hashing off the server's thread: the workers take jobs side by side, and each job's end comes back to
// the thread that runs the server's loop.

#include "server/PasswordHasher.h"

#include <asio/executor_work_guard.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace mirvo::test {
namespace {

using ::testing::UnorderedElementsAre;

TEST(PasswordHasher, JobsRunSideBySideAndEndOnTheLoopsThread) {
    asio::io_context loop;
    const auto keepRunning = asio::make_work_guard(loop);
    constexpr int kWorkers = 4;
    server::PasswordHasher hasher(loop, kWorkers);
    EXPECT_EQ(hasher.workers(), static_cast<std::size_t>(kWorkers));
    // Each job waits until all of them have started, which one worker at a time would never see.
    std::atomic<int> started = 0;
    std::vector<int> together;
    std::vector<int> ended;
    const auto loopThread = std::this_thread::get_id();
    std::vector<std::atomic<bool>> sawAll(kWorkers);
    for (int i = 0; i < kWorkers; ++i) {
        hasher.submit(
            [&, i] {
                ++started;
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (started < kWorkers && std::chrono::steady_clock::now() < until) {
                    std::this_thread::yield();
                }
                sawAll[i] = started == kWorkers;
            },
            [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), loopThread);
                ended.push_back(i);
                if (sawAll[i]) {
                    together.push_back(i);
                }
            });
    }
    EXPECT_EQ(hasher.outstanding(), static_cast<std::size_t>(kWorkers));
    while (hasher.outstanding() > 0) {
        loop.run_one_for(std::chrono::milliseconds(100));
    }
    EXPECT_THAT(ended, UnorderedElementsAre(0, 1, 2, 3));
    EXPECT_THAT(together, UnorderedElementsAre(0, 1, 2, 3));
}

TEST(PasswordHasher, TakesAWorkerForEveryCoreUnlessTold) {
    asio::io_context loop;
    EXPECT_EQ(server::PasswordHasher(loop).workers(), std::max(1u, std::thread::hardware_concurrency()));
    const std::string stored = server::PasswordHasher::hash("six letters");
    EXPECT_TRUE(server::PasswordHasher::matches("six letters", stored));
    EXPECT_FALSE(server::PasswordHasher::matches("six letterz", stored));
}

} // namespace
} // namespace mirvo::test
