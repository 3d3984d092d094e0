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
// screen. A debt the investment model does not hold leaves the screen on its
// empty view, with nothing to confirm.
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
    // The cached debt when its detail has come with a price; a debt
    // without one is never shown or paid.
    std::shared_ptr<DebtDetail> pricedDebt() const;
    std::int64_t balanceCents() const;
    void showBalance();

    std::optional<std::int32_t> debtId_;
    std::shared_ptr<QVInvestModel> investModel_;
    std::shared_ptr<QVUserModel> userModel_;

    std::shared_ptr<ui::Label> lbTitle_, lbEarnings_, lbTerm_, lbAmount_, lbBalance_, lbPayment_, protocol_;
    std::shared_ptr<ui::Button> btnRecharge_, btnCheck_, btnProtocol_, btnConfirm_;
};
