#pragma once

#include "platform/ui/UrlOpener.h"

#include <functional>
#include <string>

namespace desktop {

// The kit's opener of addresses outside the app on the desktop: web
// addresses (http and https) go to the desktop's browser; every other scheme
// (the dialler, the store, files, scripts) is refused. What opens an address
// can be replaced (tests); by default it is Qt's desktop services.
class UrlBrowser : public ui::UrlOpener {
public:
    using Open = std::function<bool(const std::string& url)>;

    explicit UrlBrowser(Open open = {});

    bool canOpen(const std::string& url) const override;
    bool open(const std::string& url) override;

    // Makes a browser opener the application's.
    static void install(Open open = {});

private:
    Open open_;
};

} // namespace desktop
