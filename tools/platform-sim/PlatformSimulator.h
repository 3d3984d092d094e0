#pragma once

#include "tools/platform-sim/Fault.h"
#include "tools/platform-sim/FixtureStore.h"
#include "tools/platform-sim/RecordedRequest.h"
#include "tools/platform-sim/SimulatorOptions.h"
#include "tools/platform-sim/StaticFiles.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ssl_st;

namespace httplib {
class Server;
struct Response;
} // namespace httplib

namespace sim {

// A local stand-in of the platform server, usable in-process and by the
// platform-sim program. It speaks the platform's command frame:
//   POST /message/<command>  JSON body, JSON reply
//   POST /start-queryMoney   form body, JSON reply (any other POST path too)
//   GET  /start-..., /debt/debtAgreementOut   HTML pages (WebPages)
//   GET  /static/agreement/<name>.html        agreement pages
//   GET  /static/<path>                       the fixture folder's static files
//   GET  /<command>          JSON reply when one is set for that path
//   any  /<path>             a raw reply (a file, a redirect) when one is set
// The reply to a command is, in this order of precedence: the next queued
// reply, the installed handler, the set reply, the fixture; with none of
// them the answer is 404. JSON replies go out as
// "application/json;charset=UTF-8", with the placeholder "{{base}}" in
// their strings filled with the base address the client used (BaseAddress):
// the scheme served and the request's Host header, or baseUrl() without a
// usable one. Every request is recorded.
//
// All operations are thread-safe; handlers run on the server's threads.
class PlatformSimulator {
public:
    using Json = nlohmann::json;
    // Answers a request with the reply object (null: an empty body).
    using Handler = std::function<Json(const RecordedRequest& request)>;
    // A reply sent as given (a file, a redirect), whatever the method.
    struct RawReply {
        int status = 200;
        std::string contentType = "application/octet-stream";
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers; // e.g. {"Location", url}
    };

    explicit PlatformSimulator(SimulatorOptions options);
    ~PlatformSimulator(); // stops
    PlatformSimulator(const PlatformSimulator&) = delete;
    PlatformSimulator& operator=(const PlatformSimulator&) = delete;

    // Binds and serves on a thread of its own; false when the port cannot be
    // bound or the certificate and key cannot be read.
    bool start();
    // Closes every connection and waits for the server's threads.
    void stop();
    bool isRunning() const { return running_.load(); }

    int port() const { return port_; }
    bool tls() const { return options_.tls; }
    // "http://127.0.0.1:<port>/" or "https://..."
    std::string baseUrl() const;

    // Replies. The fixture folder's "static" folder, when it has one, is
    // served too.
    std::size_t loadFixtures(const std::filesystem::path& folder);
    void setReply(const std::string& command, Json reply);
    void setHandler(const std::string& command, Handler handler);
    // One-shot replies, answered in the order queued before anything but a
    // raw reply; a queued reply answers the first request recorded after it.
    void queueReply(const std::string& command, Json reply);
    // Answers the path ("docs/a.pdf") with the raw reply before anything
    // else; the command's faults still apply.
    void setRawReply(const std::string& command, RawReply reply);
    // Answers the path with the raw reply the handler makes of each request
    // (on the server's threads), in place of a raw reply set for it.
    using RawHandler = std::function<RawReply(const RecordedRequest& request)>;
    void setRawHandler(const std::string& command, RawHandler handler);
    void clearReplies(); // set replies, handlers and queues; fixtures stay

    // Faults.
    void setFault(const std::string& command, Fault fault);
    void clearFault(const std::string& command);
    void clearFaults();

    // Recorded requests, oldest first.
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& command) const;
    std::optional<RecordedRequest> lastRequest(const std::string& command) const;
    std::size_t requestCount() const;
    std::size_t requestCount(const std::string& command) const;
    // The `sequence` the next request recorded will have (clearing the
    // recorded requests does not start it again).
    std::size_t nextSequence() const;
    void clearRequests();
    // Called on the server's thread after each request is recorded (tests
    // wake their main queue with it).
    void setRequestObserver(std::function<void(const RecordedRequest&)> observer);

    // TLS connections whose handshake completed, and how many of them resumed
    // an earlier session.
    std::uint64_t tlsHandshakes() const { return handshakes_.load(); }
    std::uint64_t tlsResumptions() const { return resumptions_.load(); }

private:
    struct Reply {
        int status = 200;
        std::string contentType;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    void serve(RecordedRequest request, int remotePort, httplib::Response& response);
    // Sends the reply's body with the fault's filler after it.
    static void sendPadded(httplib::Response& response, Reply reply, const Fault& fault);
    // The base address as the request reached the simulator: its Host
    // header with the scheme served, baseUrl() when it has none or a
    // malformed one.
    std::string baseUrlFor(const RecordedRequest& request) const;
    std::optional<Json> jsonReplyFor(const RecordedRequest& request);
    // Both need mutex_ held.
    std::optional<Fault> takeFaultLocked(const std::string& command);
    std::optional<Json> takeQueuedLocked(const std::string& command);
    bool waitOrStop(std::chrono::milliseconds delay);
    void closeConnections(std::optional<int> remotePort);
    static void onTlsInfo(const ssl_st* ssl, int where);

    SimulatorOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopWake_;
    bool stopping_ = false;
    FixtureStore fixtures_;
    StaticFiles staticFiles_;
    std::map<std::string, Json> replies_;
    std::map<std::string, std::shared_ptr<Handler>> handlers_;
    std::map<std::string, std::deque<Json>> queued_;
    std::map<std::string, RawReply> rawReplies_;
    std::map<std::string, std::shared_ptr<RawHandler>> rawHandlers_;
    std::map<std::string, Fault> faults_;
    std::vector<RecordedRequest> requests_;
    std::size_t recorded_ = 0; // every request ever recorded
    std::shared_ptr<std::function<void(const RecordedRequest&)>> observer_;

    std::atomic<std::uint64_t> handshakes_{0};
    std::atomic<std::uint64_t> resumptions_{0};
};

} // namespace sim
