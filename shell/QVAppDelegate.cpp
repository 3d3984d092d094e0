#include "shell/QVAppDelegate.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/models/config/QVConfigModel.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/XRProtocol.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/AppSettings.h"
#include "platform/base/Number.h"
#include "platform/base/Utf16.h"
#include "platform/base/ValueJson.h"
#include "platform/sdk/PushClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/OverlayHold.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/Window.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVOverlays.h"
#include "shell/QVPatternLockFactory.h"
#include "shell/share/QVShareManager.h"

#include <fmt/format.h>

#include <cctype>

namespace {

constexpr std::int64_t kProductionHost = 4;

std::string describe(const base::Dictionary& dictionary) {
    const auto json = base::ValueJson::toJson(dictionary);
    return json ? json->dump() : "{}";
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// The unlock screen's flow. While it is presented, alerts, sheets and HUDs
// raised elsewhere wait (its own, on its views, show); when it goes they
// show, unless the session went first. A flow dismissed while another one
// covers it does not disappear again: it releases when it is let go.
class QVLockFlow : public QVNavigationController {
public:
    using QVNavigationController::QVNavigationController;
    ~QVLockFlow() override { release(); }

    void viewDidDisappear(bool animated) override {
        QVNavigationController::viewDidDisappear(animated);
        if (isBeingDismissed()) release();
    }

private:
    void release() const {
        if (auto view = viewIfLoaded()) ui::OverlayHold::release(*view);
    }
};

} // namespace

std::shared_ptr<QVAppDelegate> QVAppDelegate::create() { return std::shared_ptr<QVAppDelegate>(new QVAppDelegate); }

std::shared_ptr<QVAppDelegate> QVAppDelegate::getInstance() {
    return std::dynamic_pointer_cast<QVAppDelegate>(ui::Application::shared().delegate());
}

std::shared_ptr<QVNavigationController> QVAppDelegate::getNavigationController() const {
    return window_ ? std::dynamic_pointer_cast<QVNavigationController>(window_->rootViewController()) : nullptr;
}

std::shared_ptr<QVMainController> QVAppDelegate::getMainController() const {
    auto nav = getNavigationController();
    if (!nav || nav->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<QVMainController>(nav->viewControllers().front());
}

std::shared_ptr<ui::ViewController> QVAppDelegate::topMostPresentedController() const {
    auto top = window_ ? window_->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

// Launch ---------------------------------------------------------------------------

bool QVAppDelegate::didFinishLaunching(ui::Application& app, const base::Dictionary& options) {
    (void)app, (void)options;
    QVLog::configOutput(1, 2);
    QVLog::info("applicationDidFinishLaunching");
    QVUrlManager::setHost(kProductionHost);
    registerRemoteNotification();
    startPushClient();
    installUncaughtExceptionHandler();
    initialize();
    QVNotificationHelper::addObserver(shared_from_this(), &QVAppDelegate::onUserLogout, QVNotificationName::user_logout);
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    chooseStartViewController();
    window_->makeKeyAndVisible();
    QVShareManager::sharedManager()->qv_registerThirdShareSDK();
    return true;
}

void QVAppDelegate::registerRemoteNotification() {
    ui::Application::shared().registerForRemoteNotifications(kRemoteNotificationTypes);
}

std::string QVAppDelegate::pushCredentialSet(std::int64_t hostType) {
    return hostType == kProductionHost ? "/push/production" : "/push/test";
}

void QVAppDelegate::startPushClient() {
    const std::string set = pushCredentialSet(QVUrlManager::getHost());
    const auto& settings = base::AppSettings::shared();
    sdk::PushClient::shared().start(settings.text(set + "/appId"), settings.text(set + "/appKey"),
                                    settings.text(set + "/appSecret"), weak_from_this());
}

void QVAppDelegate::installUncaughtExceptionHandler() {
    ui::Application::setUncaughtExceptionHandler([](const ui::UncaughtException& exception) {
        std::string stack;
        for (const auto& frame : exception.callStack) stack += frame + "\n";
        ui::SystemLog::write(fmt::format("异常类型:{}\r\n崩溃原因:{}\r\n用户信息:{}\r\n当前调用栈信息:{}\r\n", exception.name,
                                         exception.reason, describe(exception.userInfo), stack));
    });
}

void QVAppDelegate::initialize() {
    transport_ = std::make_shared<QVHttpProxy>(QVUrlManager::getHost() == kProductionHost);
    protocol_ = XRProtocol::create(transport_);
    BRQStatistics::initialize(protocol_);
    service_ = BRQService::create(protocol_);
    investModel_ = QVInvestModel::create(service_);
    userModel_ = QVUserModel::create(service_);
    configModel_ = QVConfigModel::create(service_);
    // The models exist before the first status report.
    transport_->startMonitor([](std::int64_t status) {
        QVNotificationHelper::notify(QVNotificationName::network_status_changed, base::Number::of(status));
        if (status == 1 || status == 2) BRQStatistics::sendAppInfo();
    });
}

void QVAppDelegate::chooseStartViewController() {
    auto main = std::make_shared<QVMainController>();
    window_->setRootViewController(std::make_shared<QVNavigationController>(main));
}

// Life cycle -------------------------------------------------------------------------

void QVAppDelegate::willResignActive(ui::Application& app) {
    QVLog::info("applicationWillResignActive");
    app.endEditing();
    QVSettings::handleEnterBackground();
    // Nobody may find the account open in a window left alone past the
    // delay: the rule applies then, before anyone comes back. The delay is
    // real time, which goes on while the machine sleeps and the run loop's
    // timers do not, so the away time is looked at in short steps.
    std::weak_ptr<QVAppDelegate> weak = weak_from_this();
    awayCheck_.start(kAwayCheckStep, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (ui::Application::shared().state() == ui::ApplicationState::active) {
            self->awayCheck_.stop();
        } else if (!QVSettings::isEnterBackgroundTimein()) {
            self->awayCheck_.stop();
            self->applyReturnRule();
        }
    });
}

void QVAppDelegate::didEnterBackground(ui::Application& app) {
    (void)app;
    QVLog::info("applicationDidEnterBackground");
}

void QVAppDelegate::willEnterForeground(ui::Application& app) {
    (void)app;
    QVLog::info("applicationWillEnterForeground");
}

void QVAppDelegate::willTerminate(ui::Application& app) {
    (void)app;
    QVLog::info("applicationWillTerminate");
}

void QVAppDelegate::didBecomeActive(ui::Application& app) {
    awayCheck_.stop();
    app.setIconBadgeNumber(0);
    QVLog::info("applicationDidBecomeActive");
    applyReturnRule();
}

void QVAppDelegate::applyReturnRule() {
    if (QVSettings::shouldShowPatternLockView()) {
        // Whoever cannot be asked for the pattern must not find the account open.
        if (!showPatternLock() && userModel_ && userModel_->isLogin()) userModel_->logout();
        return;
    }
    if (QVSettings::isEnterBackgroundTimein()) return;
    if (userModel_ && userModel_->isLogin()) {
        QVOverlays::closeAll();
        userModel_->logout();
    }
}

bool QVAppDelegate::isAskingForPattern() const {
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(lockFlow_.lock());
    auto lock = lockScreen_.lock();
    return flow && lock && flow->presentingViewController() && topMostPresentedController() == flow &&
           flow->topViewController() == lock;
}

bool QVAppDelegate::showPatternLock() {
    // Asking already only while the unlock screen itself is in front: over
    // anything else (a screen pushed on the lock's flow, a flow presented
    // over it) a new one is shown.
    if (isAskingForPattern()) return true;
    auto lock = QVPatternLockFactory::makeUnlockController(window_);
    auto flow = lock ? std::make_shared<QVLockFlow>(lock) : nullptr;
    // Held before everything closes, so that an offer that must be answered
    // waits for the lock to be passed.
    if (flow) ui::OverlayHold::hold(flow->view());
    QVOverlays::closeAll();
    auto top = topMostPresentedController();
    if (!flow || !top) {
        QVLog::warning("The unlock screen cannot be made");
        if (flow) ui::OverlayHold::release(*flow->view());
        return false;
    }
    top->presentViewController(flow, false);
    if (top->presentedViewController() != flow) {
        QVLog::warning("The unlock screen cannot be shown");
        ui::OverlayHold::release(*flow->view());
        return false;
    }
    lockFlow_ = flow;
    lockScreen_ = lock;
    return true;
}

void QVAppDelegate::onUserLogout(const base::Notification& notification) {
    // What waits for the unlock screen to go goes with the session.
    ui::OverlayHold::drop();
    auto nav = getNavigationController();
    if (!nav) return;
    // Another user logs in from the flow in front: that flow alone comes
    // back, straight over the tab shell.
    const bool anotherLogin = base::valueFor(notification.userInfo, QVNotificationKey::another_login).toBool();
    auto front = anotherLogin ? topMostPresentedController() : nullptr;
    // At once, not animated: a flow presented next (the kick-out's login,
    // the flow in front) must find nothing in its way.
    if (nav->presentedViewController()) nav->dismissViewController(false);
    nav->popToRootViewController(false);
    // The person who logged out from the page in front stays on it.
    const bool pageStays = base::valueFor(notification.userInfo, QVNotificationKey::page_stays).toBool();
    if (auto main = getMainController(); main && !pageStays) main->showTab(QVMainController::kHomeTab);
    if (front && front != nav) nav->presentViewController(front, false);
}

// URLs and extensions --------------------------------------------------------------------

bool QVAppDelegate::handleOpenURL(ui::Application& app, const std::string& url) {
    // Whether a social client took the URL, as the share manager answers.
    return QVShareManager::sharedManager()->qv_application(app, url);
}

bool QVAppDelegate::openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication) {
    return QVShareManager::sharedManager()->qv_application(app, url, sourceApplication);
}

bool QVAppDelegate::shouldAllowExtensionPointIdentifier(ui::Application& app, const std::string& identifier) {
    (void)app, (void)identifier;
    return false;
}

// Remote notifications and the push client ----------------------------------------------------

std::string QVAppDelegate::deviceTokenDescription(const std::vector<std::uint8_t>& token) {
    std::string text = "<";
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (i > 0 && i % 4 == 0) text += ' ';
        text += fmt::format("{:02x}", token[i]);
    }
    return text + ">";
}

