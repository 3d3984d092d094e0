#pragma once

#include "core/models/records/FundsFlow.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class TableView;
} // namespace ui

// One entry of the funds flow: what it was (and for which loan), its date,
// and the signed amount on the right.
class QVFundsFlowCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "QVFundsFlowCell";
    static constexpr double rowHeight = 75;

    // A reused cell of the identifier, or a new one.
    static std::shared_ptr<QVFundsFlowCell> cellWithTableView(ui::TableView& tableView);
    QVFundsFlowCell();

    const std::shared_ptr<FundsFlow>& fundsFlow() const { return fundsFlow_; }
    // Every label is set from the record (null empties them all).
    void setFundsFlow(std::shared_ptr<FundsFlow> fundsFlow);

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbMoney() const { return lbMoney_; }
    const std::shared_ptr<ui::Label>& lbTime() const { return lbTime_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

    // "+12.50" for an income, "-3.00" for an expense, "0.00" for nothing.
    static std::string moneyText(const FundsFlow& flow);
    // The type name alone for recharges (100) and withdrawals (1100), else
    // "<type name>-<loan title>".
    static std::string titleText(const FundsFlow& flow);

    void layoutSubviews() override;

private:
    std::shared_ptr<FundsFlow> fundsFlow_;
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::Label> lbMoney_;
    std::shared_ptr<ui::Label> lbTime_;
    std::shared_ptr<ui::View> bottomLine_;
};
