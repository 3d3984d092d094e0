/*
 * Keeps the debt record non-null; a null setter argument gets an empty one.
 */
#include "core/models/records/DebtTradeInfo.h"

DebtTradeInfo::DebtTradeInfo() : debtInfo_(std::make_shared<DebtInfo>()) {}

void DebtTradeInfo::setDebtInfo(std::shared_ptr<DebtInfo> info) {
    debtInfo_ = info ? std::move(info) : std::make_shared<DebtInfo>();
}
