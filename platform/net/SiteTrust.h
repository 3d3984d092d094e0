#pragma once

#include "platform/net/TrustPolicy.h"

#include <mutex>
#include <optional>
#include <string>

namespace net {

// One site (an https host and port) whose own certificate is pinned: a
// request to it that asks for the system's authorities is checked with the
// site's pinned trust instead, since a pinned certificate (a test or
// simulator server's) is in no system store. Requests that pin their own
// trust, and requests to any other host or port, keep theirs. Thread-safe.
class SiteTrust {
public:
    // Replaces the site; an empty host removes it.
    void set(std::string host, int port, TrustPolicy trust);
    TrustPolicy forRequest(const std::string& url, TrustPolicy requested) const;

    // The host and port of an https address (port 443 when none is given);
    // nothing for another scheme or an address without a host.
    static std::optional<std::pair<std::string, int>> httpsHostOf(const std::string& url);

private:
    mutable std::mutex mutex_;
    std::string host_;
    int port_ = 0;
    std::optional<TrustPolicy> trust_;
};

} // namespace net
