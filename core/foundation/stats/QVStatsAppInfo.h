#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// The app-information record: the device, the app and the network, sent each
// time the network becomes reachable.
class QVStatsAppInfo {
public:
    std::string sessId;
    std::string uuid; // the device's vendor identifier
    std::string model;
    std::string osVer;
    bool root = false;
    std::string appVer;
    std::uint64_t timestamp = 0; // milliseconds since 1970
    std::int32_t netType = 0;
    std::int32_t opType = 0; // the carrier code

    // The upload body ("sendDataLog"): no "messageId", no "sessionId".
    nlohmann::json toDictionary() const;
    // For log lines only.
    std::string toString() const;
};
