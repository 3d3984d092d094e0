#pragma once

#include <cstdint>

// Told when the user asks to put one of his debts up for sale.
class IDebtTransferDelegate {
public:
    virtual ~IDebtTransferDelegate() = default;
    virtual void onTransferDebt(std::int32_t debtId) = 0;
};
