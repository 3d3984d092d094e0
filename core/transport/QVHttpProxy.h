#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/TrustPolicy.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The transport of every server command: a JSON POST, a form POST and a GET,
// each answered on the main queue with a transport result code (0 replied,
// -1 no reply object, -2 no network and nothing sent, -5 failed) and the
// parsed reply (null when there is none).
//
// A reply body longer than `maxReplyBytes` is not read: the request fails
// (-5) and a warning names its address.
//
// -2 is answered synchronously, on the caller's thread, before anything is
// sent, whenever the shared network monitor has not reported 1 or 2. A
// reply that arrives after the proxy is gone is dropped. Main queue only.
class QVHttpProxy {
public:
    using Json = nlohmann::json;
    using Result = std::function<void(std::int32_t code, const Json& reply)>;
    using StatusHandler = std::function<void(std::int64_t status)>;

    // production: pin the production certificate ("trust_server") instead of
    // the test one ("test_server").
    explicit QVHttpProxy(bool production);
    ~QVHttpProxy();
    QVHttpProxy(const QVHttpProxy&) = delete;
    QVHttpProxy& operator=(const QVHttpProxy&) = delete;

    // The shared network monitor: status -1 unknown, 0 not reachable,
    // 1 cellular, 2 Wi-Fi.
    void startMonitor(StatusHandler handler);
    void stopMonitor();
    bool isNetworkAvailable() const;
    // How the servers of its HTTPS requests are trusted: the pinned
    // certificate it read when it was made.
    const net::TrustPolicy& trust() const;

    // Each answers the id of the request it sent, 0 when nothing was sent.
    using RequestId = std::uint64_t;
    RequestId post(const std::string& url, const Json& params, Result result);
    RequestId postString(const std::string& url, const Json& params, Result result);
    RequestId get(const std::string& url, Result result);
    // Ends a request on its way: what has not gone out yet is never sent, and
    // its result gets -5. Unknown or answered ids are ignored.
    void cancel(RequestId id);

    // Method, "User-Agent" "iPhone" and the time-out (20 s) of the app's own
    // requests (the JSON POST and the GET).
    void setHttpHeader(net::HttpRequest& request, const std::string& method) const;
    // Tests shorten the time-out of the app's own requests.
    void setTimeoutInterval(std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds defaultTimeoutInterval{20'000};
    // The largest reply body read: far above any list or record reply.
    static constexpr std::size_t maxReplyBytes = 4 * 1024 * 1024;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};
