/*
 * Sends every load through start, which asks the delegate, hands schemes it does not load to the
 * application's opener, cancels a load still going on, records the new request and arms the
 * time-out. Only then does the engine get the request; it is asked for once and may be none. The
 * page's reports act only while loading_ holds and end the load through endLoading, which also
 * cancels the time-out. A strong reference is held across delegate calls, since a delegate may
 * drop the view.
 */
#include "platform/ui/WebView.h"

#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"

#include <utility>

namespace ui {

WebView::WebView(const Rect& frame)
    : View(frame), scrollView_(std::make_shared<ScrollView>(Rect{{0, 0}, frame.size})) {
    addSubview(scrollView_);
}

WebView::~WebView() = default;

// The comparison is exact, so any other spelling of a scheme goes to the opener.
bool WebView::loadsScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "data" || scheme == "about" ||
           scheme == "blob";
}

const std::shared_ptr<WebEngine>& WebView::engine() {
    // The maker is asked at most once, even when it answers null; setEngine also sets
    // engineAsked_, so an engine it set, null included, is never replaced.
    if (!engineAsked_) {
        engineAsked_ = true;
        engine_ = WebEngine::make(*this);
    }
    return engine_;
}

bool WebView::shouldStart(const UrlRequest& request, WebNavigationType type, std::optional<UrlRequest> sender) {
    const auto d = delegate();
    if (!d) return true;
    // A decision may start another (a load asked while deciding): each
    // hears its own sender.
    auto outer = std::exchange(sender_, std::move(sender));
    const bool agreed = d->shouldStartLoad(*this, request, type);
    // Restoring the outer sender matters when a decision starts another load: after the inner
    // decision returns, the outer delegate call still sees its own sender.
    sender_ = std::move(outer);
    return agreed;
}

bool WebView::start(const UrlRequest& request, WebNavigationType type, bool byPage,
                    std::optional<UrlRequest> sender) {
    // The delegate may release or reuse the view while it decides.
    auto keep = sharedSelf();
    if (!shouldStart(request, type, sender)) return false;
    // This runs only after the delegate agreed; returning false leaves the request, HTML and any
    // load going on untouched.
    if (!loadsScheme(request.scheme())) {
        Application::shared().openURL(request.url);
        return false;
    }
    // The load going on is cancelled before its state is overwritten, so the delegate hears its
    // failure before the new didStartLoad.
    if (loading_) {
        endLoading();
        if (const auto& e = engine()) e->stop();
        if (auto d = delegate()) d->didFailLoad(*this, {WebError::cancelled, "cancelled"});
    }
    request_ = request;
    loading_ = true;
    // pageWillRedirect compares this count before and after its decision to see whether the
    // delegate started another load.
    ++loads_;
    loadByPage_ = byPage;
    loadSender_ = std::move(sender);
    loadCommitted_ = false;
    // A request time-out of 5 s wins over a view time-out of 30 s; with both zero no timer is
    // armed.
    const base::Duration bound = request.timeoutInterval.count() > 0 ? request.timeoutInterval : loadTimeout_;
    if (bound.count() > 0) {
        // The pending call holds only a weak pointer, so it does not keep the view alive; it does
        // nothing once the view is gone.
        std::weak_ptr<View> weak = keep;
        loadBound_.start(bound, [weak] {
            if (const auto view = std::static_pointer_cast<WebView>(weak.lock())) view->loadTimedOut();
        });
    }
    if (auto d = delegate()) d->didStartLoad(*this);
    return true;
}

void WebView::endLoading() {
    loading_ = false;
    loadBound_.cancel();
}

void WebView::loadTimedOut() {
    if (!loading_) return;
    endLoading();
    if (const auto& e = engine()) e->stop();
    auto keep = sharedSelf();
    if (auto d = delegate()) d->didFailLoad(*this, {WebError::timedOut, "the page did not load in time"});
}

void WebView::loadRequest(const UrlRequest& request) {
    if (!start(request, WebNavigationType::other, false, std::nullopt)) return;
    // Cleared only after start accepted the request, so a refused load keeps the HTML shown.
    html_.clear();
    if (const auto& e = engine()) e->load(request);
}

