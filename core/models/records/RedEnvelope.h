#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// A red envelope of the user, or one usable for an investment.
class RedEnvelope : public base::Object {
public:
    std::optional<std::string> redId; // as sent; only the usable list carries it
    std::string name;
    double amount = 0.0; // its value, in yuan
    std::string receiveDate;
    std::string beginDate;
    std::string endDate;
    double requirement = 0.0; // amount condition for its use
    std::string usageRange;
    std::int64_t type = 0; // one of the RedEnvelopeTypes bits; 0 unknown
    std::string status;    // as sent

    std::int64_t amountCents() const;
    std::int64_t requirementCents() const;
};
