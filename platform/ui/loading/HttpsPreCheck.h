#pragma once

#include "platform/ui/UrlRequest.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// A one-off request that tells whether an HTTPS server can be reached with
// a certificate that the system's standard trust evaluation (its trust
// store and the host name) accepts. The web-page screen runs it before it
// lets its web view load an HTTPS page.
class HttpsPreCheck {
public:
    enum class Outcome {
        responded, // the server's trust was accepted and its reply arrived
        untrusted, // the certificate or the host name was refused
        failed,    // no reply (no connection, time-out), or not an https address
    };
    using Completion = std::function<void(Outcome outcome)>;
    using Id = std::uint64_t; // 0 is never an id

    virtual ~HttpsPreCheck() = default;

    // The completion runs later on the main queue, once, unless cancelled;
    // a server that does not answer within the request's timeout interval
    // (or the service's own bound, when the request names none) fails.
    virtual Id start(const UrlRequest& request, Completion completion) = 0;
    virtual void cancel(Id id) = 0;

    // The app's service (a SystemHttpsPreCheck on the shared HTTP client);
    // tests install a fake, null restores the default.
    static std::shared_ptr<HttpsPreCheck> shared();
    static void setShared(std::shared_ptr<HttpsPreCheck> service);
};

} // namespace ui
