#pragma once

#include "platform/ui/Url.h"

#include <chrono>
#include <optional>
#include <string>

namespace ui {

// A request of a page: its address as text, and how long its loader may
// wait for it before giving up (zero: the loader's own bound).
struct UrlRequest {
    std::string url;
    std::chrono::milliseconds timeoutInterval{0};

    // The parsed address; nullopt when it is no URL.
    std::optional<Url> parsedUrl() const { return Url::parse(url); }
    // The lower-case scheme, or the empty text when the address is no URL.
    std::string scheme() const {
        auto parsed = parsedUrl();
        return parsed ? parsed->scheme : std::string{};
    }
    bool operator==(const UrlRequest&) const = default;
};

} // namespace ui
