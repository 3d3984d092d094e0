/*
 * Builds the investment confirmation screen in code and drives it from three sources: the button
 * actions, the model notifications and the red-envelope action sheet. viewDidLoad lays out the
 * rows, fills them from the loan cached in the invest model, shows the balance and asks for the
 * usable red envelopes, keeping that request's id so that only its reply is taken.
 * availableRedEnvelope_ and selectedRedEnvelopeIndex_ are shared between the list reply, the
 * sheet's answer and the confirm button, which sends the chosen envelope's id with the whole-yuan
 * amount. The balance is read again on each appearance and shown again when the account
 * notifications arrive.
 */
#include "screens/trade/QVInvestConfirmController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "screens/trade/QVTradeViews.h"
#include "screens/trade/QVTradeWebPage.h"
#include "shell/QVLayoutView.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/QVPresentations.h"
#include "shell/QVWebViewController.h"

QVInvestConfirmController::QVInvestConfirmController() = default;

// Removes the observers added in viewDidLoad.
QVInvestConfirmController::~QVInvestConfirmController() { QVNotificationHelper::removeObserver(this); }

void QVInvestConfirmController::loadView() {
    // The layout view's size callback, set in viewDidLoad, keeps the scroll view filling this
    // view.
    setView(std::make_shared<QVLayoutView>(ui::Screen::main().bounds()));
}

void QVInvestConfirmController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<QVInvestConfirmController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVInvestConfirmController::onAvailableRedEnvelopeNotice,
                                      QVNotificationName::available_red_envelope);
    // The account info reply and the balance-updated notice both go to one handler, which shows
    // the balance again.
    QVNotificationHelper::addObserver(self, &QVInvestConfirmController::onAccountBalanceUpdated,
                                      QVNotificationName::user_account);
    QVNotificationHelper::addObserver(self, &QVInvestConfirmController::onAccountBalanceUpdated,
                                      QVNotificationName::account_balance_updated);
    // Without the app delegate both models stay null; each later use checks them before calling.
    if (auto app = QVAppDelegate::getInstance()) {
        investModel_ = app->getInvestModel();
        userModel_ = app->getUserModel();
    }
    // Starts with no envelope and the index -1, which the confirm button reads as none.
    availableRedEnvelope_.clear();
    selectedRedEnvelopeIndex_ = -1;
    setTitle(base::localized("str_invest_confirm_info"));

    // Layout: the loan's figures, the amounts, the red envelope, the
    // agreement and the confirm button, in a scroll view.
    auto root = view();
    root->setBackgroundColor(ui::Color::white(0.96875));
    const double width = root->bounds().size.width;
    scrollView_ = std::make_shared<ui::ScrollView>(root->bounds());
    root->addSubview(scrollView_);
    auto& pane = *scrollView_;
    using V = QVTradeViews;
    lbTitle_ = V::label(pane, {V::kMargin, 10, width - 2 * V::kMargin, 30}, 16);
    lbInterest_ = V::row(pane, 40, width, base::localized("str_annual_interest"));
    lbTerm_ = V::row(pane, 40 + V::kRowHeight, width, base::localized("str_invest_term"));
    lbInvestAmount_ = V::row(pane, 40 + 2 * V::kRowHeight, width, base::localized("str_invest_amount"));
    // This row is 60 narrower than the others, leaving room for the 50-wide recharge button at the
    // right of the same row.
    lbBalance_ = V::row(pane, 40 + 3 * V::kRowHeight, width - 60, base::localized("str_available_balance"));
    btnRecharge_ = V::textButton(pane, {width - V::kMargin - 50, 40 + 3 * V::kRowHeight, 50, V::kRowHeight},
                                 base::localized("str_account_charge"));
    // Disabled until the envelope list arrives and updateRedEnvelopeButtonStatus decides.
    btnRedEnvelope_ = V::textButton(pane, {V::kMargin, 40 + 4 * V::kRowHeight, width - 2 * V::kMargin, V::kRowHeight},
                                    base::localized("str_red_envelope_unavailable"), V::kText);
    btnRedEnvelope_->setTitle(base::localized("str_red_envelope_unavailable"), ui::controlStateDisabled);
    btnRedEnvelope_->setEnabled(false);
    lbPayment_ = V::row(pane, 40 + 5 * V::kRowHeight, width, base::localized("str_payment_amount"));
    lbPayment_->setTextColor(V::kRed);
    // Ten points below the payment row, which starts at 40 + 5 rows; the content size leaves 100
    // points for the 44-high confirm button placed 40 below.
    const double agreeY = 50 + 6 * V::kRowHeight;
    btnSelect_ = V::checkBox(pane, {V::kMargin, agreeY, 24, 24}, true);
    lbAgreeProtocol_ = V::label(pane, {V::kMargin + 28, agreeY, 100, 24}, 13, V::kCaption);
    btnProtocol_ = V::textButton(pane, {V::kMargin + 128, agreeY, width - 2 * V::kMargin - 128, 24}, {});
    btnConfirm_ = V::mainButton(pane, {V::kMargin, agreeY + 40, width - 2 * V::kMargin, 44},
                                base::localized("str_invest_confirm_info"));
    scrollView_->setContentSize({width, agreeY + 100});

    btnRedEnvelope_->addTarget(self, &QVInvestConfirmController::onShowAvailableRedEnvelopeListButtonClicked,
                               ui::controlEventTouchUpInside);
    btnRecharge_->addTarget(self, &QVInvestConfirmController::onRechargeButtonClicked, ui::controlEventTouchUpInside);
    btnSelect_->addTarget(self, &QVInvestConfirmController::onAgreeProtocolButtonClicked,
                          ui::controlEventTouchUpInside);
    btnProtocol_->addTarget(self, &QVInvestConfirmController::onShowProtocolButtonClicked,
                            ui::controlEventTouchUpInside);
    btnConfirm_->addTarget(self, &QVInvestConfirmController::onInvestConfirmButtonClicked,
                           ui::controlEventTouchUpInside);
    // Weak, because the view keeps the callback and the controller keeps the view; a strong
    // capture would keep both alive.
    std::weak_ptr<QVInvestConfirmController> weak = self;
    std::static_pointer_cast<QVLayoutView>(root)->setOnLayout([weak](ui::Size size) {
        if (auto screen = weak.lock()) screen->scrollView_->setFrame({0, 0, size.width, size.height});
    });

    // The texts.
    lbInvestAmount_->setText(QVTradeViews::yuan(investAmount_));
    // The payment starts at the full amount; the sheet's choice may set it again.
    lbPayment_->setText(lbInvestAmount_->text());
    // Loan figures come only from the invest model's cache; without them the title, interest and
    // term rows stay blank.
    std::shared_ptr<LoanDetail> loan = investModel_ && loanId_ ? investModel_->getLoanInfo(*loanId_) : nullptr;
    if (loan) {
        const LoanInfo& info = *loan->baseInfo();
        lbTitle_->setText(info.title);
        lbInterest_->setText(QVLocalizedFormat::format("%0.2f", info.interest));
        lbTerm_->setText(QVLocalizedFormat::format("%d%s", info.termCount, info.term));
    }
    const std::string contract = loan && !loan->contractName.empty() ? loan->contractName
                                                                      : base::localized("str_default_contract_name");
    // The title is wrapped in 《》 and later passed as it stands to the contract page.
    btnProtocol_->setTitle("《" + contract + "》", ui::controlStateNormal);
    lbAgreeProtocol_->setText(base::localized("str_regist_agree"));
    QVTradeViews::placeAgreement(*lbAgreeProtocol_, *btnProtocol_, view()->bounds().size.width - QVTradeViews::kMargin);
    showBalance();
    // Returns a request id kept in redEnvelopes_ for the reply to match; the amount goes in yuan,
    // so 12345 cents is sent as 123.45.
    if (investModel_ && loanId_)
        redEnvelopes_ = investModel_->queryAvailableRedEnvelopeList(*loanId_, investAmount_ / 100.0);
}

