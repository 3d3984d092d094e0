/*
 * Runs each pre-check as a head-only GET through the HTTP client, kept in running_ under its id
 * until done() or cancel() takes it out. done() maps the response to an outcome: a trust error
 * gives untrusted, any other failure gives failed, and any other reply, whatever its status, gives
 * responded. Answers arriving after cancel() or after the service has gone are dropped.
 */
#include "platform/ui/loading/SystemHttpsPreCheck.h"

#include "platform/base/RunLoop.h"

#include <chrono>

namespace ui {
namespace {

// For a request that names no bound of its own.
constexpr std::chrono::seconds defaultTimeout{60};

} // namespace

SystemHttpsPreCheck::SystemHttpsPreCheck(std::shared_ptr<net::HttpClient> client, net::TrustPolicy trust)
    : client_(std::move(client)), trust_(std::move(trust)) {}

SystemHttpsPreCheck::~SystemHttpsPreCheck() {
    for (const auto& [id, running] : running_)
        if (running.task != 0) client_->cancel(running.task);
}

HttpsPreCheck::Id SystemHttpsPreCheck::start(const UrlRequest& request, Completion completion) {
    const Id id = nextId_++;
    const auto url = request.parsedUrl();
    // An address that is not https, or has no host, fails later on the main queue without a
    // running_ entry. Its id is still unique, but cancel() finds nothing to remove.
    if (!url || url->scheme != "https" || url->host.empty()) {
        base::RunLoop::main().async([completion = std::move(completion)] {
            if (completion) completion(Outcome::failed);
        });
        return id;
    }
    running_[id].completion = std::move(completion);
    net::HttpRequest get;
    get.url = request.url;
    get.headOnly = true; // a server's answer is its head: a body, endless maybe, is not read
    // A zero or negative interval falls back to 60 seconds.
    get.timeout = request.timeoutInterval.count() > 0 ? request.timeoutInterval : defaultTimeout;
    std::weak_ptr<SystemHttpsPreCheck> weak = weak_from_this();
    running_[id].task = client_->dataTask(std::move(get), trust_, [weak, id](net::HttpResponse response) {
        if (auto self = weak.lock()) self->done(id, response);
    });
    return id;
}

void SystemHttpsPreCheck::done(Id id, const net::HttpResponse& response) {
    // Extracting the entry makes the answer single: a cancelled id, or a second call for the same
    // id, finds nothing.
    auto node = running_.extract(id);
    if (node.empty()) return; // cancelled
    Outcome outcome = Outcome::responded;
    if (response.error == net::HttpError::trust)
        outcome = Outcome::untrusted;
    else if (response.failed())
        outcome = Outcome::failed;
    if (auto completion = std::move(node.mapped().completion)) completion(outcome);
}

void SystemHttpsPreCheck::cancel(Id id) {
    auto node = running_.extract(id);
    if (!node.empty() && node.mapped().task != 0) client_->cancel(node.mapped().task);
}

} // namespace ui
