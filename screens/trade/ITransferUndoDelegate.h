#pragma once

#include <cstdint>

// Told when the user asks to withdraw one of his debts from sale.
class ITransferUndoDelegate {
public:
    virtual ~ITransferUndoDelegate() = default;
    virtual void onTransferUndo(std::int32_t debtId) = 0;
};