void QVInvestConfirmController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // The reply arrives as the user_account notice, which shows the new balance.
    if (userModel_) userModel_->queryMyAccountInfo();
}

void QVInvestConfirmController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

std::int64_t QVInvestConfirmController::balanceCents() const {
    auto account = userModel_ ? userModel_->getAccountInfo() : nullptr;
    // 0 with no user model or no account, so the confirm button then asks to recharge the full
    // amount.
    return account ? account->assetInfo()->balanceCents() : 0;
}

void QVInvestConfirmController::showBalance() { lbBalance_->setText(QVTradeViews::yuan(balanceCents())); }

void QVInvestConfirmController::onAccountBalanceUpdated(const base::Notification&) {
    if (isViewLoaded()) showBalance();
}

// Only the answer to this screen's own request: another screen's for the
// same loan and amount would put the choice made here back to the first.
void QVInvestConfirmController::onAvailableRedEnvelopeNotice(const base::Notification& notification) {
    if (redEnvelopes_ == 0 || QVOwnRequests::requestOf(notification) != redEnvelopes_) return;
    // Cleared before the result check, so a failed reply also ends the wait and leaves the button
    // disabled.
    redEnvelopes_ = 0;
    if (!succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) return;
    const auto& info = notification.userInfo;
    availableRedEnvelope_ = base::valueFor(info, QVNotificationKey::red_envelop_list).asVector<RedEnvelope>();
    updateRedEnvelopeButtonStatus();
}

