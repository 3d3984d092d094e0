/*
 * Wraps the shared client so that every request carries the session's trust policy and defaults,
 * and keeps the ids of running requests in a set held by shared pointer. track() wraps each
 * completion and keeps only a weak reference to that set. If the session is gone, the reply is
 * dropped; otherwise the id is erased before the caller's completion runs.
 */
#include "platform/net/HttpSession.h"

#include "platform/net/FormEncoder.h"

namespace net {

HttpSession::HttpSession(TrustPolicy trust, std::shared_ptr<HttpClient> client)
    : trust_(std::move(trust)), client_(std::move(client)) {}

HttpSession::~HttpSession() {
    // Cancelled completions still reach the main queue later, but by then the set is destroyed, so
    // track()'s wrapper drops them.
    for (HttpClient::TaskId id : *running_) client_->cancel(id);
}

// id is a shared cell that the caller fills in after the client call returns, so the wrapper reads
// the real id when the completion runs.
HttpClient::Completion HttpSession::track(std::shared_ptr<HttpClient::TaskId> id, Completion completion) {
    std::weak_ptr<Running> running = running_;
    return [running, id, completion = std::move(completion)](HttpResponse response) {
        auto alive = running.lock();
        if (!alive) return; // the session is gone: drop the reply
        alive->erase(*id);
        if (completion) completion(std::move(response));
    };
}

HttpClient::TaskId HttpSession::dataTask(HttpRequest request, Completion completion) {
    // A zero time-out becomes the 60-second default. A zero body limit takes the session's limit,
    // which may itself be 0 (no limit).
    if (request.timeout.count() == 0) request.timeout = defaultTimeout;
    if (request.maxBodyBytes == 0) request.maxBodyBytes = maxBodyBytes_;
    auto id = std::make_shared<HttpClient::TaskId>(0);
    // The completion runs on the main queue, so never before the id is known.
    *id = client_->dataTask(std::move(request), trust_, track(id, std::move(completion)));
    running_->insert(*id);
    return *id;
}

HttpClient::TaskId HttpSession::postForm(const std::string& url, const nlohmann::json& fields, Completion completion) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = FormEncoder::encode(fields);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    return dataTask(std::move(request), std::move(completion));
}

HttpClient::TaskId HttpSession::downloadTask(HttpRequest request, std::filesystem::path destination,
                                             Progress progress, Completion completion) {
    if (request.idleTimeout.count() == 0) request.idleTimeout = defaultTimeout;
    auto id = std::make_shared<HttpClient::TaskId>(0);
    *id = client_->downloadTask(std::move(request), trust_, std::move(destination), std::move(progress),
                                track(id, std::move(completion)));
    running_->insert(*id);
    return *id;
}

void HttpSession::cancel(HttpClient::TaskId id) {
    client_->cancel(id);
}

} // namespace net
