#pragma once

#include <cstdint>

// A screen that shows one loan, given its id before it is shown (the
// product detail, opened from the home page and the product lists).
class IQVLoanScreen {
public:
    virtual ~IQVLoanScreen() = default;
    virtual void setLoanId(std::int32_t loanId) = 0;
};