void QVInvestConfirmController::updateRedEnvelopeButtonStatus() {
    // A non-empty list preselects its first envelope, so the confirm button uses it unless the
    // sheet picks another.
    btnRedEnvelope_->setEnabled(!availableRedEnvelope_.empty());
    if (!availableRedEnvelope_.empty()) {
        selectedRedEnvelopeIndex_ = 0;
        btnRedEnvelope_->setTitle(availableRedEnvelope_.front()->usageRange, ui::controlStateNormal);
    } else {
        btnRedEnvelope_->setTitle(base::localized("str_red_envelope_unavailable"), ui::controlStateDisabled);
        selectedRedEnvelopeIndex_ = -1;
    }
}

void QVInvestConfirmController::onShowAvailableRedEnvelopeListButtonClicked(ui::Button&) {
    std::vector<std::string> titles;
    // The sheet's titles follow availableRedEnvelope_'s order, which alertViewClickedButton relies
    // on to map an index to an envelope.
    for (const auto& envelope : availableRedEnvelope_) titles.push_back(envelope->usageRange);
    auto sheet = std::make_shared<ui::ActionSheet>(
        std::nullopt, std::static_pointer_cast<QVInvestConfirmController>(sharedSelf()),
        base::localized("str_dont_use_red_envelope"), std::nullopt, std::move(titles));
    sheet->showInView(*view());
}

void QVInvestConfirmController::alertViewClickedButton(ui::AlertView& alert, std::int64_t index) {
    btnRedEnvelope_->setTitle(alert.buttonTitleAtIndex(index), ui::controlStateNormal);
    // Index 0 gives -1, no envelope; index 2 gives envelope 1.
    selectedRedEnvelopeIndex_ = index - 1;
    if (index >= 1) lbPayment_->setText(QVTradeViews::yuan(investAmount_));
}

void QVInvestConfirmController::onAgreeProtocolButtonClicked(ui::Button&) {
    btnSelect_->setSelected(!btnSelect_->isSelected());
    // The checkbox starts checked, so confirm stays enabled until the agreement is unticked.
    btnConfirm_->setEnabled(btnSelect_->isSelected());
}

void QVInvestConfirmController::onShowProtocolButtonClicked(ui::Button&) {
    BRQStatistics::sendEvent(4, QVStatsActions::InvestConfirmAgreement.page,
                             QVStatsActions::InvestConfirmAgreement.control);
    // Needs the loan id; without one the statistics event is still sent but no page opens.
    if (loanId_) QVTradeWebPage::pushContract(*this, btnProtocol_->currentTitle().value_or(""), *loanId_);
}

void QVInvestConfirmController::openRecharge(std::optional<std::int64_t> chargeMoneyCents) {
    QVPresentations::presentCharge(*this, chargeMoneyCents);
}

void QVInvestConfirmController::onRechargeButtonClicked(ui::Button&) {
    BRQStatistics::sendEvent(4, QVStatsActions::InvestConfirmRecharge.page,
                             QVStatsActions::InvestConfirmRecharge.control);
    openRecharge(std::nullopt);
}

void QVInvestConfirmController::onInvestConfirmButtonClicked(ui::Button&) {
    BRQStatistics::sendEvent(4, QVStatsActions::InvestConfirmConfirm.page,
                             QVStatsActions::InvestConfirmConfirm.control);
    const std::int64_t balance = balanceCents();
    // Compared in cents: a balance of 5000 with 12000 to invest opens the recharge screen asking
    // for 7000.
    if (balance < investAmount_) {
        QVToast::show(base::localized("hint_balance_not_enough"));
        openRecharge(investAmount_ - balance);
        return;
    }
    if (!investModel_ || !loanId_) return;
    std::optional<std::string> couponsId;
    // An index outside the list sends no coupon.
    if (selectedRedEnvelopeIndex_ >= 0 &&
        static_cast<std::size_t>(selectedRedEnvelopeIndex_) < availableRedEnvelope_.size())
        couponsId = availableRedEnvelope_[selectedRedEnvelopeIndex_]->redId;
    // Whole yuan, truncated toward zero.
    const auto url = investModel_->queryInvestmentUrl(*loanId_, couponsId, investAmount_ / 100);
    // An empty result is logged and the screen stays as it is.
    if (!url) {
        QVLog::error("Investment url is empty, sessioin is invalid.");
        return;
    }
    // Only the flag is captured, so the page's callback holds no reference to this screen.
    const bool fromMyInvest = pushFrom_ == kPushFromMyInvest;
    QVTradeWebPage::pushPage(*this, {}, *url, [fromMyInvest](QVWebViewController& page) {
        if (fromMyInvest) page.setPopToMyInvest(1);
    });
}
