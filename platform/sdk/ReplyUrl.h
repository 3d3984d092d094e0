#pragma once

#include <map>
#include <optional>
#include <string>

namespace sdk {

// The returning URLs with which the social apps' stand-ins answer: an
// app's own scheme, a host naming the kind of reply and the reply's values
// in the query.
struct ReplyUrl {
    std::string scheme;
    std::string host;
    std::map<std::string, std::string> values;

    std::string text() const;
    // Nullopt when the text is no URL or a value is not well escaped.
    static std::optional<ReplyUrl> parse(const std::string& url);

    std::string value(const std::string& key) const;
    int number(const std::string& key, int fallback = 0) const;
};

} // namespace sdk
