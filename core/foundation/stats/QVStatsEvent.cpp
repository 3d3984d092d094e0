#include "core/foundation/stats/QVStatsEvent.h"

#include "core/foundation/NSDictionaryJSON.h"
#include "core/foundation/stats/QVStatsRecordText.h"

#include <algorithm>

namespace {

// The params as one line of JSON with every blank and line break dropped,
// also those inside values; none when they have no JSON form.
std::optional<std::string> paramText(const nlohmann::json& param) {
    auto text = NSDictionaryJSON::jsonToString(param);
    if (text) std::erase_if(*text, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return text;
}

} // namespace

nlohmann::json QVStatsEvent::toDictionary() const {
    nlohmann::json body{
        {"sessId", sessId},       {"userId", userId},   {"timestamp", timestamp},
        {"pageId", pageId},       {"eventId", eventId}, {"controlId", controlId},
    };
    if (param) {
        if (auto text = paramText(*param)) body["param"] = std::move(*text);
    }
    return body;
}

std::string QVStatsEvent::toString() const { return QVStatsRecordText::describe(toDictionary()); }
