#pragma once

#include "platform/ui/UrlRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class WebView;

// What renders a web view's pages. The kit itself is headless: without an
// engine nothing is fetched and the web driver plays the page's part. The
// desktop front end installs a browser engine, which reports back through
// the web view's page calls (pageWillNavigate, pageDidFinish, pageDidFail).
//
// A front end that shows pages installs a maker: every web view asks it for
// its engine once, at its first load or script. With none (the default) web
// views stay headless.
class WebEngine {
public:
    using Maker = std::function<std::shared_ptr<WebEngine>(WebView& webView)>;
    static void setMaker(Maker maker);
    // The installed maker's engine for the web view, or none.
    static std::shared_ptr<WebEngine> make(WebView& webView);

    virtual ~WebEngine() = default;
    virtual void load(const UrlRequest& request) = 0;
    virtual void loadHtml(const std::string& html, const std::optional<std::string>& baseUrl) = 0;
    virtual void stop() = 0;
    // Runs a script in the page shown; an engine that runs no scripts
    // ignores it.
    virtual void evaluateScript(const std::string& script) { (void)script; }
};

} // namespace ui
