/*
 * Confirms the purchase of a debt offered for transfer. It shows the debt's title, earnings, term
 * and price, the user's balance and the payment, plus an agreement check box, an agreement link
 * and the confirm button. The debt is taken from the invest model's cache only once its detail is
 * there; until then the detail is asked with a progress display, and detailWait_ holds that
 * request so only its answer ends the wait. Confirming compares balance with price, then opens the
 * transfer web page or the charge screen.
 */
#include "screens/trade/QVAttornConfirmController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/DebtAgreementInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/trade/QVTradeViews.h"
#include "screens/trade/QVTradeWebPage.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/QVPresentations.h"
#include "shell/QVWebViewController.h"
#include "shell/views/QVHudHelper.h"

#include <string>
#include <utility>

QVAttornConfirmController::QVAttornConfirmController() = default;

QVAttornConfirmController::~QVAttornConfirmController() { QVNotificationHelper::removeObserver(this); }

void QVAttornConfirmController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // Without an app instance both models stay empty; the screen then shows "--", a zero balance,
    // and sends no query.
    if (auto app = QVAppDelegate::getInstance()) {
        investModel_ = app->getInvestModel();
        userModel_ = app->getUserModel();
    }
    setTitle(base::localized("str_attorn_confirm_info"));

    auto root = view();
    root->setBackgroundColor(ui::Color::white(0.96875));
    const double width = root->bounds().size.width;
    using V = QVTradeViews;
    lbTitle_ = V::label(*root, {V::kMargin, 10, width - 2 * V::kMargin, 30}, 16);
    lbEarnings_ = V::row(*root, 40, width, base::localized("str_expected_earnings"));
    lbTerm_ = V::row(*root, 40 + V::kRowHeight, width, base::localized("str_left_term"));
    lbAmount_ = V::row(*root, 40 + 2 * V::kRowHeight, width, base::localized("str_attron_price"));
    // The balance row is 60 narrower so the 50-wide recharge button fits at its right end.
    lbBalance_ = V::row(*root, 40 + 3 * V::kRowHeight, width - 60, base::localized("str_available_balance"));
    btnRecharge_ = V::textButton(*root, {width - V::kMargin - 50, 40 + 3 * V::kRowHeight, 50, V::kRowHeight},
                                 base::localized("str_account_charge"));
    lbPayment_ = V::row(*root, 40 + 4 * V::kRowHeight, width, base::localized("str_payment_amount"));
    lbPayment_->setTextColor(V::kRed);
    const double agreeY = 50 + 5 * V::kRowHeight;
    btnCheck_ = V::checkBox(*root, {V::kMargin, agreeY, 24, 24}, true);
    protocol_ = V::label(*root, {V::kMargin + 28, agreeY, 100, 24}, 13, V::kCaption);
    // Hidden until an agreement for the debt arrives; its title then goes in this button.
    btnProtocol_ = V::textButton(*root, {V::kMargin + 128, agreeY, width - 2 * V::kMargin - 128, 24}, {});
    btnProtocol_->setHidden(true);
    btnConfirm_ = V::mainButton(*root, {V::kMargin, agreeY + 40, width - 2 * V::kMargin, 44},
                                base::localized("str_attorn_confirm_info"));

    // The cached debt is taken before showDebt, so a debt whose detail is already cached shows at
    // once.
    takeCachedDebt();
    showDebt();
    protocol_->setText(base::localized("str_regist_agree"));
    showBalance();

    auto self = std::static_pointer_cast<QVAttornConfirmController>(sharedSelf());
    btnRecharge_->addTarget(self, &QVAttornConfirmController::onRechargeButtonClicked, ui::controlEventTouchUpInside);
    btnCheck_->addTarget(self, &QVAttornConfirmController::onCheckedButtonClicked, ui::controlEventTouchUpInside);
    btnProtocol_->addTarget(self, &QVAttornConfirmController::onProtocolButtonClicked,
                            ui::controlEventTouchUpInside);
    btnConfirm_->addTarget(self, &QVAttornConfirmController::onAttornConfirmButtonClicked,
                           ui::controlEventTouchUpInside);
    QVNotificationHelper::addObserver(self, &QVAttornConfirmController::onDebtAgreementNotice,
                                      QVNotificationName::debtAgreement_Info);
    QVNotificationHelper::addObserver(self, &QVAttornConfirmController::onAccountBalanceUpdated,
                                      QVNotificationName::account_balance_updated);
    QVNotificationHelper::addObserver(self, &QVAttornConfirmController::onAccountBalanceUpdated,
                                      QVNotificationName::user_account);
    QVNotificationHelper::addObserver(self, &QVAttornConfirmController::onDebtDetailNotice,
                                      QVNotificationName::attorn_detail_result);
    // Nothing can be bought without the debt's price: it is asked at once.
    if (!debt_) askDebtDetail();
    // The agreement is asked alongside the detail; its notice shows or hides the link.
    if (investModel_ && debtId_) investModel_->queryDebtAgreementInfo(*debtId_);
}

