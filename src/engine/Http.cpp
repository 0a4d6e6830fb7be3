/*
 * Runs GETs on one worker thread and hands their responses back to the main thread. get() shares a
 * job between the caller's HttpRequest, the list of outstanding jobs and the worker, which takes
 * it from m_incoming, runs it through curl and puts it into m_finished. deliver() collects the
 * finished jobs and runs their completions. The mutex guards only those two queues: a job's
 * response belongs to the worker until the job is in m_finished, and its completion is touched by
 * the main thread alone.
 */
#include "engine/Http.h"

#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace mirvo {

namespace detail {

/// A request, shared by the main thread, which owns `done`, and the worker, which fills `response`.
struct HttpJob {
    std::string url;
    long timeoutMs = 0;
    std::size_t maxBody = 0;
    HttpClient::Completion done; ///< main thread only; empty once run or cancelled
    std::atomic<bool> cancelled{false};
    HttpResponse response; ///< the worker's until it hands the job back
    bool tooLarge = false;
    char curlError[CURL_ERROR_SIZE] = {};
};

} // namespace detail

using detail::HttpJob;

// The request held until now is cancelled before the new one is taken over, so its completion
// cannot run any more. The other object is left without a job, and its destructor then cancels
// nothing.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        cancel();
        m_job = std::move(other.m_job);
    }
    return *this;
}

// Stays true after the transfer has ended, until deliver() takes the completion out.
bool HttpRequest::pending() const {
    return m_job && m_job->done;
}

// Setting the flag makes progress() abort the transfer. The job still comes back through
// m_finished, where deliver() finds no completion and drops it.
void HttpRequest::cancel() {
    if (m_job) {
        m_job->cancelled = true;
        // Whatever the completion holds is let go now, on the main thread.
        m_job->done = nullptr;
        m_job.reset();
    }
}

/// The thread that runs the transfers, all at once, through one curl multi handle.
class HttpClient::Worker {
public:
    Worker() : m_multi(curl_multi_init()), m_thread([this] { run(); }) {}

    // The flag has to be set before the wakeup, or the thread could go back to waiting. The multi
    // handle is freed only after the join, since run() uses it to its last step.
    ~Worker() {
        m_stopping = true;
        curl_multi_wakeup(m_multi);
        m_thread.join();
        curl_multi_cleanup(m_multi);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The wakeup comes after the job is queued and ends the wait in run(), which could otherwise
    // last up to a second.
    void add(std::shared_ptr<HttpJob> job) {
        {
            const std::scoped_lock lock(m_mutex);
            m_incoming.push_back(std::move(job));
        }
        curl_multi_wakeup(m_multi);
    }

    std::vector<std::shared_ptr<HttpJob>> takeFinished() {
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_finished, {});
    }

private:
    // Called by curl with each piece of the body. Returning fewer bytes than were given makes curl
    // abort the transfer. With a limit of 10 and 8 bytes kept, a piece of 3 is refused, as 3 > 10
    // - 8; the min() keeps the subtraction from wrapping below zero.
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
        auto& job = *static_cast<HttpJob*>(context);
        const std::size_t bytes = size * count;
        // Checked before anything is kept, so that an endless answer cannot fill the memory.
        if (bytes > job.maxBody - std::min(job.maxBody, job.response.body.size())) {
            job.tooLarge = true;
            return 0;
        }
        job.response.body.append(data, bytes);
        return bytes;
    }

    // A result other than 0 makes curl abort the transfer, which is how cancel() and the
    // destructor reach one under way.
    static int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        const auto& [job, worker] = *static_cast<std::pair<HttpJob*, Worker*>*>(context);
        return job->cancelled || worker->m_stopping ? 1 : 0;
    }

    struct Transfer {
        std::shared_ptr<HttpJob> job;
        CURL* easy = nullptr;
        std::pair<HttpJob*, Worker*> progressContext;
    };

    void start(const std::shared_ptr<HttpJob>& job) {
        CURL* easy = curl_easy_init();
        // Curl keeps plain pointers to the transfer and its job. The transfer is therefore
        // allocated on its own, so that its address holds while m_transfers grows, and it owns a
        // share of the job.
        auto transfer = std::make_unique<Transfer>(Transfer{job, easy, {job.get(), this}});
        curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job->timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job->timeoutMs);
        // Turns away an answer whose announced length is over the limit; receive() catches one
        // that announces no length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->maxBody));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
        // Curl calls the progress function only when this is switched off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer->progressContext);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->curlError);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_multi_add_handle(m_multi, easy);
        m_transfers.push_back(std::move(transfer));
    }

    // Fills in the outcome, frees the easy handle and hands the job back. A redirect counts as a
    // failure, since curl does not follow one unless told to and its status lies outside 200 to
    // 299. The job must be complete before it enters m_finished, because the main thread may read
    // it from then on. The last line destroys the transfer itself.
    void finish(Transfer& transfer, CURLcode result) {
        HttpJob& job = *transfer.job;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &job.response.status);
        job.response.succeeded = result == CURLE_OK && job.response.status >= 200 && job.response.status < 300;
        if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            job.response.error = fmt::format("the answer is larger than {} bytes", job.maxBody);
        } else if (result != CURLE_OK) {
            // The buffer holds curl's detailed message when there is one; otherwise the general
            // text for the code serves.
            job.response.error = job.curlError[0] ? job.curlError : curl_easy_strerror(result);
        } else if (!job.response.succeeded) {
            job.response.error = fmt::format("status {}", job.response.status);
        }
        if (!job.response.succeeded) {
            job.response.body.clear();
        }
        curl_multi_remove_handle(m_multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        {
            const std::scoped_lock lock(m_mutex);
            m_finished.push_back(std::move(transfer.job));
        }
        std::erase_if(m_transfers, [&](const auto& entry) { return entry.get() == &transfer; });
    }

    void run() {
        while (!m_stopping) {
            std::deque<std::shared_ptr<HttpJob>> incoming;
            {
                const std::scoped_lock lock(m_mutex);
                // Swapped out so that the lock is not held while the transfers are set up.
                incoming.swap(m_incoming);
            }
            for (auto& job : incoming) {
                start(job);
            }
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    Transfer* transfer = nullptr;
                    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                    // The result is passed by value, because finish() removes the easy handle and
                    // the message does not outlive that.
                    finish(*transfer, message->data.result);
                }
            }
            // Returns on network activity, on a wakeup or after a second at most.
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers still running at the stop are dropped without a response.
        for (auto& transfer : m_transfers) {
            curl_multi_remove_handle(m_multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
        }
        m_transfers.clear();
    }

    CURLM* m_multi;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::deque<std::shared_ptr<HttpJob>> m_incoming;
    std::vector<std::shared_ptr<HttpJob>> m_finished;
    std::vector<std::unique_ptr<Transfer>> m_transfers; ///< the worker's own
    std::thread m_thread;                               ///< last, so that it starts once the rest is built
};

