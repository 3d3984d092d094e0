#pragma once

#include "shell/IQVDebtScreen.h"
#include "shell/QVBaseViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
}
class DebtTradeInfo;
class QVUserModel;

// Puts one of the user's transferable debts up for sale at a price he
// types: shows the holding, the discount rate and the fee while he types,
// checks the price against the debt's value and the platform's transfer
// settings, asks for the agreement and sends the sale. Prices, bounds and
// the fee are computed in cents. A debt the user model does not hold leaves
// the screen on its empty view.
class QVTransferApplyController : public QVBaseViewController,
                                  public IQVDebtScreen,
                                  public ui::TextFieldDelegate {
public:
    // Longest price text, in characters.
    static constexpr std::size_t kMaxPriceLength = 11;

    QVTransferApplyController();
    ~QVTransferApplyController() override;

    void setDebtId(std::int32_t debtId) override { debtId_ = debtId; }
    std::optional<std::int32_t> debtId() const { return debtId_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void updateAttornInfo(const DebtTradeInfo& info);
    // The rate and the fee for the price text ("--" for a text that is no
    // price, the fee also while the settings are not known).
    void updateDiscountRate(const std::string& priceText);
    // Enabled with the agreement ticked, a price typed, the debt held, the
    // settings known and no sale on its way; while the settings are not
    // known, the button says so.
    void makeSureConfirmBtnCanTapWithString(const std::string& text);

    void onProtocolCheckButtonClicked(ui::Button& sender);
    void onProtocolButtonClicked(ui::Button& sender);
    void onTransferConfirmButtonClicked(ui::Button& sender);
    void hidenKeyboard();
    bool textFieldShouldReturn(ui::TextField& field) override;

    void onSystemConfigsNotice(const base::Notification& notification);
    void onDebtSoldNotice(const base::Notification& notification);
    void textFieldTextChange(const base::Notification& notification);

    std::int64_t debtValueCents() const { return debtValue_; }
    bool isSelling() const { return sale_ != 0; }

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbOrignalValue() const { return lbOrignalValue_; }
    const std::shared_ptr<ui::Label>& lbCanTrasnferAmount() const { return lbCanTrasnferAmount_; }
    const std::shared_ptr<ui::Label>& lbLeftTerm() const { return lbLeftTerm_; }
    const std::shared_ptr<ui::Label>& lbReceivedInterest() const { return lbReceivedInterest_; }
    const std::shared_ptr<ui::Label>& lbIncomingInterest() const { return lbIncomingInterest_; }
    const std::shared_ptr<ui::Label>& lbDiscountRate() const { return lbDiscountRate_; }
    const std::shared_ptr<ui::Label>& lbFee() const { return lbFee_; }
    const std::shared_ptr<ui::TextField>& tfTransferPrice() const { return tfTransferPrice_; }
    const std::shared_ptr<ui::Button>& btnProtocolCheck() const { return btnProtocolCheck_; }
    const std::shared_ptr<ui::Button>& btnProtocol() const { return btnProtocol_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }

private:
    bool settingsKnown() const;

    std::optional<std::int32_t> debtId_;
    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<DebtTradeInfo> holding_;
    std::int64_t debtValue_ = 0; // cents
    bool settingsFailed_ = false;
    std::uint64_t sale_ = 0; // the sale on its way (0: none)

    std::shared_ptr<ui::Label> lbTitle_, lbOrignalValue_, lbCanTrasnferAmount_, lbLeftTerm_, lbReceivedInterest_,
        lbIncomingInterest_, lbDiscountRate_, lbFee_;
    std::shared_ptr<ui::TextField> tfTransferPrice_;
    std::shared_ptr<ui::Button> btnProtocolCheck_, btnProtocol_, btnConfirm_;
};
