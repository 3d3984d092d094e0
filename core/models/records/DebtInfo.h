#pragma once

#include "core/models/records/LoanDetail.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A debt on the transfer market, or one of the user's debts. Amounts are in
// yuan. The texts that the user's debt list fills with an empty text where
// the market list leaves nil are optional.
class DebtInfo : public base::Object {
public:
    DebtInfo();

    // The loan of the debt; never null.
    const std::shared_ptr<LoanDetail>& loanInfo() const { return loanInfo_; }
    // Null puts a fresh empty record in its place.
    void setLoanInfo(std::shared_ptr<LoanDetail> info);

    std::int32_t debtId = 0;
    std::int32_t borrowId = 0;
    std::string annualInterestRate;
    std::int32_t leftTermCount = 0;
    std::optional<std::string> termCount; // only the user's debt list fills it
    std::optional<std::string> soldPrice; // without "元"
    std::string nextRepayDate;
    std::optional<std::string> value; // without "元"
    std::string nextAmount;
    // The user's debts: the category (bits 1, 2, 4, 8); market debts: the
    // server's status number.
    std::int64_t status = 0;
    double earnings = 0.0;
    std::string fee;
    std::int32_t canBeTrasfer = 0;

    // The texts read as money in cents (nil or no number gives 0).
    std::int64_t soldPriceCents() const;
    std::int64_t valueCents() const;

    // When `other` is a record of the same debt, takes over its borrowId,
    // annualInterestRate, soldPrice, nextAmount, status, fee and earnings and
    // merges the loans; does nothing otherwise.
    void merge(const std::shared_ptr<const DebtInfo>& other);

private:
    std::shared_ptr<LoanDetail> loanInfo_;
};
