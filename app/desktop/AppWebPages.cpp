#include "app/desktop/AppWebPages.h"

#include "app/desktop/BrowserEngine.h"
#include "app/desktop/PinnedSite.h"
#include "app/desktop/SessionProfile.h"
#include "core/transport/QVHttpProxy.h"
#include "platform/net/HttpClient.h"
#include "shell/QVAppDelegate.h"

namespace desktop {

void showAppWebPages(QWidget* host) {
    const auto app = QVAppDelegate::getInstance();
    const auto transport = app ? app->getTransport() : nullptr;
    // Without a transport nothing is pinned, and the server's pages are refused.
    const PinnedSite site = PinnedSite::fromSettings(transport ? transport->trust() : net::TrustPolicy::pinned({}));
    BrowserEngine::install(host, site);
    SessionProfile::followSessions();
    // The site's pictures, documents and the web-page screen's pre-check of
    // its pages, all asking for the system's trust, are checked with its
    // pinned certificate as its pages are.
    net::HttpClient::shared()->setPinnedSite(site.host, site.port, site.trust);
}

void endAppWebPages() {
    BrowserEngine::uninstall();
    SessionProfile::stopFollowing();
    net::HttpClient::shared()->setPinnedSite({}, 0, net::TrustPolicy::system());
}

} // namespace desktop
