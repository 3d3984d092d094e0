/*
 * Keeps the debt's loan record non-null, turns the optional price texts into cents and refreshes a
 * debt from a newer record of the same id.
 */
#include "core/models/records/DebtInfo.h"

#include "core/models/records/Money.h"
#include "core/models/records/ReplyReader.h"

namespace {

// A nil text gives 0 before any parsing; an empty text, as the user's debt list stores it, is
// parsed like any other.
std::int64_t centsOf(const std::optional<std::string>& text) {
    return text ? Money::cents(ReplyReader::leadingReal(ReplyReader::withoutYuan(*text))) : 0;
}

} // namespace

DebtInfo::DebtInfo() : loanInfo_(std::make_shared<LoanDetail>()) {}

void DebtInfo::setLoanInfo(std::shared_ptr<LoanDetail> info) {
    loanInfo_ = info ? std::move(info) : std::make_shared<LoanDetail>();
}

std::int64_t DebtInfo::soldPriceCents() const { return centsOf(soldPrice); }
std::int64_t DebtInfo::valueCents() const { return centsOf(value); }

void DebtInfo::merge(const std::shared_ptr<const DebtInfo>& other) {
    // debtId, leftTermCount, termCount, value, the dates and canBeTrasfer stay as they are. The
    // loan merge checks loan ids on its own, so a matching debt whose loan id differs keeps its
    // old loan.
    if (!other || other->debtId != debtId) return;
    borrowId = other->borrowId;
    annualInterestRate = other->annualInterestRate;
    soldPrice = other->soldPrice;
    nextAmount = other->nextAmount;
    status = other->status;
    fee = other->fee;
    earnings = other->earnings;
    loanInfo_->merge(other->loanInfo());
}
