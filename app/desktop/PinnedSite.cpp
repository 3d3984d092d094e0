/*
 * Builds the pinned site from the settings' base URL: host and port only when that URL is https,
 * otherwise an empty host and port 0, with the transport's trust either way.
 */
#include "app/desktop/PinnedSite.h"

#include "core/transport/QVUrlManager.h"
#include "platform/ui/Url.h"

namespace desktop {

namespace {

// An explicit port wins; otherwise the port is 443 for https and 80 for anything else.
int portOf(const ui::Url& url) { return url.port ? *url.port : url.scheme == "https" ? 443 : 80; }

} // namespace

PinnedSite PinnedSite::fromSettings(const net::TrustPolicy& transportTrust) {
    PinnedSite site;
    if (const auto base = ui::Url::parse(QVUrlManager::getBaseUrl()); base && base->scheme == "https") {
        site.host = base->host;
        site.port = portOf(*base);
    }
    site.trust = transportTrust;
    return site;
}

} // namespace desktop
