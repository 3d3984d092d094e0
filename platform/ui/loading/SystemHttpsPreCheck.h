#pragma once

#include "platform/net/HttpClient.h"
#include "platform/ui/loading/HttpsPreCheck.h"

#include <memory>
#include <unordered_map>

namespace ui {

// The pre-check over the HTTP client: a GET of the address with the system's
// trust (or, for tests, another policy), of which only the reply's head is
// read. Make it with std::make_shared.
class SystemHttpsPreCheck : public HttpsPreCheck, public std::enable_shared_from_this<SystemHttpsPreCheck> {
public:
    explicit SystemHttpsPreCheck(std::shared_ptr<net::HttpClient> client,
                                 net::TrustPolicy trust = net::TrustPolicy::system());
    ~SystemHttpsPreCheck() override;

    Id start(const UrlRequest& request, Completion completion) override;
    void cancel(Id id) override;

private:
    void done(Id id, const net::HttpResponse& response);

    std::shared_ptr<net::HttpClient> client_;
    net::TrustPolicy trust_;
    struct Running {
        net::HttpClient::TaskId task = 0;
        Completion completion;
    };
    std::unordered_map<Id, Running> running_;
    Id nextId_ = 1;
};

} // namespace ui
