#pragma once

#include "platform/base/RunLoop.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/SiteTrust.h"
#include "platform/net/TrustPolicy.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace net {

// The process's HTTP client: one libcurl multi handle driven by one worker
// thread. Connections (and TLS sessions) are kept and reused across
// requests to the same server with the same trust policy.
//
// Every completion is posted to the main queue (base::RunLoop::main()); the
// completions of transfers that end together arrive in one main-queue task,
// in the order they ended. Download progress is reported on the worker
// thread, never on the main queue, so a receiver hands it on itself. Every
// call is thread-safe.
class HttpClient {
public:
    using TaskId = std::uint64_t; // 0 is never an id
    using Completion = std::function<void(HttpResponse response)>;
    // Bytes received so far and the expected total (0 while unknown).
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;

    // Idle connections kept open for reuse, at most.
    static constexpr int keptConnections = 16;

    // The client shared by the whole process.
    static std::shared_ptr<HttpClient> shared();

    HttpClient();
    ~HttpClient(); // ends every transfer; their completions are not called
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends the request; the reply body is collected in memory.
    TaskId dataTask(HttpRequest request, TrustPolicy trust, Completion completion);
    // Sends the request and writes the reply body to `destination` (replaced;
    // removed again when the transfer fails). The response's body is empty.
    TaskId downloadTask(HttpRequest request, TrustPolicy trust, std::filesystem::path destination,
                        Progress progress, Completion completion);
    // The site whose pinned certificate answers for it in place of the
    // system's authorities (SiteTrust): the platform's own server, when its
    // certificate is in no system store. An empty host removes it.
    void setPinnedSite(std::string host, int port, TrustPolicy trust) { site_.set(std::move(host), port, std::move(trust)); }

    // Ends a transfer that has not completed; its completion gets
    // HttpError::cancelled. Unknown or finished ids are ignored.
    void cancel(TaskId id);

private:
    struct Transfer;
    struct Command {
        std::unique_ptr<Transfer> start; // null: cancel `id`
        TaskId id = 0;
    };

    struct Delivery {
        Completion completion;
        HttpResponse response;
    };

    // Queues the command for the worker and wakes it if it sleeps; a new
    // transfer gets its id here.
    TaskId enqueue(Command command);
    // The worker's set-up once libcurl is loaded.
    void start(const CurlLibrary* curl);
    void run();
    void waitForWork();
    void post(Completion completion, HttpResponse response);
    void deliver();
    void begin(std::unique_ptr<Transfer> transfer);
    void finish(Transfer* transfer, CURLcode code);
    void end(TaskId id);
    CURL* takeEasy();
    void recycle(CURL* easy);

    // Set by the worker before its first transfer; null when libcurl could
    // not be loaded, and every request is answered with `unavailable_`.
    const CurlLibrary* curl_ = nullptr;
    std::string unavailable_;
    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::mutex mutex_;
    SiteTrust site_;
    std::deque<Command> commands_;
    bool stopping_ = false;
    // The worker waits in curl_multi_poll() (transfers are running), and
    // whether a curl_multi_wakeup() has been sent for that wait.
    bool polling_ = false;
    bool curlWoken_ = false;
    TaskId nextId_ = 1;
    // The worker sleeps on it while no transfer runs.
    base::Wakeup idleWakeup_;
    // Worker thread only.
    std::unordered_map<TaskId, std::unique_ptr<Transfer>> running_;
    // Idle easy handles: reusing them spares their buffers' allocation.
    std::vector<CURL*> idle_;
    // Completions of the current pass over the transfers, not yet posted.
    std::vector<Delivery> finished_;
    std::thread worker_;
};

} // namespace net
