/*
 * Each call forwards one event a page would cause straight to the web view's page calls and
 * returns their answer, so a headless run passes through the same delegate decisions, redirects
 * and load endings that an engine's reports would.
 */
#include "platform/ui/WebDriver.h"

#include "platform/ui/WebView.h"

namespace ui {

bool WebDriver::tapLink(WebView& webView, const std::string& url) {
    return webView.pageWillNavigate({url}, WebNavigationType::linkClicked);
}

bool WebDriver::redirect(WebView& webView, const std::string& url) { return webView.pageWillRedirect({url}); }

bool WebDriver::runScriptNavigation(WebView& webView, const std::string& url) {
    return webView.pageWillNavigate({url}, WebNavigationType::other);
}

bool WebDriver::frameNavigatesPage(WebView& webView, const std::string& url) {
    // Starter::notKnown makes the web view give the delegate no sender for this navigation.
    return webView.pageWillNavigate({url}, WebNavigationType::other, WebView::Starter::notKnown);
}

void WebDriver::commitLoad(WebView& webView) { webView.pageDidCommit(); }

bool WebDriver::finishLoad(WebView& webView, double contentHeight) { return webView.pageDidFinish(contentHeight); }

bool WebDriver::failLoad(WebView& webView, const WebError& error) { return webView.pageDidFail(error); }

} // namespace ui
