#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace net {

// "application/x-www-form-urlencoded" bodies: the members of a JSON object
// as key=value pairs sorted by key, joined by "&". Texts are written as they
// are, numbers and flags in their JSON form, null as the empty text; every
// byte but the unreserved characters is percent-escaped.
class FormEncoder {
public:
    static std::string encode(const nlohmann::json& fields);
    static std::string escape(std::string_view text);
};

} // namespace net
