/*
 * Turns a dictionary into pretty JSON text. A base dictionary is converted to JSON first; anything
 * that is not an object, holds a non-finite number or is rejected by the serializer gives nullopt.
 */
#include "core/foundation/NSDictionaryJSON.h"

#include "platform/base/ValueJson.h"

#include <cmath>

namespace {

bool hasNonFinite(const nlohmann::json& json) {
    // Recurses through arrays and objects, since a NaN or infinity at any depth has no JSON form.
    if (json.is_number_float()) return !std::isfinite(json.get<double>());
    if (json.is_structured())
        for (const auto& item : json)
            if (hasNonFinite(item)) return true;
    return false;
}

} // namespace

std::optional<std::string> NSDictionaryJSON::jsonToString(const nlohmann::json& dictionary) {
    if (!dictionary.is_object() || hasNonFinite(dictionary)) return std::nullopt;
    try {
        return dictionary.dump(2);
    } catch (const nlohmann::json::exception&) { // text that is not UTF-8
        return std::nullopt;
    }
}

std::optional<std::string> NSDictionaryJSON::jsonToString(const base::Dictionary& dictionary) {
    auto json = base::ValueJson::toJson(dictionary);
    if (!json) return std::nullopt;
    return jsonToString(*json);
}
