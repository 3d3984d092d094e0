#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The log form of a statistics record body: "{key = value, ...}", texts
// without quotes, flags as 1 and 0.
class QVStatsRecordText {
public:
    static std::string describe(const nlohmann::json& body);
};
