#pragma once

#include "platform/ui/WebViewDelegate.h"

#include <string>

namespace ui {

class WebView;

// Plays what a page would do in a headless web view.
class WebDriver {
public:
    // The page follows a link the person tapped; true when the web view
    // started loading it (its delegate may refuse).
    static bool tapLink(WebView& webView, const std::string& url);
    // The server redirects the load, or a script of the page changes the
    // location (navigation type other).
    static bool redirect(WebView& webView, const std::string& url);
    static bool runScriptNavigation(WebView& webView, const std::string& url);
    // The load going on finishes with a page of this height, or fails.
    static bool finishLoad(WebView& webView, double contentHeight = 0);
    static bool failLoad(WebView& webView, const WebError& error);
};

} // namespace ui
