/*
 * Builds the recharge screen on the shared form, optionally filling in a given amount, and checks
 * the amount before opening the recharge page. The type decides the back button and which screen
 * closes the flow.
 */
#include "screens/account/QVChargeController.h"

#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/Money.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"
#include "shell/QVPresentations.h"

void QVChargeController::viewDidLoad() {
    QVAmountEntryController::viewDidLoad();
    prepareForm("str_account_charge", "str_account_charge_placeholder", "str_confirm_charge", "pay_recharge.webarchive");
    // A given amount is shown as typed text, enabling confirm and showing the clear button just as
    // an edit would. Zero or a negative amount leaves the field empty.
    if (chargeMoney_ > 0) {
        confirmButton()->setEnabled(true);
        clearAmount()->setHidden(false);
        amountField()->setText(Money::format(chargeMoney_));
    }
}

void QVChargeController::viewWillAppear(bool animated) {
    QVAmountEntryController::viewWillAppear(animated);
    if (type_ != 1) {
        auto self = std::static_pointer_cast<QVChargeController>(sharedSelf());
        navigationItem().setLeftBarButtonItem(
            ui::BarButtonItem::withTarget(ui::Image::named("back"), self, &QVChargeController::backButtonOnClick));
    }
}

void QVChargeController::backButtonOnClick() {
    if (type_ == 1) return;
    amountField()->resignFirstResponder();
    dismissViewController(true);
}

void QVChargeController::onConfirm() {
    BRQStatistics::sendEvent(4, 119, 22);
    const auto cents = amountCents(amountField()->text());
    if (!cents) return QVToast::show(base::localized("hint_check_input_number"));
    // 1000000.00 passes at exactly 100000000 cents, while 1000000.01 is refused as too large
    // before the non-positive check. An amount of 0 falls to the last check.
    if (*cents > maxChargeCents) return QVToast::show(base::localized("hint_alert_charge_amount_beyond"));
    if (*cents <= 0) return QVToast::show(base::localized("hint_check_charge_input_number"));
    const auto url = userModel_ ? userModel_->queryRechargeWebSite(static_cast<double>(*cents) / 100.0) : std::nullopt;
    // Only a presented screen, with a type other than 1, becomes the page's delegate, so only such
    // a screen closes its flow when the page is dismissed.
    openPage("str_account_charge", url, type_ != 1);
}

void QVChargeController::webViewControllerdDidDismissViewController(QVWebViewController&) {
    QVPresentations::dismissOwnFlow(*this);
}
