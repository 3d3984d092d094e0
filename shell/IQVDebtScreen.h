#pragma once

#include <cstdint>

// A screen that shows one market debt, given its id before it is shown (the
// transfer detail, opened from the product list's debt tab). The transfer
// detail is the scene "invest"/"attorn_detail", the destination of the
// list's segue "sugue_show_attron_detail".
class IQVDebtScreen {
public:
    virtual ~IQVDebtScreen() = default;
    virtual void setDebtId(std::int32_t debtId) = 0;
};
