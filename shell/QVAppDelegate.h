#pragma once

#include "platform/base/RunLoop.h"
#include "platform/sdk/PushClientDelegate.h"
#include "platform/ui/ApplicationDelegate.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BRQService;
class QVConfigModel;
class QVHttpProxy;
class QVInvestModel;
class QVMainController;
class QVNavigationController;
class QVUserModel;
class XRProtocol;

namespace base {
struct Notification;
}
namespace ui {
class ViewController;
class Window;
} // namespace ui

// The root of the app's object graph and the application's delegate: it
// configures logging and the server host, starts the push client, makes
// the core objects and the window with the tab shell, and answers the
// application's life cycle (the pattern lock or the logout on return from
// the background), the push client's callbacks and the URLs by which other
// apps return. Screens reach the models through it. Main thread only.
//
// The application holds its delegate weakly: whoever runs the application
// (the entry point, a test) keeps the delegate alive.
class QVAppDelegate : public ui::ApplicationDelegate,
                      public sdk::PushClientDelegate,
                      public std::enable_shared_from_this<QVAppDelegate> {
public:
    static std::shared_ptr<QVAppDelegate> create();
    // The application's delegate (null before one is set).
    static std::shared_ptr<QVAppDelegate> getInstance();

    const std::shared_ptr<BRQService>& getService() const { return service_; }
    const std::shared_ptr<QVUserModel>& getUserModel() const { return userModel_; }
    const std::shared_ptr<QVInvestModel>& getInvestModel() const { return investModel_; }
    const std::shared_ptr<QVConfigModel>& getConfigModel() const { return configModel_; }
    const std::shared_ptr<QVHttpProxy>& getTransport() const { return transport_; }
    const std::shared_ptr<XRProtocol>& getProtocol() const { return protocol_; }
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    // The window's root navigation controller, and the tab shell in it.
    std::shared_ptr<QVNavigationController> getNavigationController() const;
    std::shared_ptr<QVMainController> getMainController() const;
    // The controller at the end of the window's chain of presentations (the
    // root when nothing is presented): where a flow that must be seen now is
    // presented from.
    std::shared_ptr<ui::ViewController> topMostPresentedController() const;

    // Makes the core objects, in this order: transport, protocol,
    // statistics, facade, the three models, then starts the network monitor.
    void initialize();
    // The tab shell inside the root navigation controller, as the window's root.
    void chooseStartViewController();
    void registerRemoteNotification();

    // The application's life cycle.
    bool didFinishLaunching(ui::Application& app, const base::Dictionary& options) override;
    void willResignActive(ui::Application& app) override;
    void didEnterBackground(ui::Application& app) override;
    void willEnterForeground(ui::Application& app) override;
    void didBecomeActive(ui::Application& app) override;
    void willTerminate(ui::Application& app) override;
    bool handleOpenURL(ui::Application& app, const std::string& url) override;
    bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication) override;
    bool shouldAllowExtensionPointIdentifier(ui::Application& app, const std::string& identifier) override;
    void didRegisterForRemoteNotifications(ui::Application& app, const std::vector<std::uint8_t>& deviceToken) override;
    void performFetch(ui::Application& app, ui::FetchCompletionHandler completion) override;
    void didReceiveRemoteNotification(ui::Application& app, const base::Dictionary& userInfo,
                                      ui::FetchCompletionHandler completion) override;

    // The push client's callbacks.
    void pushClientDidRegister(const std::string& clientId) override;
    void pushClientDidFail(const std::string& error) override;
    void pushClientDidReceivePayload(const std::optional<std::vector<std::uint8_t>>& payload,
                                     const std::string& taskId, const std::string& messageId, bool offline,
                                     const std::string& appId) override;

    // The settings of the push credentials for a host type: the production
    // set for the production host (4), the test set for every other.
    static std::string pushCredentialSet(std::int64_t hostType);
    // The description of a device token ("<ab12cd34 ef56...>") as the bare
    // run of its hexadecimal digits.
    static std::string deviceTokenText(std::string_view description);
    // The description the platform gives a token: "<" groups of four bytes
    // in lower-case hex, separated by blanks ">".
    static std::string deviceTokenDescription(const std::vector<std::uint8_t>& token);
    // The log line of a push payload.
    static std::string payloadLine(const std::optional<std::vector<std::uint8_t>>& payload, const std::string& taskId,
                                   const std::string& messageId, bool offline);

    static constexpr std::int32_t kPushFeedbackAction = 90001;
    static constexpr unsigned kRemoteNotificationTypes = 7; // badge, sound, alert

private:
    QVAppDelegate() = default;

    void startPushClient();
    static void installUncaughtExceptionHandler();
    // The rule on return, from the time noted on resigning: after the lock
    // delay the unlock screen, or the logout when it cannot be asked for.
    void applyReturnRule();
    // The unlock screen over whatever is on screen, the front-most thing:
    // what was open above the screens closes first. False when it cannot be
    // shown.
    bool showPatternLock();
    // The unlock screen shown last is the top-most screen.
    bool isAskingForPattern() const;
    // Every way out of a session ends here, on the logout notice: the root
    // stack back to the tab shell, every presented flow dismissed, the home
    // tab in front. When another user logs in from the flow in front, that
    // flow is presented again over the tab shell.
    void onUserLogout(const base::Notification& notification);

    std::shared_ptr<QVHttpProxy> transport_;
    std::shared_ptr<XRProtocol> protocol_;
    std::shared_ptr<BRQService> service_;
    std::shared_ptr<QVInvestModel> investModel_;
    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<QVConfigModel> configModel_;
    std::shared_ptr<ui::Window> window_;
    std::weak_ptr<ui::ViewController> lockFlow_;
    std::weak_ptr<ui::ViewController> lockScreen_;
    // From resigning active until the app is active again or the return
    // rule applied: the rule applies at most one step after the delay has
    // passed in real time, with nobody back (a window left without the
    // focus, also across a sleep of the machine).
    static constexpr std::chrono::seconds kAwayCheckStep{5};
    base::RepeatingTimer awayCheck_;
};