HttpClient::HttpClient() {
    // Not safe beside other threads, so done here, on the main thread, before the worker exists.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        log::error("The HTTP library could not be started");
    }
}

HttpClient::~HttpClient() {
    shutdown();
}

HttpRequest HttpClient::get(std::string url, std::string tag, Completion done) {
    auto job = std::make_shared<HttpJob>();
    job->url = std::move(url);
    job->timeoutMs = static_cast<long>(m_timeout.count());
    job->maxBody = m_maxBody;
    job->done = std::move(done);
    job->response.tag = std::move(tag);
    log::debug("HTTP {} GET {}", job->response.tag, job->url);
    if (!m_worker) {
        m_worker = std::make_unique<Worker>();
    }
    m_outstanding.push_back(job);
    m_worker->add(job);
    return HttpRequest(std::move(job));
}

void HttpClient::deliver() {
    if (!m_worker) {
        return;
    }
    const unsigned generation = m_generation;
    for (auto& job : m_worker->takeFinished()) {
        // Taken off the list before the completion runs, as that may call shutdown() or get(),
        // which change the list.
        std::erase(m_outstanding, job);
        if (!job->done) {
            continue; // its owner is gone
        }
        const HttpResponse& response = job->response;
        if (response.succeeded) {
            log::debug("HTTP {} answered {} with {} bytes", response.tag, response.status, response.body.size());
        } else {
            log::warning("HTTP {} failed: {}", response.tag, response.error);
        }
        // Moved out first: the completion may cancel its own request or send new ones.
        const Completion done = std::exchange(job->done, nullptr);
        done(response);
        if (m_generation != generation) {
            return; // a completion shut the client down, and with it the rest of this batch
        }
    }
}

// Completions are dropped first, so no request reports itself pending afterwards. Resetting the
// worker waits for its thread to end. The new generation tells a deliver() further up the stack to
// leave the rest of its batch.
void HttpClient::shutdown() {
    for (auto& job : m_outstanding) {
        job->cancelled = true;
        job->done = nullptr;
    }
    m_outstanding.clear();
    m_worker.reset();
    ++m_generation;
}

// Cancelled jobs stay in the list until the worker hands them back, so the completions are counted
// and not the entries.
std::size_t HttpClient::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(m_outstanding.begin(), m_outstanding.end(),
                                                  [](const auto& job) { return job->done != nullptr; }));
}

} // namespace mirvo
