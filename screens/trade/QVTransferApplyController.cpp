/*
 * Runs the debt-sale screen. viewDidLoad builds the rows, the price field, the agreement box and
 * the confirm button, fills them from the holding the user model reports for debtId_, and
 * subscribes to price edits and to the settings and sale replies. Each price edit recomputes the
 * rate and fee through QVTransferQuote and re-decides the button. A confirm tap validates the
 * price with QVTransferQuote::check and sends one sale, whose id in sale_ blocks another until the
 * matching reply arrives. While the settings are unknown, the button becomes a loading or retry
 * prompt, and a tap on it asks for them again.
 */
#include "screens/trade/QVTransferApplyController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/Money.h"
#include "core/models/records/SystemConfigs.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "screens/trade/QVTradeViews.h"
#include "screens/trade/QVTradeWebPage.h"
#include "screens/trade/QVTransferQuote.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/views/QVAlert.h"

#include <string>

namespace {

// Shown in the rate and fee rows whenever there is nothing to compute from.
constexpr const char* kBlank = "--";

// The price as typed: an empty field is 0; a text that is no amount of at
// most two decimals is none.
std::optional<std::int64_t> priceOf(const std::string& text) {
    // An empty field becomes 0, so the rate row shows a rate of 0 and the fee row the fee clamped
    // up to minFee, not the blank.
    if (text.empty()) return 0;
    return Money::parse(text);
}

} // namespace

QVTransferApplyController::QVTransferApplyController() = default;

// Drops the observers that viewDidLoad registers for this controller.
QVTransferApplyController::~QVTransferApplyController() { QVNotificationHelper::removeObserver(this); }

// Settings count as known only when the user model exists and holds a configs object; both the
// button rule and the retry path depend on this.
bool QVTransferApplyController::settingsKnown() const { return userModel_ && userModel_->sysConfigs(); }

