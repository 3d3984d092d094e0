#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/TrustPolicy.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <unordered_set>

namespace net {

// A session of the HTTP client: a trust policy over the shared client. Its
// completions run on the main queue; once the session is destroyed its
// running transfers are cancelled and no completion of it runs any more.
// Main queue only (completions may of course run later, there).
class HttpSession {
public:
    using Completion = HttpClient::Completion;
    using Progress = HttpClient::Progress;

    // The client's own time-out for requests that do not set one: the
    // whole of a data task, and the longest a download may go without a
    // byte (a download itself may take as long as its bytes keep coming).
    static constexpr std::chrono::seconds defaultTimeout{60};

    explicit HttpSession(TrustPolicy trust, std::shared_ptr<HttpClient> client = HttpClient::shared());
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    const TrustPolicy& trust() const { return trust_; }
    // The body limit of the data tasks (form posts too) that set none of
    // their own; 0 (the default): none.
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

    // A prepared request; without a time-out of its own it gets the default.
    HttpClient::TaskId dataTask(HttpRequest request, Completion completion);
    // The client's form POST: the fields as an "application/x-www-form-
    // urlencoded" body, the client's defaults for everything else.
    HttpClient::TaskId postForm(const std::string& url, const nlohmann::json& fields, Completion completion);
    // Without an idle time-out of its own it gets the default. Progress is
    // reported on the client's worker thread, not the main queue.
    HttpClient::TaskId downloadTask(HttpRequest request, std::filesystem::path destination, Progress progress,
                                    Completion completion);
    void cancel(HttpClient::TaskId id);

    std::size_t runningCount() const { return running_->size(); }

private:
    using Running = std::unordered_set<HttpClient::TaskId>;
    Completion track(std::shared_ptr<HttpClient::TaskId> id, Completion completion);

    TrustPolicy trust_;
    std::size_t maxBodyBytes_ = 0;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

} // namespace net
