#include "shell/QVWebViewController.h"

#include "core/foundation/LogMask.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/TimeUtils.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/user/QVUserModel.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/StringTable.h"
#include "platform/net/NetworkMonitor.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/Url.h"
#include "platform/ui/WebView.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVWebViewControllerDelegate.h"

namespace {

namespace Name = QVNotificationName;
namespace Key = QVNotificationKey;

constexpr std::int64_t kContractTemplateType = 5;
constexpr const char* kStatusSuccess = "1";
constexpr const char* kStatusSessionEnded = "-100";

std::int32_t resultOf(const base::Notification& notification) {
    const auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    return result ? result->result : -1;
}

// Whether the page is served from the platform's own web server: the
// scheme, host and port of the server addresses' base.
bool isPlatformPage(const std::optional<ui::UrlRequest>& page) {
    if (!page) return false;
    const auto url = page->parsedUrl();
    const auto base = ui::Url::parse(QVUrlManager::getBaseUrl());
    return url && base && url->sameSite(*base);
}

} // namespace

// Making ------------------------------------------------------------------------

void QVWebViewController::registerNib() {
    ui::Nib::registerNib(nibName, [](const base::ObjectPtr&) -> std::vector<base::ObjectPtr> {
        return {std::make_shared<QVWebViewController>()};
    });
}

std::shared_ptr<QVWebViewController> QVWebViewController::load() {
    if (!ui::Nib::exists(nibName)) registerNib();
    const auto objects = ui::Nib::instantiate(nibName);
    auto controller = objects.empty() ? nullptr : std::dynamic_pointer_cast<QVWebViewController>(objects.back());
    if (controller) controller->loadViewIfNeeded(); // the web view and its delegate are there from the start
    return controller;
}

QVWebViewController::QVWebViewController() : webview_(std::make_shared<ui::WebView>()) {}

QVWebViewController::~QVWebViewController() {
    cancelPreCheck();
    if (webview_) webview_->setDelegate({});
    ui::SystemLog::write("-[QVWebViewController dealloc]");
}

void QVWebViewController::loadView() {
    // The page fills the screen: the web view is the screen's view.
    webview_->setFrame(ui::Screen::main().bounds());
    webview_->setBackgroundColor(ui::Color::whiteColor());
    setView(webview_);
}

void QVWebViewController::viewDidLoad() {
    authenticated_ = false;
    if (const auto app = QVAppDelegate::getInstance()) {
        investModel_ = app->getInvestModel();
        userModel_ = app->getUserModel();
    }
    const auto self = std::static_pointer_cast<QVWebViewController>(sharedSelf());
    backItem_ = ui::BarButtonItem::withTarget(ui::Image::named("back"), self, &QVWebViewController::backButtonOnClick);
    navigationItem().setLeftBarButtonItem(backItem_);
    webview_->setDelegate(self);
    // A page (or a page it opens) that has not loaded within the client's
    // request bound is stopped and ends as a failed load.
    webview_->setLoadTimeout(QVHttpProxy::defaultTimeoutInterval);
}

// Content ---------------------------------------------------------------------------

bool QVWebViewController::isNetworkAvailable() const {
    // The transport's own answer: the shared monitor reports cellular or Wi-Fi.
    const std::int64_t status = net::NetworkMonitor::shared()->status();
    return status == 1 || status == 2;
}

void QVWebViewController::setUrl(const std::string& url) {
    if (!isNetworkAvailable()) {
        setHtmlContent(std::nullopt);
        return;
    }
    url_ = url;
    loadPage(url_);
}

void QVWebViewController::loadPage(const std::string& url) {
    webview_->loadRequest(ui::UrlRequest{url});
}

void QVWebViewController::setHtmlContent(const std::optional<std::string>& htmlContent) {
    if (!isNetworkAvailable()) htmlContent_ = base::localized("str_network_error");
    else if (QVTextUtils::isEmpty(htmlContent)) htmlContent_ = base::localized("str_webview_text_empty");
    else htmlContent_ = *htmlContent;
    webview_->loadHtmlString(htmlContent_);
}

// Appearing ---------------------------------------------------------------------------

void QVWebViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The screen's own back button stops a load before leaving; a navigation
    // controller that gave the pushed screen a plain one gets it replaced.
    if (navigationItem().leftBarButtonItem() != backItem_) navigationItem().setLeftBarButtonItem(backItem_);
    const auto self = std::static_pointer_cast<QVWebViewController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVWebViewController::onInvestContractNotice, Name::project_info_result);
    QVNotificationHelper::addObserver(self, &QVWebViewController::onURLUpdateNotice, Name::update_url_result);
    if (loanId_ && investModel_) investModel_->queryInvestContract(*loanId_);
}

void QVWebViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    QVNotificationHelper::removeObserver(this);
}

void QVWebViewController::didReceiveMemoryWarning() {
    QVLog::warning("didReceiveMemoryWarning");
}

void QVWebViewController::onInvestContractNotice(const base::Notification& notification) {
    const base::Value loanId = base::valueFor(notification.userInfo, Key::key_loanid);
    if (!loanId_ || !loanId.isInt() || loanId.toInt() != *loanId_) return;
    if (base::valueFor(notification.userInfo, Key::key_instruction_type).toInt(-1) != kContractTemplateType) return;
    if (resultOf(notification) != 0) return;
    const base::Value content = base::valueFor(notification.userInfo, Key::key_invest_contract_content);
    if (!content.isString()) {
        QVLog::error("Invest contract content is empty!");
        return;
    }
    setHtmlContent(content.toString());
}

void QVWebViewController::onURLUpdateNotice(const base::Notification& notification) {
    const base::Value oldUrl = base::valueFor(notification.userInfo, Key::old_url);
    if (!oldUrl.isString() || oldUrl.toString() != url_ || resultOf(notification) != 0) return;
    const base::Value updated = base::valueFor(notification.userInfo, Key::updated_url);
    if (!updated.isString() || updated.toString().empty()) return;
    setUrl(updated.toString());
}

// Navigation decisions ------------------------------------------------------------------

bool QVWebViewController::shouldStartLoad(ui::WebView& webView, const ui::UrlRequest& request,
                                          ui::WebNavigationType) {
    const std::string scheme = request.scheme();
    if (scheme == "https" && !authenticated_) {
        startPreCheck(request);
        return false;
    }
    if (scheme == outcomeScheme) {
        // Only from the page that sent it, never from a load it started.
        handleOutcome(request, webView.navigationSender());
        return false;
    }
    return true;
}

void QVWebViewController::startPreCheck(const ui::UrlRequest& request) {
    authenticated_ = false;
    cancelPreCheck(); // only the latest request is loaded
    preCheck_ = ui::HttpsPreCheck::shared();
    showLoadingSign();
    // A server that does not answer is given up as the client's own requests
    // give it up, and the screen says so.
    ui::UrlRequest check = request;
    check.timeoutInterval = QVHttpProxy::defaultTimeoutInterval;
    std::weak_ptr<QVWebViewController> weak = std::static_pointer_cast<QVWebViewController>(sharedSelf());
    preCheckId_ = preCheck_->start(check, [weak, request](ui::HttpsPreCheck::Outcome outcome) {
        if (auto self = weak.lock()) self->onPreCheck(request, outcome);
    });
}

void QVWebViewController::onPreCheck(const ui::UrlRequest& request, ui::HttpsPreCheck::Outcome outcome) {
    preCheck_.reset();
    preCheckId_ = 0;
    if (outcome != ui::HttpsPreCheck::Outcome::responded) {
        const bool untrusted = outcome == ui::HttpsPreCheck::Outcome::untrusted;
        QVLog::warning("HTTPS pre-check failed (%s), nothing loaded: %s",
                       untrusted ? "untrusted server" : "no reply", LogMask::mask(request.url));
        hideLoadingSign();
        // The page is not loaded: the screen says why instead of staying blank.
        webview_->loadHtmlString(base::localized(untrusted ? "str_webview_untrusted" : "str_webview_unreachable"));
        return;
    }
    authenticated_ = true;
    // The request that was held back, whether the screen's own page or a link
    // inside the page or the HTML text.
    webview_->loadRequest(request);
}

void QVWebViewController::cancelPreCheck() {
    if (preCheck_ && preCheckId_ != 0) preCheck_->cancel(preCheckId_);
    preCheck_.reset();
    preCheckId_ = 0;
}

