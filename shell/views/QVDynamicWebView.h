#pragma once

#include "shell/views/WebViewSizeChangedListener.h"

#include "platform/ui/WebView.h"

#include <memory>
#include <string>

// A web view of HTML text that takes the height of its content once it has
// loaded, and tells its listener.
class QVDynamicWebView : public ui::WebView, public ui::WebViewDelegate {
public:
    static std::shared_ptr<QVDynamicWebView> create(const ui::Rect& frame);

    using ui::WebView::WebView;

    // Loads the HTML text with no base address (htmlContent() reads it back).
    void setHtmlContent(std::string html);
    std::shared_ptr<WebViewSizeChangedListener> sizeChangeListener() const { return listener_.lock(); }
    void setSizeChangeListener(std::weak_ptr<WebViewSizeChangedListener> listener) { listener_ = std::move(listener); }

    void didFinishLoad(ui::WebView& webView) override;

private:
    std::weak_ptr<WebViewSizeChangedListener> listener_;
};
