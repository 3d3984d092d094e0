#pragma once

#include "platform/base/Value.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace base {

// Converts between user-info values and JSON. Objects (records) and doubles
// that are not finite have no JSON form; JSON objects nested in arrays have
// no value form. Those conversions answer nullopt.
class ValueJson {
public:
    static std::optional<nlohmann::json> toJson(const Value& value);
    static std::optional<nlohmann::json> toJson(const Array& array);
    static std::optional<nlohmann::json> toJson(const Dictionary& dictionary);

    static std::optional<Value> toValue(const nlohmann::json& json);
    // A JSON object's members; nullopt for any other JSON.
    static std::optional<Dictionary> toDictionary(const nlohmann::json& json);
};

} // namespace base
