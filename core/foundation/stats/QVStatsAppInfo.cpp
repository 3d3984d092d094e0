/*
 * Builds the upload body of the app-information record, mixing its fields with fixed brand, OS and
 * channel values and an empty "ip", and renders the same body as log text.
 */
#include "core/foundation/stats/QVStatsAppInfo.h"

#include "core/foundation/stats/QVStatsRecordText.h"

nlohmann::json QVStatsAppInfo::toDictionary() const {
    return nlohmann::json{
        {"sessId", sessId},
        {"imei", uuid},
        {"brand", "Apple"},
        {"model", model},
        {"os", "iOS"},
        {"osVer", osVer},
        {"ip", ""},
        {"root", root},
        {"appVer", appVer},
        {"channel", "AppStore"},
        {"timestamp", timestamp},
        {"netType", netType},
        {"sim", opType},
    };
}

std::string QVStatsAppInfo::toString() const { return QVStatsRecordText::describe(toDictionary()); }
