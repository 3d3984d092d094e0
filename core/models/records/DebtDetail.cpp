/*
 * Keeps the base debt record non-null and gives the pay price in cents through Money::cents.
 */
#include "core/models/records/DebtDetail.h"

#include "core/models/records/Money.h"

DebtDetail::DebtDetail() : baseInfo_(std::make_shared<DebtInfo>()) {}

void DebtDetail::setBaseInfo(std::shared_ptr<DebtInfo> info) {
    baseInfo_ = info ? std::move(info) : std::make_shared<DebtInfo>();
}

std::int64_t DebtDetail::payAmountCents() const { return Money::cents(payAmount); }
