#pragma once

#include "core/models/records/LoanDetail.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// One investment of the logged-in user.
class InvestInfo : public base::Object {
public:
    InvestInfo();

    // The loan invested in; never null.
    const std::shared_ptr<LoanDetail>& loanInfo() const { return loanInfo_; }
    // Null puts a fresh empty record in its place.
    void setLoanInfo(std::shared_ptr<LoanDetail> info);

    std::int32_t investId = 0;
    double investAmount = 0.0;
    std::string investDate;
    std::string endDate;
    double netIncome = 0.0;
    double nextAmount = 0.0;
    double repayedAmount = 0.0;
    std::string productType;
    std::string nextRepayDate;

private:
    std::shared_ptr<LoanDetail> loanInfo_;
};
