#pragma once

#include "tools/platform-sim/FixtureStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// The funds flow's period ("timetype" of "searchMoneyRecordList"), as the
// platform applies it: 0 the last week, 1 to 3 the last one to three
// months, up to and including the platform's today; 4 (and any other
// value) the whole list. The fixtures hold each record type's whole list;
// for a period the simulator gathers every page of the record type, keeps
// the entries made in the period and pages them again.
class FundsFlowPeriod {
public:
    static constexpr const char* command = "searchMoneyRecordList";
    static constexpr const char* listKey = "moneyRecordList";

    // The period's first day ("YYYY-MM-DD") for `today` ("YYYY-MM-DD"); none
    // for the whole list or a day that does not read as a date. A month back
    // from a day the shorter month lacks is that month's last day.
    static std::optional<std::string> firstDay(std::int64_t timeType, const std::string& today);

    // The reply for a request of a period, or none when the request asks
    // the whole list (the fixtures then answer it as they stand).
    static std::optional<nlohmann::json> reply(const FixtureStore& fixtures, const nlohmann::json& params,
                                               const std::string& today);
};

} // namespace sim
