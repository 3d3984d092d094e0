/*
 * Header names are matched with strcasecmp in a linear scan over the ordered header list, so the
 * first header whose name matches wins.
 */
#include "platform/net/HttpRequest.h"

#include <strings.h>

namespace net {

void HttpRequest::setHeader(const std::string& name, const std::string& value) {
    for (auto& [key, existing] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            existing = value;
            return;
        }
    }
    // With no match, the header is appended and is sent last.
    headers.emplace_back(name, value);
}

std::string HttpRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    return {};
}

} // namespace net
