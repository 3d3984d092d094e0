#pragma once

#include "platform/base/Object.h"

#include <cstdint>

// The asset figures of the user's account, in yuan.
class AssetInfo : public base::Object {
public:
    double totalInterest = 0.0;
    double totalAsset = 0.0;
    double balance = 0.0; // available balance
    double totalInvestment = 0.0;
    double totalBorrowings = 0.0;
    double frozen = 0.0;
    double tobeReceivedPrincipal = 0.0;
    double tobeReceivedInterest = 0.0;
    double tobeReceivedEarningsOfRedEnvelope = 0.0;
    double tobeRepay = 0.0;
    double loanedAmount = 0.0;

    std::int64_t balanceCents() const;
};
