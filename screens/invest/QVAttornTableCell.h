#pragma once

#include "core/models/records/DebtDetail.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One debt of the product list ("cell_attorn", 104 points high): the
// debt's loan title with its novice badge, the earnings, the price and the
// terms still to run.
class QVAttornTableCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_attorn";
    static constexpr double rowHeight = 104;

    QVAttornTableCell();

    std::shared_ptr<DebtDetail> debtInfo() const { return debtInfo_.lock(); }
    // Null leaves the row as it was.
    void setDebtInfo(const std::shared_ptr<DebtDetail>& debtInfo);

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::ImageView>& ivNoviceExclusive() const { return ivNoviceExclusive_; }
    const std::shared_ptr<ui::Label>& lbEarnings() const { return lbEarnings_; }
    const std::shared_ptr<ui::Label>& lbAmount() const { return lbAmount_; }
    const std::shared_ptr<ui::Label>& lbTerm() const { return lbTerm_; }

    void layoutSubviews() override;

private:
    std::weak_ptr<DebtDetail> debtInfo_;
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::ImageView> ivNoviceExclusive_;
    std::shared_ptr<ui::Label> lbEarnings_;
    std::shared_ptr<ui::Label> lbAmount_;
    std::shared_ptr<ui::Label> lbTerm_;
    std::shared_ptr<ui::Label> earningsCaption_;
    std::shared_ptr<ui::Label> amountCaption_;
    std::shared_ptr<ui::Label> termCaption_;
    std::shared_ptr<ui::View> separator_;
};
