#pragma once

#include "platform/base/Value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// A dictionary as the pretty-printed JSON text of a request body (line
// breaks, two-space indentation), UTF-8. nullopt when it has no JSON form
// (text that is not UTF-8, a record, a number that is not finite).
class NSDictionaryJSON {
public:
    static std::optional<std::string> jsonToString(const nlohmann::json& dictionary);
    static std::optional<std::string> jsonToString(const base::Dictionary& dictionary);
};
