#pragma once

#include "platform/ui/UrlOpener.h"

#include <functional>
#include <string>

namespace desktop {

// The kit's opener of addresses outside the app on the desktop: web
// addresses (http and https) go to the desktop's browser, and a telephone
// number ("tel:" and digits) to the desktop's dialler when one is
// registered for "tel"; every other scheme (the store, files, scripts) is
// refused. What opens an address and what tells whether the desktop handles
// a scheme can be replaced (tests); by default they are Qt's desktop
// services and the desktop's MIME associations.
class UrlBrowser : public ui::UrlOpener {
public:
    using Open = std::function<bool(const std::string& url)>;
    using Handles = std::function<bool(const std::string& scheme)>;

    explicit UrlBrowser(Open open = {}, Handles handles = {});

    bool canOpen(const std::string& url) const override;
    bool open(const std::string& url) override;

    // Makes a browser opener the application's.
    static void install(Open open = {}, Handles handles = {});

private:
    Open open_;
    Handles handles_;
};

} // namespace desktop
