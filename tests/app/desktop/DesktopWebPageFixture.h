#pragma once

#include "DesktopAppFixture.h"

#include "core/transport/QVUrlManager.h"
#include "platform/ui/WebView.h"
#include "shell/QVNavigationController.h"
#include "shell/QVWebViewController.h"

#include <memory>
#include <string>

namespace desktop::testing {

// The app in a desktop window, with the web-page screen on the simulator's
// pages.
class DesktopWebPageTest : public DesktopAppTest {
protected:
    // Pushes the web screen on the simulator's `path` and waits until its
    // page has loaded and is on screen; answers the page's engine (null,
    // with a failure, when it does not come).
    BrowserEngine* openPage(const std::string& path, bool animated) {
        pushPage(path, animated);
        const auto& web = webScreen->webview();
        if (!runUntil([&] { return web->request() && !web->isLoading(); })) {
            // What each side was at, so that the failure tells where the load stopped.
            std::string at = web->request() ? web->request()->url : "(none)";
            if (const BrowserEngine* engine = BrowserEngine::of(*web))
                at += "; the engine's page " + engine->page()->url().toString().toStdString() +
                      (engine->page()->isLoading() ? ", loading" : ", not loading");
            std::string asked;
            // The page's engine names itself in its requests; the app's own
            // (the pre-check) do not.
            for (const auto& request : sim->requests())
                asked += " " + request.method + " " + request.command +
                         (request.header("User-Agent").find("QtWebEngine") != std::string::npos ? " (the engine's)" : "");
            ADD_FAILURE() << "the page did not load: the web view " << (web->isLoading() ? "loads " : "shows ") << at
                          << "; the server was asked:" << asked;
            return nullptr;
        }
        BrowserEngine* engine = BrowserEngine::of(*web);
        if (!engine || !runUntil([&] { return engine->view()->isVisible(); })) {
            ADD_FAILURE() << "the page is not on screen";
            return nullptr;
        }
        return engine;
    }

    // Pushes the web screen on the simulator's `path`, its page on its way.
    void pushPage(const std::string& path, bool animated) {
        webScreen = QVWebViewController::load();
        webScreen->setUrl(QVUrlManager::getBaseUrl() + path);
        rootNavigation()->pushViewController(webScreen, animated);
    }

    std::shared_ptr<QVWebViewController> webScreen; // the one openPage or pushPage pushed
};

} // namespace desktop::testing
