#pragma once

class QVDynamicWebView;

// Hears that a dynamic web view has taken the height of its content.
class WebViewSizeChangedListener {
public:
    virtual ~WebViewSizeChangedListener() = default;
    virtual void onWebViewSizeChanged(QVDynamicWebView& webView) { (void)webView; }
};
