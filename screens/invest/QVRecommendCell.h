#pragma once

#include "core/models/records/LoanDetail.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

class QVProgressBar;
namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

// One recommended product of the home page: novice badge, title, the
// red-envelope corner badge, the rate in large type, start amount and term,
// and the raised share as a bar and a figure.
class QVRecommendCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "QVRecommendCell";
    static constexpr double rowHeight = 180;

    static std::shared_ptr<QVRecommendCell> cellWithTableView(ui::TableView& tableView);
    QVRecommendCell();

    const std::shared_ptr<LoanDetail>& loanInfo() const { return loanInfo_; }
    // Null leaves the row empty.
    void setLoanInfo(std::shared_ptr<LoanDetail> loanInfo);

    const std::shared_ptr<ui::ImageView>& noviceImageView() const { return noviceImageView_; }
    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::ImageView>& redImageView() const { return redImageView_; }
    const std::shared_ptr<ui::Label>& lbInterest() const { return lbInterest_; }
    const std::shared_ptr<ui::Label>& lbAmountTerm() const { return lbAmountTerm_; }
    const std::shared_ptr<QVProgressBar>& progress() const { return progress_; }
    const std::shared_ptr<ui::Label>& lbProgress() const { return lbProgress_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LoanDetail> loanInfo_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::ImageView> noviceImageView_;
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::ImageView> redImageView_;
    std::shared_ptr<ui::Label> lbInterest_;
    std::shared_ptr<ui::Label> lbAmountTerm_;
    std::shared_ptr<QVProgressBar> progress_;
    std::shared_ptr<ui::Label> lbProgress_;
};
