#pragma once

#include "platform/base/Object.h"

#include <cstdint>

// The server's debt-transfer settings.
class SystemConfigs : public base::Object {
public:
    double transferFee = 0.0;     // percent of the sale price
    double maxFee = 0.0;
    double minFee = 0.0;
    double maxDiscountRate = 0.0; // highest sale price, percent of the debt's value
    double minDiscountRate = 0.0; // lowest sale price, percent of the debt's value
    std::int32_t minDaysAfterBought = 0;
    std::int32_t minDaysBeforeEndRepay = 0;
    std::int64_t beginInvestAmount = 0;    // smallest purchase amount
    std::int64_t increaseInvestAmount = 0; // step of purchase amounts
};
