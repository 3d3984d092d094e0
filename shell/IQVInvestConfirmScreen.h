#pragma once

#include <cstdint>

// The investment confirmation as the product detail sees it: the loan, the
// amount that passed the detail's checks (whole yuan, given in cents) and,
// only when the detail was opened from the own investments, the opening
// mark 1. The detail sets them in the segue's preparation, before the
// screen loads. The screen is the scene "invest"/"invest_confirm", the
// destination of the detail's segue "sugue_invest_confirm".
class IQVInvestConfirmScreen {
public:
    // The opening mark: the detail was opened from the own investments.
    static constexpr std::int64_t kPushFromMyInvest = 1;

    virtual ~IQVInvestConfirmScreen() = default;
    virtual void setLoanId(std::int32_t loanId) = 0;
    virtual void setInvestAmount(std::int64_t cents) = 0;
    virtual void setPushFrom(std::int64_t pushFrom) = 0;
};
