#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// A loan product as the lists show it; also the base part of every
// LoanDetail. Amounts are in yuan.
class LoanInfo : public base::Object {
public:
    std::int32_t loanId = 0;
    std::string title;
    double progress = 0.0;   // share of the loan amount raised, 0 to 100
    std::string progressStr; // progress as "%.1f%%", where the reply sets it
    double interest = 0.0;   // annual interest rate
    std::int32_t startAmount = 0;
    std::int32_t classify = 0; // 1: only for users who have not invested yet
    std::int32_t termCount = 0;
    std::string term; // the unit that follows termCount
    std::string statusName;
    std::int32_t type = 0;
    std::int64_t redEnvelopeTypes = 0; // bits of RedEnvelopeTypes usable on this loan
    double salesRate = 0.0;

    // 301 not open yet, 300 open, 500 closed. A loan raised in full
    // (progress exactly 100) is closed: reading the status then stores 500,
    // which stays when progress is later set lower.
    std::int32_t status() const;
    void setStatus(std::int32_t status) { status_ = status; }

    // Takes over `type` and `salesRate` of `other` when it is a record of the
    // same loan; does nothing otherwise.
    void merge(const std::shared_ptr<const LoanInfo>& other);

private:
    mutable std::int32_t status_ = 0;
};