void QVTransferApplyController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    setTitle(base::localized("str_transfer_apply"));
    // userModel_ stays null when there is no app delegate; every later use checks it first.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();

    auto root = view();
    root->setBackgroundColor(ui::Color::white(0.96875));
    const double width = root->bounds().size.width;
    using V = QVTradeViews;
    // Rows stack from y=40, one row height apart; the price block starts 10 points lower and the
    // agreement 10 lower again. For a row height of 44, the price field sits at 270 and the check
    // box at 412.
    const double row = V::kRowHeight;
    lbTitle_ = V::label(*root, {V::kMargin, 10, width - 2 * V::kMargin, 30}, 16);
    lbOrignalValue_ = V::row(*root, 40, width, base::localized("str_principal_and_interest"));
    lbCanTrasnferAmount_ = V::row(*root, 40 + row, width, base::localized("str_debt_value"));
    lbLeftTerm_ = V::row(*root, 40 + 2 * row, width, base::localized("str_left_term"));
    lbReceivedInterest_ = V::row(*root, 40 + 3 * row, width, base::localized("str_received_interest"));
    lbIncomingInterest_ = V::row(*root, 40 + 4 * row, width, base::localized("str_incoming_interest"));
    V::label(*root, {V::kMargin, 50 + 5 * row, 100, row}, 14, V::kCaption, base::localized("str_transfer_price"));
    tfTransferPrice_ = std::make_shared<ui::TextField>(ui::Rect{V::kMargin + 100, 50 + 5 * row,
                                                                width - 2 * V::kMargin - 100, row});
    tfTransferPrice_->setKeyboardType(ui::KeyboardType::decimalPad);
    tfTransferPrice_->setPlaceholder(base::localized("hint_input_transfer_price"));
    tfTransferPrice_->setClearButtonMode(ui::ClearButtonMode::whileEditing);
    root->addSubview(tfTransferPrice_);
    lbDiscountRate_ = V::row(*root, 50 + 6 * row, width, base::localized("str_discount_rate"));
    lbFee_ = V::row(*root, 50 + 7 * row, width, base::localized("str_transfer_fee"));
    const double agreeY = 60 + 8 * row;
    // The agreement box starts selected.
    btnProtocolCheck_ = V::checkBox(*root, {V::kMargin, agreeY, 24, 24}, true);
    auto agree = V::label(*root, {V::kMargin + 28, agreeY, 100, 24}, 13, V::kCaption, base::localized("str_regist_agree"));
    btnProtocol_ = V::textButton(*root, {V::kMargin + 128, agreeY, width - 2 * V::kMargin - 128, 24},
                                 "《" + base::localized("str_transfer_protocol_name") + "》");
    V::placeAgreement(*agree, *btnProtocol_, width - V::kMargin);
    btnConfirm_ = V::mainButton(*root, {V::kMargin, agreeY + 40, width - 2 * V::kMargin, 44},
                                base::localized("str_confirm_transfer"));
    // Stays disabled until makeSureConfirmBtnCanTapWithString decides below, after the holding is
    // known.
    btnConfirm_->setEnabled(false);

    // The holding is looked up once, when the view loads, so setDebtId must come before that.
    // Without a debt id or a user model, the empty view shows and the button can never enable,
    // since every enabling path needs holding_.
    holding_ = userModel_ && debtId_ ? userModel_->getCanTransferDebt(*debtId_) : nullptr;
    if (holding_) {
        updateAttornInfo(*holding_);
    } else {
        showEmptyView();
    }
    // Runs after holding_ is set, because the button's rule reads it.
    makeSureConfirmBtnCanTapWithString(tfTransferPrice_->text());

    // The targets, the delegate and the observers get this controller through its shared pointer;
    // the tap gesture below captures it weakly, so the recognizer the view holds keeps no strong
    // reference to it.
    auto self = std::static_pointer_cast<QVTransferApplyController>(sharedSelf());
    tfTransferPrice_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    btnProtocolCheck_->addTarget(self, &QVTransferApplyController::onProtocolCheckButtonClicked,
                                 ui::controlEventTouchUpInside);
    btnProtocol_->addTarget(self, &QVTransferApplyController::onProtocolButtonClicked, ui::controlEventTouchUpInside);
    btnConfirm_->addTarget(self, &QVTransferApplyController::onTransferConfirmButtonClicked,
                           ui::controlEventTouchUpInside);
    QVNotificationHelper::addObserver(self, &QVTransferApplyController::onSystemConfigsNotice,
                                      QVNotificationName::system_configs_result);
    QVNotificationHelper::addObserver(self, &QVTransferApplyController::onDebtSoldNotice,
                                      QVNotificationName::debt_transfer_result);
    // Edits of the price field arrive as this notification, filtered to tfTransferPrice_.
    QVNotificationHelper::addObserver(self, &QVTransferApplyController::textFieldTextChange,
                                      ui::TextField::textDidChangeNotification, tfTransferPrice_);
    std::weak_ptr<QVTransferApplyController> weak = self;
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->hidenKeyboard();
    });
    root->addGestureRecognizer(tap);
}

void QVTransferApplyController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // Asks for the transfer settings each time the screen appears without them; the reply comes
    // back through onSystemConfigsNotice.
    if (userModel_ && !userModel_->sysConfigs()) userModel_->querySystemConfig();
}

void QVTransferApplyController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

void QVTransferApplyController::updateAttornInfo(const DebtTradeInfo& info) {
    // Requires the trade info to carry its debt info, loan info and base info; all three are
    // dereferenced without checks.
    const DebtInfo& debt = *info.debtInfo();
    lbTitle_->setText(debt.loanInfo()->baseInfo()->title);
    // The holding's total, added up in cents.
    const std::int64_t total = Money::cents(info.receivedInterest) + Money::cents(info.receivedPrincipal) +
                               Money::cents(info.incomingInterest) + Money::cents(info.incomingPrincipal);
    lbOrignalValue_->setText(Money::format(total));
    // Every later rate, bound and check is computed against this value. It stays 0 when no holding
    // is found, which leaves the rate blank and makes check return noDebtValue.
    debtValue_ = debt.valueCents();
    lbCanTrasnferAmount_->setText(debt.value.value_or(""));
    lbLeftTerm_->setText(debt.termCount.value_or(""));
    lbReceivedInterest_->setText(QVTradeViews::yuan(Money::cents(info.receivedInterest)));
    lbIncomingInterest_->setText(QVTradeViews::yuan(Money::cents(info.incomingInterest)));
    // Both rows stay blank until the price text changes.
    lbDiscountRate_->setText(kBlank);
    lbFee_->setText(kBlank);
}

