#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// One entry of the account's funds flow.
class FundsFlow : public base::Object {
public:
    std::int32_t type = 0; // record type code
    std::string typeName;
    std::string target;    // the loan's title
    std::string tradeDate; // date only
    double tradeAmount = 0.0;

    std::int64_t tradeAmountCents() const;
};
