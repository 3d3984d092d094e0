#include "core/foundation/stats/QVStatsEvent.h"

#include "core/foundation/stats/QVStatsRecordText.h"

#include <algorithm>

namespace {

// The params as one line of JSON with every blank and line break dropped,
// also those inside values.
std::string paramText(const nlohmann::json& param) {
    std::string text = param.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return text;
}

} // namespace

nlohmann::json QVStatsEvent::toDictionary() const {
    nlohmann::json body{
        {"sessId", sessId},       {"userId", userId},   {"timestamp", timestamp},
        {"pageId", pageId},       {"eventId", eventId}, {"controlId", controlId},
    };
    if (param) body["param"] = paramText(*param);
    return body;
}

std::string QVStatsEvent::toString() const { return QVStatsRecordText::describe(toDictionary()); }
