/*
 * Keeps the invested loan's record non-null; a null setter argument gets an empty one.
 */
#include "core/models/records/InvestInfo.h"

InvestInfo::InvestInfo() : loanInfo_(std::make_shared<LoanDetail>()) {}

void InvestInfo::setLoanInfo(std::shared_ptr<LoanDetail> info) {
    loanInfo_ = info ? std::move(info) : std::make_shared<LoanDetail>();
}
