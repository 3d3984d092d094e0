#include "platform/net/FormEncoder.h"

#include <map>

namespace net {

std::string FormEncoder::escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string FormEncoder::encode(const nlohmann::json& fields) {
    if (!fields.is_object()) return {};
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : fields.items()) {
        std::string text;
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
