#pragma once

#include "core/models/records/LoanDetail.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class QVProgressBar;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// One loan of the product list ("cell_invest", 150 points high): the title
// with the novice badge and the red-envelope tag after it, the rate with
// its sales-rate suffix, the start amount, the term, and the raised share.
class QVInvestTableCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_invest";
    static constexpr double rowHeight = 150;
    // The least room between the rate with its suffix and the next column.
    static constexpr double columnGap = 8;

    QVInvestTableCell();

    std::shared_ptr<LoanDetail> loanInfo() const { return loanInfo_.lock(); }
    // Null leaves the row as it was.
    void setLoanInfo(const std::shared_ptr<LoanDetail>& loanInfo);
    // Places the title, the novice badge and the red-envelope tag.
    void updateFrame();

    // The red-envelope tag's text for the loan's usable kinds.
    static std::string redEnvelopeName(std::int64_t types);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::ImageView>& ivNoviceExclusive() const { return ivNoviceExclusive_; }
    const std::shared_ptr<ui::Label>& lbRed() const { return lbRed_; }
    const std::shared_ptr<ui::Label>& lbInterest() const { return lbInterest_; }
    const std::shared_ptr<ui::Label>& lbRatio() const { return lbRatio_; }
    const std::shared_ptr<ui::Label>& lbAmount() const { return lbAmount_; }
    const std::shared_ptr<ui::Label>& lbTerm() const { return lbTerm_; }
    const std::shared_ptr<QVProgressBar>& pbProgress() const { return pbProgress_; }
    const std::shared_ptr<ui::Label>& lbProgress() const { return lbProgress_; }

    void layoutSubviews() override;

private:
    void placeRate(double column);

    std::weak_ptr<LoanDetail> loanInfo_;
    std::int64_t redEnvelopeTypes_ = 0;
    bool novice_ = false;
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::Label> lbInterest_;
    std::shared_ptr<ui::Label> lbRatio_;
    std::shared_ptr<ui::Label> lbAmount_;
    std::shared_ptr<ui::Label> lbTerm_;
    std::shared_ptr<QVProgressBar> pbProgress_;
    std::shared_ptr<ui::Label> lbProgress_;
    std::shared_ptr<ui::Label> rateCaption_;
    std::shared_ptr<ui::Label> amountCaption_;
    std::shared_ptr<ui::Label> termCaption_;
    std::shared_ptr<ui::View> separator_;
    // Made in code over the laid-out row.
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> ivNoviceExclusive_;
    std::shared_ptr<ui::Label> lbRed_;
};
