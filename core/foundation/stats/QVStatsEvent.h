#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

// One user-action record.
class QVStatsEvent {
public:
    // The only kind of event the app reports.
    static constexpr std::int32_t kUserAction = 4;

    std::string sessId;
    std::string userId; // empty before the first login
    std::uint64_t timestamp = 0; // milliseconds since 1970, at sending
    std::int32_t pageId = 0;
    std::int32_t eventId = kUserAction;
    std::int32_t controlId = 0;
    std::optional<nlohmann::json> param; // extra values, a JSON object

    // The upload body ("sendLoginDataLog"): no "messageId", no "sessionId";
    // "param" only when there are params, as their JSON text without any
    // line break or blank (blanks inside values included).
    nlohmann::json toDictionary() const;
    // For log lines only.
    std::string toString() const;
};
