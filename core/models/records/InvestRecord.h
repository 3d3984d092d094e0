#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// One investment made in a loan by any investor.
class InvestRecord : public base::Object {
public:
    std::string investor;       // the investor's name as sent
    std::string createDateTime; // as sent
    std::string amount;         // as sent, every "元" removed
    std::int32_t loadId = 0;    // the loan the record belongs to
};
