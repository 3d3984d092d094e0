#pragma once

#include "screens/account/QVAmountEntryController.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
}

// The withdrawal screen: shows the withdrawals left today, checks the
// amount against them, the balance and the platform's bounds, and opens the
// platform's withdrawal page with it.
class QVCashController : public QVAmountEntryController {
public:
    const std::shared_ptr<ui::Label>& cashTime() const { return cashTime_; }

    void viewDidLoad() override;
    void onConfirm() override;

private:
    std::shared_ptr<ui::Label> cashTime_;
};
