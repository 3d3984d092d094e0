#pragma once

#include "shell/IQVInvestConfirmScreen.h"
#include "shell/QVBaseViewController.h"

#include "core/models/records/RedEnvelope.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/AlertView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ui {
class Button;
class Label;
class ScrollView;
}
class QVInvestModel;
class QVUserModel;

// The last screen before an investment is paid: the loan, the amount, the
// balance and the amount to pay, a red envelope to use, the agreement to
// the loan's contract. Too little balance opens the recharge screen with the
// amount still needed; otherwise the payment page opens in the web-page
// screen. Amounts are held and compared in cents.
class QVInvestConfirmController : public QVBaseViewController,
                                  public IQVInvestConfirmScreen,
                                  public ui::AlertViewDelegate {
public:
    QVInvestConfirmController();
    ~QVInvestConfirmController() override;

    void setLoanId(std::int32_t loanId) override { loanId_ = loanId; }
    void setInvestAmount(std::int64_t cents) override { investAmount_ = cents; }
    void setPushFrom(std::int64_t pushFrom) override { pushFrom_ = pushFrom; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void onShowAvailableRedEnvelopeListButtonClicked(ui::Button& sender);
    void onRechargeButtonClicked(ui::Button& sender);
    void onAgreeProtocolButtonClicked(ui::Button& sender);
    void onShowProtocolButtonClicked(ui::Button& sender);
    void onInvestConfirmButtonClicked(ui::Button& sender);
    // The red-envelope sheet: 0 is "no red envelope", i the envelope i - 1.
    void alertViewClickedButton(ui::AlertView& alert, std::int64_t index) override;

    void onAvailableRedEnvelopeNotice(const base::Notification& notification);
    void onAccountBalanceUpdated(const base::Notification& notification);
    void updateRedEnvelopeButtonStatus();

    std::int64_t selectedRedEnvelopeIndex() const { return selectedRedEnvelopeIndex_; }
    const std::vector<std::shared_ptr<RedEnvelope>>& availableRedEnvelope() const { return availableRedEnvelope_; }

    // The laid-out views.
    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbInterest() const { return lbInterest_; }
    const std::shared_ptr<ui::Label>& lbTerm() const { return lbTerm_; }
    const std::shared_ptr<ui::Label>& lbInvestAmount() const { return lbInvestAmount_; }
    const std::shared_ptr<ui::Label>& lbBalance() const { return lbBalance_; }
    const std::shared_ptr<ui::Label>& lbPayment() const { return lbPayment_; }
    const std::shared_ptr<ui::Label>& lbAgreeProtocol() const { return lbAgreeProtocol_; }
    const std::shared_ptr<ui::Button>& btnRedEnvelope() const { return btnRedEnvelope_; }
    const std::shared_ptr<ui::Button>& btnRecharge() const { return btnRecharge_; }
    const std::shared_ptr<ui::Button>& btnSelect() const { return btnSelect_; }
    const std::shared_ptr<ui::Button>& btnProtocol() const { return btnProtocol_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }

private:
    // The available balance in cents; 0 without account information.
    std::int64_t balanceCents() const;
    void showBalance();
    void openRecharge(std::optional<std::int64_t> chargeMoneyCents);

    std::optional<std::int32_t> loanId_;
    std::int64_t investAmount_ = 0; // cents
    std::int64_t pushFrom_ = 0;
    std::shared_ptr<QVInvestModel> investModel_;
    std::shared_ptr<QVUserModel> userModel_;
    std::vector<std::shared_ptr<RedEnvelope>> availableRedEnvelope_;
    std::int64_t selectedRedEnvelopeIndex_ = -1;
    std::uint64_t redEnvelopes_ = 0; // the envelopes asked here and waited for (0: none)

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> lbTitle_, lbInterest_, lbTerm_, lbInvestAmount_, lbBalance_, lbPayment_,
        lbAgreeProtocol_;
    std::shared_ptr<ui::Button> btnRedEnvelope_, btnRecharge_, btnSelect_, btnProtocol_, btnConfirm_;
};