void QVAttornConfirmController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // Each appearance asks the account again, and its notice refreshes the balance label.
    if (userModel_) userModel_->queryMyAccountInfo();
}

void QVAttornConfirmController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

// The debt shown is held from the moment its price is known: a list refresh
// that replaces or drops the cached debt leaves it as it is; only a new
// detail of the debt takes its place.
void QVAttornConfirmController::takeCachedDebt() {
    auto debt = investModel_ && debtId_ ? investModel_->getDebtInfo(*debtId_) : nullptr;
    // A cached debt without detail leaves debt_ as it was, which may be none.
    if (debt && debt->hasDetail()) debt_ = std::move(debt);
}

void QVAttornConfirmController::showDebt() {
    if (debt_) {
        lbTitle_->setText(debt_->baseInfo()->loanInfo()->baseInfo()->title);
        lbTerm_->setText(QVLocalizedFormat::localized("fmt_term_day", debt_->baseInfo()->leftTermCount));
        lbAmount_->setText(QVTradeViews::yuan(debt_->payAmountCents()));
        // Earnings below 10000 use the reward format; from 10000 up the value is divided by 10000
        // and shown with two decimals.
        lbEarnings_->setText(debt_->expectedEarning < 10000
                                 ? QVLocalizedFormat::localized("fmt_reward_amount", debt_->expectedEarning)
                                 : QVLocalizedFormat::format("%.2f万", debt_->expectedEarning / 10000));
    } else {
        lbAmount_->setText("--");
    }
    // The payment always repeats the price label, so with no debt both read "--".
    lbPayment_->setText(lbAmount_->text());
}

void QVAttornConfirmController::askDebtDetail() {
    // Only one detail request is pending at a time; a nonzero detailWait_ marks it.
    if (!investModel_ || !debtId_ || detailWait_ != 0) return;
    QVHudHelper::showMessage(base::localized("hint_debt_detail_loading"), view().get());
    detailWait_ = investModel_->queryAttornDetail(*debtId_);
}

void QVAttornConfirmController::onDebtDetailNotice(const base::Notification& notification) {
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    const bool failed = !succeeded(result);
    // A failure that names no debt is taken as the one this screen waits for.
    const std::int64_t named = base::valueFor(notification.userInfo, QVNotificationKey::key_debtid).toInt(-1);
    // With debt 42, a notice naming 7 is ignored and one naming 42 goes on. A notice naming none
    // goes on only if it failed, and with no debt id every notice is ignored.
    if (!debtId_ || (named != -1 ? named != *debtId_ : !failed)) return;
    if (!failed) {
        // Any successful detail for this debt, asked here or elsewhere, refreshes the shown debt
        // from the cache.
        takeCachedDebt();
        showDebt();
    }
    // The wait ends with the answer to its own request, not with another
    // screen's answer for the same debt.
    if (detailWait_ == 0 || QVOwnRequests::requestOf(notification) != detailWait_) return;
    detailWait_ = 0;
    QVHudHelper::hideHUDForView(view().get());
    // Read and cleared in one step, so a later answer cannot repeat the purchase.
    const bool purchaseAsked = std::exchange(purchaseAfterDetail_, false);
    if (!debt_) {
        // The server's message shows only for a failure that carries one. Otherwise, including a
        // success whose cache still lacks detail, the generic hint shows, and the waiting purchase
        // is dropped.
        QVToast::show(failed && result && !result->message.empty() ? result->message
                                                                    : base::localized("hint_debt_detail_failed"));
        return;
    }
    if (purchaseAsked) purchase();
}

