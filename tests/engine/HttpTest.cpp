/*
 * Runs the HTTP client against a real server on loopback, which listens on a thread of its own.
 * Completions run on the test's thread inside deliver(), which pumpUntil() calls in place of a
 * frame loop, so nothing is answered while a test does not pump. The handle returned by get() has
 * to be kept until the answer comes, because destroying it drops the completion.
 */
#include "engine/Http.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace mirvo {
namespace {

using namespace std::chrono_literals;

/// A configuration server on loopback with one page of each kind that matters to the client.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.Get("/check/update.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("1,0,1", "text/html");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'x'), "text/plain");
        });
        m_server.Get("/stalled", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the answer back until the test releases it, or for 500 waits of 10 ms, about 5
            // seconds, so that the handler ends even without a release.
            for (int waited = 0; !m_release && waited < 500; ++waited) {
                std::this_thread::sleep_for(10ms);
            }
            response.set_content("late", "text/plain");
        });
        // The system picks a free port. Binding before the thread starts means the port is known
        // when url() first needs it.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop() that comes before the server runs is lost, and join() would then wait for ever.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }

    void TearDown() override {
        // Released first, so that a stalled handler returns soon and does not hold up the join
        // below.
        m_release = true;
        client().shutdown();
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    HttpClient& client() { return m_client; }

    /// Runs the frame loop's part until the condition holds, or fails after a generous while.
    template <class Condition>
    bool pumpUntil(Condition condition) {
        for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
            // Delivers before testing the condition, since the conditions wait for what a
            // completion sets.
            m_client.deliver();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    std::optional<HttpResponse> fetch(const std::string& path) {
        std::optional<HttpResponse> answer;
        const std::thread::id main = std::this_thread::get_id();
        // The completion refers to local variables, and the handle, declared after the answer,
        // goes before it when the function returns.
        HttpRequest request = m_client.get(url(path), "TEST", [&](const HttpResponse& response) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            answer = response;
        });
        EXPECT_TRUE(pumpUntil([&] { return answer.has_value(); })) << path;
        EXPECT_FALSE(request.pending());
        return answer;
    }

    std::atomic<bool> m_release{false};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    HttpClient m_client;
};

TEST_F(HttpTest, DeliversTheBodyOnTheMainThread) {
    const auto answer = fetch("/check/update.html");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "1,0,1");
    EXPECT_EQ(answer->tag, "TEST");
}

TEST_F(HttpTest, CountsAnErrorStatusATimeOutAndAnOversizedAnswerAsFailures) {
    client().setTimeout(300ms);
    client().setMaxBodyBytes(1000);
    struct Case {
        const char* path;
        long status;
    };
    // The stalled page outlasts the 300 ms limit and has no status to report, hence 0. The large
    // page has 5000 bytes against a limit of 1000 and fails although its status is 200.
    for (const Case& failure : {Case{"/missing", 404}, Case{"/stalled", 0}, Case{"/large", 200}}) {
        SCOPED_TRACE(failure.path);
        const auto answer = fetch(failure.path);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->succeeded);
        EXPECT_EQ(answer->status, failure.status);
        EXPECT_TRUE(answer->body.empty());
        EXPECT_FALSE(answer->error.empty());
    }
    const auto small = fetch("/check/update.html");
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->succeeded) << "the limits leave a small page alone";
}

TEST_F(HttpTest, RefusesAddressesThatAreNotHttp) {
    std::optional<HttpResponse> answer;
    HttpRequest request =
        client().get("file:///etc/passwd", "FILE", [&](const HttpResponse& response) { answer = response; });
    // The refusal arrives through the completion like other failures, so the test has to pump for
    // it.
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->succeeded);
    EXPECT_TRUE(answer->body.empty());
}

TEST_F(HttpTest, DropsTheCompletionOfARequestWhoseOwnerIsGone) {
    bool called = false;
    {
        HttpRequest request =
            client().get(url("/check/update.html"), "GONE", [&](const HttpResponse&) { called = true; });
        // Still pending even if the server has answered already, because nothing has been
        // delivered yet.
        EXPECT_TRUE(request.pending());
    }
    // A second request sent after it shows when the first would have been answered.
    const auto later = fetch("/check/update.html");
    EXPECT_TRUE(later && later->succeeded);
    EXPECT_FALSE(called);
    EXPECT_EQ(client().pendingCount(), 0u);
}

TEST_F(HttpTest, WorksAgainAfterAShutdownMadeInsideACompletion) {
    bool stalledCalled = false;
    HttpRequest stalled = client().get(url("/stalled"), "STALLED", [&](const HttpResponse&) { stalledCalled = true; });
    std::optional<HttpResponse> first;
    HttpRequest request = client().get(url("/check/update.html"), "CHECK", [&](const HttpResponse& response) {
        first = response;
        // Called from within deliver(), so the client has to cope with losing its requests while
        // it is handing out an answer.
        client().shutdown();
    });
    ASSERT_TRUE(pumpUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(stalled.pending()) << "a shutdown drops what is still on its way";
    EXPECT_EQ(client().pendingCount(), 0u);
    // Lets the server's handler for the stalled page finish; its late answer must not reach the
    // dropped completion, which the last check confirms after more pumping.
    m_release = true;

    const auto again = fetch("/check/update.html");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->succeeded);
    EXPECT_FALSE(stalledCalled);
}

} // namespace
} // namespace mirvo
