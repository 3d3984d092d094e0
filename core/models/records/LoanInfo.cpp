/*
 * Derives the closed status from full progress and merges list fields of the same loan.
 */
#include "core/models/records/LoanInfo.h"

std::int32_t LoanInfo::status() const {
    // The check is exact, so a progress of 99.95 does not close the loan.
    if (progress == 100.0) status_ = 500;
    return status_;
}

void LoanInfo::merge(const std::shared_ptr<const LoanInfo>& other) {
    if (!other || other->loanId != loanId) return;
    type = other->type;
    salesRate = other->salesRate;
}
