#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
}
class DebtTradeInfo;
class ITransferUndoDelegate;

// A debt of the user on sale (with its undo button) or sold.
class QVMyTransferRecordCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_transfer";
    static constexpr double rowHeight = 82;
    // The debt's status while on sale and once sold.
    static constexpr std::int64_t statusOnSale = 2;
    static constexpr std::int64_t statusSold = 4;

    explicit QVMyTransferRecordCell(std::string identifier = reuseIdentifier);

    void setTransferUndoDelegate(std::weak_ptr<ITransferUndoDelegate> delegate) {
        transferUndoDelegate_ = std::move(delegate);
    }
    void setAttornInfo(std::shared_ptr<DebtTradeInfo> info);
    // Off while an undo of the row's debt is on its way.
    void setUndoEnabled(bool enabled);
    const std::shared_ptr<DebtTradeInfo>& attornInfo() const { return attornInfo_; }

    void onUndoButtonClicked(ui::Button& sender);

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbAmount() const { return lbAmount_; }
    const std::shared_ptr<ui::Label>& lbDate() const { return lbDate_; }
    const std::shared_ptr<ui::Label>& lbStatus() const { return lbStatus_; }
    const std::shared_ptr<ui::Button>& btnUndo() const { return btnUndo_; }

    void layoutSubviews() override;

private:
    std::weak_ptr<ITransferUndoDelegate> transferUndoDelegate_;
    std::shared_ptr<DebtTradeInfo> attornInfo_;
    std::shared_ptr<ui::Label> lbTitle_, lbAmount_, lbDate_, lbStatus_;
    std::shared_ptr<ui::Button> btnUndo_;
};
