#include "app/desktop/AppWebPages.h"

#include "app/desktop/BrowserEngine.h"
#include "app/desktop/PinnedPreCheck.h"
#include "app/desktop/PinnedSite.h"
#include "core/transport/QVHttpProxy.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/loading/HttpsPreCheck.h"
#include "shell/QVAppDelegate.h"

#include <memory>

namespace desktop {

void showAppWebPages(QWidget* host) {
    const auto app = QVAppDelegate::getInstance();
    const auto transport = app ? app->getTransport() : nullptr;
    // Without a transport nothing is pinned, and the server's pages are refused.
    const PinnedSite site = PinnedSite::fromSettings(transport ? transport->trust() : net::TrustPolicy::pinned({}));
    BrowserEngine::install(host, site);
    ui::HttpsPreCheck::setShared(std::make_shared<PinnedPreCheck>(site));
    // The site's pictures and documents, loaded with the system's trust,
    // are checked with its pinned certificate as its pages are.
    net::HttpClient::shared()->setPinnedSite(site.host, site.port, site.trust);
}

void endAppWebPages() {
    BrowserEngine::uninstall();
    ui::HttpsPreCheck::setShared(nullptr);
    net::HttpClient::shared()->setPinnedSite({}, 0, net::TrustPolicy::system());
}

} // namespace desktop
