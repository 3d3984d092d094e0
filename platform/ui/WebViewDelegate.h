#pragma once

#include "platform/ui/UrlRequest.h"

#include <string>

namespace ui {

class WebView;

// Why a page is about to be loaded.
enum class WebNavigationType { linkClicked, formSubmitted, backForward, reload, formResubmitted, other };

// Why a load failed; `code` follows the platform's URL error codes.
struct WebError {
    static constexpr int cancelled = -999;
    static constexpr int badUrl = -1000;
    static constexpr int timedOut = -1001;
    static constexpr int cannotConnect = -1004;
    static constexpr int notConnected = -1009;
    static constexpr int serverCertificateUntrusted = -1202;

    int code = 0;
    std::string description;
};

// What a web view tells about its loads. Every method is optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    // Asked before every load, the first one and every one that the page
    // starts; false refuses it, and the web view does not load it.
    virtual bool shouldStartLoad(WebView& webView, const UrlRequest& request, WebNavigationType type) {
        (void)webView, (void)request, (void)type;
        return true;
    }
    virtual void didStartLoad(WebView& webView) { (void)webView; }
    virtual void didFinishLoad(WebView& webView) { (void)webView; }
    virtual void didFailLoad(WebView& webView, const WebError& error) { (void)webView, (void)error; }
};

} // namespace ui
