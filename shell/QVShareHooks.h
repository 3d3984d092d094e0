#pragma once

#include <functional>
#include <string>

// Where the application delegate reaches the share manager: registering the
// social-network clients at launch and handing over the URLs by which their
// apps return. The app fills the hooks at start from the share manager; an
// empty hook does nothing.
class QVShareHooks {
public:
    using Register = std::function<void()>;
    using HandleOpenURL = std::function<bool(const std::string& url)>;
    using OpenURL = std::function<bool(const std::string& url, const std::string& sourceApplication)>;

    QVShareHooks() = delete;

    static void set(Register registerClients, HandleOpenURL handleOpenURL, OpenURL openURL);

    static void registerThirdShareSDK();
    static bool handleOpenURL(const std::string& url);
    static bool openURL(const std::string& url, const std::string& sourceApplication);
};
