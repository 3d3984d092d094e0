#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

class Application;

// What a background fetch or a remote notification brought, told to the
// system through the completion handler.
enum class BackgroundFetchResult { newData = 0, noData = 1, failed = 2 };
using FetchCompletionHandler = std::function<void(BackgroundFetchResult)>;

// What the application tells the app's own delegate, in the platform's
// order. Every method has a default that does nothing.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunching(Application& app, const base::Dictionary& options) {
        (void)app, (void)options;
        return true;
    }
    virtual void willResignActive(Application& app) { (void)app; }
    virtual void didEnterBackground(Application& app) { (void)app; }
    virtual void willEnterForeground(Application& app) { (void)app; }
    virtual void didBecomeActive(Application& app) { (void)app; }
    virtual void willTerminate(Application& app) { (void)app; }
    virtual void didReceiveMemoryWarning(Application& app) { (void)app; }

    // A URL with which another app returns; the default hands it to
    // handleOpenURL.
    virtual bool openURL(Application& app, const std::string& url, const std::string& sourceApplication) {
        (void)sourceApplication;
        return handleOpenURL(app, url);
    }
    virtual bool handleOpenURL(Application& app, const std::string& url) {
        (void)app, (void)url;
        return false;
    }

    // Whether the app lets extensions of that kind (another app's keyboard)
    // into it; the default allows them.
    virtual bool shouldAllowExtensionPointIdentifier(Application& app, const std::string& identifier) {
        (void)app, (void)identifier;
        return true;
    }

    virtual void didRegisterForRemoteNotifications(Application& app, const std::vector<std::uint8_t>& deviceToken) {
        (void)app, (void)deviceToken;
    }
    virtual void didFailToRegisterForRemoteNotifications(Application& app, const std::string& error) {
        (void)app, (void)error;
    }
    virtual void didReceiveRemoteNotification(Application& app, const base::Dictionary& userInfo) {
        (void)app, (void)userInfo;
    }
    // A remote notification that may start work in the background; the
    // delegate calls the handler once when done. The default hands the
    // notification to the method above and answers no data.
    virtual void didReceiveRemoteNotification(Application& app, const base::Dictionary& userInfo,
                                              FetchCompletionHandler completion) {
        didReceiveRemoteNotification(app, userInfo);
        if (completion) completion(BackgroundFetchResult::noData);
    }
    // The system gives the app a moment in the background to fetch; the
    // delegate calls the handler once when done. The default answers no data.
    virtual void performFetch(Application& app, FetchCompletionHandler completion) {
        (void)app;
        if (completion) completion(BackgroundFetchResult::noData);
    }
};

} // namespace ui
