#pragma once

#include <cstdint>

// Amounts in yuan arrive as doubles; amounts that are compared, subtracted
// or bounded are computed in whole cents. A double read from a decimal text
// of up to two decimals converts back to exactly those cents for every amount
// below about 10^13 yuan.
class Money {
public:
    // `yuan` in cents, rounded half away from zero; NaN gives 0 and amounts
    // beyond the 64-bit range saturate.
    static std::int64_t cents(double yuan);
};
