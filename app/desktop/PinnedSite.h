#pragma once

#include "platform/net/TrustPolicy.h"

#include <string>

namespace desktop {

// The server the client talks to, and the certificate it pins for it: the
// web pages of that server (its host and port only) are trusted with that
// certificate, as the client's own requests to it are.
struct PinnedSite {
    std::string host;
    int port = 0;
    net::TrustPolicy trust = net::TrustPolicy::pinned({});

    // The server of the settings' host type, trusted as the app's transport
    // trusts it (its pinned certificate, read once when it was made).
    static PinnedSite fromSettings(const net::TrustPolicy& transportTrust);
};

} // namespace desktop
