#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "platform/ui/loading/HttpsPreCheck.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace base {
struct Notification;
}
namespace ui {
class BarButtonItem;
class ProgressHud;
class WebView;
}
class QVInvestModel;
class QVUserModel;
class QVWebViewControllerDelegate;

// The in-app browser: platform pages, banner links and HTML text from the
// server. Platform pages report their outcome through "p2p://" addresses,
// which are read, never loaded. An https page is loaded only after a
// pre-check has reached its server with a trusted certificate; when the
// check fails, the screen shows why (untrusted server or no reply). A page
// that has not loaded within the client's request bound (20 s) is stopped
// and ends as a failed load.
//
// Make it with load(), give it one content input (setUrl, setHtmlContent or
// setLoanId) and push it.
class QVWebViewController : public ui::ViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* nibName = "webview";
    // The scheme of the addresses through which pages report their outcome.
    static constexpr const char* outcomeScheme = "p2p";

    // A new screen from the nib "webview", its view loaded.
    static std::shared_ptr<QVWebViewController> load();
    // Registers the nib "webview" (load() does it when it is missing).
    static void registerNib();

    QVWebViewController();
    ~QVWebViewController() override;

    // Shows the page, or the network error text without a network (the
    // address then stays the previous one).
    void setUrl(const std::string& url);
    // Shows the HTML text; the empty-content text for none.
    void setHtmlContent(const std::optional<std::string>& htmlContent);
    // Shows this loan's contract template once the screen appears.
    void setLoanId(std::optional<std::int32_t> loanId) { loanId_ = loanId; }
    void setDebtId(std::optional<std::int32_t> debtId) { debtId_ = debtId; }
    void setDelegate(std::weak_ptr<QVWebViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // 1: after a success without delegate, go back to the second screen of
    // the stack instead of its root.
    void setPopToMyInvest(std::int64_t popToMyInvest) { popToMyInvest_ = popToMyInvest; }

    const std::string& url() const { return url_; }
    const std::string& htmlContent() const { return htmlContent_; }
    const std::optional<std::int32_t>& loanId() const { return loanId_; }
    const std::optional<std::int32_t>& debtId() const { return debtId_; }
    std::shared_ptr<QVWebViewControllerDelegate> delegate() const { return delegate_.lock(); }
    std::int64_t popToMyInvest() const { return popToMyInvest_; }
    bool authenticated() const { return authenticated_; }
    const std::shared_ptr<ui::WebView>& webview() const { return webview_; }

    bool isNetworkAvailable() const;
    void backButtonOnClick();
    void onInvestContractNotice(const base::Notification& notification);
    void onURLUpdateNotice(const base::Notification& notification);

    // The query of a "p2p" address as its outcome reads it: pieces split at
    // "&", each taken when it splits at "=" into exactly two parts; a later
    // key wins; nothing decoded.
    static std::map<std::string, std::string> parseOutcomeQuery(const std::string& query);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    bool shouldStartLoad(ui::WebView& webView, const ui::UrlRequest& request, ui::WebNavigationType type) override;
    void didStartLoad(ui::WebView& webView) override;
    void didFinishLoad(ui::WebView& webView) override;
    void didFailLoad(ui::WebView& webView, const ui::WebError& error) override;

    // The loading sign over the page, shown while a page is checked or
    // loading; none otherwise.
    std::shared_ptr<ui::ProgressHud> loadingSign() const { return loadingSign_; }

private:
    void startPreCheck(const ui::UrlRequest& request);
    void onPreCheck(const ui::UrlRequest& request, ui::HttpsPreCheck::Outcome outcome);
    void cancelPreCheck();
    // Handles a "p2p" address that the page `page` sent (none: not known).
    void handleOutcome(const ui::UrlRequest& request, const std::optional<ui::UrlRequest>& page);
    void onSuccess();
    void loadPage(const std::string& url);
    void showLoadingSign();
    void hideLoadingSign();

    std::string url_;
    std::string htmlContent_;
    std::optional<std::int32_t> loanId_;
    std::optional<std::int32_t> debtId_;
    std::weak_ptr<QVWebViewControllerDelegate> delegate_;
    std::int64_t popToMyInvest_ = 0;
    std::shared_ptr<ui::WebView> webview_;
    std::shared_ptr<ui::BarButtonItem> backItem_;
    bool authenticated_ = false;
    std::shared_ptr<ui::HttpsPreCheck> preCheck_;
    ui::HttpsPreCheck::Id preCheckId_ = 0;
    std::uint64_t startLoadTime_ = 0;
    std::shared_ptr<ui::ProgressHud> loadingSign_;
    std::shared_ptr<QVInvestModel> investModel_;
    std::shared_ptr<QVUserModel> userModel_;
};