std::int64_t QVAttornConfirmController::balanceCents() const {
    auto account = userModel_ ? userModel_->getAccountInfo() : nullptr;
    // No account counts as a zero balance, so a purchase then goes to the charge screen for the
    // full price.
    return account ? account->assetInfo()->balanceCents() : 0;
}

void QVAttornConfirmController::showBalance() { lbBalance_->setText(QVTradeViews::yuan(balanceCents())); }

void QVAttornConfirmController::onAccountBalanceUpdated(const base::Notification&) {
    if (isViewLoaded()) showBalance();
}

void QVAttornConfirmController::onDebtAgreementNotice(const base::Notification& notification) {
    // A notice without the debt id reads as -1 and is ignored, as is one for another debt.
    if (!investModel_ || !debtId_ ||
        base::valueFor(notification.userInfo, QVNotificationKey::key_debtid).toInt(-1) != *debtId_)
        return;
    // The agreement the model holds for the debt: a failed answer replaces
    // none that came.
    auto agreement = investModel_->agreementInfo(*debtId_);
    if (!agreement) {
        btnProtocol_->setHidden(true);
        return;
    }
    btnProtocol_->setHidden(false);
    btnProtocol_->setTitle("《" + agreement->contractTitle + "》", ui::controlStateNormal);
    // Places the label and the link button side by side within the view's width less the margin.
    QVTradeViews::placeAgreement(*protocol_, *btnProtocol_, view()->bounds().size.width - QVTradeViews::kMargin);
}

void QVAttornConfirmController::onProtocolButtonClicked(ui::Button&) {
    auto agreement = investModel_ && debtId_ ? investModel_->agreementInfo(*debtId_) : nullptr;
    // The agreement is read from the model at tap time, so the latest one opens; with none the tap
    // does nothing.
    if (agreement) QVTradeWebPage::pushPage(*this, agreement->contractTitle, agreement->url);
}

void QVAttornConfirmController::onCheckedButtonClicked(ui::Button&) {
    btnCheck_->setSelected(!btnCheck_->isSelected());
    // Confirm stays enabled only while the box is checked.
    btnConfirm_->setEnabled(btnCheck_->isSelected());
}

void QVAttornConfirmController::onRechargeButtonClicked(ui::Button&) { QVPresentations::presentCharge(*this); }

// Without the price the detail is asked first, with the wait shown, and the
// purchase goes on when it comes.
void QVAttornConfirmController::onAttornConfirmButtonClicked(ui::Button&) {
    // Taps while a detail request is pending do nothing.
    if (detailWait_ != 0) return;
    if (!debt_) {
        // With no debt yet, the flag is set and the detail asked; onDebtDetailNotice calls
        // purchase when its answer brings the debt.
        purchaseAfterDetail_ = true;
        askDebtDetail();
        return;
    }
    purchase();
}

void QVAttornConfirmController::purchase() {
    const std::int64_t price = debt_->payAmountCents();
    const std::int64_t balance = balanceCents();
    if (balance < price) {
        QVToast::show(base::localized("hint_balance_not_enough"));
        // A price of 50000 cents with a balance of 20000 shows the toast and opens the charge
        // screen with the 30000-cent shortfall; an equal balance goes on to the page.
        QVPresentations::presentCharge(*this, price - balance);
        return;
    }
    if (!investModel_ || !debtId_) return;
    const auto url = investModel_->queryAttornUrl(*debtId_);
    if (!url) {
        QVLog::error("Attorn url is empty, sessioin is invalid.");
        return;
    }
    const std::int32_t debtId = *debtId_;
    // The id is copied into the setup callback, which hands it to the web page.
    QVTradeWebPage::pushPage(*this, {}, *url, [debtId](QVWebViewController& page) { page.setDebtId(debtId); });
}