void QVTransferApplyController::updateDiscountRate(const std::string& priceText) {
    const auto price = priceOf(priceText);
    // A price of 123400 cents against a value of 200000 cents gives 6170 hundredths of a percent.
    // A price that is none, or a value of 0, leaves the blank.
    const auto rate = price ? QVTransferQuote::discountRateHundredths(*price, debtValue_) : std::nullopt;
    lbDiscountRate_->setText(rate ? Money::format(*rate) + "%" : kBlank);
    auto configs = userModel_ ? userModel_->sysConfigs() : nullptr;
    // The fee needs both a parsed price and known settings; if either is missing, the row shows
    // the blank.
    lbFee_->setText(price && configs ? QVTradeViews::yuan(QVTransferQuote::feeCents(*price, *configs)) : kBlank);
}

void QVTransferApplyController::makeSureConfirmBtnCanTapWithString(const std::string& text) {
    if (!settingsKnown()) {
        // A failed settings reply lets the button ask again.
        btnConfirm_->setTitle(base::localized(settingsFailed_ ? "str_transfer_settings_retry"
                                                              : "str_transfer_settings_loading"),
                              ui::controlStateNormal);
        // The disabled title reads as loading in both the waiting case and the failed case.
        btnConfirm_->setTitle(base::localized("str_transfer_settings_loading"), ui::controlStateDisabled);
        // Enabled only for a retry on a held debt. The tap then reaches
        // onTransferConfirmButtonClicked, which finds no configs and queries again.
        btnConfirm_->setEnabled(settingsFailed_ && holding_);
        return;
    }
    btnConfirm_->setTitle(base::localized("str_confirm_transfer"), ui::controlStateNormal);
    // Clears the disabled-state title that was set while waiting.
    btnConfirm_->setTitle(std::nullopt, ui::controlStateDisabled);
    // sale_ == 0 keeps the button off while a sale is in flight. Here the price only has to be
    // non-empty; its value is checked on tap.
    btnConfirm_->setEnabled(btnProtocolCheck_->isSelected() && !text.empty() && holding_ && sale_ == 0);
}

void QVTransferApplyController::onProtocolCheckButtonClicked(ui::Button&) {
    btnProtocolCheck_->setSelected(!btnProtocolCheck_->isSelected());
    // The agreement is one of the button's conditions, so the button is re-decided with the
    // current text.
    makeSureConfirmBtnCanTapWithString(tfTransferPrice_->text());
}

void QVTransferApplyController::onProtocolButtonClicked(ui::Button&) {
    if (!userModel_ || !debtId_) return;
    // The protocol address is looked up with the debt id as text; when there is no address, the
    // tap does nothing.
    const auto url = userModel_->quaryInvestProtocolWithLoanInvestorId(std::to_string(*debtId_));
    if (url) QVTradeWebPage::pushPage(*this, base::localized("str_transfer_protocol_name"), *url);
}

void QVTransferApplyController::hidenKeyboard() { view()->endEditing(true); }

bool QVTransferApplyController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void QVTransferApplyController::textFieldTextChange(const base::Notification&) {
    std::string text = tfTransferPrice_->text();
    // Length is counted in UTF-16 units. Text longer than kMaxPriceLength (11) is cut to 11 and
    // written back into the field before repricing.
    if (base::Utf16::length(text) > kMaxPriceLength) {
        text = base::Utf16::substring(text, 0, kMaxPriceLength);
        tfTransferPrice_->setText(text);
        QVToast::show("最多输入11位");
    }
    // Both updates use the trimmed text.
    updateDiscountRate(text);
    makeSureConfirmBtnCanTapWithString(text);
}

void QVTransferApplyController::onSystemConfigsNotice(const base::Notification& notification) {
    // The reply's object may be absent or of another type; in that case the log shows -1.
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    if (!succeeded(result)) {
        QVLog::error("Query system configs failed: %d", result ? result->result : -1);
        // A failed reply counts as a failure only while no settings are held, so settings loaded
        // earlier keep the button in its normal mode.
        settingsFailed_ = !settingsKnown();
    } else {
        settingsFailed_ = false;
        // Fills the fee row for a price that was typed while the settings were missing.
        updateDiscountRate(tfTransferPrice_->text());
    }
    makeSureConfirmBtnCanTapWithString(tfTransferPrice_->text());
}

