/*
 * Declares the can-sell tab's row and its two inputs from the list screen: the trade info to show
 * and a weak delegate that is told the debt id when the transfer button is tapped.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
}
class DebtTradeInfo;
class IDebtTransferDelegate;

// A debt of the user that can be put up for sale, with its transfer button.
class QVMyAttornCanTransferCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_can_transfer";
    // Fits the value row, which ends at 95.
    static constexpr double rowHeight = 105;

    explicit QVMyAttornCanTransferCell(std::string identifier = reuseIdentifier);

    // Held weakly, so a cell does not keep the list screen alive while that screen's table keeps
    // the cell.
    void setTransferDelegate(std::weak_ptr<IDebtTransferDelegate> delegate) { transferDelegate_ = std::move(delegate); }
    void setAttornInfo(std::shared_ptr<DebtTradeInfo> info);
    const std::shared_ptr<DebtTradeInfo>& attornInfo() const { return attornInfo_; }

    void onTransferButtonClicked(ui::Button& sender);

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbTime() const { return lbTime_; }
    const std::shared_ptr<ui::Label>& lbAmount() const { return lbAmount_; }
    const std::shared_ptr<ui::Label>& lbInterest() const { return lbInterest_; }
    const std::shared_ptr<ui::Label>& lbEarnings() const { return lbEarnings_; }
    const std::shared_ptr<ui::Button>& btnTransfer() const { return btnTransfer_; }

    void layoutSubviews() override;

private:
    std::weak_ptr<IDebtTransferDelegate> transferDelegate_;
    std::shared_ptr<DebtTradeInfo> attornInfo_;
    std::shared_ptr<ui::Label> lbTitle_, lbTime_, lbAmount_, lbInterest_, lbEarnings_;
    std::shared_ptr<ui::Button> btnTransfer_;
};
