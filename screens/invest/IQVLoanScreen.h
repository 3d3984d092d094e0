#pragma once

#include "shell/IQVInvestConfirmScreen.h"

#include <cstdint>

// A screen that shows one loan, given its id before it is shown (the
// product detail, opened from the home page, the product lists and the own
// investments), and marked 1 when the own investments opened it.
class IQVLoanScreen {
public:
    // The detail hands the same mark on to the investment confirmation.
    static constexpr std::int64_t kPushFromMyInvest = IQVInvestConfirmScreen::kPushFromMyInvest;

    virtual ~IQVLoanScreen() = default;
    virtual void setLoanId(std::int32_t loanId) = 0;
    virtual void setPushFrom(std::int64_t pushFrom) = 0;
};
