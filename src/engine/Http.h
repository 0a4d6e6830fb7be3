#pragma once

#include "engine/Singleton.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mirvo {

/// What came back for one GET.
struct HttpResponse {
    std::string tag; ///< the label the request was sent with
    /// A status from 200 to 299, and the whole body within the size limit.
    bool succeeded = false;
    long status = 0; ///< 0 when no answer came
    std::string body;
    std::string error; ///< why it failed, for the log
};

namespace detail {
struct HttpJob;
}

/// One request in flight. Its completion runs only while the request lives: an owner that keeps it as a member
/// never hears from a request that outlives it.
class [[nodiscard]] HttpRequest {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<detail::HttpJob> job) : m_job(std::move(job)) {}
    ~HttpRequest() { cancel(); }
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Whether the completion is still to run.
    bool pending() const;
    /// Drops the completion; the transfer is abandoned.
    void cancel();

private:
    std::shared_ptr<detail::HttpJob> m_job;
};

/// HTTP GET on a worker thread. Completions run on the main thread, inside deliver(), which the frame loop calls.
/// Main thread only, but for the worker itself.
class HttpClient : public Singleton<HttpClient> {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    static constexpr std::size_t kDefaultMaxBody = 16 * 1024 * 1024;

    HttpClient();
    ~HttpClient();

    /// Sends a GET of an http or https address. `tag` labels the request in the log and in the response.
    HttpRequest get(std::string url, std::string tag, Completion done);
    /// Applies to requests sent afterwards.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setMaxBodyBytes(std::size_t bytes) { m_maxBody = bytes; }

    /// Runs the completions of the transfers that have ended.
    void deliver();
    /// Stops the worker and drops every request still pending. The next get() starts a new worker.
    void shutdown();
    /// Requests whose completion is still to run.
    std::size_t pendingCount() const;

private:
    class Worker;

    std::unique_ptr<Worker> m_worker;
    std::vector<std::shared_ptr<detail::HttpJob>> m_outstanding; ///< sent, and not yet delivered
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    std::size_t m_maxBody = kDefaultMaxBody;
    unsigned m_generation = 0; ///< counts shutdowns, which end the batch being delivered
};

} // namespace mirvo