void QVTransferApplyController::onTransferConfirmButtonClicked(ui::Button&) {
    // Sent on every tap, including taps rejected below.
    BRQStatistics::sendEvent(4, QVStatsActions::TransferApplyConfirm.page,
                             QVStatsActions::TransferApplyConfirm.control);
    if (!userModel_ || !debtId_ || !holding_ || sale_ != 0) return;
    auto configs = userModel_->sysConfigs();
    if (!configs) {
        // The retry path: clearing the flag makes the button show loading and go disabled until
        // the new reply arrives.
        settingsFailed_ = false;
        makeSureConfirmBtnCanTapWithString(tfTransferPrice_->text());
        userModel_->querySystemConfig();
        return;
    }
    const std::string text = tfTransferPrice_->text();
    if (text.empty()) {
        QVToast::show(base::localized("hint_input_transfer_price"));
        return;
    }
    // Parsed here rather than through priceOf, so an empty field gets its own prompt above instead
    // of being checked as 0.
    const auto price = Money::parse(text);
    if (!price) {
        QVToast::show(base::localized("hint_check_input_number"));
        return;
    }
    // check applies its rules in a fixed order (zero price, no value, no settings, above value,
    // below minimum, above maximum), so the first rule that fails picks the toast.
    switch (QVTransferQuote::check(*price, debtValue_, configs.get())) {
    case QVTransferQuote::Check::zeroPrice:
        QVToast::show(base::localized("hint_transfer_price_must_more_than_zero"));
        return;
    case QVTransferQuote::Check::noDebtValue:
        QVToast::show(base::localized("hint_transfer_debt_value_unknown"));
        return;
    case QVTransferQuote::Check::noSettings: return; // handled above
    case QVTransferQuote::Check::aboveValue:
        QVToast::show(base::localized("hint_transfer_price_not_more_than_the_value"));
        return;
    case QVTransferQuote::Check::belowMinimum:
        QVToast::show(QVLocalizedFormat::localized("hint_transfer_price_must_more_than",
                                                   QVTransferQuote::lowestPriceCents(debtValue_, *configs) / 100.0));
        return;
    case QVTransferQuote::Check::aboveMaximum:
        QVToast::show(QVLocalizedFormat::localized("hint_trasnfer_price_must_less_than",
                                                   QVTransferQuote::highestPriceCents(debtValue_, *configs) / 100.0));
        return;
    case QVTransferQuote::Check::ok: break;
    }
    // One sale per confirmation: the button waits for the reply.
    btnConfirm_->setEnabled(false);
    // sellDebt's return is kept in sale_ and matched in onDebtSoldNotice. The price is sent in
    // yuan, so 123400 cents goes as 1234.0.
    sale_ = userModel_->sellDebt(*debtId_, *price / 100.0);
}

void QVTransferApplyController::onDebtSoldNotice(const base::Notification& notification) {
    // Only the reply to this screen's own sale: a sale of the same debt sent
    // from a screen the person left is not this one.
    if (sale_ == 0 || QVOwnRequests::requestOf(notification) != sale_) return;
    // Cleared before the result is read, so either outcome lets the button enable again.
    sale_ = 0;
    if (!succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) {
        QVToast::show(base::localized("hint_transfer_failed"));
        // Re-decides the button so that a failed sale can be retried.
        makeSureConfirmBtnCanTapWithString(tfTransferPrice_->text());
        return;
    }
    // The alert's action holds the screen weakly.
    std::weak_ptr<QVTransferApplyController> weak = std::static_pointer_cast<QVTransferApplyController>(sharedSelf());
    QVAlert::showWithTitle(
        "", base::localized("hint_transfer_success"),
        [weak](QVAlertView&, std::int64_t) {
            // The invest list and the own-transfer list are told to reload even if the screen is
            // gone by then.
            QVNotificationHelper::notify(QVNotificationName::invest__list_reload, nullptr);
            QVNotificationHelper::notify(QVNotificationName::my_attorn__list_reload, nullptr);
            // Pops only when the screen still exists and sits in a navigation controller.
            if (auto self = weak.lock(); self && self->navigationController())
                self->navigationController()->popViewController(true);
        },
        base::localized("str_confirm"));
}
