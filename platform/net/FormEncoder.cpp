/*
 * Builds a form body from a JSON object's members, sorted through a std::map and percent-escaped;
 * anything other than an object yields the empty text.
 */
#include "platform/net/FormEncoder.h"

#include "platform/base/PercentEncoding.h"

#include <map>

namespace net {

std::string FormEncoder::escape(std::string_view text) { return base::percentEncode(text); }

std::string FormEncoder::encode(const nlohmann::json& fields) {
    if (!fields.is_object()) return {};
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : fields.items()) {
        std::string text;
        // A text member gives its raw characters, without JSON quotes; a null member stays empty.
        if (value.is_string()) text = value.get<std::string>();
        else if (!value.is_null()) text = value.dump();
        sorted.emplace(key, std::move(text));
    }
    std::string body;
    for (const auto& [key, value] : sorted) {
        if (!body.empty()) body.push_back('&');
        body += escape(key);
        body.push_back('=');
        body += escape(value);
    }
    return body;
}

} // namespace net
