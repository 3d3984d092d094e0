#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class Application;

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

    virtual void didRegisterForRemoteNotifications(Application& app, const std::vector<std::uint8_t>& deviceToken) {
        (void)app, (void)deviceToken;
    }
    virtual void didFailToRegisterForRemoteNotifications(Application& app, const std::string& error) {
        (void)app, (void)error;
    }
    virtual void didReceiveRemoteNotification(Application& app, const base::Dictionary& userInfo) {
        (void)app, (void)userInfo;
    }
};

} // namespace ui
