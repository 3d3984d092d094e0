#pragma once

#include "shell/IQVTypedScreen.h"

#include <cstdint>

// The recharge screen as its openers see it: its type, and the amount still
// needed when the balance is too low, in cents.
class IQVChargeScreen : public IQVTypedScreen {
public:
    virtual void setChargeMoney(std::int64_t cents) = 0;
};