// Page outcomes ---------------------------------------------------------------------------

std::map<std::string, std::string> QVWebViewController::parseOutcomeQuery(const std::string& query) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view piece(query.data() + start, end - start);
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos) {
            values[std::string(piece.substr(0, equals))] = std::string(piece.substr(equals + 1));
        }
        start = end + 1;
    }
    return values;
}

void QVWebViewController::handleOutcome(const ui::UrlRequest& request, const std::optional<ui::UrlRequest>& page) {
    if (!isPlatformPage(page)) {
        // Only the platform's own pages report payments and ended sessions.
        QVLog::warning("Page outcome refused, the page is not the platform's: %s",
                       LogMask::mask(page ? page->url : std::string("(none)")));
        return;
    }
    const auto parsed = request.parsedUrl();
    const auto values = parseOutcomeQuery(parsed && parsed->query ? *parsed->query : std::string());
    const auto find = [&values](const char* key) -> std::optional<std::string> {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const auto rawMessage = find("message");
    const auto message = rawMessage ? ui::Url::percentDecode(*rawMessage) : std::nullopt;
    const auto status = find("status");

    if (message && !message->empty()) QVToast::show(*message);
    if (status == kStatusSuccess) {
        onSuccess();
    } else if (status == kStatusSessionEnded) {
        if (userModel_) userModel_->updateRequestUrl(url_);
    } else {
        QVLog::error("Reqeust %s error happened: %s", LogMask::mask(url_), status.value_or("(null)"));
    }
}

void QVWebViewController::onSuccess() {
    const auto self = sharedSelf(); // the delegate or the pop may let go of the screen
    if (userModel_) userModel_->queryMyAccountInfo();
    QVNotificationHelper::notify(Name::invest__list_reload, nullptr);
    if (auto delegate = delegate_.lock()) {
        delegate->webViewControllerDidPopToRootViewController(*this);
        if (auto again = delegate_.lock()) again->webViewControllerdDidDismissViewController(*this);
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // Back to the second screen of the stack when asked and when there is
    // one below this screen; else (also on a short stack) to the root.
    if (popToMyInvest_ == 1 && stack.size() > 2 && stack[1] != self) navigation->popToViewController(stack[1], true);
    else navigation->popToRootViewController(true);
}

// Loading and leaving ---------------------------------------------------------------------------

void QVWebViewController::didStartLoad(ui::WebView& webView) {
    startLoadTime_ = TimeUtils::currentTimeMillis();
    // A page from the web takes its time; HTML text shows at once.
    const std::string scheme = webView.request() ? webView.request()->scheme() : std::string();
    if (scheme == "http" || scheme == "https") showLoadingSign();
}

void QVWebViewController::didFailLoad(ui::WebView&, const ui::WebError&) { hideLoadingSign(); }

void QVWebViewController::showLoadingSign() {
    if (loadingSign_ && loadingSign_->isShown()) return;
    hideLoadingSign();
    loadingSign_ = ui::ProgressHud::showHUDAddedTo(*view(), false);
    loadingSign_->setRemoveFromSuperViewOnHide(true);
}

void QVWebViewController::hideLoadingSign() {
    if (!loadingSign_) return;
    loadingSign_->hide(false);
    loadingSign_.reset();
}

void QVWebViewController::didFinishLoad(ui::WebView& webView) {
    hideLoadingSign();
    const std::string page = LogMask::mask(webView.request() ? webView.request()->url : std::string());
    const std::uint64_t now = TimeUtils::currentTimeMillis();
    QVLog::verbose("[http_test] %s %llu %llu", page, static_cast<unsigned long long>(startLoadTime_),
                   static_cast<unsigned long long>(now));
    QVLog::info("[http_test] %s %llu %llu", page, static_cast<unsigned long long>(startLoadTime_),
                static_cast<unsigned long long>(now));
}

void QVWebViewController::backButtonOnClick() {
    const auto self = sharedSelf();
    cancelPreCheck(); // a page still held back is not loaded after leaving
    hideLoadingSign();
    if (webview_->isLoading()) {
        webview_->setDelegate({});
        webview_->stopLoading();
    }
    if (const auto navigation = navigationController()) navigation->popViewController(true);
}
