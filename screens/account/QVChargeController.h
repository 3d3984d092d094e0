#pragma once

#include "screens/account/QVAmountEntryController.h"
#include "shell/IQVChargeScreen.h"
#include "shell/QVWebViewControllerDelegate.h"

#include <cstdint>

// The recharge screen: checks the amount and opens the platform's recharge
// page with it. Pushed from the account page (type 1) it keeps the
// navigation's back button; presented by a confirmation screen (any other
// type) it has its own back button that dismisses it, may be given the
// amount still needed, and dismisses itself after a successful page.
class QVChargeController : public QVAmountEntryController,
                           public IQVChargeScreen,
                           public QVWebViewControllerDelegate {
public:
    // The highest amount of one recharge, in cents.
    static constexpr std::int64_t maxChargeCents = 100000000;

    void setType(std::int64_t type) override { type_ = type; }
    std::int64_t type() const { return type_; }
    // A negative amount counts as none.
    void setChargeMoney(std::int64_t cents) override { chargeMoney_ = cents; }
    std::int64_t chargeMoney() const { return chargeMoney_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backButtonOnClick();
    void onConfirm() override;
    void webViewControllerdDidDismissViewController(QVWebViewController& controller) override;

private:
    std::int64_t type_ = 0;
    std::int64_t chargeMoney_ = 0;
};
