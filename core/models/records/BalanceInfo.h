#pragma once

#include "platform/base/Object.h"

#include <cstdint>

// The account balance, in yuan.
class BalanceInfo : public base::Object {
public:
    double acctBalance = 0.0; // account balance
    double frzBalance = 0.0;  // frozen
    double avaiBalance = 0.0; // available

    std::int64_t avaiBalanceCents() const;
};
