/*
 * Keeps the base loan record non-null, gives amounts in cents through Money::cents and refreshes a
 * loan from a newer record.
 */
#include "core/models/records/LoanDetail.h"

#include "core/models/records/Money.h"

LoanDetail::LoanDetail() : baseInfo_(std::make_shared<LoanInfo>()) {}

void LoanDetail::setBaseInfo(std::shared_ptr<LoanInfo> info) {
    baseInfo_ = info ? std::move(info) : std::make_shared<LoanInfo>();
}

std::int64_t LoanDetail::totalAmountCents() const { return Money::cents(totalAmount); }
std::int64_t LoanDetail::subjectAmountCents() const { return Money::cents(subjectAmount); }
std::int64_t LoanDetail::maxInvestLimitCents() const { return Money::cents(maxInvestLimit); }

void LoanDetail::merge(const std::shared_ptr<const LoanDetail>& other) {
    // A null record or a different loanId leaves this one untouched. Otherwise only repayType
    // changes here, plus the base's type and salesRate.
    if (!other || other->baseInfo()->loanId != baseInfo_->loanId) return;
    repayType = other->repayType;
    baseInfo_->merge(other->baseInfo());
}