std::string QVAppDelegate::deviceTokenText(std::string_view description) {
    while (!description.empty() && description.front() == '<') description.remove_prefix(1);
    while (!description.empty() && description.back() == '>') description.remove_suffix(1);
    std::string token;
    for (char c : description)
        if (!std::isspace(static_cast<unsigned char>(c))) token += c;
    return token;
}

void QVAppDelegate::didRegisterForRemoteNotifications(ui::Application& app,
                                                      const std::vector<std::uint8_t>& deviceToken) {
    (void)app;
    const std::string token = deviceTokenText(deviceTokenDescription(deviceToken));
    if (userModel_) userModel_->setGeTuiToken(token);
    QVLog::info("[DeviceToken Success]:%s", token);
    sdk::PushClient::shared().registerDeviceToken(token);
}

void QVAppDelegate::performFetch(ui::Application& app, ui::FetchCompletionHandler completion) {
    (void)app;
    sdk::PushClient::shared().resume();
    if (completion) completion(ui::BackgroundFetchResult::newData);
}

void QVAppDelegate::didReceiveRemoteNotification(ui::Application& app, const base::Dictionary& userInfo,
                                                 ui::FetchCompletionHandler completion) {
    (void)app;
    if (!sdk::PushClient::shared().setTags(split("个推,推送,iOS", ','))) {
        auto alert = std::make_shared<ui::AlertView>("Failed", "设置失败", std::weak_ptr<ui::AlertViewDelegate>{},
                                                     "OK");
        alert->show();
    }
    QVLog::info("[Receive RemoteNotification - Background Fetch]:%s", describe(userInfo));
    if (completion) completion(ui::BackgroundFetchResult::newData);
}

void QVAppDelegate::pushClientDidRegister(const std::string& clientId) {
    QVLog::info("[Push RegisterClient]:%s", clientId);
}

void QVAppDelegate::pushClientDidFail(const std::string& error) { QVLog::info("[Push Error]:%s", error); }

std::string QVAppDelegate::payloadLine(const std::optional<std::vector<std::uint8_t>>& payload,
                                       const std::string& taskId, const std::string& messageId, bool offline) {
    std::string text = "(null)"; // no payload, or one that is not UTF-8 text
    if (payload) {
        std::string bytes(payload->begin(), payload->end());
        if (base::Utf16::isValidUtf8(bytes)) text = std::move(bytes);
    }
    return fmt::format("taskId={},messageId:{},payloadMsg:{}{}", taskId, messageId, text, offline ? "<离线消息>" : "");
}

void QVAppDelegate::pushClientDidReceivePayload(const std::optional<std::vector<std::uint8_t>>& payload,
                                                const std::string& taskId, const std::string& messageId,
                                                bool offline, const std::string& appId) {
    (void)appId;
    QVLog::info("%s", payloadLine(payload, taskId, messageId, offline));
    sdk::PushClient::shared().sendFeedback(kPushFeedbackAction, taskId, messageId);
}
