/*
 * Sends the app's JSON POST, form POST and GET requests through one HTTP session and turns each
 * reply into a transport code plus a parsed JSON object for the caller's Result. The session's
 * server trust comes from QVHttpsConfigure. Every send first asks the shared network monitor for
 * status 1 or 2; otherwise it answers -2 at once and sends nothing. The session, the monitor and
 * the time-out live in a shared Impl, so a queued failure answer can hold only a weak reference to
 * it.
 */
#include "core/transport/QVHttpProxy.h"

#include "core/foundation/NSDictionaryJSON.h"
#include "core/foundation/QVLog.h"
#include "core/transport/QVHttpsConfigure.h"
#include "platform/base/RunLoop.h"
#include "platform/net/HttpSession.h"
#include "platform/net/JsonReplyParser.h"
#include "platform/net/NetworkMonitor.h"

#include <fmt/printf.h>

// State shared by every request, held by shared_ptr so that the deferred failure in post can watch
// it through a weak_ptr.
struct QVHttpProxy::Impl {
    explicit Impl(bool production)
        : httpSession(QVHttpsConfigure::qv_setHttpsConfig(production)),
          networkMonitor(net::NetworkMonitor::shared()) {
        // Bodies over maxReplyBytes are not read; logIfTooLarge warns when the session reports
        // tooLarge.
        httpSession.setMaxBodyBytes(maxReplyBytes);
    }

    net::HttpSession httpSession;
    std::shared_ptr<net::NetworkMonitor> networkMonitor;
    // Starts at 20 s and is changed by setTimeoutInterval; it reaches only requests built through
    // setHttpHeader.
    std::chrono::milliseconds timeout = defaultTimeoutInterval;
};

namespace {

// Codes given to each Result: 0 for a reply with an object, -1 for a parsed reply without one, -2
// when nothing was sent, and -5 when JsonReplyParser reports an error.
constexpr std::int32_t codeReplied = 0;
constexpr std::int32_t codeNoReply = -1;
constexpr std::int32_t codeNoNetwork = -2;
constexpr std::int32_t codeFailed = -5;

void logIfTooLarge(const net::HttpResponse& response, const std::string& url) {
    if (response.error == net::HttpError::tooLarge)
        QVLog::warning("Reply larger than %lu bytes dropped: %s",
                       static_cast<unsigned long>(QVHttpProxy::maxReplyBytes), url);
}

// The JSON POST and the GET: an accepted reply without an object is -1.
net::HttpSession::Completion jsonCompletion(const std::string& url, QVHttpProxy::Result result) {
    // The lambda owns copies of the address and the callback, so it does not depend on the
    // caller's arguments living on.
    return [url, result = std::move(result)](net::HttpResponse response) {
        // A null callback still lets the request run; only the answer is skipped.
        if (!result) return;
        logIfTooLarge(response, url);
        auto reply = net::JsonReplyParser::parse(response);
        if (reply.error) result(codeFailed, nullptr);
        else if (reply.object.is_null()) result(codeNoReply, nullptr);
        else result(codeReplied, reply.object);
    };
}

} // namespace

QVHttpProxy::QVHttpProxy(bool production) : impl_(std::make_shared<Impl>(production)) {}

QVHttpProxy::~QVHttpProxy() = default;

void QVHttpProxy::startMonitor(StatusHandler handler) {
    // Statuses 3 and above are folded to -1 before the handler sees them (for example 5 becomes
    // -1); -1, 0, 1 and 2 pass through unchanged.
    impl_->networkMonitor->setStatusChangeHandler([handler = std::move(handler)](std::int64_t status) {
        if (handler) handler(status >= 3 ? -1 : status);
    });
    impl_->networkMonitor->startMonitoring();
}

void QVHttpProxy::stopMonitor() {
    impl_->networkMonitor->stopMonitoring();
}

bool QVHttpProxy::isNetworkAvailable() const {
    const std::int64_t status = impl_->networkMonitor->status();
    // Only 1 and 2 count as reachable, so an unknown status (-1) or 0 blocks every send.
    return status == 1 || status == 2;
}

const net::TrustPolicy& QVHttpProxy::trust() const { return impl_->httpSession.trust(); }

void QVHttpProxy::setHttpHeader(net::HttpRequest& request, const std::string& method) const {
    request.method = method;
    request.setHeader("User-Agent", "iPhone");
    request.timeout = impl_->timeout;
}

void QVHttpProxy::setTimeoutInterval(std::chrono::milliseconds timeout) {
    impl_->timeout = timeout;
}

QVHttpProxy::RequestId QVHttpProxy::post(const std::string& url, const Json& params, Result result) {
    // The -2 answer is called synchronously, before this returns, and 0 is returned because no
    // request exists.
    if (!isNetworkAvailable()) {
        if (result) result(codeNoNetwork, nullptr);
        return 0;
    }
    std::optional<std::string> body = NSDictionaryJSON::jsonToString(params);
    if (!body) {
        // No JSON form (text that is not UTF-8): a failed request, answered
        // like any other failure, and nothing is sent.
        if (result) {
            // The failure is queued on the main run loop instead of being called here, so it
            // arrives later, as a reply would; the weak pointer drops it if the proxy is destroyed
            // first.
            std::weak_ptr<Impl> alive = impl_;
            base::RunLoop::main().async([alive, result] {
                if (alive.lock()) result(codeFailed, nullptr);
            });
        }
        return 0;
    }
    net::HttpRequest request;
    request.url = url;
    setHttpHeader(request, "POST");
    // The byte size of the UTF-8 body; for example the body "{}" gives "2".
    request.setHeader("Content-Length", fmt::sprintf("%lu", static_cast<unsigned long>(body->size())));
    request.setHeader("Content-Type", "application/json;charset=UTF-8");
    request.body = std::move(*body);
    return impl_->httpSession.dataTask(std::move(request), jsonCompletion(url, std::move(result)));
}

QVHttpProxy::RequestId QVHttpProxy::get(const std::string& url, Result result) {
    if (!isNetworkAvailable()) {
        if (result) result(codeNoNetwork, nullptr);
        return 0;
    }
    net::HttpRequest request;
    request.url = url;
    setHttpHeader(request, "GET");
    return impl_->httpSession.dataTask(std::move(request), jsonCompletion(url, std::move(result)));
}

QVHttpProxy::RequestId QVHttpProxy::postString(const std::string& url, const Json& params, Result result) {
    if (!isNetworkAvailable()) {
        if (result) result(codeNoNetwork, nullptr);
        return 0;
    }
    // The form POST is built by the session's postForm and does not pass through setHttpHeader, so
    // this proxy's time-out is not handed to it here.
    return impl_->httpSession.postForm(url, params, [url, result = std::move(result)](net::HttpResponse response) {
        if (!result) return;
        logIfTooLarge(response, url);
        auto reply = net::JsonReplyParser::parse(response);
        // Whatever was parsed, also nothing, is a success here.
        if (reply.error) result(codeFailed, nullptr);
        else result(codeReplied, reply.object);
    });
}

void QVHttpProxy::cancel(RequestId id) {
    // Id 0 means nothing was sent, so it never reaches the session.
    if (id != 0) impl_->httpSession.cancel(id);
}
