#pragma once

#include "shell/IQVDebtScreen.h"
#include "shell/QVBaseViewController.h"

#include "platform/base/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ui {
class Button;
class Label;
}
class DebtDetail;
class QVInvestModel;
class QVUserModel;

// Confirms the purchase of a debt: price to pay, expected earnings,
// remaining term, balance, the debt's agreement and the agreement box. Too
// little balance opens the recharge screen with the amount still needed (in
// cents); otherwise the platform's purchase page opens in the web-page
// screen. The screen holds the debt it shows; without the debt's price it
// asks the detail, with the wait shown, and says so when that fails.
class QVAttornConfirmController : public QVBaseViewController, public IQVDebtScreen {
public:
    QVAttornConfirmController();
    ~QVAttornConfirmController() override;

    void setDebtId(std::int32_t debtId) override { debtId_ = debtId; }
    std::optional<std::int32_t> debtId() const { return debtId_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void onRechargeButtonClicked(ui::Button& sender);
    void onCheckedButtonClicked(ui::Button& sender);
    void onProtocolButtonClicked(ui::Button& sender);
    void onAttornConfirmButtonClicked(ui::Button& sender);
    void onDebtAgreementNotice(const base::Notification& notification);
    void onAccountBalanceUpdated(const base::Notification& notification);
    void onDebtDetailNotice(const base::Notification& notification);

    // The detail (and so the price) of the debt is on its way.
    bool isWaitingForDetail() const { return detailWait_ != 0; }

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbEarnings() const { return lbEarnings_; }
    const std::shared_ptr<ui::Label>& lbTerm() const { return lbTerm_; }
    const std::shared_ptr<ui::Label>& lbAmount() const { return lbAmount_; }
    const std::shared_ptr<ui::Label>& lbBalance() const { return lbBalance_; }
    const std::shared_ptr<ui::Label>& lbPayment() const { return lbPayment_; }
    const std::shared_ptr<ui::Label>& protocol() const { return protocol_; }
    const std::shared_ptr<ui::Button>& btnRecharge() const { return btnRecharge_; }
    const std::shared_ptr<ui::Button>& btnCheck() const { return btnCheck_; }
    const std::shared_ptr<ui::Button>& btnProtocol() const { return btnProtocol_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }

private:
    void takeCachedDebt();
    void showDebt();
    void askDebtDetail();
    // The balance check, then the recharge or the purchase page.
    void purchase();
    std::int64_t balanceCents() const;
    void showBalance();

    std::optional<std::int32_t> debtId_;
    std::shared_ptr<QVInvestModel> investModel_;
    std::shared_ptr<QVUserModel> userModel_;
    // The debt shown, once its price is known; never one without a price.
    std::shared_ptr<DebtDetail> debt_;
    std::uint64_t detailWait_ = 0; // the detail asked here and waited for (0: none)
    bool purchaseAfterDetail_ = false;

    std::shared_ptr<ui::Label> lbTitle_, lbEarnings_, lbTerm_, lbAmount_, lbBalance_, lbPayment_, protocol_;
    std::shared_ptr<ui::Button> btnRecharge_, btnCheck_, btnProtocol_, btnConfirm_;
};
