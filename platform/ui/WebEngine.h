#pragma once

#include "platform/ui/UrlRequest.h"

#include <optional>
#include <string>

namespace ui {

// What renders a web view's pages. The kit itself is headless: without an
// engine nothing is fetched and the web driver plays the page's part. The
// desktop front end installs a browser engine, which reports back through
// the web view's page calls (pageWillNavigate, pageDidFinish, pageDidFail).
class WebEngine {
public:
    virtual ~WebEngine() = default;
    virtual void load(const UrlRequest& request) = 0;
    virtual void loadHtml(const std::string& html, const std::optional<std::string>& baseUrl) = 0;
    virtual void stop() = 0;
    // Runs a script in the page shown; an engine that runs no scripts
    // ignores it.
    virtual void evaluateScript(const std::string& script) { (void)script; }
};

} // namespace ui