void WebView::loadHtmlString(std::string html, std::optional<std::string> baseUrl) {
    if (!start(UrlRequest{baseUrl.value_or("about:blank")}, WebNavigationType::other, false, std::nullopt)) return;
    html_ = std::move(html);
    if (const auto& e = engine()) e->loadHtml(html_, baseUrl);
}

void WebView::loadFile(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    // When the absolute path cannot be made, the path is used as given.
    loadRequest({"file://" + (ec ? path : absolute).string()});
}

void WebView::evaluateScript(const std::string& script) {
    // Kept even when an engine runs it, so evaluatedScripts lists every script in order.
    scripts_.push_back(script);
    if (const auto& e = engine()) e->evaluateScript(script);
}

void WebView::stopLoading() {
    if (!loading_) return;
    endLoading();
    if (const auto& e = engine()) e->stop();
}

bool WebView::pageWillNavigate(const UrlRequest& request, WebNavigationType type, Starter starter) {
    // The page shown is passed as sender only when the navigation is known to come from it.
    if (!start(request, type, true, starter == Starter::pageShown ? shown_ : std::nullopt)) return false;
    html_.clear();
    if (const auto& e = engine()) e->load(request);
    return true;
}

std::optional<UrlRequest> WebView::redirectSender() const {
    // A load asked by code: the server that answered the request with the
    // redirect.
    if (!loadByPage_) return request_;
    // The page's own load: its page or its server, which must be one site.
    if (!loadSender_) return std::nullopt;
    const auto page = loadSender_->parsedUrl();
    const auto answered = request_ ? request_->parsedUrl() : std::nullopt;
    // A page on one site whose load was redirected by a server of another site gets no sender.
    if (page && answered && page->sameSite(*answered)) return loadSender_;
    return std::nullopt;
}

bool WebView::pageWillRedirect(const UrlRequest& request) {
    if (!loading_) return false;
    auto keep = sharedSelf();
    const std::uint64_t load = loads_;
    const bool agreed = shouldStart(request, WebNavigationType::other, redirectSender());
    // A decision that loaded, stopped or timed out the load makes this redirect moot, so it ends
    // without touching the new state.
    if (loads_ != load || !loading_) return false; // the delegate loaded or stopped meanwhile
    if (agreed && loadsScheme(request.scheme())) {
        // The time-out timer is not restarted: the redirect uses what is left of the original
        // bound.
        request_ = request; // the same load, within its bound
        html_.clear();
        return true;
    }
    if (agreed) Application::shared().openURL(request.url);
    // The page cannot go on where it was sent: its load is over.
    endLoading();
    if (const auto& e = engine()) e->stop();
    if (auto d = delegate()) d->didFailLoad(*this, {WebError::cancelled, "the redirect was refused"});
    return false;
}

void WebView::pageDidCommit() {
    if (!loading_) return;
    shown_ = request_;
    loadCommitted_ = true;
}

bool WebView::pageDidFinish(double contentHeight) {
    if (!loading_) return false;
    // A finish with no commit report still makes this request the page shown.
    if (!loadCommitted_) pageDidCommit();
    endLoading();
    // A negative height is clamped: -20 becomes 0.
    contentHeight_ = std::max(0.0, contentHeight);
    scrollView_->setContentSize({bounds().size.width, contentHeight_});
    auto keep = sharedSelf();
    if (auto d = delegate()) d->didFinishLoad(*this);
    return true;
}

bool WebView::pageDidFail(const WebError& error) {
    if (!loading_) return false;
    endLoading();
    auto keep = sharedSelf();
    if (auto d = delegate()) d->didFailLoad(*this, error);
    return true;
}

void WebView::layoutSubviews() {
    scrollView_->setFrame({{0, 0}, bounds().size});
    // The content keeps the view's width and the last finished page's height.
    scrollView_->setContentSize({bounds().size.width, contentHeight_});
}

} // namespace ui
