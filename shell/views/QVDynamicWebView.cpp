/*
 * A web view that is its own load delegate. After each finished load it sets its frame height to
 * its content height and notifies a weakly held listener.
 */
#include "shell/views/QVDynamicWebView.h"

#include "platform/ui/ScrollView.h"

std::shared_ptr<QVDynamicWebView> QVDynamicWebView::create(const ui::Rect& frame) {
    auto view = std::make_shared<QVDynamicWebView>(frame);
    view->setDelegate(view);
    return view;
}

void QVDynamicWebView::setHtmlContent(std::string html) {
    loadHtmlString(std::move(html));
}

void QVDynamicWebView::didFinishLoad(ui::WebView&) {
    ui::Rect frame = this->frame();
    frame.size.height = scrollView()->contentSize().height;
    setFrame(frame);
    if (auto listener = sizeChangeListener()) listener->onWebViewSizeChanged(*this);
}
