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
    // The load going on is redirected before its page shows (by its
    // server); true when it goes on, false when it was refused (which ends
    // it) or when no load was going on.
    static bool redirect(WebView& webView, const std::string& url);
    // A script of the page shown changes the location (navigation type
    // other).
    static bool runScriptNavigation(WebView& webView, const std::string& url);
    // A navigation of the page that its engine cannot tell from one a frame
    // inside the page started (navigation type other).
    static bool frameNavigatesPage(WebView& webView, const std::string& url);
    // The load going on shows its page, before it has finished.
    static void commitLoad(WebView& webView);
    // The load going on finishes with a page of this height, or fails.
    static bool finishLoad(WebView& webView, double contentHeight = 0);
    static bool failLoad(WebView& webView, const WebError& error);
};

} // namespace ui
