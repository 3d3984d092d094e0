#include "platform/ui/WebEngine.h"

namespace ui {
namespace {

WebEngine::Maker& installed() {
    static WebEngine::Maker maker;
    return maker;
}

} // namespace

void WebEngine::setMaker(Maker maker) { installed() = std::move(maker); }

std::shared_ptr<WebEngine> WebEngine::make(WebView& webView) {
    const Maker maker = installed(); // a copy: the maker may replace itself
    return maker ? maker(webView) : nullptr;
}

} // namespace ui
