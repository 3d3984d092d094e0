#pragma once

#include "core/models/records/DebtInfo.h"
#include "platform/base/Object.h"

#include <memory>
#include <string>

// One of the user's debts with its trade figures, in yuan.
class DebtTradeInfo : public base::Object {
public:
    DebtTradeInfo();

    // Never null.
    const std::shared_ptr<DebtInfo>& debtInfo() const { return debtInfo_; }
    // Null puts a fresh empty record in its place.
    void setDebtInfo(std::shared_ptr<DebtInfo> info);

    std::string tradeDate;
    std::string investDate;
    double incomingPrincipal = 0.0; // still to be collected
    double incomingInterest = 0.0;
    double receivedPrincipal = 0.0; // collected so far
    double receivedInterest = 0.0;

private:
    std::shared_ptr<DebtInfo> debtInfo_;
};
