/*
 * Builds the withdrawal screen on the shared amount form and adds a line above the confirm button
 * with the number of withdrawals left. A confirmed amount is checked in a fixed order before the
 * withdrawal page opens.
 */
#include "screens/account/QVCashController.h"

#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "shell/QVLocalizedFormat.h"

#include <algorithm>
#include <limits>

namespace {

// Whole yuan in cents, saturated.
std::int64_t yuanToCents(std::int64_t yuan) {
    // Clamping before multiplying keeps the product inside int64, since the limit times 100 never
    // exceeds the maximum.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 100;
    return std::clamp(yuan, -limit, limit) * 100;
}

} // namespace

void QVCashController::viewDidLoad() {
    QVAmountEntryController::viewDidLoad();
    prepareForm("str_account_cash", "str_account_cash_placeholder", "str_confirm_cash", "pay_cash.webarchive");
    auto info = userModel_ ? userModel_->userAccountInfo() : nullptr;
    const ui::Rect button = confirmButton()->frame();
    // The label fills the 20-point gap between the field row's bottom at 111 and the button at
    // 131, running from 111 to 127.
    cashTime_ = std::make_shared<ui::Label>(ui::Rect{{button.origin.x, button.origin.y - 20}, {button.size.width, 16}});
    cashTime_->setFont(ui::Font::system(12));
    cashTime_->setTextColor(QVColorFromHex(0x969696));
    cashTime_->setText(QVLocalizedFormat::localized("fmt_account_cash_time", info ? info->canCashCount : 0));
    view()->addSubview(cashTime_);
}

void QVCashController::onConfirm() {
    BRQStatistics::sendEvent(4, 120, 23);
    auto info = userModel_ ? userModel_->userAccountInfo() : nullptr;
    // Missing account info counts as having no withdrawals left, so this toast comes before any
    // look at the amount.
    if (!info || info->canCashCount < 1) return QVToast::show(base::localized("str_account_cash_time"));
    const auto cents = amountCents(amountField()->text());
    if (!cents) return QVToast::show(base::localized("hint_check_input_number"));
    // The bound is the lower of the balance and the platform maximum. With a 500.00 balance and a
    // 1000-yuan maximum it is 50000 cents, so an entry of 600 is refused and the toast shows 500.
    const std::int64_t bound = std::min(info->assetInfo()->balanceCents(), yuanToCents(info->maxCash));
    if (*cents > bound)
        return QVToast::show(QVLocalizedFormat::localized("fmt_account_cash_max", static_cast<double>(bound) / 100.0));
    if (*cents < yuanToCents(info->minCash))
        return QVToast::show(QVLocalizedFormat::localized("fmt_account_cash_min", static_cast<double>(info->minCash)));
    openPage("str_account_cash", userModel_->queryCashWebSite(static_cast<double>(*cents) / 100.0), false);
}
