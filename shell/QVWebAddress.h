#pragma once

#include "platform/ui/Url.h"

#include <string_view>

// Server addresses that screens open (banner links, document paths,
// payment and agreement pages) are web addresses only: http or https with a host. Any other
// scheme (a local file, script, the app's own outcome scheme) is refused.
class QVWebAddress {
public:
    QVWebAddress() = delete;

    static bool isAllowed(std::string_view address) {
        const auto url = ui::Url::parse(address);
        return url && url->isHttpOrHttps() && !url->host.empty();
    }
};
