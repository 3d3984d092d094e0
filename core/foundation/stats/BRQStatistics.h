#pragma once

#include "core/foundation/stats/QVStatsAction.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class IBRQStatisticsProtocol;

// The app's entry to the usage statistics. Main queue only.
class BRQStatistics {
public:
    // Sets the sender (the server protocol).
    static void initialize(std::shared_ptr<IBRQStatisticsProtocol> sender);
    // The user id of a successful login; later events carry it, also after a
    // logout.
    static void setUserID(std::optional<std::string> userID);

    // Builds and sends one app-information record.
    static void sendAppInfo();
    // Sends the app-information record when a network status report says the
    // network is reachable (1 cellular, 2 Wi-Fi); any other status sends
    // nothing.
    static void networkStatusChanged(std::int64_t status);

    // Builds and sends one event; `params` is a JSON object or none.
    static void sendEvent(std::int32_t event, std::int32_t page, std::int32_t control,
                          std::optional<nlohmann::json> params = std::nullopt);
    // A user action of the event table.
    static void sendEvent(const QVStatsAction& action, std::optional<nlohmann::json> params = std::nullopt);
};
