/*
 * Renders a record body as log text by walking its top-level entries in the JSON object's order,
 * which for nlohmann::json is sorted by key.
 */
#include "core/foundation/stats/QVStatsRecordText.h"

std::string QVStatsRecordText::describe(const nlohmann::json& body) {
    std::string text = "{";
    // A body that is not an object gives just "{}".
    if (body.is_object()) {
        for (const auto& [key, value] : body.items()) {
            text += key;
            text += " = ";
            if (value.is_string())
                text += value.get_ref<const std::string&>();
            else if (value.is_boolean())
                text += value.get<bool>() ? "1" : "0";
            else
                text += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            // Every entry is followed by ", ", the last one too: {"a":1} gives "{a = 1, }".
            text += ", ";
        }
    }
    text += "}";
    return text;
}
