#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/WebEngine.h"
#include "platform/ui/WebViewDelegate.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ScrollView;

// Shows web pages. Every load, whether asked by code or started by the page
// (a link, a redirect, a script), first goes to the delegate's
// shouldStartLoad; a refused request is never loaded and changes nothing.
// An address that a web view does not load (another app's scheme: "tel:",
// "mailto:", "smb:") is never loaded either: once the delegate agrees, it
// goes to the application's opener, which opens only what its check lets
// out of the app, and the page stays as it is.
// An accepted one becomes the current request, the view is loading and the
// delegate hears didStartLoad at once; the load ends with didFinishLoad (the
// page's height then sizes the inner scroll view) or didFailLoad. A new load
// while one is going on cancels it (didFailLoad with the cancelled code);
// stopLoading ends it without a word. A load that has not ended within its
// bound (its request's time-out, else the view's load time-out; on the main
// queue's clock) is stopped and fails with the timed-out code.
class WebView : public View {
public:
    WebView() : WebView(Rect{}) {}
    explicit WebView(const Rect& frame);
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The engine that renders the pages; without one set, the installed
    // maker's (WebEngine::setMaker) is asked for at the first load or script.
    void setEngine(std::shared_ptr<WebEngine> engine) {
        engine_ = std::move(engine);
        engineAsked_ = true;
    }
    const std::shared_ptr<WebEngine>& engine();

    void loadRequest(const UrlRequest& request);
    // HTML text; the base URL (when given) is the request of the page and
    // resolves its relative links, else the page is "about:blank".
    void loadHtmlString(std::string html, std::optional<std::string> baseUrl = std::nullopt);
    // A local file, as a "file://" request of its absolute path.
    void loadFile(const std::filesystem::path& path);
    void stopLoading();
    // The bound of every load whose request sets no time-out of its own,
    // the loads that the page starts included; zero (the default): none.
    void setLoadTimeout(base::Duration timeout) { loadTimeout_ = timeout; }
    base::Duration loadTimeout() const { return loadTimeout_; }
    // Runs a script in the page shown (the engine's; headless, the script is
    // only kept in evaluatedScripts, in order).
    void evaluateScript(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    bool isLoading() const { return loading_; }
    // While the delegate decides on a navigation: the page that sent it (see
    // above); none for a load asked by code, for a sender not known, and
    // outside a decision.
    const std::optional<UrlRequest>& navigationSender() const { return sender_; }
    // The request of the page shown or being loaded.
    const std::optional<UrlRequest>& request() const { return request_; }
    // The HTML text last given to loadHtmlString (empty after a URL load).
    const std::string& htmlContent() const { return html_; }
    double contentHeight() const { return contentHeight_; }
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

    // Whether a web view loads addresses of the scheme (lower case) itself:
    // http, https, file, data, about and blob.
    static bool loadsScheme(const std::string& scheme);

    // Who started a navigation of the page: the page shown, or one the
    // engine cannot tell from a frame inside it (another site's frame may
    // navigate the page it is in).
    enum class Starter { pageShown, notKnown };
    // The page's side (the engine or the web driver). A navigation of the
    // page: asks the delegate, the page shown its sender when it started it,
    // and, when it agrees, starts loading the request (or hands another
    // app's address to the opener); true when the load started.
    bool pageWillNavigate(const UrlRequest& request, WebNavigationType type, Starter starter = Starter::pageShown);
    // The load going on is redirected: asks the delegate (navigation type
    // other); when it agrees, the load goes on with the new request within
    // the bound it started with; when it refuses (or the address is another
    // app's, which goes to the opener), the load ends at once as cancelled.
    // True when the load goes on; false, asking nothing, when none is going on.
    bool pageWillRedirect(const UrlRequest& request);
    // The load going on shows its page: the page shown from now on, the
    // sender of the navigations it starts. A load that finishes shows its
    // page too.
    void pageDidCommit();
    // The load going on ended; false when none was going on.
    bool pageDidFinish(double contentHeight);
    bool pageDidFail(const WebError& error);

    void layoutSubviews() override;

private:
    // Asks the delegate, with the sender known while it decides.
    bool shouldStart(const UrlRequest& request, WebNavigationType type, std::optional<UrlRequest> sender);
    // A load asked by code has no sender; one the page starts is sent by
    // the page shown, when there is one.
    bool start(const UrlRequest& request, WebNavigationType type, bool byPage, std::optional<UrlRequest> sender);
    // The sender of a redirect of the load going on.
    std::optional<UrlRequest> redirectSender() const;
    // Ends the load going on, as loading ends (no bound left to wait for).
    void endLoading();
    void loadTimedOut();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<WebEngine> engine_;
    bool engineAsked_ = false;
    std::shared_ptr<ScrollView> scrollView_;
    std::optional<UrlRequest> request_;
    std::string html_;
    bool loading_ = false;
    // The page shown (its document there); whether the page started the
    // load going on, and from which page; whether that load shows its page
    // yet.
    std::optional<UrlRequest> shown_;
    bool loadByPage_ = false;
    std::optional<UrlRequest> loadSender_;
    bool loadCommitted_ = false;
    std::uint64_t loads_ = 0; // loads started, so that a decision sees whether it started one
    std::optional<UrlRequest> sender_;
    base::Duration loadTimeout_{0};
    base::DelayedCall loadBound_;
    double contentHeight_ = 0;
    std::vector<std::string> scripts_;
};

} // namespace ui
